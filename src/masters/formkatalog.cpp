/*
 * Holds the rules the other form functions build on: it opens the catalogue, turns a name into a
 * catalogue key and into a file path, and tests whether the file behind a name can be read as a
 * form. openFormCatalogue() has to succeed before seekForm() or markPresentForms() get a usable
 * area. markPresentForms() runs each listed entry through formFileUsable(), which builds the path
 * with formFile(), and stores the answer in DATEIEX, where the list window and the printout read
 * it. formFileUsable() keeps its results between calls.
 */
#include "masters/formkatalog.h"

#include <cstdint>
#include <map>
#include <sys/stat.h>

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "masters/sharedtable.h"
#include "os/filetools.h"
#include "os/path.h"
#include "report/form.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kCatalogue = "rrwform";
// The sequence counts: seekForm() takes order 1 for the name order, and the picker's search box
// takes order 2 for the number order.
const std::vector<std::string> kIndexes = {"rrwform", "rrwform1"};

// The legend's cells: row, column, list type (by its place in the table).
struct LegendCell {
    double row, col;
    std::size_t type;
};
// The third value is an index into listTypes(). A type added there without a cell here would be
// accepted but not shown in the legend.
constexpr LegendCell kLegend[] = {
    {4, 30, 0},  {4, 55, 1},  {4, 80, 2},  {4, 105, 3}, {5, 5, 4},   {5, 30, 5},  {5, 55, 6},  {5, 80, 7},
    {5, 105, 8}, {6, 5, 9},   {6, 30, 10}, {6, 55, 11}, {6, 80, 12}, {6, 105, 13}, {7, 5, 14},
};

}  // namespace

const std::vector<ListType>& listTypes() {
    // Each code is exactly two characters, so "A" carries its blank; isListType() pads what it is
    // given to the same width before comparing.
    static const std::vector<ListType> types = {
        {"A ", "A   = Alle Formulare"},     {"AL", "AL = Artikellisten"},  {"AS", "AS = Auftragsstatistik"},
        {"AT", "AT = Angebot/AB/Aufmass"}, {"AV", "AV = Archivierung"},   {"BE", "BE = Bestellung"},
        {"FA", "FA = Faktura"},            {"GU", "GU = Gutschrift"},     {"KD", "KD = Service"},
        {"KL", "KL = KD-Listen"},          {"KR", "KR = KD-Rechnungen"},  {"LV", "LV = Leistungsverzeichnis"},
        {"LI", "LI = sonstige Listen"},    {"MO", "MO = Monteur"},        {"SB", "SB = Serienbriefe"},
    };
    return types;
}

// Characters from the third on must be blank: "AL " passes, "ALX" does not. The comparison is
// case-sensitive, so "al" fails, and an empty code becomes two blanks, which match no type.
bool isListType(std::string_view code) {
    // A code and blanks after it: the entry dialog's field holds three characters.
    if (!xb::alltrim(xb::substr(code, 3)).empty()) return false;
    const std::string two = xb::padr(xb::left(code, 2), 2);
    for (const ListType& t : listTypes())
        if (two == t.code) return true;
    return false;
}

bool artzeige(std::string& artdf, const std::string& before, bool blankOk) {
    if (isListType(artdf) || (blankOk && xb::alltrim(artdf).empty())) return true;
    DialogState& ds = g<DialogState>();
    const Workstation& w = g<Workstation>();
    ds.wnr = "H0975";
    // The legend edits its own two-character copy, so artdf keeps its value until the dialog has
    // ended.
    std::string legend = xb::padr(xb::left(artdf, 2), 2);
    ui::GetList list;
    list.text(1, 105, ds.wnr);
    list.text(2, 5, "Zulässige Eingaben sind");
    for (const LegendCell& c : kLegend) list.text(c.row, c.col, listTypes()[c.type].legend);
    list.text(9, 5, "Listenart");
    list.get(9 + w.hz, 30, ui::anchor(legend, "artdf"), "!!").withValid([&legend] { return isListType(legend); });
    // A confirmed entry comes back two characters wide even if artdf was wider; `before` is put
    // back exactly as the caller passed it.
    artdf = ReadGui(list, ds.titelzeile) ? legend : before;
    return true;
}

bool openFormCatalogue() {
    // Selecting comes first, so the catalogue is the current area even when it was already open;
    // in that case neither the file check nor the opening is repeated.
    dbf::WorkArea& a = dbf::workspace().select(area::RRWFORM);
    if (a.used()) return true;
    const std::string folder = g<Folders>().reportpfad;
    if (!os::isFile(netpath(kCatalogue, folder) + ".dbf")) {
        Messages& m = g<Messages>();
        g<DialogState>().wnr = "H9006";
        m.msg1 = "Die Formularliste " + netpath(kCatalogue, folder) + ".dbf ist nicht vorhanden";
        nbox(m.wz, "H9006", 2, {m.msg1, "Reorganisation aufrufen"});
        // Tells the calling action that it has ended; the open failure further down returns false
        // without setting this.
        g<DialogState>().esca = true;
        return false;
    }
    Network& n = g<Network>();
    n.netstatus = netopen(kCatalogue, "S", 2, n.netdf, folder, kIndexes, "H");
    return n.netstatus;
}

