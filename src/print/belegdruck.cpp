#include "print/belegdruck.h"

#include "common/computations.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "print/aktbestand.h"
#include "print/belegbuch.h"
#include "print/belegdatum.h"
#include "print/sofortnummer.h"
#include "print/sorech3.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/invoice.h"
#include "state/jobcontext.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "xb/number.h"
#include "xb/text.h"

// This gate's pass of guarded fields (its key: dbf/fieldguard.h), made here alone.
auto dbf::gate::Draw::pass() { return FieldWritePass(); }

namespace veq {

namespace {

// The sibling invoicing program's receivables hold no more.
constexpr double kGroessterBelegBetrag = 999999;

// The document's status, number and date in its job's record.
void auftragsfelder(const Beleg& b, const std::string& nummer, JobWriteBack& job) {
    job.set(b.statusFeld, xb::Value(std::string("D")));
    job.setNumber(dbf::gate::Draw::pass(), b.nummerFeld, xb::Value(nummer));
    job.setNumber(dbf::gate::Draw::pass(), b.datumFeld, xb::Value(b.datum));
}

// Whether the document's job keeps its number: a job's invoice or credit note.
bool mitNummer(const Beleg& b) { return !b.nummerFeld.empty() && b.vorgang > 0; }

// The sign of the document's amounts in its receivable and booking: a credit note's negative.
double vorzeichen(const Beleg& b) { return b.negiert ? -1 : 1; }

// Whether a partial invoice's record in TEILZAHL keeps its number for its job (99998
// and 99999 stand for none).
bool mitTeilzahlung(const Beleg& b) {
    return b.teilzahlungstext && b.vorgang > 0 && b.vorgang < 99998 && teilzahlungenGefuehrt();
}

// Whether an immediate invoice's number is kept beside SORECH for its customer.
bool mitSofortnummer(const Beleg& b) { return xb::alltrim(b.trnr) == "SR"; }

// The partial invoice's record of the number drawn, before the amount is known.
Teilzahlung teilzahlungDes(const Beleg& b, const std::string& nummer, double betrag) {
    return {b.vorgang, b.datum, betrag, b.ustzdf, b.teilzahlungstext.value_or(std::string()), nummer};
}

// The job's number and date fields as they stand; empty when the job is not open or not found.
AuftragsBeleg auftragsbeleg(const Beleg& b) {
    dbf::WorkArea& vordat = dbf::workspace().area(area::VORDAT);
    if (!vordat.used() || !vordat.hasField(b.nummerFeld)) return {};
    const KeepSelected keep;
    vordat.setOrder(1);
    if (!recordOfNumber(vordat, kJobNumber, b.vorgang)) return {};
    const bool datum = vordat.hasField(b.datumFeld);
    return {xb::alltrim(fieldText(vordat, b.nummerFeld)), datum ? vordat.fieldGet(b.datumFeld).date() : xb::Date()};
}

// The job's number and date fields as `a`, one change; false when the job could not take them.
bool auftragsbelegSchreiben(const Beleg& b, const AuftragsBeleg& a) {
    JobWriteBack job{b.vorgang, {}, {}};
    job.setNumber(dbf::gate::Draw::pass(), b.nummerFeld, xb::Value(a.nummer));
    if (dbf::workspace().area(area::VORDAT).hasField(b.datumFeld))
        job.setNumber(dbf::gate::Draw::pass(), b.datumFeld, xb::Value(a.datum));
    return job.write();
}

// Whether the job takes the number drawn: not while it holds the number of its
// document of this kind that no receivable or booking carries, and the number drawn is
// another; that document is booked only printed again under its number,
// under another it would stay with the customer unbooked. Told so.
bool eigeneNummerGezogen(const Beleg& b, const GezogeneNummer& n) {
    if (!mitNummer(b)) return true;
    const KeepSelected keep;
    dbf::WorkArea& vordat = dbf::workspace().area(area::VORDAT);
    if (!vordat.used() || !vordat.hasField(b.nummerFeld) || !vordat.hasField(b.datumFeld)) return true;
    if (!recordOfNumber(vordat, kJobNumber, b.vorgang)) return true;
    const std::string eigene = ungebuchteAuftragsnummer(vordat, b.nummerFeld.c_str());
    const std::string gezogen = xb::alltrim(n.nummer);
    if (eigene.empty() || xb::upper(eigene) == xb::upper(gezogen)) return true;
    const std::string art = b.nummerFeld == "GNR" ? "Gutschrift" : "Rechnung";
    nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
         {"Auftrag " + wholeNumberRounded(b.vorgang) + " trägt " + art + " " + eigene + ", gedruckt, aber nicht übergeben",
          "Der Beleg wird unter " + eigene + " erneut gedruckt, nicht unter " + gezogen});
    return false;
}

}  // namespace

