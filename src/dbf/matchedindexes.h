#pragma once
// What this engine last knew of the indexes of a table held alone: an index that named
// each of the table's records once, as the file and the table were then. An exclusive
// opener checks every index by walking it (workspace.h, openOrder); where the index file
// is still that file, unchanged, and the table file too (as many records, no byte
// written since), the walk could only find the same, so it is left out; a reader that
// asks whether a table carries a key asks the index alone (provenindex.h).
//
// The note is an extended attribute of the table file ("user.veq.indexes"): no byte of
// the table or of its indexes, which other dBASE programs read, and it goes with the
// table file (a table replaced by a new file has none). An index is told by its device,
// inode, size and change time: any write to the file, by whatever program, moves its
// change time, and the time can't be set back. The note vouches only for what the
// engine itself saw: the state of the file at the moment it walked the index (or found
// it noted), or right after it wrote the file whole, and only where the file is still
// in that state at the close; an index changed since, by the engine or by anyone, is
// walked at the next exclusive open. Beside it the note holds the table file's own
// inode, size and modification time at the close: a write of the table past its index
// since (a program that opened it without the index) moves the time, and the note then
// vouches for nothing. (The note itself moves only the table's change time.) The table's
// state is noted only where its last write lies further back than its stamp's
// granularity, or where a note made so holds it already. Before a walk the file's changed pages go to the
// disk, which makes every mapping of them read-only again: a later write through any
// mapping (another program's, or one of this engine's own) then moves the change time
// as a write call does. A file kept in memory alone (tmpfs) has no page written out, and
// a page dirtied through a mapping before the walk stays writable: no walk vouches for
// such a file, and it is walked at every exclusive open. A state is vouched for only where the index's last change lies
// further back than the granularity of its stamp (on a file system with coarse times a
// write within the same tick keeps the time, be it after the walk or after the note):
// otherwise there is no note, and the next exclusive opener walks as before. A file
// system without extended attributes keeps no notes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dbf {

class FileHandle;

// An index file as the engine saw it, with the record count of its table then.
struct IndexState {
    std::uint64_t dev = 0, ino = 0, size = 0;
    std::int64_t changedSec = 0;
    std::uint32_t changedNsec = 0, records = 0;
    bool operator==(const IndexState&) const = default;
};

// The index open in `index` as it is now, of a table of `records` records; nothing where
// the file can't be looked at. `beforeWalk`: its changed pages written out first (see
// above), for a state that a walk is to vouch for; nothing for a file kept in memory.
std::optional<IndexState> stateOf(const FileHandle& index, std::uint32_t records, bool beforeWalk);
// The table file at `path` as it stands, with the record count its header holds, looked
// at without opening it as a table; nothing where it is not there, not a file, held
// alone by another program, or can't be read. A reader that kept what it read of the
// table in a state vouched for (vouchable) compares it with this one: an equal state is
// the same file, unchanged.
std::optional<IndexState> tableStateAt(const std::string& path);

// `state` as a walk or a whole write of the index, just made, can vouch for it: nothing
// where a write from now on could leave its change time as it is.
std::optional<IndexState> vouchable(std::optional<IndexState> state);

// Whether the index open in `index` is unchanged the file this engine knew to name each
// of `records` records once, of the table open in `table`, unchanged too since.
bool knownToMatch(const FileHandle& table, const FileHandle& index, std::uint32_t records);

// Notes of each index of `checked` that it names each of the records of the table open
// in `table` once, where the file and the record count are still what the engine saw
// when it walked the index or wrote it whole (the table held alone, its changes
// committed); the notes of the others go. Notes of indexes not named here stay; one
// that can't be made is left out.
struct CheckedIndex {
    const FileHandle* file;
    std::optional<IndexState> seen;  // nothing: not vouched for in this session
};
void noteMatching(const FileHandle& table, const std::vector<CheckedIndex>& checked, std::uint32_t records);

// A work table of this workstation (Table::scratch) has no writer but its one opener, and
// no journal: its opener notes, at its close, each index as it leaves it (`left`), and the
// next opener takes the notes before any write of its own, so that a run killed after its
// open leaves none, whatever the stamps. An attribute of its own, which no opener of
// another kind reads.
void noteLeftWorkIndexes(const FileHandle& table, const std::vector<IndexState>& left);
std::vector<IndexState> takeWorkIndexNotes(const FileHandle& table);

}  // namespace dbf
