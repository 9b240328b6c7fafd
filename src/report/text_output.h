#pragma once
// A plain-text rendering of the page model, for tests and for a quick look: each
// page opens with a line "--- Seite n ---", runs that share a baseline form one line,
// placed on a grid of 2 mm per character.
#include <string>

#include "report/page.h"

namespace report {

std::string renderText(const Document& doc, PageRange range = {});
std::string renderPageText(const Page& page);

}  // namespace report
