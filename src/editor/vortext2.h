#pragma once
// The block editors of a position's texts: the run of dimension-text lines (vortext2d)
// or of free text lines (vortext2s) after the head line, up to 49 lines as 98 numbered
// texts on up to three pages, written back through the text-line writer.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace veq {

struct Vormaske;

// The block as read at the cursor line.
struct TextBlock {
    std::vector<std::string> texts;           // 98 texts of the text width (text k at k-1)
    std::vector<std::uint32_t> records;      // the block's lines
    double actapos = 0;                      // number of the first line written back
    std::uint32_t actrecno = 0;              // the cursor line
    std::string arttext1df, arttext2df;      // the head line's texts
};

inline constexpr int kBlockLines = 49;
inline constexpr int kRunLines = 17;

// Reads the block of `keyword` lines around the current line of `a`.
TextBlock readTextBlock(dbf::WorkArea& a, std::string_view keyword);

// Whether page `page` (1 or 2) is followed by the next: when its last left-hand text
// (33, 67) holds text, or when the block read reaches beyond the page, so that no line
// read is left out of the write-back.
bool nextPageFollows(const TextBlock& b, int page);
// The last odd text written back after confirming page 1, 2 or 3: 33, 67 or 97.
int zeilenmax(int page);

// The text-line editor: the run of free text lines from the current line of the current
// table (the document, or the order lines with `bestnr` for BESTNR) as 17 rows and a
// start number. A cancelled edit leaves the table as it was. Answers the start number
// as the dialog left it.
double vortext2t(const std::string& bestnr = {});

// The run of free text lines ("T" in textkenn) or dimension-text lines ("D") at the
// cursor edited as one running text, then written as lines of the text width numbered
// from aposdf in steps of 2 in place of the old run. A cancelled edit changes nothing;
// aposdf ends past the last line written.
void vortext2(Vormaske& v);

void vortext2d();
void vortext2s();

}  // namespace veq
