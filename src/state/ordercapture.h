#pragma once
// The order being captured: what the order capture windows set while they run and the
// order-line commands, the article search's read-in key and the order hand-overs read.
// The supplier code in force is the session's `lkz`, its number the session's
// `persnrdf`; the line-entry flags (`kor`, `neuein`, `voreinkor`, `aposdf`, `artschdf`,
// `matbestellung`) are the document context's.
#include <string>

#include "state/areas.h"
#include "state/g.h"

namespace veq {

struct OrderCapture {
    std::string bestnrdf = std::string(15, ' ');  // the order number
    std::string komm = std::string(35, ' ');      // the commission
    std::string lieferer = "  ";                  // the supplier code typed; blank: all suppliers
    int mselect = area::ORDER_LINES;              // the work area of the order lines
    std::string vwnr12 = "H10-12";                // help id of the line search

    // The line entry's dialogs.
    std::string artikeltext = std::string(40, ' ');  // first text of the article picked
    std::string kdnr = std::string(5, ' ');          // the customer the material is for
    std::string lieferername = std::string(30, ' ');
    std::string lieferliste = std::string(40, ' ');
    bool mgrupp = false;   // the article picked is the head of a group article
    bool mfound = false;   // the number typed was found in the article master
    double actapos = 0;    // the first line the text command wrote
};

}  // namespace veq
