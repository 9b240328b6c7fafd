/*
 * Reruns the document walk on private pass variables to get a net total free of factors.
 */
#include "print/turnover.h"

#include "print/walk.h"

namespace veq {

// Only the WalkInput part is assigned, so `bare` keeps its own fresh results and `in` stays
// unchanged.
double netWithoutFactors(const Document& d, const WalkInput& in) {
    PassVars bare;
    static_cast<WalkInput&>(bare) = in;
    bare.faktor1 = bare.faktor2 = 1;
    bare.sink = nullptr;
    walkDocument(bare, d);
    return bare.netsumme;
}

}  // namespace veq
