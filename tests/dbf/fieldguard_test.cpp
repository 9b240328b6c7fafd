// A field the rule guards changes only with the gate's pass: a write of other bytes, a
// record appended with it filled and a table appended from another with it filled are
// refused without the pass, naming the table and the field, the record as it was;
// writing its own value again, blank appends and the other fields need none.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "dbf/fieldguard.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "support/tempdir.h"
#include "xb/text.h"

namespace {

using dbf::OpenMode;

// The rule of these tests: the field NUMMER of a table JOBS, in any case, is guarded.
bool numberGuarded(std::string_view file, std::string_view field) {
    const std::string name = xb::upper(std::string(file));
    return name.size() >= 8 && name.compare(name.size() - 8, 8, "JOBS.DBF") == 0 && field == "NUMMER";
}

class FieldGuard : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    dbf::Workspace ws;
    std::string table = dir.file("jobs.dbf");
    std::string other = dir.file("OTHER.DBF");
    dbf::GuardedFieldRule before = dbf::guardedFieldRule();

    // Job 1 numbered "10000" (written before the rule is set) and a table of another name.
    void SetUp() override {
        for (const std::string& t : {table, other}) {
            dbf::Table::create(t, {{"NUMMER", 'C', 15, 0}, {"PROJEKT", 'C', 20, 0}, {"BETRAG", 'N', 10, 2}});
            dbf::WorkArea& a = ws.select(1);
            ASSERT_TRUE(a.open(t, "", OpenMode::Exclusive));
            a.appendBlank();
            a.fieldPut("NUMMER", xb::Value(std::string("10000")));
            a.fieldPut("PROJEKT", xb::Value(std::string("Neubau")));
            a.close();
        }
        dbf::setGuardedFieldRule(&numberGuarded);
    }
    void TearDown() override {
        ws.closeAll();
        dbf::setGuardedFieldRule(before);
    }
    dbf::WorkArea& opened(const std::string& path, const char* alias = "X") {
        dbf::WorkArea& a = ws.select(1);
        EXPECT_TRUE(a.open(path, alias, OpenMode::Shared));
        a.goTop();
        EXPECT_TRUE(a.lockRecord());
        return a;
    }
    template <class F>
    void expectRefused(const char* what, dbf::WorkArea& a, F write) {
        try {
            write();
            ADD_FAILURE() << what << ": not refused";
        } catch (const dbf::Error& e) {
            EXPECT_EQ(e.file(), a.path()) << what;
            EXPECT_NE(std::string(e.what()).find("the field NUMMER is written only through its gate"), std::string::npos)
                << e.what();
        }
    }
};

TEST_F(FieldGuard, AChangeOfTheGuardedFieldWithoutThePassIsRefusedAndTheRecordStays) {
    const struct {
        const char* what;
        const char* name;
        xb::Value value;
    } cases[] = {
        {"another number", "NUMMER", xb::Value(std::string("10001"))},
        {"the number blanked", "NUMMER", xb::Value(std::string())},
        {"the field spelled in lower case", "nummer", xb::Value(std::string("99"))},
    };
    dbf::WorkArea& a = opened(table);
    for (const auto& c : cases) {
        expectRefused(c.what, a, [&] { a.fieldPut(c.name, c.value); });
        expectRefused(c.what, a, [&] { a.fieldPut(a.fieldPos("NUMMER"), c.value); });
    }
    a.fieldPut("PROJEKT", xb::Value(std::string("Umbau")));  // the other fields are free
    a.fieldPut("NUMMER", xb::Value(std::string("10000")));   // its own value again is no change
    a.unlock();
    a.goTop();
    EXPECT_EQ(xb::alltrim(a.fieldGet("NUMMER").text()), "10000");
    EXPECT_EQ(xb::alltrim(a.fieldGet("PROJEKT").text()), "Umbau");
}

TEST_F(FieldGuard, AppendsThatFillTheGuardedFieldNeedThePass) {
    dbf::WorkArea& a = opened(table);
    const std::string filled(a.record());
    expectRefused("a record appended whole", a, [&] { a.appendRecord(filled); });
    EXPECT_EQ(a.recCount(), 1u) << "nothing appended";
    expectRefused("a table appended from another", a, [&] { a.appendFrom(other); });
    ASSERT_TRUE(a.appendBlank()) << "a blank record is no change";
    a.fieldPut("PROJEKT", xb::Value(std::string("Anbau")));
    a.unlock();
    ASSERT_TRUE(a.appendRecord(dbf::FieldWritePass(), filled));
    a.unlock();
    EXPECT_EQ(a.appendFrom(dbf::FieldWritePass(), other), 1u);
    EXPECT_EQ(a.recCount(), 4u);
}

TEST_F(FieldGuard, WithThePassOrInAnotherTableTheFieldIsWritten) {
    dbf::WorkArea& a = opened(table);
    a.fieldPut(dbf::FieldWritePass(), "nummer", xb::Value(std::string("10001")));
    a.unlock();
    a.goTop();
    EXPECT_EQ(xb::alltrim(a.fieldGet("NUMMER").text()), "10001");
    a.close();
    dbf::WorkArea& b = opened(other, "JOBS");  // named as the guarded table, another file
    b.fieldPut("NUMMER", xb::Value(std::string("10002")));
    b.unlock();
}

TEST_F(FieldGuard, WithoutARuleNoFieldIsGuarded) {
    dbf::setGuardedFieldRule(nullptr);
    dbf::WorkArea& a = opened(table);
    a.fieldPut("NUMMER", xb::Value(std::string("10003")));
    a.unlock();
}

}  // namespace
