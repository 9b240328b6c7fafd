#pragma once
// The drawn outputs of the page model: PDF (fonts embedded, text searchable), a
// printer by its name (CUPS through Qt), and the painting they and the preview share.
#include <string>
#include <vector>

#include "report/page.h"

class QPainter;

namespace report {

// Draws one page at `dotsPerMm` device dots to the millimetre: the device's resolution
// for paper and PDF, the zoom for a preview; texts keep their size to the page either way.
void paintPage(QPainter& p, const Document& doc, const Page& page, double dotsPerMm);

// Writes the pages of `range` to a PDF file, written beside and renamed over `path`.
// Answers the pages written. Throws report::Error when the file cannot be written.
int writePdf(const Document& doc, const std::string& path, PageRange range = {});

// Prints the pages of `range` on the printer of that name, `copies` times (1 at least).
// Throws report::Error for an unknown printer or one that refuses the job.
int printDocument(const Document& doc, const std::string& printer, int copies, PageRange range = {});

// The printers of this machine by the names CUPS gives them.
std::vector<std::string> machinePrinters();

// The first and last page (1-based) a range selects from a document; first > last
// when it selects none.
std::pair<int, int> pagesOf(const Document& doc, PageRange range);

}  // namespace report
