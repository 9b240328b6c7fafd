/*
 * Copies lines of another job's document, or of a table picked in the file dialog, into the
 * document of a chosen job and then opens the editor on it. vorcopy asks for the target job once
 * and then repeats rounds of start dialog, source, mode and transfer until the user has had
 * enough. Within a round the lines go through one copy::Pass, which is written only after the last
 * question is answered. The dialogs and lookups pass values through the shared state objects, and
 * the source stays in its own work area, closed after each round.
 */
#include "jobtools/vorcopy.h"

#include <optional>
#include <string>

#include "common/dialogkit.h"
#include "common/drives.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/popfile.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/journal.h"
#include "dbf/table.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/linefields.h"
#include "editor/titlelines.h"
#include "editor/helpids.h"
#include "editor/vormaske.h"
#include "jobtools/copypass.h"
#include "jobtools/copysource.h"
#include "jobtools/markerlines.h"
#include "lookup/altsuchdb.h"
#include "lookup/apossuch.h"
#include "lookup/liefsuch.h"
#include "lookup/numsuch.h"
#include "lookup/suchdb.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/jobcontext.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/pickers.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kCopyJobTitle = "Einkopieren Auftrag";

// The drive of this installation's documents: the data drive, or the program drive
// where the firm names none, so that a blank setting does not send every copy to the
// file dialog.
std::string dataDrive() {
    // Both vorcopy's preset and its choice between job and file source use this value, so the
    // preset drive leads to the job dialog.
    const std::string x = xb::alltrim(g<FirmSettings>().xlwdf);
    return x.empty() ? xb::alltrim(g<Network>().plwdf) : x;
}

SameDocument sameJob() { return {g<DocumentContext>().wnr1 + "   ", "Einkopieren aus gleichem Auftrag nicht möglich  "}; }

// What the passes of one run share.
struct Run {
    // What is entered for step, drive and mode stays as the preset of the next round, as one Run
    // serves them all.
    double step = 100;
    std::string lwziel;
    SourceJob source;
    std::string mode = " ";  // reading mode: A all, M marked, Z a range
    SupplierFields supplier;
    bool linesAdded = false;
};

void closeSource() { dbf::workspace().area(kSourceArea).close(); }

// The row of the target job in every dialog of the run.
void targetRow(ui::GetList& gl, bool entry) {
    JobContext& job = g<JobContext>();
    // The number can be entered only in the first dialog; the later ones show it as text, because
    // the target is fixed by then.
    if (entry) {
        gl.text(8, 5, "Aktueller Auftrag");
        gl.get(8 + g<Workstation>().hz, 25, ui::anchor(g<Session>().nummerdf, "nummerdf"), "99999");
    } else {
        gl.text(8, 5, xb::padr("Aktueller Auftrag", 32) + wholeNumberCut(g<Session>().nummerdf));
    }
    gl.text(8, 45, job.kurznamedf);
    gl.text(8, 60, job.projektdf);
}

// The start line, step and drive as the later dialogs show them.
void passRows(ui::GetList& gl, const Run& r) {
    gl.text(9.5, 5, "Einlesen ab Zeile");
    gl.text(9.5, 30, wholeNumberCut(g<PickerState>().aposneu));
    gl.text(11, 5, "Zeilenschrittweite");
    gl.text(11, 30, wholeNumberCut(r.step));
    gl.text(12.5, 5, "Laufwerk Quelldatei");
    gl.text(12.5, 30, r.lwziel);
}

// Asks for the target job, whose number lands in the session's nummerdf. Its name and project are
// emptied first, so that the row does not show those of an earlier job.
bool sourceJobDialog() {
    DialogState& d = g<DialogState>();
    d.wnr = "H1080";
    g<JobContext>().kurznamedf.clear();
    g<JobContext>().projektdf.clear();
    ui::GetList gl;
    frameTop(gl);
    targetRow(gl, true);
    frameButtons(gl);
    return ReadGui(gl, kCopyJobTitle) && !d.esca;
}

