// A seek answers only a record that carries the key it was found under: an index whose
// entry names a record that a writer without the index gave another number (10 to 30 in
// the middle of the table, or two numbers swapped) passes the shared open's look, and
// the seek then names the index as damaged instead of answering the other number's
// record. Inside this opener's own change the same holds, without waiting for itself;
// a change that holds the change lock beyond a batch's time (this program's through
// another area of the table, another workstation's) leaves the hit unconfirmed, and the
// seek names the damage instead of waiting for its end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "dbf/tablechange.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "data/workstation.h"
#include "support/damagedindex.h"
#include "support/tempdir.h"
#include "xb/text.h"

namespace {

using dbf::OpenMode;

constexpr int kSoughtCustomers = 12;

xb::Value soughtNumber(int n) { return xb::Value(xb::Number{double(n), 0, 0}); }

class SeekCarrier : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    dbf::Workspace ws;
    std::string table = dir.file("PERSDAT.DBF"), index = dir.file("PERSDAT.NTX");

    // Customers 10, 20 ... 120 in records 1 to 12, the index on val(persnr).
    void SetUp() override {
        dbf::Table::create(table, {{"PERSNR", 'C', 5, 0}, {"NAME", 'C', 20, 0}});
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
        for (int nr = 1; nr <= kSoughtCustomers; ++nr) {
            a.appendBlank();
            a.fieldPut("PERSNR", xb::Value(std::to_string(10 * nr)));
            a.fieldPut("NAME", xb::Value("Kunde " + std::to_string(10 * nr)));
        }
        a.createIndex(index, "val(persnr)");
        a.close();
    }
    dbf::WorkArea& sharedOpen() {
        dbf::WorkArea& a = ws.select(2);
        EXPECT_TRUE(a.open(table, "", OpenMode::Shared));
        a.addIndex(index);
        return a;
    }
    // What a seek of `nr` says: the customer's name it answers, "" when not found, or
    // the damage it names.
    static std::string seekOf(dbf::WorkArea& a, int nr, bool soft = false) {
        try {
            if (!a.seek(soughtNumber(nr), soft) && !soft) return "";
            return xb::rtrim(a.fieldGet("NAME").text());
        } catch (const dbf::Error& e) {
            EXPECT_TRUE(a.eof()) << "a seek named as damaged stands on no record";
            return e.what();
        }
    }
};

TEST_F(SeekCarrier, ASeekNamesTheIndexDamagedWhereItsRecordCarriesAnotherNumber) {
    const std::string otherKey = index + ": damaged index: the key of record ";
    const struct {
        const char* what;
        std::function<void()> write;
        std::vector<std::pair<int, std::string>> seeks;  // number sought, what it answers
        std::string soft;                                // what a soft seek of 60 answers
    } cases[] = {
        {"customer 60 made 30 by a writer without the index",
         [&] { testsupport::rewriteWithoutIndex(table, 6, "PERSNR", xb::Value(std::string("30"))); },
         {{60, otherKey + "6 is not the one the index holds for it"}, {30, "Kunde 30"}, {70, "Kunde 70"}},
         otherKey + "6 is not the one the index holds for it"},
        {"customers 50 and 60 swapped by a writer without the index",
         [&] {
             testsupport::rewriteWithoutIndex(table, 5, "PERSNR", xb::Value(std::string("60")));
             testsupport::rewriteWithoutIndex(table, 6, "PERSNR", xb::Value(std::string("50")));
         },
         {{50, otherKey + "5 is not the one the index holds for it"},
          {60, otherKey + "6 is not the one the index holds for it"},
          {40, "Kunde 40"}},
         otherKey + "6 is not the one the index holds for it"},
        {"a sound index", [] {}, {{60, "Kunde 60"}, {50, "Kunde 50"}, {65, ""}}, "Kunde 60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.write();
        dbf::WorkArea& a = sharedOpen();
        for (const auto& [nr, answer] : c.seeks) EXPECT_EQ(seekOf(a, nr), answer) << nr;
        // A soft seek that meets the number answers no other number's record either.
        EXPECT_EQ(seekOf(a, 60, true), c.soft);
        a.close();
    }
}

TEST_F(SeekCarrier, InsideItsOwnChangeTheOpenerNamesTheDamageWithoutWaitingForItself) {
    testsupport::rewriteWithoutIndex(table, 6, "PERSNR", xb::Value(std::string("30")));
    dbf::WorkArea& a = sharedOpen();
    {
        const dbf::TableChange change(a);
        EXPECT_EQ(seekOf(a, 60), index + ": damaged index: the key of record 6 is not the one the index holds for it");
        EXPECT_EQ(seekOf(a, 70), "Kunde 70");
    }
    a.close();
}

TEST_F(SeekCarrier, AChangeThatHoldsTheLockOnLeavesTheSeekNamingTheDamage) {
    testsupport::rewriteWithoutIndex(table, 6, "PERSNR", xb::Value(std::string("30")));
    const std::string damaged = index + ": damaged index: the key of record 6 is not the one the index holds for it";
    const std::string path = table;
    const struct {
        const char* what;
        std::function<std::shared_ptr<void>()> hold;  // the change, running until let go
    } cases[] = {
        {"this program's change through another area of the table",
         [&]() -> std::shared_ptr<void> {
             dbf::WorkArea& other = ws.select(3);
             EXPECT_TRUE(other.open(table, "ANDERER", OpenMode::Shared));
             auto change = std::make_shared<dbf::TableChange>(other);
             return std::shared_ptr<void>(change.get(), [change, &other](void*) mutable {
                 change.reset();
                 other.close();
             });
         }},
        {"another workstation's change",
         [path]() -> std::shared_ptr<void> {
             auto station = std::make_shared<veq::test::OtherWorkstation>([path] {
                 static dbf::Workspace own;
                 dbf::WorkArea& a = own.select(1);
                 if (!a.open(path, "", OpenMode::Shared)) return false;
                 static dbf::TableChange change(a);  // held until the station is let go
                 return true;
             });
             EXPECT_TRUE(station->held());
             return station;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dbf::WorkArea& a = sharedOpen();
        {
            const std::shared_ptr<void> running = c.hold();
            auto seek = std::async(std::launch::async, [&] { return seekOf(a, 60); });
            if (seek.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
                std::fprintf(stderr, "the seek waits for the change to end: %s\n", c.what);
                std::_Exit(3);  // a hung seek never returns to be joined
            }
            EXPECT_EQ(seek.get(), damaged);
            EXPECT_EQ(seekOf(a, 70), "Kunde 70") << "a sound entry answers at once";
        }
        a.close();
    }
}

}  // namespace
