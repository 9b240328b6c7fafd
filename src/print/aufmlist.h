#pragma once
// The measurement list of a job ("~Fertige Aufmaßliste"): the measured positions of its
// job list or offer with their single measurements, or in the compact format the
// measurements run together, into PSAUFMLI and PAUFMLIS, printed with "aufmlist" or
// "aufqlist".
#include <map>
#include <string>
#include <vector>

#include "print/passvars.h"
#include "xb/date.h"

namespace veq {

// One line of the job's measurement table.
struct Measurement {
    std::string apos, nr, lfdnr, mtext1, mtext2, erfass;
    double menge = 0;
    xb::Date datum;
};

// The options of one list.
struct MeasureOptions {
    bool quer = false;       // compact format ("nur Maße")
    bool alletexte = false;  // the texts around a position too
    bool mitdatum = true;    // the date of each measurement
    bool numbered = false;   // the measurements carry numbers (`massneu`)
    std::string lfdnrdf = "99";  // the measurement number listed; "99" all
    xb::Date ldatum, arbdatum;   // list date, working date
    std::size_t querlang = 80;   // width of the compact text
};

// One line of the list (a record of PAUFMLIS).
struct MeasureLine {
    std::string epos, lfd, artsch, mtext1, me, quertext;
    double asumme = 0, menge = 0;
    xb::Date ldatum;
};

// A document line's number as the measurement table keys it: digits, blank-padded to 6.
std::string measuredPositionKey(double apos);

// The list's lines over the document and its measurements. A position measured under
// several numbers is listed under each of them.
std::vector<MeasureLine> measurementLines(const Document& d, const std::vector<Measurement>& m,
                                          const MeasureOptions& o);

// The sums of all measurements of each measured position (above 0), by the record
// number of its document line.
std::map<std::uint32_t, double> measuredSums(const Document& d, const std::vector<Measurement>& m);

// Prints measurement lists until the user wants no other.
void aufmlist();

}  // namespace veq
