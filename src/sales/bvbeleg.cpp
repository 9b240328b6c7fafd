#include "sales/bvbeleg.h"

#include <array>

#include "common/computations.h"
#include "print/anmaske1.h"
#include "print/walk.h"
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
    // Each article line is priced on its own as every paper prices a position: at no
    // factor and to the cent, its price unit's price kept until its total is rounded.
    WalkInput preise;
    preise.lz = mitLohn ? "J" : "N";
    preise.kupfer = kupferJeEinheit;
    BvBeleg b;
    int lfd = 0;
    for (const DocLine& l : readDocument(positionen).lines) {
        const std::string artsch = xb::rtrim(l.ARTSCH);
        if (bvSchluesselwort(artsch)) continue;
        const std::string text1 = xb::rtrim(l.ARTTEXT1);
        const std::string text2 = xb::rtrim(l.ARTTEXT2);
        if (textzeile(artsch)) {
            b.zeilen.push_back(text(text1));
        } else {
            const LineAmount preis = positionAmount(preise, l);
            BvZeile z;
            z.artikel = true;
            z.pos = xb::padl(std::to_string(++lfd), 3);
            z.menge = l.MENGE;
            z.me = xb::rtrim(l.ME);
            z.arttext = text1;
            z.epreis = preis.unit;
            z.pe = preis.per;
            z.gpreis = preis.amount;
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
