/*
 * Runs a word search over the document lines of many jobs, in one pass that analyse4 drives. The
 * dialog fills a selection, chosenJobs turns it into a list from the job master, and gatherLines
 * copies those jobs' lines into one table and builds a word index over it. xanasuche then looks up
 * the words, copies the matching lines into the result table, and showHits browses that. The steps
 * share no handles, only fixed work area numbers and the word file's name, so gatherLines must
 * have succeeded before xanasuche runs.
 */
#include "jobtools/analyse4.h"

#include <algorithm>
#include <memory>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/xfinder.h"
#include "dbf/error.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "editor/vorerf1.h"
#include "lookup/kdsuchn.h"
#include "lookup/numsuch.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/stamsatz.h"
#include "ui/entry.h"
#include "ui/getlist.h"
#include "ui/workarea_source.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The work areas of the search: the result, the gathered lines, the document read.
constexpr int kResultArea = 200;
// Stays open from gatherLines to xanasuche, which selects it by this number and reads the hits
// from it.
constexpr int kLinesArea = 203;
// Reused for one document after another; it is closed before each open and once more after the
// last job.
constexpr int kDocumentArea = 204;

const char* const kAnalysis2Title = "Auftragsanalyse 2";
// The word file of the gathered lines, built and searched under one name.
std::string wordFile() { return g<Folders>().alpfad + "panalyse4"; }
// Passed both when the index is built and when it is searched, so the two always name the same
// fields.
const std::vector<std::vector<std::string>> kIndexed = {{"ARTSCH", "ARTTEXT1", "ARTTEXT2"}};

// The fields a hit carries into the result.
const char* const kResultFields[] = {"ARTSCH", "ARTTEXT1", "ARTTEXT2", "LIEFERER", "VORGANG",
                                     "PERSNR", "VDAT",     "LPREIS",   "NPREIS",   "SPREIS"};

dbf::Structure panalyse4Layout() { return panalyse4struct(); }
dbf::Structure xpanalyseeLayout() { return xpanalyseestruct(); }

// Any letter without a test of its own, "R" among them, gets the invoice folder. The result refers
// into the shared Folders state and is not a copy.
const std::string& kindFolder(const std::string& kind) {
    const Folders& f = g<Folders>();
    if (kind == "V") return f.vorpfad;
    if (kind == "A") return f.angpfad;
    if (kind == "L") return f.lvzpfad;
    if (kind == "G") return f.gutpfad;
    return f.recpfad;
}

bool dialog(JobSelection& s) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    ds.wnr = "H1365";
    w.w_rahmtext1 = "Auftragsanalyse ohne Kupferanteil und Zuschlag/Abschlag auf Lohn und";
    w.w_rahmtext2 = "Material und ohne Insgemeinkosten und Projektkosten ";
    g<LookupState>().foart = "K";
    const double hz = w.hz;
    ui::GetList gl;
    frameTop(gl);
    gl.text(8.5, 5, "Gewünschter Kunde");
    gl.get(8.5 + hz, 30, ui::anchor(s.persnr, "persnrsuch"), "99999").withValid([&s] {
        // The lookup shows the customer; the field keeps what was typed. Blank: all.
        const std::string typed = s.persnr;
        // Blank or 0 skips the lookup. The check accepts every entry, so a number no job carries
        // is not refused here; it just leaves chosenJobs with an empty list.
        if (ui::entry::typedWholeNumber(typed) != 0) kdsuchn(typed, "Q", true);
        s.persnr = typed;
        refreshRunning();
        return true;
    });
    gl.text(10, 5, "ab dem");
    gl.get(10 + hz, 30, ui::anchor(s.from, "datum1"), "@D");
    gl.text(10, 50, "bis");
    gl.get(10 + hz, 65, ui::anchor(s.to, "datum2"), "@D");
    gl.text(11.5, 5, "Auftragsart");
    // kindFolder compares with capital letters and sends unknown ones to the invoice folder, so
    // the entry is limited to these five.
    gl.get(11.5 + hz, 30, ui::anchor(s.kind, "vorart"), "!").withValid(oneOf(s.kind, "VARGL"));
    frameButtons(gl);
    // Cleared first, so that a flag left set by an earlier dialog does not count as leaving this
    // one.
    ds.esca = false;
    return ReadGui(gl, kAnalysis2Title) && !ds.esca;
}

