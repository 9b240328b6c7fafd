// What a carrier's whole read holds (common/numbercarriers.h): every number its live
// records hold, whatever its size or form, and no other; a deleted record's none. A
// number missed frees it for a new customer, a number too many blocks it for good.
#include <gtest/gtest.h>

#include <string>

#include "common/numbercarriers.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "support/tempdir.h"
#include "xb/value.h"

namespace veq {
namespace {

struct Stored {
    double number;
    bool deleted = false;
};

// Whole numbers on both sides of the bitmap's words and of its end, a fraction, a number
// below zero, one far past the bitmap, a deleted record's; the first record holds a
// large number, so that the bitmap grows past what the first numbers needed.
constexpr Stored kStored[] = {{1048575}, {1},     {63},   {64},      {65},  {127}, {128},
                              {99999},   {1048576}, {5000000}, {12.5}, {-3},  {77, true}};
constexpr double kNotStored[] = {0, 2, 3, 12, 13, 62, 66, 77, 126, 129, 100000, 1048574, 1048577, 4999999, -2};

TEST(CarriedNumbers, EveryNumberALiveRecordHoldsAndNoOther) {
    testsupport::TempDir dir;
    const std::string path = dir.file("CARRIER.DBF");
    dbf::Table::create(path, {{"NAME", 'C', 10, 0}, {"NR", 'N', 12, 1}});
    {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(path, "", dbf::OpenMode::Exclusive));
        for (const Stored& s : kStored) {
            a.appendBlank();
            a.fieldPut("NR", xb::Value(s.number, 1));
            if (s.deleted) a.deleteRecord();
        }
        a.close();
    }
    const CarriedNumbers carried = carriedNumbers(path, "NR", 0);
    ASSERT_TRUE(carried);
    for (const Stored& s : kStored) EXPECT_EQ(carried->count(s.number), s.deleted ? 0u : 1u) << s.number;
    for (const double n : kNotStored) EXPECT_EQ(carried->count(n), 0u) << n;
}

}  // namespace
}  // namespace veq
