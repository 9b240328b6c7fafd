// Stage 6 of a DATEV run: the reviewed turnover rows become rows of the work table
// DATEV, each with its revenue account and tax key, and are marked "X" in DEBIT. Every
// row is checked before the first is marked, so that a run that can't book all of them
// marks none.
#include <cmath>
#include <string>
#include <vector>

#include "common/nbox.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "finance/datevrun.h"
#include "finance/erlmarks.h"
#include "finance/extf.h"
#include "state/areas.h"
#include "state/firm.h"
#include "state/messages.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

struct Zeile {
    std::uint32_t recno = 0;
    double umsatz = 0, kurs = 1, ustz = 0;
    std::string shkz, wkz, gegen, konto, persnr, beleg1, btext, bu;
    xb::Date bdatum;
};

bool satz(double ustz, double rate) { return std::fabs(ustz - rate) < 0.005; }

std::string erloeskonto(const DatevRun& r, double ustz) {
    if (satz(ustz, 19)) return r.m_konto;
    if (satz(ustz, 16)) return r.m2_konto;
    if (satz(ustz, 7)) return r.konto7;
    if (satz(ustz, 5)) return r.konto5;
    if (satz(ustz, 0)) return r.om_konto;
    return {};
}

std::string zahltext(double v) { return xb::alltrim(xb::str(v, 10, 0)); }

bool gebucht(const DatevRun& r, const dbf::WorkArea& debit) {
    return debit.fieldGet("UMSATZ").number() != 0 && xb::alltrim(fieldText(debit, "ERL")) != "J" &&
           (xb::alltrim(fieldText(debit, "ART")) != "BV" || r.bvueber == "J");
}

Zeile zeile(const DatevRun& r, const dbf::WorkArea& debit) {
    Zeile z;
    z.recno = static_cast<std::uint32_t>(debit.recno());
    const double umsatz = debit.fieldGet("UMSATZ").number();
    z.umsatz = std::fabs(umsatz);
    z.shkz = umsatz < 0 ? (r.online ? "-" : "H") : (r.online ? "+" : "S");
    z.wkz = fieldText(debit, "WAEHRUNG");
    const double kurs = debit.hasField("KURS") ? debit.fieldGet("KURS").number() : 0;
    z.kurs = kurs == 0 ? 1 : kurs;
    z.ustz = debit.hasField("USTZ") ? debit.fieldGet("USTZ").number() : 0;
    z.gegen = erloeskonto(r, z.ustz);
    const BuchungsKonto k = buchungsKonto(debit);
    z.konto = k.konto;
    z.persnr = k.persnr;
    z.beleg1 = fieldText(debit, "RNR");
    z.btext = fieldText(debit, "BTEXT");
    z.bdatum = debit.fieldGet("RDAT").date();
    z.bu = buSchluessel(z.ustz, z.bdatum);
    return z;
}

// What keeps the rows from being booked, a line each.
std::vector<std::string> hindernisse(const DatevRun& r, const std::vector<Zeile>& zeilen) {
    std::vector<std::string> out;
    for (const Zeile& z : zeilen) {
        const std::string beleg = "Beleg " + xb::alltrim(z.beleg1) + ": ";
        const std::string gegen = xb::alltrim(z.gegen);
        if (gegen.empty())
            out.push_back(beleg + "kein Erlöskonto für " + extf::number(z.ustz, 1) + " % Ust");
        else if (gegen.find_first_not_of("0123456789") != std::string::npos)
            out.push_back(beleg + "das Erlöskonto " + gegen + " ist keine Kontonummer");
        if (extf::belegfeld1(z.beleg1).empty()) out.push_back(beleg + "die Rechnungsnummer ergibt kein Belegfeld 1");
    }
    const int tag = static_cast<int>(r.wjtag), monat = static_cast<int>(r.wjmonat);
    if (!zeilen.empty() && extf::fiscalYearStart(r.erster, tag, monat) != extf::fiscalYearStart(r.letzter, tag, monat))
        out.push_back("Die Belege reichen über den Beginn des Wirtschaftsjahres");
    return out;
}

