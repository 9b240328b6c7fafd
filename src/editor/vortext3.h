#pragma once
// Writing an edited block of text lines back: the grid of texts (two per row) becomes
// lines numbered from a start number in steps of 2, and only when every new line stands
// are the block's old lines taken out.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace veq {

// One row of the grid as it becomes a line: its two texts, blank for the one empty line
// that stands for a run of blank rows.
struct TextRow {
    std::string text1, text2;
    bool operator==(const TextRow&) const = default;
};

// The lines a grid of texts (text 2k-1 and 2k form row k) becomes: every row with text,
// and of each run of blank rows only the first, as an empty line.
std::vector<TextRow> gridRows(const std::vector<std::string>& texts);

// What the writer is to do: the block's key word, the rows, the start number, the old
// lines (record numbers) it replaces, the record to stand on at the end, and for a
// table without GA the order number written into BESTNR.
struct TextBlockWrite {
    std::string_view keyword;
    std::vector<TextRow> rows;
    double startApos = 0;
    std::vector<std::uint32_t> oldRecords;
    std::uint32_t returnRecord = 0;
    std::string bestnr;
};

// The highest line number a table holds (six digits).
inline constexpr double kMaxLineNumber = 999999;

// Appends the rows as lines of the current table, then deletes the old lines. Numbers
// that would pass the next line of the table are asked about first; a block that would
// run beyond six digits is refused. When a line can't be appended, the lines written are
// taken out again, the old ones stay and the user is told. Answers whether the block was
// rewritten.
bool writeTextBlock(dbf::WorkArea& a, const TextBlockWrite& w);

// The writers as the block editors call them: dimension-text lines and free text lines.
bool dimschreibe(dbf::WorkArea& a, TextBlockWrite w);
bool sepschreibe(dbf::WorkArea& a, TextBlockWrite w);

}  // namespace veq
