/*
 * Prints a chosen range of the job master as a list. vdatlist asks for range and sorting, sets
 * order and filter on VORDAT, and has pvdatlist copy each job as one line into the work table
 * PVORDAT, from which the form pvdatlis is printed. The heading is shared state that every line
 * repeats, so it must be filled before the first line is written. The work table is emptied at the
 * start and closed before printing, and a guard restores the job master's usual filter on leaving.
 */
#include "jobs/vdatlist.h"

#include <map>
#include <vector>

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/recordofnumber.h"
#include "state/areas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "common/dialogkit.h"
#include "jobs/jobdialogs.h"
#include "jobs/jobmaster.h"
#include "state/jobcontext.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/pkorval.h"
#include "tables/neudat.h"
#include "ui/anchor.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The heading every line carries for the form.
struct Heading {
    std::string kopf, bereich, sortiert;
};

// Stays filled between lists; vdatlist sets all three texts anew for each one.
Heading& heading() {
    static Heading h;
    return h;
}

// Ties the letter the user types to an index order of VORDAT and to the word printed in the
// heading.
struct SortOrder {
    char letter;
    int order;
    const char* name;
};

// The orders depend on the sequence in which VORDAT's indexes are opened, and the letters must
// match the "ANPD" that rangeConfirmed accepts.
constexpr SortOrder kSorts[] = {
    {'A', 2, "Kurzname"}, {'N', 1, "Auftragsnummer"}, {'P', 3, "Projekt"}, {'D', 4, "Datum"}};

const SortOrder& sortOf(const std::string& vorart) {
    for (const SortOrder& s : kSorts)
        if (!vorart.empty() && vorart[0] == s.letter) return s;
    // An empty or unknown letter sorts by job number. The fallback goes by position, so moving the
    // table's entries changes it.
    return kSorts[1];
}

bool rangeConfirmed() {
    DialogState& ds = g<DialogState>();
    Session& ses = g<Session>();
    ui::GetList list;
    frameTop(list);
    rangeFields(list, {"Druck von Auftrag", 7, 5, 26}, {"bis Auftrag", 7, 40, 55});
    list.text(9, 5, "Sortierung");
    // The field needs one character to edit, even when no sorting was chosen before.
    ses.vorart = xb::padr(ses.vorart, 1);
    list.get(9 + g<Workstation>().hz, 26, ui::anchor(ses.vorart, "vorart"), "!").withValid(oneOf(ses.vorart, "ANPD"));
    frameButtons(list);
    return ReadGui(list, ds.titelzeile) && !ds.esca;
}

// 0 means an open end: 0 and 0 give "alle Aufträge", 10000 and 0 "ab Auftrag 10000", 10000 and
// 10050 "Auftrag 10000 bis 10050". An upper end alone reads "Auftrag 0 bis 10050".
std::string rangeText(double from, double to) {
    auto nr = [](double x) { return xb::alltrim(xb::str(x, 5, 0)); };
    if (from == 0 && to == 0) return "alle Aufträge";
    if (to == 0) return "ab Auftrag " + nr(from);
    return "Auftrag " + nr(from) + " bis " + nr(to);
}

// The letterhead's first line, from its copy in the list folder.
std::string letterheadLine() {
    // Uses a workspace of its own, so that no work area of the program changes. A missing table,
    // field or record gives an empty line, and the list is printed all the same.
    Folders& dirs = g<Folders>();
    if (!os::isFile(netpath("PSFIRMA", dirs.alpfad) + ".DBF")) return {};
    dbf::Workspace reader;
    dbf::WorkArea& a = reader.select(1);
    if (!a.open(os::native(netpath("PSFIRMA", dirs.alpfad) + ".DBF"), "PSFIRMA", dbf::OpenMode::ReadOnly)) return {};
    a.goTop();
    return a.eof() || !a.hasField("FIKOPF1") ? std::string() : xb::rtrim(a.fieldGet("FIKOPF1").text());
}

