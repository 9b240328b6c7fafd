#pragma once
// A wholesaler's UGL file read into the open document: its head as two text lines,
// each article position as an article line of the chosen supplier with quantity and
// prices, each text position as one or two text lines; optionally the minutes of every
// line refreshed from the article master.
#include <string>
#include <string_view>

#include "common/priceunit.h"
#include "editor/importzeilen.h"

namespace veq {

struct Vormaske;

// The lines of a UGL file, its texts in code page 1252 (`ansi` "J") or 850, every
// article line with supplier `lkz`. A line whose texts hold control characters is
// marked for the article master's texts (`textAusStamm`).
struct UglZeile {
    Importzeile zeile;
    bool textAusStamm = false;
};
struct UglEinlesung {
    std::vector<UglZeile> zeilen;
    std::string fehler;
};
UglEinlesung uglLesen(std::string_view bytes, bool ansi, const std::string& lkz);

// The quantity of a POA record in thousandths as the line stores it.
double uglMenge(double tausendstel);
// The price of the unit code's price unit (1: 10, 2: 100, 3: 1000 units, else one),
// given in cents.
UnitPrice uglPreis(double cent, const std::string& einheit);

void uglueber(Vormaske& v);

}  // namespace veq