// The target job's minute price: the firm's, the customer's where it has one, the job's
// where it has one.
void minutePrice(dbf::WorkArea& vordat) {
    DocumentContext& doc = g<DocumentContext>();
    // Each later step overrides the one before, and a price of 0 counts as none: firm 40, customer
    // 42 and job 0 give 42; with 45 at the job it is 45.
    doc.pmindf = doc.pminfiko;
    const double persnr = xb::val(fieldText(vordat, "PERSNR")).value;
    dbf::WorkArea& persdat = dbf::workspace().area(area::PERSDAT);
    if (persdat.used()) {
        persdat.setOrder(1);
        if (recordOfNumber(persdat, kCustomerNumber, persnr) && lineNumber(persdat, "PMIN") != 0)
            doc.pmindf = lineNumber(persdat, "PMIN");
    }
    if (lineNumber(vordat, "PMIN") != 0) doc.pmindf = lineNumber(vordat, "PMIN");
}

double lastLine(dbf::WorkArea& target) {
    byLineNumber(target);
    target.goBottom();
    // An empty document gives 0, from which the start dialog still works out a first block.
    return target.eof() ? 0 : fieldNumber(target, "APOS");
}

bool startDialog(Run& r, dbf::WorkArea& target) {
    DialogState& d = g<DialogState>();
    PickerState& p = g<PickerState>();
    const double last = lastLine(target);
    // Proposes the block start that follows from the last line, held at the highest line number
    // allowed; the user can overwrite it.
    p.aposneu = std::min(markers::blockStart(last), markers::kLastLineNumber);
    p.aposver2 = last;
    d.esca = false;
    d.wnr = "H1081";
    dbf::workspace().select(area::DOCUMENT);

    ui::GetList gl;
    frameTop(gl);
    targetRow(gl, false);
    const double hz = g<Workstation>().hz;
    gl.text(9.5, 5, "Einlesen ab Zeile");
    // The check accepts whatever is entered: apossuch3 works on the shared aposneu, and the
    // refresh shows what it left there.
    gl.get(9.5 + hz, 25, ui::anchor(p.aposneu, "aposneu"), "999999").withValid([] {
        apossuch3();
        refreshRunning();
        return true;
    });
    gl.text(11, 5, "Zeilenschrittweite");
    gl.get(11 + hz, 25, ui::anchor(r.step, "stepdf"), "999").withValid(within(r.step, 1, 100));
    gl.text(12.5, 5, "Laufwerk Quelldatei");
    gl.get(12.5 + hz, 25, ui::anchor(r.lwziel, "lwziel"), "!").withValid([&r] { return isdrive(r.lwziel); });
    frameButtons(gl);
    const bool ok = ReadGui(gl, kCopyJobTitle);
    // Each round begins without a source job, so the number of the round before is not offered
    // again.
    r.source.nummer2df = 0;
    return ok && !d.esca;
}

// The other job's document, named in the source dialog.
bool jobSource(Run& r) {
    DialogState& d = g<DialogState>();
    SourceJob& s = r.source;
    s.kurzname2df = std::string(15, ' ');
    s.projekt2df = std::string(30, ' ');
    // A copy of the target's number, taken before the lookups run, so that numsuch2 can refuse the
    // job being copied into even if the session's number changes.
    const double target = g<Session>().nummerdf;
    ui::GetList gl;
    frameTop(gl);
    targetRow(gl, false);
    passRows(gl, r);
    const double hz = g<Workstation>().hz;
    gl.text(14, 5, "einkopieren aus V/A/R");
    gl.get(14 + hz, 30, ui::anchor(s.art, "art"), "!").withValid(oneOf(s.art, "VAR"));
    gl.text(15.5, 5, "Einzukop. Auftrag");
    gl.get(15.5 + hz, 30, ui::anchor(s.nummer2df, "nummer2df"), "99999").withValid([&s, target] {
        numsuch2(s, target, sameJob());
        refreshRunning();
        return true;
    });
    gl.get(15.5 + hz, 45, ui::anchor(s.kurzname2df, "kurzname2df")).withReadOnly();
    gl.get(16.5 + hz, 45, ui::anchor(s.projekt2df, "projekt2df")).withReadOnly();
    frameButtons(gl);
    if (!ReadGuiPGDN(gl, kCopyJobTitle) || d.esca) return false;
    // Confirmed before the number's check ran, or with the kind changed after it.
    if (s.opened != s.art + wholeNumberCut(s.nummer2df) && !numsuch2(s, target, sameJob())) return false;
    return true;
}

