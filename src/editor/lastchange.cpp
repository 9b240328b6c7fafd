#include "editor/lastchange.h"

#include "data/guards.h"
#include "data/recordofnumber.h"
#include "state/areas.h"
#include "state/session.h"
#include "xb/value.h"

namespace veq {

void putLastChange(dbf::WorkArea& vordat) {
    if (vordat.hasField("UPDATE")) vordat.fieldPut("UPDATE", xb::Value(g<Session>().arbdatum));
}

void writeLastChange(double job) {
    const KeepSelected keep;  // the record lock takes the selected area's record
    dbf::WorkArea& vordat = dbf::workspace().select(area::VORDAT);
    if (!vordat.used() || !vordat.hasField("UPDATE")) return;
    // Commands run from the editor may have moved the job master: the date belongs to
    // the job of the document.
    const int order = vordat.order();
    vordat.setOrder(1);
    if (recordOfNumber(vordat, kJobNumber, job)) {
        const xb::Value before = vordat.fieldGet("UPDATE");
        if (!before.isDate() || before.date() != g<Session>().arbdatum) {
            RecordLock lock;
            if (lock.held()) putLastChange(vordat);
        }
    }
    vordat.setOrder(order);
}

}  // namespace veq
