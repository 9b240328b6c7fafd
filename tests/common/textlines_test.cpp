// A block of text lines written into a shared document as one change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/textlines.h"
#include "dbf/filelock.h"
#include "dbf/workspace.h"
#include "os/syncs.h"
#include "state/network.h"
#include "support/killpoints.h"
#include "support/tables.h"
#include "support/tempdir.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "xb/text.h"

namespace {

using namespace veq;

// More than 500 rows, so that the bound on syncs includes a second batch: 10 + 600 / 500 gives 11
// in whole numbers.
constexpr int kRows = 600;

struct TextBlock : ::testing::Test {
    testsupport::TempDir dir;
    std::string table = dir.file("V4711.DBF");
    void SetUp() override {
        testsupport::makeTableByName(table, SATZAUF(40), {{{"APOS", xb::Value(1000, 0)}, {"ARTSCH", "ALT"}}});
        g<Network>().netz = true;
    }
    // The lines the table holds, deleted ones left out.
    std::vector<std::string> lines() const {
        // A workspace of its own reads the table afresh from the file, apart from the area that
        // writeInto() uses.
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.area(1);
        a.open(table, "DOC", dbf::OpenMode::Shared);
        std::vector<std::string> out;
        for (a.goTop(); !a.eof(); a.skip())
            if (!a.deleted()) out.push_back(xb::rtrim(a.fieldGet("ARTSCH").text()));
        return out;
    }
    // Replaces record 1, the line "ALT", by kRows new lines. The area is closed first because an
    // earlier run may have left it open; false means that the table couldn't be opened or the
    // block wasn't written.
    bool writeInto() {
        dbf::WorkArea& a = dbf::workspace().select(1);
        a.close();
        if (!a.open(table, "DOC", dbf::OpenMode::Shared)) return false;
        std::vector<TextRow> rows;
        for (int i = 0; i < kRows; ++i) rows.push_back({"Zeile " + std::to_string(i), ""});
        const bool done = writeTextBlock(a, TextBlockWrite{"TEXTZEILE", rows, 2, {1}, 0, {}});
        a.close();
        return done;
    }
};

TEST_F(TextBlock, ItsLinesAreOneChangeWithinTheBoundOfABatch) {
    ui::headless::Script s;
    const std::uint64_t before = os::syncCount();
    ASSERT_TRUE(writeInto());
    const std::uint64_t syncs = os::syncCount() - before;
    EXPECT_LE(syncs, 10u + kRows / 500) << "syncs of " << kRows << " text lines";
    const std::vector<std::string> now = lines();
    ASSERT_EQ(now.size(), std::size_t(kRows)) << "the new lines, the old one deleted";
    EXPECT_EQ(now.front(), "TEXTZEILE");
}

// A process killed at any of the block's writes leaves the old line or the whole block.
TEST_F(TextBlock, AKillLeavesTheOldLineOrTheWholeBlock) {
    const auto write = [&] {
        ui::headless::Script s;
        writeInto();
    };
    // One full run counts the writes, so that the loop below can stop the process at each of them
    // in turn. Without the check for more than 0, an empty loop would pass unnoticed.
    const int all = testsupport::writesOf(write);
    ASSERT_GT(all, 0);
    for (int killedAt = 1; killedAt <= all; ++killedAt) {
        // Builds the table anew with its one line "ALT"; otherwise a round would start from what
        // the kill before it left.
        SetUp();
        EXPECT_TRUE(testsupport::endedAtWrite(killedAt, write)) << "the block was written before write " << killedAt;
        const std::vector<std::string> now = lines();
        // Deleted lines are left out of the count, so a block whose old line was still valid would
        // show 601 lines and fail.
        EXPECT_TRUE(now == std::vector<std::string>{"ALT"} || now.size() == std::size_t(kRows))
            << "killed at write " << killedAt << ": " << now.size() << " lines";
    }
}

}  // namespace
