#pragma once
// The pickers of the discount groups (RG, work area 5) and the calculation groups (KG,
// work area 4): a browse of the groups in code order from where the table stands, with
// search, help and "~Neu", which opens the group's record dialog with the code the user
// had typed and answers the group made there as chosen. A picker left without a choice
// writes nothing into the caller's variables and sets `esca`.
#include <string>
#include <string_view>

#include "lookup/pickwindow.h"
#include "ui/dialog.h"

namespace veq {

// The discount groups. Chosen: `rgdf` and `rgsatzdf` get the group's code and factor,
// the table stands on it, true. `typed` is the code "~Neu" proposes.
bool rgwahl(std::string& rgdf, double& rgsatzdf, std::string_view typed = {});
// The calculation groups likewise, from the first code at or after `typed`.
bool kgwahl(std::string& kgdf, double& kgsatzdf, std::string_view typed = {});

// The discount-group picker's keys: Enter confirms, Esc cancels, E draws the rows again
// from the table, S (the letter itself, not a function key that shares its low byte)
// opens the search box; every other key and event goes on as usual.
int MyHandlerRGWahl(const ui::Event& e, ui::Dialog& d, ui::Item* browse);

// The button "~Neu" of a group picker: runs the record dialog registered as `action`
// ("wgneu", "rgneu", "kgneu") with `typed` as its proposal; when it appended a group,
// `groups` stands on it and the picker ends as confirmed.
PickButton newGroupButton(const char* action, std::string typed, int groupArea);

}  // namespace veq
