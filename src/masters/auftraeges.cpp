/*
 * Decides whether an address has enough turnover to get a serial letter. Bookings are summed for
 * all customers in one run on first need and then looked up by number, while the jobs are read
 * again for each customer. The sums carry the year rule in force when they were read, and nothing
 * here clears bookedRead, so a changed year takes effect only once the caller resets it.
 */
#include "masters/auftraeges.h"

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "masters/auftraege.h"
#include "masters/sharedtable.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/session.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The customer of a booking: its customer number where the bookings carry one (the
// account is the collective one of the customers without a debtor account), else the
// account.
double customerOf(const dbf::WorkArea& debit, bool withPersnr) {
    if (withPersnr) {
        const std::string persnr = xb::alltrim(fieldText(debit, "PERSNR"));
        if (!persnr.empty()) return xb::val(persnr).value;
    }
    return debit.fieldGet("GEGEN").number();
}

// Every booking once, summed by customer under the year rule of the pass.
void readBookings(SerbriefVars& v) {
    v.booked.clear();
    // Set before the open, so a DEBIT that can't be opened is tried once and not again for each
    // address.
    v.bookedRead = true;
    dbf::WorkArea* debit =
        sharedTable(area::DEBIT, "DEBIT", g<Folders>().faktpfad, {"DEBITD", "DEBITZ", "DEBITA", "DEBITK"}, "H");
    if (!debit) return;
    const KeepSelected keep;
    dbf::workspace().select(area::DEBIT);
    // Without an index the loop follows the physical records and doesn't depend on what an index
    // contains; order 1 is put back after it.
    debit->setOrder(0);
    const bool withPersnr = debit->hasField("PERSNR");
    const bool following = v.ufolg == "J";
    for (debit->goTop(); !debit->eof(); debit->skip(1)) {
        const xb::Date day = debit->fieldGet("RDAT").date();
        if (!countsForYear(day, v.ujahr, following)) continue;
        // A customer's first booking creates the entry. The key is a number, so "00123" and "123"
        // meet in the same sum.
        SerbriefVars::Booked& b = v.booked[customerOf(*debit, withPersnr)];
        b.sum += debit->fieldGet("UMSATZ").number();
        if (b.latest.empty() || day > b.latest) b.latest = day;
    }
    debit->setOrder(1);
}

}  // namespace

bool debitExists() { return tableExists("DEBIT", g<Folders>().faktpfad); }

bool auftraeges(SerbriefVars& v, double persnr) {
    v.sumaumsatz = 0;
    v.rdat = {};
    if (v.mumsatz == 0) {
        v.ujahr = 0;
        v.usatz = true;
        return true;
    }
    if (!v.bookedRead) readBookings(v);
    if (const auto it = v.booked.find(persnr); it != v.booked.end()) {
        v.sumaumsatz = xb::round(it->second.sum, 2);
        v.rdat = it->second.latest;
    }
    return true;
}

void umsatzfilter(SerbriefVars& v, dbf::WorkArea& source) {
    v.sumaumsatz = 0;
    v.rdat = {};
    v.usatz = true;
    if (v.kart != "K" || v.mumsatz == 0) return;
    if (debitExists()) {
        auftraeges(v, xb::val(fieldText(source, "PERSNR")).value);
    } else {
        // auftraege takes the customer from the current area and leaves VORDAT selected, hence the
        // select before it and the guard around it. On this path rdat stays empty.
        const KeepSelected keep;
        dbf::workspace().select(source.number());
        JobHistory h;
        h.ujahr = v.ujahr;
        h.ufolg = v.ufolg == "J";
        auftraege(false, h);
        v.sumaumsatz = h.sumaumsatz;
    }
    // Reaching the minimum is enough: with 500 set, 500.00 passes and 499.99 doesn't.
    v.usatz = v.sumaumsatz >= v.mumsatz;
}

bool mumsatzdef(SerbriefVars& v) {
    if (v.mumsatz == 0) v.ujahr = 0;
    return true;
}

bool ujahrdef(SerbriefVars& v) {
    // Completed first, because the next test compares with a four-digit year: 24 becomes 2024,
    // while 0 and anything from 100 up stay as typed.
    if (v.ujahr >= 1 && v.ujahr <= 99) v.ujahr += 2000;
    if (v.ujahr != 0 && v.ujahr != g<Session>().arbdatum.year())
        askAgain(v.ufolg, "auch folgende Jahre J/N", 3, 30, g<DialogState>().titelzeile, "ufolg");
    return true;
}

}  // namespace veq
