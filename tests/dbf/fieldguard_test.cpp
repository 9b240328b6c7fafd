// A field the rule guards changes only with the gate's pass: a write of other bytes, a
// record appended with it filled and a table appended from another with it filled are
// refused without the pass, naming the table and the field, the record as it was;
// writing its own value again, blank appends and the other fields need none. The table
// refuses so too, reached past its area, and so does a file switched in its place.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/fieldguard.h"
#include "dbf/fileops.h"
#include "dbf/journal.h"
#include "dbf/restructure.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "support/tempdir.h"
#include "xb/text.h"
#include "support/fieldpass.h"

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
    ASSERT_TRUE(a.appendRecord(testsupport::fieldPass(), filled));
    a.unlock();
    EXPECT_EQ(a.appendFrom(testsupport::fieldPass(), other), 1u);
    EXPECT_EQ(a.recCount(), 4u);
}

TEST_F(FieldGuard, WithThePassOrInAnotherTableTheFieldIsWritten) {
    dbf::WorkArea& a = opened(table);
    a.fieldPut(testsupport::fieldPass(), "nummer", xb::Value(std::string("10001")));
    a.unlock();
    a.goTop();
    EXPECT_EQ(xb::alltrim(a.fieldGet("NUMMER").text()), "10001");
    a.close();
    dbf::WorkArea& b = opened(other, "JOBS");  // named as the guarded table, another file
    b.fieldPut("NUMMER", xb::Value(std::string("10002")));
    b.unlock();
}

// The area's own table reached past the area: a record read, its guarded field given
// other bytes and written back through the table is a change of the field as any other
// (the engine's other writers, the table rewritten or switched, take their records from
// such buffers).
TEST_F(FieldGuard, AWriteThroughTheAreasTableIsRefusedWithoutThePass) {
    dbf::WorkArea& a = opened(table);
    dbf::Table& t = a.table();
    std::vector<char> rec(static_cast<std::size_t>(t.recordLength()));
    ASSERT_TRUE(t.readRecord(1, rec.data()));
    t.putField(rec.data(), t.fieldIndex("NUMMER"), xb::Value(std::string("10001")));
    expectRefused("the record written through the table", a, [&] { t.writeRecord(1, rec.data()); });
    a.close();
    ASSERT_TRUE(a.open(table, "X", OpenMode::Shared));
    EXPECT_EQ(xb::alltrim(a.fieldGet("NUMMER").text()), "10000") << "the record as it was";
}

// The copy a rewrite of a table is built in (dbf::siblingTemp, beside the live one) and
// switched over the live table, as the restores and the rewrites do: a guarded field
// changed in the copy without the pass is refused, in the copy or at the switch; either
// way the live table keeps its number.
TEST_F(FieldGuard, AChangeInTheTablesWorkCopySwitchedInIsRefusedWithoutThePass) {
    const std::string work = dbf::siblingTemp(table);
    bool refused = false;
    try {
        {
            dbf::WorkArea& a = opened(table);
            a.copyTo(work);
            a.close();
        }
        dbf::WorkArea& w = opened(work, "NEU");
        w.fieldPut("NUMMER", xb::Value(std::string()));
        w.close();
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "X", OpenMode::Exclusive));
        a.table().journal().switchFiles({{work, table}});
        a.close();
    } catch (const dbf::Error&) {
        refused = true;
    }
    ws.closeAll();
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(table, "X", OpenMode::Shared));
    EXPECT_EQ(xb::alltrim(a.fieldGet("NUMMER").text()), "10000") << (refused ? "refused" : "not refused");
}

TEST_F(FieldGuard, ARecordAppendedThroughTheTableWithTheFieldFilledNeedsThePass) {
    dbf::WorkArea& a = opened(table);
    dbf::Table& t = a.table();
    std::vector<char> rec(static_cast<std::size_t>(t.recordLength()));
    ASSERT_TRUE(t.readRecord(1, rec.data()));
    expectRefused("a filled record appended through the table", a, [&] { t.appendRecord(rec.data(), false); });
    EXPECT_EQ(t.refresh(), 1u) << "nothing appended";
    t.blankRecord(rec.data());
    EXPECT_EQ(t.appendRecord(rec.data(), false), 2u) << "a blank record is no change";
    ASSERT_TRUE(t.readRecord(1, rec.data()));
    EXPECT_EQ(t.appendRecord(testsupport::fieldPass(), rec.data(), false), 3u);
}

