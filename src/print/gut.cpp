// The credit-note printout: the firm settings once per call, then per credit note the
// job, its defaults and payment terms, the options dialog until a number is given, the
// number drawn at print time, the print pass and the write-back with negative amounts,
// until the user wants no other.
#include <array>
#include <filesystem>

#include "common/firmsettings.h"
#include "common/computations.h"
#include "common/dialogkit.h"
#include "common/notemarker.h"
#include "common/format.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/numsuch.h"
#include "os/filetools.h"
#include "print/belegausdruck.h"
#include "print/belegdruck.h"
#include "print/dokdruck.h"
#include "print/invoiceprint.h"
#include "print/offerprint.h"
#include "print/pkorval.h"
#include "print/printedinvoice.h"
#include "print/printkit.h"
#include "print/printoptions.h"
#include "print/sorech3.h"
#include "print/vatchoice.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/labeltexts.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

const char* const kCreditTitle = "Ausdruck Gutschrift    ";

// A credit note prints its first page as the others, and no cash discount.
DocumentOptions creditDefaults() {
    DocumentOptions o;
    o.mitust = "J";
    o.seite1 = "E";
    return o;
}

struct CreditVars {
    // Once per call, then as the user left them.
    DocumentOptions o = creditDefaults();
    std::array<std::string, 4> ntdf;
    // Per credit note.
    std::string bezug;  // the invoice of the job the credit note corrects, as printed
    std::string rnr;    // its number and date
    std::string reverseCharge;  // the reverse-charge choice its invoice stated, else as proposed for it
    xb::Date rdat;
    std::string annummer, proposal, kdnr, projekt, projekt2, xpform, al_adr1, formular = std::string(8, ' ');
    double vorgang = 0, sumsatz = 0;
    xb::Date datumdf;
    CashDiscount terms;  // the receivable's payment terms
};

// The firm settings, each table opened shared; false when one could not be opened.
bool readSettings(CreditVars& v) {
    const KeepSelected keep;
    dbf::Workspace& ws = dbf::workspace();
    PrintOptions& p = g<PrintOptions>();
    if (!openSettingsShared(area::FIKONST7, "FIKONST7")) return false;
    {
        const dbf::WorkArea& k7 = ws.area(area::FIKONST7);
        printDefaults(k7);
        v.o.oart = fieldText(k7, "V808");
    }
    zuneu(area::FIKONST7);
    v.o.mitlang = p.rmitlang;
    v.o.lz = p.rlz;
    if (!forderungstabellen()) return false;
    if (!openSettingsShared(area::FIKONST5, "FIKONST5")) return false;
    const dbf::WorkArea& k5 = ws.area(area::FIKONST5);
    if (k5.hasField("RFIKO1")) g<Session>().firma1 = fieldText(k5, "RFIKO1");
    v.o.kurz = fieldText(k5, "RFIKO5");
    for (std::size_t n = 0; n < 4; ++n) v.ntdf[n] = fieldText(k5, "NT" + std::to_string(n + 1));
    zuneu(area::FIKONST5);
    return true;
}

// The job dialog; the job field runs the job picker, which opens the credit note in
// work area 8. True when confirmed with a job.
bool jobDialog() {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H2400";
    g<DocumentContext>().wnr1 = "H2401";
    g<DocumentContext>().wnr7 = "H4207";
    g<DocumentContext>().wnr8 = "H2408";
    g<DocumentContext>().vor = "G";
    g<Session>().faktart = "K";
    g<JobContext>().kundenname.clear();
    ds.titelzeile = kCreditTitle;
    dbf::WorkArea& job = selectArea(area::VORDAT);
    if (job.used()) job.setOrder(1);
    ui::GetList gl;
    standardFrame(gl, "Ausdruck einer Gutschrift ", "", g<Workstation>().w_rahmtext3, 2);
    gl.text(8, 5, "Auftrags-Nummer");
    gl.get(8 + g<Workstation>().hz, 25, ui::anchor(g<Session>().nummerdf, "nummerdf"), "99999").withValid([] {
        const JobPick pick = numsuch(g<Session>().nummerdf);
        return pick.fieldAccepts() && (!pick.picked() || jobpick::customerOnFile());
    });
    frameButtons(gl);
    if (!ReadGuiPGDN(gl, kCreditTitle) || ds.esca) {
        ds.esca = true;
        return false;
    }
    return g<Session>().nummerdf != 0 && dbf::workspace().area(area::DOCUMENT).used();
}