// PVORDAT open exclusive and empty in work area 111; made from its layout when it is
// missing or older than the list's heading.
bool openWorkTable() {
    Folders& dirs = g<Folders>();
    Network& net = g<Network>();
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& t = ws.select(area::PRINT_LINES);
    t.close();
    const bool present = os::isFile(netpath("PVORDAT", dirs.alpfad) + ".DBF");
    net.netstatus = present && netopen("PVORDAT", "E", 0, net.netdf, dirs.alpfad, {}, "H");
    // A table without SORTIERT has the older layout and is closed to be made anew. netstatus stays
    // true here, which is how the next test tells it from a table that is present but could not be
    // opened.
    if (net.netstatus && !t.hasField("SORTIERT")) t.close();
    if (!t.used()) {
        if (present && !net.netstatus) return false;  // held by another program
        neudat("PVORDAT", dirs.alpfad, "", "pvordatstruct");
        if (!net.netstatus) return false;
    }
    // Removes the lines of the list before; zap needs the exclusive open.
    t.zap();
    return true;
}

std::string text(const dbf::WorkArea& a, const char* f) { return fieldText(a, f); }

}  // namespace

bool pvdatlist(const JobListLine& l) {
    dbf::Workspace& ws = dbf::workspace();
    const KeepSelected keep;
    dbf::WorkArea& t = ws.select(area::PRINT_LINES);
    // The new record becomes the current one, and the fieldPut calls below fill it.
    t.appendBlank();
    // The lines of one list go to one table: its field positions are looked up once.
    static std::string table;
    static std::vector<int> pos;
    // Names and values pair up by position: a new field goes to the same place in both lists and
    // into the table's layout.
    static const char* const names[] = {"VORGANG", "PERSNR", "KURZNAME", "DATUM", "V",    "VNR",     "R",
                                        "RNR",     "KG",     "L",        "LNR",   "A",    "ANR",     "G",
                                        "GNR",     "PROJEKT", "KOPF",    "BEREICH", "SORTIERT"};
    // The path tells whether the positions still belong to this table; the first line, or a table
    // in another folder, looks them up again.
    if (table != t.path()) {
        table = t.path();
        pos.clear();
        for (const char* n : names) pos.push_back(t.fieldPos(n));
    }
    const Heading& h = heading();
    const xb::Value values[] = {xb::Value(l.vorgang, 0), xb::Value(l.persnr), xb::Value(l.kurzname),
                                xb::Value(l.datum),      xb::Value(l.v),      xb::Value(l.vnr),
                                xb::Value(l.r),          xb::Value(l.rnr),    xb::Value(xb::round(l.kg, 2), 2),
                                xb::Value(l.l),          xb::Value(l.lnr),    xb::Value(l.a),
                                xb::Value(l.anr),        xb::Value(l.gl),     xb::Value(l.gnr),
                                xb::Value(l.projekt),    xb::Value(h.kopf),   xb::Value(h.bereich),
                                xb::Value(h.sortiert)};
    for (std::size_t k = 0; k < pos.size(); ++k) t.fieldPut(pos[k], values[k]);
    return true;
}

