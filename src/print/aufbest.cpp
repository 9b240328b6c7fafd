// The order confirmation: a job's offer printed as confirmation of the order through
// the print walk, with the cash-discount terms when asked, and its number and date
// recorded in the job master once the output exists.
#include "print/aufbest.h"

#include "common/computations.h"
#include "common/dialogkit.h"
#include "common/docnumbers.h"
#include "common/format.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/detail.h"
#include "lookup/numsuch.h"
#include "print/anmaske30.h"
#include "print/belegdruck.h"
#include "print/offerprint.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "print/printoptions.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/invoice.h"
#include "state/jobcontext.h"
#include "state/labeltexts.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kTitle = "Ausdruck einer Auftragsbestätigung";

// What one call carries from confirmation to confirmation, and the current one's values.
struct AbVars {
    // Once per call, then as the user left them.
    std::string kurz = "J", skzeige = "N", oart = "J", mitlang, lz, seite1 = "E";
    std::array<std::string, 4> ntdf;
    std::string baseForm = "Angebot", euroForm = "euro1";
    double ffz = 0, skminddf = 0;
    std::string antwort = "J";
    // Per confirmation.
    std::string annummer, xpform, druckformdf, formular = std::string(8, ' '), kdnr, mitust = "N";
    std::string projekt, projekt2;
    double vorgang = 0, sumsatz = 0, ustzdf = 0;
    CashDiscount terms;
};

// The firm settings, read once per call. False when a table could not be opened or the
// firm record not be locked (the opener has said why).
bool readSettings(AbVars& v) {
    const KeepSelected keep;
    dbf::Workspace& ws = dbf::workspace();
    PrintOptions& p = g<PrintOptions>();
    if (!openSettingsShared(area::FIKONST1, "FIKONST1")) return false;
    {
        dbf::WorkArea& k1 = ws.select(area::FIKONST1);
        const RecordLock lock;
        if (!lock.held()) {
            k1.close();
            return false;
        }
        v.ffz = fieldNumber(k1, "FZ");
        v.skminddf = fieldNumber(k1, "SKMIND");
    }
    ws.area(area::FIKONST1).close();
    if (!openSettingsShared(area::FIKONST7, "FIKONST7")) return false;
    {
        const dbf::WorkArea& k7 = ws.area(area::FIKONST7);
        if (!xb::alltrim(fieldText(k7, "V851")).empty()) p.pdfdrucken = fieldText(k7, "V851");
        const std::string form = xb::alltrim(fieldText(k7, "V711"));
        if (!form.empty()) v.baseForm = v.euroForm = form;
        p.mitbild = xb::left(fieldText(k7, "V705"), 1);
        if (p.mitbild == "P") mitbildwahl(false);
        v.oart = fieldText(k7, "V807");
    }
    ws.area(area::FIKONST7).close();
    if (!openSettingsShared(area::FIKONST5, "FIKONST5")) return false;
    v.kurz = fieldText(ws.area(area::FIKONST5), "RFIKO7");
    ws.area(area::FIKONST5).close();
    if (!openSettingsShared(area::FIKONST3, "FIKONST3")) return false;
    const dbf::WorkArea& k3 = ws.area(area::FIKONST3);
    if (k3.hasField("AFIKO1")) g<Session>().firma1 = fieldText(k3, "AFIKO1");
    v.seite1 = k3.hasField("AFIKO3") ? fieldText(k3, "AFIKO3") : "N";
    if (xb::alltrim(v.seite1).empty()) v.seite1 = "E";
    if (k3.hasField("PRSP")) p.varprsp = fieldNumber(k3, "PRSP");
    for (int n = 1; n <= 4; ++n) v.ntdf[static_cast<std::size_t>(n - 1)] = fieldText(k3, "NT" + std::to_string(n));
    ws.area(area::FIKONST3).close();
    v.mitlang = p.amitlang;
    v.lz = p.alz;
    return true;
}

