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

// Documents of group articles and alternative items in normal and alternative titles,
// each with what its paper bills: the material of its billed lines, a member's for each
// unit of its head (a head carries no price of its own). Every walk that asks whether a
// line counts runs them (the paper, the job analysis's costing, the material order, the
// parts list); each line's ARTTEXT1 is "Zeile " and its number, so a walk's lines can be
// told apart.
struct BillingShape {
    const char* name;
    std::vector<ShapeLine> lines;
    double net;
};

// What line `i` adds to the net when it is billed: its quantity and price, a member's for
// each unit of the head above it.
inline double billedValue(const BillingShape& shape, std::size_t i) {
    const ShapeLine& l = shape.lines[i];
    if (l.ga != "J") return l.artsch == "GRUPPENARTIKEL" ? 0 : l.menge * l.bpreis;
    std::size_t head = i;
    while (head > 0 && shape.lines[head].ga == "J") --head;
    return shape.lines[head].menge * l.menge * l.bpreis;
}

inline std::vector<BillingShape> billingShapes() {
    auto start = [](double apos, const char* teil) { return ShapeLine{apos, "TITELANFANG", teil, "N"}; };
    auto end = [](double apos, const char* teil, const char* ga = "N") { return ShapeLine{apos, "TITELENDE", teil, ga}; };
    auto cable = [](double apos, const char* teil) { return ShapeLine{apos, "KABEL1", teil, "N", 10, 12.5}; };
    auto box = [](double apos, const char* teil, const char* ga = "N") { return ShapeLine{apos, "DOSE1", teil, ga, 5, 2}; };
    auto head = [](double apos, const char* teil, const char* ga, double menge) {
        return ShapeLine{apos, "GRUPPENARTIKEL", teil, ga, menge};
    };
    auto member = [](double apos, const char* teil, double menge, double bpreis) {
        return ShapeLine{apos, "KLEMME1", teil, "J", menge, bpreis};
    };
    return {
        {"a group article in an alternative title",
         {start(10, "01"), cable(20, "01"), end(30, "01"), start(40, "02"), head(50, "02", "G", 2),
          member(60, "02", 3, 2), member(70, "02", 1, 4), end(80, "02", "A")},
         125},
        {"an alternative group article in a title",
         {start(10, "01"), cable(20, "01"), head(30, "01", "A", 2), member(40, "01", 3, 2), member(50, "01", 1, 4),
          end(60, "01")},
         125},
        {"a group article in a title",
         {start(10, "01"), cable(20, "01"), head(30, "01", "G", 2), member(40, "01", 3, 2), member(50, "01", 1, 4),
          end(60, "01")},
         145},
        {"a group article in a normal sub-title of an alternative title, depth 2",
         {start(10, "01"), cable(20, "01"), end(30, "01"), start(40, "02"), start(50, "021"), head(60, "021", "G", 2),
          member(70, "021", 3, 2), member(80, "021", 1, 4), end(90, "021"), end(100, "02", "A")},
         125},
        {"an alternative item and an alternative group beside a group article",
         {start(10, "01"), box(20, "01", "A"), head(30, "01", "G", 1), member(40, "01", 3, 2), member(50, "01", 1, 4),
          head(60, "01", "A", 3), member(70, "01", 2, 5), cable(80, "01"), end(90, "01")},
         135},
    };
}

}  // namespace veq::test
