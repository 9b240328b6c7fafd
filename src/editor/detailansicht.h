#pragma once
// The overview of the editor's keys.
#include <string>
#include <utility>
#include <vector>

namespace veq {

// The texts of the rows of F2, F3 and F4 for the document kind `vor`.
std::vector<std::string> konvertierungstexte(const std::string& vor);

// Shows the read-only window "Kürzel für die Auftragsbearbeitung" with its OK button;
// `esca` is set when it is not left with OK. Answers true.
bool detailansicht();

}  // namespace veq