// The job dialog: the job field runs the job picker, which opens the job's offer in
// work area 8. Answers whether it was confirmed with that offer open.
bool jobDialog() {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H2100";
    g<DocumentContext>().wnr1 = "H2101";
    g<DocumentContext>().wnr7 = "H2107";
    g<DocumentContext>().vor = "A";
    ds.titelzeile = kTitle;
    g<Session>().uverz = g<Folders>().angpfad;
    dbf::WorkArea& job = dbf::workspace().select(area::VORDAT);
    if (job.used()) job.setOrder(1);
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    standardFrame(gl, kTitle, " ", g<Workstation>().w_rahmtext3, 2);
    gl.text(8, 5, "Auftrags-Nummer");
    gl.get(8 + hz, 30, ui::anchor(g<Session>().nummerdf, "nummerdf"), "99999").withValid([] {
        return numsuch(g<Session>().nummerdf).fieldAccepts();
    });
    gl.text(9.5, 5, "Datum");
    gl.get(9.5 + hz, 30, ui::anchor(g<JobContext>().datumdf, "datumdf"));
    frameButtons(gl);
    const bool confirmed = ReadGuiPGDN(gl, kTitle);
    if (!confirmed || ds.esca) {
        ds.esca = true;
        return false;
    }
    // The picker may not have run for the number shown (confirmed from the field): the
    // offer open must be this job's, or nothing is printed for it.
    const dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
    return g<Session>().nummerdf != 0 && doc.used() &&
           xb::upper(doc.alias()) == "A" + xb::alltrim(xb::str(g<Session>().nummerdf, 10, 0)) && jobStillThere();
}

void takeJob(AbVars& v) {
    const dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    const dbf::WorkArea& customer = dbf::workspace().area(area::PERSDAT);
    g<FirmSettings>().valutadf = "EUR";
    v.annummer = xb::padr(jobDocumentNumber(fieldText(job, "ABNR"), "", fieldNumber(job, "VORGANG")), 12);
    v.vorgang = fieldNumber(job, "VORGANG");
    v.projekt = fieldText(job, "PROJEKT");
    v.projekt2 = job.hasField("PROJEKT2") ? fieldText(job, "PROJEKT2") : "";
    v.sumsatz = job.hasField("SUMSATZ") ? fieldNumber(job, "SUMSATZ") : 0;
    v.ustzdf = fieldNumber(job, "USTZ");
    v.mitust = v.ustzdf != 0 ? "J" : "N";
    v.kdnr = customer.used() && !customer.eof() ? fieldText(customer, "PERSNR") : "";
    g<Session>().persnrdf = xb::val(v.kdnr).value;
    const LabelTexts& t = g<LabelTexts>();
    v.xpform = xb::alltrim(t.masktex32).empty() ? xb::padr("Auftragsbestätigung", 32) : xb::padr(t.masktex32a, 30);
    v.druckformdf = xb::padr(v.baseForm, 8);
    v.formular = std::string(8, ' ');
}

// The header-page dialog. Answers whether it was confirmed.
bool headerDialog(AbVars& v) {
    PrintOptions& p = g<PrintOptions>();
    g<DialogState>().wnr = "H2100";
    g<DocumentContext>().wnr1 = "H2102";
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    standardFrame(gl, kTitle, " ", g<Workstation>().w_rahmtext3, 2);
    gl.text(2, 100, "Memo:");
    auto letters = [&](double row, double lcol, double ecol, const char* caption, std::string& var,
                       const char* name, const char* allowed) {
        gl.text(row, lcol, caption);
        ui::Item& field = gl.get(row + hz, ecol, ui::anchor(var, name), "!");
        if (allowed) field.withValid(oneOf(var, allowed));
        return std::ref(field);
    };
    gl.text(8, 5, "Auftrags-Nummer");
    gl.text(8, 30, xb::alltrim(xb::str(g<Session>().nummerdf, 10, 0)));
    gl.text(8, 53, g<JobContext>().kundenname);
    gl.text(9.5, 5, "AB - Nummer");
    gl.get(9.5 + hz, 30, ui::anchor(v.annummer, "annummer"), "@K");
    gl.text(9.5, 100, "Formulartitel");
    if (g<FirmSettings>().isxpform)
        gl.get(9.5 + hz, 120, ui::anchor(v.xpform, "xpform"));
    else
        gl.text(9.5, 120, v.xpform);
    letters(11, 5, 30, "verkürzte Ausgabe", v.kurz, "kurz", "JNE");
    letters(11, 38, 53, "Skontobetrag", v.skzeige, "skzeige", nullptr).get().withValid([&v] {
        return abskpruef(v.skzeige, v.baseForm, v.euroForm, v.druckformdf);
    });
    letters(11, 60, 90, "Lohn", v.lz, "lz", "JN");
    letters(11, 100, 120, "mit Art.nummer", v.oart, "oart", "JN");
    gl.text(12.5, 5, "Druckanzahl");
    gl.get(12.5 + hz, 30, ui::anchor(p.kopiezahl, "kopiezahl"), "99");
    gl.text(12.5, 38, "Schacht");
    gl.get(12.5 + hz, 53, ui::anchor(p.schacht, "schacht"), "!").withValid([] { return schachtwahl(true); });
    letters(12.5, 60, 90, "mit Langtext", v.mitlang, "mitlang", "JN");
    gl.text(14, 5, "Formular");
    gl.text(14, 20, v.druckformdf);
    gl.text(14, 38, "mit Kopfbild");
    gl.get(14 + hz, 53, ui::anchor(p.mitbild, "mitbild"), "!").withValid([] { return mitbildwahl(true); });
    g<FrameState>().mfilter = "N";
    letters(14, 60, 90, "nur markierte Sätze J/N", g<FrameState>().mfilter, "mfilter", "JN");
    gl.text(14, 100, "Sonderformular");
    gl.get(14 + hz, 120, ui::anchor(v.formular, "formular"));
    const std::array<double, 3> at = printerColumns(p.dauswahl, p.dauswahl2, p.dauswahl3);
    std::string* printers[] = {&p.drucker1, &p.drucker2, &p.drucker3};
    for (std::size_t n = 0; n < 3; ++n) {
        if (at[n] == 0) continue;
        const std::string name = "drucker" + std::to_string(n + 1);
        gl.text(15.5, at[n], "Drucker " + std::to_string(n + 1));
        gl.get(15.5 + hz, at[n] + 10, ui::anchor(*printers[n], name), "!!!!!!!!");
    }
    letters(17, 5, 30, "zusätzlich in PDF J/N", p.pdfdrucken, "pdfdrucken", "JN");
    gl.text(20, 5, "Auf Wunsch Eingabe von max. vier Nachtextzeilen (max. je 96 Z.)");
    for (std::size_t n = 0; n < 4; ++n)
        gl.get(21.5 + 1.5 * static_cast<double>(n) + hz, 5, ui::anchor(v.ntdf[n], "ntdf" + std::to_string(n + 1)));
    okCancelButtons(gl, g<Workstation>().wrow - 2 - g<Workstation>().vv);
    closingText(gl);
    const bool confirmed = ReadGuiPGDNunfit(gl, kTitle);
    p.sformular = v.formular;
    if (!confirmed || g<DialogState>().esca) {
        g<DialogState>().esca = true;
        return false;
    }
    return true;
}

