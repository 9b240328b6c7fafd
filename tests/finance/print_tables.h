#pragma once
// The work tables a list's print fills in the list folder, read back record by record.
#include <cstdint>
#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "dbf/table.h"
#include "os/path.h"
#include "state/folders.h"
#include "xb/text.h"

namespace veq::test {

// A print work table of the list folder, each record as the trimmed values of `fields`,
// blank between; none where the table isn't there.
inline std::vector<std::string> printed(const char* name, const std::vector<const char*>& fields) {
    auto t = dbf::Table::tryOpen(os::native(netpath(name, g<Folders>().alpfad) + ".DBF"), dbf::OpenMode::ReadOnly);
    std::vector<std::string> out;
    if (!t) return out;
    std::vector<char> rec(static_cast<std::size_t>(t->recordLength()));
    for (std::uint32_t r = 1; r <= t->recCount(); ++r) {
        t->readRecord(r, rec.data());
        std::string line;
        for (const char* f : fields)
            line += (line.empty() ? "" : " ") + xb::alltrim(std::string(t->rawField(rec.data(), t->fieldIndex(f))));
        out.push_back(line);
    }
    return out;
}

}  // namespace veq::test
