/*
 * Turns a refused reading into a message box and an empty result.
 */
#include "common/typednumber.h"

#include <string>
#include <vector>

#include "common/nbox.h"
#include "state/messages.h"
#include "ui/dialog.h"

namespace veq {

std::optional<double> typedNumber(std::string_view typed, ui::entry::NumberPlaces places) {
    const ui::entry::NumberReading r = ui::entry::readNumber(typed, places);
    // Success is judged by the empty refusal, not the value, so an accepted 0 is still returned.
    if (r.refusal.empty()) return r.value;
    const std::vector<std::string> lines = ui::entry::refusalLines(r);
    nbox(g<Messages>().wz, ui::kRefusedEntry, static_cast<double>(lines.size()), lines);
    return std::nullopt;
}

}  // namespace veq