// The result's hits in a browse of the columns the search fills.
void showHits() {
    g<DialogState>().wnr = "H1365";
    dbf::WorkArea& result = dbf::workspace().select(kResultArea);
    auto source = std::make_shared<ui::WorkAreaSource>(result);
    const struct {
        const char* header;
        const char* field;
        int width;
    } columns[] = {{"Artikelschlüssel", "ARTSCH", 15}, {"Artikeltext 1", "ARTTEXT1", 30},
                   {"Artikeltext 2", "ARTTEXT2", 20}, {"LI", "LIEFERER", 2},
                   {"Listenpr.", "LPREIS", 10},       {"Sond.preis", "SPREIS", 10},
                   {"Nettopreis", "NPREIS", 10},      {"Auftrag", "VORGANG", 6},
                   {"Kunde", "PERSNR", 5},            {"Datum", "VDAT", 10}};
    for (const auto& c : columns) source->addField(c.header, c.field, c.width);
    ui::GetList gl;
    frameTop(gl);
    // The size follows the window but does not fall below 4: a wrow of 40 gives 31, a wrow of 12
    // gives 4 instead of 3.
    gl.browse(6, 5, 150, std::max(4.0, g<Workstation>().wrow - 9), source).withId("treffer");
    frameButtons(gl);
    ReadGui(gl, kAnalysis2Title);
}

}  // namespace

// The line layout with three fields added at its end, which appendJobLines fills so that each
// gathered line still tells its job.
dbf::Structure panalyse4struct() {
    dbf::Structure s = SATZAUF(g<Network>().artlaenge);
    s.push_back({"VORGANG", 'N', 5, 0});
    s.push_back({"PERSNR", 'C', 5, 0});
    s.push_back({"VDAT", 'D', 8, 0});
    return s;
}

// Takes the definitions from the gathered lines' layout, so types and widths match when xanasuche
// copies by field name. The order is that of kResultFields; a name the layout lacks is left out
// silently.
dbf::Structure xpanalyseestruct() {
    const dbf::Structure lines = panalyse4struct();
    dbf::Structure s;
    for (const char* name : kResultFields)
        for (const dbf::FieldDef& f : lines)
            if (f.name == name) s.push_back(f);
    return s;
}

// Returns an empty list both when the job master cannot be opened and when no job fits. The
// master's order and record are put back at the end, because the scan moves both.
std::vector<ChosenJob> chosenJobs(const JobSelection& s) {
    std::vector<ChosenJob> out;
    if (!jobpick::openJobMaster()) return out;
    dbf::WorkArea& vordat = dbf::workspace().area(area::VORDAT);
    const int order = vordat.order();
    const auto here = vordat.recno();
    // Order 0 walks the records as they are stored, whatever index was active.
    vordat.setOrder(0);
    // Customer numbers compare as numbers: " 17" is 17.
    const double customer = ui::entry::typedWholeNumber(s.persnr);
    for (vordat.goTop(); !vordat.eof(); vordat.skip()) {
        if (vordat.deleted() || !vordat.hasField("VDAT")) continue;
        const xb::Date vdat = vordat.fieldGet("VDAT").date();
        // A job without a date is never chosen. Both bounds count as inside, and a start after the
        // end chooses nothing.
        if (vdat.empty() || vdat < s.from || s.to < vdat) continue;
        const std::string persnr = lineText(vordat, "PERSNR");
        if (customer != 0 && xb::val(persnr).value != customer) continue;
        out.push_back({lineNumber(vordat, "VORGANG"), persnr, vdat});
    }
    vordat.setOrder(order);
    vordat.goTo(static_cast<std::uint32_t>(here));
    return out;
}

namespace {

// The lines of the job's document of the kind (when it has one that can be read) after
// the gathered ones, with the job's number, customer and date.
void appendJobLines(dbf::WorkArea& lines, const ChosenJob& job, const std::string& kind) {
    dbf::Workspace& ws = dbf::workspace();
    const std::string& folder = kindFolder(kind);
    const std::string stem = dokumentname(kind, job.vorgang);
    const std::string file = netpath(stem, folder) + ".DBF";
    // A job without a document of the kind (or only in the archive) has no lines.
    if (!os::isFile(file)) return;
    // Shared, through the lock handling: a document being edited waits or is left.
    ws.select(kDocumentArea).close();
    // Opens into the document area selected just above. If that fails, the job is passed over and
    // the run goes on with the next one.
    if (!netopen(stem, "S", 0, g<Network>().netdf, folder, {}, "H")) return;
    // The count before copying marks where this job's lines begin: with 120 lines gathered and 8
    // copied, records 121 to 128 get the job's data and earlier jobs' lines stay untouched.
    const std::uint32_t before = lines.recCount();
    lines.appendFrom(os::native(file));
    for (std::uint32_t r = before + 1; r <= lines.recCount(); ++r) {
        lines.goTo(r);
        lines.fieldPut("VORGANG", xb::Value(job.vorgang, 0));
        lines.fieldPut("PERSNR", xb::Value(job.persnr));
        lines.fieldPut("VDAT", xb::Value(job.vdat));
    }
}

}  // namespace

