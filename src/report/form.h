#pragma once
// A report form: page, fonts, the tables it reads and its bands, as read from a form
// file (FORMAT.md describes the file). Lengths are millimetres, font sizes points.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace report {

enum class Align { Left, Right, Center };

struct Font {
    std::string family = "DejaVu Sans";
    double size = 10;
    bool bold = false;
    bool italic = false;
};

enum class ElementKind { Text, Field, Expr, Memo, Line, Box, Image, PageNumber, Address };

// What a single-line text does when it is wider than its box: cut at the box's edge,
// shrink its font (not below `minSize`, then cut), or wrap within the box.
enum class Overflow { Clip, Shrink, Wrap, Fit };

struct Element {
    ElementKind kind = ElementKind::Text;
    std::string where;      // how errors name it: "<detail> 2, <field GPREIS>"
    double x = 0, y = 0, w = 0, h = 0;
    double x2 = 0, y2 = 0;  // end of a line
    double pen = 0.2;       // line and box width
    bool fill = false;      // a filled box
    int font = 0;
    Align align = Align::Left;
    std::string text;       // static text; page number format; picture file
    std::string value;      // field name or expression (field, expr, memo, image)
    std::string picture;
    std::string when;       // print condition, empty: always
    Overflow overflow = Overflow::Clip;
    double minSize = 6;     // smallest font size a shrinking text takes
    bool fromPage = false;  // x and y from the page's top left edge, not the band
    std::vector<Element> lines;  // an address block's lines, empty ones closed up
};

enum class BandKind {
    FirstPageHeader, PageHeader, CarryHeader, ReportHeader, GroupHeader, Detail,
    GroupFooter, CarryFooter, ReportFooter, PageFooter
};

struct Band {
    BandKind kind = BandKind::Detail;
    std::string where;
    double height = 0;         // at least this high; grows with what it prints
    bool keep = false;         // never split across pages
    std::string when;          // print condition (a detail variant's choice)
    std::string breakAfter;    // a page break follows when true
    bool keepNext = false;     // never the last thing on a page: goes on with what follows
    bool keepPrevious = false; // never the first thing on a page: takes the line before along
    bool repeat = false;       // printed again at the top of each page its part continues on
    std::string until;         // a repeated detail line's part ends after a line where this holds
    std::vector<Element> elements;
};

struct Group {
    std::string name;
    std::string on;            // field or expression; a change starts a new group
    std::optional<Band> header, footer;
};

// A running sum over the detail lines printed: over the whole report, or restarted
// with each new group of the named group.
struct Sum {
    std::string name;
    std::string value;
    std::string when;
    std::string reset;         // group name, empty for the whole report
    std::string where;
};

struct TableRef {
    std::string table;         // base name of the table in the data folder, empty: none
    std::string alias;         // empty: the table name
};

// A part of each document over a further table (or a filtered view of the lines
// table), placed before or after the document's lines, after its report footer, or
// inside the lines with each group of them (after the group's header or footer): a
// recap, a list of earlier invoices, a VAT summary, an instalment plan. It has its own
// sums, groups and detail variants.
struct Section {
    std::string where;
    TableRef table;
    std::string link = "LINK";  // its rows belong to the header record (in a group: the group's line) with the same text
    std::string filter;         // only the rows where this holds
    enum class Place { BeforeLines, AfterLines, AfterFooter, GroupHeader, GroupFooter };
    Place place = Place::AfterLines;
    std::string group;          // the group of the lines it goes with (GroupHeader, GroupFooter)
    std::string order;          // rows taken in the order of this value (equal ones as written)
    // Fields numbered 1 to `count` in one record (RBETRAG1 … RBETRAG20) read as `count`
    // rows of a field each (RBETRAG), with their number in NR.
    std::vector<std::string> numbered;
    int count = 0;
    std::optional<Band> header, footer;
    std::vector<Sum> sums;
    std::vector<Group> groups;
    std::vector<Band> details;
};

struct Form {
    std::string path;          // as loaded; errors name its file name
    std::string name;          // file name without folder
    double pageWidth = 210, pageHeight = 297;
    double left = 20, right = 15, top = 15, bottom = 15;
    std::vector<Font> fonts;   // fonts[0] is the default
    std::vector<std::string> fontIds;
    TableRef header, lines, letterhead;
    std::string link = "LINK"; // field relating lines to their header record
    std::string document;      // header field whose change starts a new document; empty: each record
    std::vector<Sum> sums;
    std::optional<Band> firstPageHeader, pageHeader, carryHeader, reportHeader;
    std::optional<Band> carryFooter, reportFooter, pageFooter;
    std::vector<Group> groups;       // outermost first
    std::vector<Band> details;       // variants, the first whose condition holds prints
    std::vector<Section> sections;
};

// Reads a form file; throws FormError for an unreadable, malformed or inconsistent form.
Form loadForm(const std::string& path);
// Reads a form from its text; `name` is what errors call it.
Form parseForm(std::string_view xml, const std::string& name);

}  // namespace report
