#include "common/leinl.h"

#include <vector>

#include "common/dimeinf.h"
#include "common/textlines.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr std::size_t kLongTextLines = 145;
constexpr std::string_view kDimtext = "DIMTEXT";

// Lines under a group article (its head "J" or a member "G") belong to the group.
std::string groupKind(const dbf::WorkArea& doc) {
    const std::string ga = xb::alltrim(fieldText(doc, "GA"));
    return ga == "G" || ga == "J" ? "J" : "N";
}

std::string lineAt(const std::vector<std::string>& lines, std::size_t k) {
    return k >= 1 && k <= lines.size() ? lines[k - 1] : std::string(20, ' ');
}

// The planned rows after the current line, written as one block numbered on from it;
// then the current line's own texts, when the code gives it some. Nothing is written
// when the numbers are refused or an append fails.
bool place(TextTakeOver& t, const std::vector<TextRow>& rows, const std::optional<TextRow>& current,
           bool onlySecond = false) {
    dbf::WorkArea& doc = t.doc;
    dbf::workspace().select(doc.number());
    const std::uint32_t line = static_cast<std::uint32_t>(doc.recno());
    NewLines n;
    n.teil = t.teildf;
    n.ga = groupKind(doc);
    if (!writeTextBlock(doc, TextBlockWrite{kDimtext, rows, t.aposdf + 2, {}, 0, {}}, n)) {
        doc.goTo(line);
        return false;
    }
    const std::uint32_t last = static_cast<std::uint32_t>(doc.recno());
    t.aposdf += 2.0 * static_cast<double>(rows.size());
    if (current) {
        doc.goTo(line);
        if (!onlySecond) doc.fieldPut("ARTTEXT1", xb::Value(current->text1));
        doc.fieldPut("ARTTEXT2", xb::Value(current->text2));
    }
    doc.goTo(rows.empty() ? line : last);
    return !rows.empty() || current.has_value();
}

}  // namespace

bool leinl(TextTakeOver& t, const std::string& tkz1) {
    dbf::Workspace& ws = dbf::workspace();
    const dbf::WorkArea& art = ws.area(area::ARTIKEL);
    dbf::WorkArea& lt = ws.area(area::LANGTEXT);
    if (!lt.used() || !art.hasField("LTNR")) return false;
    const std::string lieferer = fieldText(art, "LIEFERER"), ltnr = fieldText(art, "LTNR");
    lt.setOrder(1);
    if (!lt.seek(xb::Value(lieferer + ltnr))) return false;
    // The text is the supplier's own: another supplier's text of that number follows it.
    auto ownText = [&] { return fieldText(lt, "LIEFERER") == lieferer && fieldText(lt, "LTNR") == ltnr; };
    std::vector<std::string> lines;
    for (; !lt.eof() && lines.size() < kLongTextLines && ownText(); lt.skip())
        if (!xb::alltrim(fieldText(lt, "LTEXT")).empty()) lines.push_back(fieldText(lt, "LTEXT"));

    const bool intoLine = tkz1 == "1" || tkz1 == "3";
    const bool newFirst = tkz1 == "4" || tkz1 == "6";
    std::vector<TextRow> rows;
    std::optional<TextRow> current;
    std::size_t start = 1;
    if (intoLine || newFirst) {
        const TextRow first{lineAt(lines, 1), lineAt(lines, 2)};
        if (intoLine) current = first;
        else rows.push_back(first);
        start = 3;
    }
    for (std::size_t k = start; k <= lines.size(); k += 2) {
        std::string text1 = lines[k - 1];
        if (xb::left(text1, 3) == "§  ") text1 = std::string(40, ' ');
        rows.push_back({text1, k + 1 <= lines.size() ? lines[k] : std::string()});
    }
    const std::string endText = fieldText(art, "ARTTEXT2");
    if (tkz1 == "1" && xb::alltrim(fieldText(art, "TKZ2")) == "0" && !xb::alltrim(endText).empty()) {
        std::string& lastText = rows.empty() ? current->text1 : rows.back().text1;
        if (xb::alltrim(lastText).empty()) lastText = endText;
        else rows.push_back({endText, {}});
    }
    return place(t, rows, current);
}

bool dimeinl(TextTakeOver& t, const std::string& artschdf) {
    const std::string tkz1 = xb::alltrim(fieldText(dbf::workspace().area(area::ARTIKEL), "TKZ1"));
    const std::vector<std::string> lines = dimeinf(artschdf);
    std::optional<TextRow> current;
    std::size_t start = 1;
    if (tkz1 == "2") {
        current = TextRow{{}, lineAt(lines, 1)};
        start = 2;
    }
    std::vector<TextRow> rows;
    for (std::size_t k = start; k <= lines.size(); k += 2) rows.push_back({lines[k - 1], lineAt(lines, k + 1)});
    rows.push_back({});
    return place(t, rows, current, true);
}

}  // namespace veq
