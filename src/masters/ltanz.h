#pragma once
// The article's own long text in a read-only window.
#include <string>

namespace veq {

// Positions LANGTEXT (work area 11) on the first line of the long text `ltnr` of the
// supplier `lieferer`; false when there is none (or the number is blank).
bool findLongText(const std::string& lieferer, const std::string& ltnr);

// The window "Anzeige Langtext für Artikel" over the long text of the current article
// of ARTIKEL; "Kein Langtext für ... vorhanden" when it has none.
void LTANZ();

}  // namespace veq
