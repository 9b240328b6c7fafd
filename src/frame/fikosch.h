#pragma once
// The switch settings editor: about forty switches of FIKONST2, FIKONST7 and the
// workstation table, the firm head text, and the match-code rebuild.
#include <string>

namespace veq {

// The menu action "~Schalterstellungen".
void fikosch();

// The check of the marking character: the asterisk marks lines for deletion and is
// replaced (after a message) by the character with code 17. Answers true.
bool markz(std::string& v722);

// Builds the match-code indexes of ARTIKELB anew (the table taken exclusively); false,
// after a message, when another workstation holds the table.
bool matchneu();

}  // namespace veq
