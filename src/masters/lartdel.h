#pragma once
// Taking one supplier's whole assortment out of the article data, supplier after
// supplier: the dimension texts, long texts and match codes first, the articles last,
// and on request the supplier's calculation, discount and product groups. With several
// workstations the tables are held exclusively meanwhile. A run that deleted ends with
// the packs of the tables, and the word index is built anew over the packed articles.
// A run broken off anywhere is finished by running it again on the same supplier.
namespace veq {

void lartdel();

}  // namespace veq
