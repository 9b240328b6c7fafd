// The older open-items hand-over "Übergabe an ~OPOS": the settings (shared with the
// DATEV runs in FAKTFIK3), every booking not yet booked out reviewed (L leaves one out
// of this run), marked "X" and held under their locks to the booking-off, their items
// (each document as its paper states it: finance/oposposten.h) the rows of OPOS1,
// opos.txt in the root of the chosen drive written beside its place, renamed and read
// back, the list, the master data on request and the booking-off. It follows
// the rules of the DATEV runs (datevzugehoerig.cpp): a booking without its receivable
// waits unless the user says it is paid, a final invoice goes only with the takings back
// of its job's partial invoices and they only with it. A file that can't be written
// books nothing off; a run with nothing to hand over writes none.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/dialogkit.h"
#include "common/drives.h"
#include "common/help.h"
#include "common/nbox.h"
#include "common/numbercarriers.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/error.h"
#include "dbf/filelock.h"
#include "dbf/transfer.h"
#include "dbf/workspace.h"
#include "finance/datevrun.h"
#include "finance/gehaltenebuchungen.h"
#include "finance/oposposten.h"
#include "finance/oposzeile.h"
#include "finance/stammdaten.h"
#include "finance/uebergabelauf.h"
#include "finance/worktables.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/sorech3.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kOposTitle = "Übergabe an OPOS";

// The settings dialog; the drive one letter, the date 6 or 8 characters long.
bool dialog(DatevRun& r, std::string& laufwerk) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    ds.esca = false;
    ds.wnr = "H3160";
    ds.titelzeile = kOposTitle;
    w.w_rahmtext1 = "Ausgabe OPOS-Daten";
    w.w_rahmtext2.clear();
    ui::GetList gl;
    frameTop(gl);
    const double hz = w.hz;
    auto row = [&](double at, const std::string& prompt, ui::AnchorPtr anchor, const std::string& picture) -> ui::Item& {
        gl.text(at, 5, prompt);
        return gl.get(at + hz, 40, std::move(anchor), picture);
    };
    row(6, "Gewünschtes Laufwerk", ui::anchor(laufwerk, "lwziel"), "!").withValid([&laufwerk] { return isdrive(laufwerk); });
    row(8, "Feldtrennzeichen", ui::anchor(r.trenner, "trenner"), "").withValid([&r] { return feldtrenner(r.trenner); });
    row(10, "Umsatzdezimale", ui::anchor(r.utrenner, "utrenner"), "").withValid([&r] {
        return trennzeichen(r.trenner, r.utrenner);
    });
    row(12, "Erlöskonto mit Ust", ui::anchor(r.m_konto, "m_konto"), "");
    row(14, "Erlöskonto ohne Ust", ui::anchor(r.om_konto, "om_konto"), "");
    row(16, "Länge Datum 6/8", ui::anchor(r.d_laenge, "d_laenge"), "9").withValid([&r] {
        return r.d_laenge == 6 || r.d_laenge == 8;
    });
    frameButtons(gl);
    gl.button(w.wrow - 1 - w.vv, 2 * (w.button1 + 3), "F1 Hilfe", [](ui::Dialog&) { helpme(); }, w.button1, 1);
    return ReadGuiPGDN(gl, ds.titelzeile) && !ds.esca;
}

// Every booking not booked out ("J" in either case), in invoice-number order.
void auswaehlenOpos(DatevRun& r, dbf::WorkArea& debit) {
    std::vector<std::pair<std::string, std::uint32_t>> rows;
    for (debit.goTop(); !debit.eof(); debit.skip(1))
        if (xb::upper(xb::alltrim(fieldText(debit, "ERL"))) != "J")
            rows.emplace_back(fieldText(debit, "RNR"), static_cast<std::uint32_t>(debit.recno()));
    std::sort(rows.begin(), rows.end());
    r.auswahl.clear();
    for (const auto& row : rows) r.auswahl.push_back(row.second);
}

// The bookings whose amount OPOS1 can't hold; empty when every one fits.
std::vector<std::string> zuBreit(const DatevRun& r, dbf::WorkArea& debit) {
    std::vector<std::string> out;
    for (std::uint32_t recno : r.auswahl) {
        debit.goTo(recno);
        if (!oposBetrag(debit.fieldGet("UMSATZ").number(), r.utrenner))
            out.push_back("Rechnung " + xb::alltrim(fieldText(debit, "RNR")) + ": Betrag " +
                          xb::alltrim(xb::str(debit.fieldGet("UMSATZ").number(), 16, 2)) + " zu groß");
    }
    return out;
}

