// The print entry, its run plan, the form naming and the one-printer list print.
#include <filesystem>

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/pkorval.h"
#include "print/printerf.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "xb/text.h"

namespace veq {

// Case counts here, so callers that read user input convert it to upper case first. An empty text
// matches no letter, so a blank option falls to a caller's last branch.
bool beginsWith(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && text.substr(0, start.size()) == start;
}

// Trimmed and upper-cased, so "leer" and "---" padded to eight characters both count; a blank name
// does not.
bool keinDrucker(std::string_view name) {
    const std::string n = xb::upper(xb::alltrim(name));
    return beginsWith(n, "---") || beginsWith(n, "LEER");
}

// Only the whole word "PDF" in DRUCKNAME yields "PDF"; "PDF 2" yields the EDR field. rrdruck1
// compares the result with exactly this word.
std::string machinePrinter(std::string_view drucknameField, std::string_view edrField) {
    if (xb::upper(xb::alltrim(drucknameField)) == "PDF") return "PDF";
    return xb::alltrim(edrField);
}

// Replaces one character by one, so the length stays: "12/3 a" becomes "12_3_a". Cleaning a name
// twice changes nothing, but a full path would lose its separators and drive colon.
std::string ctargetpruef(std::string_view xtarget) {
    static constexpr std::string_view bad = "/\\,.:;?\"% ";
    std::string out(xtarget);
    for (char& c : out)
        if (bad.find(c) != std::string_view::npos) c = '_';
    return out;
}

namespace {

// The engine: the run sequence on the printout's report object.
class EngineRuntime : public ReportRuntime {
public:
    char run(RRREPORT& rep, const ReportRun& r) override {
        rep.setFormName(r.formName);
        rep.Create(r.form, xb::Value(), r.dest);
        rep.setPrinter(r.printer);
        rep.setDataDir(r.dataDir);
        // Page numbers of 0 leave the report's own range untouched; rrdruck1 relies on this with
        // its 0, 0.
        if (r.beginPage > 0) rep.setBeginPage(r.beginPage);
        if (r.endPage > 0) rep.setEndPage(r.endPage);
        rep.setCopies(r.copies);
        if (r.errorsOff) rep.setDisplayErrors(xb::Value(0));
        if (!r.outputFile.empty()) rep.setOutputFile(r.outputFile);
        rep.setArchival(g<PrintOptions>().archivpdf);
        rep.RunReport(r.mode);
        // An 'N' without a delivery is turned into 'V', because PrintRun::run takes 'N' alone as
        // success. The status has to be read before Destroy ends the report.
        const char status = rep.lastStatus() == 'N' && !rep.lastDelivered() ? 'V' : rep.lastStatus();
        rep.Destroy();
        return status;
    }
};

EngineRuntime& engine() {
    static EngineRuntime e;
    return e;
}

// Null stands for the built-in engine. The pointer is not owned: whoever sets a runtime keeps it
// alive until another one is set.
ReportRuntime* current = nullptr;

// The print options a printout that did not print puts back.
struct KeptPrinters {
    // Covers just the options listed here; other print options that rrdruck sets, such as rrwpfad,
    // datapfad and ctarget, keep their new values after a print that was given up.
    std::string drucker1, drucker2, drucker3, schacht;
    double kopiezahl;
    static KeptPrinters keep() {
        return {g<PrintOptions>().drucker1, g<PrintOptions>().drucker2, g<PrintOptions>().drucker3, g<PrintOptions>().schacht, g<PrintOptions>().kopiezahl};
    }
    void restore() const {
        g<PrintOptions>().drucker1 = drucker1;
        g<PrintOptions>().drucker2 = drucker2;
        g<PrintOptions>().drucker3 = drucker3;
        g<PrintOptions>().schacht = schacht;
        g<PrintOptions>().kopiezahl = kopiezahl;
    }
};


// "J" becomes "D" and "N" becomes "P"; anything else, blank included, passes through unchanged as
// the destination.
std::string destination(const std::string& vorschau) {
    if (beginsWith(vorschau, "J")) return "D";
    if (beginsWith(vorschau, "N")) return "P";
    return vorschau;
}

// A form path with the program drive in front of a folder that names none.
std::string withDrive(const std::string& folder, const std::string& file) {
    // The second character decides: with the program drive "F", the folder "\forms\" becomes
    // "F:\forms\", while "C:\forms\" stays as it is.
    const bool hasDrive = xb::substr(folder, 2, 1) == ":";
    return (hasDrive ? std::string() : g<Network>().plwdf + ":") + folder + file;
}

// Compares the files on disk, not the spelling of their paths. With the error code overload a
// target that doesn't exist yet gives false instead of an exception.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(os::native(a), os::native(b), ec);
}

// Closes the lines and header tables of the current printout, so that the report
// writer reads the tables from disk.
void closePrintTables() {
    // Both print entries call this before their first check, so the two tables are closed even
    // when nothing gets printed.
    dbf::Workspace& ws = dbf::workspace();
    ws.select(area::PRINT_LINES).close();
    ws.select(area::PRINT_HEADER).close();
}

// FIKONST8 opened shared for a moment; false (area closed) when it cannot be.
bool readFikonst8() {
    // Its real result is MELDUNG in the message state: a value above 20 switches on the path
    // messages of the printouts. The table is closed again on either outcome.
    dbf::WorkArea& a = dbf::workspace().select(area::FIKONST8);
    g<Network>().netstatus = netopen("fikonst8", "S", 0, g<Network>().netdf, g<Folders>().stpfad);
    if (!g<Network>().netstatus || !a.used()) {
        a.close();
        return false;
    }
    g<Messages>().meldung = a.fieldGet("MELDUNG").number();
    a.close();
    return true;
}

void prepareNotice() {
    if (beginsWith(g<PrintOptions>().vvar, "ANA")) return;
    g<DialogState>().wnr = xb::padr("H9001", 9);
    g<Messages>().msg1 = g<Messages>().pmsg;
    nbox(g<Messages>().pwz, g<DialogState>().wnr, 1, {g<Messages>().msg1});
}

// True means missing, so callers give up on true. It also clears ruebergabe, which the other
// failed checks in rrdruck leave alone.
bool formMissing(const std::string& path, std::string_view p_datei) {
    if (os::isFile(path)) return false;
    g<Messages>().msg1 = "Das Formular " + xb::alltrim(p_datei) + " existiert nicht";
    nbox(g<Messages>().wz1 + 5, g<DialogState>().wnr, 1, {g<Messages>().msg1});
    g<PrintOptions>().ruebergabe = false;
    return true;
}

// The lookup of printer slot `lfd`; false when its picker was cancelled.
bool lookUp(const std::string& name, int lfd, std::string& windowsPrinter, std::string* mail) {
    // rrdruck passes one and the same string as `name` and `windowsPrinter`, so `name` must not be
    // read after the assignment below. The fields come from the DRUCKTAB record in place after the
    // search, so that table must be open.
    if (!drucksuch2(name, lfd)) return false;
    dbf::WorkArea& a = dbf::workspace().area(area::DRUCKTAB);
    windowsPrinter = machinePrinter(fieldText(a, "DRUCKNAME"), fieldText(a, "EDR"));
    if (mail) *mail = fieldText(a, "PDFMAIL");
    return true;
}

// Mode "P": the form copied under the target name and run once on printer 1.
bool pdfOnly(PrintRun& r) {
    const std::string base = xb::alltrim(r.p_datei);
    r.csourcefile = g<PrintOptions>().rrwpfad + base + ".rrw";
    // The form's "p" variant ("liste" gives "listep.rrw") is taken only while sformular is exactly
    // eight blanks; a special form is never swapped for it.
    if (os::isFile(g<PrintOptions>().rrwpfad + base + "p.rrw") && g<PrintOptions>().sformular == std::string(8, ' ')) {
        r.csourcefile = g<PrintOptions>().rrwpfad + base + "p.rrw";
        g<PrintOptions>().ctarget = ctargetpruef(g<PrintOptions>().ctarget);
    }
    g<PrintOptions>().ctargetfile = (beginsWith(r.p_verz, "R") ? g<PrintOptions>().pdfpfad : g<PrintOptions>().mailpfad) + g<PrintOptions>().ctarget + ".rrw";
    return pdfCopyRun(r, r.csourcefile, g<PrintOptions>().ctargetfile, r.pdrucker1, r.pvorschau1, "H9013", false);
}

}  // namespace

