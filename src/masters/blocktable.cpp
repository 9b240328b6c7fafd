/*
 * Puts the text-block table named by the document into the FLOSKEL work area for the lifetime of a
 * BlockTable object, with FLOSKEL as the default name. The constructor notes what the area held
 * and closes it; the destructor opens that again in its former state. If the wanted table is
 * already there, neither changes anything.
 */
#include "masters/blocktable.h"

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/network.h"
#include "tables/artikellayouts.h"
#include "tables/catalogue.h"
#include "xb/text.h"

namespace veq {

namespace {

// A block table of an older installation that lacks it, with its index.
void makeWhenMissing(const std::string& name) {
    const std::string folder = g<Folders>().flpfad;
    const std::string table = netpath(name, folder) + ".DBF";
    const TableDef* def = findTable(name);
    const std::string index = netpath(name, folder) + ".NTX";
    const bool made = !os::isFile(table);
    if (made) dbf::Table::create(os::native(table), floskelstruct());
    // A table just created gets a new index even if an old index file lies there; an existing
    // table gets one only when the file is missing.
    if ((!made && os::isFile(index)) || !def || def->indexes.empty()) return;
    // A workspace of its own keeps the program's open work areas out of the index build.
    dbf::Workspace build;
    dbf::WorkArea& a = build.select(1);
    if (!a.open(os::native(table), name, dbf::OpenMode::Exclusive)) return;  // in use: its index is there
    a.createIndex(os::native(index), indexKey(def->indexes.front(), KeyOptions{}));
}

}  // namespace

std::string blockWord() {
    const std::string w = xb::alltrim(g<DocumentContext>().w_text);
    return w.empty() ? "Text" : w;
}

BlockTable::BlockTable() {
    name_ = xb::upper(xb::alltrim(g<DocumentContext>().baudatei));
    if (name_.empty()) name_ = "FLOSKEL";
    dbf::WorkArea& a = dbf::workspace().select(area::FLOSKEL);
    if (a.used() && xb::upper(a.alias()) == name_) {
        area_ = &a;
        return;
    }
    if (a.used()) {
        hadTable_ = true;
        // Everything has to be read before close, as the destructor rebuilds the area from these
        // values alone.
        before_.path = a.path();
        before_.alias = a.alias();
        before_.mode = a.mode();
        for (int i = 1; i <= a.orderCount(); ++i) before_.indexes.push_back(a.orderInfo(i).path);
        before_.order = a.order();
        before_.recno = static_cast<std::uint32_t>(a.recno());
        before_.filter = a.filterText();
        a.close();
    }
    // Set before the open is tried, so the former table comes back even when the new one can't be
    // opened.
    swapped_ = true;
    if (name_ != "FLOSKEL") makeWhenMissing(name_);
    if (netopen(name_, "S", 1, g<Network>().netdf, g<Folders>().flpfad, {name_}) && a.used()) area_ = &a;
}

BlockTable::~BlockTable() {
    if (!swapped_) return;
    dbf::WorkArea& a = dbf::workspace().area(area::FLOSKEL);
    // An exception leaving a destructor would end the program, so a failed restore ends with the
    // area closed.
    try {
        a.close();
        if (!hadTable_ || !a.open(before_.path, before_.alias, before_.mode)) return;
        for (const std::string& ix : before_.indexes) a.addIndex(ix);
        a.setOrder(before_.order);
        a.goTo(before_.recno);
        a.setFilter(before_.filter);
    } catch (...) {
        // the master set opens it again at the next action
        a.close();
    }
}

}  // namespace veq
