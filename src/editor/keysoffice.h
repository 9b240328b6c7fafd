#pragma once
// The hand-over of one address to the office program, with the standard address
// document or a letter template chosen by the user, and the pick list of the template
// catalogue.
#include <optional>
#include <string>

namespace veq {

struct NumberedKind;

// The job number in the alias of the current table ("A1234": 1234); 0 when the alias
// carries none there.
double jobFromAlias();
// Work area of the job's address: the customers for kind "K", else the suppliers.
int addressArea();
// The kind of that address's number.
const NumberedKind& addressKind();

bool office();
bool voffice();
// "Auswahl Briefvorlage": the file name typed or chosen; none when the dialog was
// cancelled.
std::optional<std::string> popfile3();
// The template catalogue as a pick list; leaves the chosen key in artschdf and its
// extension in dokendung, and esca set when nothing was chosen.
bool vflowahl();

}  // namespace veq