void melden(const std::vector<std::string>& gruende) {
    std::vector<std::string> lines = {"Die Übergabe wurde abgebrochen, nichts ist markiert:"};
    const std::size_t platz = 5;
    for (std::size_t i = 0; i < gruende.size() && i < platz; ++i) lines.push_back(gruende[i]);
    if (gruende.size() > platz) lines.push_back("und " + std::to_string(gruende.size() - platz) + " weitere");
    else lines.push_back("Bitte Erlöskonten und Rechnungsnummern prüfen");
    nbox(g<Messages>().wz, "H3161", static_cast<double>(lines.size()), lines);
}

void schreiben(dbf::WorkArea& datev, const Zeile& z) {
    datev.appendBlank();
    datev.fieldPut("UMSATZ", xb::Value(z.umsatz, 2));
    datev.fieldPut("SHKZ", xb::Value(z.shkz));
    datev.fieldPut("WKZ", xb::Value(z.wkz));
    datev.fieldPut("KURS", xb::Value(z.kurs, 6));
    if (datev.hasField("USTZ")) datev.fieldPut("USTZ", xb::Value(z.ustz, 1));
    datev.fieldPut("GEGEN", xb::Value(z.gegen));
    datev.fieldPut("KONTO", xb::Value(z.konto));
    datev.fieldPut("PERSNR", xb::Value(z.persnr));
    datev.fieldPut("BELEG1", xb::Value(z.beleg1));
    datev.fieldPut("BTEXT", xb::Value(z.btext));
    datev.fieldPut("BDATUM", xb::Value(z.bdatum));
    datev.fieldPut("BU", xb::Value(z.bu));
}

}  // namespace

std::string buSchluessel(double ustz, xb::Date rdat) {
    const bool gesenkt = !rdat.empty() && rdat >= xb::Date::fromYmd(2020, 7, 1) && rdat <= xb::Date::fromYmd(2020, 12, 31);
    const double allgemein = gesenkt ? 16 : 19, anderer = gesenkt ? 19 : 16;
    if (satz(ustz, allgemein)) return "3 ";
    if (satz(ustz, 7)) return "2 ";
    if (satz(ustz, 0)) return "1 ";
    if (satz(ustz, anderer)) return "5 ";
    return "  ";
}

BuchungsKonto buchungsKonto(const dbf::WorkArea& debit) {
    const std::string gegen = zahltext(debit.fieldGet("GEGEN").number());
    const std::string persnr = debit.hasField("PERSNR") ? fieldText(debit, "PERSNR") : std::string();
    if (g<FirmSettings>().debkrex == "J") return {gegen, persnr};
    if (!xb::alltrim(persnr).empty()) return {persnr, persnr};
    return {gegen, gegen};
}

bool datevBuchen(DatevRun& r) {
    dbf::WorkArea& debit = selectArea(area::DEBIT);
    std::vector<Zeile> zeilen;
    for (std::uint32_t recno : r.auswahl) {
        debit.goTo(recno);
        if (debit.eof() || !gebucht(r, debit)) continue;
        zeilen.push_back(zeile(r, debit));
        const xb::Date d = zeilen.back().bdatum;
        if (r.erster.empty() || d < r.erster) r.erster = d;
        if (r.letzter.empty() || d > r.letzter) r.letzter = d;
    }
    if (const auto gruende = hindernisse(r, zeilen); !gruende.empty()) {
        melden(gruende);
        return false;
    }
    dbf::WorkArea& datev = dbf::workspace().area(area::DATEV);
    for (const Zeile& z : zeilen) schreiben(datev, z);
    datev.commit();
    std::vector<std::uint32_t> recnos;
    for (const Zeile& z : zeilen) recnos.push_back(z.recno);
    selectArea(area::DEBIT);
    r.gebucht = markRows(debit, recnos, "X", [](const dbf::WorkArea&) { return true; });
    return true;
}

}  // namespace veq
