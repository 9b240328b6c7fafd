// The invoice printout: the firm's settings once per call, then per invoice the choice
// of circle and job, the job's defaults, the parameter dialog, the cash-discount terms,
// the number drawn at print time, the print pass with its copy and the write-back, until
// the user wants no other.
#include <array>
#include <filesystem>

#include "common/firmsettings.h"
#include "common/computations.h"
#include "common/nbox.h"
#include "common/vatcase.h"
#include "common/dialogkit.h"
#include "common/notemarker.h"
#include "common/format.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/numsuch.h"
#include "print/anmaske30.h"
#include "print/belegausdruck.h"
#include "print/belegdruck.h"
#include "print/dokdruck.h"
#include "print/invoiceprint.h"
#include "print/offerprint.h"
#include "print/pkorval.h"
#include "print/printedinvoice.h"
#include "print/printkit.h"
#include "print/printoptions.h"
#include "print/rechform.h"
#include "print/auftragsabzuege.h"
#include "print/sorech3.h"
#include "print/teilzahl.h"
#include "print/vatchoice.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/labeltexts.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/dialog.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// A partial invoice of job `job` printed and not handed over (its reservation) is in no
// list of payments the invoice deducts: the invoice waits until it is printed again and
// booked, so that the customer is not billed for it twice; one printed at another
// workstation right now, until that print has ended. True when there is none.
bool ohneOffeneTeilrechnung(double job) {
    const std::string offen = offeneTeilrechnung(job);
    if (offen.empty()) return true;
    const std::string auftrag = wholeNumberRounded(job);
    if (teilrechnungAnderswoImDruck(offen))
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
             teilrechnungAnderswoImDruckText(offen, "die Rechnung des Auftrags " + auftrag + " wird nicht gedruckt",
                                             "danach kann die Rechnung gedruckt werden"));
    else
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
             {"Teilrechnung " + offen + " des Auftrags " + auftrag +
                  " ist gedruckt, aber nicht gebucht; die Rechnung wird nicht gedruckt",
              "Bitte zuerst die Teilrechnung unverändert unter derselben Nummer " + offen + " erneut drucken"});
    return false;
}

const char* const kTitle = "Ausdruck Rechnung";

DocumentOptions invoiceDefaults() {
    DocumentOptions o;
    o.mitust = "J";
    return o;
}

struct InvoiceVars {
    // Once per call, then as the user left them.
    StandardForms standard;
    DocumentOptions o = invoiceDefaults();
    std::string alohn = "N", leistdat = "N", skschalt = "J", skgesamt;
    std::array<std::string, 4> ntdf;
    bool isdtext = false;
    double ffz = 0;
    // Per invoice.
    double rkreis = 0;
    std::string dtextdf = std::string(20, ' ');
    std::string annummer, proposal, kdnr, projekt, projekt2, kommission, xpform, druckformdf,
        formular = std::string(8, ' '), rkopie = "N", al_adr1;
    std::array<std::string, 4> rtext;
    std::string leistungdf;  // the service date or period; blank: the invoice date
    std::string revchargedf = "N";  // the customer owes the VAT of this invoice without it (J/N)
    std::string revchargeStated;    // what the job's earlier invoice (a partial invoice) stated
    std::string mitustBefore;       // "mit USt" as it was before § 13b set it to N; empty while it has not
    bool kommex = false, restzahlung = false;
    double vorgang = 0, sumsatz = 0;
    xb::Date datumdf;
};

constexpr std::size_t kServiceDateWidth = 23;  // "01.12.2026 - 15.12.2026"

// The forms as the dialog shows them: the VAT and labour choice of the moment.
PrintPass formsFor(const InvoiceVars& v) {
    return invoiceForms(v.standard, {v.o.mitust, v.o.ustzdf, v.alohn, v.formular});
}

