// The loop shared by the offer and the bill-of-quantities printout: settings once per
// call, then per job the job dialog, the header-page dialog, the print run through the
// print walk and the write-back into the job master, until the user wants no other.
#include "print/offerprint.h"

#include "common/computations.h"
#include "common/dialogkit.h"
#include "common/docnumbers.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/detail.h"
#include "lookup/numsuch.h"
#include "print/anmaske30.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "print/printoptions.h"
#include "print/walk.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/jobcontext.h"
#include "state/labeltexts.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

const OfferKind kOffer = {"A", "Ausdruck Angebot", "Ausdruck eines Angebots", "Angebots-Nummer",
                          "Noch ein Angebot J/N", "H2000", "H2001", "H2307", "H2002", "H2003",
                          "A", "ANR", "ADAT", "Angebot", "euro1", "V710", "A", "A-", true};
const OfferKind kBillOfQuantities = {"L", "Ausdruck LV", "Ausdruck eines Leistungsverzeichnisses", "LV-Nummer",
                                     "Noch ein LV J/N", "H2200", "H2201", "H2207", "H2202", "H2203",
                                     "L", "LNR", "LDAT", "LV", "euro9", "V720", "LV", "LV-", false};

std::string joinClosingLines(const std::array<std::string, 4>& lines) {
    std::string joined;
    for (std::size_t n = 0; n < lines.size(); ++n) joined += (n ? " " : "") + xb::alltrim(lines[n]);
    return xb::padr(joined, 254);
}

std::array<double, 3> printerColumns(const std::string& dauswahl, const std::string& dauswahl2,
                                     const std::string& dauswahl3, const std::array<double, 3>& places) {
    std::array<double, 3> at{};
    std::size_t next = 0;
    const std::string* shown[] = {&dauswahl, &dauswahl2, &dauswahl3};
    for (std::size_t n = 0; n < 3; ++n)
        if (*shown[n] == "J") at[n] = places[next++];
    return at;
}

void printerFields(ui::GetList& gl, double row, const std::array<double, 3>& places, double offset, bool pdfRule) {
    PrintOptions& p = g<PrintOptions>();
    const std::array<double, 3> at = printerColumns(p.dauswahl, p.dauswahl2, p.dauswahl3, places);
    std::string* printers[] = {&p.drucker1, &p.drucker2, &p.drucker3};
    for (std::size_t n = 0; n < 3; ++n) {
        if (at[n] == 0) continue;
        gl.text(row, at[n], "Drucker " + std::to_string(n + 1));
        ui::Item& field = gl.get(row + g<Workstation>().hz, at[n] + offset,
                                 ui::anchor(*printers[n], "drucker" + std::to_string(n + 1)), "!!!!!!!!");
        if (n == 0 && pdfRule) field.withValid([] { return pdfdrucker(); });
    }
}

bool openSettingsShared(int no, const char* table) {
    dbf::WorkArea& a = dbf::workspace().select(no);
    a.close();
    g<Network>().netstatus = netopen(table, "S", 0, g<Network>().netdf, g<Folders>().stpfad);
    if (!g<Network>().netstatus || !a.used()) {
        a.close();
        return false;
    }
    a.goTop();
    return true;
}

bool writeSettingsLocked(int no, const char* table, const std::function<void(dbf::WorkArea&)>& write) {
    const KeepSelected keep;
    if (!openSettingsShared(no, table)) return false;
    bool written = false;
    {
        const RecordLock lock;
        if (lock.held()) {
            write(dbf::workspace().area(no));
            dbf::workspace().area(no).commit();
            written = true;
        }
    }
    zuneu(no);
    return written;
}

bool numbered(const std::string& epos) { return !xb::alltrim(xb::left(epos, 7)).empty(); }