void vdatlist() {
    DialogState& ds = g<DialogState>();
    PrintOptions& po = g<PrintOptions>();
    JobContext& js = g<JobContext>();
    // Each list starts with an open range instead of the one entered last.
    js.vordf1 = js.vordf2 = js.vordf3 = 0;
    g<Workstation>().w_rahmtext1 = "Druck einer selektierten Auftragsstammliste";
    g<Workstation>().w_rahmtext2.clear();
    ds.wnr = "H0710";
    ds.titelzeile = "Druck von Auftragsstammdaten";
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& pers = ws.area(area::PERSDAT);
    // The customer lookup uses the third order. A PERSDAT that is closed or has fewer orders
    // leaves the short names empty, but the list is still printed.
    if (pers.used() && pers.orderCount() >= 3) pers.setOrder(3);
    if (!jobMasterOpen()) return;
    if (!rangeConfirmed()) {
        ds.esca = true;
        return;
    }
    dbf::WorkArea& jobs = ws.select(area::VORDAT);
    const SortOrder& sort = sortOf(g<Session>().vorart);
    jobs.setOrder(sort.order);
    // No range filter outlives the list.
    struct Restore {
        // Declared before the filter is set, so that every return from here on, also one without a
        // work table, closes the print area and brings back the filter that hides only deleted
        // jobs.
        ~Restore() {
            dbf::Workspace& w = dbf::workspace();
            w.area(area::PRINT_LINES).close();
            if (w.area(area::VORDAT).used()) w.area(area::VORDAT).setFilter(".not. dele()");
            w.select(area::VORDAT);
        }
    } restore;
    const double from = js.vordf1, to = js.vordf2;
    // A new filter replaces the old one, so the deletion test is repeated in each text: from 10000
    // without an end gives "vorgang>=10000 .and. .not. dele()". With both ends 0 the filter stays
    // as it is.
    if (from != 0 && to == 0) jobs.setFilter("vorgang>=" + xb::alltrim(xb::str(from, 5, 0)) + " .and. .not. dele()");
    else if (to != 0)
        jobs.setFilter("vorgang<=" + xb::alltrim(xb::str(to, 5, 0)) + " .and. vorgang>=" + xb::alltrim(xb::str(from, 5, 0)) +
                       " .and. .not. dele()");
    heading() = {letterheadLine(), rangeText(from, to), "sortiert nach " + std::string(sort.name)};
    if (!openWorkTable()) return;
    // openWorkTable left the print area selected.
    ws.select(area::VORDAT);
    std::map<std::string, std::string> shortNames;  // customers repeat from job to job
    for (jobs.goTop(); !jobs.eof(); jobs.skip(1)) {
        JobListLine l;
        l.vorgang = jobs.fieldGet("VORGANG").number();
        l.persnr = text(jobs, "PERSNR");
        if (pers.used() && pers.orderCount() >= 3 && !xb::alltrim(l.persnr).empty()) {
            // The customer number's text is the key. A customer not found is remembered with an
            // empty name, so that it is not searched again for each of its jobs.
            auto known = shortNames.find(l.persnr);
            if (known == shortNames.end()) {
                pers.setOrder(3);
                known = shortNames.emplace(l.persnr, recordOfNumber(pers, kCustomerNumber, xb::val(l.persnr).value) ? text(pers, "KURZNAME") : "").first;
            }
            l.kurzname = known->second;
        }
        l.datum = jobs.fieldGet("DATUM").date();
        const std::pair<std::string*, const char*> copied[] = {
            {&l.v, "V"},   {&l.vnr, "VNR"}, {&l.r, "R"},   {&l.rnr, "RNR"}, {&l.l, "L"},         {&l.lnr, "LNR"},
            {&l.a, "A"},   {&l.anr, "ANR"}, {&l.gl, "G"},  {&l.gnr, "GNR"}, {&l.projekt, "PROJEKT"}};
        for (const auto& [target, field] : copied) *target = text(jobs, field);
        l.kg = jobs.fieldGet("KG").number();
        pvdatlist(l);
    }
    // leerpruefe works on the selected area, so the lines have to be selected first; when it
    // answers false nothing is printed.
    ws.select(area::PRINT_LINES);
    if (!leerpruefe()) return;
    // The exclusive hold has to end before the form is printed from the table; the guard's close
    // would come only after rrdruck.
    ws.area(area::PRINT_LINES).close();
    po.rkopie = "N";
    po.schacht = "N";
    po.ctarget = "Auftragsstamm";
    po.cbetreff = po.ctarget;
    rrdruck("pvdatlis", "R");
}

}  // namespace veq
