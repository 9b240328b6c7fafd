// The delivery note of a job's document: the kind, job and date, the header page with
// the print options, the engine, and the number, date and status recorded in the job
// master once the delivery note exists.
#include "print/liefer.h"

#include "common/dialogkit.h"
#include "common/notemarker.h"
#include "common/format.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/numsuch.h"
#include "common/printoutnames.h"
#include "print/belegdatum.h"
#include "print/liefmask.h"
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
#include "state/jobcontext.h"
#include "state/labeltexts.h"
#include "state/printoptions.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kDeliveryTitle = "Ausdruck Lieferschein";

struct LieferVars {
    LiefOptions o;
    LiefHeader h;
    std::string mitlang, vor;
};

// The firm settings of the delivery note. False when a table could not be opened.
bool readSettings(LieferVars& v) {
    const KeepSelected keep;
    dbf::Workspace& ws = dbf::workspace();
    PrintOptions& p = g<PrintOptions>();
    if (!openSettingsShared(area::FIKONST5, "FIKONST5")) return false;
    {
        const dbf::WorkArea& k5 = ws.area(area::FIKONST5);
        if (k5.hasField("RFIKO1")) g<Session>().firma1 = fieldText(k5, "RFIKO1");
        v.o.kurz = fieldText(k5, "RFIKO8");
    }
    ws.area(area::FIKONST5).close();
    const int width = std::max(1, static_cast<int>(80 + g<RunState>().f1 - g<FirmSettings>().rand));
    v.h.ntdf.fill(std::string(static_cast<std::size_t>(width), ' '));
    if (!openSettingsShared(area::FIKONST7, "FIKONST7")) return false;
    {
        const dbf::WorkArea& k7 = ws.area(area::FIKONST7);
        if (!xb::alltrim(fieldText(k7, "V851")).empty()) p.pdfdrucken = fieldText(k7, "V851");
        p.mitbild = xb::left(fieldText(k7, "V705"), 1);
    }
    ws.area(area::FIKONST7).close();
    v.o.lz = p.rlz;
    v.mitlang = p.rmitlang;
    v.o.markzeichen = g<FirmSettings>().markzeichen;
    p.kopiezahl = 1;
    return true;
}

// The document of the kind and job of the dialog is the one open in work area 8.
bool documentOfJob(const std::string& vor, double job) {
    const dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
    return doc.used() && xb::upper(doc.alias()) == xb::upper(xb::alltrim(vor)) + wholeNumberRounded(job);
}

// The first dialog: kind, job and date. From the editor the editor's document is the
// one printed: kind and job are shown, only the date is asked. Answers whether it was
// confirmed with the document of that job open.
bool firstDialog(LieferVars& v, LieferFrom from) {
    DocumentContext& d = g<DocumentContext>();
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    standardFrame(gl, "Ausdruck eines Lieferscheins", " ", g<Workstation>().w_rahmtext3, 2);
    gl.text(8, 5, "Datei V/A/R");
    gl.text(9.5, 5, "Auftrags-Nummer");
    if (from == LieferFrom::Menu) {
        gl.get(8 + hz, 30, ui::anchor(d.vor, "vor"), "!").withValid(oneOf(d.vor, "VAR"));
        gl.get(9.5 + hz, 30, ui::anchor(g<Session>().nummerdf, "nummerdf"), "99999").withValid([] {
            numsuch(g<Session>().nummerdf);
            return true;
        });
    } else {
        gl.text(8, 30, d.vor);
        gl.text(9.5, 30, wholeNumberRounded(g<Session>().nummerdf));
    }
    gl.text(9.5, 45, "Datum");
    gl.get(9.5 + hz, 55, ui::anchor(v.h.datumdf, "datumdf"));
    frameButtons(gl);
    const bool confirmed = ReadGui(gl, kDeliveryTitle);
    if (!confirmed || g<DialogState>().esca) {
        g<DialogState>().esca = true;
        return false;
    }
    if (from == LieferFrom::Menu) {
        // Confirmed before the picker ran for the number shown: it runs now, so that
        // nothing is written to a job the soft seek merely stopped at.
        if (!documentOfJob(d.vor, g<Session>().nummerdf) && !numsuch(g<Session>().nummerdf).picked()) return false;
        d.vorselect = area::DOCUMENT;
    }
    v.vor = d.vor;
    return jobStillThere();
}

