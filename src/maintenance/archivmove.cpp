#include "maintenance/archivmove.h"

#include <stdexcept>

#include "dbf/error.h"
#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "data/guards.h"
#include "dbf/table.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "os/path.h"
#include "os/workfile.h"
#include "state/areas.h"
#include "xb/number.h"
#include "xb/value.h"

namespace veq {

namespace {

// The records of `source` that a copy takes: the visible ones.
std::uint32_t visibleRecords(dbf::WorkArea& source) {
    std::uint32_t n = 0;
    for (source.goTop(); !source.eof(); source.skip()) ++n;
    source.goTop();
    return n;
}


// The last part of a name in the system's form ("V1000" of "C:\ARCHIV\VOR\V1000").
std::string fileName(const std::string& stem) {
    const std::size_t cut = stem.find_last_of("\\/:");
    return cut == std::string::npos ? stem : stem.substr(cut + 1);
}

}  // namespace

StagedTable stageCopy(dbf::WorkArea& source, const std::string& targetStem, const std::string& key,
                      const std::string& workFolder) {
    StagedTable s;
    s.target = targetStem;
    s.targetTable = os::native(targetStem + ".DBF");
    s.targetIndex = os::native(targetStem + ".NTX");
    // A work folder of few files keeps the engine from reading a large target folder
    // again after each file it writes there.
    const std::string stem = workFolder.empty() ? std::string() : workFolder + fileName(targetStem);
    s.table = dbf::siblingTemp(workFolder.empty() ? s.targetTable : os::native(stem + ".DBF"));
    s.index = dbf::siblingTemp(workFolder.empty() ? s.targetIndex : os::native(stem + ".NTX"));
    try {
        const std::uint32_t expected = visibleRecords(source);
        // A work file not yet in place needs no journal's syncs: a crash before the
        // rename leaves only a dead work file and the target as it was. The copies are
        // synced together, whole, before they are renamed into place (syncStaged).
        const dbf::SyncsOff unsynced;
        s.records = source.copyTo(s.table);
        dbf::WorkArea& copy = dbf::workspace().area(area::ARCHIVE_STAGE);
        copy.open(s.table, "STAGE", dbf::OpenMode::Exclusive);
        const std::uint32_t arrived = copy.recCount();
        copy.createIndex(s.index, key);
        copy.close();
        // The index holds the table's keys: it is read by no more people than the table.
        dbf::giveAccessRights(s.index, source.table().file());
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

void syncStaged(const std::vector<StagedTable>& staged) {
    std::vector<std::string> files;
    for (const StagedTable& s : staged) files.push_back(s.table);
    dbf::syncDisks(files);
}

void commitStaged(const StagedTable& s) {
    // Their names are made safe with the batch's (syncFolders), not one folder sync each.
    // The copies keep their source's access rights, not those of what they replace.
    dbf::switchInFile(s.targetTable, s.table, dbf::NameSafe::Never, os::Rights::AsMade);
    dbf::switchInFile(s.targetIndex, s.index, dbf::NameSafe::Never, os::Rights::AsMade);
}

void syncFolders(const std::vector<StagedTable>& committed) {
    std::vector<std::string> files;
    for (const StagedTable& s : committed) files.push_back(s.targetTable);
    dbf::syncDisks(files);
}

void dropStaged(const StagedTable& s) noexcept {
    os::removeOwnWork(s.table);
    os::removeOwnWork(s.index);
}

// The record moves whole, the numbers its documents went out under with it: they stay
// the same numbers of the same job (dbf/fieldguard.h), with the pass of the move's gate.
std::string recordWithoutPlace(const dbf::WorkArea& from, const dbf::WorkArea& to) {
    std::vector<std::string> lost;
    for (int pos = 1; pos <= from.fieldCount(); ++pos) {
        const std::string name = from.fieldName(pos);
        if (!to.hasField(name) && !xb::empty(from.fieldGet(pos))) lost.push_back(name);
    }
    if (lost.empty()) return {};
    std::string names;
    for (const std::string& n : lost) names += (names.empty() ? "" : ", ") + n;
    return to.alias() + (lost.size() == 1 ? " fehlt das Feld " : " fehlen die Felder ") + names +
           " (Tabelle einer früheren Version: veq-install für die Installation aufrufen, es erweitert sie)";
}

void copyRecord(const dbf::FieldWritePass& pass, const dbf::WorkArea& from, dbf::WorkArea& to) {
    if (const std::string why = recordWithoutPlace(from, to); !why.empty()) throw dbf::Error(to.alias(), why);
    for (int pos = 1; pos <= to.fieldCount(); ++pos) {
        const std::string name = to.fieldName(pos);
        if (from.hasField(name)) to.fieldPut(pass, name, from.fieldGet(name));
    }
}

bool sameFields(const dbf::WorkArea& from, const dbf::WorkArea& to) {
    for (int pos = 1; pos <= to.fieldCount(); ++pos) {
        const std::string name = to.fieldName(pos);
        if (from.hasField(name) && !(from.fieldGet(name) == to.fieldGet(pos))) return false;
    }
    return true;
}

bool replaceRecord(const dbf::FieldWritePass& pass, dbf::WorkArea& to, const dbf::WorkArea& from, bool replaces) {
    return replaceRecords(pass, to, from, 1, [replaces](std::size_t) { return replaces; });
}

bool replaceRecord(const dbf::FieldWritePass& pass, dbf::WorkArea& to, const dbf::WorkArea& from, bool replaces,
                   UniqueNumber& number) {
    return replaceRecords(pass, to, from, 1, [replaces](std::size_t) { return replaces; }, &number);
}

namespace {

// Whether `to` lets the record of `from` carry its number (UniqueNumber), asked inside
// the change; `to` stays on the record it stood on.
bool numberStillFree(dbf::WorkArea& to, const dbf::WorkArea& from, bool replaces, UniqueNumber& number) {
    const auto replaced = static_cast<std::uint32_t>(to.recno());
    const xb::Value v = from.fieldGet(number.field);
    number.on = numberOnFile(to, number.field, v.isText() ? xb::val(v.text()).value : v.number());
    const bool found = number.on == NumberOnFile::Indexed && static_cast<std::uint32_t>(to.recno()) == replaced;
    to.goTo(replaced);
    number.taken = !(number.on == NumberOnFile::Free || (replaces && found));
    return !number.taken;
}

}  // namespace

bool replaceRecords(const dbf::FieldWritePass& pass, dbf::WorkArea& to, const dbf::WorkArea& from, std::size_t count,
                    const std::function<bool(std::size_t)>& place, UniqueNumber* number) {
    // A record that holds the same already is left as it is, and no change is begun
    // when none differs.
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < count; ++i)
        if (!place(i) || !sameFields(from, to)) changed.push_back(i);
    if (changed.empty()) return true;
    struct Refused {};  // thrown inside the change to take it back
    const KeepSelected keep;
    dbf::workspace().select(to.number());
    try {
        const dbf::TableChange change(to);
        for (std::size_t i : changed) {
            const bool replaces = place(i);
            if (number && !numberStillFree(to, from, replaces, *number)) throw Refused{};
            if (replaces) to.deleteRecord();
            if (!to.appendBlank()) throw Refused{};
            copyRecord(pass, from, to);
        }
    } catch (const Refused&) {
        return false;
    }
    return true;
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
    for (const std::string& s : skipped) out.push_back("Übersprungen: " + s);  // every one: the window pages
    return out;
}

}  // namespace veq