// The job's and its customer's values.
void takeJob(CreditVars& v) {
    dbf::Workspace& ws = dbf::workspace();
    const dbf::WorkArea& job = ws.area(area::VORDAT);
    v.o.ustzdf = v.o.mitust == "J" ? g<FirmSettings>().mustz : 0;
    if (job.hasField("USTZ")) {
        v.o.ustzdf = fieldNumber(job, "USTZ");
        v.o.mitust = v.o.ustzdf != 0 ? "J" : "N";
    }
    // The number field is as wide as the job keeps it: what is printed is stored.
    v.annummer = std::string(static_cast<std::size_t>(nummernBreite("GNR")), ' ');
    v.vorgang = fieldNumber(job, "VORGANG");
    v.projekt = fieldText(job, "PROJEKT");
    v.bezug = correctedInvoiceLine(job);
    v.rnr = job.hasField("RNR") ? xb::alltrim(fieldText(job, "RNR")) : "";
    v.rdat = job.hasField("RDAT") ? job.fieldGet("RDAT").date() : xb::Date();
    v.projekt2 = job.hasField("PROJEKT2") ? fieldText(job, "PROJEKT2") : "";
    g<FirmSettings>().valutadf = "EUR";
    if (job.hasField("UMSATZ")) v.sumsatz = fieldNumber(job, "SUMSATZ");
    v.kdnr = fieldText(job, "PERSNR");
    dbf::WorkArea& customer = ws.area(area::PERSDAT);
    bool known = false;
    if (customer.used() && customer.orderCount() >= 1) {
        customer.setOrder(1);
        known = recordOfNumber(customer, kCustomerNumber, xb::val(v.kdnr).value);
    }
    g<Session>().persnrdf = xb::val(v.kdnr).value;
    g<JobContext>().al_persnr = g<Session>().persnrdf;
    v.al_adr1 = known ? fieldText(customer, "ADR1") : "";
    // A job from before the choice was kept: as the header page of its invoice proposes.
    v.reverseCharge = proposedReverseCharge(jobReverseCharge(job));
    // The credit note charges VAT (at the job's rate) where its invoice charged it, as the
    // job keeps it; a job from before that is proposed what the header page of its invoice
    // proposes.
    if (const std::string charged = jobVatCharged(job); !charged.empty()) {
        v.o.mitust = charged;
        noVatWithReverseCharge(v.reverseCharge, v.o.mitust);
    } else {
        noVatProposed(v.reverseCharge, v.o.mitust);
    }
    const std::string& title = g<LabelTexts>().masktex38a;
    v.xpform = xb::alltrim(title).empty() ? xb::padr("Gutschrift", 30)
                                          : (xb::len(title) >= 30 ? title : xb::padr(title, 30));
    v.formular = std::string(8, ' ');
    selectArea(area::DOCUMENT);
}

// The proposed number and the payment terms from FIKONST1; false when it can't be read.
bool readCounter(CreditVars& v) {
    const KeepSelected keep;
    if (!openSettingsShared(area::FIKONST1, "FIKONST1")) return false;
    const dbf::WorkArea& k1 = dbf::workspace().area(area::FIKONST1);
    v.proposal.clear();
    if (g<FirmSettings>().gn == "J") {
        v.proposal = zaehlerstand(k1, zaehlerfeld(Belegart::Gutschrift, 0));
        v.annummer = xb::padr(v.proposal, static_cast<long>(xb::len(v.annummer)));
    }
    // The job's credit note that went out without its hand-over or write-back is printed again under its number.
    if (const std::string eigene = auftragsnummerZumNachdruck(dbf::workspace().area(area::VORDAT), "GNR", "GDAT"); !eigene.empty())
        v.annummer = xb::padr(eigene, static_cast<long>(xb::len(v.annummer)));
    const std::optional<FirmConstants> firm = storedFirmConstants();
    zuneu(area::FIKONST1);
    if (!firm) return false;
    const xb::Date today = g<Session>().arbdatum;
    v.terms.sk1 = firm->sz1;
    v.terms.sk2 = firm->sz2;
    v.terms.skdat1 = today + static_cast<int>(firm->sk1);
    v.terms.skdat2 = today + static_cast<int>(firm->sk2);
    v.terms.fdat = today + static_cast<int>(firm->fz);
    return true;
}

