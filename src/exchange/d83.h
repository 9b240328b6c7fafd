#pragma once
// A GAEB 90 file of exchange phase 83 (a bill of quantities asking for offers) read into
// the lines it gives a document: title heads, positions, text, dimension-text and title-end
// lines. The whole file is checked before a line is made: a record of no type of the
// format, a number column with other characters, a quantity the document cannot hold, no
// end record "99", a record of other than 80 characters or line numbers past 999999
// refuse the file naming its line. Every ordinal number is read by the mask of record "00"
// ("OZ-Maske"), whatever the widths of its levels and however many it has up to four: a
// mask of more, a position before the mask or without columns in it, characters where
// the mask has no part and a number given twice refuse the file too, so that no position
// is read under a number the tender lacks.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/importzeilen.h"
#include "exchange/linewriter.h"
#include "xb/codepage.h"

namespace veq::gaeb {

// The largest GAEB file taken: as large as any import into a document.
inline constexpr std::size_t kLargestFile = kImportGrenze;

// The largest quantity a document line holds (MENGE, N7.2).
inline constexpr double kLargestQuantity = 9999.99;

// The lines of a file (past a byte-order mark), each ended by CR LF, LF or CR (the last one
// also without), given in their order with their numbers from 1, as bytes.
void eachLine(std::string_view bytes, const std::function<void(std::string_view line, std::size_t number)>& take);

// The records of a file: its lines as text (the bytes read in the code page, 850 unless told).
std::vector<std::string> records(std::string_view bytes, xb::CodePage cp = xb::CodePage::CP850);

// Which kinds of records become lines besides the positions.
struct D83Options {
    bool contract = false;  // "T1" contract texts
    bool longText = false;  // "26" long texts
    bool titles = false;    // "11"/"12" title heads and "31" title ends
};

// What the document the lines go behind brings along.
struct D83Target {
    double lastLine = 0;    // APOS of its last line, 0 when it has none
    std::string lastTeil;   // TEIL of that line
    long textWidth = 40;    // width of ARTTEXT1
    long textWidth2 = 40;   // width of ARTTEXT2
    long numberWidth = 15;  // width of EPOS, the ordinal number
    long unitWidth = 5;     // width of ME
    long keyWidth = 15;     // width of ARTSCH, an article's number
};

struct D83Result {
    std::vector<Line> lines;
    std::size_t positions = 0;
    std::size_t roundedQuantities = 0;  // positions whose quantity had a third decimal
    std::size_t continuedShortTexts = 0;  // positions whose short text goes on in text lines
    bool behindTheEnd = false;          // the file holds more behind its end, passed over
    std::string refusal;                // why the file is refused, naming its line; empty when read
    bool cancelled = false;             // the user stopped the reading: nothing read, nothing to say
    bool ok() const { return refusal.empty() && !cancelled; }
};

D83Result readD83(std::string_view bytes, const D83Options& options, const D83Target& target);

// A D83 quantity field (columns 24-34): three implied decimals without a point, the
// decimals as written with one; none when it holds anything but digits, blanks and one
// point; `finer` when it has a non-zero digit behind the second decimal.
struct Quantity {
    double value = 0;
    bool finer = false;
};
std::optional<Quantity> d83Quantity(std::string_view field);

}  // namespace veq::gaeb
