// The bill-of-quantities printout: the job's positions with blanks for the customer's prices.
#include "print/offerprint.h"

namespace veq {

void lv() { printOffers(kBillOfQuantities); }

}  // namespace veq