bool unlocke() {
    // Works on whatever area is current, so the caller must have the right one selected.
    dbf::WorkArea& a = dbf::workspace().current();
    if (a.used()) a.unlock();
    return true;
}

std::string formName(std::string_view typed) {
    // Upper case comes before the suffix test, so ".rrw" in any case is cut: " brief.rrw " becomes
    // "BRIEF". Only one suffix goes, and ".RRW" alone leaves an empty name.
    std::string name = xb::upper(xb::alltrim(typed));
    if (xb::len(name) >= 4 && xb::right(name, 4) == ".RRW") name = xb::alltrim(xb::left(name, xb::len(name) - 4));
    return name;
}

bool plainFormName(std::string_view name) {
    const std::string n = xb::alltrim(name);
    // ".." is refused anywhere in the name, so "A..B" fails too.
    return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
           n.find("..") == std::string::npos;
}

std::string formFile(std::string_view name) {
    std::string folder = xb::alltrim(g<PrintOptions>().rrwpfad);
    // A separator is added only where one is needed: "C:\FORM" gives "C:\FORM\BRIEF.rrw", while a
    // folder ending in ":" or "\" is left alone. A blank folder leaves the bare file name. The
    // name itself is not checked here; the callers in this file ask plainFormName() first.
    if (!folder.empty() && folder.back() != '\\' && folder.back() != ':') folder += '\\';
    return folder + xb::alltrim(name) + ".rrw";
}

bool formFilePresent(std::string_view name) { return plainFormName(name) && os::isFile(formFile(name)); }

bool seekForm(dbf::WorkArea& catalogue, std::string_view name) {
    const std::string wanted = xb::upper(xb::alltrim(name));
    if (wanted.empty()) return false;
    // The name order stays active after the call. A blank name returns before this, with order and
    // position untouched.
    catalogue.setOrder(1);
    // The whole key: a name padded to the field's width meets no longer name.
    return catalogue.seek(xb::Value(xb::padr(wanted, 20)), false);
}

bool formFileUsable(std::string_view name) {
    if (!plainFormName(name)) return false;
    // What a file gave is kept while its time and size stay: a picker opened again reads
    // no form a second time.
    struct Seen {
        std::int64_t mtime;
        off_t size;
        bool usable;
    };
    // Keyed by the native path and kept until the program ends. A missing file is never entered,
    // so one that appears later is noticed at the next call.
    static std::map<std::string, Seen> seen;
    std::string path;
    try {
        path = os::native(formFile(name));
    } catch (const std::exception&) {
        return false;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Time in nanoseconds, so that two saves within one second can still be told apart.
    const std::int64_t mtime = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    const auto it = seen.find(path);
    if (it != seen.end() && it->second.mtime == mtime && it->second.size == st.st_size) return it->second.usable;
    bool usable = true;
    try {
        // Only whether loading throws matters here; the loaded form is dropped.
        report::loadForm(path);
    } catch (const std::exception&) {
        usable = false;
    }
    // Failures are stored as well, so a damaged form is not parsed again until its time or size
    // changes.
    seen[path] = {mtime, st.st_size, usable};
    return usable;
}

void markPresentForms(dbf::WorkArea& listed) {
    const int caller = dbf::workspace().selected();
    dbf::workspace().select(listed.number());
    // Only the marks that change are written, all as one change: a picker opened again
    // over unchanged forms writes nothing. An entry another workstation holds keeps its
    // mark, as a refused lock leaves it.
    std::vector<std::pair<std::uint32_t, const char*>> changed;
    // First pass, reading only. The filter and order the caller has set decide which entries are
    // checked. A blank mark differs from both "J" and "N" and is therefore written.
    for (listed.goTop(); !listed.eof(); listed.skip(1)) {
        const char* mark = formFileUsable(fieldText(listed, "FORMULAR")) ? "J" : "N";
        if (listed.fieldGet("DATEIEX").text() != mark)
            changed.emplace_back(static_cast<std::uint32_t>(listed.recno()), mark);
    }
    if (!changed.empty()) {
        {
            // The inner block ends the change before the unlock below it, so the record locks
            // gathered by lockAlso() last until the change is complete.
            const dbf::TableChange change(listed);
            for (const auto& [recno, mark] : changed) {
                listed.goTo(recno);
                if (listed.lockAlso()) listed.fieldPut("DATEIEX", xb::Value(std::string(mark)));
            }
        }
        listed.unlock();
    }
    listed.goTop();
    dbf::workspace().select(caller);
}

}  // namespace veq
