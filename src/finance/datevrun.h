#pragma once
// One DATEV export run, both variants: the booking batch of "Übergabe an ~DATEV"
// (`datevaus`) and the online open-items file of "Übergabe an DATEV-~Online"
// (`datevonaus`). The run's named values live in DatevRun, which every stage reads and
// the stages fill in order: settings and dialog, target folder, selection and review,
// posting, the file with its list, the summary and the booking-off.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/nbox.h"
#include "state/messages.h"
#include "xb/date.h"

namespace dbf {
class WorkArea;
}

namespace veq {

class UebergabeLauf;

struct DatevRun {
    // Every run holds the hand-over's lock and journal: its files go in place with the
    // booking-off, and what an earlier run left is settled before the selection.
    explicit DatevRun(UebergabeLauf& lauf) : lauf(lauf) {}
    UebergabeLauf& lauf;

    bool online = false;  // datevonaus
    // The title of the run's windows: its menu item's text.
    const char* title() const { return online ? "Übergabe an DATEV-Online" : "Übergabe an DATEV"; }

    // The parameters, proposed from the stored settings, entered in the dialog.
    std::string lwziel;                       // target folder; from stage 3 trimmed, ending in "\"
    std::string trenner = ";";                // field separator of the online file
    std::string utrenner = ",";               // "Umsatzdezimale": saved and shown
    // The revenue accounts at the width of their settings fields: up to 8 digits.
    std::string m_konto = "4401    ";         // revenue account 19 %
    std::string m2_konto = "        ";        // revenue account 16 %
    std::string om_konto = "4337    ";        // revenue account without VAT
    std::string xm_konto;                     // m_konto as entered, for the summary
    double d_laenge = 6;                      // date length of the stored settings
    xb::Date rechab, rechbis;                 // invoice date range
    std::string rnrab = std::string(15, ' '), rnrbis = std::string(15, ' ');  // batch only
    std::string bvueber = "N";                // "J": the cash-sale turnover as well

    // DATEVFIK: what the booking batch's header needs beside FAKTFIK3.
    double berater = 0, mandant = 0;          // consultant and client number
    double wjtag = 1, wjmonat = 1;            // first day of the fiscal year
    double ktolaenge = 4;                     // account length
    std::string konto7 = "4300    ", konto5 = std::string(8, ' ');  // revenue accounts 7 % and 5 %
    double debab = 0;                         // "Debitorenkonto = Kundennummer +"; 0: the number as it is
    std::string kasse = "1600    ";           // the cash account the counter sales are booked on