// The firm settings, read once per call; false when a table could not be opened (the
// opener has said why). Each is opened shared: every workstation prints at once.
bool readSettings(InvoiceVars& v) {
    const KeepSelected keep;
    dbf::Workspace& ws = dbf::workspace();
    PrintOptions& p = g<PrintOptions>();
    if (!openSettingsShared(area::FIKONST7, "FIKONST7")) return false;
    {
        const dbf::WorkArea& k7 = ws.area(area::FIKONST7);
        printDefaults(k7);
        v.standard = readStandardForms(k7);
        if (k7.hasField("V712")) {
            if (k7.hasField("V834")) v.leistdat = fieldText(k7, "V834") == "J" ? "J" : "N";
            if (fieldText(k7, "V709") == "J") v.alohn = "J";
            v.o.oart = fieldText(k7, "V808");
        }
    }
    zuneu(area::FIKONST7);
    v.o.mitlang = p.rmitlang;
    v.o.lz = p.rlz;
    if (!openSettingsShared(area::FIKONST5, "FIKONST5")) return false;
    {
        const dbf::WorkArea& k5 = ws.area(area::FIKONST5);
        auto optional = [&](const char* field, const std::string& fallback) {
            return k5.hasField(field) ? fieldText(k5, field) : fallback;
        };
        g<FirmSettings>().isxrechnung = optional("RFIKO9", "N") == "J";
        g<FirmSettings>().isfacturx = optional("RFIKOX", "N") == "J";
        v.o.kurz = optional("RFIKO5", "N");
        v.o.seite1 = optional("RFIKO3", "J");
        if (xb::alltrim(v.o.seite1).empty()) v.o.seite1 = "J";
        for (std::size_t n = 0; n < 4; ++n) v.ntdf[n] = fieldText(k5, "NT" + std::to_string(n + 1));
        g<Session>().firma1 = optional("RFIKO1", g<Session>().firma1);
        v.skschalt = optional("RFIKO2", "J");
        v.skgesamt = v.skschalt;
        if (xb::alltrim(v.skschalt).empty()) v.skschalt = "J";
    }
    zuneu(area::FIKONST5);
    v.o.skzeige = g<FirmSettings>().skzeige;
    const std::optional<FirmConstants> firm = storedFirmConstants();
    if (!firm) return false;
    v.ffz = firm->fz;
    v.o.skminddf = firm->skmind;
    if (!forderungstabellen()) return false;
    return true;
}

// The file text of the printer settings, per invoice.
bool readFileText(InvoiceVars& v) {
    const KeepSelected keep;
    if (!openSettingsShared(area::FIKONST8, "FIKONST8")) return false;
    const dbf::WorkArea& k8 = dbf::workspace().area(area::FIKONST8);
    v.isdtext = k8.hasField("DTEXT");
    v.dtextdf = v.isdtext ? fieldText(k8, "DTEXT") : std::string(20, ' ');
    zuneu(area::FIKONST8);
    return true;
}

// The choice of circle and job; the job field runs the job picker, which opens the
// invoice in work area 8. True when confirmed with a job.
bool selectionDialog(InvoiceVars& v) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H2300";
    g<DocumentContext>().wnr1 = "H2301";
    g<DocumentContext>().wnr7 = "H2307";
    g<DocumentContext>().wnr8 = "H2308";
    g<DocumentContext>().vor = "R";
    g<Session>().faktart = "K";
    g<JobContext>().kundenname.clear();
    ds.titelzeile = kTitle;
    v.rkreis = xb::val(g<FirmSettings>().lpzdf).value;
    dbf::WorkArea& job = selectArea(area::VORDAT);
    if (job.used()) job.setOrder(1);
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    standardFrame(gl, "Ausdruck einer Rechnung", " ", g<Workstation>().w_rahmtext3, 2);
    if (v.rkreis > 0 && v.rkreis < 4) {
        gl.text(8.5, 5, "Rechnungskreis (1-3)");
        gl.get(8.5 + hz, 28, ui::anchor(v.rkreis, "rkreis"), "9").withValid([&v] { return v.rkreis < 4; });
    }
    gl.text(10, 5, "Auftrags-Nummer");
    gl.get(10 + hz, 28, ui::anchor(g<Session>().nummerdf, "nummerdf"), "99999").withValid([] {
        const JobPick pick = numsuch(g<Session>().nummerdf);
        return pick.fieldAccepts() && (!pick.picked() || jobpick::customerOnFile());
    });
    frameButtons(gl);
    if (!ReadGuiPGDN(gl, kTitle) || ds.esca) {
        ds.esca = true;
        return false;
    }
    return g<Session>().nummerdf != 0 && dbf::workspace().area(area::DOCUMENT).used();
}

bool hasRemainingPayment(dbf::WorkArea& doc) {
    bool found = false;
    for (doc.goTop(); !doc.eof() && !found; doc.skip())
        found = xb::rtrim(fieldText(doc, "ARTSCH")) == "RESTZAHLUNG";
    doc.goTop();
    return found;
}

