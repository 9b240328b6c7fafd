#pragma once
// Moving tables between the working folders and the archive without ever leaving one
// half written: a table is copied beside its target with its index on the line number,
// its records counted, synced with the other copies of its batch, and only then renamed
// into place.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/numberintable.h"

namespace dbf {
class FieldWritePass;
class WorkArea;
}

namespace veq {

struct ArchivePick;
struct ArchiveFolders;

// A table copied for its target (stem in the system's form, without extension).
struct StagedTable {
    std::string target;                     // the stem
    std::string table, index;               // the native work files
    std::string targetTable, targetIndex;   // the native files they are to replace
    std::uint32_t records = 0;
};

// Copies the visible records of `source` (in its controlling order, deleted ones
// dropped) beside `targetStem`, or into `workFolder` (system form, on the target's
// disk) when given, and builds the copy's index on `key`; checks that every record
// arrived. Throws std::exception (a full disk, a damaged source) after removing what
// it wrote.
StagedTable stageCopy(dbf::WorkArea& source, const std::string& targetStem, const std::string& key = "apos",
                      const std::string& workFolder = {});
// Makes the copies and their indexes safe on the disk before they are renamed into
// place: one sync for each disk they lie on, however many they are.
void syncStaged(const std::vector<StagedTable>& staged);
// Renames the copy and its index over the target's files. Throws dbf::Error while the
// target is open elsewhere (a viewer looking at an earlier copy). The new names are not
// yet safe from a power failure: syncFolders makes those of a whole batch safe at once.
void commitStaged(const StagedTable& staged);
// Makes the renames of copies put into place reach the disk (each disk synced once),
// before anything rests on them: the masters that name them, the files they replace
// elsewhere erased, the action reported done.
void syncFolders(const std::vector<StagedTable>& committed);
// Removes the work files of a copy not put into place.
void dropStaged(const StagedTable& staged) noexcept;

// Why the current record of `from` can't go into `to` whole: the fields that hold a value
// in it and that `to` has none of (a table of an older layout, not yet widened by the
// installation tool), named with the table; empty where every value has its place.
std::string recordWithoutPlace(const dbf::WorkArea& from, const dbf::WorkArea& to);

// Copies the fields of the current record of `from` into the current record of `to`,
// by name, its guarded fields with the caller's `pass`. Throws dbf::Error, writing
// nothing, where a value would be lost (recordWithoutPlace): a caller asks first, so
// that the record's move is refused before anything of it moves.
void copyRecord(const dbf::FieldWritePass& pass, const dbf::WorkArea& from, dbf::WorkArea& to);

// Whether the current record of `to` holds what copyRecord would copy into it.
bool sameFields(const dbf::WorkArea& from, const dbf::WorkArea& to);

// The current record of `from` as a new record of `to`, in place of the current (locked)
// record of `to` when `replaces`, as one change; the new record current and locked.
// Nothing written when the record of `to` holds the same already (it stays current), or
// when the append is refused (false; the change taken back whole). Guarded fields go
// with the caller's `pass` (copyRecord), as do those of the functions below.
bool replaceRecord(const dbf::FieldWritePass& pass, dbf::WorkArea& to, const dbf::WorkArea& from, bool replaces);

// A number the record written must carry alone (numberintable.h): `to` is asked for the
// number `from` holds in `field` inside the change that writes it, and the write is
// refused (the change taken back whole) unless no record carries it, or the record
// replaced is the one the index finds under it; `on` says what the table answered, and
// `taken` whether the write was refused for it.
struct UniqueNumber {
    std::string field;
    NumberOnFile on = NumberOnFile::Free;
    bool taken = false;
};
bool replaceRecord(const dbf::FieldWritePass& pass, dbf::WorkArea& to, const dbf::WorkArea& from, bool replaces,
                   UniqueNumber& number);

// Several replaceRecord()s as one change of `to`: for each, `place(i)` puts `from` on
// the record to copy and `to` on the (locked) record it replaces. Nothing written when
// an append is refused (false; the change taken back whole).
bool replaceRecords(const dbf::FieldWritePass& pass, dbf::WorkArea& to, const dbf::WorkArea& from, std::size_t count,
                    const std::function<bool(std::size_t)>& place, UniqueNumber* number = nullptr);

// What one archiving or take-out did, for the closing message.
struct MoveSummary {
    int jobs = 0;                          // jobs moved
    std::map<std::string, int> kinds;      // tables moved per kind letter
    std::vector<std::string> masters;      // masters deleted ("Auftrag 1003", "Kunde 12")
    std::vector<std::string> notes;        // what else the user should know, as it stands
    std::vector<std::string> skipped;      // "Auftrag 1050: …"
    // The lines of the message (at most seven).
    std::vector<std::string> lines(const std::string& verb) const;
};

}  // namespace veq
