#pragma once
// Text lines appended to a document or order-line table as one block: numbered from a
// start number, checked against the next line before anything is written, and put in
// place of old lines only once every new line stands.
#include <cstdint>
#include <optional>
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

// How the new lines are numbered and what they carry besides their texts.
struct NewLines {
    double step = 2;                  // between the numbers handed out
    std::optional<std::string> teil;  // TEIL of the new lines, when they get one
    std::string ga = "N";             // GA of the new lines, in a table that has it
};

// The highest line number a table holds (six digits).
inline constexpr double kMaxLineNumber = 999999;

// Appends the rows as lines of the current table (through addrec), then deletes the old
// lines. Numbers that would pass the next line of the table are asked about first; a
// block that would run beyond six digits is refused; no rows only take the old lines out. When a line can't be appended, the lines written are
// taken out again, the old ones stay and the user is told. Answers whether the block was
// rewritten.
bool writeTextBlock(dbf::WorkArea& a, const TextBlockWrite& w, const NewLines& n = {});

}  // namespace veq
