#pragma once
// What a dunning letter and an account statement compute on a receivable, in whole
// cents: days overdue, late-payment interest and the total due.
#include <cstdint>

#include "xb/date.h"

namespace veq {

// An amount as whole cents, half a cent away from zero.
std::int64_t toCents(double amount);
double fromCents(std::int64_t cents);

// Days from the due date to `on`; 0 when not yet due or without a due date.
int daysOverdue(xb::Date due, xb::Date on);

// open × rate / 100 × days / 365 (rate in percent, one decimal), to the cent, half
// away from zero; nothing on an amount that isn't owed (a credit note, a paid item).
std::int64_t interestCents(std::int64_t openCents, double rate, int days);

struct DunningAmounts {
    std::int64_t open = 0, interest = 0, fee = 0, total = 0;
    int days = 0;
};
// Open amount, interest for the days overdue at `dunningDate`, fee and their total; no
// VAT on interest or fee (damages, not a supply).
DunningAmounts dunningAmounts(double open, double rate, xb::Date due, xb::Date dunningDate, double fee);

// The fee proposed from the settings: the minimum only when it is above the usual fee.
double proposedFee(double mahnmin, double mahngeb);

}  // namespace veq