long gatherLines(const std::vector<ChosenJob>& jobs, const std::string& kind) {
    dbf::Workspace& ws = dbf::workspace();
    if (!openListTable(kLinesArea, "PANALYSE4", &panalyse4Layout)) return -1;
    dbf::WorkArea& lines = ws.area(kLinesArea);
    try {
        // Drops the lines of the previous run, which would otherwise be found again.
        lines.zap();
        {
            // All jobs' lines as one change: a few journal cycles for the whole run.
            const dbf::TableChange change(lines);
            // The inner block ends the table change before the index below is created.
            for (const ChosenJob& job : jobs) appendJobLines(lines, job, kind);
        }
        // The last job's document is still open here; the error path closes it as well.
        ws.select(kDocumentArea).close();
        lines.createIndex(os::native(netpath("panalyse4", g<Folders>().alpfad) + ".ntx"), "VORGANG");
    } catch (const dbf::Error& e) {
        ws.select(kDocumentArea).close();
        nbox(g<Messages>().wz, "H1365", 2, {"Die Zeilen der Aufträge konnten nicht gesammelt werden:", e.what()});
        return -1;
    }
    // The word index over the gathered lines, built anew on every run.
    ws.select(kLinesArea);
    // Closing the document left its area selected, hence the select of the lines just before the
    // finder is made.
    XFinder finder(wordFile(), kIndexed);
    finder.setCallback("PrintItNow(dwRecords)", xb::Value(0.0, 0));
    const int built = finder.createindex();
    if (built != 0) {
        nbox(g<Messages>().wz, "H9016", 3, createindexMessage(built, finder));
        return -1;
    }
    // 0 is a valid result and not a failure; analyse4 stops only on a negative number.
    return static_cast<long>(lines.recCount());
}

bool xanasuche() {
    dbf::Workspace& ws = dbf::workspace();
    DialogState& ds = g<DialogState>();
    // Starts blank so that the loop runs at least once; it asks again until something other than
    // blanks is entered or the window is left.
    std::string suche1(60, ' ');
    while (xb::alltrim(suche1).empty()) {
        ui::GetList gl;
        gl.text(10, 5, "Volltextsuche: gewünschte Suchbegriffe (Trennung durch Leerzeichen)");
        gl.text(10, 100, "H0003");
        gl.text(11, 5, "bei den Umlauten gilt: ü und ue werden gleich gesucht");
        gl.get(12.5, 5, ui::anchor(suche1, "suche1"));
        ds.wnr = "H0003";
        if (!ReadGui1(gl, "Eingabe des/der Suchbegriffe")) return false;
    }
    const std::string suchtest = xb::alltrim(suche1);
    dbf::WorkArea& lines = ws.select(kLinesArea);
    std::vector<std::uint32_t> hits;
    {
        XFinder finder(wordFile(), kIndexed);
        // A search that returns an error code leaves hits empty and so ends in the same message as
        // one without matches. The result is copied out before the finder goes away.
        if (finder.search({suchtest}) == 0) hits = finder.getResultArray();
    }
    if (hits.empty()) {
        ds.wnr = "H9100";
        nbox(g<Messages>().wz, "H9100", 1, {"keinen Satz gefunden - neue Suche "});
        return false;
    }
    nbox(g<Messages>().wz, "H9022", 1,
         {std::to_string(hits.size()) + " Sätze gefunden, Sätze werden eingelesen"});
    if (!openListTable(kResultArea, "xpanalysee", &xpanalyseeLayout)) return false;
    dbf::WorkArea& result = ws.area(kResultArea);
    try {
        result.zap();
        // Hits are record numbers of the gathered lines, so that table must not be emptied or
        // refilled between building the word index and this loop.
        for (std::uint32_t recno : hits) {
            lines.goTo(recno);
            result.appendBlank();
            for (const char* f : kResultFields) result.fieldPut(f, lines.fieldGet(f));
        }
        result.commit();
        result.unlock();
        result.createIndex(os::native(netpath("panalyse", g<Folders>().alpfad) + ".ntx"), "upper(artsch)");
    } catch (const dbf::Error& e) {
        nbox(g<Messages>().wz, "H9022", 2, {"Die Treffer konnten nicht geschrieben werden:", e.what()});
        return false;
    }
    // With the new index in place this is the first article number, upper and lower case sorted
    // alike, and the browse starts there.
    result.goTop();
    return true;
}

void analyse4() {
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    const KeepSelected keep;
    JobSelection sel;
    sel.persnr = std::string(5, ' ');
    // Proposes the working year so far: a working date of 14 May gives 1 January to 14 May of that
    // year.
    sel.from = xb::Date::fromYmd(s.arbdatum.year(), 1, 1);
    sel.to = s.arbdatum;
    if (!dialog(sel)) {
        ds.esca = true;
        return;
    }
    const long gathered = gatherLines(chosenJobs(sel), sel.kind);
    // The search is not asked for when gathering failed. Either way esca tells the caller that the
    // run ended early.
    if (gathered < 0 || !xanasuche()) {
        ds.esca = true;
        return;
    }
    showHits();
    ds.esca = false;
}

}  // namespace veq
