#pragma once
// The windows of a DATANORM pass: the volume header with its confirmation, the options,
// the calculation factor, the summary and the search-index question.
#include <string>

namespace veq {

struct DatanormRun;

// "Kennung Datanorm des Datenträgers": true when the user confirmed with "J".
bool confirmHeader(DatanormRun& run, const std::string& titel2);
// "Einlesen Datanorm" (H4005): true when confirmed.
bool askOptions(DatanormRun& run);
// "Eingabe Kalkulationsfaktor" (H4011): true when confirmed.
bool askFactor(DatanormRun& run);
// The summary (H4009) with "Noch ein Einlesevorgang J/N": true when confirmed.
bool showSummary(DatanormRun& run);
// "Artikelsuchdatei aktualisieren J/N" (H4012): the answer, none when cancelled.
bool askIndexRebuild(std::string& antwort);

}  // namespace veq
