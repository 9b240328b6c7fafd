// A number order the rule names is guarded: a seek in it without the pass throws the
// engine's error naming the table and leaves the pointer where it stood, soft or exact,
// with a number or a text key; with the pass it seeks as any order does. The table's
// other orders, and a relation into the guarded order (an exact seek, at eof where the
// key is missing), need no pass.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "dbf/numberseek.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "support/seekpass.h"
#include "support/tempdir.h"
#include "xb/text.h"

namespace {

using dbf::OpenMode;

// The rule of these tests: an order of KUNDEN.DBF keyed by val(persnr), in any case, is
// a number order.
bool numbersGuarded(std::string_view table, std::string_view key) {
    const std::string name = xb::upper(std::string(table));
    return name.size() >= 10 && name.compare(name.size() - 10, 10, "KUNDEN.DBF") == 0 &&
           xb::lower(std::string(key)) == "val(persnr)";
}

class NumberSeek : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    dbf::Workspace ws;
    std::string table = dir.file("KUNDEN.DBF");
    std::string numbers = dir.file("nummern.ntx"), names = dir.file("NAMEN.NTX");
    dbf::NumberOrderRule before = dbf::numberOrderRule();

    // Customers 10, 20, 30 in records 1 to 3, indexed by number and by name.
    void SetUp() override {
        dbf::Table::create(table, {{"PERSNR", 'C', 5, 0}, {"NAME", 'C', 20, 0}});
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
        for (int nr : {10, 20, 30}) {
            a.appendBlank();
            a.fieldPut("PERSNR", xb::Value(std::to_string(nr)));
            a.fieldPut("NAME", xb::Value("KUNDE " + std::to_string(nr)));
        }
        a.createIndex(numbers, "val(persnr)");
        a.createIndex(names, "upper(name)");
        a.close();
        dbf::setNumberOrderRule(&numbersGuarded);
    }
    void TearDown() override {
        ws.closeAll();
        dbf::setNumberOrderRule(before);
    }
    dbf::WorkArea& opened(int area = 1) {
        dbf::WorkArea& a = ws.select(area);
        EXPECT_TRUE(a.open(table, "KUNDEN" + std::to_string(area), OpenMode::Shared));
        a.addIndex(numbers);
        a.addIndex(names);
        a.setOrder(1);
        return a;
    }
};

TEST_F(NumberSeek, AGuardedOrderRefusesASeekWithoutThePassAndTheRecordStays) {
    const struct {
        const char* what;
        xb::Value key;
        bool soft;
    } cases[] = {
        {"a number on file", xb::Value(20.0, 0), false},
        {"a number not on file, soft (it would land on the next customer)", xb::Value(25.0, 0), true},
        {"a number's text", xb::Value(std::string("30")), false},
    };
    dbf::WorkArea& a = opened();
    for (const auto& c : cases) {
        a.goTo(3);
        try {
            a.seek(c.key, c.soft);
            ADD_FAILURE() << c.what << ": the seek was not refused";
        } catch (const dbf::Error& e) {
            EXPECT_EQ(e.file(), a.path()) << c.what;
            EXPECT_NE(std::string(e.what()).find("number order nummern.ntx"), std::string::npos) << e.what();
        }
        EXPECT_EQ(a.recno(), 3) << c.what;
        EXPECT_FALSE(a.eof()) << c.what;
    }
}

TEST_F(NumberSeek, WithThePassTheGuardedOrderSeeksAsAnyOrder) {
    dbf::WorkArea& a = opened();
    EXPECT_TRUE(a.seek(testsupport::seekPass(), xb::Value(20.0, 0)));
    EXPECT_EQ(a.recno(), 2);
    EXPECT_FALSE(a.seek(testsupport::seekPass(), xb::Value(25.0, 0)));
    EXPECT_TRUE(a.eof());
    a.seekLanding(testsupport::seekPass(), xb::Value(25.0, 0));
    EXPECT_EQ(a.recno(), 3);
}

TEST_F(NumberSeek, OtherOrdersAndARelationIntoTheGuardedOrderNeedNoPass) {
    dbf::WorkArea& a = opened();
    a.setOrder(2);
    EXPECT_TRUE(a.seek(xb::Value(std::string("KUNDE 30"))));
    EXPECT_EQ(a.recno(), 3);

    // A second area of the same customers related by number: an exact seek.
    dbf::WorkArea& child = opened(2);
    a.setRelation(child, "val(persnr) - 10");
    a.setOrder(0);
    a.goTo(2);
    EXPECT_EQ(child.recno(), 1);
    a.goTo(1);
    EXPECT_TRUE(child.eof()) << "customer 0 is not on file: the relation takes no other record";
}

TEST_F(NumberSeek, WithoutARuleNoOrderIsGuarded) {
    dbf::setNumberOrderRule(nullptr);
    dbf::WorkArea& a = opened();
    EXPECT_TRUE(a.seek(xb::Value(20.0, 0)));
    EXPECT_EQ(a.recno(), 2);
}

}  // namespace