// A table on another drive, chosen in the file dialog.
bool fileSource(Run& r) {
    const std::string drive = r.lwziel + ":\\";
    const std::string chosen =
        xb::alltrim(DC_PopFile(xb::Value(std::string()), xb::Value(drive), xb::Value("*.dbf"),
                               xb::Value("Importdatei auswählen"))
                        .text());
    const std::string upper = xb::upper(chosen);
    // The length test has to come first, since substr with size() - 3 would throw on a shorter
    // name. The last test catches the unchanged search mask, which ends in DBF too.
    if (upper.size() < 3 || upper.substr(upper.size() - 3) != "DBF" || upper == xb::upper(drive) + "*.DBF") {
        g<DialogState>().wnr = "H9202";
        nbox(g<Messages>().wz, "H9202", 1, {"Fehlerhafte Eingabe - keine Importdatei ausgewählt"});
        return false;
    }
    r.source.nummer2df = 0;
    // An empty `opened` marks the source as a file; transfer then does not ask whether to clear
    // its marks.
    r.source.opened.clear();
    if (!openImportTable(chosen)) return false;
    r.source.hasSupplier = dbf::workspace().area(kSourceArea).hasField("LIEFERER");
    return true;
}

bool modeDialog(Run& r) {
    DialogState& d = g<DialogState>();
    // Emptied each round, so that a supplier entered for one source is not put on the lines of the
    // next.
    r.supplier.lkz = "  ";
    ui::GetList gl;
    frameTop(gl);
    targetRow(gl, false);
    passRows(gl, r);
    const double hz = g<Workstation>().hz;
    gl.text(14, 5, "einkopieren aus V/A/R");
    gl.text(14, 30, r.source.art);
    gl.text(15.5, 5, "Einzukop. Auftrag");
    gl.text(15.5, 30, wholeNumberCut(r.source.nummer2df));
    gl.text(15.5, 45, r.source.kurzname2df);
    gl.text(16.5, 45, r.source.projekt2df);
    gl.text(17, 5, "Art des Einlesens");
    gl.text(18.5, 5, "(A)lle (M)ark.(Z)eile");
    gl.get(18.5 + hz, 30, ui::anchor(r.mode, "antwort2"), "!").withValid(oneOf(r.mode, "AMZ", true));
    // A source without the LIEFERER column cannot say whose articles its lines name, so one
    // supplier is asked for the whole pass.
    if (!r.source.hasSupplier) {
        gl.text(20, 5, "Lieferer Quelldatei");
        gl.get(20 + hz, 30, ui::anchor(r.supplier.lkz, "lkz"), "!!").withValid([&r] {
            lkzsuch(r.supplier);
            refreshRunning();
            return true;
        });
    }
    frameButtons(gl);
    if (!ReadGui(gl, d.titelzeile.empty() ? kCopyJobTitle : d.titelzeile) || d.esca) return false;
    // A blank answer means all lines; transfer compares only with A, M and Z, and a blank would
    // copy nothing.
    if (xb::alltrim(r.mode).empty()) r.mode = "A";
    return true;
}

std::string wordOf(const dbf::WorkArea& line) { return xb::rtrim(lineText(line, "ARTSCH")); }

// Whether a line taken without its title arrives as an alternative: a line inside an
// alternative title, as the title model reads the source; a title's own lines keep their
// kinds.
bool arrivesAsAlternative(const DocumentTitles& titles, const dbf::WorkArea& source) {
    // Title lines are excluded before the model is asked, so a title's first and last line never
    // arrive as alternatives.
    return !kindIsTitleLine(wordOf(source)) && titles.inAlternativeTitle(static_cast<std::uint32_t>(source.recno()));
}

