#pragma once
// Entry and correction of text blocks (FLOSKEL) and letter blocks (BAUST): a key typed or
// picked, the block's text and description in the memo editor, written only on its OK;
// one block after another.
#include <string>

#include "ui/read.h"

namespace veq {

// The menu action, on the table `baudatei` names, with the word `w_text` in its texts.
void floskerf();

// The key field's check, on the block table in work area 17: a key on file takes its
// description; an empty key or "A" opens the block picker from where a soft seek of the
// key stops, and a block picked gives key and description; any other key is a new block
// (blank description). Leading blanks count for nothing. Always true.
bool flosuch(std::string& artschdf, std::string& arttext1df);

// Whether the block table in area 17 (current) holds the key `key` (upper case, trimmed)
// exactly; it then stands on that block.
bool seekBlock(const std::string& key);

// The description a block's text gives itself: its first non-blank line among the first
// five, laid out at `width` (leading blanks kept), cut to 40; blank when none is.
std::string blockDescription(const std::string& text, int width);

// The hot key Alt+L: types CHR(255), the hard blank, into the field that has the focus.
bool altl();

// Alt+L bound to altl while the object lives; the binding found is put back.
class AltL {
public:
    AltL();
    ~AltL();
    AltL(const AltL&) = delete;
    AltL& operator=(const AltL&) = delete;

private:
    ui::KeyHook previous_;
};

}  // namespace veq