// The job's and its customer's values and the dialog's proposals.
void takeJob(InvoiceVars& v) {
    dbf::Workspace& ws = dbf::workspace();
    const dbf::WorkArea& job = ws.area(area::VORDAT);
    const dbf::WorkArea& customer = ws.area(area::PERSDAT);
    const bool known = customer.used() && !customer.eof();
    v.kdnr = known ? fieldText(customer, "PERSNR") : "";
    g<Session>().persnrdf = xb::val(v.kdnr).value;
    g<JobContext>().al_persnr = g<Session>().persnrdf;
    v.al_adr1 = known ? fieldText(customer, "ADR1") : "";
    // The number field is as wide as the job keeps it: what is printed is stored.
    const long width = nummernBreite("RNR");
    v.annummer = std::string(static_cast<std::size_t>(width), ' ');
    v.vorgang = fieldNumber(job, "VORGANG");
    v.leistungdf = xb::padr(serviceDateProposal(job), kServiceDateWidth);
    v.revchargeStated = jobReverseCharge(job);
    v.revchargedf = proposedReverseCharge(v.revchargeStated);
    v.projekt = fieldText(job, "PROJEKT");
    v.projekt2 = job.hasField("PROJEKT2") ? fieldText(job, "PROJEKT2") : "";
    g<FirmSettings>().valutadf = "EUR";
    if (job.hasField("UMSATZ")) {
        v.sumsatz = fieldNumber(job, "SUMSATZ");
        g<DocumentContext>().umsatz = fieldNumber(job, "UMSATZ");
    }
    // The job's letter wins over the customer's, both over the firm's.
    for (const dbf::WorkArea* a : {&customer, &job})
        if (a->used() && !a->eof() && a->hasField("SK")) {
            const std::string sk = fieldText(*a, "SK");
            if (sk == "J" || sk == "N") v.o.skzeige = sk;
        }
    v.restzahlung = hasRemainingPayment(ws.area(area::DOCUMENT));
    v.rkopie = g<FirmSettings>().rrkopie == "J" ? "J" : "N";
    v.proposal.clear();
    if (g<FirmSettings>().rn == "J" && openSettingsShared(area::FIKONST1, "FIKONST1")) {
        v.proposal = zaehlerstand(ws.area(area::FIKONST1), zaehlerfeld(Belegart::Rechnung, static_cast<int>(v.rkreis)));
        v.annummer = xb::padr(v.proposal, width);
        zuneu(area::FIKONST1);
    }
    // The job's invoice that went out without its hand-over or write-back is printed again under its number.
    if (const std::string eigene = auftragsnummerZumNachdruck(job, "RNR", "RDAT"); !eigene.empty())
        v.annummer = xb::padr(eigene, width);
    v.o.ustzdf = v.o.mitust == "J" ? g<FirmSettings>().mustz : 0;
    v.kommex = false;
    if (job.hasField("USTZ")) {
        v.o.ustzdf = fieldNumber(job, "USTZ");
        v.o.mitust = v.o.ustzdf != 0 ? "J" : "N";
        if (job.hasField("KOMMISSION")) {
            v.kommission = fieldText(job, "KOMMISSION");
            v.kommex = true;
        }
    }
    v.mitustBefore = noVatProposed(v.revchargedf, v.o.mitust);
    g<PrintOptions>().kopfbildmeldung = std::string(25, ' ');
    const std::string& title = g<LabelTexts>().masktex33a;
    v.xpform = xb::alltrim(title).empty() ? xb::padr("Rechnung", 30)
                                          : (xb::len(title) >= 30 ? title : xb::padr(title, 30));
    v.druckformdf = *skpruef(v.o.skzeige == "J" ? "J" : "N", false, formsFor(v));
    v.datumdf = g<Session>().arbdatum;
    v.formular = std::string(8, ' ');
    v.o.mfilter = "N";
    v.rtext.fill(std::string(60, ' '));
    selectArea(area::DOCUMENT);
}