namespace {

// The values one call carries from pass to pass, and those of the current pass.
struct OfferVars {
    // Once per call, then as the user left them.
    std::string autopos = "J", oart = "J", kurz = "N", seite1 = "E", mitlang = "N";
    std::array<std::string, 4> ntdf;
    std::string standardForm, euroForm;
    double skdf2 = 30;
    xb::Date skdat2;
    std::string antwort = "J";
    // Per pass.
    std::string lz, mitust = "J", formular = std::string(8, ' '), druckformdf, xpform, annummer, kdnr;
    std::string projekt, projekt2;
    double vorgang = 0, sumsatz = 0, ustzdf = 0;
    xb::Date datumdf;
};

std::string jobText(double job) { return xb::alltrim(xb::str(job, 10, 0)); }

// The firm settings of the printout, read once per call. False when a table the
// printout needs could not be opened (the opener has said why).
bool readSettings(const OfferKind& kind, OfferVars& v) {
    const KeepSelected keep;
    dbf::Workspace& ws = dbf::workspace();
    // Shared: every workstation reads these switches at the same time.
    if (!openSettingsShared(area::FIKONST7, "FIKONST7")) return false;
    {
        const dbf::WorkArea& k7 = ws.area(area::FIKONST7);
        printDefaults(k7);
        const std::string form = xb::alltrim(fieldText(k7, kind.formSetting));
        v.standardForm = kind.baseForm;
        v.euroForm = kind.euroForm;
        if (!form.empty()) {
            v.euroForm = form;
            if (kind.offer) v.standardForm = form;
        }
        v.autopos = fieldText(k7, "V809");
        v.oart = fieldText(k7, "V807");
    }
    ws.area(area::FIKONST7).close();
    if (kind.offer) {
        v.skdf2 = openSettingsShared(area::FIKONST1, "FIKONST1") ? fieldNumber(ws.area(area::FIKONST1), "SK2") : 30;
        ws.area(area::FIKONST1).close();
        if (!openSettingsShared(area::FIKONST8, "FIKONST8")) return false;
        g<PrintOptions>().meldungdf = fieldNumber(ws.area(area::FIKONST8), "MELDUNG");
        ws.area(area::FIKONST8).close();
    }
    v.skdat2 = g<Session>().arbdatum + static_cast<int>(v.skdf2);
    if (!openSettingsShared(area::FIKONST3, "FIKONST3")) return false;
    const dbf::WorkArea& k3 = ws.area(area::FIKONST3);
    v.kurz = fieldText(k3, "AFIKO5");
    v.seite1 = k3.hasField("AFIKO3") ? fieldText(k3, "AFIKO3") : "N";
    if (xb::alltrim(v.seite1).empty()) v.seite1 = "E";
    for (int n = 1; n <= 4; ++n) v.ntdf[static_cast<std::size_t>(n - 1)] = fieldText(k3, "NT" + std::to_string(n));
    if (k3.hasField("AFIKO1")) g<Session>().firma1 = fieldText(k3, "AFIKO1");
    ws.area(area::FIKONST3).close();
    v.mitlang = g<PrintOptions>().amitlang;
    return true;
}

// The job dialog: the job field runs the job picker, which opens the document in
// work area 8. Answers whether it was confirmed with a job.
bool jobDialog(const OfferKind& kind) {
    g<DialogState>().wnr = kind.jobHelp;
    g<DocumentContext>().wnr1 = kind.browseHelp;
    g<DocumentContext>().wnr7 = kind.noticeHelp;
    g<DocumentContext>().vor = kind.vor;
    g<DialogState>().titelzeile = kind.title;
    g<JobContext>().kundenname = "Eingabe Auftragsnummer/Suchbegriff" + std::string(40, ' ');
    g<JobContext>().datumdf = g<Session>().arbdatum;
    dbf::workspace().select(area::VORDAT);
    if (dbf::workspace().area(area::VORDAT).used()) dbf::workspace().area(area::VORDAT).setOrder(1);
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    standardFrame(gl, kind.frame1, " ", g<Workstation>().w_rahmtext3, 2);
    gl.text(8, 5, "Auftrags-Nummer");
    gl.get(8 + hz, 30, ui::anchor(g<Session>().nummerdf, "nummerdf"), "99999").withValid([] {
        return numsuch(g<Session>().nummerdf).fieldAccepts();
    });
    if (!kind.offer) {
        gl.text(9.5, 5, "Datum");
        gl.get(9.5 + hz, 30, ui::anchor(g<JobContext>().datumdf, "datumdf"));
    }
    frameButtons(gl);
    const bool confirmed = ReadGuiPGDN(gl, kind.title);
    if (!confirmed || g<DialogState>().esca) {
        g<DialogState>().esca = true;
        return false;
    }
    return g<Session>().nummerdf != 0 && dbf::workspace().area(area::DOCUMENT).used();
}

}  // namespace

