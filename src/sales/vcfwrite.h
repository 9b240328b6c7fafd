#pragma once
// Business cards of customers and suppliers for mail and contact programs: one vCard 3.0
// card per address (RFC 2426), in UTF-8, every line ended by CR LF and folded after 75
// octets; the values escaped, so that a ";" in a street stays part of the street.
#include <string>
#include <string_view>

namespace veq {

// Appends the card of the current record of the selected customer or supplier table to
// `zieldatei`, the text of the card file that its caller writes whole once every card
// is in. The record pointer and the selection stay. Always true.
bool vcfwrite(std::string& zieldatei);

// A text value as a card carries it: "\" ";" "," escaped, a line break as "\n".
std::string vcfText(std::string_view value);

// One content line with its CR LF, folded: no line longer than 75 octets, a folded
// part continued after CR LF and one blank, never inside a UTF-8 character.
std::string vcfLine(std::string_view line);

}  // namespace veq
