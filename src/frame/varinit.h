#pragma once
// The program-wide state at start: first values, the defaults step, the report-data
// version check and the table of file names.
#include <string>

namespace veq {

// Runs once, before the main window opens.
void varinit();

// With VERSNR open exclusive and current: stamps the running report-data version (the
// last three characters of `version`, also left in `versnr`) and the processing date.
bool upkorval(std::string& versnr);

// Two key functions: the characters 155 and 255 put into the keyboard buffer as if typed.
bool durch();
bool altT();

// The 17 key words of non-article lines, 15 characters each.
std::string m_ausschlussListe();

}  // namespace veq