// Asked anew for each run, so a runtime set between two runs already serves the second.
ReportRuntime& reportRuntime() { return current ? *current : engine(); }

// Returns the runtime set before, so that the caller can put it back; passing null goes back to
// the engine.
ReportRuntime* setReportRuntime(ReportRuntime* runtime) {
    ReportRuntime* before = current;
    current = runtime;
    return before;
}

// The flag is only raised here, never cleared: one failed run marks the whole printout, whatever
// the later runs return.
void PrintRun::run(const ReportRun& r) {
    if (reportRuntime().run(artlistReport, r) != 'N') failed = true;
}

// Works on its input alone and prints nothing. Example for mode "1" in a single pass with three
// copies: page 1 on printer 1, the pages from 2 on printer 2, then two full copies on printer 2.
std::vector<ReportRun> runPlan(const PlanInput& in) {
    // With a copy wanted the caller prints twice: pass 1 plans the original, any other pass number
    // the remaining copies.
    const bool twoPass = beginsWith(in.rkopie, "J");
    const bool first = in.durchlauf == 1;
    // Heeded by mode "1" alone; the other modes plan printer 2 whatever its name.
    const bool p2used = xb::alltrim(in.p2) != "---";
    std::vector<ReportRun> out;
    auto add = [&](const std::string& form, const std::string& printer, const std::string& dest, int from,
                   int to, double copies, bool errorsOff, int mode = -1) {
        // A run of no copies is none: the copy pass of a single copy prints nothing.
        if (copies < 1) return;
        out.push_back({form, printer, dest, from, to, copies, errorsOff, mode, in.dataDir, {}, {}});
    };
    // The copies beyond the original: 3 gives 2, 1 gives 0, and 0 gives -1. `add` drops the last
    // two, so some branches below need no test of their own.
    const double rest = in.n - 1;
    if (beginsWith(in.mode, "1")) {
        if (!twoPass || first) {
            add(in.f1, in.p1, in.v1, 1, 1, 1, true);
            if (p2used) add(in.f2, in.p2, in.v2, 2, 999, 1, true);
        }
        // Further copies run from page 1 with the second form, since the whole document now comes
        // from printer 2.
        if (twoPass && !first && p2used) add(in.f2, in.p2, in.v2, 1, 999, rest, false);
        if (!twoPass && in.n > 1 && p2used) add(in.f2, in.p2, in.v2, 1, 999, rest, false);
    } else if (beginsWith(in.mode, "J")) {
        if (twoPass && first) {
            add(in.f1, in.p1, in.v1, 1, 1, 1, false);
            add(in.f2, in.p2, in.v2, 2, 999, 1, false, 1);
        } else if (twoPass) {
            if (in.n > 1) add(in.f2, in.p2, in.v2, 1, 999, rest, false);
        } else {
            // Both runs carry the full number, so two copies give page 1 twice and then the
            // following pages twice. With 0 both are dropped and the plan is empty.
            add(in.f1, in.p1, in.v1, 1, 1, in.n, true);
            add(in.f2, in.p2, in.v2, 2, 999, in.n, true);
        }
    } else if (beginsWith(in.mode, "K")) {
        // Mode "K" never splits the pages: the original goes whole to printer 1, each further copy
        // whole to printer 2.
        if (!twoPass || first) add(in.f1, in.p1, in.v1, 1, 999, 1, false);
        if ((!twoPass || !first) && in.n > 1) add(in.f2, in.p2, in.v2, 1, 999, rest, false);
    } else if (beginsWith(in.mode, "D")) {
        // Mode "D" splits the original between printers 1 and 2 and sends the further copies whole
        // to printer 3, in one pass or in two.
        if (twoPass && first) {
            add(in.f1, in.p1, in.v1, 1, 1, 1, true);
            add(in.f2, in.p2, in.v2, 2, 999, 1, true);
        } else if (twoPass) {
            add(in.f2, in.p3, in.v2, 1, 999, rest, true);
        } else {
            add(in.f1, in.p1, in.v1, 1, 1, 1, false);
            add(in.f2, in.p2, in.v2, 2, 999, 1, false);
            if (in.n > 1) add(in.f2, in.p3, in.v2, 1, 999, rest, false);
        }
    } else if (twoPass && first) {
        add(in.f1, in.p1, in.v1, 1, 999, 1, false);
    } else if (twoPass) {
        // For the remaining modes the copy pass keeps the first form and printer 1 but takes the
        // second destination.
        add(in.f1, in.p1, in.v2, 1, 999, rest, false);
    } else {
        add(in.f1, in.p1, in.v1, 1, 999, in.n, false);
    }
    return out;
}

