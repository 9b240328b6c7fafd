#include "finance/dunningmoney.h"

#include <cmath>

#include "xb/number.h"

namespace veq {

std::int64_t toCents(double amount) { return static_cast<std::int64_t>(std::llround(xb::round(amount, 2) * 100)); }

double fromCents(std::int64_t cents) { return xb::round(static_cast<double>(cents) / 100, 2); }

int daysOverdue(xb::Date due, xb::Date on) {
    if (due.empty() || on.empty() || on <= due) return 0;
    return on - due;
}

std::int64_t interestCents(std::int64_t openCents, double rate, int days) {
    if (openCents <= 0 || days <= 0 || rate <= 0) return 0;
    // The rate in tenths of a percent: cents × tenths × days over 100 × 10 × 365.
    const std::int64_t tenths = std::llround(xb::round(rate, 1) * 10);
    const std::int64_t num = openCents * tenths * days, den = 365000;
    return (num + den / 2) / den;
}

DunningAmounts dunningAmounts(double open, double rate, xb::Date due, xb::Date dunningDate, double fee) {
    DunningAmounts a;
    a.open = toCents(open);
    a.days = daysOverdue(due, dunningDate);
    a.interest = interestCents(a.open, rate, a.days);
    a.fee = toCents(fee);
    a.total = a.open + a.interest + a.fee;
    return a;
}

double proposedFee(double mahnmin, double mahngeb) { return mahnmin > mahngeb ? mahnmin : mahngeb; }

}  // namespace veq