// The revenue account a booking goes against: without VAT ("0" in WAEHRUNG) or with.
std::string gegenkonto(const DatevRun& r, const dbf::WorkArea& debit) {
    return xb::alltrim(fieldText(debit, "WAEHRUNG")) == "0" ? r.om_konto : r.m_konto;
}

// The items of the marked bookings (each document as its paper states it) become rows
// of OPOS1, and lines of the list.
std::vector<Listenzeile> buchen(const DatevRun& r, dbf::WorkArea& debit, dbf::WorkArea& opos1) {
    const dbf::SyncsOff unsynced;
    std::vector<Listenzeile> liste;
    for (const OposPosten& p : oposPosten(debit, r.gebucht)) {
        debit.goTo(p.satz);
        const double umsatz = p.betrag;
        const std::string gegen = gegenkonto(r, debit);
        const BuchungsKonto k = buchungsKonto(r, debit);
        const std::string konto = xb::alltrim(k.konto);
        opos1.appendBlank();
        opos1.fieldPut("UMSATZ", xb::Value(*oposBetrag(umsatz, r.utrenner)));
        opos1.fieldPut("GEGENKTO", xb::Value(gegen));
        opos1.fieldPut("KONTO", xb::Value(konto));
        opos1.fieldPut("PERSNR", xb::Value(k.persnr));
        opos1.fieldPut("BELEG1", xb::Value(fieldText(debit, "RNR")));
        opos1.fieldPut("DATUM", xb::Value(oposDatum(debit.fieldGet("RDAT").date(), static_cast<int>(r.d_laenge))));
        liste.push_back({debit.fieldGet("RDAT").date(), xb::alltrim(fieldText(debit, "RNR")), konto,
                         xb::alltrim(gegen), "", std::abs(umsatz), umsatz < 0,
                         fieldText(debit, "BTEXT")});
    }
    opos1.commit();
    return liste;
}

// The short name of the customer with the number `persnr`; blanks when there is none.
std::string kurzname(const std::string& persnr) {
    dbf::WorkArea& kunden = dbf::workspace().area(area::PERSDAT);
    if (!kunden.used()) return std::string(15, ' ');
    const int order = kunden.order();
    kunden.setOrder(1);
    const double wanted = xb::val(persnr).value;
    const bool found = recordOfNumber(kunden, kCustomerNumber, wanted) && wholeNumberIn(fieldText(kunden, "PERSNR")) == wanted;
    const std::string name = found ? fieldText(kunden, "KURZNAME") : std::string(15, ' ');
    kunden.setOrder(order);
    return name;
}

// The file the run writes (system name): opos.txt in the root of its drive.
std::string oposDatei(const DatevRun& r) { return r.lwziel + "opos.txt"; }

// opos.txt from the rows of OPOS1 through the line table OPOS; true only when the file
// in the drive's root holds every line and the export's end-of-file mark.
bool datei(const DatevRun& r, dbf::WorkArea& opos1, dbf::WorkArea& opos) {
    const char t = r.trenner.empty() ? ';' : r.trenner[0];
    {
        const dbf::SyncsOff unsynced;
        for (opos1.goTop(); !opos1.eof(); opos1.skip(1)) {
            const std::string line = oposZeile(opos1, t, kurzname(fieldText(opos1, "PERSNR")));
            opos.appendBlank();
            opos.fieldPut("FELD", xb::Value(line));
        }
        opos.commit();
    }
    const std::string ziel = oposDatei(r);
    meldung("H3162", {"Die Daten werden in das Verzeichnis " + r.lwziel + "opos.txt kopiert", "Bitte etwas Geduld"});
    try {
        opos.goTop();
        const std::string neu = UebergabeLauf::arbeitsname(ziel);
        const std::uint32_t n = dbf::copyToText(opos, os::native(neu), dbf::TextFormat::Sdf);
        if (oposDateiVollstaendig(neu, n, static_cast<std::size_t>(opos.structure().at(0).len))) {
            r.lauf.vormerken(ziel, r.gebucht);
            return true;
        }
    } catch (const dbf::Error&) {
    }
    meldung("H3162", {"Das Laufwerk " + r.lwziel + " verhindert die Speicherung von opos.txt",
                      "Es wurde nichts ausgebucht"});
    return false;
}

