// Stage 6 of a DATEV run: the reviewed turnover rows become rows of the work table
// DATEV, each with its revenue account and tax key, and are marked "X" in DEBIT. What
// keeps the whole run from booking (a rate without revenue account, a period across the
// fiscal year's start) is found before the first row is marked, and the run marks none.
// The cash sales' turnover ("BV") goes on the run's cash account, without a person. A row
// DATEV can't take (no customer, no person account, a cash account that is no G/L
// account, no invoice date) and a row another workstation holds stay out of the file
// and unmarked, listed for the next run. Each
// row's work row is built from the row as read under its lock, and the lock is kept
// until the booking-off: the file holds exactly the rows marked "X", with the values
// they have when they are booked off. A final invoice goes only with the taking back of
// its job's partial invoices: one beside a partial invoice neither settled nor taken back
// waits, named, for a run after its reprint; the taking back of a partial invoice goes
// only with its final invoice, and waits with it, named once. A document's booking
// without its receivable in FORD goes as it stands where the user says the invoice is
// paid (the sibling program removes a paid invoice's receivable); else it waits, named,
// until the receivable is there.
// A run with nothing to hand over writes no file.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/nbox.h"
#include "common/format.h"
#include "common/workareas.h"
#include "dbf/filelock.h"
#include "dbf/workspace.h"
#include "finance/datevrun.h"
#include "finance/extf.h"
#include "finance/gehaltenebuchungen.h"
#include "finance/worktables.h"
#include "print/sorech3.h"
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
    bool ohneKunde = false;  // neither customer number nor account: no debtor to book on
    bool barverkauf = false; // the cash sales' turnover: on the cash account, no person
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

bool gebucht(const DatevRun& r, const dbf::WorkArea& debit) {
    return debit.fieldGet("UMSATZ").number() != 0 && xb::alltrim(fieldText(debit, "ERL")) != "J" &&
           (!barverkauf(debit) || r.bvueber == "J");
}

// The account DATEV books the row on (buchungsKonto). The cash sales' turnover was paid over the counter:
// the run's cash account against the revenue account, without a person (its customer
// 99999 is no customer, and its GEGEN the revenue account). An invoice's: the debtor
// account where debtor accounts are in use, else the customer number moved into the
// debtors' range by the run's `debab` ("Debitorenkonto = Kundennummer +"; 0 keeps the
// number as it is).
BuchungsKonto datevKonto(const DatevRun& r, const dbf::WorkArea& debit) {
    BuchungsKonto k = buchungsKonto(r, debit);
    const std::string persnr = xb::alltrim(k.persnr);
    const bool ausKundennummer = g<FirmSettings>().debkrex != "J" && !persnr.empty() && xb::alltrim(k.konto) == persnr;
    if (ausKundennummer && r.debab > 0 && persnr.find_first_not_of("0123456789") == std::string::npos)
        k.konto = wholeNumberRounded(r.debab + xb::val(persnr).value);
    return k;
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
    // Checked before the customer number is moved into the debtors' range: customer 0
    // would become the first debtor account there.
    z.barverkauf = barverkauf(debit);
    z.ohneKunde =
        !z.barverkauf && xb::alltrim(buchungsKonto(r, debit).konto).find_first_not_of('0') == std::string::npos;
    const BuchungsKonto k = datevKonto(r, debit);
    z.konto = k.konto;
    z.persnr = k.persnr;
    z.beleg1 = fieldText(debit, "RNR");
    z.btext = fieldText(debit, "BTEXT");
    z.bdatum = debit.fieldGet("RDAT").date();
    z.bu = buSchluessel(z.ustz, z.bdatum);
    return z;
}

std::string belegText(const Zeile& z) { return "Beleg " + xb::alltrim(z.beleg1) + ": "; }

