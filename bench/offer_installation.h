#pragma once
// The installation the editor benchmarks run in: the master set, an empty FIKONST7 and
// offer 1234 as the document context, with the offer folder current.
#include "../tests/data/masterset.h"
#include "../tests/support/installation.h"
#include "data/netfunkt.h"
#include "state/document.h"
#include "state/session.h"

inline bool openOfferContext(veq::test::Installation& inst) {
    veq::test::makeMasterSet(inst.root() / "f");
    veq::test::makeCatalogueTable(inst.root() / "f" / "STAMM", "FIKONST7", {{}});
    if (!veq::datopen("S").ok) return false;
    veq::g<veq::Session>().uverz = inst.driveFolder("ANG");
    veq::g<veq::DocumentContext>().vor = "A";
    veq::g<veq::Session>().nummerdf = 1234;
    return true;
}