// The values used and the question for the master data.
bool bestaetigung(const DatevRun& r, std::string& stamja) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H3163";
    ds.titelzeile = kOposTitle;
    ui::GetList gl;
    frameTop(gl);
    const std::pair<std::string, std::string> zeilen[] = {
        {"Gewünschtes Laufwerk", xb::left(r.lwziel, 1)}, {"Feldtrennzeichen", r.trenner},
        {"Umsatzdezimale", r.utrenner},                 {"Erlöskonto mit Ust", r.m_konto},
        {"Erlöskonto ohne Ust", r.om_konto},            {"Länge Datum 6/8", xb::alltrim(xb::str(r.d_laenge, 2, 0))}};
    return stammFrage(gl, zeilen, stamja);
}

// The bookings with an amount among `recnos`: only they give lines.
bool mitBetrag(dbf::WorkArea& debit, const std::vector<std::uint32_t>& recnos) {
    for (std::uint32_t recno : recnos) {
        debit.goTo(recno);
        if (xb::round(debit.fieldGet("UMSATZ").number(), 2) != 0) return true;
    }
    return false;
}

void nichtsUebergeben(const DatevRun& r, const std::vector<std::string>& gruende, const std::string& warum) {
    gruendeMelden("H3161", {"Es wurde nichts übergeben, die Datei " + r.lwziel + "opos.txt bleibt, wie sie ist:"},
                  gruende, warum);
}

