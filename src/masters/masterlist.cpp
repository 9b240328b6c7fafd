/*
 * Prints a list of people over a range of short names by copying the matching records into a work
 * table and running a form over it. masterList drives the steps in order: open the shared table,
 * ask for the range, empty or create the work table, fill it, print. Both the fill and its early
 * stop depend on index order 2, by short name. The work table lives in the area PRINT_LINES, which
 * is closed again however the list ends.
 */
#include "masters/masterlist.h"

#include <algorithm>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "lookup/worktables.h"
#include "masters/sharedtable.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/pkorval.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/runstate.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

// The heading each line carries for the form: the letterhead's first line and the range.
const dbf::FieldDef kHeading[] = {{"KOPF", 'C', 150, 0}, {"BEREICH", 'C', 80, 0}};

// Adds the heading fields to a copy of the layout. A field the layout already declares under the
// same name keeps its own definition, so no name occurs twice.
dbf::Structure listLayout(const WorkTable& t) {
    dbf::Structure s = t.layout;
    for (const dbf::FieldDef& f : kHeading)
        if (std::none_of(s.begin(), s.end(), [&f](const dbf::FieldDef& d) { return d.name == f.name; })) s.push_back(f);
    return s;
}

}  // namespace

bool openListTable(const char* name, const dbf::Structure& layout) {
    const std::string& folder = g<Folders>().alpfad;
    dbf::WorkArea& a = dbf::workspace().select(area::PRINT_LINES);
    // The area may still hold the table of an earlier list.
    a.close();
    const std::string path = os::native(netpath(name, folder) + ".DBF");
    if (os::isFile(netpath(name, folder) + ".DBF")) {
        if (!netopen(name, "E", 0, g<Network>().netdf, folder, {}, "H")) return false;
        // Only the field names are compared: a file with further fields is kept, one that lacks a
        // field is made anew.
        const bool complete =
            std::all_of(layout.begin(), layout.end(), [&a](const dbf::FieldDef& f) { return a.hasField(f.name); });
        if (complete) {
            a.zap();
            return true;
        }
        // The file is held exclusively here, so it has to be closed before it is created again
        // under the same path.
        a.close();
    }
    dbf::Table::create(path, layout);
    return netopen(name, "E", 0, g<Network>().netdf, folder, {}, "H");
}

bool openListTable(const WorkTable& t) { return openListTable(t.name, listLayout(t)); }

std::string letterheadLine() {
    const std::string file = netpath("PSFIRMA", g<Folders>().alpfad) + ".DBF";
    if (!os::isFile(file)) return {};
    // A workspace of its own keeps the caller's selected area and open tables as they are.
    dbf::Workspace reader;
    dbf::WorkArea& a = reader.select(1);
    if (!a.open(os::native(file), "PSFIRMA", dbf::OpenMode::ReadOnly)) return {};
    a.goTop();
    return a.eof() || !a.hasField("FIKOPF1") ? std::string() : xb::rtrim(a.fieldGet("FIKOPF1").text());
}

