#pragma once
// A number typed into a field bound to a text (a month, a running number, a counter under
// a picture of digits), read as a number field's entry is read.
#include <optional>
#include <string_view>

#include "ui/entry.h"

namespace veq {

// What ui::entry::readNumber reads in `typed` within `places`; none where it can't be
// taken, after the message a number field gives (why, and how a number is typed), so that
// the field's rule refuses and the field keeps what was typed.
std::optional<double> typedNumber(std::string_view typed, ui::entry::NumberPlaces places);

}  // namespace veq
