#include "purchasing/ugl.h"

#include <cmath>

#include "common/nbox.h"
#include "common/priceunit.h"
#include "common/workareas.h"
#include "common/writefailure.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "tables/orderlayouts.h"
#include "xb/codepage.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// A text field: left-aligned, cut or filled with blanks to `width`.
std::string feld(std::string_view text, long width) { return xb::padr(xb::left(text, width), width); }

// A number field: the whole number `wert`, zero-filled on the left to `width`.
std::string ziffern(double wert, int width) {
    const long long n = std::llround(wert);
    return xb::padl(std::to_string(n), width, U'0');
}

std::string datum(xb::Date d) { return d.empty() ? std::string(8, '0') : xb::dtos(d); }

// The format's code of a price unit; none for a unit it cannot name.
const char* einheitCode(double pe) {
    if (pe == 0 || pe == 1) return " ";
    if (pe == 10) return "1";
    if (pe == 100) return "2";
    if (pe == 1000) return "3";
    return nullptr;
}

// The first piece of a text for a POT record and where the rest begins.
std::string stueck(std::string& rest) {
    const std::string vorn = xb::left(rest, 40);
    const std::size_t blank = vorn.rfind(' ');
    const long p = blank == std::string::npos ? 0 : static_cast<long>(xb::len(vorn.substr(0, blank))) + 1;
    const std::string teil = p > 1 ? xb::alltrim(xb::left(rest, p - 1)) : std::string();
    rest = xb::left(xb::substr(rest, p + 1), 100);
    return xb::padr(teil, 40);
}

dbf::WorkArea& puffer() { return dbf::workspace().area(area::UGL); }

// A text holding a character the file's code page 850 lacks: the euro sign (which the
// tables keep at 0xD5, where 850 has another letter) or one the conversion replaces.
bool ohne850(std::string_view text) {
    if (text.find("€") != std::string_view::npos) return true;
    xb::ConversionStats stats;
    xb::fromUtf8(text, xb::CodePage::CP850, &stats);
    return stats.replaced > 0;
}

void ersetztVermerken(UglLauf& lauf, std::initializer_list<std::string_view> texte, const std::string& bezeichnung) {
    if (!lauf.ersetzt.empty()) return;
    for (std::string_view t : texte)
        if (ohne850(t)) {
            lauf.ersetzt = bezeichnung;
            return;
        }
}

void anhaengen(const std::string& satz) {
    dbf::WorkArea& a = puffer();
    a.appendBlank();
    a.fieldPut("ZEILE", xb::Value(xb::left(satz, kUglZeile)));
}

}  // namespace

std::string uglKop(const UglKopf& k) {
    return "KOP" + feld(k.knummer, 10) + feld(k.lnummer, 10) + feld(k.art, 2) + std::string(15 + 50 + 15, ' ') +
           datum(k.lieferwunsch) + feld(k.waehrung, 3) + feld(k.version, 5) + feld(k.sachbearbeiter, 40) +
           datum(k.datum);
}

std::string uglAdr(const UglAdresse& a) {
    return "ADR" + feld(a.name1, 30) + feld(a.name2, 30) + feld(a.name3, 30) + feld(a.strasse, 30) +
           feld(a.land, 3) + feld(a.plz, 6) + feld(a.ort, 30);
}

std::string uglPoa(int posnr, const UglArtikel& a) {
    const char* code = einheitCode(a.pe);
    const UnitPrice preis{a.pe > 0 ? a.pe : 1, a.preis};
    const double gezeigt = code ? a.preis : xb::round(preis.ofOne(), 2);
    // Where the price in cents with its unit code does not state the position's money
    // (a unit the format has no code for, a price of more places), the position's total
    // stands beside it, which a receiver takes before the price.
    const bool genau = code && std::abs(xb::round(a.preis, 2) - a.preis) < 1e-9;
    const double gesamt = genau ? 0 : priceAmount(preis, a.menge);
    return "POA" + ziffern(posnr, 10) + ziffern(posnr, 10) + feld(a.artsch, 15) +
           ziffern(xb::round(a.menge, 3) * 1000, 11) + feld(a.text1, 40) + feld(a.text2, 40) +
           ziffern(xb::round(gezeigt, 2) * 100, 11) + (code ? code : " ") + ziffern(gesamt * 100, 11) + "00000" +
           "00000";
}