// Numbers the offer's positions when none carries a number yet; the numbering closes
// the offer, which is opened again. False when it cannot be opened again.
bool numberWhenNone() {
    dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
    for (doc.goTop(); !doc.eof(); doc.skip())
        if (numbered(fieldText(doc, "EPOS"))) return true;
    doc.goTop();
    g<DocumentContext>().auto_ = true;
    const double job = g<Session>().nummerdf;
    g<DialogState>().esca = false;
    callAction("vornum");
    g<DocumentContext>().auto_ = false;
    g<Session>().nummerdf = job;
    if (!dbf::workspace().area(area::DOCUMENT).used() && !aopen()) return false;
    dbf::workspace().area(area::DOCUMENT).goTop();
    return true;
}

bool writeHeader(const AbVars& v) {
    DocumentHeader d;
    d.firmtext = g<FirmSettings>().firmtext;
    d.t_vorgang = g<LabelTexts>().masktex32;
    d.annummer = v.annummer;
    d.auftrag = v.vorgang;
    d.kdnr = v.kdnr;
    d.datum = g<JobContext>().datumdf;
    d.projekt = v.projekt;
    d.projekt2 = v.projekt2;
    d.pform = v.xpform;
    d.nachtext = joinClosingLines(v.ntdf);
    d.ntdf = v.ntdf;
    // The cash-discount terms reach the header from the print pass.
    return belegKopf(d);
}

void writeBack(const AbVars& v) {
    if (!jobStillThere()) return;
    const KeepSelected keep;
    dbf::WorkArea& job = dbf::workspace().select(area::VORDAT);
    const RecordLock lock;
    if (!lock.held()) return;
    job.fieldPut("AB", xb::Value(std::string("D")));
    job.fieldPut("ABNR", xb::Value(v.annummer));
    job.fieldPut("ABDAT", xb::Value(g<JobContext>().datumdf));
    job.commit();
}