bool belegKopf(const DocumentHeader& d, const std::array<std::string, 4>* resttexte,
               const std::function<void(dbf::WorkArea&)>& more) {
    if (!letterhead()) return false;
    if (!emptyPrintTables()) {
        zuneu(area::PSFIRMA);
        return false;
    }
    dbf::WorkArea& h = dbf::workspace().area(area::PRINT_HEADER);
    addressBlock(h);
    letterheadLines(h);
    documentHeader(h, d);
    for (int n = 1; n <= 4; ++n) {
        const std::string text = resttexte ? (*resttexte)[static_cast<std::size_t>(n - 1)] : std::string();
        const bool shown = !xb::alltrim(text).empty();
        putField(h, "RTEXT" + std::to_string(n), xb::Value(shown ? text : std::string()));
        putField(h, "RTVAR" + std::to_string(n), xb::Value(shown));
    }
    if (more) more(h);
    h.commit();
    zuneu(area::PSFIRMA);
    return true;
}

WalkOutcome belegDrucken(const Beleg& b, const GezogeneNummer& n, DocumentHeader d,
                         const std::array<std::string, 4>* resttexte, PassVars& c, const PrintPass& forms) {
    const LockGivesUp givesUp;  // a lock held elsewhere gives up the hand-over, never the program
    PrintOptions& p = g<PrintOptions>();
    kundeDesBelegs(d.kdnr);
    d.firmtext = g<FirmSettings>().firmtext;
    d.annummer = n.nummer;
    d.auftrag = b.vorgang;
    d.datum = b.datum;
    WalkOutcome out;
    if (belegKopf(d, resttexte)) {
        g<Session>().drzahl = 1;
        firmpruef();
        dbf::workspace().select(area::DOCUMENT).goTop();
        c.vvar = "DR";
        out = anmaske1(c, forms);
    }
    zuneu(area::PRINT_LINES, area::PRINT_HEADER);
    g<Session>().persnrdf = p.persnrdff;
    p.druckseite = p.druckseit2 = 0;
    if (!out.printed) {
        // The kept number first: a number back at its counter while a reservation or the
        // immediate invoice's note still carries it would be refused to every document of
        // its circle.
        const bool freigegeben = (!n.teilzahlungVorgemerkt || teilzahlungsvormerkungZuruecknehmen(n.nummer)) &&
                                 (!n.sofortrechnungVorgemerkt || sofortrechnungFreigeben(n.nummer));
        if (freigegeben) belegnummerZurueckgeben(n);
        // Nothing went out under the number: the job's number and date are as before the draw.
        if (mitNummer(b) && n.imAuftragVorher && auftragsbeleg(b) == AuftragsBeleg{xb::alltrim(n.nummer), {}})
            auftragsbelegSchreiben(b, *n.imAuftragVorher);
    } else if (!belegZurueckschreiben(b, n, c)) {
        out.printed = false;  // not out until it is handed over
    }
    return out;
}

long nummernBreite(const char* feld) {
    const dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    if (job.used() && job.fieldPos(feld) > 0) return job.structure()[static_cast<std::size_t>(job.fieldPos(feld) - 1)].len;
    return 16;
}

void kundeDesBelegs(const std::string& kdnr) {
    dbf::WorkArea& customer = dbf::workspace().area(area::PERSDAT);
    if (customer.used() && customer.orderCount() >= 3) {
        customer.setOrder(3);
        recordOfNumber(customer, kCustomerNumber, xb::val(kdnr).value);
    }
}

bool vorschlagBehalten(const std::string& annummer, const std::string& vorschlag) {
    return !vorschlag.empty() && xb::upper(xb::alltrim(annummer)) == xb::upper(vorschlag);
}

