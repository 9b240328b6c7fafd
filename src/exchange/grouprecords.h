#pragma once
// The product-group records (kind "S", `dat4wgru`, `datawgru`): a stored group written
// over, a new one appended as far as the user's choice about new groups allows. The
// questions about new groups come before the file writes anything.
#include <string_view>

namespace veq {

struct DatanormRun;

void registerGroupRecords();

// Asks, for the groups of the file that WG lacks, whether they are taken ("Auch neue
// Warengruppen J/N", then "Neue Warengruppe … einlesen" for each while the answer is
// "N"); the groups left out go into the run. False when a question was cancelled: the
// file is then not read.
bool askNewGroups(std::string_view bytes, DatanormRun& run);

}  // namespace veq
