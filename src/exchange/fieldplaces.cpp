#include "exchange/fieldplaces.h"

#include "dbf/workspace.h"

namespace veq {

ArticleFields articleFields(const dbf::WorkArea& a) {
    ArticleFields f;
    if (!a.used()) return f;
    f.artsch = a.fieldPos("ARTSCH");
    f.lieferer = a.fieldPos("LIEFERER");
    f.ga = a.fieldPos("GA");
    f.tkz1 = a.fieldPos("TKZ1");
    f.tkz2 = a.fieldPos("TKZ2");
    f.pkz = a.fieldPos("PKZ");
    f.arttext1 = a.fieldPos("ARTTEXT1");
    f.arttext2 = a.fieldPos("ARTTEXT2");
    f.me = a.fieldPos("ME");
    f.pe = a.fieldPos("PE");
    f.pe2 = a.fieldPos("PE2");
    f.lpreis = a.fieldPos("LPREIS");
    f.npreis = a.fieldPos("NPREIS");
    f.lpreis2 = a.fieldPos("LPREIS2");
    f.npreis2 = a.fieldPos("NPREIS2");
    f.datum = a.fieldPos("DATUM");
    f.rg = a.fieldPos("RG");
    f.kg = a.fieldPos("KG");
    f.wg = a.fieldPos("WG");
    f.ltnr = a.fieldPos("LTNR");
    f.ustz = a.fieldPos("USTZ");
    f.waehrung = a.fieldPos("WAEHRUNG");
    f.rgres = a.fieldPos("RGRES");
    return f;
}

TextFields textFields(const dbf::WorkArea& t) {
    TextFields f;
    if (!t.used()) return f;
    f.lieferer = t.fieldPos("LIEFERER");
    f.ltnr = t.fieldPos("LTNR");
    f.znr = t.fieldPos("ZNR");
    f.ltext = t.fieldPos("LTEXT");
    f.datum = t.fieldPos("DATUM");
    return f;
}

}  // namespace veq
