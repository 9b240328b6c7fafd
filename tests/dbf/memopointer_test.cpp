// A memo pointer past the end of the memo file (a memo file cut off, or another table's
// put beside this one) is told apart from a sound one, and reading it names the record
// and the field instead of a block number alone.
#include <gtest/gtest.h>

#include <fstream>

#include "dbf/table.h"
#include "dbf/workspace.h"
#include "support/files.h"
#include "support/tempdir.h"
#include "xb/text.h"

namespace {

using dbf::OpenMode;

TEST(MemoPointer, APointerPastTheMemoFileIsNamedWithItsRecord) {
    testsupport::TempDir dir;
    const std::string table = dir.file("NOTIZ.DBF");
    dbf::Table::create(table, {{"NR", 'C', 5, 0}, {"PAPER", 'M', 10, 0}});
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
    for (const char* text : {"erste", "zweite"}) {
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("NR", xb::Value(std::string(text)));
        a.fieldPut("PAPER", xb::Value(std::string(text)));
    }
    a.close();
    {
        // Record 2's pointer to block 9999; the header is 32 + 2 * 32 + 1 bytes, a record 16.
        std::fstream f(table, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(97 + 16 + 1 + 5);
        f.write("      9999", 10);
    }
    ASSERT_TRUE(a.open(table, "", OpenMode::Shared));
    a.goTo(1);
    EXPECT_TRUE(a.table().memoPointerValid(a.record().data(), 1));
    EXPECT_EQ(xb::alltrim(a.fieldGet("PAPER").text()), "erste");
    a.goTo(2);
    EXPECT_FALSE(a.table().memoPointerValid(a.record().data(), 1));
    try {
        a.fieldGet("PAPER");
        FAIL() << "read past the memo file";
    } catch (const dbf::Error& e) {
        EXPECT_EQ(e.file(), a.table().memoPath());
        EXPECT_EQ(std::string(e.what()), e.file() + ": the memo of field PAPER in record 2 lies beyond the memo file");
    }
    EXPECT_EQ(xb::alltrim(a.fieldGet("NR").text()), "zweit") << "the record's other fields read as ever";
}

}  // namespace
