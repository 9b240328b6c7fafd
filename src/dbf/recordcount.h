#pragma once
// The one fault of a table's header that the records themselves mend: a record count
// that is not the number of whole records the file holds. A count beyond them (a copy
// cut off, a last record cut in half, a header another tool wrote) and a count short of
// them (a header another tool wrote, or set back: the records past it are whole and
// committed, and an append would overwrite the first of them) both make the engine
// refuse the table rather than guess; the reorganisation mends it from the records.
#include <cstdint>
#include <optional>
#include <string>

namespace dbf {

struct MendedCount {
    std::uint32_t counted = 0;  // what the header counted
    std::uint32_t held = 0;     // the whole records the file holds, now counted
    // The records past the old count (counted + 1 to held) are the ones kept that the
    // header had left out.
    bool keptUncounted() const { return held > counted; }
};

// Takes the table at `path` (the file itself) exclusively, settles a change its journal
// holds (a dead process's is rolled back, so that no record of an unfinished append is
// counted), then writes the table anew beside it, its header counting every whole
// record it holds and nothing after them, and puts it in the place of the old one. The
// work file is made new (never through a link planted at its name) and the table keeps
// its access rights. Nothing when the header counts exactly the whole records, or is no
// dBASE III header at all (the open tells that fault). Throws dbf::Error while the table
// is in use, or when it can't be written (the table then stays as it was).
std::optional<MendedCount> mendRecordCount(const std::string& path);

}  // namespace dbf