// False means only that the source form is missing; a run that fails shows in `r.failed`, so
// callers have to look at both.
bool pdfCopyRun(PrintRun& r, const std::string& source, const std::string& target, const std::string& printer,
                const std::string& dest, std::string_view missingId, bool pathMessage) {
    // A copy that would be the form itself is neither deleted nor copied over.
    const bool isSource = sameFile(source, target);
    // The old copy goes before the source is checked, so a missing form leaves no stale copy
    // behind under the target name.
    if (!isSource && os::isFile(target)) os::deleteFile(target);
    if (!os::isFile(source)) {
        g<DialogState>().wnr = xb::padr(missingId, 9);
        g<Messages>().msg1 = "Report " + source + " nicht vorhanden";
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {g<Messages>().msg1});
        return false;
    }
    if (!isSource)
        os::copyFileUnsynced(source, target);
    g<PrintOptions>().zielpfad = beginsWith(r.p_verz, "M") ? g<PrintOptions>().mailpfad : g<PrintOptions>().pdfpfad;
    // The current folder of the whole program changes here and is not set back, so later relative
    // paths start from this folder.
    os::changeFolder(g<PrintOptions>().zielpfad);
    if (pathMessage && g<Messages>().meldung > 20) {
        g<DialogState>().wnr = "S9203";
        g<Messages>().msg1 = "Pfad PDF:  " + g<PrintOptions>().zielpfad + g<PrintOptions>().ctarget + ".PDF";
        g<Messages>().msg2 = "Drucker1:  " + xb::alltrim(r.pdrucker1);
        nbox(20, g<DialogState>().wnr, 2, {g<Messages>().msg1, g<Messages>().msg2});
    }
    // The last value names the form the copy was made from; it stays empty when the form itself is
    // run.
    r.run({target, printer, dest, 1, 999, 1, false, -1, g<PrintOptions>().datapfad, {}, isSource ? std::string() : source});
    // The copy lives for this one run and goes even if the run failed. The test matters: without
    // it the form itself would be deleted.
    if (!isSource) os::deleteFile(target);
    return true;
}