void takeJob(LieferVars& v) {
    const dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    v.h.projekt = fieldText(job, "PROJEKT");
    v.h.projekt2 = job.hasField("PROJEKT2") ? fieldText(job, "PROJEKT2") : "";
    g<Session>().persnrdf = xb::val(fieldText(job, "PERSNR")).value;
    positionCustomer();
}

// The header-page dialog. Answers whether it was confirmed.
bool headerDialog(LieferVars& v) {
    PrintOptions& p = g<PrintOptions>();
    g<DialogState>().wnr = "H2801";
    g<DialogState>().esca = false;
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    standardFrame(gl, "Ausdruck eines Lieferscheins", " ", g<Workstation>().w_rahmtext3, 2);
    noteMarker(gl, 2, 100, false);
    auto letters = [&](double row, double lcol, double ecol, const char* caption, std::string& var,
                       const char* name) {
        gl.text(row, lcol, caption);
        gl.get(row + hz, ecol, ui::anchor(var, name), "!").withValid(oneOf(var, "JN"));
    };
    gl.text(8.5, 5, "Datei V/A/R");
    gl.text(8.5, 30, v.vor);
    gl.text(10, 5, "Auftrags-Nummer");
    gl.text(10, 30, xb::str(g<Session>().nummerdf, 5, 0));
    gl.text(10, 45, "Datum");
    gl.text(10, 55, dtoc4(v.h.datumdf));
    gl.text(10, 75, g<JobContext>().kundenname);
    gl.text(10, 120, "Formulartitel");
    if (g<FirmSettings>().isxpform)
        gl.get(10 + hz, 135, ui::anchor(v.h.pform, "xpform"));
    else
        gl.text(10, 135, v.h.pform);
    gl.text(11.5, 5, "Lieferschein Nr.");
    gl.get(11.5 + hz, 30, ui::anchor(v.h.annummer, "annummer"), "@K");
    gl.text(13, 5, "Druckanzahl");
    gl.get(13 + hz, 30, ui::anchor(p.kopiezahl, "kopiezahl"), "@U 99");
    gl.text(13, 45, "Schacht");
    gl.get(13 + hz, 55, ui::anchor(p.schacht, "schacht"), "!").withValid([] { return schachtwahl(true); });
    static constexpr double places[] = {5, 45, 75};
    std::string* printers[] = {&p.drucker1, &p.drucker2, &p.drucker3};
    const std::string* offered[] = {&p.dauswahl, &p.dauswahl2, &p.dauswahl3};
    std::size_t place = 0;
    for (std::size_t n = 0; n < 3; ++n) {
        if (*offered[n] != "J") continue;
        const double at = places[place++];
        gl.text(14.5, at, "Drucker " + std::to_string(n + 1));
        ui::Item& field =
            gl.get(14.5 + hz, n == 0 ? 30 : at + 10, ui::anchor(*printers[n], "drucker" + std::to_string(n + 1)),
                   "!!!!!!!!");
        if (n == 0) field.withValid([] {
            pdfdrucker();
            return true;
        });
    }
    g<FrameState>().mfilter = "N";
    v.o.mitalt = "N";
    letters(16, 5, 30, "Kurzausgabe", v.o.kurz, "kurz");
    letters(16, 45, 67, "mit Alternativartikel J/N", v.o.mitalt, "mitalt");
    gl.text(16, 75, "mit Kopfbild J/N/P");
    gl.get(16 + hz, 95, ui::anchor(p.mitbild, "mitbild"), "!").withValid([] { return mitbildwahl(true); });
    letters(17.5, 5, 30, "nur markierte Sätze J/N", g<FrameState>().mfilter, "mfilter");
    letters(17.5, 45, 67, "zusätzlich in PDF J/N", p.pdfdrucken, "pdfdrucken");
    letters(19, 5, 30, "Lohnsätze ausgeben J/N", v.o.lz, "lz");
    letters(19, 45, 67, "mit Langtext", v.mitlang, "mitlang");
    gl.text(20.5, 5, "Auf Wunsch Eingabe von max. vier Nachtextzeilen");
    for (std::size_t n = 0; n < 4; ++n)
        gl.get(22 + 1.5 * static_cast<double>(n) + hz, 5, ui::anchor(v.h.ntdf[n], "ntdf" + std::to_string(n + 1)));
    okCancelButtons(gl, g<Workstation>().wrow - 1 - g<Workstation>().vv);
    closingText(gl);
    const bool confirmed = ReadGuiPGDN(gl, kDeliveryTitle);
    if (!confirmed || g<DialogState>().esca) {
        g<DialogState>().esca = true;
        return false;
    }
    v.o.mfilter = g<FrameState>().mfilter;
    return true;
}

