#pragma once
// The search in the customer-specific articles of the customer-service product (KDSTAMM,
// work area 33): by article key or by text, in a browse with its search box and orders.
// The article search runs it for the key "KD"; the chosen record stays current in its
// area for the line's values.
#include <optional>
#include <string>

#include "ui/dialog.h"

namespace veq {

// The key of the customer article chosen; none when the table could not be opened, the
// question or the browse was left without confirmation (then `esca` is set). Whatever
// the end, `artschdf` holds the key under the cursor and a record with minutes sets the
// minute price `pmindf` to its wage per minute.
std::optional<std::string> kdartsuch();
// The key handler of the browse: Esc cancels, Enter, PgDn and O confirm, S searches.
int MyKDHandler(const ui::Event& e, ui::Dialog& d, ui::Item* browse);
// The detail entry of a customer article: not available.
bool kddetail();

}  // namespace veq