// The parameter dialog. True when confirmed.
bool parameterDialog(InvoiceVars& v) {
    PrintOptions& p = g<PrintOptions>();
    DialogState& ds = g<DialogState>();
    ds.wnr = "H2302";
    ds.titelzeile = kTitle;
    const double hz = g<Workstation>().hz;
    constexpr double c1 = 75, c2 = 94, c3 = 105, c4 = 115, c5 = 140, c6 = 161, c7 = 180, c8 = 40;
    ui::GetList gl;
    standardFrame(gl, "Ausdruck einer Rechnung", " ", g<Workstation>().w_rahmtext3, 2);
    auto letters = [&](double row, double lcol, double ecol, const char* caption, std::string& var,
                       const char* name, const char* allowed) -> ui::Item& {
        gl.text(row, lcol, caption);
        return gl.get(row + hz, ecol, ui::anchor(var, name), "!").withValid(oneOf(var, allowed));
    };
    noteMarker(gl, 2, 100, true);
    vatIdHeaderLine(gl);
    gl.text(8, 5, "Auftrags-Nummer");
    gl.text(8, 30, wholeNumberRounded(v.vorgang) + std::string(8, ' '));
    gl.text(8, 53, g<JobContext>().kundenname);
    if (v.kommex) {
        gl.text(6.5, c4, "Kommission");
        gl.text(6.5, c5, v.kommission + "    ");
    }
    if (v.rkreis > 0 && v.rkreis < 4) {
        gl.text(8, c4, "Rechnungskreis");
        gl.text(8, c5, wholeNumberRounded(v.rkreis) + "    ");
    }
    gl.text(9.5, 5, "Rechnungs-Nummer");
    gl.get(9.5 + hz, 30, ui::anchor(v.annummer, "annummer"), "@K");
    gl.text(9.5, c1, "Rechnungsdatum");
    gl.get(9.5 + hz, c2, ui::anchor(v.datumdf, "datumdf"));
    gl.text(9.5, c4, "Formulartitel");
    if (g<FirmSettings>().isxpform) gl.get(9.5 + hz, c5, ui::anchor(v.xpform, "xpform"));
    else gl.text(9.5, c5, v.xpform + "   ");
    letters(11, 5, 30, "verkürzte Ausgabe", v.o.kurz, "kurz", "JNE");
    gl.text(11, c8, "Skontobetrag");
    gl.get(11 + hz, c8 + 15, ui::anchor(v.o.skzeige, "skzeige"), "!").withValid([&v] {
        const std::optional<std::string> form = skpruef(v.o.skzeige, v.restzahlung, formsFor(v));
        if (form) v.druckformdf = *form;
        if (ui::Dialog* d = ui::runningDialog()) {
            if (ui::Item* shown = d->item("druckformdf")) shown->caption = v.druckformdf;
            d->refresh();
        }
        return form.has_value();
    });
    if (v.restzahlung) {
        letters(11, c8 + 20, c8 + 43, "vom Ges.betrag J/N", v.skgesamt, "skgesamt", "JN");
        gl.text(11, c8 + 50, "Lohn");
    } else {
        gl.text(11, c1, "Lohn");
    }
    gl.get(11 + hz, c3, ui::anchor(v.o.lz, "lz"), "!").withValid(oneOf(v.o.lz, "JN"));
    letters(11, c4, c5, "mit Art.nummer", v.o.oart, "oart", "JN");
    letters(11, c6, c7, "Rechnungskopie J/N", v.rkopie, "rkopie", "JN");
    gl.text(12.5, 5, "Druckanzahl");
    gl.get(12.5 + hz, 30, ui::anchor(p.kopiezahl, "kopiezahl"), "@U 99").withValid([] { return kopiezahlwahl(true); });
    gl.text(12.5, c8, "Schacht");
    gl.get(12.5 + hz, c8 + 15, ui::anchor(p.schacht, "schacht"), "!").withValid([] { return schachtwahl(true); });
    letters(12.5, c1, c3, "Ausweis Arbeitskosten J/N", v.alohn, "alohn", "JN");
    letters(12.5, c4, c5, "mit Langtext", v.o.mitlang, "mitlang", "JN");
    letters(12.5, c6, c7, "mit USt J/N", v.o.mitust, "mitust", "JN")
        .withValid(vatChargedRule(v.o.mitust, v.revchargedf, &v.mitustBefore));
    gl.text(12.5, c7 + 10, "Ust-Satz");
    gl.get(12.5 + hz, c7 + 20, ui::anchor(v.o.ustzdf, "ustzdf", 1), "@U 99.9");
    gl.text(14, 5, "Formular");
    gl.text(14, 25, v.druckformdf).id = "druckformdf";
    gl.text(14, c8, "mit Kopfbild");
    gl.get(14 + hz, c8 + 15, ui::anchor(p.mitbild, "mitbild"), "!").withValid([] { return mitbildwahl(true); });
    letters(14, c1, c3, "nur markierte Sätze J/N", v.o.mfilter, "mfilter", "JN");
    gl.text(14, c4, "Sonderformular");
    gl.get(14 + hz, c5, ui::anchor(v.formular, "formular"));
    // The places of the invoice dialog: 5, 75 and 115.
    printerFields(gl, 15.5, {5, c1, c4}, 10, true);
    letters(17, 5, 30, "zusätzlich in PDF J/N", p.pdfdrucken, "pdfdrucken", "JN");
    // Proposed as the job's earlier invoice stated it, else by the customer's switch;
    // for this job alone when changed.
    letters(17, c5, c7, "Reverse Charge (§ 13b) J/N", v.revchargedf, "revchargedf", "JN")
        .withValid(reverseChargeRule(v.revchargedf, v.o.mitust, v.mitustBefore));
    gl.text(18.5, 5, "Leistungsdatum");
    gl.get(18.5 + hz, 30, ui::anchor(v.leistungdf, "leistungdf"));
    gl.text(18.5, c1, "Datum oder Zeitraum; leer: entspricht Rechnungsdatum");
    if (v.isdtext) {
        gl.text(17, c1, "Zusatztext Rg.-Datei");
        gl.get(17 + hz, c1 + 20, ui::anchor(v.dtextdf, "dtextdf")).withValid([&v] {
            v.dtextdf = dtextpruef(v.dtextdf);
            return true;
        });
    }
    gl.text(20, 5, "Auf Wunsch Eingabe von max. vier Nachtextzeilen (max. je 96 Z.)");
    for (std::size_t n = 0; n < 4; ++n)
        gl.get(21.5 + 1.5 * static_cast<double>(n) + hz, 5, ui::anchor(v.ntdf[n], "ntdf" + std::to_string(n + 1)));
    if (v.restzahlung) {
        gl.text(26, 5, "Nachtexte zur Restzahlung");
        for (std::size_t n = 0; n < 4; ++n)
            gl.get(27.5 + 1.5 * static_cast<double>(n) + hz, 5,
                   ui::anchor(v.rtext[n], "rtext" + std::to_string(n + 1) + "df"));
    }
    okCancelButtons(gl, g<Workstation>().wrow - 2 - g<Workstation>().vv);
    closingText(gl);
    const bool confirmed = ReadGuiPGDNunfit(gl, kTitle);
    p.sformular = v.formular;
    if (!confirmed || ds.esca) {
        ds.esca = true;
        return false;
    }
    v.dtextdf = dtextpruef(v.dtextdf);
    return true;
}

