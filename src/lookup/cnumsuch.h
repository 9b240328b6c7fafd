#pragma once
// The job fields that hold text, so that the user may type a job number or a customer's
// short name: the document opening and the archive dialogs. A number of a job, or the
// short name of a customer with exactly one job, takes that job at once without opening
// its document; anything else opens the job browse, and the job chosen there is picked
// as the document dialogs' job field picks it (its document open in work area 8).
#include <string_view>

#include "lookup/numsuch.h"

namespace veq {

// The first field writes `cnummerdf` and `cauftrag`, the second (`cnumsuch1`, the "bis
// Auftrag" field) `cnummer1df` and `cauftrag1`. After the shortcut work area 7 stays
// selected; otherwise the caller's area is selected again.
JobPick cnumsuch(std::string_view p_nummerdf);
JobPick cnumsuch1(std::string_view p_nummerdf);

}  // namespace veq
