#pragma once
// The customer-service order of the service program: whether it numbers its orders, the
// number last read or drawn, and the text block chosen in the text-block search field.
#include <string>

#include "state/g.h"

namespace veq {

struct ServiceOrder {
    std::string kn = "N";                           // "J": the service program numbers its orders
    std::string kdaufnr;                            // the service order number, as KDFIKO2 stores it
    std::string formulardf = std::string(8, ' ');   // key of the text block chosen last
};

}  // namespace veq