void lauf(DatevRun& r) {
    // The revenue accounts are shared with the DATEV runs: kept at their full width and
    // checked against the account length of the DATEV numbers.
    if (!faktfik3Lesen(r) || !datevfikLesen(r)) return;
    dbf::workspace().area(area::DATEVFIK).close();
    if (r.d_laenge != 8) r.d_laenge = 6;
    const std::string& lw = g<FirmSettings>().dlwdf.empty() ? g<Network>().plwdf : g<FirmSettings>().dlwdf;
    std::string laufwerk = xb::left(xb::upper(lw), 1);
    do {
        if (!dialog(r, laufwerk)) return;
    } while (!erloeskontenPassen({{"Erlöskonto mit Ust", r.m_konto}, {"Erlöskonto ohne Ust", r.om_konto}},
                                 static_cast<int>(r.ktolaenge), "H3160"));
    r.lwziel = xb::left(laufwerk, 1) + ":\\";
    r.xm_konto = r.m_konto;
    faktfik3Speichern(r);
    dbf::workspace().area(area::FAKTFIK3).close();
    if (!debitDa()) {
        meldung("H3161", {"Die Buchungsdatei DEBIT.DBF fehlt oder ist gesperrt"});
        return;
    }
    if (!r.lauf.aufraeumen(selectArea(area::DEBIT))) return;
    if (!exclusiveWorkTable(area::OPOS1, "OPOS1") || !exclusiveWorkTable(area::OPOS, "OPOS")) return;
    dbf::WorkArea& debit = selectArea(area::DEBIT);
    auswaehlenOpos(r, debit);
    if (!r.auswahl.empty() && !r.lauf.zieleFrei({oposDatei(r)})) return;
    g<DialogState>().titelzeile = kOposTitle;
    if (!buchungenPruefen(r.auswahl, debit)) return;
    if (const auto breit = zuBreit(r, debit); !breit.empty()) {
        std::vector<std::string> zeilen = {"Diese Beträge passen nicht in 13 Stellen, es wurde nichts übergeben:"};
        zeilen.insert(zeilen.end(), breit.begin(), breit.end());
        meldung("H3161", zeilen);
        return;
    }
    if (!mitBetrag(debit, r.auswahl)) {
        nichtsUebergeben(r, {}, "Keine offene Buchung hat einen Betrag");
        return;
    }
    // The rules of every hand-over: a booking without its receivable waits unless the
    // user says it is paid; a final invoice and the takings back of its partial
    // invoices go together.
    const std::optional<std::set<std::uint32_t>> ohne = aufForderungWarten(debit, r.auswahl);
    if (!ohne) return;
    Zusammengehoerig zusammen;
    std::vector<std::uint32_t> recnos;
    for (std::uint32_t recno : r.auswahl) {
        debit.goTo(recno);
        const std::string beleg = "Beleg " + xb::alltrim(fieldText(debit, "RNR")) + ": ";
        const std::string kasse = barverkauf(debit) ? kassenkontoFehler(r, gegenkonto(r, debit)) : std::string();
        if (ohne->count(recno)) zusammen.auslassen(recno, beleg + ohneForderungGrund());
        else if (!kasse.empty()) zusammen.auslassen(recno, beleg + kasse);
        else recnos.push_back(recno);
    }
    verrechnungenZuletzt(debit, recnos);
    // Held from here to the booking-off: the lines are read under the locks.
    r.gebucht = buchungenHalten(debit, recnos, [&](const dbf::WorkArea& d) {
        return xb::upper(xb::alltrim(fieldText(d, "ERL"))) != "J" && zusammen.geht(debit);
    });
    const std::set<std::uint32_t> markiert(r.gebucht.begin(), r.gebucht.end());
    for (std::uint32_t recno : recnos)
        if (!markiert.count(recno) && !zusammen.begruendet(recno)) {
            debit.goTo(recno);
            zusammen.auslassen(recno, "Rechnung " + xb::alltrim(fieldText(debit, "RNR")) +
                                          ": an einem anderen Arbeitsplatz gesperrt oder ausgebucht");
        }
    std::size_t bleiben = 0;
    const std::vector<std::string> ausgelassen = zusammen.texte(debit, bleiben);
    // The list and the file in invoice-number order.
    std::map<std::uint32_t, std::size_t> stelle;
    for (std::size_t i = 0; i < r.auswahl.size(); ++i) stelle.emplace(r.auswahl[i], i);
    std::sort(r.gebucht.begin(), r.gebucht.end(), [&](std::uint32_t a, std::uint32_t b) { return stelle[a] < stelle[b]; });
    dbf::WorkArea& opos1 = dbf::workspace().area(area::OPOS1);
    dbf::WorkArea& opos = dbf::workspace().area(area::OPOS);
    const std::vector<Listenzeile> liste = buchen(r, debit, opos1);
    const std::string hinweis = "Sie werden beim nächsten Aufruf erneut angeboten";
    if (liste.empty()) {
        // Only bookings without amount were taken: released as they would be by "N".
        buchungenAusbuchen(debit, r.gebucht, "N");
        nichtsUebergeben(r, ausgelassen, hinweis);
        return;
    }
    if (!ausgelassen.empty())
        gruendeMelden("H3161",
                      {std::to_string(liste.size()) + " Buchungen werden übergeben, " + std::to_string(bleiben) +
                       " bleiben für die nächste Übergabe:"},
                      ausgelassen, hinweis);
    oposcontAus(area::OPOS1);
    if (!datei(r, opos1, opos)) return;
    exportListe("Übergabe an OPOS", "Datei " + r.lwziel + "opos.txt",
                "Erlöskonten: mit Ust " + xb::alltrim(r.m_konto) + ", ohne Ust " + xb::alltrim(r.om_konto), liste,
                "OPOS-Umsatz");
    for (const char* alt : {"opos.sdf", "opos1.sdf"})
        if (os::isFile(r.lwziel + alt)) os::deleteFile(r.lwziel + alt);
    meldung("H3164", {"Die Übergabe OPOS-Bewegungsdaten ist beendet."});
    {
        const dbf::SyncsOff unsynced;
        opos1.zap();
        opos1.close();
    }
    std::string stamja = "J";
    if (!bestaetigung(r, stamja)) return;
    if (stamja == "J") oposstam(r);
    ausbuchenFragen(r);
}

}  // namespace

void oposaus() {
    UebergabeLauf uebergabe("Übergabe an OPOS");
    if (!uebergabe.gehalten()) return;
    DatevRun r(uebergabe);
    const LockGivesUp givesUp;  // a row another workstation holds is given up, never the program
    const BuchungenFreigeben freigeben;
    try {
        lauf(r);
    } catch (const dbf::Error& e) {
        meldung("H3160", {"Die Übergabe an OPOS wurde abgebrochen:", e.what(), abbruchFolge(r)});
    }
    for (int a : {area::FAKTFIK3, area::OPOS1, area::OPOS, area::OPOSCONT}) dbf::workspace().area(a).close();
}

}  // namespace veq