    // The reviewed selection: DEBIT record numbers in invoice-number order.
    std::vector<std::uint32_t> auswahl;
    // The DEBIT rows this run posted and marked "X": the only ones its booking-off settles.
    std::vector<std::uint32_t> gebucht;
    xb::Date erster, letzter;                 // first and last posted invoice date
};

// The menu actions; `oposaus` is the older open-items hand-over "Übergabe an ~OPOS".
void datevaus();
void datevonaus();
void oposaus();

// The proposed month: from the processing date, the month that ends (from the 30th, in
// February from the 28th) or else the month before; first and last day.
void rechfilter(xb::Date arbdatum, xb::Date& rechab, xb::Date& rechbis);

// A field separator that leaves the files sound: neither "," (the decimal comma of the
// amounts) nor a double quote (the quoting of the texts).
bool feldtrenner(const std::string& trenner);
// The separators are usable: the decimal mark differs from the field separator, and the
// field separator is neither "," (the decimal comma of the amounts) nor a double quote.
bool trennzeichen(const std::string& trenner, const std::string& utrenner);

// Stages 1 to 3: the stored settings (FAKTFIK3, DATEVFIK, each made when missing), the
// dialog "Übergabe an OPOS" with its second page of DATEV numbers, the target folder
// (made when its parent exists) and the settings saved. False when the run ends here.
bool datevParameter(DatevRun& run);

// FAKTFIK3 (shared with the sibling invoicing program) opened shared in its area, made
// from its layout when missing, and its settings taken: all of them, or none when OPOS1
// is blank. False when it can't be opened.
bool faktfik3Lesen(DatevRun& run);
// DATEVFIK (the numbers of the booking batch) opened shared in its area, made with its
// start record when missing, and its numbers taken. False when it can't be opened.
bool datevfikLesen(DatevRun& r);
// Whether every revenue account set in `konten` (the name of its field, its value) fits
// the account length `laenge`: digits, no more than `laenge` of them; a blank one is not
// set. Else the message (help id `wnr`) names each that does not and the setting.
bool erloeskontenPassen(const std::vector<std::pair<std::string, std::string>>& konten, int laenge, const char* wnr);
// The run's settings written into FAKTFIK3's record under its lock; refused, the old
// settings stay and the run goes on.
void faktfik3Speichern(const DatevRun& run);

// Whether the DEBIT row `debit` lies inside the run's ranges: the invoice date between
// `rechab` and `rechbis`, both ends belonging to it and a blank date lying before every
// date (no range when both are blank); the invoice number, trimmed and in capitals,
// between `rnrab` and `rnrbis` compared as text.
bool imBereich(const DatevRun& r, const dbf::WorkArea& debit);

// The review of the DEBIT rows `auswahl` (record numbers): Enter or OK confirms, Esc
// cancels (`esca`), L leaves the row under the cursor out of this run.
bool buchungenPruefen(std::vector<std::uint32_t>& auswahl, dbf::WorkArea& debit);

// Stages 4 and 5: DEBIT opened, the work tables DATEV and OPOS taken exclusive and
// emptied, the selection by date (and in the batch by number) and its review, where L
// leaves a row out of this run. False when the run ends here.
bool datevAuswahl(DatevRun& run);

// Stage 6: the reviewed rows become rows of DATEV and are marked "X" in DEBIT, each
// built from the row as read under its lock, which is held until the booking-off. False,
// before anything is marked, when a row can't be booked (a rate without revenue account,
// an invoice number that leaves no Belegfeld 1, a batch across the fiscal year's start);
// the rows are listed; also when FORD can't be opened. A document's booking without its
// receivable in FORD (asked once for all of them: paid, it goes as it stands), a row
// without a person account DATEV takes or without invoice date, a row whose lock is
// refused and one changed meanwhile so that it can't go (out of the ranges, booked off,
// no longer bookable) stay unmarked and out of DATEV, and with a final invoice the
// takings back of its job's partial invoices; the message lists them, each taking back
// with its final invoice, and says how many go. False as well, after telling why, when
// nothing is left to hand over: then no file is written.
bool datevBuchen(DatevRun& run);

// The question for the documents `belege` ("Beleg 10000", …) whose bookings have no
// receivable in FORD: the sibling program removes a paid invoice's receivable, and a
// reprint would open it again. True when they go as they stand ("J").
bool ohneForderungUebergeben(const std::vector<std::string>& belege);

// Why a document's booking without its receivable waits (after "Beleg <number>: "),
// and how it goes: its receivable back in FORD, or the user saying it is paid.
std::string ohneForderungGrund();
// The rows among `rows` (DEBIT, `debit`) that wait for their receivable: the bookings
// of documents whose receivable is not in FORD, unless the user says they are paid
// (ohneForderungUebergeben, asked once for all of them). None when FORD can't be
// opened: told, and the run hands nothing over.
std::optional<std::set<std::uint32_t>> aufForderungWarten(dbf::WorkArea& debit, const std::vector<std::uint32_t>& rows);

// What goes only together in a run, decided under each row's lock: a final invoice only
// where every partial invoice of its job is settled or taken back; the taking back of a
// partial invoice only with its job's final invoice, booked off before or taken in this
// run (so the takings back are held last: verrechnungenZuletzt). What stays out is said
// once, each taking back with its final invoice.
class Zusammengehoerig {
public:
    // Under the lock of the row `debit` stands at, after the run's own checks: whether
    // it goes now; else why is kept. The area's order and record stay.
    bool geht(dbf::WorkArea& debit);
    // A row the run leaves out for a reason of its own, `grund`.
    void auslassen(std::uint32_t recno, std::string grund);
    // Whether the row is left out with a reason.
    bool begruendet(std::uint32_t recno) const;
    // The reasons, each row once, the takings back with their final invoices (`debit`,
    // whose order and record stay); `buchungen`: how many rows stay out.
    std::vector<std::string> texte(dbf::WorkArea& debit, std::size_t& buchungen);

private:
    struct Ausgelassen {
        std::uint32_t recno = 0;
        std::string grund;
        std::vector<std::string> mit;  // the takings back that wait with it
    };
    struct Wartend {
        std::uint32_t recno = 0;
        std::string job, beleg;
    };
    std::vector<Ausgelassen> ausgelassen_;
    std::vector<Wartend> wartend_;
    std::set<std::uint32_t> angenommen_, begruendet_;
};
// `recnos` (DEBIT, `debit`) with the takings back of partial invoices last, in their
// order otherwise.
void verrechnungenZuletzt(dbf::WorkArea& debit, std::vector<std::uint32_t>& recnos);

// Whether the DEBIT row in `debit` takes back a partial invoice ("…/S"): it goes only
// with its job's final invoice.
bool verrechnung(const dbf::WorkArea& debit);

// The account a booking of DEBIT is handed over under, with the customer number beside
// it, in every hand-over: the cash sales' turnover ("BV", paid over the counter) on the
// run's cash account without a person; else the debtor account GEGEN when debtor
// accounts are in use, else the customer number the booking carries, else GEGEN (a
// booking of the sibling program without customer).
struct BuchungsKonto {
    std::string konto, persnr;
};
BuchungsKonto buchungsKonto(const DatevRun& r, const dbf::WorkArea& debit);

// Whether the DEBIT row is the cash sales' turnover of a month or a day ("BV").
bool barverkauf(const dbf::WorkArea& debit);
// Why a run can't book the cash sales' turnover on its cash account against the revenue
// account `gegen` (no G/L account of the account length, or `gegen` itself); empty when
// it can.
std::string kassenkontoFehler(const DatevRun& r, const std::string& gegen);

// The DATEV tax key of a VAT rate on an invoice date: "3 " the general rate of the date
// (16 % from 01.07. to 31.12.2020, 19 % else), "5 " the other of 19 and 16, "2 " 7 %,
// "1 " 0 %, blank for any other rate.
std::string buSchluessel(double ustz, xb::Date rdat);

// Stage 7: OPOSCONT, the file for the chosen folder (the batch also for the local
// folder) written under its work name and verified, and the export list. False when no
// verified file for the chosen folder was written.
bool datevDatei(DatevRun& run);
// The files the run writes (system names): opos.txt in its folder; the booking batch's
// copy in the local folder as well.
std::vector<std::string> laufDateien(const DatevRun& run);

// All fields and rows of the work table in `area` as oposcont.dbf of the invoicing
// folder, built beside it and put in its place: the master-data hand-over reads it.
void oposcontAus(int area);

// The question "Übergebene Daten ausbuchen J/N", then the run's rows settled by it.
void ausbuchenFragen(const DatevRun& run);

// A line of an export list: one booking, its amount under Soll or Haben.
struct Listenzeile {
    xb::Date rdat;
    std::string beleg, konto, gegen, bu;
    double betrag = 0;
    bool haben = false;
    std::string btext;
};
// The export list "oposdruck" (work table POPOS) of `zeilen` under the title, range and
// accounts given; `ziel` names its PDF and mail.
void exportListe(const std::string& titel, const std::string& bereich, const std::string& konten,
                 const std::vector<Listenzeile>& zeilen, const std::string& ziel);
// The export list "oposdruck" of the rows of DATEV: the period, the accounts, a row per
// booking with its amount under Soll or Haben, and the sums.
void datevListe(const DatevRun& run);

// The last line of the message of a run ended by a failure: what it leaves of the rows
// it took (none marked, none booked off, or booked off with their files still to go in
// place by the next run).
std::string abbruchFolge(const DatevRun& run);

// Stage 9's booking-off: each row this run posted, held under its lock since the
// posting, becomes "J" (`ausbuchen`) or "N"; then the locks are released and the run's
// files put in their places.
void datevAusbuchen(const DatevRun& run, bool ausbuchen);

// "Stammdaten übergeben J": the customers of the run's rows (OPOSCONT) reviewed and
// handed over as DATEV debtor master data in oposstam.txt, in the run's folder and the
// local folder, with a protocol. The run's own values stay as they are.
void datevstam(const DatevRun& run);
// The older master-data hand-over after `oposaus`: the customers of OPOSCONT by their
// number, reviewed, and oposstam.txt (fixed width, code page 850) in the root of the
// run's drive, with a protocol. A cancelled review writes nothing.
void oposstam(const DatevRun& run);
// The debtor file's bytes from the rows `zeilen` of OPOS2 (area 98), in that order.
std::string debitorFile(const DatevRun& run, const std::vector<std::uint32_t>& zeilen);

// The file's bytes from the rows of DATEV (area 98): the booking batch or the online file.
std::string batchFile(const DatevRun& run);
std::string onlineFile(const DatevRun& run);

// The message of a hand-over that leaves rows out: `lines`, every reason of `gruende`,
// then `schluss`; help id `wnr`.
void gruendeMelden(const char* wnr, std::vector<std::string> lines, const std::vector<std::string>& gruende,
                   const std::string& schluss);

// The hand-over's message window: help id `wnr`, the lines `zeilen`.
inline void meldung(const char* wnr, const std::vector<std::string>& zeilen) {
    nbox(g<Messages>().wz, wnr, static_cast<int>(zeilen.size()), zeilen);
}

}  // namespace veq