// The job's record in VORDAT, found again by its number: another workstation may have
// removed it since the dialog.
bool jobStillThere() {
    dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    if (job.used()) {
        job.setOrder(1);
        if (job.seek(xb::Value(g<Session>().nummerdf, 0))) return true;
    }
    nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
         {"Auftrag " + jobText(g<Session>().nummerdf) + " ist nicht mehr in der Auftragsliste",
          "Der Ausdruck wird abgebrochen"});
    return false;
}

namespace {

// The job's values for the header-page dialog and the header, from the records the
// picker left current.
void takeJob(const OfferKind& kind, OfferVars& v) {
    const dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    const dbf::WorkArea& customer = dbf::workspace().area(area::PERSDAT);
    // The number field is as wide as the job master keeps it: what is printed is stored.
    const int width = job.structure()[static_cast<std::size_t>(job.fieldPos(kind.numberField) - 1)].len;
    v.annummer = xb::padr(jobDocumentNumber(fieldText(job, kind.numberField), kind.numberPrefix, fieldNumber(job, "VORGANG")),
                          static_cast<std::size_t>(width));
    v.vorgang = fieldNumber(job, "VORGANG");
    v.projekt = fieldText(job, "PROJEKT");
    v.projekt2 = job.hasField("PROJEKT2") ? fieldText(job, "PROJEKT2") : "";
    v.sumsatz = job.hasField("SUMSATZ") ? fieldNumber(job, "SUMSATZ") : 0;
    v.ustzdf = kind.offer ? fieldNumber(job, "USTZ") : 0;
    v.mitust = v.ustzdf != 0 ? "J" : "N";
    v.kdnr = customer.used() && !customer.eof() ? fieldText(customer, "PERSNR") : "";
    g<Session>().persnrdf = xb::val(v.kdnr).value;
    g<FirmSettings>().valutadf = "EUR";
    v.lz = g<PrintOptions>().alz;
    v.datumdf = kind.offer ? g<Session>().arbdatum : g<JobContext>().datumdf;
    v.formular = std::string(8, ' ');
    v.druckformdf = xb::padr(kind.offer ? v.standardForm : std::string(kind.baseForm), 8);
    const LabelTexts& t = g<LabelTexts>();
    if (kind.offer)
        v.xpform = xb::alltrim(t.masktex31a).empty() ? xb::padr("Angebot", 30) : xb::padr(t.masktex31a, 30);
    else
        v.xpform = xb::alltrim(t.masktex39).empty() ? xb::padr("Leistungsverzeichnis", 30) : xb::padr(t.masktex39a, 30);
    mitbildwahl(false);
}

// The header-page dialog. Answers whether it was confirmed.
bool headerDialog(const OfferKind& kind, OfferVars& v) {
    PrintOptions& p = g<PrintOptions>();
    g<DialogState>().wnr = kind.paramHelp;
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    standardFrame(gl, kind.frame1, " ", g<Workstation>().w_rahmtext3, 2);
    gl.text(2, 100, "Memo:");
    auto letters = [&](double row, double lcol, double ecol, const char* caption, std::string& var,
                       const char* name, const char* allowed) {
        gl.text(row, lcol, caption);
        gl.get(row + hz, ecol, ui::anchor(var, name), "!").withValid(oneOf(var, allowed));
    };
    gl.text(8, 5, "Auftrags-Nummer");
    gl.text(8, 30, jobText(g<Session>().nummerdf));
    gl.text(8, 57, g<JobContext>().kundenname);
    gl.text(9.5, 5, kind.numberCaption);
    gl.get(9.5 + hz, 30, ui::anchor(v.annummer, "annummer"), "@K");
    if (kind.offer) {
        gl.text(9.5, 63, "Datum");
        gl.get(9.5 + hz, 75, ui::anchor(v.datumdf, "datumdf"));
    }
    gl.text(9.5, 100, "Formulartitel");
    if (g<FirmSettings>().isxpform)
        gl.get(9.5 + hz, 125, ui::anchor(v.xpform, "xpform"));
    else
        gl.text(9.5, 125, v.xpform);
    letters(11, 5, 30, "verkürzte Ausgabe", v.kurz, "kurz", "JNE");
    letters(11, 38, 57, "Lohn", v.lz, "lz", "JN");
    letters(11, 63, 90, "mit Art.nummer", v.oart, "oart", "JN");
    letters(11, 100, 125, "automat. Pos.nummern", v.autopos, "autopos", "JN");
    gl.text(12.5, 5, "Druckanzahl");
    gl.get(12.5 + hz, 30, ui::anchor(p.kopiezahl, "kopiezahl"), "99").withValid([] { return kopiezahlwahl(true); });
    gl.text(12.5, 38, "Schacht");
    gl.get(12.5 + hz, 57, ui::anchor(p.schacht, "schacht"), "!").withValid([] { return schachtwahl(true); });
    letters(12.5, 63, 90, "mit Langtext", v.mitlang, "mitlang", "JN");
    if (kind.offer) {
        letters(12.5, 100, 125, "mit USt J/N", v.mitust, "mitust", "JN");
        gl.text(12.5, 140, "Ust-Satz");
        gl.get(12.5 + hz, 155, ui::anchor(v.ustzdf, "ustzdf", 1), "99.9");
    }
    gl.text(14, 5, "Formular");
    gl.text(14, 20, v.druckformdf);
    gl.text(14, 38, kind.offer ? "mit Kopfbild J/N/P" : "mit Kopfbild");
    gl.get(14 + hz, 57, ui::anchor(p.mitbild, "mitbild"), "!").withValid([] { return mitbildwahl(true); });
    g<FrameState>().mfilter = "N";
    letters(14, 63, 90, "nur markierte Sätze J/N", g<FrameState>().mfilter, "mfilter", "JN");
    gl.text(14, 100, "Sonderformular");
    gl.get(14 + hz, 125, ui::anchor(v.formular, "formular"));
    printerFields(gl, 15.5, {5, 63, 100}, 10, true);
    letters(17, 5, 30, "zusätzlich in PDF J/N", p.pdfdrucken, "pdfdrucken", "JN");
    gl.text(20, 5, "Auf Wunsch Eingabe von max. vier Nachtextzeilen (max. je 96 Z.)");
    for (std::size_t n = 0; n < 4; ++n)
        gl.get(21.5 + 1.5 * static_cast<double>(n) + hz, 5, ui::anchor(v.ntdf[n], "ntdf" + std::to_string(n + 1)));
    if (kind.offer) {
        gl.text(29, 5, "Angebotsbindung bis");
        gl.get(29 + hz, 30, ui::anchor(v.skdat2, "skdat2"));
    }
    const double row = g<Workstation>().wrow - 2 - g<Workstation>().vv;
    okCancelButtons(gl, row);
    if (!kind.offer)
        gl.button(row, 2 * (g<Workstation>().button1 + 3), "Detail", [](ui::Dialog&) { detail(); },
                  g<Workstation>().button1);
    closingText(gl);
    const bool confirmed = ReadGuiPGDNunfit(gl, kind.title);
    p.sformular = v.formular;
    if (!confirmed || g<DialogState>().esca) {
        g<DialogState>().esca = true;
        return false;
    }
    return true;
}

// The pass variables of the print walk from the dialog's answers.
PassVars passFor(const OfferKind& kind, const OfferVars& v) {
    PassVars c = walkInput();
    c.vvar = "DR";
    c.kurz = v.kurz, c.lz = v.lz, c.oart = v.oart, c.mitlang = v.mitlang, c.seite1 = v.seite1;
    c.mfilter = g<FrameState>().mfilter;
    c.mitust = v.mitust, c.ustzdf = v.ustzdf;
    c.skzeige = "N";
    c.vor = kind.vor;
    c.pheader = true;
    if (kind.offer) c.al_skdat2 = v.skdat2;
    return c;
}

// Numbers the positions when asked and none is numbered yet; the numbering closes the
// document, which is opened again. False when it cannot be opened again.
bool numberPositions(const OfferVars& v) {
    if (v.autopos != "J") return true;
    dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
    for (doc.goTop(); !doc.eof(); doc.skip())
        if (numbered(fieldText(doc, "EPOS"))) return true;
    doc.goTop();
    g<DocumentContext>().auto_ = true;
    const double job = g<Session>().nummerdf;
    g<DialogState>().esca = false;
    callAction("vornum");
    g<Session>().nummerdf = job;
    if (!dbf::workspace().area(area::DOCUMENT).used() && !aopen()) return false;
    dbf::workspace().area(area::DOCUMENT).goTop();
    return true;
}

}  // namespace

