#pragma once
// The text-block table an action works on, in work area 17: the text blocks FLOSKEL as
// the master set opened them there, or the letter blocks BAUST in their place for the
// length of the action (made from the block layout when missing), FLOSKEL put back
// where it stood on every way out.
#include <cstdint>
#include <string>
#include <vector>

#include "dbf/table.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// The word of the block kind in the dialogs' texts: `w_text` ("Text", "Brief"), "Text"
// when it is unset.
std::string blockWord();

class BlockTable {
public:
    // Opens the table `baudatei` names ("FLOSKEL" when empty) in area 17, which is
    // selected; nothing when it already holds it.
    BlockTable();
    ~BlockTable();
    BlockTable(const BlockTable&) = delete;
    BlockTable& operator=(const BlockTable&) = delete;

    // The open table; nullptr when it could not be opened (the opener told the user).
    dbf::WorkArea* area() const { return area_; }
    // "FLOSKEL" or "BAUST".
    const std::string& name() const { return name_; }

private:
    struct Before {
        std::string path, alias;
        dbf::OpenMode mode = dbf::OpenMode::Shared;
        std::vector<std::string> indexes;
        int order = 0;
        std::uint32_t recno = 0;
        std::string filter;
    };
    std::string name_;
    dbf::WorkArea* area_ = nullptr;
    bool swapped_ = false;
    Before before_;
    bool hadTable_ = false;
};

}  // namespace veq
