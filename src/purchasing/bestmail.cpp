/*
 * Finds the supplier of the current order and hands him to the office program or to a new mail.
 * Both entry points first position the supplier master through one helper, which also sets the
 * supplier number in the session, and both restore the caller's selected area at the end.
 */
#include "purchasing/bestmail.h"

#include "common/nbox.h"
#include "common/uebergabe.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "editor/keysmail.h"
#include "print/pkorval.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/ordercapture.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The supplier master on the order's supplier (at its end when none has the code); the
// supplier's number into `persnrdf`.
dbf::WorkArea& lieferer() {
    dbf::WorkArea& lief = dbf::workspace().select(area::LIEFDAT);
    bool da = false;
    if (lief.used()) {
        lief.setOrder(4);
        // The code is brought to upper case and two places before the search, so "a" is looked up
        // as "A ". A blank code is not searched for at all.
        da = !xb::alltrim(g<Session>().lkz).empty() && lief.seek(xb::Value(xb::upper(xb::padr(g<Session>().lkz, 2))));
        // One past the last record puts the table at its end, which mmail tests; the record of an
        // earlier supplier would else be taken for this one.
        if (!da) lief.goTo(lief.recCount() + 1);
    }
    g<Session>().persnrdf = da ? xb::val(fieldText(lief, "PERSNR")).value : 0;
    return lief;
}

}  // namespace

bool moffice() {
    const KeepSelected keep;
    Session& s = g<Session>();
    Uebergabe u;
    u.dokdatei = "adresse";
    u.endung = s.progendung;
    s.ansi = s.progansi;
    dbf::WorkArea& lief = lieferer();
    g<DialogState>().wnr = "H1504";
    // Only a closed table stops the hand-over; a supplier not found still goes on, with the table
    // at its end.
    if (!lief.used()) return true;
    uebergabe("adresse", "E", g<DialogState>().wnr, u);
    return true;
}

bool mmail() {
    const KeepSelected keep;
    dbf::WorkArea& lief = lieferer();
    // Fields are read only from a found supplier; otherwise the address stays empty and leads to
    // the message below.
    const bool da = lief.used() && !lief.eof();
    const std::string lnrdf = da ? fieldText(lief, "LNR") : std::string();
    const std::string an = da ? mailAddress(fieldText(lief, "ADR4")) : std::string();
    if (an.empty()) {
        g<DialogState>().wnr = "H1908";
        g<Messages>().msg1 = "Keine Email-Adresse erfasst";
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {g<Messages>().msg1});
        return true;
    }
    const std::string betreff =
        "Ihre Kundennummer " + lnrdf + " Bestellung " + xb::alltrim(g<OrderCapture>().bestnrdf);
    if (g<PrintOptions>().cprogkenne == "X")
        DC_SendMailToDefault(an, "", betreff, "");
    else
        SMail(an, "", betreff, "", "");
    return true;
}

}  // namespace veq
