#pragma once
// The turnover and receivables evaluations of the bookings (DEBIT) and receivables
// (FORD): the monthly turnover or open items on screen, the overview of receivables or
// turnover and the invoice number list on paper. They only read; what they print goes
// through the print work tables PSUMSATZ, PUMSATZ and PDEBIT of the list folder.
#include <array>
#include <cstdint>
#include <string>

#include "xb/date.h"

namespace dbf {
class WorkArea;
}
namespace ui {
class GetList;
}

namespace veq {

// The net of a gross amount at a VAT rate in per cent, to the cent (the VAT is the
// gross less it, so that net and VAT always add up to the gross).
std::int64_t netCents(double gross, double rate);

// Net, VAT and gross per calendar month (element 0 = January), in cents.
struct MonthSums {
    std::array<std::int64_t, 12> net{}, vat{}, gross{};
    // Adds a record of `day` into its month; a record without a date adds nothing.
    void add(xb::Date day, double gross, double rate);
    std::int64_t totalNet() const;
    std::int64_t totalVat() const;
    std::int64_t totalGross() const;
};

// The last day of the month of `d` (Gregorian: 29.02. in every leap year).
xb::Date lastOfMonth(xb::Date d);
// Whether the period holds more than twelve calendar months, which would add different
// years into one month line.
bool overTwelveMonths(xb::Date from, xb::Date to);

// The customer of a booking: its PERSNR where the table has it and it is not 0,
// else its contra account GEGEN.
double bookingCustomer(const dbf::WorkArea& debit);

// The customer entry of the printed lists at (row, col): "99999" keeps all customers,
// a number or search text goes through the customer lookup, whose choice (number in
// `persnrdf`, name in `kundenname`) is shown beside it under the id "kundenname".
void listCustomerField(ui::GetList& gl, double row, double col, std::string& persnrsuch, double nameCol);
// The chosen customer's short name for the list's heading; "alle Kunden" for 99999.
std::string chosenCustomer();

// The German name of a month, ten characters ("März      ").
std::string monate(int xmonat);

// "~Umsatzanzeige Ausgangsrechnung": per month of a period the turnover booked or the
// open items, on screen.
void mumsatz();
// "~Übersicht Forderungen/Umsatz": the receivables or the bookings of a period, with net
// and VAT, printed with "r-umsatz" or "r-umsatz1".
void rechueb();
// One line of the overview: a receivable (prechueb) or a booking (pumsueb).
bool prechueb(const std::string& al_tz, const std::string& al_fa, const std::string& al_rnr, double al_rbetrag,
              double al_ustz, double al_opsumme, xb::Date al_rdat, const std::string& al_vorgang,
              const std::string& al_persnr);
bool pumsueb(const std::string& al_tz, const std::string& al_fa, const std::string& al_rnr, double al_rbetrag,
             double al_ustz, xb::Date al_rdat, const std::string& al_vorgang, const std::string& al_persnr,
             const std::string& al_gegen);
// "~Rechnungsliste": the bookings of a date or number range, printed with "rnrliste".
void rnrliste();

}  // namespace veq
