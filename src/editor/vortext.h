#pragma once
// Text lines of a document: lines whose ARTSCH holds a text key word and whose texts
// stand in ARTTEXT1 and ARTTEXT2, the one-line text entry and the walk through a run of
// dimension-text lines.
#include <string>
#include <string_view>

namespace dbf {
class WorkArea;
}

namespace veq {

struct Vormaske;

namespace textkey {
inline constexpr std::string_view TEXTZEILE = "TEXTZEILE";
inline constexpr std::string_view DIMTEXT = "DIMTEXT";
inline constexpr std::string_view KUPFERBASIS = "KUPFERBASIS";
}  // namespace textkey

// Whether the current line's ARTSCH begins with the key word (an empty area or the end
// of the table is no line of any kind).
bool isTextLine(const dbf::WorkArea& a, std::string_view keyword);
// The width of one text: the installation's article text width, never below 40.
int textWidth();

// The current line becomes a free text line numbered aposdf in title teildf; the user
// types its two texts in "Textzeile einlesen". A cancelled dialog leaves the line as it was.
void vortext(Vormaske& v);
// Corrects the texts of the dimension-text lines from the current line on, in place.
void vordim();

}  // namespace veq