// A final invoice (its lines end with the partial invoices' payments) whose VAT case is
// not the one its partial invoices stated says so before it is printed: the payments
// it settles were invoiced under the other case.
void finalCaseAgainstPartial(const std::string& stated, const std::string& chosen) {
    if (stated.empty() || stated == chosen) return;
    auto named = [](const std::string& choice) {
        return reverseChargeChosen(choice) ? std::string("mit Reverse Charge (§ 13b)")
                                           : std::string("ohne Reverse Charge (§ 13b)");
    };
    nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
         {"Die Teilzahlungsrechnungen des Auftrags sind " + named(stated) + " gestellt, diese Schlussrechnung " +
              named(chosen) + ".",
          "Die Anzahlungen, die sie verrechnet, stehen unter dem anderen Steuerfall."});
}

// The output names of the invoice and its copy, from the number drawn.
void outputNames(const InvoiceVars& v, const std::string& nummer, PrintPass& forms) {
    PrintOptions& p = g<PrintOptions>();
    const std::string nr = ctargetpruef(nummer);
    p.ctarget = p.dokname1 = belegausdruckName(Belegausdruck::Rechnung, nummer, v.dtextdf);
    forms.ctarget2 = belegausdruckName(Belegausdruck::Rechnungskopie, nummer, v.dtextdf);
    p.cbetreff = xb::alltrim(g<LabelTexts>().masktex33) + " R" + nr + " vom: " + dtoc4(v.datumdf);
    p.persnrdff = g<Session>().persnrdf;
}