std::optional<double> betragUebergebbar(const PassVars& c, const PrintPass& p) {
    PassVars analysis = c;
    analysis.vvar = "ANA";
    // The walk leaves its variant as the print's; this look is no printout, and a print
    // that stops after it must not leave the next one taken for an analysis.
    const std::string variante = g<PrintOptions>().vvar;
    anmaske1(analysis, p);
    g<PrintOptions>().vvar = variante;
    const double msumme = analysis.msumme;
    if (std::abs(msumme) <= kGroessterBelegBetrag) return analysis.al_sbrutto;
    nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
         {"Der Betrag " + xb::alltrim(xb::str(msumme, 15, 2)) + " ist größer als 999.999,00",
          "Der Beleg kann nicht als Forderung übergeben werden und wird nicht gedruckt"});
    return std::nullopt;
}

GezogeneNummer belegVorbereiten(const Beleg& b, double brutto) {
    const LockGivesUp givesUp;  // a counter held elsewhere gives up the printout, never the program
    if (!belegdatumGueltig(b.datum, b.datumsfeld)) return {};
    if (!uebergabeBereit()) return {};
    // A document whose bookings DEBIT would not hold whole goes out on no paper.
    if (!ganzBuchbar(b.annummer, b.trnr, vorzeichen(b) * brutto, b.vorgang)) return {};
    GezogeneNummer n =
        belegnummerZiehen(b.art, b.rkreis, b.annummer, b.vorschlagBehalten, b.vorgang, b.trnr, {}, b.kunde);
    if (!n.ok) return n;
    if (!eigeneNummerGezogen(b, n)) {
        belegnummerZurueckgeben(n);
        return {};
    }
    // An immediate invoice's number is kept for its customer before anything goes out
    // under it, for the same reason as the job's below.
    if (mitSofortnummer(b) && !sofortrechnungVormerken(n.nummer, b.kunde, kundenkennung(b.kunde), n.sofortrechnungVorgemerkt)) {
        belegnummerZurueckgeben(n);
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
             {"Die Nummer " + xb::alltrim(n.nummer) + " kann nicht in " + sofortnummerndatei() + " vermerkt werden",
              "Die Datei lässt sich nicht schreiben; der Beleg wird nicht gedruckt"});
        return {};
    }
    // A partial invoice's record takes the number before anything goes out under it,
    // for the same reason as the job below.
    // Held from here to its hand-over or take-back: no other workstation prints it meanwhile.
    if (mitTeilzahlung(b)) {
        const Vormerkergebnis v =
            teilzahlungVormerken(teilzahlungDes(b, n.nummer, 0), b.eigeneNummerBehalten, n.teilzahlungVorgemerkt);
        if (v != Vormerkergebnis::Bereit) {
            belegnummerZurueckgeben(n);
            if (v == Vormerkergebnis::Fehlgeschlagen)
                nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
                     {"Die Nummer " + xb::alltrim(n.nummer) + " kann nicht bei den Teilzahlungen vermerkt werden",
                      "Der Beleg wird nicht gedruckt"});
            return {};
        }
    }
    if (!mitNummer(b)) return n;
    // The job takes the number before anything goes out under it, its date blank until
    // the write-back: a document whose hand-over or write-back did not come (a kill, a
    // refusal) is the job's own, to be printed again under that number and handed over
    // and written back then.
    const AuftragsBeleg vorher = auftragsbeleg(b), gezogen{xb::alltrim(n.nummer), {}};
    if (vorher == gezogen) return n;
    if (auftragsbelegSchreiben(b, gezogen)) {
        n.imAuftragVorher = vorher;
        return n;
    }
    belegnummerZurueckgeben(n);
    nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
         {"Die Nummer " + xb::alltrim(n.nummer) + " kann nicht im Auftrag " + wholeNumberRounded(b.vorgang) +
              " vermerkt werden",
          "Der Auftrag fehlt oder wird an einem anderen Arbeitsplatz bearbeitet; der Beleg wird nicht gedruckt"});
    return {};
}