// Mode A: every line of the source but those numbered 0, in line order; each comes with
// its titles, so the target's title model reads it as the source's does.
bool allLines(copy::Pass& pass, dbf::WorkArea& source) {
    // Hands over no alternative flag, unlike the modes M and Z, because here the title lines that
    // make a line an alternative come along.
    for (source.goTop(); !source.eof(); source.skip())
        if (lineNumber(source, "APOS") != 0) pass.take(source);
    return true;
}

// Mode M: the lines taken with Y in the browse of the source; OK takes them, Abbruch none.
// A line of an alternative title, as the title model reads the source, arrives as an
// alternative.
bool pickedLines(copy::Pass& pass, dbf::WorkArea& source, dbf::WorkArea& target) {
    DialogState& d = g<DialogState>();
    // Marking needs the column M in both tables; the message names the one that lacks it, the
    // target being looked at first.
    for (dbf::WorkArea* t : {&target, &source})
        if (!t->hasField("M")) {
            d.wnr = "H1091";
            nbox(6, "H1091", 2,
                 {t == &target ? "Alter Auftrag - Feld M nicht vorhanden" : "Alter Quellauftrag - Feld M nicht vorhanden",
                  "Einlesen mit Markieren nicht möglich"});
            return false;
        }
    // Worked out once before the browse, since it is asked anew for every line taken.
    const DocumentTitles titles = documentTitles(source);
    LookupState& look = g<LookupState>();
    // The browse knows nothing of the pass: it calls takeLine for the line it stands on, and
    // lineTaken to learn whether a record is already in. End of file and lines numbered 0 are
    // passed over.
    look.takeLine = [&pass, &source, &titles] {
        if (!source.eof() && lineNumber(source, "APOS") != 0) pass.take(source, arrivesAsAlternative(titles, source));
    };
    look.lineTaken = [&pass](std::uint32_t rec) { return pass.taken(rec); };
    // The two callbacks refer to objects of this call and its caller. They must be gone from the
    // shared state on every way out, or a later browse would call into dead objects.
    struct Done {
        ~Done() {
            g<LookupState>().takeLine = nullptr;
            g<LookupState>().lineTaken = nullptr;
        }
    } done;
    d.wnr9 = "H1089";
    g<PickerState>().tsuche = true;  // the browse also where the source has a line 0
    // Kept over the browse, which shares this picker state, so that aposneu is still the start
    // line of the target afterwards.
    const double aposneu = g<PickerState>().aposneu;
    const LineChoice choice = suchdb(0, kSourceArea);
    g<PickerState>().tsuche = false;
    g<PickerState>().aposneu = aposneu;
    return choice.taken();
}

struct RangeAnswers {
    std::string keep = "J", onlyMarked = "N";
};

bool rangeDialog(RangeAnswers& a, dbf::WorkArea& source) {
    DialogState& d = g<DialogState>();
    PickerState& p = g<PickerState>();
    // The limits of an earlier range must not show up as presets, as they may belong to another
    // source.
    p.apos2df = p.apos3df = 0;
    d.wnr = g<DocumentContext>().wnr3;
    dbf::workspace().select(kSourceArea);
    ui::GetList gl;
    frameTop(gl);
    const double hz = g<Workstation>().hz;
    gl.text(8, 5, "Einkopieren aus anderem Auftrag");
    gl.text(10, 5, "Erste einzukopierende Zeile");
    gl.get(10 + hz, 35, ui::anchor(p.apos2df, "apos2df"), "999999").withValid([&p] {
        altsuchdb(p.apos2df, 1);
        refreshRunning();
        return true;
    });
    gl.text(11.5, 5, "Letzte einzukopierende Zeile");
    gl.get(11.5 + hz, 35, ui::anchor(p.apos3df, "apos3df"), "999999").withValid([&p] {
        altsuchdb(p.apos3df, 2);
        refreshRunning();
        return true;
    });
    gl.text(13, 5, "Zeilennummern beibehalten");
    gl.get(13 + hz, 35, ui::anchor(a.keep, "aposalt"), "!").withValid(oneOf(a.keep, "JN"));
    // Without the column M the question is left out and onlyMarked stays at N, so all lines of the
    // range qualify.
    if (source.hasField("M")) {
        gl.text(14.5, 5, "Nur markierte Felder J/N");
        gl.get(14.5 + hz, 35, ui::anchor(a.onlyMarked, "mark"), "!").withValid(oneOf(a.onlyMarked, "JN"));
    }
    frameButtons(gl);
    return ReadGui(gl, kCopyJobTitle) && !d.esca;
}