std::string reportFolder() {
    // The forms lie in the shared list folder, never in this program's own.
    if (xb::alltrim(g<PrintOptions>().rrwpfad).empty())
        return g<Folders>().korvalpfad.empty() ? g<Folders>().alpfad : g<Folders>().korvalpfad;
    return g<PrintOptions>().rrwpfad;
}

// The steps build on each other: form, printers, additional PDF, then the runs. False can also
// come after some paper was printed, since one failed run is enough.
bool rrdruck(std::string_view p_datei, std::string_view p_verz, std::optional<std::string> p_datei2) {
    // Taken before the PDF case below overwrites number and tray, so that giving up brings back
    // the user's own choice.
    const KeptPrinters before = KeptPrinters::keep();
    PrintRun r;
    r.p_datei = std::string(p_datei);
    r.p_verz = std::string(p_verz);
    // The report holds a pointer into `r` itself, so `r` must stay in place while the report is in
    // use.
    r.artlistReport.pabbruch = &r.pabbruch;
    g<PrintOptions>().datapfad = g<Folders>().alpfad;
    auto notPrinted = [&] {
        before.restore();
        return false;
    };

    closePrintTables();
    prepareNotice();

    // Has to come before the form names are built; pdfOnly reads the same folder later.
    g<PrintOptions>().rrwpfad = reportFolder();
    if (p_datei2) {
        r.p_datei2 = *p_datei2;
    } else {
        // With no second form named, "liste" looks for "listes2.rrw" and otherwise uses "liste"
        // for the following pages as well.
        r.p_datei2 = os::isFile(g<PrintOptions>().rrwpfad + r.p_datei + "s2.rrw") ? r.p_datei + "s2" : r.p_datei;
    }
    r.alapfad = withDrive(g<PrintOptions>().rrwpfad, xb::alltrim(r.p_datei) + ".rrw");
    r.alapfad2 = withDrive(g<PrintOptions>().rrwpfad, xb::alltrim(r.p_datei2) + ".rrw");
    if (formMissing(r.alapfad, r.p_datei)) return notPrinted();

    r.pdrucker1 = xb::upper(g<PrintOptions>().drucker1);
    r.pdrucker2 = xb::upper(g<PrintOptions>().drucker2);
    r.pdrucker3 = xb::upper(g<PrintOptions>().drucker3);
    // Tested on the name in the options, before the lookup replaces it by the Windows name. The
    // "P" set here leads to pdfOnly further down.
    if (beginsWith(r.pdrucker1, "PDF")) {
        g<PrintOptions>().kopiezahl = 1;
        g<PrintOptions>().schacht = "P";
    }
    // Needed ahead of the additional PDF and the message box below, which both go by the value it
    // reads.
    if (!readFikonst8()) return notPrinted();
    if (!openDrucktab()) return notPrinted();

    // A cancelled printer choice prints nothing: the printer under the picker's
    // cursor was never chosen.
    if (!lookUp(r.pdrucker1, 1, r.pdrucker1, &g<PrintOptions>().pdfmaildf)) return notPrinted();
    // Printer 2 is looked up in every mode, whereas printer 3 may be "---" or "LEER" and is then
    // skipped.
    if (!lookUp(r.pdrucker2, 2, r.pdrucker2, nullptr)) return notPrinted();
    // The copy pass is the office's: the mail offer is the document's alone, one per
    // document.
    if (g<PrintOptions>().durchlauf == 2) g<PrintOptions>().pdfmaildf = "N";
    if (!keinDrucker(r.pdrucker3) && !lookUp(r.pdrucker3, 3, r.pdrucker3, nullptr)) return notPrinted();
    r.pvorschau1 = destination(g<PrintOptions>().vorschau1);
    r.pvorschau2 = destination(g<PrintOptions>().vorschau2);

    // Left out in the second pass, so a document printed with its copy gets its additional PDF
    // once.
    if (g<PrintOptions>().durchlauf == 1) pdfdruck(r);

    r.lOk = false;
    if (g<Messages>().meldung > 20) {
        g<DialogState>().wnr = xb::padr("H9203", 11);
        g<Messages>().msg1 = xb::padr("Pfad:", 15) + r.alapfad;
        g<Messages>().msg2 = "Drucker1:  " + xb::alltrim(r.pdrucker1);
        g<Messages>().msg3 = "Drucker2:  " + xb::alltrim(r.pdrucker2);
        g<Messages>().msg4 = "Drucker3:  " + xb::alltrim(r.pdrucker3);
        nbox(20, g<DialogState>().wnr, 4, {g<Messages>().msg1, g<Messages>().msg2, g<Messages>().msg3, g<Messages>().msg4}, &r.lOk);
        if (r.lOk) return notPrinted();
    }
    if (xb::alltrim(g<PrintOptions>().ctarget).empty()) g<PrintOptions>().ctarget = r.p_datei;
    g<PrintOptions>().ctarget = ctargetpruef(g<PrintOptions>().ctarget);
    // The report can raise this flag through its pointer, so a stop during the additional PDF ends
    // the printout here.
    if (r.pabbruch) return notPrinted();

    // Runs of the additional PDF are not part of the printout's answer.
    r.failed = false;
    const std::string mode = xb::upper(g<PrintOptions>().schacht);
    if (beginsWith(mode, "P")) {
        if (!pdfOnly(r)) return notPrinted();
    } else {
        // The values go in by position, and neighbours of the same type would swap without an
        // error: keep the order of PlanInput.
        const std::vector<ReportRun> plan =
            runPlan({mode, g<PrintOptions>().rkopie, g<PrintOptions>().durchlauf, g<PrintOptions>().kopiezahl,
                     r.alapfad, r.alapfad2, r.pdrucker1, r.pdrucker2, r.pdrucker3, r.pvorschau1, r.pvorschau2,
                     g<PrintOptions>().datapfad});
        // The first pass of no copies prints nothing, and what prints nothing is not made.
        if (plan.empty() && g<PrintOptions>().durchlauf == 1) {
            // In the second pass an empty plan is normal, as a single copy leaves nothing to
            // repeat, and the printout still counts as done.
            nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Druckanzahl 0: es wurde nichts gedruckt"});
            return notPrinted();
        }
        for (const ReportRun& run : plan) r.run(run);
    }
    mailaufruf();
    if (r.failed) return notPrinted();
    return true;
}

