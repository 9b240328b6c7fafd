#pragma once
// The job browses: the window "Anzeige der Aufträge" over the job master VORDAT (work
// area 7) with its five sort orders, search box and detail window, in three variants.
#include <optional>
#include <string_view>

namespace veq {

// The jobs that have a document of the current kind `vor` (all jobs when `auffiltern` is
// "N" or for another kind). Opens at the top of the short-name order when `ap_nummerdf`
// is 0, else where the caller left VORDAT. After a choice the job's document table is
// open exclusive in work area 8 with its index rebuilt (or built when missing); a missing
// table is created after a notice when `xaufsuch` is set. `esca` tells whether a job was
// chosen; false only when an existing indexed document table could not be opened.
bool aufsuch(std::optional<double> ap_nummerdf = std::nullopt, bool xaufsuch = false);

// All jobs, for the range field `reihe` ("1" the lower field `vordf1`, any other the upper
// `vordf2`) of the job-master range dialogs: a field naming an existing job is taken
// without a window; otherwise the browse opens at the nearest job and its choice goes into
// the field. `abbruch` and `esca` tell a cancel. Always true.
bool aufsuch1(std::string_view reihe);

// The second-job browse of the job pickers: always filtered by the kind, starts from the
// calling dialog's entry `cnummerdf` (a text is sought in short-name order) and never
// creates a document: a missing one is reported and counts as cancelled.
bool caufsuch(std::optional<double> ap_nummerdf = std::nullopt);

}  // namespace veq