// Why DATEV can't take this one row; empty when it can.
std::string zeilenFehler(const DatevRun& r, const Zeile& z) {
    if (z.bdatum.empty()) return belegText(z) + "ohne Rechnungsdatum";
    if (z.ohneKunde) return belegText(z) + "ohne Kunden (keine Kundennummer, kein Konto)";
    const std::string konto = xb::alltrim(z.konto);
    if (z.barverkauf) {
        const std::string fehler = kassenkontoFehler(r, z.gegen);
        return fehler.empty() ? fehler : belegText(z) + fehler;
    }
    if (!extf::personAccount(konto, static_cast<int>(r.ktolaenge))) {
        const std::string stellen = std::to_string(static_cast<int>(r.ktolaenge) + 1);
        return belegText(z) + "Kunde " + xb::alltrim(z.persnr) + ", Konto " + (konto.empty() ? "leer" : konto) +
               " ist kein Debitorenkonto (" + stellen + " Stellen, 1… bis 6…)";
    }
    return {};
}

// What keeps one row from being booked, and so the whole run (a rate without revenue
// account, an invoice number that leaves no Belegfeld 1); empty when nothing does.
std::vector<std::string> hindernisse(const Zeile& z) {
    std::vector<std::string> out;
    if (xb::alltrim(z.gegen).empty())
        out.push_back(belegText(z) + "kein Erlöskonto für " + extf::number(z.ustz, 1) + " % Ust");
    if (extf::belegfeld1(z.beleg1).empty()) out.push_back(belegText(z) + "die Rechnungsnummer ergibt kein Belegfeld 1");
    return out;
}

xb::Date wjBeginn(const DatevRun& r, xb::Date d) {
    return extf::fiscalYearStart(d, static_cast<int>(r.wjtag), static_cast<int>(r.wjmonat));
}

// The first and last invoice date of `zeilen`.
void zeitraumDerZeilen(DatevRun& r, const std::vector<Zeile>& zeilen) {
    r.erster = r.letzter = {};
    for (const Zeile& z : zeilen) {
        if (r.erster.empty() || z.bdatum < r.erster) r.erster = z.bdatum;
        if (r.letzter.empty() || z.bdatum > r.letzter) r.letzter = z.bdatum;
    }
}

// The last line of the message on rows left out: where a person account is missing, the
// setting that gives it (with debtor accounts in use, the customer's debtor account).
std::string hinweis(bool kontoFehlt, bool kasseFehlt) {
    if (kasseFehlt && !kontoFehlt)
        return "Barverkäufe: DATEV-Kennzahlen \"Kassenkonto Barverkäufe\" prüfen";
    if (!kontoFehlt) return "Sie werden beim nächsten Aufruf erneut angeboten";
    if (g<FirmSettings>().debkrex == "J")
        return "Debitorenkonten: das Konto des Kunden unter \"Erfassung Debitorenkonten\" prüfen";
    return "Debitorenkonten: Firmeneinstellungen \"Debitorenkonto anwenden J\" oder "
           "DATEV-Kennzahlen \"Debitorenkonto = Kundennr. +\"";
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

void gruendeMelden(const char* wnr, std::vector<std::string> lines, const std::vector<std::string>& gruende,
                   const std::string& schluss) {
    // Every reason: the window goes on page after page.
    lines.insert(lines.end(), gruende.begin(), gruende.end());
    lines.push_back(schluss);
    nbox(g<Messages>().wz, wnr, static_cast<double>(lines.size()), lines);
}

std::string buSchluessel(double ustz, xb::Date rdat) {
    const bool gesenkt = !rdat.empty() && rdat >= xb::Date::fromYmd(2020, 7, 1) && rdat <= xb::Date::fromYmd(2020, 12, 31);
    const double allgemein = gesenkt ? 16 : 19, anderer = gesenkt ? 19 : 16;
    if (satz(ustz, allgemein)) return "3 ";
    if (satz(ustz, 7)) return "2 ";
    if (satz(ustz, 0)) return "1 ";
    if (satz(ustz, anderer)) return "5 ";
    return "  ";
}

bool barverkauf(const dbf::WorkArea& debit) { return xb::alltrim(fieldText(debit, "ART")) == "BV"; }

std::string kassenkontoFehler(const DatevRun& r, const std::string& gegen) {
    const std::string kasse = xb::alltrim(r.kasse);
    if (!extf::glAccount(kasse, static_cast<int>(r.ktolaenge)))
        return "Kassenkonto " + (kasse.empty() ? std::string("leer") : kasse) + " ist kein Sachkonto (höchstens " +
               std::to_string(static_cast<int>(r.ktolaenge)) + " Stellen)";
    // Booked against itself, the sale would reach neither the cash nor the revenue.
    if (kasse == xb::alltrim(gegen)) return "Kassenkonto " + kasse + " ist das Erlöskonto der Buchung";
    return {};
}

BuchungsKonto buchungsKonto(const DatevRun& r, const dbf::WorkArea& debit) {
    if (barverkauf(debit)) return {xb::alltrim(r.kasse), std::string()};
    const std::string gegen = wholeNumberRounded(debit.fieldGet("GEGEN").number());
    const std::string persnr = debit.hasField("PERSNR") ? fieldText(debit, "PERSNR") : std::string();
    if (g<FirmSettings>().debkrex == "J") return {gegen, persnr};
    if (!xb::alltrim(persnr).empty()) return {persnr, persnr};
    return {gegen, gegen};
}

namespace {

// The rows of `recnos` the run could book whose bookings are a document's.
std::vector<std::uint32_t> belegbuchungen(const DatevRun& r, dbf::WorkArea& debit) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t recno : r.auswahl) {
        debit.goTo(recno);
        if (!debit.eof() && gebucht(r, debit)) out.push_back(recno);
    }
    return out;
}

}  // namespace

