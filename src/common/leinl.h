#pragma once
// An article's long text and dimension text taken into the open document as "DIMTEXT"
// lines after the current line, two text lines to a document line.
#include <string>

namespace dbf {
class WorkArea;
}

namespace veq {

// Where the lines go: the document, the number of the current line (raised to the last
// number written), the title number of the new lines.
struct TextTakeOver {
    dbf::WorkArea& doc;
    double& aposdf;
    std::string teildf;
};

// The long text of the article on ARTIKEL's current record (LANGTEXT by supplier and
// long-text number, blank lines left out, at most 145), placed by the processing code
// `tkz1`: "1" and "3" put its first two lines into the current line, "4" and "6" into a
// new line, any other code starts with line 1 in new lines; "1" with the article's TKZ2
// "0" closes it with the article's second text. Nothing without a long text.
// Answers whether the document changed.
bool leinl(TextTakeOver& t, const std::string& tkz1);

// The dimension text of the article (DIMTEXT positioned on its first line, `artschdf`
// its number) in new lines, closed by one empty line; with the article's own TKZ1 "2"
// its first line replaces the current line's second text.
// Answers whether the document changed.
bool dimeinl(TextTakeOver& t, const std::string& artschdf);

}  // namespace veq
