#pragma once
// The product-group fields: a group key (supplier code and three-character group, table
// WG in work area 2) checked by the resolver of each calling dialog, and the group
// browse where the entry names no stored group. A browse left without a choice changes
// nothing and sets `esca`; a search box cancelled inside it does not turn a later OK
// into a cancel.
#include <optional>
#include <string>
#include <string_view>

namespace veq {

// The calling dialog's group variables.
struct GroupFields {
    std::string lieferdf = "  ";  // the article entry's supplier code
    std::string wgdf = "   ";     // the article entry's group
    std::string wgdfs = "     ";  // the key field of the group entry and deletion
    std::string wgdf1 = "     ", wgdf2 = "     ";  // from and to group of the lists
    std::string wgbezdf;          // description shown beside the field
};

// The article entry's group: the first key starting with `lieferdf` + `wgdf`, else the
// browse. A group of another supplier than `lieferdf` is refused with a message. Only the
// dialog's variables are written; the article entry writes the group when it saves.
void wgsuche(GroupFields& f);
// The key field of the group entry and deletion: a stored key is taken, another key
// with a group part is a new group, a blank key or group part opens the browse.
void wgsuche1(GroupFields& f);
// The from (`wgvar` "1") or to field of the group list and the price list: a stored key
// or a bare supplier code that has groups is taken as typed; otherwise the group chosen
// goes into `wgdf1` or `wgdf2` and is answered.
std::optional<std::string> wgsuche2(std::string_view wgdfs, std::string_view wgvar, GroupFields& f);
// The from field of the article list: "A" (all groups) blanks it, a bare supplier code is
// taken as typed, a stored key too; otherwise the browse. False (with `esca` set) when the
// dialog before it was not confirmed.
bool wgsuche3(std::string_view wgdfs, GroupFields& f);

// The group browse over work area 2 from the first key at or after `swgdf`; true when a
// group was chosen (it is the current record).
bool wgwahl(std::string_view swgdf);

}  // namespace veq