bool datevBuchen(DatevRun& r) {
    dbf::WorkArea& debit = selectArea(area::DEBIT);
    // A document's booking without its receivable: paid (the sibling program removed the
    // receivable) it goes as it stands, where the user says so.
    const std::optional<std::set<std::uint32_t>> ohne = aufForderungWarten(debit, belegbuchungen(r, debit));
    if (!ohne) return false;
    selectArea(area::DEBIT);
    Zusammengehoerig zusammen;
    std::vector<Zeile> zeilen;
    std::vector<std::string> gruende;
    bool kontoFehlt = false, kasseFehlt = false;
    for (std::uint32_t recno : r.auswahl) {
        debit.goTo(recno);
        if (debit.eof() || !gebucht(r, debit)) continue;
        Zeile z = zeile(r, debit);
        if (ohne->count(recno)) {
            zusammen.auslassen(recno, belegText(z) + ohneForderungGrund());
            continue;
        }
        if (const std::string fehler = zeilenFehler(r, z); !fehler.empty()) {
            const bool konto = !z.bdatum.empty() && !z.ohneKunde;
            kontoFehlt = kontoFehlt || (konto && !z.barverkauf);
            kasseFehlt = kasseFehlt || (konto && z.barverkauf);
            zusammen.auslassen(recno, fehler);
            continue;
        }
        for (std::string& g : hindernisse(z)) gruende.push_back(std::move(g));
        zeilen.push_back(std::move(z));
    }
    // Two invoice numbers that differ only in what Belegfeld 1 leaves out ("R 77", "R77")
    // would be one document for the accountant.
    std::map<std::string, std::string> belege;
    for (const Zeile& z : zeilen) {
        const std::string feld = extf::belegfeld1(z.beleg1);
        if (feld.empty()) continue;
        const auto [erster, neu] = belege.emplace(feld, xb::alltrim(z.beleg1));
        if (!neu && erster->second != xb::alltrim(z.beleg1))
            gruende.push_back(belegText(z) + "ergibt dieselbe Belegnummer " + feld + " wie Beleg " + erster->second);
    }
    zeitraumDerZeilen(r, zeilen);
    const xb::Date wj = wjBeginn(r, r.erster);
    if (!r.online && !zeilen.empty() && wjBeginn(r, r.letzter) != wj)
        gruende.push_back("Die Belege reichen über den Beginn des Wirtschaftsjahres");
    if (!gruende.empty()) {
        gruendeMelden("H3161", {"Die Übergabe wurde abgebrochen, nichts ist markiert:"}, gruende,
                      "Bitte Erlöskonten und Rechnungsnummern prüfen");
        return false;
    }
    // Each row is locked, read again and built anew under its lock, and marked: the file
    // holds the values the row has then. A row changed meanwhile so that it no longer
    // belongs to the run, or can't be booked now, stays out, unmarked and listed. The
    // locks stay until the booking-off. The takings back of partial invoices come last:
    // each goes only where its job's final invoice goes too, or went before.
    std::vector<std::uint32_t> recnos;
    for (const Zeile& z : zeilen) recnos.push_back(z.recno);
    verrechnungenZuletzt(debit, recnos);
    std::vector<Zeile> gelesen;
    r.gebucht = buchungenHalten(debit, recnos, [&](const dbf::WorkArea& d) {
        if (!gebucht(r, d) || !imBereich(r, d)) return false;
        Zeile z = zeile(r, d);
        std::vector<std::string> fehler = hindernisse(z);
        if (const std::string f = zeilenFehler(r, z); !f.empty()) fehler.insert(fehler.begin(), f);
        if (fehler.empty() && !r.online && wjBeginn(r, z.bdatum) != wj)
            fehler.push_back(belegText(z) + "liegt jetzt in einem anderen Wirtschaftsjahr");
        if (!fehler.empty()) {
            zusammen.auslassen(z.recno, fehler.front() + " (an einem anderen Arbeitsplatz geändert)");
            return false;
        }
        // Under the row's lock, which a reprint of the final invoice takes too: `d` is
        // `debit`, which the check moves and puts back.
        if (!zusammen.geht(debit)) return false;
        gelesen.push_back(std::move(z));
        return true;
    });
    const std::set<std::uint32_t> markiert(r.gebucht.begin(), r.gebucht.end());
    for (const Zeile& z : zeilen)
        if (!zusammen.begruendet(z.recno) && !markiert.count(z.recno))
            zusammen.auslassen(z.recno, belegText(z) + "an einem anderen Arbeitsplatz gesperrt oder geändert");
    // The file in the order of the selection.
    std::map<std::uint32_t, std::size_t> stelle;
    for (std::size_t i = 0; i < r.auswahl.size(); ++i) stelle.emplace(r.auswahl[i], i);
    std::stable_sort(gelesen.begin(), gelesen.end(),
                     [&](const Zeile& a, const Zeile& b) { return stelle[a.recno] < stelle[b.recno]; });
    zeitraumDerZeilen(r, gelesen);
    const std::string schluss = hinweis(kontoFehlt, kasseFehlt);
    std::size_t bleiben = 0;
    const std::vector<std::string> gesagt = zusammen.texte(debit, bleiben);
    if (gelesen.empty()) {
        // Nothing to hand over: no file, the earlier one stays as it is.
        gruendeMelden("H3161", {"Es wurde nichts übergeben, die Datei " + r.lwziel + "opos.txt bleibt, wie sie ist:"},
                      gesagt, gesagt.empty() ? "Im gewählten Bereich ist keine Buchung offen" : schluss);
        return false;
    }
    dbf::WorkArea& datev = dbf::workspace().area(area::DATEV);
    {
        const dbf::SyncsOff unsynced;
        for (const Zeile& z : gelesen) schreiben(datev, z);
        datev.commit();
    }
    selectArea(area::DEBIT);
    if (!gesagt.empty())
        gruendeMelden("H3161",
                      {std::to_string(r.gebucht.size()) + " Buchungen werden übergeben, " + std::to_string(bleiben) +
                       " bleiben für die nächste Übergabe:"},
                      gesagt, schluss);
    return true;
}

}  // namespace veq
