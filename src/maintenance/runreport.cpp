/*
 * Gathers one record per table and free notes, and turns them into the German lines of the run's
 * summary. Callers fill a record after adding it, and the text is formed only when it is asked
 * for, so late changes still show.
 */
#include "maintenance/runreport.h"

#include "common/format.h"

namespace veq {

TableReport& RunReport::add(std::string table) {
    // The reference returned points into the vector, and a further add may move the records:
    // finish with one table's record before adding the next.
    tables_.push_back({});
    tables_.back().table = std::move(table);
    return tables_.back();
}

bool RunReport::nothingSkipped() const {
    // Plain notes don't count here; a stop reason or a line given through partly() does.
    if (!stopped_.empty() || partly_) return false;
    for (const TableReport& t : tables_)
        if (!t.skipped.empty() || t.leftToUser) return false;
    return true;
}

std::string RunReport::line(const TableReport& t) {
    if (!t.skipped.empty()) return t.table + ": übersprungen - " + t.skipped;
    std::string s = t.table + ": " + saetze(t.before) + " vorher, " + std::to_string(t.after) + " nachher";
    // 120 before and 117 after give ", 3 entfernt". The comparison also keeps the unsigned
    // difference from wrapping where a table grew.
    if (t.before > t.after) s += ", " + std::to_string(t.before - t.after) + " entfernt";
    if (t.indexes > 0) s += ", " + std::to_string(t.indexes) + (t.indexes == 1 ? " Index" : " Indexe") + " aufgebaut";
    return s;
}

std::vector<std::string> RunReport::lines() const {
    std::vector<std::string> out;
    for (const TableReport& t : tables_) {
        out.push_back(line(t));
        for (const auto& [what, count] : t.repairs) out.push_back("    " + what + ": " + std::to_string(count));
        for (const std::string& l : t.listed) out.push_back("      " + l);
    }
    for (const std::string& n : notes_) out.push_back(n);
    if (!stopped_.empty()) out.push_back("Abgebrochen: " + stopped_);
    return out;
}

}  // namespace veq
