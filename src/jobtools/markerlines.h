#pragma once
// The marker lines of the open document (surcharges, overhead, project surcharge,
// discount, remaining payments) share how they find their old lines, where a new block
// goes, their wordings from the article master, and how a block is written: every new
// line first, the old ones deleted only once all of them stand.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/workspace.h"
#include "xb/value.h"

namespace veq::markers {

// The line's ARTSCH is the key word (trailing blanks aside, whatever the case).
bool isKeyWord(const dbf::WorkArea& doc, std::string_view word);

// Records of the first run of lines carrying the key word, in line order: the first such
// line and those that follow it directly.
std::vector<std::uint32_t> firstRun(dbf::WorkArea& doc, std::string_view word);
// Records of every line carrying the key word.
std::vector<std::uint32_t> everyLine(dbf::WorkArea& doc, std::string_view word);

// The line with the highest number among those not in `left`: its number and title
// (0 and blank when there is none).
struct LastLine {
    double apos = 0;
    std::string teil;
};
LastLine lastLineBesides(dbf::WorkArea& doc, const std::vector<std::uint32_t>& left);

// The smallest multiple of 100 that lies at least 20 above `last`: 1280 gives 1300,
// 1281 and 1300 give 1400, 0 gives 100.
double blockStart(double last);

// The highest line number a document line can carry.
inline constexpr double kLastLineNumber = 999999;

// The two texts of the first article whose number begins with `word` (article order),
// none when no article does.
struct Wording {
    std::string text1, text2;
};
std::optional<Wording> wordingOf(std::string_view word);
// Up to `count` wordings of the articles whose numbers begin with `word`, in article order.
std::vector<Wording> wordingsOf(std::string_view word, std::size_t count);

// One line to write: field name and value.
using NewLine = std::vector<std::pair<std::string, xb::Value>>;

// Appends `lines` to the document, then deletes the records `replaced`, inside a change
// the caller holds; the last line written current. False when an append is refused.
bool putBlock(dbf::WorkArea& doc, const std::vector<NewLine>& lines, const std::vector<std::uint32_t>& replaced);
// putBlock as one change of the document, `first` (the cursor line's own fields) written
// in the same change before the lines. A refused append or a failed write (a full disk)
// takes the whole change back and says so; answers whether the block stands.
bool writeBlock(dbf::WorkArea& doc, const std::vector<NewLine>& lines, const std::vector<std::uint32_t>& replaced,
                const std::function<void()>& first = {});
// The message of a block not written, with the reason when there is one.
void blockNotWritten(const std::string& why = {});

}  // namespace veq::markers
