#pragma once
// The named variables of the serial letters' address table, owned by its action and
// read by the checks, the turnover filter and the hand-over it calls.
#include <map>
#include <string>

#include "xb/date.h"

namespace veq {

struct SerbriefVars {
    std::string kart = "K";                 // source: "K" customers, "L" suppliers
    std::string seriendf = "N";             // "J": only addresses flagged for serial letters
    std::string plz1 = std::string(5, ' ');  // postcode prefix; blank: all
    double mumsatz = 0;                     // minimum turnover; 0: no turnover filter
    double ujahr = 0;                       // year of the turnover; 0: all years
    std::string ufolg = "N";                // "J": that year and the following ones
    std::string adressbank = "seriendata";  // base name of the address table
    std::string adressdel = "J";            // "J": empty the table before the pass
    std::string sort = "N";                 // "P" by postcode, "N" (or blank) by the name line
    std::string seraus = "J";               // "J": hand the table to the office program
    std::string dokdatei = "serienbrief";   // the letter document, without folder and extension
    std::string antwort = "J";              // another pass
    std::string actpfad;                    // folder of the address table

    // The address under test: its turnover, the date of its latest booking counted,
    // and the result of the turnover test.
    double sumaumsatz = 0;
    xb::Date rdat;
    bool usatz = true;

    // The bookings' turnover of each customer under this pass's year rule, read once a
    // pass at its first lookup.
    struct Booked {
        double sum = 0;
        xb::Date latest;
    };
    std::map<double, Booked> booked;
    bool bookedRead = false;
};

}  // namespace veq
