#pragma once
// The page model a report is laid out into: pages of positioned text runs, lines,
// boxes and pictures, in millimetres from the page's top left corner. Every output
// (PDF, printer, preview, plain text) draws from it and from nothing else.
#include <string>
#include <vector>

#include "report/form.h"

namespace report {

struct TextRun {
    double x = 0, y = 0, w = 0, h = 0;  // the text's box; y is its top
    int font = 0;
    double size = 0;  // a font size of its own (a shrunk text); 0: the font's
    Align align = Align::Left;
    std::string text;
};

struct LineItem {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0.2;
};

struct BoxItem {
    double x = 0, y = 0, w = 0, h = 0, width = 0.2;
    bool fill = false;
};

// A picture drawn into its box, its proportions kept.
struct ImageItem {
    double x = 0, y = 0, w = 0, h = 0;
    std::string file;
};

struct Page {
    std::vector<TextRun> texts;
    std::vector<LineItem> lines;
    std::vector<BoxItem> boxes;
    std::vector<ImageItem> images;
};

struct Document {
    std::string title;
    // Written as an archive PDF (PDF/A-1b: the colours' sRGB intent and the metadata
    // beside the embedded fonts), the form a PDF that carries an e-invoice starts from.
    bool archival = false;
    double width = 210, height = 297;
    std::vector<Font> fonts;
    std::vector<Page> pages;
};

// Pages first to last (1-based, inclusive) of a document, the end bound to its
// length; 999 or any number past the end means the last page.
struct PageRange {
    int first = 1;
    int last = 999;
};

}  // namespace report