// The print run of one invoice. False when the printout is to end.
bool printRun(InvoiceVars& v) {
    PrintOptions& p = g<PrintOptions>();
    if (xb::alltrim(p.drucker3).empty()) p.drucker3 = xb::padr("---", 8);
    if (v.rkopie == "J" && p.schacht != "N" && p.kopiezahl < 1) p.kopiezahl = 1;
    if (!skonto(kTitle, v.o.terms, v.datumdf, v.ffz, v.o.skzeige)) return false;
    g<DocumentContext>().vorselect = area::DOCUMENT;
    g<DocumentContext>().vor = "R";
    g<DocumentContext>().mitust = v.o.mitust;
    v.o.skgesamt = v.skgesamt;
    PassVars c = documentPass("R", v.o);
    if (!balanceToTarget(v.sumsatz, c)) return false;
    kundeDesBelegs(v.kdnr);
    // The totals before the number: an amount the receivables can\'t hold draws none.
    const std::optional<double> brutto = betragUebergebbar(c);
    if (!brutto) return false;
    if (!vatIdPresent(v.o.mitust == "J" && v.o.ustzdf != 0, v.kdnr, v.revchargedf)) return false;
    if (v.restzahlung) finalCaseAgainstPartial(v.revchargeStated, v.revchargedf);
    // A job its booked invoice billed is billed again only where the office says so.
    if (!weiterAbrechnen(v.vorgang, v.annummer, false)) return false;
    if (!ohneOffeneTeilrechnung(v.vorgang)) return false;
    if (!teilrechnungenImBeleg(dbf::workspace().area(area::DOCUMENT), v.vorgang, v.annummer)) return false;

    Beleg b;
    b.rkreis = static_cast<int>(v.rkreis);
    b.annummer = v.annummer;
    b.vorschlagBehalten = vorschlagBehalten(v.annummer, v.proposal);
    b.vorgang = v.vorgang;
    b.datum = v.datumdf;
    b.statusFeld = "R", b.nummerFeld = "RNR", b.datumFeld = "RDAT";
    b.al_adr1 = v.al_adr1;
    b.terms = v.o.terms;
    b.ustzdf = v.o.mitust == "J" ? v.o.ustzdf : 0;
    b.reverseCharge = v.revchargedf;
    const GezogeneNummer n = belegVorbereiten(b, *brutto);
    if (!n.ok) return false;

    PrintPass forms = formsFor(v);
    forms.rkopie = v.rkopie;
    forms.trnrdf = "AR";
    forms.annummer = n.nummer;
    forms.leistdat = v.leistdat;
    outputNames(v, n.nummer, forms);
    DocumentHeader d;
    d.t_vorgang = g<LabelTexts>().masktex33;
    d.kdnr = v.kdnr;
    d.projekt = v.projekt;
    d.projekt2 = v.projekt2;
    d.pform = v.xpform;
    d.ntdf = v.ntdf;
    d.leistung = serviceDateLine(v.leistungdf);
    const bool work = documentBillsWork();
    d.vat = vatNote(v.o.mitust == "J" && v.o.ustzdf != 0, v.kdnr, v.revchargedf, work);
    const auto printStart = std::filesystem::file_time_type::clock::now();
    WalkOutcome out;
    MailAfterEInvoice mail;
    {
        const ArchivalForEInvoice archival;
        out = belegDrucken(b, n, d, v.restzahlung ? &v.rtext : nullptr, c, forms);
    }
    if (!out.printed) return out.walked;
    PrintedInvoice e;
    e.number = n.nummer;
    e.date = v.datumdf;
    e.service = xb::alltrim(v.leistungdf);
    e.kdnr = v.kdnr;
    e.reverseCharge = v.revchargedf;
    e.work = work;
    e.walk = c;
    einvoiceAfterPrinting(std::move(e), printStart, mail);
    return true;
}


class InvoiceSteps : public PrintoutSteps {
public:
    bool settings() override { return readSettings(v_); }
    bool dialogs() override {
        if (!readFileText(v_)) return false;
        g<DialogState>().esca = false;
        if (!selectionDialog(v_)) return false;
        takeJob(v_);
        return parameterDialog(v_);
    }
    bool print() override { return printRun(v_); }

private:
    InvoiceVars v_;
};

const PrintoutKind kInvoice = {"R", "Ausdruck einer Rechnung", " ", &Folders::recpfad, "AR", true, 0,
                               "Noch eine Rechnung J/N", "H2304", kTitle, 33};

}  // namespace

void rechnung() {
    InvoiceSteps steps;
    printDocuments(kInvoice, steps);
}

}  // namespace veq