// Mode Z: the lines of a range, a first line the source lacks starting at the next;
// title lines never, surcharge lines only with their own numbers and all lines. A line of
// an alternative title, as the title model reads the source, arrives as an alternative.
void rangeLines(copy::Pass& pass, dbf::WorkArea& source, const RangeAnswers& a, bool targetMarks) {
    const DocumentTitles titles = documentTitles(source);
    const PickerState& p = g<PickerState>();
    const bool onlyMarked = a.onlyMarked == "J";
    std::size_t count = 0;
    source.seek(xb::Value(p.apos2df, 0), true);
    // Counts only far enough to decide on the notice: 100 lines pass without it, the 101st brings
    // it up and ends the count. The copying loop below seeks the start again.
    for (const auto start = source.recno(); !source.eof() && fieldNumber(source, "APOS") <= p.apos3df; source.skip())
        if (++count > 100) {
            source.goTo(static_cast<std::uint32_t>(start));
            nbox(g<Messages>().wz, g<DocumentContext>().wnr4, 1, {"Bitte etwas Geduld - Kopiervorgang nicht unterbrechen"});
            break;
        }
    for (source.seek(xb::Value(p.apos2df, 0), true); !source.eof() && fieldNumber(source, "APOS") <= p.apos3df;
         source.skip()) {
        // A range starting at 0 would otherwise take in the lines numbered 0, which the other
        // modes leave out as well.
        if (fieldNumber(source, "APOS") == 0) continue;
        const std::string word = wordOf(source);
        if (kindIsTitleLine(word)) continue;
        if (word == "ZULAGE") {
            // A surcharge line is taken only when numbers are kept and no marks are asked for;
            // otherwise it is dropped even if it is marked.
            if (a.keep == "J" && !onlyMarked) pass.take(source);
            continue;
        }
        if (!onlyMarked || (targetMarks && isMarked(source))) pass.take(source, arrivesAsAlternative(titles, source));
    }
}

bool clearMarksAsked(std::string& answer) {
    DialogState& d = g<DialogState>();
    d.wnr = g<DocumentContext>().wnr4;
    // Set back to N, so that clearing the marks needs a deliberate J. A cancelled dialog returns
    // false, which ends the whole pass before it is written.
    answer = "N";
    ui::GetList gl;
    gl.text(1, 60, d.wnr);
    gl.text(3, 5, "Markierungen in Quelldatei löschen J/N");
    gl.get(3 + g<Workstation>().hz, 50, ui::anchor(answer, "mark"), "!").withValid(oneOf(answer, "JN"));
    return ReadGui(gl, "Markierungen löschen?");
}

// The source's copy marks cleared, all as one change of it: the source is held
// exclusively (copysource opens it so), so no other workstation holds one of its lines.
void clearMarks(dbf::WorkArea& source) {
    if (!source.hasField("M")) return;
    // The change spans the whole loop, so a failure half way does not leave some marks cleared and
    // others standing.
    const dbf::TableChange change(source);
    for (source.goTop(); !source.eof(); source.skip())
        if (isMarked(source)) source.fieldPut("M", xb::Value(" "));
}