std::string ungebuchteAuftragsnummer(const dbf::WorkArea& job, const char* feld) {
    if (!job.used() || job.eof() || !job.hasField(feld)) return {};
    const std::string nummer = xb::alltrim(fieldText(job, feld));
    // Where the firm keeps no receivables, nothing waits for its hand-over.
    if (nummer.empty() || !os::isFile(g<Folders>().faktpfad + "FORD.DBF") || belegVerbucht(nummer)) return {};
    return nummer;
}

std::string auftragsnummerZumNachdruck(const dbf::WorkArea& job, const char* feld, const char* datumFeld) {
    if (job.used() && !job.eof() && job.hasField(feld) && job.hasField(datumFeld) &&
        job.fieldGet(datumFeld).date().empty())
        return xb::alltrim(fieldText(job, feld));  // drawn, its write-back did not come
    if (std::string nummer = ungebuchteAuftragsnummer(job, feld); !nummer.empty()) return nummer;
    // Handed over as the job's own: the job's one invoice (credit note), never a second beside it.
    if (!job.used() || job.eof() || !job.hasField(feld)) return {};
    std::string nummer = xb::alltrim(fieldText(job, feld));
    const Belegfrage frage{std::string(feld) == "GNR" ? "GR" : "AR", job.fieldGet("VORGANG").number(), {}, {}};
    return !nummer.empty() && eigenGebuchtAm(nummer, frage) ? nummer : std::string();
}

bool belegZurueckschreiben(const Beleg& b, const GezogeneNummer& n, const PassVars& c) {
    const double sign = vorzeichen(b);
    InvoiceHandOver& h = g<InvoiceHandOver>();
    h = {};
    h.annummer = n.nummer;
    h.trnrdf = b.trnr;
    h.al_sbrutto = sign * c.al_sbrutto;
    h.msumme = sign * c.msumme;
    h.al_vsumme = sign * c.al_vsumme;
    h.vorgangdf = b.vorgang;
    h.fdat = b.terms.fdat;
    h.skdat1 = b.terms.skdat1;
    h.skdat2 = b.terms.skdat2;
    h.sk1 = b.terms.sk1;
    h.al_adr1 = b.al_adr1;
    h.nummerBleibt = mitNummer(b) || mitTeilzahlung(b) || mitSofortnummer(b);
    g<JobContext>().datumdf = b.datum;
    g<FirmSettings>().ustzdf = b.ustzdf;
    selectArea(area::DOCUMENT);
    // The job's fields, turnover, invoice date, status, number and date, are one change
    // at the end of the write-back.
    JobWriteBack job{b.vorgang, {}, {}};
    // Refused, nothing is booked: the job is not marked printed and takes neither
    // turnover nor stock; it keeps the number as its document (from the draw), so that
    // the document printed again under it is handed over then (the hand-over has said so).
    std::optional<Teilzahlung> teilzahlung;
    if (b.teilzahlungstext) teilzahlung = teilzahlungDes(b, n.nummer, c.msumme);
    if (SORECH3(&job, teilzahlung ? &*teilzahlung : nullptr) == Uebergabe::Verweigert) return false;
    if (mitSofortnummer(b)) sofortrechnungFreigeben(n.nummer);  // booked (or printed without a hand-over)
    const JobWriteBack turnover = jobTurnover(c);
    if (turnover.vorgang == job.vorgang) job.take(turnover);
    else turnover.write();
    const bool mitStatus = mitNummer(b);
    if (mitStatus) auftragsfelder(b, n.nummer, job);
    // The VAT case stated, whether the customer owes the VAT and whether the invoice
    // charged it, stays with the job for the documents that follow from it.
    if (!b.reverseCharge.empty()) {
        const dbf::WorkArea& vordat = dbf::workspace().area(area::VORDAT);
        if (vordat.hasField("REVCHARGE")) job.set("REVCHARGE", xb::Value(b.reverseCharge));
        if (vordat.hasField("MITUST")) job.set("MITUST", xb::Value(std::string(b.ustzdf != 0 ? "J" : "N")));
    }
    if (!job.write() && mitStatus)
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
             {"Beleg " + xb::alltrim(n.nummer) + " ist gedruckt, aber nicht im Auftrag " +
                  wholeNumberRounded(b.vorgang) + " vermerkt",
              "Der Auftrag fehlt oder wird an einem anderen Arbeitsplatz bearbeitet"});
    if (b.rechart) aktbestand(b.rechart);
    return true;
}

}  // namespace veq
