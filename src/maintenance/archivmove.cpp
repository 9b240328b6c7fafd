#include "maintenance/archivmove.h"

#include <filesystem>
#include <stdexcept>

#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/path.h"
#include "state/areas.h"

namespace veq {

namespace {

// The records of `source` that a copy takes: the visible ones.
std::uint32_t visibleRecords(dbf::WorkArea& source) {
    std::uint32_t n = 0;
    for (source.goTop(); !source.eof(); source.skip()) ++n;
    source.goTop();
    return n;
}

}  // namespace

StagedTable stageCopy(dbf::WorkArea& source, const std::string& targetStem, const std::string& key) {
    StagedTable s;
    s.target = targetStem;
    s.table = dbf::siblingTemp(os::native(targetStem + ".DBF"));
    s.index = dbf::siblingTemp(os::native(targetStem + ".NTX"));
    try {
        const std::uint32_t expected = visibleRecords(source);
        s.records = source.copyTo(s.table);
        dbf::WorkArea& copy = dbf::workspace().area(area::ARCHIVE_STAGE);
        copy.open(s.table, "STAGE", dbf::OpenMode::Exclusive);
        const std::uint32_t arrived = copy.recCount();
        copy.createIndex(s.index, key);
        copy.close();
        if (s.records != expected || arrived != expected)
            throw dbf::Error(targetStem, "copied " + std::to_string(arrived) + " of " + std::to_string(expected) +
                                             " records");
    } catch (...) {
        dbf::workspace().area(area::ARCHIVE_STAGE).close();
        dropStaged(s);
        throw;
    }
    return s;
}

void commitStaged(const StagedTable& s) {
    dbf::replaceFile(os::native(s.target + ".DBF"), s.table);
    dbf::replaceFile(os::native(s.target + ".NTX"), s.index);
}

void dropStaged(const StagedTable& s) noexcept {
    std::error_code ec;
    std::filesystem::remove(s.table, ec);
    std::filesystem::remove(s.index, ec);
}

void copyRecord(const dbf::WorkArea& from, dbf::WorkArea& to) {
    for (int pos = 1; pos <= to.fieldCount(); ++pos) {
        const std::string name = to.fieldName(pos);
        if (from.hasField(name)) to.fieldPut(pos, from.fieldGet(name));
    }
}

std::vector<std::string> MoveSummary::lines(const std::string& verb) const {
    std::vector<std::string> out;
    std::string kindText;
    for (const auto& [kind, count] : kinds) kindText += (kindText.empty() ? "" : ", ") + kind + ": " + std::to_string(count);
    out.push_back(std::to_string(jobs) + (jobs == 1 ? " Auftrag " : " Aufträge ") + verb +
                  (kindText.empty() ? std::string() : " (Dateien " + kindText + ")"));
    out.insert(out.end(), notes.begin(), notes.end());
    if (!masters.empty()) {
        std::string m;
        for (const std::string& s : masters) m += (m.empty() ? "" : ", ") + s;
        out.push_back("Stammdaten gelöscht: " + m);
    }
    for (const std::string& s : skipped) {
        if (out.size() == 6 && skipped.size() > 1) {
            out.push_back("… und weitere übersprungene Aufträge");
            break;
        }
        out.push_back("Übersprungen: " + s);
    }
    return out;
}

}  // namespace veq