// The record the editor opens on: 25 lines above the target's last.
void nearTheEnd(dbf::WorkArea& target) {
    byLineNumber(target);
    target.goBottom();
    // With fewer than 26 lines the skip runs past the beginning, and the first line is taken
    // instead.
    target.skip(-25);
    if (target.bof()) target.goTop();
    g<DocumentContext>().einkopnr = target.recno();
}

enum class PassEnd { Done, Cancelled };

PassEnd transfer(Run& r, dbf::WorkArea& target) {
    dbf::WorkArea& source = dbf::workspace().area(kSourceArea);
    const copy::Columns columns = copy::compareColumns(source, target);
    const bool keepAsked = r.mode == "Z";
    RangeAnswers range;
    // Asked before the pass is set up, because its answer decides whether the lines keep their
    // numbers.
    if (keepAsked && !rangeDialog(range, source)) return PassEnd::Cancelled;
    const double start = g<PickerState>().aposneu;
    const bool keep = keepAsked && range.keep == "J";
    // Mode Z hands over a number one step before the start line: start 1000 with step 100 gives
    // 900, while A and M hand over 1000.
    copy::Pass pass(target, {keepAsked ? start - r.step : start, r.step, keep}, columns, r.supplier.lkz);
    // The walks rely on this order: rangeLines seeks by line number and stops at the first one
    // above its upper limit, which holds only in a sorted table.
    byLineNumber(source);

    std::string clear = "N";
    if (r.mode == "A") allLines(pass, source);
    else if (r.mode == "M" && !pickedLines(pass, source, target)) return PassEnd::Cancelled;
    if (r.mode == "Z") {
        rangeLines(pass, source, range, target.hasField("M"));
        // Only a job's document is asked about its marks; for a file `clear` stays at N and the
        // file is not changed.
        if (!r.source.opened.empty() && !clearMarksAsked(clear)) return PassEnd::Cancelled;
    }
    dbf::workspace().select(area::DOCUMENT);
    // A failed or empty pass leaves the linesAdded flag, the editor's record and the source's
    // marks as they are.
    if (pass.write() && pass.size() > 0) {
        r.linesAdded = true;
        if (r.mode == "A") nearTheEnd(target);
        else if (r.mode == "Z" && !pass.written().empty()) g<DocumentContext>().einkopnr = pass.written().back();
        // Comes after the write, so that the user's marks survive when the copying fails.
        if (clear == "J") clearMarks(source);
    }
    return PassEnd::Done;
}

// The job's context for the editor: factors, target sum, customer; blank record kinds
// become normal lines.
void reloadContext(dbf::WorkArea& target) {
    DocumentContext& doc = g<DocumentContext>();
    dbf::WorkArea& vordat = dbf::workspace().area(area::VORDAT);
    vordat.setOrder(1);
    // Stays 0 when the job is not found, so no target sum of another job remains.
    doc.sumsatz = 0;
    if (recordOfNumber(vordat, kJobNumber, g<Session>().nummerdf)) {
        // KG counts only where EF is J; otherwise it is set to 0, whatever the job's record holds.
        doc.kg1df = lineText(vordat, "EF") == "J" ? lineNumber(vordat, "KG") : 0;
        doc.fdf1 = lineNumber(vordat, "FAKTOR1");
        doc.fdf2 = lineNumber(vordat, "FAKTOR2");
        doc.sumsatz = lineNumber(vordat, "SUMSATZ");
        dbf::WorkArea& persdat = dbf::workspace().area(area::PERSDAT);
        const double persnr = xb::val(fieldText(vordat, "PERSNR")).value;
        if (persdat.used()) {
            persdat.setOrder(1);
            if (recordOfNumber(persdat, kCustomerNumber, persnr)) g<Session>().persnrdf = persnr;
        }
    }
    // As a multiplier 0 would wipe out every price, so an unset factor becomes 1.
    if (doc.fdf1 == 0) doc.fdf1 = 1;
    if (doc.fdf2 == 0) doc.fdf2 = 1;
    {
        // The scope takes in the whole loop and the commit, so the filled-in kinds belong to one
        // journal entry group and not to one for each line.
        dbf::Journal::Scope change(target.table().journal());
        for (target.goTop(); !target.eof(); target.skip())
            if (xb::alltrim(lineText(target, "GA")).empty()) target.fieldPut("GA", xb::Value("N"));
        target.commit();
    }
    doc.num = true;
    doc.numdf = g<Session>().nummerdf;
    doc.teildf = "1  ";
}