void positionCustomer() {
    dbf::WorkArea& customer = dbf::workspace().area(area::PERSDAT);
    if (customer.used() && customer.orderCount() > 0) {
        customer.setOrder(1);
        customer.seek(xb::Value(g<Session>().persnrdf, 0));
    }
}

namespace {

// The header record from the customer, the letterhead and the dialog's answers.
bool writeHeader(const OfferKind& kind, const OfferVars& v) {
    if (!letterhead()) return false;
    if (!emptyPrintTables()) {
        zuneu(area::PSFIRMA);
        return false;
    }
    dbf::WorkArea& h = dbf::workspace().area(area::PRINT_HEADER);
    addressBlock(h);
    letterheadLines(h);
    DocumentHeader d;
    d.firmtext = g<FirmSettings>().firmtext;
    d.t_vorgang = kind.offer ? g<LabelTexts>().masktex31 : g<LabelTexts>().masktex39;
    d.annummer = v.annummer;
    d.auftrag = v.vorgang;
    d.kdnr = v.kdnr;
    d.datum = v.datumdf;
    d.projekt = v.projekt;
    d.projekt2 = v.projekt2;
    d.pform = v.xpform;
    // The closing lines as confirmed: the joined text never says other than NT1 to NT4.
    d.nachtext = joinClosingLines(v.ntdf);
    d.ntdf = v.ntdf;
    documentHeader(h, d);
    if (kind.offer) putField(h, "SKDAT2", xb::Value(v.skdat2));
    else putField(h, "LVTEXT", xb::Value(std::string("_________.___")));
    h.commit();
    zuneu(area::PSFIRMA);
    return true;
}

// Status, number and date of the printed document in the job's record.
void writeBack(const OfferKind& kind, const OfferVars& v) {
    if (!jobStillThere()) return;
    const KeepSelected keep;
    dbf::WorkArea& job = dbf::workspace().select(area::VORDAT);
    const RecordLock lock;
    if (!lock.held()) return;
    job.fieldPut(kind.statusField, xb::Value(std::string("D")));
    job.fieldPut(kind.dateField, xb::Value(v.datumdf));
    job.fieldPut(kind.numberField, xb::Value(v.annummer));
    job.commit();
}

// The print run of one document. False when the printout is to end at once.
bool printRun(const OfferKind& kind, OfferVars& v) {
    PrintPass forms;
    forms.druckformular = forms.druckformular0 = forms.druckformular1 = forms.druckformular2 =
        kind.offer ? xb::alltrim(v.druckformdf) : std::string(kind.baseForm);
    forms.druckformular5 = forms.druckformular6 = forms.druckformular7 = forms.druckformular8 =
        kind.offer ? xb::alltrim(v.druckformdf) : v.euroForm;
    specialForm(v.formular, forms);
    forms.trnrdf = kind.offer ? "AN" : "LV";
    forms.annummer = v.annummer;
    forms.ctarget2 = std::string(kind.target) + "K";

    if (!jobStillThere()) return false;
    if (!numberPositions(v)) return false;
    if (!jobStillThere()) return false;
    positionCustomer();
    dbf::workspace().select(area::DOCUMENT).goTop();

    const std::string job = jobText(g<Session>().nummerdf);
    PrintOptions& p = g<PrintOptions>();
    p.ctarget = std::string(kind.target) + job;
    p.dokname1 = std::string(kind.target) + job;
    const std::string label = kind.offer ? g<LabelTexts>().masktex31 : g<LabelTexts>().masktex39;
    p.cbetreff = xb::alltrim(label) + " " + kind.vor + job + " vom: " + dtoc4(v.datumdf);
    p.persnrdff = g<Session>().persnrdf;
    p.rkopie = "N";
    g<DocumentContext>().vorselect = area::DOCUMENT;
    g<DocumentContext>().vor = kind.vor;
    g<DocumentContext>().mitust = v.mitust;

    PassVars c = passFor(kind, v);
    if (v.sumsatz != 0) {
        const Balancing b = anmaske30("xx", c);
        if (!b.vzielsumme) return false;
        c.m_diff = b.m_diff;
        c.sdopp = 2;
    }
    positionCustomer();
    if (!writeHeader(kind, v)) return false;
    g<Session>().drzahl = 1;
    firmpruef();
    WalkOutcome out;
    if (p.kopiezahl >= 1) {
        dbf::workspace().select(area::DOCUMENT).goTop();
        out = anmaske1(c, forms);
    }
    zuneu(area::PRINT_LINES, area::PRINT_HEADER);
    g<Session>().persnrdf = p.persnrdff;
    if (out.printed) writeBack(kind, v);
    zuneu(area::DOCUMENT);
    p.druckseite = p.druckseit2 = 0;
    return true;
}

}  // namespace

