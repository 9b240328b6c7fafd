#pragma once
// Documents of nested titles as the title model reads them, for every path that asks
// where a title ends or whether a line is billed: normal and alternative titles at
// depth 2 and 3, an end line missing, an end line doubled. Each names its head (the
// title that holds a sub-title, or the one left open), where that head's own end line
// stands, what the document and the head's title bill and the titles whose sum line the
// paper lists (a title left open is closed where the document ends, as its end line
// would close it).
#include <optional>
#include <string>
#include <vector>

namespace veq::test {

struct ShapeLine {
    double apos;
    std::string artsch, teil, ga;
    double menge = 0, bpreis = 0, lohn = 0;
};

struct TitleShape {
    const char* name;
    std::vector<ShapeLine> lines;
    std::size_t head;                   // the line of the title under test
    std::optional<std::size_t> headEnd;  // its own end line; none: it is left open
    double net;                         // what the document bills
    double headNet;                     // what the head's title bills, its sub-titles in
    bool work;                          // the fitter's line is billed
    std::vector<std::string> sums;      // the titles of the "Summe Titel" lines, in order
};

// Whether line `i` is one of the head's own lines: inside its title, neither a title
// line nor inside a sub-title (whose number is its own).
inline bool ownLineOfHead(const TitleShape& shape, std::size_t i) {
    if (!shape.headEnd || i <= shape.head || i >= *shape.headEnd) return false;
    int depth = 0;
    for (std::size_t j = shape.head + 1; j < i; ++j) depth += shape.lines[j].artsch == "TITELANFANG" ? 1
                                                         : shape.lines[j].artsch == "TITELENDE"   ? -1
                                                                                                  : 0;
    return depth == 0 && !shape.lines[i].artsch.starts_with("TITEL");
}

inline std::vector<TitleShape> titleShapes() {
    auto start = [](double apos, const char* teil, const char* ga = "N") {
        return ShapeLine{apos, "TITELANFANG", teil, ga};
    };
    auto end = [](double apos, const char* teil, const char* ga = "N") { return ShapeLine{apos, "TITELENDE", teil, ga}; };
    auto cable = [](double apos, const char* teil) { return ShapeLine{apos, "KABEL1", teil, "N", 10, 12.5}; };
    auto box = [](double apos, const char* teil) { return ShapeLine{apos, "DOSE1", teil, "N", 5, 2}; };
    auto fitter = [](double apos, const char* teil) { return ShapeLine{apos, "MONTEUR", teil, "L", 3, 0, 55}; };
    return {
        {"a normal sub-title, depth 2",
         {start(10, "01"), cable(20, "01"), start(30, "011"), fitter(40, "011"), end(50, "011"), box(60, "01"),
          end(70, "01")},
         0, 6, 300, 300, true, {"011", "01"}},
        {"an alternative sub-title, depth 2",
         {start(10, "01"), cable(20, "01"), start(30, "011", "A"), fitter(40, "011"), end(50, "011", "A"),
          box(60, "01"), end(70, "01")},
         0, 6, 135, 135, false, {"011", "01"}},
        {"a normal sub-title in an alternative title, depth 2",
         {start(10, "01", "A"), cable(20, "01"), start(30, "011"), fitter(40, "011"), end(50, "011"),
          end(60, "01", "A"), start(70, "02"), box(80, "02"), end(90, "02")},
         0, 5, 10, 0, false, {"011", "01", "02"}},
        {"an alternative title at depth 2 around a normal one, depth 3",
         {start(10, "01"), cable(20, "01"), start(30, "011", "A"), start(40, "111"), fitter(50, "111"),
          end(60, "111"), end(70, "011", "A"), box(80, "01"), end(90, "01")},
         0, 8, 135, 135, false, {"111", "011", "01"}},
        {"normal titles, depth 3",
         {start(10, "01"), cable(20, "01"), start(30, "011"), start(40, "111"), fitter(50, "111"), end(60, "111"),
          end(70, "011"), box(80, "01"), end(90, "01")},
         0, 8, 300, 300, true, {"111", "011", "01"}},
        {"an end line missing, depth 2",
         {start(10, "01"), cable(20, "01"), start(30, "011"), box(40, "011"), end(50, "011")},
         0, std::nullopt, 135, 135, false, {"011", "01"}},
        {"an end line missing, depth 3",
         {start(10, "01"), cable(20, "01"), start(30, "011"), start(40, "111"), box(50, "111"), end(60, "111"),
          end(70, "011")},
         0, std::nullopt, 135, 135, false, {"111", "011", "01"}},
        {"an end line doubled",
         {start(10, "01"), cable(20, "01"), start(30, "011"), box(40, "011"), end(50, "011"), end(60, "01"),
          end(70, "01")},
         0, 5, 135, 135, false, {"011", "01", "01"}},
    };
}

}  // namespace veq::test
