/*
 * Holds the program's work areas by number and tracks which one is selected. Areas are made on
 * first request by area(), which select() by number and current() also go through, while lookups
 * by alias or use never create one. Closing keeps the area objects, so they can be opened again. A
 * saved state is plain data from which restoreState() rebuilds the open tables.
 */
#include <cstdio>
#include "dbf/workspace.h"

#include "xb/text.h"

namespace dbf {

namespace {
constexpr int maxArea = 65535;
}

Workspace::Workspace() = default;

Workspace::~Workspace() {
    // At the end of the program observers may be gone already: close without notices.
    for (auto& a : areas_)
        if (a) a->observers_.clear();
    try {
        closeAll();
    } catch (...) {
        // Nothing to report to at this point.
    }
}

WorkArea& Workspace::area(int number) {
    if (number < 1 || number > maxArea) throw Error("(workspace)", "there is no work area " + std::to_string(number));
    // The index is the area number, so slot 0 stays null and number 3 needs a size of 4. Growth
    // moves only the owning pointers; references to areas handed out earlier stay valid.
    if (static_cast<int>(areas_.size()) <= number) areas_.resize(number + 1);
    if (!areas_[number]) areas_[number] = std::make_unique<WorkArea>(*this, number);
    return *areas_[number];
}

bool Workspace::used(int number) const {
    return number > 0 && number < static_cast<int>(areas_.size()) && areas_[number] && areas_[number]->used();
}

int Workspace::lowestFree() const {
    // With tables open in 1, 2 and 4 this gives 3; an area without a table counts as free.
    int n = 1;
    while (used(n)) ++n;
    return n;
}

WorkArea& Workspace::select(int number) {
    if (number == 0) number = lowestFree();
    WorkArea& a = area(number);
    // Set after area() has accepted the number, so a throw leaves the selection unchanged.
    current_ = number;
    return a;
}

WorkArea* Workspace::findAlias(std::string_view alias) {
    std::string want = xb::upper(xb::alltrim(alias));
    for (auto& a : areas_)
        if (a && a->used() && a->alias() == want) return a.get();
    return nullptr;
}

WorkArea* Workspace::select(std::string_view alias) {
    WorkArea* a = findAlias(alias);
    if (a) current_ = a->number();
    return a;
}

WorkArea& Workspace::current() { return area(current_); }

void Workspace::closeAll() {
    for (auto& a : areas_)
        if (a) a->close();
    current_ = 1;
}

void Workspace::commitAll() {
    for (auto& a : areas_)
        if (a) a->commit();
}

WorkspaceState Workspace::saveState() const {
    WorkspaceState s;
    s.selected = current_;
    for (const auto& a : areas_) {
        if (!a || !a->used()) continue;
        AreaState st;
        st.area = a->number();
        st.path = a->path();
        st.alias = a->alias();
        st.mode = a->mode();
        for (int i = 1; i <= a->orderCount(); ++i) st.indexes.push_back(a->orderInfo(i).path);
        st.order = a->order();
        // recno() first writes a record still waiting to be appended to a shared table, so saving
        // can write to the file.
        st.recno = static_cast<std::uint32_t>(a->recno());
        st.filter = a->filterText();
        s.areas.push_back(std::move(st));
    }
    return s;
}

void Workspace::restoreState(const WorkspaceState& s) {
    closeAll();
    for (const AreaState& st : s.areas) {
        WorkArea& a = area(st.area);
        if (!a.open(st.path, st.alias, st.mode)) throw Error(st.path, "can't be reopened: in use elsewhere");
        for (const std::string& ix : st.indexes) a.addIndex(ix);
        // The first addIndex() makes its index controlling, so the saved order, possibly 0, must
        // be set afterwards.
        a.setOrder(st.order);
        if (!st.filter.empty()) a.setFilter(st.filter);
        a.goTo(st.recno);
    }
    // Until here the selection is 1 from closeAll(), and stays so if a reopening throws.
    current_ = s.selected;
}

Workspace& workspace() {
    static Workspace ws;
    return ws;
}

void Workspace::reportRepair(const std::string& file, const std::string& text) const {
    if (repairReporter_) repairReporter_(file, text);
    else std::fprintf(stderr, "%s: %s\n", file.c_str(), text.c_str());
}

}  // namespace dbf
