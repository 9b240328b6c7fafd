#pragma once
// The text-block table an action works on, in work area 17: the text blocks FLOSKEL as
// the master set opened them there, or the letter blocks BAUST in their place for the
// length of the action (made from the block layout when missing), FLOSKEL put back
// where it stood on every way out.
#include <string>

#include "dbf/workspace.h"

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
    std::string name_;
    dbf::WorkArea* area_ = nullptr;
    bool swapped_ = false;
    dbf::AreaState before_;  // the table area 17 held, put back at the end
    bool hadTable_ = false;
};

}  // namespace veq
