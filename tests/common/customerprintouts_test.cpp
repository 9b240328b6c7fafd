// The names of the printouts named after their customer.
#include <gtest/gtest.h>

#include <string>

#include "common/customerprintouts.h"

namespace {

using veq::CustomerPrintout;

// A number may arrive padded with blanks on either side or with leading zeros. The printout name
// carries the bare number, so "00012" and "12   " both give "DSGVO12".
TEST(CustomerPrintouts, EachKindIsNamedAfterItsCustomer) {
    const struct {
        CustomerPrintout kind;
        const char* number;  // as PERSNR holds it, or as a number's text
        const char* name;
    } cases[] = {
        {CustomerPrintout::AccountStatement, "12   ", "KA12"},
        {CustomerPrintout::AccountStatement, "        12", "KA12"},
        {CustomerPrintout::AccountStatement, "99999", "KA99999"},
        {CustomerPrintout::DataProtection, "12   ", "DSGVO12"},
        {CustomerPrintout::DataProtection, "00012", "DSGVO12"},
    };
    // Guards the table itself. The flag counts a kind once however many rows it has, so the count
    // matches the list only when each kind has a row.
    std::size_t kinds = 0;
    for (const CustomerPrintout kind : veq::kCustomerPrintouts) {
        bool listed = false;
        for (const auto& c : cases) listed = listed || c.kind == kind;
        kinds += listed;
    }
    EXPECT_EQ(kinds, std::size(veq::kCustomerPrintouts)) << "a kind of printout without its case";
    for (const auto& c : cases) EXPECT_EQ(veq::customerPrintoutName(c.kind, c.number), c.name) << c.number;
}

}  // namespace
