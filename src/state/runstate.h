/*
 * Keeps plain values with defaults and no methods, so a value stays as last set until other code
 * changes it.
 */
#pragma once
// The run state carried between actions.
#include <string>
#include <vector>

#include "state/g.h"

namespace veq {

struct RunState {
    // Run state between actions
    double i = 0, f1 = 0, parentproc = 0, lesepause = 0;
    std::string leertext = " ", mitname, kvar = "#", chrex = "J", test = "N";
    bool escdel = false, escende = false, voresc = false, cases = true, bridge = false, pass = true;
    // Starts with 30 entries, as wahlmenge does, so indexes 0 to 29 exist before anything is
    // stored.
    std::vector<std::string> wahlarr = std::vector<std::string>(30, std::string(15, ' '));
    std::vector<double> wahlmenge = std::vector<double>(30, 0.0);
    bool artstamm = false, isartierf = false, xfleer = true, pe2ex = false, istestvar = false,
         xftest = false, lockerr = false, nameex = true;
};

}  // namespace veq
