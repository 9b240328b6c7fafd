// The rules of a DATEV run that need no table: the proposed month, the tax key by rate
// and invoice date, the separators.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "finance/datevrun.h"

namespace veq {
namespace {

// Tables of cases run through three functions that take their values as arguments, so no
// installation, table or dialog script is set up. Each test loops over its rows with EXPECT, so a
// failing row is reported with its inputs and the rows after it still run.
xb::Date d(int y, int m, int t) { return xb::Date::fromYmd(y, m, t); }

TEST(Rechfilter, TheMonthThatEndsOrTheMonthBefore) {
    // Each row holds the working date, then the first and last day proposed. The current month is
    // proposed from day 30 on, in February from day 28: 29.04.2024 still gives March, 30.04.2024
    // gives April. January falls back to December of the year before, 2100 has no 29 February, and
    // an empty date leaves both bounds empty.
    const std::vector<std::tuple<xb::Date, xb::Date, xb::Date>> cases = {
        {d(2025, 1, 10), d(2024, 12, 1), d(2024, 12, 31)}, {d(2025, 1, 29), d(2024, 12, 1), d(2024, 12, 31)},
        {d(2025, 1, 30), d(2025, 1, 1), d(2025, 1, 31)},   {d(2025, 1, 31), d(2025, 1, 1), d(2025, 1, 31)},
        {d(2024, 2, 27), d(2024, 1, 1), d(2024, 1, 31)},   {d(2024, 2, 28), d(2024, 2, 1), d(2024, 2, 29)},
        {d(2024, 2, 29), d(2024, 2, 1), d(2024, 2, 29)},   {d(2023, 2, 28), d(2023, 2, 1), d(2023, 2, 28)},
        {d(2024, 3, 15), d(2024, 2, 1), d(2024, 2, 29)},   {d(2023, 3, 15), d(2023, 2, 1), d(2023, 2, 28)},
        {d(2036, 3, 15), d(2036, 2, 1), d(2036, 2, 29)},   {d(2100, 3, 15), d(2100, 2, 1), d(2100, 2, 28)},
        {d(2000, 3, 15), d(2000, 2, 1), d(2000, 2, 29)},   {d(2024, 4, 29), d(2024, 3, 1), d(2024, 3, 31)},
        {d(2024, 4, 30), d(2024, 4, 1), d(2024, 4, 30)},   {d(2024, 10, 15), d(2024, 9, 1), d(2024, 9, 30)},
        {d(2024, 11, 15), d(2024, 10, 1), d(2024, 10, 31)}, {d(2024, 12, 31), d(2024, 12, 1), d(2024, 12, 31)},
        {d(2024, 5, 31), d(2024, 5, 1), d(2024, 5, 31)},   {d(2025, 2, 28), d(2025, 2, 1), d(2025, 2, 28)},
        {xb::Date(), xb::Date(), xb::Date()}};
    for (const auto& [arbdatum, ab, bis] : cases) {
        // Both bounds start as the working date, so one left unwritten fails wherever the expected
        // day differs.
        xb::Date rechab = arbdatum, rechbis = arbdatum;
        rechfilter(arbdatum, rechab, rechbis);
        EXPECT_EQ(rechab, ab) << xb::dtoc(arbdatum, true);
        EXPECT_EQ(rechbis, bis) << xb::dtoc(arbdatum, true);
    }
}

// The key follows the general rate of the invoice date: 16 % from 01.07. to 31.12.2020.
TEST(BuSchluessel, TheGeneralRateOfTheInvoiceDateGetsThree) {
    // Keys are two characters wide, the trailing blank included. 19 % and 16 % swap "3 " and "5 "
    // at the period's edges; 7 % and 0 % keep theirs, and 5 % or an unknown rate gives two blanks.
    const std::vector<std::tuple<double, xb::Date, std::string>> cases = {
        {19, d(2020, 6, 30), "3 "}, {19, d(2020, 7, 1), "5 "},  {19, d(2020, 12, 31), "5 "}, {19, d(2021, 1, 1), "3 "},
        {16, d(2020, 6, 30), "5 "}, {16, d(2020, 7, 1), "3 "},  {16, d(2020, 12, 31), "3 "}, {16, d(2021, 1, 1), "5 "},
        {7, d(2020, 8, 1), "2 "},   {7, d(2024, 1, 1), "2 "},   {5, d(2020, 8, 1), "  "},     {5, d(2024, 1, 1), "  "},
        {0, d(2020, 8, 1), "1 "},   {0, d(2024, 1, 1), "1 "},   {10.7, d(2024, 1, 1), "  "}};
    for (const auto& [ust, datum, key] : cases)
        EXPECT_EQ(buSchluessel(ust, datum), key) << ust << " % on " << xb::dtoc(datum, true);
}

TEST(Trennzeichen, CommaQuoteAndTheDecimalMarkRefused) {
    // A comma is refused even beside a different decimal mark; a semicolon only when the mark is
    // one too.
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {";", ",", true}, {";", ";", false}, {",", ";", false}, {"\"", ",", false}, {"|", ",", true}, {"\t", ",", true}};
    // The brackets make a tab visible in the failure text.
    for (const auto& [trenner, utrenner, gut] : cases)
        EXPECT_EQ(trennzeichen(trenner, utrenner), gut) << "[" << trenner << "] [" << utrenner << "]";
}

}  // namespace
}  // namespace veq
