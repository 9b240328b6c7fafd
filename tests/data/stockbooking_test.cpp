// The one writer of an article's stock beside another workstation, a process of its own:
// a change booked onto the stock as it stands under the lock keeps what the other booked
// after this workstation read the article, and a booking without the lock writes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/stockbooking.h"
#include "data/workstation.h"
#include "dbf/error.h"
#include "dbf/table.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "support/tables.h"
#include "support/tempdir.h"

namespace veq {
namespace {

using test::OtherWorkstation;

// The stock of the article in record 1 of the table at `path`, as another opener reads it.
double stockOnFile(const std::string& path) {
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.area(1);
    if (!a.open(path, "LOOK", dbf::OpenMode::Shared)) return -1;
    a.goTo(1);
    return a.fieldGet("BESTAND").number();
}

// Another workstation books `change` onto article 1 under its lock, and ends.
bool bookedElsewhere(const std::string& path, double change) {
    OtherWorkstation other([path, change] {
        dbf::Workspace there;
        dbf::WorkArea& a = there.area(1);
        if (!a.open(path, "THERE", dbf::OpenMode::Shared)) return false;
        a.goTo(1);
        if (!a.lockRecord()) return false;
        bookStockChange(a, change);
        a.unlock();
        return true;
    });
    return other.held();
}

class StockBooking : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::string path = dir.file("ARTIKEL.DBF");
    dbf::Workspace ws;
    dbf::WorkArea& art = ws.area(1);

    void SetUp() override {
        testsupport::makeTable(path, {{"ARTSCH", 'C', 15, 0}, {"BESTAND", 'N', 12, 2}},
                               {{xb::Value(std::string("KABEL1")), xb::Value(100.0, 2)}});
        ASSERT_TRUE(art.open(path, "ARTIKEL", dbf::OpenMode::Shared));
        art.goTo(1);
        ASSERT_EQ(art.fieldGet("BESTAND").number(), 100) << "read before any lock";
    }
};

// Each way of holding the article: 30 booked off elsewhere after this workstation read
// it, then its own 10 off under the lock leave 60.
TEST_F(StockBooking, AChangeUnderTheLockKeepsWhatAnotherWorkstationBookedAfterTheRead) {
    const struct {
        const char* how;
        std::function<bool(dbf::WorkArea&)> take;
    } ways[] = {
        {"the record lock", [](dbf::WorkArea& a) { return a.lockRecord(); }},
        {"a lock beside others", [](dbf::WorkArea& a) { return a.lockAlso(); }},
        {"the table lock", [](dbf::WorkArea& a) { return a.lockTable(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        art.goTo(1);
        const double before = stockOnFile(path);
        ASSERT_TRUE(bookedElsewhere(path, -30));
        ASSERT_TRUE(way.take(art));
        {
            const dbf::TableChange change(art);
            bookStockChange(art, -10);
            art.commit();
        }
        art.unlock();
        EXPECT_EQ(stockOnFile(path), before - 40);
    }
}

TEST_F(StockBooking, ANewArticleTakesItsFirstStockAsAChangeFromNothing) {
    ASSERT_TRUE(art.appendBlank());
    bookStockChange(art, 5);
    art.commit();
    art.unlock();
    art.goTo(2);
    EXPECT_EQ(art.fieldGet("BESTAND").number(), 5);
}

TEST_F(StockBooking, WithoutTheArticlesLockNothingIsBooked) {
    EXPECT_THROW(bookStockChange(art, -10), dbf::Error);
    art.commit();
    EXPECT_EQ(stockOnFile(path), 100);
    OtherWorkstation holds(OtherWorkstation::locksRecord(path, 1));
    ASSERT_TRUE(holds.held());
    EXPECT_FALSE(art.lockRecord());
    EXPECT_THROW(bookStockChange(art, -10), dbf::Error) << "held by another workstation";
    holds.release();
    EXPECT_EQ(stockOnFile(path), 100);
}

}  // namespace
}  // namespace veq
