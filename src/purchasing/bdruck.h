#pragma once
// The print dialog of the order capture over the year's order lines: the list of one
// supplier and order number, its kind and special form, the UGL hand-over, only marked
// lines, the copies and the closing texts; then the list built and printed once, the
// UGL file written when asked for, and the order number booked when it was put out.
#include <array>
#include <string>

namespace veq {

// The capture's state, as its browse keeps it.
struct Erfassungsdruck {
    std::string lieferer = "  ", bestnrdf, bestnr, komm;
    std::string lieferername;   // the supplier's short name, shown
    std::string afilter = "N";  // "J": the articles are narrowed to the supplier's while printing
    int mselect = 25;           // the work area of the order lines
    double persnrdf = 0;        // the supplier's number, in the mail subject
    std::string uglabfrage = "N", mark = "N";
    double druckdf = 1;
    std::array<std::string, 4> ntdf1x, ntdf;
};

// Always true; `status` (when given) is set once a list was put out.
bool bdruck(Erfassungsdruck& e, bool* status = nullptr);

// The same over the order table of the newer order set (the capture's F5): the list
// named "Bestellung_" and its number, the copies asked for, 0 refused, the closing texts
// the firm's after-texts. Always true; `esca` tells a cancel.
bool bdruckn(Erfassungsdruck& e, bool* status = nullptr);

}  // namespace veq