// The print run of one confirmation. False when the printout is to end at once.
bool printRun(AbVars& v) {
    PrintPass forms;
    forms.druckformular = forms.druckformular0 = forms.druckformular1 = forms.druckformular2 =
        xb::alltrim(v.druckformdf);
    forms.druckformular5 = forms.druckformular6 = xb::alltrim(v.druckformdf);
    forms.druckformular7 = forms.druckformular8 = v.euroForm;
    specialForm(v.formular, forms);
    const std::string number = xb::alltrim(v.annummer);
    forms.trnrdf = "AB";
    forms.annummer = v.annummer;
    forms.ctarget2 = "ABK" + number;

    v.terms = {};
    v.terms.fdat = v.terms.skdat1 = v.terms.skdat2 = g<Session>().arbdatum;
    if (v.skzeige == "J" &&
        !skonto("Ausdruck AB", v.terms, g<JobContext>().datumdf, v.ffz, v.skzeige))
        return false;
    if (!jobStillThere() || !numberWhenNone() || !jobStillThere()) return false;
    positionCustomer();
    dbf::workspace().select(area::DOCUMENT).goTop();

    PrintOptions& p = g<PrintOptions>();
    p.ctarget = "AB" + number;
    p.dokname1 = "AB" + number;
    p.cbetreff = xb::alltrim(g<LabelTexts>().masktex32) + " AB" + xb::str(g<Session>().nummerdf, 5, 0) + " vom: " +
                 dtoc4(g<Session>().arbdatum);
    p.persnrdff = g<Session>().persnrdf;
    p.rkopie = "N";
    DocumentContext& d = g<DocumentContext>();
    d.vorselect = area::DOCUMENT;
    d.vor = "B";
    d.mitust = v.mitust;

    PassVars c = walkInput();
    c.vvar = "DR";
    c.kurz = v.kurz, c.lz = v.lz, c.oart = v.oart, c.mitlang = v.mitlang, c.seite1 = v.seite1;
    c.mfilter = g<FrameState>().mfilter;
    c.mitust = v.mitust, c.ustzdf = v.ustzdf;
    // The cash discount as answered, also with a target sum.
    c.skzeige = v.skzeige;
    c.sk1 = v.terms.sk1, c.sk2 = v.terms.sk2;
    c.skdat1 = v.terms.skdat1, c.skdat2 = v.terms.skdat2, c.fdat = v.terms.fdat;
    c.skminddf = v.skminddf;
    // An offer's validity date printed before must not reach this header.
    c.al_skdat2 = xb::Date();
    c.vor = "B";
    c.pheader = true;
    if (v.sumsatz != 0) {
        const Balancing b = anmaske30("xx", c);
        if (!b.vzielsumme) return false;
        c.m_diff = b.m_diff;
        c.sdopp = 2;
    }
    positionCustomer();
    if (!writeHeader(v)) return false;
    g<Session>().drzahl = 1;
    firmpruef();
    WalkOutcome out;
    if (p.kopiezahl >= 1) {
        dbf::workspace().select(area::DOCUMENT).goTop();
        out = anmaske1(c, forms);
    }
    zuneu(area::PRINT_LINES, area::PRINT_HEADER);
    g<Session>().persnrdf = p.persnrdff;
    if (out.printed) writeBack(v);
    p.druckseite = p.druckseit2 = 0;
    return true;
}

}  // namespace

bool abskpruef(const std::string& skzeige, const std::string& standardForm, const std::string& cashDiscountForm,
               std::string& druckformdf) {
    if (skzeige != "J" && skzeige != "N") return false;
    druckformdf = xb::padr(skzeige == "J" ? cashDiscountForm : standardForm, 8);
    return true;
}

void aufbest() {
    g<DialogState>().esca = false;
    g<Workstation>().w_rahmtext1 = kTitle;
    g<Workstation>().w_rahmtext2 = " ";
    g<Session>().uverz = g<Folders>().angpfad;
    g<InvoiceHandOver>().trnrdf = "AB";
    const PrintOptionsGuard guard;
    const DetailKey f9;
    AbVars v;
    if (!readSettings(v)) return;
    DocumentContext& d = g<DocumentContext>();
    g<Session>().nummerdf = d.num ? d.numdf : 0;
    g<JobContext>().datumdf = g<Session>().arbdatum;
    while (v.antwort == "J") {
        g<JobContext>().kundenname = std::string(100, ' ');
        if (!jobDialog()) return;
        takeJob(v);
        if (!headerDialog(v)) return;
        if (!printRun(v)) return;
        g<DialogState>().wnr = "H2103";
        v.antwort = "J";
        if (!askAgain(v.antwort, "Noch eine Auftragsbestätigung J/N", 3 + g<Workstation>().hz, 28,
                      "Druck Auftragsbestätigung")) {
            g<DialogState>().esca = true;
            zuneu(area::DOCUMENT);
            return;
        }
        zuneu(area::DOCUMENT);
    }
    d.num = false;
    g<FrameState>().mfilter = "N";
}

}  // namespace veq
