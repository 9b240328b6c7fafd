#pragma once
// The widths of a browse's columns on the screen, measured in the browse's font: a
// number or date column as wide as its picture or its own format shows it, so that no
// digit is ever cut; a text column as wide as its given characters, its text elided
// beyond; every column at least as wide as its header. Room the columns leave in the
// browse goes to the text columns, in the measure of their widths.
#include <vector>

#include <QFontMetrics>

#include "ui/browse.h"
#include "xb/value.h"

namespace uiqt {

// `samples`: a value of each column (of the current row), or none when the browse is
// empty; `room`: the pixels the browse has for its columns.
std::vector<int> columnWidths(const std::vector<ui::Column>& columns, const std::vector<xb::Value>& samples,
                              const QFontMetrics& fm, int room);

}  // namespace uiqt
