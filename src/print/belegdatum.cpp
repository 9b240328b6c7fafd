/*
 * Builds a reason text for a date that is blank or outside the permitted years; a reason left
 * standing brings up the message and the refusal.
 */
#include "print/belegdatum.h"

#include <string>

#include "common/nbox.h"
#include "state/dialogstate.h"
#include "state/messages.h"

namespace veq {

bool belegdatumGueltig(xb::Date datum, std::string_view feld) {
    const std::string name = "\"" + std::string(feld) + "\"";
    std::string warum;
    // Blank is tested first, so only a filled date has its year compared; both limits are
    // inclusive: 1900 and 2099 pass, 2100 is refused.
    if (datum.empty()) warum = "Das Feld " + name + " ist leer";
    else if (datum.year() < kErstesBelegjahr || datum.year() > kLetztesBelegjahr)
        warum = "Das Feld " + name + " nennt den " + xb::dtoc(datum, true) + ": ein Beleg trägt ein Datum der Jahre " +
                std::to_string(kErstesBelegjahr) + " bis " + std::to_string(kLetztesBelegjahr);
    if (warum.empty()) return true;
    nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
         {warum, "Ohne sein Datum wird der Beleg weder gedruckt noch gebucht: bitte das Datum eingeben"});
    return false;
}

}  // namespace veq
