#pragma once
// Writing an edited block of text lines back: the grid of texts (two per row) becomes
// lines numbered from a start number in steps of 2, and only when every new line stands
// are the block's old lines taken out.
#include <string>
#include <vector>

#include "common/textlines.h"

namespace veq {

// The lines a grid of texts (text 2k-1 and 2k form row k) becomes: every row with text,
// and of each run of blank rows only the first, as an empty line.
std::vector<TextRow> gridRows(const std::vector<std::string>& texts);

// The text without its carriage returns and line feeds.
std::string withoutLineEnds(const std::string& s);

struct Vormaske;

// The current line's two texts appended to the memo buffer textfelddf: as stored, or
// cleaned (line ends out, the second half trimmed, each padded to weite and ended by LF).
void arttextcrlese(Vormaske& v);
void arttextcrlese1(Vormaske& v);
// The run of free text lines from the current line on in the memo editor, then the
// questions "Textbaustein einlesen J/N" and "Textbaustein speichern J/N" (flosein,
// tbspeicher). Changes no line; answers the edited text with hard line ends.
std::string vortext2m(Vormaske& v);

// The writers as the block editors call them: dimension-text lines and free text lines.
bool dimschreibe(dbf::WorkArea& a, TextBlockWrite w);
bool sepschreibe(dbf::WorkArea& a, TextBlockWrite w);

}  // namespace veq
