#include "print/sorech3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/erlmarks.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/changegroup.h"
#include "dbf/error.h"
#include "dbf/journal.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "print/auftragsabzuege.h"
#include "print/belegbuch.h"
#include "print/belegnummer.h"
#include "print/buchungsnummer.h"
#include "print/restzahlung.h"
#include "print/ruecksicherungsmarke.h"
#include "print/teilzahl.h"
#include "print/walkroutines.h"
#include "state/areas.h"
#include "tables/ledgerlayouts.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/invoice.h"
#include "state/jobcontext.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

// This gate's pass of guarded fields (its key: dbf/fieldguard.h), made here alone.
auto dbf::gate::HandOver::pass() { return FieldWritePass(); }

namespace veq {

namespace {

// The sibling invoicing program's amount fields hold no more than this.
constexpr double kGroessterBetrag = 999999;

InvoiceHandOver& doc() { return g<InvoiceHandOver>(); }

void melde(std::vector<std::string> zeilen) {
    nbox(g<Messages>().wz, g<DialogState>().wnr, static_cast<double>(zeilen.size()), zeilen);
}

void nichtUebergeben(const std::string& grund) {
    melde({"Beleg " + xb::alltrim(doc().annummer) + " wurde nicht übergeben", grund});
}

// A refused hand-over in one message: nothing written, why (`grund`), and how the
// document is handed over yet (`wann`: once what refused it is free).
Uebergabe verweigert(const std::string& grund, const std::string& wann = {}) {
    const std::string nr = xb::upper(xb::alltrim(doc().annummer));
    selectArea(area::DOCUMENT);
    melde({"Beleg " + nr + " wurde nicht übergeben: weder die Forderung noch die Buchung sind geschrieben", grund,
           (doc().nummerBleibt ? "Bitte den Beleg unter derselben Nummer " + nr + " erneut drucken"
                               : std::string("Bitte den Beleg erneut drucken")) +
               (wann.empty() ? std::string() : ", " + wann)});
    return Uebergabe::Verweigert;
}

// When a table refused for what stands at its file's name (a second name, a link) is
// handed over to again.
constexpr const char* kWiederFrei = "sobald an ihrem Platz wieder ihre eigene Datei steht";

// Right-aligned to five characters; a longer text stays whole.
std::string rechts5(std::string_view s) { return xb::padl(xb::alltrim(s), std::max<long>(5, xb::len(xb::alltrim(s)))); }

std::string waehrung() { return g<FirmSettings>().ustzdf == 0 ? "0" : "1"; }

void putIfThere(dbf::WorkArea& a, std::string_view field, const xb::Value& v) {
    if (a.hasField(field)) a.fieldPut(field, v);
}

// A key of exactly the width of `field`, so that a seek finds that value and no longer one.
xb::Value fullKey(const dbf::WorkArea& a, std::string_view field, const std::string& text) {
    for (const auto& f : a.structure())
        if (xb::eq(f.name, xb::upper(field))) return xb::Value(xb::padr(text, f.len));
    return xb::Value(text);
}

bool seekText(dbf::WorkArea& a, int order, std::string_view field, const std::string& text) {
    a.setOrder(order);
    return a.seek(fullKey(a, field, text)) && xb::rtrim(a.fieldGet(field).text()) == text;
}

std::string belegschluessel(std::string_view nummer) { return xb::upper(xb::alltrim(nummer)); }

bool nichtUebergeben(const dbf::WorkArea& a) {
    const std::string erl = xb::alltrim(a.fieldGet("ERL").text());
    return erl.empty() || erl == "N";
}

// Opens FORD or DEBIT shared in its work area unless it is open; false when the file is
// missing or the open was refused.
bool tabelleDa(int area, const char* name, std::vector<std::string> indexes) {
    dbf::WorkArea& a = selectArea(area);
    if (a.used()) return true;
    const std::string& folder = g<Folders>().faktpfad;
    if (!os::isFile(folder + name + ".dbf")) return false;
    return netopen(name, "S", static_cast<int>(indexes.size()), g<Network>().netdf, folder, indexes) && a.used();
}


// The question whether the sibling invoicing program takes the document; false when cancelled.
bool fragen() {
    DialogState& d = g<DialogState>();
    d.titelzeile = "Übergabe Rechnung    ";
    d.wnr = g<DocumentContext>().wnr8 + "   ";
    std::string antwort = "J";
    ui::GetList q;
    q.text(1, 60, d.wnr);
    q.get(3, 5 + 42, ui::anchor(antwort, "faktant"), "!").withValid(oneOf(antwort, "JN"));
    q.text(3, 5, "Übergabe Rechnungsdaten an BRISKAL J/N");
    okCancelButtons(q, 5);
    if (!ReadGui(q, d.titelzeile) || d.esca) return false;
    doc().faktant = xb::alltrim(antwort);
    return true;
}

struct Kunde {
    bool da = false;
    std::string persnr, kurzname;
};

// The customer number text and job text of the document, from its job when there is one.
struct Zuordnung {
    std::string kundentext, auftragstext;
};

Zuordnung auftragUndKunde() {
    dbf::WorkArea& vordat = dbf::workspace().area(area::VORDAT);
    const double job = doc().vorgangdf;
    if (vordat.used()) {
        vordat.setOrder(1);
        if (job > 0 && recordOfNumber(vordat, kJobNumber, job)) {
            const std::string persnr = xb::alltrim(vordat.fieldGet("PERSNR").text());
            g<Session>().persnrdf = xb::val(persnr).value;
            return {persnr, xb::ltrim(xb::str(job, 5))};
        }
    }
    return {xb::alltrim(xb::str(g<Session>().persnrdf, 5)), "99999"};
}

Kunde kundeZu(double persnr) {
    dbf::WorkArea& persdat = dbf::workspace().area(area::PERSDAT);
    if (!persdat.used()) return {};
    persdat.setOrder(1);
    if (!recordOfNumber(persdat, kCustomerNumber, persnr)) return {};
    return {true, persdat.fieldGet("PERSNR").text(), persdat.fieldGet("KURZNAME").text()};
}

// What the document's paper asks the customer to pay: its gross less the payments on
// account it deducts (a final invoice's partial invoices, which stay open items of their
// own until paid). Below 0 where they exceed it: the customer is owed the difference.
double zahlbetrag(double brutto) { return xb::round(brutto - xb::round(doc().al_vsumme, 2), 2); }

// The receivable's open amount, settled where nothing is open: as a paid receivable is
// marked (0, ERL true), so the sibling program takes a final invoice its partial
// invoices cover for settled, and asks no amount twice.
void offenSchreiben(dbf::WorkArea& ford, double offen) {
    ford.fieldPut(dbf::gate::HandOver::pass(), "OPSUMME", xb::Value(offen, 2));
    ford.fieldPut("ERL", xb::Value(offen == 0));
}

// Whether nothing of the receivable in `ford` has been paid or deducted: it is open with
// its whole gross amount, not settled. So it stood also where its payments on account
// covered it in full and it was left open with its gross amount: a reprint opens it with
// what its paper asks then.
bool nichtsBezahlt(const dbf::WorkArea& ford) {
    return !ford.fieldGet("ERL").logical() &&
           xb::round(ford.fieldGet("OPSUMME").number() - ford.fieldGet("RBETRAG").number(), 2) == 0;
}

// The receivable's amounts. A reprint keeps what was paid and whether it was settled: its
// open amount moves only by what the gross amount changed (where nothing was paid, it is
// what the paper asks); so does the receivable made anew for a document whose
// receivable was settled and cleared (`bezahlt`: what its bookings held).
void betraegeSchreiben(dbf::WorkArea& ford, bool neu, std::optional<double> bezahlt) {
    const double brutto = xb::round(doc().al_sbrutto, 2);
    const double bisher = ford.fieldGet("RBETRAG").number();
    const bool unbezahlt = !neu && nichtsBezahlt(ford);
    ford.fieldPut("RBETRAG", xb::Value(brutto, 2));
    putIfThere(ford, "RBABTZ", xb::Value(xb::round(doc().msumme - g<DocumentContext>().tzminus, 2), 2));
    // Settled once and cleared: open is only what the amount changed since.
    if (bezahlt) return offenSchreiben(ford, xb::round(brutto - *bezahlt, 2));
    if (neu || unbezahlt) return offenSchreiben(ford, zahlbetrag(brutto));
    const double aenderung = xb::round(brutto - bisher, 2);
    if (aenderung != 0) offenSchreiben(ford, xb::round(ford.fieldGet("OPSUMME").number() + aenderung, 2));
}

void forderungSchreiben(dbf::WorkArea& ford, bool neu, std::optional<double> bezahlt, const Zuordnung& z,
                        const Kunde& k) {
    if (k.da) {
        ford.fieldPut("PERSNR", xb::Value(k.persnr));
        ford.fieldPut("FA", xb::Value(k.kurzname));
        ford.fieldPut("SORTFELD", xb::Value(k.kurzname));
    } else {
        ford.fieldPut("PERSNR", xb::Value(rechts5(z.kundentext)));  // as the customer master holds it
        ford.fieldPut("SORTFELD", xb::Value("Firma " + z.kundentext));
    }
    ford.fieldPut("VORGANG", xb::Value(z.auftragstext));
    ford.fieldPut("RNR", xb::Value(xb::upper(doc().annummer)));
    ford.fieldPut("WAEHRUNG", xb::Value(waehrung()));
    betraegeSchreiben(ford, neu, bezahlt);
    ford.fieldPut("TRNR", xb::Value(doc().trnrdf));
    ford.fieldPut("RDAT", xb::Value(g<JobContext>().datumdf));
    ford.fieldPut("REINDAT", xb::Value(g<Session>().arbdatum));
    ford.fieldPut("FALLDAT", xb::Value(doc().fdat));
    ford.fieldPut("SKDAT1", xb::Value(doc().skdat1));
    ford.fieldPut("SKSATZ1", xb::Value(doc().sk1, 2));
    ford.fieldPut("SKDAT2", xb::Value(doc().skdat2));
    putIfThere(ford, "USTZ", xb::Value(g<FirmSettings>().ustzdf, 1));
}

}  // namespace

namespace {
const std::vector<std::string> kDebitIndexe = {"DEBITD", "DEBITZ", "DEBITA", "DEBITK"};

// DEBIT (its file there) opened as debitDa does, answering what kept it closed.
Oeffnung debitOeffnen() {
    if (selectArea(area::DEBIT).used()) return Oeffnung::Offen;
    return netopenMitGrund("DEBIT", "S", static_cast<int>(kDebitIndexe.size()), g<Network>().netdf,
                           g<Folders>().faktpfad, kDebitIndexe);
}
}  // namespace

bool fordDa() {
    return tabelleDa(area::FORD, "FORD",
                     {"FORD", "FORDFA", "FORDFAL", "FORDDAT", "FORDNR", "FORDRNR", "FORDPNR", "FORDVOR", "FORDSORT"});
}
bool debitDa() { return tabelleDa(area::DEBIT, "DEBIT", kDebitIndexe); }

bool forderungstabellen() {
    if (os::isFile(g<Folders>().faktpfad + "FORD.DBF") && !fordDa()) return false;
    debitDa();
    return true;
}

double opnummer(std::string_view rnr) {
    std::string ziffern;
    for (char c : rnr)
        if (c >= '0' && c <= '9' && ziffern.size() < 10) ziffern += c;
    return ziffern.empty() ? 0 : std::stod(ziffern);
}

double gegenkonto(double konto) { return konto >= 1 && konto < 10000 ? 99999 : konto; }

bool buchungsdateiDa() { return os::isFile(g<Folders>().faktpfad + "DEBIT.dbf"); }

namespace {

bool anhaengbar(dbf::WorkArea& a);

// While a master restore's journal stands (print/ruecksicherungsmarke.h), DEBIT's marks
// may be its set's: nothing is planned by them, before the print nor at its hand-over.
constexpr const char* kRuecksicherungOffen =
    "Eine Rücksicherung Stammdateien hat die übergebenen Buchungen noch nicht wieder als übergeben markiert";
constexpr const char* kRuecksicherungAbgeschlossen =
    "sobald der nächste Programmstart oder die nächste Übergabe an die Buchhaltung sie abgeschlossen hat";

// Whether the hand-over could add its record to the table of `area` now (`da` opens
// it; a table missing or refused there is left to the hand-over to tell), after the
// lock functions' question: a table another workstation holds whole is found before
// the number is drawn, and nothing goes out.
bool aufnahmebereit(int area, bool (*da)(), const std::string& tabelle) {
    const KeepSelected keep;
    if (!da() || anhaengbar(selectArea(area))) return true;
    melde({"Der Beleg wird nicht gedruckt: " + tabelle + " ist an einem anderen Arbeitsplatz gesperrt",
           "Bitte den Beleg erneut drucken, sobald sie frei ist"});
    return false;
}

}  // namespace

bool uebergabeBereit() {
    if (buchungsdateiDa() && ruecksicherungUnterbrochen()) {
        melde({"Der Beleg wird nicht gedruckt:", kRuecksicherungOffen,
               "Bitte den Beleg erneut drucken, " + std::string(kRuecksicherungAbgeschlossen)});
        return false;
    }
    if (buchungsdateiDa())
        return aufnahmebereit(area::FORD, &fordDa, "die Forderungsdatei FORD.DBF") &&
               aufnahmebereit(area::DEBIT, &debitDa, "die Buchungsdatei DEBIT.DBF");
    bool ok = false;
    nbox(g<Messages>().wz, g<DialogState>().wnr, 3,
         {"Die Buchungsdatei DEBIT.DBF fehlt in " + g<Folders>().faktpfad,
          "Der Beleg wird weder als Forderung noch als Buchung übergeben",
          "Trotzdem drucken?"},
         &ok);
    return ok;
}

bool belegnummerFrei(std::string_view nummer, std::string_view trnr) {
    const std::string schluessel = belegschluessel(nummer);
    bool frei = true;
    for (const Belegtraeger& t : belegtraeger(schluessel))
        if (t.quelle == "FORD" && istGutschrift(t.art) != istGutschrift(trnr)) frei = false;
    if (dbf::WorkArea& ford = dbf::workspace().area(area::FORD); ford.used()) ford.setOrder(1);
    if (!frei)
        melde({"Die Nummer " + schluessel + " gehört schon zu einer " +
                   (istGutschrift(trnr) ? "Rechnung" : "Gutschrift"),
               "Bitte eine andere Nummer wählen"});
    return frei;
}

bool belegbuchung(const dbf::WorkArea& debit) {
    return xb::alltrim(debit.fieldGet("ART").text()) != "BV" &&
           buchungVon(debit.fieldGet("RNR").text()).art == Buchungsart::Beleg;
}

bool forderungVorhanden(const std::string& rnr) {
    dbf::WorkArea& ford = dbf::workspace().area(area::FORD);
    const bool da = seekText(ford, 6, "RNR", belegschluessel(rnr));
    ford.setOrder(1);
    return da;
}

bool buchungVorhanden(const std::string& rnr) {
    dbf::WorkArea& debit = dbf::workspace().area(area::DEBIT);
    if (!debit.used()) return false;
    const bool da = seekText(debit, 1, "RNR", belegschluessel(rnr));
    debit.setOrder(1);
    return da;
}

double belegGebucht(dbf::WorkArea& debit, const std::string& beleg) {
    double summe = 0;
    if (!seekText(debit, 1, "RNR", buchungsnummer(beleg, Buchungsart::Beleg))) return summe;
    summe = debit.fieldGet("UMSATZ").number();
    for (int n = 1;; ++n) {
        const std::string nummer = buchungsnummer(beleg, Buchungsart::Berichtigung, n);
        if (!passtInBuchungsdatei(nummer) || !seekText(debit, 1, "RNR", nummer)) break;
        summe += debit.fieldGet("UMSATZ").number();
    }
    debit.setOrder(1);
    return xb::round(summe, 2);
}

namespace {

// Whether the DEBIT row in `debit` is a partial invoice's own booking ("TR"), not the
// taking back of one ("…/S") nor a correction of one ("…/Kn"): one row per document.
bool teilrechnungsbuchung(const dbf::WorkArea& debit) {
    return xb::alltrim(debit.fieldGet("ART").text()) == "TR" &&
           buchungVon(debit.fieldGet("RNR").text()).art == Buchungsart::Beleg;
}

// The row of the taking back of partial invoice `beleg` in DEBIT (`debit`; its order is
// left at 1); 0 where none takes it back.
std::uint32_t verrechnungssatz(dbf::WorkArea& debit, const std::string& beleg) {
    const std::string zurueck = buchungsnummer(beleg, Buchungsart::Verrechnung);
    const bool da = passtInBuchungsdatei(zurueck) && seekText(debit, 1, "RNR", zurueck);
    const auto satz = da ? static_cast<std::uint32_t>(debit.recno()) : 0;
    debit.setOrder(1);
    return satz;
}

bool verrechnet(dbf::WorkArea& debit, const std::string& beleg) { return verrechnungssatz(debit, beleg) != 0; }

// The width of `field` in the area's table; 0 where it has none.
long feldbreite(const dbf::WorkArea& a, std::string_view field) {
    for (const auto& f : a.structure())
        if (xb::eq(f.name, xb::upper(field))) return f.len;
    return 0;
}

// The booking text of the taking back of partial invoice `rnr` by invoice `schlussrechnung`:
// the invoice named (verrechnungstext) where DEBIT's BTEXT holds it whole with room to spare,
// so that no text cut to the field's width is read as another number; else the partial
// invoice named, as an earlier version did.
std::string verrechnungsbuchungstext(const dbf::WorkArea& debit, const std::string& rnr,
                                     const std::string& schlussrechnung) {
    const std::string text = verrechnungstext(schlussrechnung);
    if (static_cast<long>(xb::len(text)) < feldbreite(debit, "BTEXT")) return text;
    return "Verrechnung Teilrechnung " + rnr;
}

// The invoice that took partial invoice back by the taking back in row `satz` of `debit`:
// the one its booking text names whole; empty where it names none (an earlier version's, or
// a text that fills its field and may be cut).
std::string verrechnendeRechnungIn(dbf::WorkArea& debit, std::uint32_t satz) {
    debit.goTo(satz);
    if (!debit.hasField("BTEXT")) return {};
    const std::string text = xb::rtrim(debit.fieldGet("BTEXT").text());
    if (static_cast<long>(xb::len(text)) >= feldbreite(debit, "BTEXT")) return {};
    return verrechnendeRechnung(text);
}

// Whether `beleg` is the job's invoice booked first (auftragsabzuege.h): the one an earlier
// version's taking back, which names no invoice, went with. DEBIT's order is left at 1.
bool ersteRechnungDesAuftrags(dbf::WorkArea& debit, const std::string& beleg, const std::string& job) {
    const std::vector<Abgerechnet> rechnungen = rechnungenDesAuftrags(debit, job);
    return !rechnungen.empty() && eineDerRechnungen({rechnungen.front()}, beleg);
}

}  // namespace

std::vector<std::uint32_t> auftragsbuchungen(dbf::WorkArea& debit, const std::string& job,
                                             const std::function<bool(const dbf::WorkArea&)>& welche) {
    std::vector<std::uint32_t> out;
    if (job.empty() || !debit.hasField("VORGANG")) return out;
    const auto recno = debit.recno();
    const int order = debit.order();
    debit.setOrder(3);
    bool weiter = debit.seek(fullKey(debit, "VORGANG", job));
    for (; weiter && !debit.eof() && xb::alltrim(debit.fieldGet("VORGANG").text()) == job; debit.skip())
        if (welche(debit)) out.push_back(static_cast<std::uint32_t>(debit.recno()));
    debit.setOrder(order);
    debit.goTo(recno);
    return out;
}

std::vector<Abschlag> teilrechnungenDerSchlussrechnung(dbf::WorkArea& debit, const std::string& job,
                                                      std::string_view beleg) {
    std::vector<Abschlag> out;
    const std::string schluss = belegschluessel(beleg);
    std::optional<bool> gebucht;  // `beleg` the job's first booked invoice: asked once, where an earlier version's taking back needs it
    for (std::uint32_t satz : auftragsbuchungen(debit, job, teilrechnungsbuchung)) {
        debit.goTo(satz);
        Abschlag a{satz, xb::alltrim(debit.fieldGet("RNR").text()), 0, 0};
        a.zurueck = verrechnungssatz(debit, a.rnr);
        if (a.zurueck) {
            // The partial invoice is taken back by a booking ("TR") of its opposite amount that
            // takes its corrections back with it, written by the hand-over of the invoice it names.
            const std::string von = verrechnendeRechnungIn(debit, a.zurueck);
            if (von.empty() && !gebucht) gebucht = ersteRechnungDesAuftrags(debit, schluss, job);
            if (von.empty() ? !*gebucht : von != schluss) continue;
        }
        a.betrag = belegGebucht(debit, a.rnr);
        out.push_back(std::move(a));
    }
    debit.setOrder(1);
    return out;
}

std::string verrechnenderAuftrag(std::string_view trnr, double vorgang) {
    return xb::alltrim(trnr) == "AR" ? xb::ltrim(xb::str(vorgang, 5)) : std::string();
}

namespace {

std::string betragText(double betrag) {
    std::string t = xb::alltrim(xb::str(betrag, 15, 2));
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

// How a plan sees a row a DATEV run holds ("X"): the hand-over as open, rewriting it
// (under the run's lock it is refused); the print's check before the paper as carried,
// since the run may end with it carried before the hand-over comes to it.
enum class GehalteneZeile { Offen, Getragen };

bool uebergeben(const dbf::WorkArea& a, GehalteneZeile gehalten) {
    const std::string erl = xb::alltrim(a.fieldGet("ERL").text());
    return erl == "J" || (gehalten == GehalteneZeile::Getragen && erl == "X");
}

// What the hand-over of one document writes in DEBIT, as the rows stand.
struct Buchungsplan {
    std::string beleg;       // the document's number
    std::string nummer;      // the booking's number: the document's, or its correction's
    std::uint32_t satz = 0;  // the row the booking overwrites; 0: a row of its own
    double umsatz = 0;
    bool schreiben = true;      // false: a correction of nothing is not written
    bool berichtigung = false;  // the document went to the accountant: `nummer` corrects it
    double uebergeben = 0;      // what of the document went, with a correction
    bool gebucht = false;       // the document has its booking already
    double bisher = 0;          // what its booking and corrections hold, with `gebucht`
    std::vector<std::uint32_t> zuruecknehmen;  // partial invoices taken back with it ("…/S")
    std::vector<std::uint32_t> erledigen;      // of those, the ones no batch carried: settled with it
    std::string ohneNummer;  // a booking DEBIT can't hold whole (its number): nothing is written
    std::string verrechnet;  // a partial invoice's taking back (its number) that a changed
                             // amount would leave behind: nothing is written
    double unterschied = 0;  // with `verrechnet`: what the changed amount would add
    bool verweigert() const { return !ohneNummer.empty() || !verrechnet.empty(); }
};

// The booking of document `rnr` with the gross amount `brutto` goes into the document's
// row. A row a batch carried to the accountant ("J") stays as it went: the difference
// goes as a correcting booking of its own, which the next run carries. The one
// correction not carried yet takes the difference of every reprint until a run carries
// it; then the next one begins. So over all batches the document reaches the books with
// its last amount, once. A final invoice (`job` its job) carries the job's whole amount:
// each partial invoice of the job is taken back once, by a booking of the opposite
// amount; one that no batch carried yet is settled with it ("J" on both: neither goes,
// only the final invoice); one that a batch carried, or that a run holds now, keeps its
// state, and its taking back goes with the final invoice. So over all batches the job's
// amount and its VAT reach the books once, whichever went first; a reprint finds the
// partial invoices taken back and takes none back again. Every booking carries the
// document's whole number: where DEBIT can't hold one whole, `ohneNummer` names it (a
// correction only where the amount changed). `gehalten`: how a row a run holds is seen.
Buchungsplan planen(dbf::WorkArea& debit, const std::string& rnr, double brutto, const std::string& job,
                    GehalteneZeile gehalten) {
    Buchungsplan p;
    p.beleg = p.nummer = rnr;
    p.umsatz = brutto;
    if (!passtInBuchungsdatei(rnr)) {
        p.ohneNummer = rnr;
        return p;
    }
    if (seekText(debit, 1, "RNR", rnr)) {
        p.satz = static_cast<std::uint32_t>(debit.recno());
        p.gebucht = true;
        p.bisher = debit.fieldGet("UMSATZ").number();
        if (uebergeben(debit, gehalten)) {
            p.berichtigung = true;
            p.uebergeben = debit.fieldGet("UMSATZ").number();
            p.satz = 0;
            bool passt = true;
            for (int n = 1;; ++n) {
                p.nummer = buchungsnummer(rnr, Buchungsart::Berichtigung, n);
                passt = passtInBuchungsdatei(p.nummer);
                if (!passt || !seekText(debit, 1, "RNR", p.nummer)) break;
                if (!uebergeben(debit, gehalten)) {
                    p.satz = static_cast<std::uint32_t>(debit.recno());
                    p.bisher = xb::round(p.uebergeben + debit.fieldGet("UMSATZ").number(), 2);
                    break;
                }
                p.uebergeben += debit.fieldGet("UMSATZ").number();
                p.bisher = xb::round(p.uebergeben, 2);
            }
            p.umsatz = xb::round(brutto - p.uebergeben, 2);
            p.schreiben = p.satz != 0 || p.umsatz != 0;
            // The next correction is made only where the amount changed: an unchanged
            // reprint needs none, whether its number would fit or not.
            if (!passt && p.schreiben) p.ohneNummer = p.nummer;
        }
    }
    // A partial invoice its final invoice took back stays at the amount taken back: its
    // taking back carries its corrections, none made after it.
    if (p.gebucht && xb::round(brutto - p.bisher, 2) != 0 && verrechnet(debit, rnr)) {
        p.verrechnet = buchungsnummer(rnr, Buchungsart::Verrechnung);
        p.unterschied = xb::round(brutto - p.bisher, 2);
    }
    for (const Abschlag& a : teilrechnungenDerSchlussrechnung(debit, job, rnr)) {
        if (a.zurueck) continue;  // taken back with an earlier print of this invoice
        p.zuruecknehmen.push_back(a.satz);
        if (const std::string zurueck = buchungsnummer(a.rnr, Buchungsart::Verrechnung); !passtInBuchungsdatei(zurueck))
            p.ohneNummer = zurueck;
        debit.goTo(a.satz);
        if (nichtUebergeben(debit)) p.erledigen.push_back(a.satz);
    }
    debit.setOrder(1);
    return p;
}

// Whether a record can be appended to the selected area now, after the lock functions'
// questions; the record reserved for it is given back unwritten, for the change that
// appends it.
bool anhaengbar(dbf::WorkArea& a) {
    const bool ok = addrec();
    a.discardChanges();
    return ok;
}

// The plan of a hand-over with every row it changes held under this workstation's lock
// and read again under it: planned, the rows not yet held locked (`fragen`: a row held
// elsewhere is put to the user by the lock functions, else refused at once), planned
// again, until it changes no row it does not hold. A partial invoice refused (a run may
// hold it) is taken back but not settled; nothing when the booking's own row is refused,
// or (`fragen`) its new row can't be appended.
// `gehalten`: the rows held, before and after.
std::optional<Buchungsplan> gesperrtPlanen(dbf::WorkArea& debit, const std::string& rnr, double brutto,
                                           const std::string& job, std::set<std::uint32_t>& gehalten, bool fragen) {
    std::set<std::uint32_t> verweigert;
    bool anhaengen = false;
    for (int runde = 0; runde < 8; ++runde) {
        Buchungsplan p = planen(debit, rnr, brutto, job, GehalteneZeile::Offen);
        // A booking that can't be appended gives the hand-over up before any row is locked.
        if (fragen && p.schreiben && p.satz == 0 && !std::exchange(anhaengen, true) && !anhaengbar(debit))
            return std::nullopt;
        std::erase_if(p.erledigen, [&](std::uint32_t r) { return verweigert.count(r) > 0; });
        std::vector<std::uint32_t> zeilen = p.erledigen;
        if (p.schreiben && p.satz) zeilen.insert(zeilen.begin(), p.satz);
        bool neu = false;
        for (std::uint32_t recno : zeilen) {
            if (gehalten.count(recno)) continue;
            neu = true;
            debit.goTo(recno);
            if (!g<Network>().netz || (fragen ? reclockAlso() : debit.lockAlso())) gehalten.insert(recno);
            else if (recno == p.satz) return std::nullopt;
            else verweigert.insert(recno);
        }
        if (!neu) return p;
    }
    return std::nullopt;  // changed elsewhere on every reading: given up
}

// The locks of the receivable and the bookings, released on every way out of the
// hand-over, after its change ended.
struct Freigabe {
    std::vector<dbf::WorkArea*> areas;
    ~Freigabe() {
        for (dbf::WorkArea* a : areas) {
            if (!a->used()) continue;
            try {
                a->unlock();
            } catch (...) {
                a->discardChanges();
                a->table().unlockAll();
            }
        }
    }
};

// The booking of document `nummer` with the amount `umsatz` into the current record of
// DEBIT, from the receivable and the document as they stand.
void buchungSchreiben(dbf::WorkArea& debit, const dbf::WorkArea& ford, const std::string& nummer, double umsatz) {
    const std::string fordPersnr = ford.fieldGet("PERSNR").text();
    const Kunde k = kundeZu(xb::val(fordPersnr).value);
    const bool debitor = k.da && g<FirmSettings>().debkrex == "J";
    const std::string konto = debitor ? dbf::workspace().area(area::PERSDAT).fieldGet("DEBKTO").text() : fordPersnr;
    const std::string job = xb::ltrim(xb::str(g<InvoiceHandOver>().vorgangdf, 5));
    debit.fieldPut("UMSATZ", xb::Value(umsatz, 2));
    debit.fieldPut("GEGEN", xb::Value(gegenkonto(xb::val(konto).value), 0));
    putIfThere(debit, "PERSNR", xb::Value(k.da ? k.persnr : std::string()));
    debit.fieldPut("ART", xb::Value(doc().trnrdf));
    debit.fieldPut("RNR", xb::Value(nummer));
    debit.fieldPut("BTEXT", xb::Value(doc().al_adr1));
    debit.fieldPut("RDAT", ford.fieldGet("RDAT"));
    debit.fieldPut("WAEHRUNG", xb::Value(waehrung()));
    putIfThere(debit, "USTZ", xb::Value(g<FirmSettings>().ustzdf, 1));
    putIfThere(debit, "VORGANG", xb::Value(job));
}

// The taking back of partial invoice `recno` by invoice `schlussrechnung` dated `rdat`, and
// its settling (`erledigt`): one booking of what its own booking and its corrections hold
// together, so that each of them is taken back once and no number is made from a
// correction's; its text names the invoice, whose reprints deduct it again.
void zuruecknehmen(dbf::WorkArea& debit, std::uint32_t recno, bool erledigt, xb::Date rdat,
                   const std::string& schlussrechnung) {
    debit.goTo(recno);
    if (erledigt) markBooking(dbf::gate::HandOver::pass(), debit, "J");
    std::vector<std::pair<std::string, xb::Value>> felder;
    for (const char* f : {"PERSNR", "GEGEN", "USTZ", "WAEHRUNG", "KURS", "VORGANG"})
        if (debit.hasField(f)) felder.emplace_back(f, debit.fieldGet(f));
    const std::string rnr = xb::alltrim(debit.fieldGet("RNR").text());
    const std::string zurueck = buchungsnummer(rnr, Buchungsart::Verrechnung);
    const double umsatz = belegGebucht(debit, rnr);
    if (!debit.appendBlank()) throw dbf::Error("DEBIT", "the taking back of a partial invoice can't be added");
    for (const auto& [f, v] : felder) debit.fieldPut(f, v);
    debit.fieldPut("RNR", xb::Value(zurueck));
    debit.fieldPut("RDAT", xb::Value(rdat));
    debit.fieldPut("UMSATZ", xb::Value(-umsatz, 2));
    debit.fieldPut("ART", xb::Value(std::string("TR")));
    debit.fieldPut("BTEXT", xb::Value(verrechnungsbuchungstext(debit, rnr, schlussrechnung)));
    markBooking(dbf::gate::HandOver::pass(), debit, erledigt ? "J" : " ");
}

// The plan `p` written into DEBIT within the running change: the booking, from the
// receivable in `ford`, and the taking back of the partial invoices.
void datevdebit(dbf::WorkArea& debit, const dbf::WorkArea& ford, const Buchungsplan& p) {
    if (p.schreiben) {
        if (p.satz) debit.goTo(p.satz);
        else if (!debit.appendBlank()) throw dbf::Error("DEBIT", "the booking can't be added");
        buchungSchreiben(debit, ford, p.nummer, p.umsatz);
        // A correction that comes back to what went to the accountant hands nothing over:
        // no run takes a booking of 0,00, so it is handed over as it is written.
        if (p.berichtigung && p.umsatz == 0) markBooking(dbf::gate::HandOver::pass(), debit, "J");
    }
    for (std::uint32_t recno : p.zuruecknehmen)
        zuruecknehmen(debit, recno, std::find(p.erledigen.begin(), p.erledigen.end(), recno) != p.erledigen.end(),
                      ford.fieldGet("RDAT").date(), p.beleg);
}

enum class Ausgang {
    Geschrieben,
    Ausgeglichen,
    ForderungGesperrt,
    BuchungGesperrt,
    TeilzahlungGesperrt,
    ImportGesperrt,
    OhneNummer
};

const char* const kTeilzahlungGesperrt = "Die Teilzahlungsdatei TEILZAHL.DBF ist an einem anderen Arbeitsplatz gesperrt";

// The refusal for a payment record TEILZAHL could not take: held elsewhere it says so;
// damaged, the opener or the reader has named the damage, and it is not called held.
Uebergabe teilzahlungVerweigert(Oeffnung d) {
    if (d == Oeffnung::Gesperrt) return verweigert(kTeilzahlungGesperrt, "sobald sie frei ist");
    if (d == Oeffnung::Verstellt) return verweigert("Die Teilzahlungsdatei TEILZAHL.DBF lässt sich nicht öffnen", kWiederFrei);
    return verweigert("Die Teilzahlungsdatei TEILZAHL.DBF ist beschädigt", "sobald sie wiederhergestellt ist");
}

// Another workstation wrote the row the hand-over found missing (`vorher` 0) meanwhile:
// it is locked now, without asking (the change holds the table's change lock), or the
// hand-over is given up. True when the row in `recno` (0: none) can be written.
bool dazugekommenGesperrt(dbf::WorkArea& a, std::uint32_t vorher, std::uint32_t recno) {
    if (recno == 0 || recno == vorher || !g<Network>().netz) return true;
    a.goTo(recno);
    return a.lockAlso();
}

// The accounting program's import table, where the firm hands its receivables over to
// it: BUCHFIKO in the accounting folder names the table and the settings of its records.
struct Buchimport {
    std::string name;  // the table in the accounting folder, as the messages name it
    xb::Value programm, stcode, skcode;
    std::string konto, gkonto;
};

enum class Importtabelle { Offen, Keine, Gesperrt };

// The import table opened in the area `a` selects and its new record's lock taken (after
// the lock functions' question), its settings in `b`: Offen. Keine where the firm hands
// no records over (no BUCHFIKO, or one that can't be read) or the table it names is
// missing (told: the document goes without it); Gesperrt where the table can't be opened
// or its record can't be added now.
Importtabelle buchimportOeffnen(dbf::WorkArea& a, Buchimport& b) {
    const std::string folder = g<Folders>().buchpfad;
    if (!os::isFile(folder + "BUCHFIKO.dbf")) return Importtabelle::Keine;
    if (!netopen("BUCHFIKO", "S", 0, g<Network>().netdf, folder) || !a.used()) return Importtabelle::Keine;
    const auto setting = [&](const char* f) { return a.hasField(f) ? a.fieldGet(f) : xb::Value(std::string()); };
    b.programm = setting("PROGRAMM");
    b.stcode = setting("STCODE");
    b.skcode = setting("SKCODE");
    b.konto = xb::alltrim(setting("KONTO").text());
    b.gkonto = xb::alltrim(setting("GKONTO").text());
    std::string datei = xb::alltrim(setting("BUCHDATEI").text());
    a.close();
    if (xb::upper(xb::right(datei, 4)) == ".DBF") datei = xb::left(datei, static_cast<long>(xb::len(datei)) - 4);
    b.name = folder + datei;
    // A plain file name in the link's folder, nothing that leads out of it.
    const bool schlicht = !datei.empty() && datei.find_first_of("\\/:") == std::string::npos && datei != "." && datei != "..";
    if (!schlicht || !os::isFile(folder + datei + ".dbf")) {
        melde({"Die Übergabedatei der Buchhaltung " + b.name + " fehlt",
               "Der Beleg wird nicht an die Buchhaltung übergeben"});
        return Importtabelle::Keine;
    }
    if (!netopen(datei, "S", 0, g<Network>().netdf, folder) || !a.used()) return Importtabelle::Gesperrt;
    return anhaengbar(a) ? Importtabelle::Offen : Importtabelle::Gesperrt;
}

// Whether this workstation runs a change of the tables in `a` and `ford` now: the one the
// receivable is written in.
bool imWechselMitForderung(dbf::WorkArea& a, dbf::WorkArea& ford) {
    return a.table().journal().changeLocked() && ford.table().journal().changeLocked();
}

// The import record of the receivable in `ford`, appended to the import table in `a`
// within the running change that writes the receivable: the outside program takes it
// with the receivable or not at all. Outside such a change nothing is appended (thrown).
void buchimportSchreiben(dbf::WorkArea& a, const Buchimport& b, dbf::WorkArea& ford) {
    if (!imWechselMitForderung(a, ford))
        throw dbf::Error(b.name, "the accounting program's import record goes only in the change of its receivable");
    if (!a.appendBlank()) throw dbf::Error(b.name, "the accounting program's import record can't be added");
    const std::string kunde = rechts5(ford.fieldGet("PERSNR").text());
    const double ust = g<FirmSettings>().ustzdf;
    const double brutto = ford.fieldGet("RBETRAG").number();
    const double netto = xb::round(brutto / (1 + ust / 100), 2);
    const double skonto = ford.fieldGet("SKSATZ1").number();
    putIfThere(a, "PROGRAMM", b.programm);
    putIfThere(a, "OPNUMMER", xb::Value(opnummer(ford.fieldGet("RNR").text()), 0));
    putIfThere(a, "KONTO", xb::Value(b.konto.empty() ? kunde : rechts5(b.konto)));
    putIfThere(a, "GKONTO", xb::Value(b.gkonto.empty() ? kunde : rechts5(b.gkonto)));
    putIfThere(a, "BETRAG", xb::Value(brutto, 2));
    putIfThere(a, "BETRAGN", xb::Value(netto, 2));
    putIfThere(a, "BETRAGS", xb::Value(xb::round(brutto - netto, 2), 2));
    putIfThere(a, "STCODE", b.stcode);
    putIfThere(a, "STPROZ", xb::Value(ust, 2));
    putIfThere(a, "SKCODE", b.skcode);
    putIfThere(a, "SKPROZ", xb::Value(skonto, 2));
    putIfThere(a, "SKBETRAG", xb::Value(xb::round(brutto * skonto / 100, 2), 2));
    putIfThere(a, "DATUM", ford.fieldGet("RDAT"));
    putIfThere(a, "BELEG", xb::Value(xb::dtos(g<Session>().arbdatum)));
    putIfThere(a, "TEXT", ford.fieldGet("FA"));
    putIfThere(a, "REDATUM", ford.fieldGet("RDAT"));
    putIfThere(a, "FADATUM", ford.fieldGet("FALLDAT"));
}

// The receivable and the booking of the document, with a final invoice's taking back of
// its partial invoices, a partial invoice's payment record (`teilzahlung`, TEILZAHL
// open in its area) and, where the receivable is new to the outside program (not one
// settled and cleared before, which it had at its first print), the accounting
// program's import record (`import`: its table's name), written as one change of FORD,
// DEBIT, TEILZAHL and the import table: each row it
// changes is locked first and read again under its lock, the questions of the locks and
// of a missing customer come before the change, and the change decides once more, under
// the tables' change locks, from the rows as they stand then: whether the receivable and
// the payment record are new too, so that two workstations handing one document over at
// once write one of each. So a kill anywhere leaves all of it or nothing, and no booking
// is decided from a row another workstation changed meanwhile. Every lock of FORD and
// DEBIT and of the import table is released on the way out; the payment record's stays
// the print's. `plan`: what was booked.
Ausgang buchen(std::optional<Buchungsplan>& plan, const Teilzahlung* teilzahlung, std::string& import) {
    OpenedTables offen;
    dbf::WorkArea& ford = selectArea(area::FORD);
    dbf::WorkArea& debit = dbf::workspace().area(area::DEBIT);
    dbf::WorkArea& teilzahl = dbf::workspace().area(area::TEILZAHL);
    Freigabe freigabe{{&ford, &debit}};
    std::vector<dbf::WorkArea*> tabellen = {&ford, &debit};
    std::uint32_t tzSatz = 0;
    if (teilzahlung) {
        // The payment record's lock is the print's (TeilzahlungsHaltung): kept past a
        // refusal and its message, so that no other workstation draws the number meanwhile.
        tabellen.push_back(&teilzahl);
        selectArea(area::TEILZAHL);
        tzSatz = teilzahlungssatz(teilzahl, teilzahlung->rnr);
        if (!(tzSatz ? reclock() : anhaengbar(teilzahl))) return Ausgang::TeilzahlungGesperrt;
        selectArea(area::FORD);
    }
    const std::string schluessel = belegschluessel(doc().annummer);
    bool neu = !seekText(ford, 6, "RNR", schluessel);
    const std::uint32_t fordSatz = neu ? 0 : static_cast<std::uint32_t>(ford.recno());
    if (!(neu ? anhaengbar(ford) : reclock())) return Ausgang::ForderungGesperrt;
    const Zuordnung z = auftragUndKunde();
    const Kunde k = kundeZu(g<Session>().persnrdf);
    if (!k.da)
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
             {"Kundensatz zu KD-Nr. " + z.kundentext + " nicht vorhanden ",
              "Firmenbezeichnung wird durch Firma " + z.kundentext + " ersetzt "});
    const std::string rnr = buchungsnummer(schluessel, Buchungsart::Beleg);
    const double brutto = xb::round(doc().al_sbrutto, 2);
    const std::string job = verrechnenderAuftrag(doc().trnrdf, doc().vorgangdf);
    std::set<std::uint32_t> gehalten;
    selectArea(area::DEBIT);
    // Booked before but no receivable: the sibling program cleared it, settled. It is
    // not opened again; only a changed amount leaves its difference open.
    const auto bezahlt = [&](const Buchungsplan& p) { return neu && p.gebucht ? std::optional(p.bisher) : std::nullopt; };
    const auto ausgeglichen = [&](const Buchungsplan& p) { return bezahlt(p) && xb::round(brutto - p.bisher, 2) == 0; };
    plan = gesperrtPlanen(debit, rnr, brutto, job, gehalten, true);
    if (!plan) return Ausgang::BuchungGesperrt;
    if (plan->verweigert()) return Ausgang::OhneNummer;
    if (ausgeglichen(*plan)) {
        neu = false;
        return Ausgang::Ausgeglichen;
    }
    const bool haengtAn = (plan->schreiben && plan->satz == 0) || !plan->zuruecknehmen.empty();
    if (haengtAn && !anhaengbar(debit)) return Ausgang::BuchungGesperrt;
    // A new receivable's import record goes in the change: held elsewhere, nothing is.
    Buchimport buchimport;
    dbf::WorkArea* importtabelle = nullptr;
    if (neu) {
        const KeepSelected keep;
        dbf::WorkArea& a = offen.add(area::FREE);
        const Importtabelle t = buchimportOeffnen(a, buchimport);
        import = buchimport.name;
        if (t == Importtabelle::Gesperrt) return Ausgang::ImportGesperrt;
        if (t == Importtabelle::Offen) {
            importtabelle = &a;
            tabellen.push_back(&a);
            freigabe.areas.push_back(&a);
        }
    }
    dbf::ChangeGroup aenderung(tabellen);
    // Under the change locks: the receivable and the payment record as they stand now.
    const std::uint32_t fordJetzt = seekText(ford, 6, "RNR", schluessel) ? static_cast<std::uint32_t>(ford.recno()) : 0;
    if (!dazugekommenGesperrt(ford, fordSatz, fordJetzt)) return Ausgang::ForderungGesperrt;
    neu = fordJetzt == 0;
    const std::uint32_t tzJetzt = teilzahlung ? teilzahlungssatz(teilzahl, teilzahlung->rnr) : 0;
    if (teilzahlung && !dazugekommenGesperrt(teilzahl, tzSatz, tzJetzt)) return Ausgang::TeilzahlungGesperrt;
    plan = gesperrtPlanen(debit, rnr, brutto, job, gehalten, false);
    if (!plan) return Ausgang::BuchungGesperrt;
    if (plan->verweigert()) return Ausgang::OhneNummer;
    if (ausgeglichen(*plan)) {
        neu = false;
        return Ausgang::Ausgeglichen;
    }
    // The outside program takes each receivable once, with its first hand-over: it had
    // the settled one at its first print, and one found here at the first look.
    const bool importieren = importtabelle && neu && !bezahlt(*plan);
    if (!neu) ford.goTo(fordJetzt);
    else if (!ford.appendBlank()) throw dbf::Error("FORD", "the receivable can't be added");
    forderungSchreiben(ford, neu, bezahlt(*plan), z, k);
    datevdebit(debit, ford, *plan);
    if (teilzahlung) {
        if (tzJetzt) teilzahl.goTo(tzJetzt);
        else if (!teilzahl.appendBlank()) throw dbf::Error("TEILZAHL", "the partial payment can't be added");
        teilzahlungEintragen(dbf::gate::HandOver::pass(), teilzahl, *teilzahlung);
    }
    if (importieren) buchimportSchreiben(*importtabelle, buchimport, ford);
    aenderung.commit();
    return Ausgang::Geschrieben;
}

// Why the document does not reach the books, its booking `p.ohneNummer` being one DEBIT
// can't hold whole or its changed amount leaving its taking back `p.verrechnet` behind,
// and what settles it: a correction that asks more of the customer than went to the
// accountant (or was taken back) a further invoice, any other a credit note. The lines
// that end its refusal, before its print and at its hand-over alike.
std::vector<std::string> ohneNummerGrund(const Buchungsplan& p) {
    if (!p.verrechnet.empty())
        return {"Die Teilrechnung ist mit der Schlussrechnung ihres Auftrags verrechnet (Buchung " + p.verrechnet +
                    ") und bleibt mit " + betragText(p.bisher) + " gebucht",
                std::string("Bitte den Betrag mit einer ") + (p.unterschied > 0 ? "Rechnung" : "Gutschrift") +
                    " ausgleichen"};
    const std::string& nummer = p.ohneNummer;
    const bool nachberechnet = p.berichtigung && nummer == p.nummer && p.umsatz > 0;
    return {"Seine Buchung " + nummer + " hat " + std::to_string(xb::len(nummer)) +
                " Zeichen, die Buchungsdatei DEBIT.DBF nimmt höchstens " + std::to_string(buchungsnummerBreite()) +
                " ganz auf",
            std::string("Bitte den Betrag mit einer ") + (nachberechnet ? "Rechnung" : "Gutschrift") + " ausgleichen"};
}

// The hand-over's writes (buchen), then what it tells: what was written, or nothing to
// write (Ausgeglichen), or nothing written for a lock (ForderungGesperrt, BuchungGesperrt).
Ausgang forderungUndBuchung(const Teilzahlung* teilzahlung) {
    std::optional<Buchungsplan> plan;
    std::string import;
    const Ausgang ausgang = buchen(plan, teilzahlung, import);
    selectArea(area::DOCUMENT);
    const std::string rnr = belegschluessel(doc().annummer);
    if (ausgang == Ausgang::OhneNummer) {
        std::vector<std::string> zeilen = {"Beleg " + rnr +
                                           " wurde nicht übergeben: weder die Forderung noch die Buchung sind geschrieben"};
        for (std::string& z : ohneNummerGrund(*plan)) zeilen.push_back(std::move(z));
        melde(zeilen);
    }
    if (ausgang == Ausgang::ForderungGesperrt)
        verweigert("Die Forderungsdatei ist an einem anderen Arbeitsplatz gesperrt", "sobald sie frei ist");
    if (ausgang == Ausgang::BuchungGesperrt)
        verweigert("Die Buchungsdatei ist an einem anderen Arbeitsplatz gesperrt", "sobald sie frei ist");
    if (ausgang == Ausgang::TeilzahlungGesperrt) verweigert(kTeilzahlungGesperrt, "sobald sie frei ist");
    if (ausgang == Ausgang::ImportGesperrt)
        verweigert("Die Übergabedatei der Buchhaltung " + import + " ist an einem anderen Arbeitsplatz gesperrt",
                   "sobald sie frei ist");
    if (ausgang == Ausgang::Ausgeglichen)
        melde({"Beleg " + rnr + " ist gebucht und seine Forderung ausgeglichen:",
               "sie wird nicht wieder eröffnet, der Betrag ist unverändert"});
    if (ausgang != Ausgang::Geschrieben) return ausgang;
    if (plan->berichtigung && plan->schreiben && plan->umsatz != 0)
        melde({"Beleg " + rnr + " ist mit " + betragText(plan->uebergeben) + " an die Buchhaltung übergeben",
               "und bleibt dort so; der Unterschied zu " + betragText(xb::round(doc().al_sbrutto, 2)) + " von " +
                   betragText(plan->umsatz),
               "geht als Buchung " + plan->nummer + " mit der nächsten Übergabe"});
    return ausgang;
}

}  // namespace

namespace {

// "10000 (327,25)", "10000 (327,25) und 10002 (100,00)", "10000 (…), 10001 (…) und 10002 (…)".
std::string teilrechnungenText(const std::vector<Abschlag>& teile) {
    std::string text;
    for (std::size_t i = 0; i < teile.size(); ++i)
        text += (i == 0 ? "" : i + 1 == teile.size() ? " und " : ", ") + teile[i].rnr + " (" +
                betragText(teile[i].betrag) + ")";
    return text;
}

}  // namespace

namespace {

// "327,25", "327,25 und 10,00", "327,25, 10,00 und 5,00".
std::string betraegeText(const std::vector<double>& betraege) {
    std::string text;
    for (std::size_t i = 0; i < betraege.size(); ++i)
        text += (i == 0 ? "" : i + 1 == betraege.size() ? " und " : ", ") + belegBetrag(betraege[i]);
    return text;
}

// The gross each line of the document's block of payments on account deducts, as the paper
// deducts it (print/restzahlung.h). The document's record stays.
std::vector<double> abzuegeImBeleg(dbf::WorkArea& doc) {
    std::vector<double> out;
    const std::uint32_t satz = static_cast<std::uint32_t>(doc.recno());
    const bool einheit = doc.hasField("PE2") && doc.hasField("BPREIS2");
    for (doc.goTop(); !doc.eof(); doc.skip())
        if (xb::rtrim(fieldText(doc, "ARTSCH")) == "RESTZAHLUNG")
            out.push_back(restzahlungsbrutto(fieldNumber(doc, "BPREIS"), einheit ? fieldNumber(doc, "PE2") : 0,
                                             einheit ? fieldNumber(doc, "BPREIS2") : 0, fieldNumber(doc, "LOHN")));
    doc.goTo(satz);
    return out;
}

}  // namespace

bool teilrechnungenImBeleg(dbf::WorkArea& doc, double vorgang, std::string_view nummer) {
    if (!buchungsdateiDa() || !debitDa()) return true;
    std::vector<double> zeilen = abzuegeImBeleg(doc);
    const bool block = !zeilen.empty();
    const std::string job = verrechnenderAuftrag("AR", vorgang);
    Abzuege abzuege;
    std::vector<Abgerechnet> rechnungen;
    {
        const KeepSelected keep;
        dbf::WorkArea& debit = dbf::workspace().area(area::DEBIT);
        abzuege = abzuegeDerRechnung(debit, job, nummer);
        rechnungen = rechnungenDesAuftrags(debit, job);
    }
    const std::vector<Abschlag>& teile = abzuege.teilrechnungen;
    // A line deducts a payment's gross to the cent; each stands once.
    const auto steht = [&zeilen](double betrag) {
        const auto zeile = std::find_if(zeilen.begin(), zeilen.end(),
                                        [betrag](double z) { return xb::round(z, 2) == xb::round(betrag, 2); });
        if (zeile == zeilen.end()) return false;
        zeilen.erase(zeile);
        return true;
    };
    const std::string nicht = "; die Rechnung des Auftrags " + job + " wird nicht gedruckt";
    const std::string neu = std::string("Bitte im Beleg die Teilzahlungen ") + (block ? "neu " : "") + "übernehmen (R)";
    std::vector<Abschlag> fehlen;
    std::vector<double> fehlendeAnzahlungen;
    if (teilzahlungenGefuehrt()) {
        for (const Abschlag& a : teile)
            if (!steht(a.betrag)) fehlen.push_back(a);
        if (abzuege.anzahlungen && !job.empty()) {
            const std::optional<std::vector<Teilzahlung>> getippt = getippteAnzahlungen(job);
            if (!getippt) return false;
            for (const Teilzahlung& t : *getippt)
                if (!steht(t.betrag)) fehlendeAnzahlungen.push_back(t.betrag);
        }
    } else if (!teile.empty()) {
        double zusammen = 0;
        for (const Abschlag& a : teile) zusammen += a.betrag;
        if (!steht(xb::round(zusammen, 2))) fehlen = teile;
    }
    if (!fehlen.empty()) {
        std::string satzteil;
        if (fehlen.size() == 1)
            satzteil = "Teilrechnung " + fehlen.front().rnr + " steht nicht mit ihrem Betrag " +
                       betragText(fehlen.front().betrag);
        else if (teilzahlungenGefuehrt())
            satzteil = "Die Teilrechnungen " + teilrechnungenText(fehlen) + " stehen nicht mit ihren Beträgen";
        else
            satzteil = "Die Teilrechnungen " + teilrechnungenText(fehlen) + " stehen nicht mit ihrer Summe";
        melde({satzteil + " in den Abschlagszahlungen der Rechnung" + nicht, neu});
        return false;
    }
    if (!fehlendeAnzahlungen.empty()) {
        const bool eine = fehlendeAnzahlungen.size() == 1;
        melde({std::string(eine ? "Die Anzahlung über " : "Die Anzahlungen über ") + betraegeText(fehlendeAnzahlungen) +
                   (eine ? " steht" : " stehen") + " nicht in den Abschlagszahlungen der Rechnung" + nicht,
               neu});
        return false;
    }
    // With the firm's partial payments every line is one payment: a line the invoice does
    // not deduct would ask the customer less than the books carry.
    std::erase_if(zeilen, [](double z) { return xb::round(z, 2) == 0; });
    if (!teilzahlungenGefuehrt() || zeilen.empty()) return true;
    const bool eine = zeilen.size() == 1;
    std::vector<std::string> meldung = {std::string(eine ? "Die Abschlagszahlung über " : "Die Abschlagszahlungen über ") +
                                        betraegeText(zeilen) + " im Beleg " + (eine ? "zieht" : "ziehen") +
                                        " die Rechnung nicht ab" + nicht};
    if (!rechnungen.empty() && !eineDerRechnungen(rechnungen, nummer))
        meldung.push_back(abgerechnetText(job, rechnungen) + ": was dort verrechnet ist, zieht keine weitere Rechnung ab");
    meldung.push_back(neu);
    melde(meldung);
    return false;
}

bool ganzBuchbar(std::string_view nummer, std::string_view trnr, double brutto, double vorgang) {
    const std::string schluessel = belegschluessel(nummer);
    // Without a number the draw refuses; without the booking file nothing is booked.
    if (schluessel.empty() || !buchungsdateiDa() || !debitDa()) return true;
    const KeepSelected keep;
    dbf::WorkArea& debit = dbf::workspace().area(area::DEBIT);
    const Buchungsplan p = planen(debit, buchungsnummer(schluessel, Buchungsart::Beleg), xb::round(brutto, 2),
                                  verrechnenderAuftrag(trnr, vorgang), GehalteneZeile::Getragen);
    if (!p.verweigert()) return true;
    std::vector<std::string> zeilen = {"Beleg " + schluessel + " wird nicht gedruckt: nichts ist gedruckt oder geschrieben"};
    if (p.berichtigung && p.ohneNummer == p.nummer)
        zeilen.push_back("Er ist mit " + betragText(p.uebergeben) +
                         " an die Buchhaltung übergeben, sein Unterschied zu " + betragText(xb::round(brutto, 2)) +
                         " braucht eine weitere Berichtigung");
    for (std::string& z : ohneNummerGrund(p)) zeilen.push_back(std::move(z));
    melde(zeilen);
    return false;
}

Uebergabe SORECH3(JobWriteBack* job, const Teilzahlung* teilzahlung) {
    InvoiceHandOver& d = doc();
    d.betrag = d.msumme;
    d.faktant = "J";
    if (g<FirmSettings>().faktexe && g<PrintOptions>().ruebergabe && !fragen()) {
        g<DialogState>().esca = true;
        return verweigert("Die Übergabe wurde abgebrochen");
    }
    if (!teilzahlungenGefuehrt()) teilzahlung = nullptr;
    OpenedTables tables;
    if (teilzahlung && !dbf::workspace().area(area::TEILZAHL).used()) {
        const KeepSelected keep;
        tables.add(area::TEILZAHL);
        if (const Oeffnung d = teilzahlungenOeffnen(); d != Oeffnung::Offen)
            return teilzahlungVerweigert(d);
    }
    // The payment record alone, where no receivable is written with it.
    const auto teilzahlungAllein = [teilzahlung] {
        return teilzahlung ? teilzahlungSchreiben(*teilzahlung) : Oeffnung::Offen;
    };
    if (!buchungsdateiDa()) {
        if (const Oeffnung d = teilzahlungAllein(); d != Oeffnung::Offen) return teilzahlungVerweigert(d);
        selectArea(area::DOCUMENT);
        nichtUebergeben("Die Buchungsdatei DEBIT.DBF fehlt in " + g<Folders>().faktpfad);
        return Uebergabe::Keine;
    }
    // Held elsewhere it is said so; damaged, the opener has named the damage.
    if (const Oeffnung o = debitOeffnen(); o == Oeffnung::Gesperrt)
        return verweigert("Die Buchungsdatei DEBIT.DBF ist gesperrt", "sobald sie frei ist");
    else if (o == Oeffnung::Beschaedigt)
        return verweigert("Die Buchungsdatei DEBIT.DBF ist beschädigt", "sobald sie wiederhergestellt ist");
    else if (o == Oeffnung::Verstellt)
        return verweigert("Die Buchungsdatei DEBIT.DBF lässt sich nicht öffnen", kWiederFrei);
    if (ruecksicherungUnterbrochen()) return verweigert(kRuecksicherungOffen, kRuecksicherungAbgeschlossen);
    bool geschrieben = false;
    if (d.faktant == "J") {
        if (d.msumme > kGroessterBetrag)
            return verweigert("Der Betrag " + xb::alltrim(xb::str(d.msumme, 15, 2)) + " ist größer als 999999");
        if (!fordDa()) return verweigert("Die Forderungsdatei FORD.DBF fehlt oder ist gesperrt");
        if (!belegnummerFrei(d.annummer, d.trnrdf)) {
            selectArea(area::DOCUMENT);
            return Uebergabe::Verweigert;
        }
        const Ausgang ausgang = forderungUndBuchung(teilzahlung);
        if (ausgang != Ausgang::Geschrieben && ausgang != Ausgang::Ausgeglichen) return Uebergabe::Verweigert;
        if (ausgang == Ausgang::Ausgeglichen)
            if (const Oeffnung t = teilzahlungAllein(); t != Oeffnung::Offen) return teilzahlungVerweigert(t);
        if (ausgang == Ausgang::Geschrieben) {
            const dbf::WorkArea& ford = dbf::workspace().area(area::FORD);
            const std::string umsatz = belegBetrag(ford.fieldGet("RBETRAG").number());
            const std::string kunde = ford.fieldGet("PERSNR").text() + "   " + ford.fieldGet("FA").text();
            selectArea(area::DOCUMENT);
            nbox(4, g<DialogState>().wnr, 2, {"Umsatz: " + umsatz, "Kunde : " + kunde});
        }
        geschrieben = true;
    } else if (const Oeffnung t = teilzahlungAllein(); t != Oeffnung::Offen) {
        return teilzahlungVerweigert(t);
    }
    g<PrintOptions>().ruebergabe = true;
    xb::setExactSetting(true);
    // A credit note's date is no invoice date: the job keeps the date of its invoice.
    if (!istGutschrift(d.trnrdf)) {
        JobWriteBack invoiceDate{d.vorgangdf, {}};
        invoiceDate.setNumber(dbf::gate::HandOver::pass(), "RDAT", xb::Value(g<JobContext>().datumdf));
        if (job) job->take(invoiceDate);
        else invoiceDate.write();
    }
    selectArea(area::DOCUMENT);
    return geschrieben ? Uebergabe::Geschrieben : Uebergabe::Keine;
}

}  // namespace veq