// The program-wide job number is the same after the run as before it.
struct KeepJobNumber {
    // Read when the object is made, so it must be created before vorcopy sets the session's number
    // for its own dialogs.
    double kept = g<Session>().nummerdf;
    ~KeepJobNumber() {
        g<Session>().nummerdf = kept;
        // Covers the returns that do not pass through giveUp; after a normal round the source is
        // closed already.
        dbf::workspace().area(kSourceArea).close();
    }
};

}  // namespace

void vorcopy() {
    DialogState& d = g<DialogState>();
    DocumentContext& doc = g<DocumentContext>();
    KeepJobNumber keepJob;
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Einkopieren bestehender Auftragsdateien oder Teilen davon";
    w.w_rahmtext2 = "in einen aktuellen Auftrag";
    // Proposes the job last worked on, or 0 where there is none.
    g<Session>().nummerdf = doc.num ? doc.numdf : 0;
    doc.teildf = "1  ";
    d.esca = false;
    if (!jobpick::openJobMaster()) return;
    dbf::workspace().area(area::VORDAT).setOrder(1);

    Run r;
    r.lwziel = dataDrive();
    r.source.art = doc.vor;
    d.titelzeile = kCopyJobTitle;
    if (!sourceJobDialog()) {
        d.esca = true;
        return;
    }
    g<JobContext>().vordf = g<Session>().nummerdf;
    if (!numsuch(g<Session>().nummerdf).picked()) return;
    dbf::WorkArea& target = dbf::workspace().area(area::DOCUMENT);
    dbf::WorkArea& vordat = dbf::workspace().area(area::VORDAT);
    vordat.setOrder(1);
    if (recordOfNumber(vordat, kJobNumber, g<Session>().nummerdf)) minutePrice(vordat);

    // Ends the run without opening the editor. Lines written in earlier rounds stay in the target;
    // nothing here takes them back.
    auto giveUp = [&] {
        closeSource();
        target.close();
        d.esca = true;
    };
    std::string again = "J";
    while (again == "J") {
        dbf::workspace().select(area::DOCUMENT);
        // The dialog may have changed the kind in the round before, so each round starts again
        // from the target's own.
        r.source.art = doc.vor;
        if (!startDialog(r, target)) return giveUp();
        d.wnr = "H1090";
        d.titelzeile = kCopyJobTitle;
        // The drive decides the kind of source: with data drive F, the entry F leads to the job
        // dialog and C to the file dialog on C:\.
        const bool opened = xb::upper(r.lwziel) == xb::upper(dataDrive()) ? jobSource(r) : fileSource(r);
        if (!opened) return giveUp();
        if (!modeDialog(r)) return giveUp();
        const PassEnd end = transfer(r, target);
        // Closed before the next question, since the source is held exclusively and would stay
        // barred to other workstations while the user thinks.
        closeSource();
        if (end == PassEnd::Cancelled) return giveUp();
        d.wnr = "H1085";
        again = "J";
        // Leaving this question gives up the run like any other cancel; only an answered N leads
        // on to the editor.
        if (!askAgain(again, "Noch einen Auftrag einlesen J/N", 3, 38, kCopyJobTitle) || d.esca) return giveUp();
    }

    reloadContext(target);
    dbf::workspace().select(area::DOCUMENT);
    EditorRequests requests;
    // True as soon as one round has added lines, as later empty rounds do not reset it.
    requests.linesAdded = r.linesAdded;
    editorHelpIds();
    vormaske(area::DOCUMENT, requests);
    // Set back once the editor is left, so that the record found by this run does not decide where
    // a later one opens.
    doc.einkopnr = 1;
    dbf::workspace().area(area::DOCUMENT).close();
}

}  // namespace veq
