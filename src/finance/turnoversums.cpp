/*
 * Supplies the arithmetic and the customer choice that the turnover and receivables lists share.
 * Amounts become whole cents record by record before they are summed, so monthly columns and
 * totals agree exactly. The customer entry leaves its choice in the session state, from which the
 * list heading is built later, so the entry has to run first.
 */
#include <numeric>

#include "dbf/workspace.h"
#include "finance/dunningmoney.h"
#include "finance/dunningtables.h"
#include "finance/turnover.h"
#include "lookup/kdsuchn.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/jobcontext.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

// 119.00 at 19 per cent gives 119 / 1.19 = 100.00, that is 10000 cents.
std::int64_t netCents(double gross, double rate) { return toCents(gross / (1 + rate / 100)); }

void MonthSums::add(xb::Date day, double amount, double rate) {
    if (day.empty()) return;
    const std::size_t m = static_cast<std::size_t>(day.month() - 1);
    const std::int64_t g = toCents(amount), n = netCents(amount, rate);
    gross[m] += g;
    net[m] += n;
    // Taken as the difference, not computed from the rate: 100.00 at 19 per cent is 84.03 net and
    // 15.97 VAT.
    vat[m] += g - n;
}

std::int64_t MonthSums::totalNet() const { return std::accumulate(net.begin(), net.end(), std::int64_t{0}); }
std::int64_t MonthSums::totalVat() const { return std::accumulate(vat.begin(), vat.end(), std::int64_t{0}); }
std::int64_t MonthSums::totalGross() const { return std::accumulate(gross.begin(), gross.end(), std::int64_t{0}); }

xb::Date lastOfMonth(xb::Date d) {
    if (d.empty()) return d;
    const int next = d.month() == 12 ? 1 : d.month() + 1;
    // The day before the first of the next month; December goes over to January of the following
    // year.
    return xb::Date::fromYmd(d.month() == 12 ? d.year() + 1 : d.year(), next, 1) - 1;
}

bool overTwelveMonths(xb::Date from, xb::Date to) {
    if (from.empty() || to.empty() || to < from) return false;
    // Counts calendar months, not days: 15.03.2023 to 01.03.2024 gives 12 and is too long, to
    // 29.02.2024 gives 11 and is not.
    return (to.year() - from.year()) * 12 + (to.month() - from.month()) >= 12;
}

double bookingCustomer(const dbf::WorkArea& debit) {
    if (debit.hasField("PERSNR")) {
        // Read as text, so a blank PERSNR counts as 0 and falls through to GEGEN.
        const double persnr = xb::val(debit.fieldGet("PERSNR").text()).value;
        if (persnr != 0) return persnr;
    }
    return debit.fieldGet("GEGEN").number();
}

void listCustomerField(ui::GetList& gl, double row, double col, std::string& persnrsuch, double nameCol) {
    Workstation& w = g<Workstation>();
    // The check holds `persnrsuch` by reference, so the caller's string must outlive the dialog.
    // It accepts every entry.
    gl.get(row + w.hz, col, ui::anchor(persnrsuch, "persnrsuch"), "!!!!!").withValid([&persnrsuch] {
        kdsuchn(persnrsuch, "Q", false);
        if (g<Session>().persnrdf > 0) persnrsuch = xb::padr(g<DialogState>().persnrsuch.text(), 5);
        if (ui::Dialog* d = ui::runningDialog()) {
            if (ui::Item* name = d->item("kundenname")) name->caption = g<JobContext>().kundenname;
            d->refresh();
        }
        return true;
    });
    // The check above finds this text by its id to renew the caption.
    gl.text(row, nameCol, g<JobContext>().kundenname).withFont(w.textfont1).withColours(w.color1, w.color2).id =
        "kundenname";
}

std::string chosenCustomer() {
    const double persnr = g<Session>().persnrdf;
    if (persnr == 99999 || persnr <= 0) return "alle Kunden";
    const std::string number = xb::str(persnr, 5, 0);
    // KURZNAME is read only after a successful seek; an unknown customer shows the number alone.
    const std::string name = seekCustomer(number)
                                 ? xb::rtrim(dbf::workspace().area(area::PERSDAT).fieldGet("KURZNAME").text())
                                 : std::string();
    return xb::alltrim(number) + " " + name;
}

std::string monate(int xmonat) {
    static const char* const names[] = {"Januar    ", "Februar   ", "März      ", "April     ",
                                        "Mai       ", "Juni      ", "Juli      ", "August    ",
                                        "September ", "Oktober   ", "November  ", "Dezember  "};
    // A month outside 1 to 12 gives ten blanks, which keeps the column width.
    return xmonat >= 1 && xmonat <= 12 ? names[xmonat - 1] : std::string(10, ' ');
}

}  // namespace veq
