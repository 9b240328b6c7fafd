#pragma once
// The stored fields of the article-side masters: articles and their match codes,
// product, discount and calculation groups, group articles, long and dimension texts
// and text blocks. An installation brings these tables; a new installation makes them
// empty from these layouts.
#include "dbf/structure.h"

namespace veq {

// ARTIKEL. Its prices are the wholesaler's, per his price unit: LPREIS and NPREIS are the
// list and the net price of PE units. Under the second price unit (the switch
// "Liefereinheiten Artikel teilbar" on and the table with PE2), PE2, LPREIS2 and NPREIS2
// are the list and the net price of PE2 pieces and the precise ones, PE is 1, and LPREIS
// and NPREIS hold the cent of one piece for other programs. One pair of functions writes
// and reads them (common/priceunit.h: putArticlePrice, articlePrice).
dbf::Structure artikelstruct(int artlaenge);
dbf::Structure artikelbstruct();               // ARTIKELB
dbf::Structure arttempstruct(int artlaenge);   // ARTTEMP: the article fields the full-text result carries
dbf::Structure wgstruct();                     // WG
dbf::Structure rgstruct();                     // RG
dbf::Structure kgstruct();                     // KG
dbf::Structure prgstruct();                    // PRG, the discount group list
dbf::Structure pwgstruct();                    // PWG, the product group list
dbf::Structure partvklsstruct();               // PARTVKLS, the article price list
dbf::Structure plagerlststruct();              // PLAGERLST, the stock list
dbf::Structure sartliststruct();               // SARTLIST, the article list's header
dbf::Structure partliststruct();               // PARTLIST, the article and wage article lists
dbf::Structure paliliststruct();               // PALILIST, the supplier overview of the articles
dbf::Structure gruppartstruct();               // GRUPPART
dbf::Structure pgrupparstruct();               // PGRUPPAR: a group with its texts, one record each
dbf::Structure ltschlstruct();                 // LTSCHL
dbf::Structure langtextstruct();               // LANGTEXT, and XLANGTEXT, the import's long texts
dbf::Structure datprotstruct();                // DATPROT, the import protocol
dbf::Structure pdatprotstruct();               // PDATPROT, its printout
dbf::Structure dimtextstruct(int artlaenge);   // DIMTEXT
dbf::Structure floskelstruct();                // FLOSKEL
dbf::Structure gisartstruct();                 // gisart: the planning tool's articles

}  // namespace veq
