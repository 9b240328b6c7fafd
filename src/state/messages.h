#pragma once
// The message window and the report messages: display times, the message lines, the
// counters of report runs.
#include <string>

#include "state/g.h"

namespace veq {

struct Messages {
    // Message window
    double wz = 1;                        // display time of messages
    double wz1 = 0;                       // the longer display time (wz + 3 once the settings are read)
    double pwz = 1;                       // display time of print messages
    std::string pmsg = "Das Dokument wird für den Druck vorbereitet";  // the print hint
    std::string v803 = "N";               // firm switch "Beepton einschalten J/N"
    std::string msg1, msg2, msg3, msg4, msg5, msg6, msg7;  // message lines

    // Report runs
    double meldung = 0;                   // "Dauer Anzeige Druckermeldung": above 20 report messages show
    double errorcount = 0;                // report messages shown since the start
    bool bs = false;                      // the user cancelled a report run
};

}  // namespace veq
