/*
 * Both entries run the same capture, erfassen, and differ only in the context flag and the table
 * opener.
 */
#include "purchasing/bestell3n.h"

#include "purchasing/bestelln.h"
#include "purchasing/erfassung.h"
#include "purchasing/jahresdatei.h"

namespace veq {

void bestell3n() {
    Erfassungskontext e;
    erfassen(e, [] { return bestelltabelleOeffnen(); });
}

void bestell3(const std::function<xb::Date()>& heute) {
    Erfassungskontext e;
    e.jahresdatei = true;
    // Read once, so the opener works with this fixed year.
    const int jahr = heute().year();
    erfassen(e, [jahr] { return jahresdateiOeffnen(jahr); });
}

}  // namespace veq
