#pragma once
// Deleting article long texts: a supplier and long-text key, typed or picked in the
// long-text browse, the text shown with its first line and date, and on "J" every line
// of that supplier and key marked deleted in one change.
#include <string>

namespace veq {

// The menu action "~Dimensionslangtext löschen", one text after another.
void ltextdel();

// Marks every line of `lkz` + `ltnr` deleted: all are locked first (with the lock
// question), then marked in one change of LANGTEXT. False, with nothing marked, when a
// lock was refused; throws (the change rolled back) when a write fails.
bool deleteLongText(const std::string& lkz, const std::string& ltnr);

}  // namespace veq
