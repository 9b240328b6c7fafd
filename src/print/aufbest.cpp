// The order confirmation: a job's offer printed as confirmation of the order on the road
// of the offer's printouts, with the cash-discount terms when asked, and its number and
// date recorded in the job master once the output exists.
#include "print/aufbest.h"

#include "print/offerprint.h"
#include "xb/text.h"

namespace veq {

bool abskpruef(const std::string& skzeige, const std::string& standardForm, const std::string& cashDiscountForm,
               std::string& druckformdf) {
    if (skzeige != "J" && skzeige != "N") return false;
    druckformdf = xb::padr(skzeige == "J" ? cashDiscountForm : standardForm, 8);
    return true;
}

void aufbest() { printOffers(kOrderConfirmation); }

}  // namespace veq
