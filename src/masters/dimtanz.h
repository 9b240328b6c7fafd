#pragma once
// The article's dimension text in a read-only window, the long texts its lines name put
// in; and where the texts of an article are found.
#include <string>

namespace veq {

// Positions DIMTEXT (work area 12, by supplier code and article number) on the first
// dimension-text line of the article; false when it has none.
bool findDimensionText(const std::string& lieferer, const std::string& artsch);

// The window "Anzeige Dimensionstext für" over the lines that the dimension-text gatherer
// collects from the positioned DIMTEXT line on, for the article on ARTIKEL's current
// record, whose number the document context's `artschdf` holds.
void dimtanz();

}  // namespace veq
