#pragma once
// What the GAEB imports share once a file is read: its lines written behind the open
// document, all of them or none (an import that empties the document first deletes the
// old lines in the same step), and the end message that counts them.
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/d83.h"

namespace dbf {
class WorkArea;
}

namespace veq::gaeb {

// The document's lines before the import: the target the lines go behind. With `emptied`
// the document counts as empty (its lines go when the new ones are written).
D83Target targetOf(dbf::WorkArea& doc, bool emptied);

// Appends the lines and deletes the records `replaced`; answers whether that was written.
// A write failing midway (a full disk) takes back what reached the document and says so.
bool writeLines(dbf::WorkArea& doc, const std::vector<Line>& lines, const std::vector<std::uint32_t>& replaced);

// The file name of `path`, written with either separator ("F:\\VEQ\\GAEB\\lv.x83" gives
// "lv.x83").
std::string fileName(const std::string& path);

// The refusal of the file at `path` in the message window, named by its file name before
// the reason ("Datei lv.x83, Zeile 12: …"): nothing was read.
void fileRefused(const std::string& path, const std::string& why);

// "GAEB-Datei eingelesen: n Zeilen, davon m Positionen", the quantities rounded, the
// short texts continued in text lines and what stood behind the file's end.
void reportRead(const D83Result& r);

}  // namespace veq::gaeb