// Unlike rrdruck it makes one run on one printer, takes rrwpfad as already set, and puts no print
// options back.
bool rrdruck1(std::string_view p_datei, std::optional<std::string> p_verz) {
    closePrintTables();
    g<PrintOptions>().datapfad = g<Folders>().alpfad;
    prepareNotice();
    PrintRun r;
    r.p_datei = std::string(p_datei);
    r.p_verz = p_verz.value_or(std::string());
    r.artlistReport.pabbruch = &r.pabbruch;
    r.alapfad = withDrive(g<PrintOptions>().rrwpfad, xb::alltrim(r.p_datei) + ".rrw");
    if (formMissing(r.alapfad, r.p_datei)) return false;
    r.pdrucker1 = g<PrintOptions>().drucker1;
    r.pvorschau1 = g<PrintOptions>().vorschau1;
    {
        dbf::WorkArea& a = dbf::workspace().select(area::FIKONST8);
        // Only whether the table opens matters here: MELDUNG is not read, so the test further down
        // uses the value already held.
        g<Network>().netstatus = netopen("fikonst8", "S", 0, g<Network>().netdf, g<Folders>().stpfad);
        a.close();
        if (!g<Network>().netstatus) return false;
    }
    if (!openDrucktab()) return false;
    // A cancelled choice prints nothing rather than on the printer under the cursor.
    const std::optional<std::string> chosen = drucksuch(r.pdrucker1);
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& drucktab = ws.select(area::DRUCKTAB);
    if (!chosen) {
        drucktab.close();
        return false;
    }
    // Both fields must be read before the table is closed on the next line.
    r.pdrucker1 = machinePrinter(fieldText(drucktab, "DRUCKNAME"), fieldText(drucktab, "EDR"));
    drucktab.close();
    r.pvorschau1 = destination(r.pvorschau1);

    r.lOk = false;
    if (g<Messages>().meldung > 20) {
        nbox(5, g<DialogState>().wnr, 2, {"Pfad " + r.alapfad, "Weiter mit beliebiger Taste"}, &r.lOk);
        if (r.lOk) return false;
    }
    std::string form = r.alapfad;
    std::string pdfFile;
    bool copied = false;
    // This goes by the option as the user set it, the file name by the looked-up printer: a
    // "PDF..." entry with a Windows printer behind it gets the form copy but no output file.
    if (beginsWith(xb::upper(xb::alltrim(g<PrintOptions>().drucker1)), "PDF")) {
        // The list's PDF goes into the PDF folder (the mail folder for other kinds)
        // under the target name, wherever the current folder stands.
        if (r.pdrucker1 == "PDF")
            pdfFile = (beginsWith(r.p_verz, "R") ? g<PrintOptions>().pdfpfad : g<PrintOptions>().mailpfad) + g<PrintOptions>().ctarget + ".PDF";
        r.csourcefile = g<PrintOptions>().rrwpfad + xb::alltrim(r.p_datei) + ".rrw";
        // For kind "R" the form copy lies in the report folder while the finished PDF goes to the
        // PDF folder.
        g<PrintOptions>().ctargetfile = (beginsWith(r.p_verz, "R") ? g<Folders>().reportpfad : g<PrintOptions>().mailpfad) + g<PrintOptions>().ctarget + ".rrw";
        form = g<PrintOptions>().ctargetfile;
        // If both paths are the same file, deleting the target would destroy the form, so it is
        // run where it lies.
        if (!sameFile(r.csourcefile, g<PrintOptions>().ctargetfile)) {
            if (os::isFile(g<PrintOptions>().ctargetfile)) os::deleteFile(g<PrintOptions>().ctargetfile);
            os::copyFileUnsynced(r.csourcefile, g<PrintOptions>().ctargetfile);
            copied = true;
        }
    }
    r.run({form, r.pdrucker1, r.pvorschau1, 0, 0, g<PrintOptions>().kopiezahl, false, -1, g<PrintOptions>().datapfad, pdfFile,
           copied ? r.csourcefile : std::string()});
    // Removes only a copy made above, whether or not the run succeeded.
    if (copied) os::deleteFile(g<PrintOptions>().ctargetfile);
    return !r.failed;
}

}  // namespace veq
