// The offer printout: the job's offer document as a priced letter with its validity date.
#include "print/offerprint.h"

namespace veq {

void angebot() { printOffers(kOffer); }

}  // namespace veq