// A file put in the table's place, however it was made: where it gives the guarded field
// of a record it replaces another value, or a record it adds a value, it is refused
// without the pass (the table as it was); the table's own records in a copy, less the
// deleted ones, or in a wider field, are no change.
TEST_F(FieldGuard, AFileSwitchedInOverTheTableKeepsTheFieldsValuesOrNeedsThePass) {
    {
        dbf::WorkArea& o = opened(other);
        o.fieldPut("NUMMER", xb::Value(std::string("20000")));
        o.close();
        dbf::WorkArea& a = opened(table);
        a.close();
        ASSERT_TRUE(a.open(table, "X", OpenMode::Exclusive));
        const std::string filled(a.record());
        for (const char* job : {"10001", "10002"}) {
            ASSERT_TRUE(a.appendRecord(testsupport::fieldPass(), filled));
            a.fieldPut(testsupport::fieldPass(), "NUMMER", xb::Value(std::string(job)));
        }
        a.goTo(2);
        a.deleteRecord();
        a.close();
    }
    // The table in the copy: its records not deleted (jobs 10000 and 10002), then what
    // `change` does.
    const auto workCopy = [&](const std::function<void(dbf::WorkArea&)>& change) {
        const std::string work = dbf::siblingTemp(table);
        dbf::WorkArea& a = ws.select(1);
        EXPECT_TRUE(a.open(table, "X", OpenMode::Shared));
        a.setFilter(".not. dele()");
        a.copyTo(work);
        a.close();
        dbf::WorkArea& w = ws.select(2);
        EXPECT_TRUE(w.open(work, "NEU", OpenMode::Exclusive));
        change(w);
        w.close();
        return work;
    };
    const auto switchedIn = [&](const std::string& work) {
        dbf::WorkArea& a = ws.select(1);
        EXPECT_TRUE(a.open(table, "X", OpenMode::Exclusive));
        a.table().journal().switchFiles({{work, table}});
        a.close();
    };
    const struct {
        const char* what;
        std::function<void()> put;
        bool refused;
    } cases[] = {
        {"another table copied over it",
         [&] {
             dbf::WorkArea& o = ws.select(3);
             EXPECT_TRUE(o.open(other, "O", OpenMode::ReadOnly));
             o.copyTo(table);
             o.close();
         },
         true},
        {"a record with the field filled added in the copy",
         [&] {
             switchedIn(workCopy([](dbf::WorkArea& w) {
                 w.appendBlank();
                 w.fieldPut("NUMMER", xb::Value(std::string("10003")));
             }));
         },
         true},
        {"the table's records less the deleted one", [&] { switchedIn(workCopy([](dbf::WorkArea&) {})); }, false},
        {"the field made wider",
         [&] {
             dbf::WorkArea& a = ws.select(1);
             EXPECT_TRUE(a.open(table, "X", OpenMode::Exclusive));
             dbf::changeStructure(a, {{"NUMMER", 'C', 20, 0}, {"PROJEKT", 'C', 20, 0}, {"BETRAG", 'N', 10, 2}},
                                  [](std::uint32_t) { return true; });
             a.close();
         },
         false},
    };
    for (const auto& c : cases) {
        bool refused = false;
        try {
            c.put();
        } catch (const dbf::Error& e) {
            refused = true;
            EXPECT_EQ(e.file(), dbf::findFile(table)) << c.what;
            EXPECT_NE(std::string(e.what()).find("the field NUMMER is written only through its gate"), std::string::npos)
                << e.what();
        }
        ws.closeAll();
        EXPECT_EQ(refused, c.refused) << c.what;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "X", OpenMode::Shared));
        EXPECT_EQ(xb::alltrim(a.fieldGet("NUMMER").text()), "10000") << c.what;
        a.goBottom();
        EXPECT_EQ(xb::alltrim(a.fieldGet("NUMMER").text()), "10002") << c.what;
        a.close();
    }
    const std::string work = workCopy([](dbf::WorkArea& w) { w.fieldPut("NUMMER", xb::Value(std::string("10005"))); });
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(table, "X", OpenMode::Exclusive));
    a.table().journal().switchFiles(testsupport::fieldPass(), {{work, table}});
    a.close();
    ASSERT_TRUE(a.open(table, "X", OpenMode::Shared));
    EXPECT_EQ(xb::alltrim(a.fieldGet("NUMMER").text()), "10005") << "with the pass";
}

TEST_F(FieldGuard, WithoutARuleNoFieldIsGuarded) {
    dbf::setGuardedFieldRule(nullptr);
    dbf::WorkArea& a = opened(table);
    a.fieldPut("NUMMER", xb::Value(std::string("10003")));
    a.unlock();
}

}  // namespace
