#pragma once
// The values the shared helpers read: formatting, program version, office hand-over,
// letterhead, copper, the party of the current action and the browse search.
#include <string>

#include "state/g.h"
#include "xb/date.h"
#include "xb/value.h"

namespace veq {

struct Session {
    // Shared helpers: formatting, document folders, office hand-over, letterhead, copper
    std::string dz = ".";                     // decimal separator handed to zahlstr
    std::string waehrungdf = "EUR";           // currency text of zahlstr
    std::string cAnd = ",";                   // separator of mail command lines
    std::string version = "8.0.720";          // program version
    std::string stand = "08.05.24";           // date of the program version
    std::string exepfad, officepfad, uverz;   // program folder, office copies, folder of a kind
    std::string vorart = "A";                 // sort letter of the job list
    bool abbruch = false;                     // cancel flag of the job browse and article deletion
    xb::Date arbdatum = xb::Date::today();    // processing date
    std::string faktart = "K";                // "K" customer, "L" supplier
    double persnrdf = 0;                      // number of the customer or supplier
    double nummerdf = 0;                      // job or address number of the current action
    std::string ansi = "N";                   // the office program wants code page 1252
    std::string progtyp = "OO", progpfad, progendung, progansi;  // the office program ("O1")
    bool oende = false;                       // the last office hand-over started the program
    std::string dokendung;                    // extension of the letter template picked last
    std::string cu = "N";                     // copper surcharge switch
    double cupreis = 0;                       // copper quotation
    std::string firma, firma1;                // letterhead switch, and its decision per copy
    int drzahl = 0;                           // the copy being printed, from 1
    std::string stype = "C";                  // kind of the sort key of the current browse
    xb::Value suchstring = std::string();     // the value the browse search asked for
    std::string browsetitel;                  // window title of the browse search
    std::string lkz;                          // supplier short code of the current context
    double c1 = 26;                           // column of the browse search's entry field
};

}  // namespace veq