namespace {

// An open end is named in words: from "M" with no upper bound gives "Kurzname M bis Ende, sortiert
// nach Kurzname".
std::string shortNameRangeText(const std::string& from, const std::string& to) {
    const std::string lo = xb::alltrim(from), hi = xb::alltrim(to);
    if (lo.empty() && hi.empty()) return "alle Kurznamen, sortiert nach Kurzname";
    return "Kurzname " + (lo.empty() ? std::string("Anfang") : lo) + " bis " + (hi.empty() ? std::string("Ende") : hi) +
           ", sortiert nach Kurzname";
}

bool rangeConfirmed(const MasterList& l, std::string& wgdf1, std::string& wgdf2) {
    Workstation& w = g<Workstation>();
    ui::GetList list;
    frameTop(list);
    list.text(10, 5, "von " + l.who);
    list.get(10 + w.hz, 30, ui::anchor(wgdf1, "wgdf1"), std::string(15, '!'));
    list.text(11.5, 5, "bis " + l.who);
    list.get(11.5 + w.hz, 30, ui::anchor(wgdf2, "wgdf2"), std::string(15, '!'));
    frameButtons(list);
    // An Esc noted in `esca` cancels even where the read itself answers true.
    return ReadGui(list, g<DialogState>().titelzeile) && !g<DialogState>().esca;
}

enum class Fill { Done, Cancelled };

// Walks the people in short-name order and appends one line for each in the range. The work table
// must already be open in PRINT_LINES. When cancelled it returns at once and leaves the lines
// written so far, so the caller must not print them.
Fill fill(const MasterList& l, dbf::WorkArea& people, const std::string& from, const std::string& to,
          const CancelToken& cancelled) {
    dbf::WorkArea& out = dbf::workspace().area(area::PRINT_LINES);
    const std::string kopf = letterheadLine(), bereich = shortNameRangeText(from, to);
    const std::string lo = xb::alltrim(from), hi = xb::alltrim(to);
    people.setOrder(2);
    if (lo.empty()) people.goTop();
    else people.seek(xb::Value(lo), true);
    for (; !people.eof(); people.skip(1)) {
        const std::string name = xb::upper(people.fieldGet("KURZNAME").text());
        // In this order no later name can lie in the range, so the walk ends here. The inexact
        // compare lets names that begin with the upper bound through: with "M" as the bound,
        // "MÜLLER" compares as equal and "NAGEL" ends the walk.
        if (!hi.empty() && xb::compare(name, hi, false) > 0) break;
        if (!inNameRange(name, from, to)) continue;
        out.appendBlank();  // a person's line (`plieflist` for the suppliers)
        // A field that either table lacks is passed over, and stays blank in the line.
        for (const std::string& f : l.fields)
            if (out.hasField(f) && people.hasField(f)) out.fieldPut(f, people.fieldGet(f));
        // The heading is the same on each line, so it was worked out once before the loop.
        out.fieldPut("KOPF", xb::Value(kopf));
        out.fieldPut("BEREICH", xb::Value(bereich));
        // Asked after the line is complete; an empty token means the fill can't be cancelled.
        if (cancelled && cancelled()) return Fill::Cancelled;
    }
    return Fill::Done;
}

}  // namespace

bool inNameRange(const std::string& kurzname, const std::string& from, const std::string& to) {
    const std::string name = xb::upper(kurzname), lo = xb::upper(xb::alltrim(from)), hi = xb::upper(xb::alltrim(to));
    // The name must stand on the left, because the inexact compare takes the right-hand text as
    // the beginning to match. From "B" to "M", "MÜLLER" is in, while "ADLER" and "NAGEL" are out.
    return (lo.empty() || xb::compare(name, lo, false) >= 0) && (hi.empty() || xb::compare(name, hi, false) <= 0);
}

// Only the next waiting key is looked at, so an Esc typed behind another key does not count yet.
bool escPressed() { return ui::nextTypeAhead() == ui::key::Esc; }

void masterList(const MasterList& l, const CancelToken& cancelled) {
    DialogState& ds = g<DialogState>();
    PrintOptions& po = g<PrintOptions>();
    g<Workstation>().w_rahmtext1 = l.rahmtext;
    g<Workstation>().w_rahmtext2.clear();
    // Declared before the first return, so that each way out closes the work table, selects the
    // list's own area again and resets `parentproc`.
    struct AtEnd {
        int area;
        ~AtEnd() {
            dbf::Workspace& ws = dbf::workspace();
            ws.area(area::PRINT_LINES).close();
            ws.select(area);
            g<RunState>().parentproc = 0;
        }
    } atEnd{l.area};
    dbf::WorkArea* people = sharedTable(l.area, l.table, g<Folders>().stpfad, l.indexes, "H");
    if (!people) return;
    people->setOrder(2);
    ds.wnr = l.wnr;
    ds.titelzeile = l.titelzeile;
    std::string wgdf1(15, ' '), wgdf2(15, ' ');
    if (!rangeConfirmed(l, wgdf1, wgdf2)) return;
    // Opened only after the range is confirmed: a cancelled dialog leaves the lines of the last
    // list untouched.
    if (!openListTable(l.workTable)) return;
    const Fill filled = fill(l, *people, wgdf1, wgdf2, cancelled);
    people->setOrder(2);
    if (filled == Fill::Cancelled) return;
    dbf::workspace().select(area::PRINT_LINES);
    if (!leerpruefe()) return;
    // Ends the exclusive hold on the work table before the form is run.
    dbf::workspace().area(area::PRINT_LINES).close();
    po.rkopie = "N";
    po.schacht = "N";
    po.ctarget = l.ctarget;
    po.cbetreff = po.ctarget;
    rrdruck(l.form, "R");
}

}  // namespace veq
