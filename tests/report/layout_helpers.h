/*
 * Builds small forms and in-memory rows, lays them out and reads the result back as text. A test
 * hands bands to smallForm and rows to lines or numbered, gives both to run, and looks at a page
 * through page, linesOf, has and count. The functions are inline so that more than one source can
 * include them.
 */
#pragma once
// Forms on a small page over in-memory rows, and looks at the pages they give.
#include <string>
#include <vector>

#include "report/form.h"
#include "report/layout.h"
#include "report/text_output.h"
#include "sample_data.h"

namespace report {

// A small page (100 x 100 mm, 10 mm margins) so that a few lines fill it.
inline std::string smallForm(const std::string& bands, const std::string& extra = "") {
    return R"~(<report>
      <page width="100" height="100" left="10" right="10" top="10" bottom="10"/>
      <font id="default" size="8"/>
      <header table="PSDRUCK"/><lines table="PDRUCK"/>
      <sum name="UEB" value="GPREIS" when="EMPTY(TITEL)"/>)~" + extra + bands + "</report>";
}

inline DataSet lines(const std::vector<std::vector<xb::Value>>& rows) {
    DataSet d;
    d.header = sample::documentHeader(0);
    auto l = std::make_unique<MemoryRows>("PDRUCK.DBF", sample::documentLineFields());
    for (const auto& r : rows) l->add(r);
    d.lines = std::move(l);
    return d;
}

inline DataSet numbered(int count) {
    std::vector<std::vector<xb::Value>> rows;
    // Line i costs i, so the first n lines add up to n(n+1)/2: 66 after 11 lines, 325 after 25.
    for (int i = 1; i <= count; ++i) rows.push_back(sample::position(i, 1, i, "Text " + std::to_string(i)));
    return lines(rows);
}

inline Document run(const std::string& xml, DataSet data) {
    Form f = parseForm(xml, "test.rrw");
    return layout(f, data);
}

inline std::string page(const Document& d, int n) {
    // Pages count from 1; at throws for a number outside the document.
    return renderPageText(d.pages.at(static_cast<std::size_t>(n - 1)));
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

inline bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

inline int count(const std::string& text, const std::string& part) {
    int n = 0;
    // Moves on by one place, so overlapping matches count too: aa is found twice in aaa.
    for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

}  // namespace report