// The options dialog. True when confirmed.
bool optionsDialog(CreditVars& v) {
    PrintOptions& p = g<PrintOptions>();
    DialogState& ds = g<DialogState>();
    ds.wnr = "H2402";
    ds.titelzeile = kCreditTitle;
    v.datumdf = g<Session>().arbdatum;
    const double hz = g<Workstation>().hz;
    constexpr double c1 = 70, c2 = 90, c3 = 110, c4 = 128;
    ui::GetList gl;
    standardFrame(gl, "Ausdruck einer Gutschrift ", "", g<Workstation>().w_rahmtext3, 2);
    auto letters = [&](double row, double lcol, double ecol, const char* caption, std::string& var,
                       const char* name, const char* allowed) {
        gl.text(row, lcol, caption);
        gl.get(row + hz, ecol, ui::anchor(var, name), "!").withValid(oneOf(var, allowed));
    };
    noteMarker(gl, 2, 100, true);
    vatIdHeaderLine(gl);
    gl.text(8, 5, "Auftrags-Nummer");
    gl.text(8, 25, wholeNumberRounded(v.vorgang));
    gl.text(8, 45, g<JobContext>().kundenname + "   ");
    gl.text(9.5, 5, "Gutschrift-Nummer");
    gl.get(9.5 + hz, 25, ui::anchor(v.annummer, "annummer"), "@K");
    gl.text(9.5, c1, "Gutschriftsdatum");
    gl.get(9.5 + hz, c2, ui::anchor(v.datumdf, "datumdf"));
    gl.text(9.5, c3, "Formulartitel");
    if (g<FirmSettings>().isxpform) gl.get(9.5 + hz, c4, ui::anchor(v.xpform, "xpform"));
    else gl.text(9.5, c4, v.xpform + "   ");
    letters(11, 5, 25, "verkürzte Ausgabe", v.o.kurz, "kurz", "JNE");
    letters(11, 33, 46, "Lohn", v.o.lz, "lz", "JN");
    letters(11, c1, c2, "mit Art.nummer", v.o.oart, "oart", "JN");
    gl.text(12.5, 5, "Druckanzahl");
    gl.get(12.5 + hz, 25, ui::anchor(p.kopiezahl, "kopiezahl"), "@U 99").withValid([] { return kopiezahlwahl(true); });
    gl.text(12.5, 33, "Schacht");
    gl.get(12.5 + hz, 46, ui::anchor(p.schacht, "schacht"), "!").withValid([] { return schachtwahl(true); });
    letters(12.5, c1, c2, "mit Langtext", v.o.mitlang, "mitlang", "JN");
    gl.text(12.5, c3, "mit USt J/N");
    gl.get(12.5 + hz, c4, ui::anchor(v.o.mitust, "mitust"), "!").withValid(vatChargedRule(v.o.mitust, v.reverseCharge));
    gl.text(12.5, 145, "Ust-Satz");
    gl.get(12.5 + hz, 155, ui::anchor(v.o.ustzdf, "ustzdf", 1), "@U 99.9");
    gl.text(14, 5, "Formular");
    gl.text(14, 25, "GS      ");
    gl.text(14, 33, "mit Kopfbild");
    v.o.mfilter = "N";
    gl.get(14 + hz, 46, ui::anchor(p.mitbild, "mitbild"), "!").withValid([] { return mitbildwahl(true); });
    letters(14, c1, c2, "nur markierte Sätze", v.o.mfilter, "mfilter", "JN");
    gl.text(14, c3, "Sonderformular");
    gl.get(14, c4, ui::anchor(v.formular, "formular"));
    printerFields(gl, 15.5, {5, 60, 100}, 10, false);
    letters(17, 5, 30, "zusätzlich in PDF J/N", p.pdfdrucken, "pdfdrucken", "JN");
    gl.text(20, 5, "Auf Wunsch Eingabe von max. vier Nachtextzeilen (max. je 96 Z.)");
    for (std::size_t n = 0; n < 4; ++n)
        gl.get(21.5 + 1.5 * static_cast<double>(n) + hz, 5, ui::anchor(v.ntdf[n], "ntdf" + std::to_string(n + 1)));
    frameButtons(gl);
    const bool confirmed = ReadGuiPGDNunfit(gl, kCreditTitle);
    p.sformular = v.formular;
    if (!confirmed || ds.esca) {
        ds.esca = true;
        return false;
    }
    return true;
}

// The forms of a credit note: "GS" and "euro2", or a special form whose file exists.
PrintPass creditForms(const CreditVars& v) {
    PrintPass forms;
    forms.druckformular = forms.druckformular0 = forms.druckformular1 = forms.druckformular2 = "GS";
    forms.druckformular5 = forms.druckformular6 = forms.druckformular7 = forms.druckformular8 = "euro2";
    specialForm(v.formular, forms);
    return forms;
}

