#pragma once
// The article lists of planning tools read into the open document: the planning list
// "*.ht" of fixed 63-byte records, the planning list "*.UGS" of "A " records, and the
// bath planner's text lines "*.ol". The lists hold numbers only and are read as code
// page 850; the bath planner's texts are code page 1252.
#include <string>
#include <string_view>

#include "editor/importzeilen.h"

namespace veq {

struct Vormaske;

// A record of a planning list: article number, quantity, link record ("LI").
struct Planposten {
    std::string artsch;
    double menge = 0;
    bool link = false;
};
struct Planliste {
    std::vector<Planposten> posten;
    std::string fehler;
};

// "*.ht": header record first, then records up to the first one blank in 1-20 or the end.
Planliste htLesen(std::string_view bytes);
// "*.UGS": the text begins with "V"; a record at each "A ".
Planliste ugsLesen(std::string_view bytes);
// "*.ol": one line per text line, the text at 26-65 after the leading blanks.
Einlesung olLesen(std::string_view bytes);
// A text of the bath planner (code page 1252) as the program holds it.
std::string arttausch(std::string_view art1);

void gisueber(Vormaske& v);
void digisueber(Vormaske& v);
void badplan(Vormaske& v);

}  // namespace veq
