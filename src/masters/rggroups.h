#pragma once
// The discount groups' deletion and list: the code lookup of their code fields, the
// deletion of a discount group with its calculation group, and the printed list of a
// range of discount groups with the calculation factors of the same codes.
#include <optional>
#include <string>

#include "xb/date.h"

namespace veq {

// The code fields of a range: start (or only code) and end.
struct RgRange {
    std::string rgdf1 = std::string(6, ' '), rgdf2 = std::string(6, ' ');
    std::string rgbezdf;
};

// The rule of a discount-group code field (`rgvar` "1" start or only field, "2" end):
// a supplier code alone is taken as typed (in the start field it becomes the end too);
// a stored code is taken; anything else opens the picker where the code would stand,
// and a group chosen there becomes the field's value (in the start field the end's
// too). A cancelled picker sets `esca` and writes nothing. Always true.
bool rgsuch2(const std::string& rgdfs, const std::string& rgvar, RgRange& r);

// The menu's "~Löschungen von Rabatt-/ Kalk.-Gruppen": a discount group still carried
// by articles is not deleted.
void rgdel();

// The menu's "~Ausdruck von Rabatt-/ Kalk.-Gruppen".
void rgdru();
// One line of the list (work area 111, PRG): a missing calculation group prints blank.
bool prgdru(const std::string& p_rg, double p_rgsatz, const std::string& p_rgbez, const xb::Date& p_datum,
            std::optional<double> p_kgdf, const std::string& kopf, const std::string& bereich);
// Whether a code lies in the list's range: from `start` (blank: the first group) up to
// `end`, an end of a supplier code alone taking every code that begins with it.
bool inRgRange(const std::string& code, const std::string& start, const std::string& end);

// The number of articles that carry a discount group (ARTIKEL by its group order); none
// when the article file is not open.
std::optional<long> articlesOfGroup(const std::string& code);
// The number of articles that carry a calculation group (the article file read through,
// as no order holds the code); none when the article file is not open.
std::optional<long> articlesOfCalculationGroup(const std::string& code);

}  // namespace veq
