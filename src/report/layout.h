#pragma once
// Lays a form out over its data into the page model: page headers and footers on
// every page, report header and footer, groups with their headers and footers, the
// detail variants line by line, carry-over bands at every page break inside the
// report, wrapped texts split across pages, page numbers "Seite n von m".
#include <string>
#include <string_view>

#include "report/form.h"
#include "report/page.h"
#include "report/rows.h"
#include "xb/value.h"

namespace report {

// Throws FormError when the form names a field, sum or function the data does not
// have, or an expression fails on a line (naming the form and the element).
Document layout(const Form& form, DataSet& data);

// The printed text of a value: under a picture as xb::transform gives it (numbers
// without their padding), else texts without trailing blanks, numbers with their
// decimals, dates as TT.MM.JJJJ, logicals as J or N.
std::string valueText(const xb::Value& v, const std::string& picture);

// Names of tables, fields and aliases are the same whatever their case and blanks.
bool sameName(std::string_view a, std::string_view b);

}  // namespace report
