#pragma once
// What this engine last knew of the indexes of a table held alone: an index that named
// each of the table's records once, as the file was then. An exclusive opener checks
// every index by walking it (workspace.h, openOrder); where the index file is still that
// file, unchanged, and the table holds as many records as then, the walk could only
// find the same, so it is left out.
//
// The note is an extended attribute of the table file ("user.veq.indexes"): no byte of
// the table or of its indexes, which other dBASE programs read, and it goes with the
// table file (a table replaced by a new file has none). An index is told by its device,
// inode and change time: any write to the file, by whatever program, moves its change
// time, and the time can't be set back. A note is made only where the file system's
// clock has moved past the index's last change (on a file system with coarse times a
// later write within the same tick would keep it): otherwise there is none, and the next
// exclusive opener walks as before. A file system without extended attributes keeps no
// notes.
#include <cstdint>
#include <vector>

namespace dbf {

class FileHandle;

// Whether the index open in `index` is unchanged the file this engine knew to name each
// of `records` records once, of the table open in `table`.
bool knownToMatch(const FileHandle& table, const FileHandle& index, std::uint32_t records);

// Notes of each index open in `indexes` that it names each of the `records` records of
// the table open in `table` once, as it is now (the table held alone, its changes
// committed). Notes of other indexes stay; one that can't be made is left out.
void noteMatching(const FileHandle& table, const std::vector<const FileHandle*>& indexes, std::uint32_t records);

}  // namespace dbf