// Number, date and status of the delivery note in the job's record: the record the
// job was found on (the caller's in a sale).
void writeBack(const LieferVars& v, LieferFrom from) {
    if (from != LieferFrom::Sale && !jobStillThere()) return;
    const KeepSelected keep;
    dbf::WorkArea& job = dbf::workspace().select(area::VORDAT);
    if (!job.used() || job.eof()) return;
    const RecordLock lock;
    if (!lock.held()) return;
    job.fieldPut("LSNR", xb::Value(v.h.annummer));
    job.fieldPut("LSDAT", xb::Value(v.h.datumdf));
    job.fieldPut("LS", xb::Value(std::string("D")));
    job.commit();
}

void printRun(LieferVars& v, LieferFrom from) {
    DocumentContext& d = g<DocumentContext>();
    PrintOptions& p = g<PrintOptions>();
    const std::string number = xb::alltrim(v.h.annummer);
    const std::string lsnummer = xb::left(number, 2) == "LS" ? number.substr(2) : number;
    d.lsnummer = lsnummer;
    // The mail step looks for the PDF under the name it was written under.
    p.dokname1 = ctargetpruef(jobPrintoutName(JobPrintout::DeliveryNote, lsnummer));
    p.persnrdff = g<Session>().persnrdf;
    const int altselect = static_cast<int>(d.vorselect);
    // The delivery note states its date and writes it into the job.
    if (!belegdatumGueltig(v.h.datumdf, "Datum")) {
        g<DialogState>().esca = true;
        return;
    }
    dbf::WorkArea& doc = dbf::workspace().select(altselect);
    doc.goTop();
    if (liefmask(altselect, v.o, v.h)) writeBack(v, from);
    if (g<DialogState>().esca) {
        p.druckseite = p.druckseit2 = 0;
        g<Session>().drzahl = static_cast<int>(g<PrintOptions>().druck);
    }
    dbf::workspace().select(altselect);
    d.num = false;
}

void run(double nummerdf, LieferFrom from) {
    DocumentContext& d = g<DocumentContext>();
    g<Session>().uverz = g<Folders>().angpfad;
    g<Workstation>().w_rahmtext1 = "Ausdruck eines Lieferscheins";
    g<Workstation>().w_rahmtext2 = " ";
    g<DialogState>().esca = false;
    const PrintOptionsGuard guard;
    const DetailKey f9;
    LieferVars v;
    v.h.projekt = std::string(20, ' ');
    if (!readSettings(v)) return;
    g<Session>().nummerdf = nummerdf == 0 ? d.numdf : nummerdf;
    v.h.datumdf = g<Session>().arbdatum;
    g<Session>().faktart = "K";
    if (from == LieferFrom::Menu) g<JobContext>().kundenname.clear();
    const LabelTexts& t = g<LabelTexts>();
    v.h.pform = xb::alltrim(t.masktex35).empty() ? xb::padr("Lieferschein", 30) : xb::padr(t.masktex35a, 30);
    dbf::WorkArea& job = dbf::workspace().select(area::VORDAT);
    if (job.used()) job.setOrder(1);
    g<DialogState>().wnr = "H2800";
    d.wnr7 = "H2807";
    g<DialogState>().titelzeile = kDeliveryTitle;
    v.vor = d.vor;
    if (from != LieferFrom::Sale) {
        if (!firstDialog(v, from)) return;
        takeJob(v);
    } else {
        v.h.projekt2.clear();
    }
    const int altselect = static_cast<int>(d.vorselect);
    if (altselect < 1 || !dbf::workspace().area(altselect).used()) return;
    v.h.nummerdf = g<Session>().nummerdf;
    v.h.annummer = "LS-" + xb::str(g<Session>().nummerdf, 5, 0);
    dbf::workspace().select(altselect);
    if (!headerDialog(v)) return;
    printRun(v, from);
}

}  // namespace

void liefer(double nummerdf, LieferFrom from) {
    const DocumentContext& d = g<DocumentContext>();
    if (d.bvt || d.sof) from = LieferFrom::Sale;
    run(nummerdf, from);
    // The document the picker opened for the menu's delivery note is not held on.
    if (from == LieferFrom::Menu) zuneu(area::DOCUMENT);
}

}  // namespace veq