void printOffers(const OfferKind& kind) {
    g<DialogState>().esca = false;
    g<Workstation>().w_rahmtext1 = kind.frame1;
    g<Workstation>().w_rahmtext2 = " ";
    g<Session>().uverz = kind.offer ? g<Folders>().angpfad : g<Folders>().lvzpfad;
    g<DocumentContext>().vor = kind.vor;
    const PrintOptionsGuard guard;
    OfferVars v;
    if (!readSettings(kind, v)) return;
    DocumentContext& d = g<DocumentContext>();
    g<Session>().nummerdf = 0;
    if (kind.offer && xb::upper(g<FrameState>().kundenfirma) == "T") g<Session>().nummerdf = 10002;
    if (d.num) g<Session>().nummerdf = d.numdf;
    while (v.antwort == "J") {
        if (!jobDialog(kind)) return;
        takeJob(kind, v);
        if (!headerDialog(kind, v)) return;
        if (!printRun(kind, v)) return;
        if (d.isaufcopy) {
            v.antwort = "N";
        } else {
            g<DialogState>().wnr = kind.questionHelp;
            v.antwort = "J";
            if (!askAgain(v.antwort, kind.question, 3 + g<Workstation>().hz, 28, kind.title)) {
                g<DialogState>().esca = true;
                return;
            }
        }
        zuneu(area::DOCUMENT);
    }
    d.num = false;
    g<FrameState>().mfilter = "N";
}

}  // namespace veq
