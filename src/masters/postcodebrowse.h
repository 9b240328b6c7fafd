#pragma once
// The postcode directory: its browse, which is also the picker of the address checks,
// the switch between its two orders, and the entry of a new postcode with the federal
// state its code stands for.
#include <optional>
#include <string>
#include <string_view>

namespace veq {

// The menu's directory: the postcode table (opened shared when the start did not open
// it) browsed from its first postcode.
void plz();

// Browses the table of the current work area (the postcode table) from its current
// record in its current order. Afterwards order 1 is active and the highlighted record
// is current again; `esca` is false only when the user chose that record: cancelled,
// nothing under the cursor, or a placeholder "L    " (which every close deletes) is no
// choice, so a caller keeps its own postcode, town and plate code. F4 ends the browse
// on a postcode just entered; a cancelled entry returns to the browse. Always true.
bool plzwahl();

// Order 1 (postcode) for 1, order 2 (town) for anything else; then the first record.
bool plzsort(int sort);

// Adds one postcode, asked in two dialogs (the postcode, then town, state and plate
// code). True when a record was saved: it is current then, in postcode order. An empty
// postcode is refused; a cancel leaves the table as it stood.
bool plzwneu();

// The name of the federal state whose code (any case, blanks around it) is `typed`;
// none for any other text.
std::optional<std::string> federalState(std::string_view typed);
// The state entry `pbl` replaced by the name of the state its code stands for. True.
bool blsuch(std::string& pbl);

}  // namespace veq
