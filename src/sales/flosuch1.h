#pragma once
// The search field of the service program's text blocks (KDBAUST, work area 20).
#include <string>

namespace veq {

// A key the text blocks hold, or the default names STANDARD and ST, passes at once.
// Otherwise the search dialog "Suche Textbaustein" runs: the key typed there places the
// text-block picker, and the block chosen goes into `formulardf`; a cancel sets `esca`
// and keeps `formulardf`. Work area 20 is selected afterwards. Always true.
bool flosuch1(std::string wgdf);

}  // namespace veq
