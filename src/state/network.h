#pragma once
// The network: locking, table opening, the share and its drive, and the few table
// properties the master set finds when it opens.
#include <set>
#include <string>

#include "state/g.h"

namespace veq {

struct Network {
    // Network, locking and table opening
    bool netz = true;          // several workstations: the lock functions lock
    bool netstatus = false;    // answer of the last open, stored by the callers
    int netdf = 2;             // retry budget every caller of netopen passes
    int locktime = 10;         // bound of the lock retry loops (at least 9)
    std::string abbart = "X";  // abort letter of the lock functions: "A", "H", "S", "" give up, others end
    std::string dalias;        // alias carried into an open
    std::string plwdf;         // program drive letter, or "+" for the server share
    bool unc = false;          // the share is named by its UNC prefix
    std::string uncs;          // UNC prefix of the share
    int artlaenge = 40;        // width of an article text line
    bool massneu = false;      // numbered measurement tables
    std::string match = "J";   // match-code indexes of ARTIKELB in use
    double artzahl = 0;        // records of ARTIKEL when the master set opened it
    bool ispe2 = false;        // the second price unit of articles (settleSecondPriceUnit)
    bool gesamtplz = false;    // PLZ holds the complete postcode list
    std::set<std::string> damaged;  // master tables the set could not open (damaged), told once

    // Drives, UNC prefix and the workstation's application number
    std::string uncl = std::string(40, ' ');  // the local drive that belongs to the share
    double mapp = 1;
};

}  // namespace veq