// The print run of one credit note. False when the printout is to end.
bool printRun(CreditVars& v) {
    PrintOptions& p = g<PrintOptions>();
    g<DocumentContext>().vorselect = area::DOCUMENT;
    g<DocumentContext>().vor = "G";
    g<DocumentContext>().mitust = v.o.mitust;
    PassVars c = documentPass("G", v.o);
    // A credit note balances nothing: its balancing lines print as the lines they are,
    // and the stored document keeps them.
    c.sdopp = 1;
    c.m_diff = 0;
    kundeDesBelegs(v.kdnr);
    // The totals before the number: an amount the receivables can\'t hold draws none.
    const std::optional<double> brutto = betragUebergebbar(c);
    if (!brutto) return false;
    if (!vatIdPresent(v.o.mitust == "J" && v.o.ustzdf != 0, v.kdnr, v.reverseCharge)) return false;

    Beleg b;
    b.art = Belegart::Gutschrift;
    b.trnr = "GR";
    b.annummer = v.annummer;
    b.vorschlagBehalten = vorschlagBehalten(v.annummer, v.proposal);
    b.vorgang = v.vorgang;
    b.datum = v.datumdf;
    b.datumsfeld = "Gutschriftsdatum";
    b.statusFeld = "G", b.nummerFeld = "GNR", b.datumFeld = "GDAT";
    b.negiert = true;
    b.al_adr1 = v.al_adr1;
    b.terms = v.terms;
    b.ustzdf = v.o.mitust == "J" ? v.o.ustzdf : 0;
    b.rechart = "G";
    const GezogeneNummer n = belegVorbereiten(b, *brutto);
    if (!n.ok) return false;

    PrintPass forms = creditForms(v);
    forms.trnrdf = "GR";
    forms.annummer = n.nummer;
    p.ctarget = p.dokname1 = belegausdruckName(Belegausdruck::Gutschrift, n.nummer);
    forms.ctarget2 = p.ctarget;
    p.cbetreff = xb::alltrim(g<LabelTexts>().masktex38) + " G" + n.nummer + " vom: " + dtoc4(v.datumdf);
    p.persnrdff = g<Session>().persnrdf;
    p.rkopie = "N";
    if (p.druck < 1) {
        belegnummerZurueckgeben(n);
        return true;
    }
    DocumentHeader d;
    d.t_vorgang = g<LabelTexts>().masktex38;
    d.kdnr = v.kdnr;
    d.projekt = v.projekt;
    d.projekt2 = v.projekt2;
    d.pform = v.xpform;
    d.nachtext = std::string(254, ' ');
    d.ntdf = v.ntdf;
    d.bezug = v.bezug;
    const bool work = documentBillsWork();
    d.vat = vatNote(v.o.mitust == "J" && v.o.ustzdf != 0, v.kdnr, v.reverseCharge, work);
    const auto printStart = std::filesystem::file_time_type::clock::now();
    WalkOutcome out;
    MailAfterEInvoice mail;
    {
        const ArchivalForEInvoice archival;
        out = belegDrucken(b, n, d, nullptr, c, forms);
    }
    if (out.printed) {
        PrintedInvoice e;
        e.kind = PrintedInvoice::Kind::CreditNote;
        e.number = n.nummer;
        e.corrected = v.rnr;
        e.correctedDate = v.rdat;
        e.bezug = v.bezug;
        e.date = v.datumdf;
        e.kdnr = v.kdnr;
        e.reverseCharge = v.reverseCharge;
        e.work = work;
        e.walk = c;
        einvoiceAfterPrinting(std::move(e), printStart, mail);
    }
    return out.walked;
}


class CreditSteps : public PrintoutSteps {
public:
    bool settings() override { return readSettings(v_); }
    bool dialogs() override {
        g<DialogState>().esca = false;
        if (!jobDialog()) return false;
        takeJob(v_);
        // A credit note needs its number: the dialog comes again while it is blank.
        bool go = true;
        do {
            go = readCounter(v_) && optionsDialog(v_);
        } while (go && xb::alltrim(v_.annummer).empty());
        return go;
    }
    bool print() override { return printRun(v_); }

private:
    CreditVars v_;
};

const PrintoutKind kCreditNote = {"G", "Ausdruck einer Gutschrift ", "", &Folders::gutpfad, "AG", true, 0,
                                  "Noch eine Gutschrift J/N", "H2403", "Ausdruck Gutschrift", 31};

}  // namespace

void gut() {
    CreditSteps steps;
    printDocuments(kCreditNote, steps);
}

}  // namespace veq
