#include "sales/bvbeleg.h"

#include <array>

#include "common/computations.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The key words of the lines that carry no sold article of their own.
constexpr std::array<const char*, 16> kSchluesselworte = {
    "INSGEMEIN",     "ZULAGE",         "TITELANFANG", "PROJEKT", "KUPFERBASIS", "TITELENDE",
    "RESTZAHLUNG",   "SEITENUMBRUCH",  "GRUPPENARTIKEL", "NACHTEXT", "PROTEXT", "INSTEXT",
    "NACHLASS",      "MONTEURSTUNDEN", "LOHN",        "E"};

bool textzeile(const std::string& artsch) { return artsch == "TEXTZEILE" || artsch == "DIMTEXT"; }

BvZeile text(const std::string& t) {
    BvZeile z;
    z.arttext = t;
    return z;
}

}  // namespace

bool bvSchluesselwort(const std::string& artsch) {
    const std::string a = xb::rtrim(artsch);
    if (a == "E") return false;
    for (const char* w : kSchluesselworte)
        if (a == w) return true;
    return false;
}

BvBeleg bvBeleg(dbf::WorkArea& positionen, bool mitLohn, double ustz) {
    BvBeleg b;
    int lfd = 0;
    for (positionen.goTop(); !positionen.eof(); positionen.skip(1)) {
        const std::string artsch = xb::rtrim(fieldText(positionen, "ARTSCH"));
        if (bvSchluesselwort(artsch)) continue;
        const std::string text1 = xb::rtrim(fieldText(positionen, "ARTTEXT1"));
        const std::string text2 = xb::rtrim(fieldText(positionen, "ARTTEXT2"));
        if (textzeile(artsch)) {
            b.zeilen.push_back(text(text1));
        } else {
            Kupfer k;
            kupfer(artsch, k);
            BvZeile z;
            z.artikel = true;
            z.pos = xb::padl(std::to_string(++lfd), 3);
            z.menge = fieldNumber(positionen, "MENGE");
            z.me = xb::rtrim(fieldText(positionen, "ME"));
            z.arttext = text1;
            const double lohn = mitLohn ? fieldNumber(positionen, "LOHN") : 0;
            z.epreis = xb::round(fieldNumber(positionen, "BPREIS") + k.cumdm + lohn, 2);
            z.gpreis = xb::round(z.menge * z.epreis, 2);
            b.netto = xb::round(b.netto + z.gpreis, 2);
            b.zeilen.push_back(z);
        }
        if (!text2.empty()) b.zeilen.push_back(text(text2));
    }
    b.mwst = ustz;
    b.ust = xb::round(b.netto * ustz / 100, 2);
    b.brutto = xb::round(b.netto + b.ust, 2);
    return b;
}

}  // namespace veq
