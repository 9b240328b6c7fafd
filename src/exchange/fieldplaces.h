#pragma once
// The places of the fields the record writers fill in the article master and the long
// texts, looked up once per file instead of by name for every value (0: the table has
// no such field, which the writers either skip or, for a field every table of its kind
// has, refuse as the engine does).
namespace dbf {
class WorkArea;
}

namespace veq {

struct ArticleFields {
    int artsch = 0, lieferer = 0, ga = 0, tkz1 = 0, tkz2 = 0, pkz = 0, arttext1 = 0, arttext2 = 0, me = 0, pe = 0,
        pe2 = 0, lpreis = 0, npreis = 0, lpreis2 = 0, npreis2 = 0, datum = 0, rg = 0, kg = 0, wg = 0, ltnr = 0,
        ustz = 0, waehrung = 0, rgres = 0;
};

ArticleFields articleFields(const dbf::WorkArea& articles);

// LANGTEXT and its work table XLANGTEXT.
struct TextFields {
    int lieferer = 0, ltnr = 0, znr = 0, ltext = 0, datum = 0;
};

TextFields textFields(const dbf::WorkArea& texts);

}  // namespace veq