std::string uglPot(int posnr, std::string_view text1, std::string_view text2) {
    const auto voll = [](std::string_view t) { return xb::padr(t, std::max<long>(40, static_cast<long>(xb::len(t)))); };
    std::string rest = voll(text1) + voll(text2);
    std::string stuecke;
    for (int n = 0; n < 3; ++n) stuecke += stueck(rest);
    return "POT" + ziffern(posnr, 10) + ziffern(posnr, 10) + stuecke + std::string(18, ' ');
}

std::string uglEnd() { return "END"; }

bool uglPufferOeffnen() {
    const KeepSelected keep;
    if (!openListTable(area::UGL, "UGL", &uglstruct)) return false;
    puffer().zap();
    return true;
}

void uglPufferLeeren(UglLauf& lauf) {
    puffer().zap();
    lauf = UglLauf{};
}

void uglSatz(const std::string& satz) { anhaengen(satz); }

void uglaus(UglLauf& lauf, const UglArtikel& a, const std::string& bezeichnung) {
    if (a.menge < 0 || a.preis < 0) {
        if (lauf.abgelehnt.empty())
            lauf.abgelehnt = bezeichnung + ": " + (a.menge < 0 ? "negative Menge" : "negativer Preis");
        return;
    }
    ersetztVermerken(lauf, {a.artsch, a.text1, a.text2}, bezeichnung);
    anhaengen(uglPoa(++lauf.xposnr, a));
}

void ugltaus(UglLauf& lauf, std::string_view text1, std::string_view text2, const std::string& bezeichnung) {
    ersetztVermerken(lauf, {text1, text2}, bezeichnung);
    anhaengen(uglPot(++lauf.xposnr, text1, text2));
}

void uglausende() { anhaengen(uglEnd()); }

UglArtikel uglArtikel(const dbf::WorkArea& zeile) {
    UglArtikel a;
    a.artsch = fieldText(zeile, "ARTSCH");
    a.text1 = fieldText(zeile, "ARTTEXT1");
    a.text2 = fieldText(zeile, "ARTTEXT2");
    a.menge = fieldNumber(zeile, "MENGE");
    a.preis = fieldNumber(zeile, "NPREIS");
    if (zeile.hasField("PE")) a.pe = fieldNumber(zeile, "PE");
    return a;
}

std::string uglExport(const std::string& datei, UglLauf& lauf) {
    if (!lauf.abgelehnt.empty())
        return "Die UGL-Datei " + datei + " wird nicht geschrieben: " + lauf.abgelehnt +
               " (UGL kennt keine negativen Werte)";
    dbf::WorkArea& a = puffer();
    a.commit();
    std::vector<std::string> saetze;
    const int order = a.order();
    a.setOrder(0);
    for (a.goTop(); !a.eof(); a.skip(1)) {
        saetze.push_back(xb::rtrim(fieldText(a, "ZEILE")));
        // The head and the address are named by their records; the positions by the line.
        const std::string_view art = std::string_view(saetze.back()).substr(0, 3);
        if (art == "KOP") ersetztVermerken(lauf, {saetze.back()}, "Kopfsatz (Sachbearbeiter)");
        if (art == "ADR") ersetztVermerken(lauf, {saetze.back()}, "Lieferadresse");
    }
    a.setOrder(order);
    return uglSchreiben(datei, saetze);
}

bool uglAusgeben(const std::string& datei, UglLauf& lauf) {
    const std::string fehler = uglExport(datei, lauf);
    const DialogState& ds = g<DialogState>();
    if (!fehler.empty()) {
        nbox(g<Messages>().wz, ds.wnr, 2, {fehler, "Eine frühere Datei dieses Namens bleibt unverändert"});
        return false;
    }
    if (!lauf.ersetzt.empty())
        nbox(g<Messages>().wz, ds.wnr, 2,
             {"In der UGL-Datei " + datei + " steht ? für ein Zeichen, das Codepage 850 nicht kennt (etwa €): " +
                  lauf.ersetzt,
              "Bitte den Text dort ändern, wenn der Lieferer ihn lesen soll"});
    return true;
}

std::string uglSchreiben(const std::string& datei, const std::vector<std::string>& saetze) {
    std::string text;
    for (const std::string& satz : saetze) text += xb::padr(xb::left(satz, kUglZeile), kUglZeile) + "\r\n";
    // The tables' euro sign has no place in code page 850 proper: "?" as for any other.
    text = xb::strtran(text, "€", "?");
    const int code = os::writeWholeSharedFileCode(datei, xb::fromUtf8(text, xb::CodePage::CP850));
    if (code == os::code::kOk) return {};
    return "Die UGL-Datei " + datei + " konnte nicht geschrieben werden: " + writeFailure(code);
}

}  // namespace veq
