// An NTX index another xBase runtime wrote (10kDate.ntx over TEST10K.DBF): its pages as
// that runtime's dump lists them, the engine's walk and seeks over it, and changes the
// engine makes to it that keep it sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "dbf/ntx.h"
#include "ntx_walker.h"
#include "support/tempdir.h"

namespace {

using dbf::NtxIndex;
using Keys = std::vector<std::pair<std::string, std::uint32_t>>;

const std::string kForeignFolder = std::string(VEQ_FIXTURES) + "/foreign/";

// HIREDATE of every record of TEST10K.DBF (index = record number - 1), read straight
// from the file's layout.
std::vector<std::string> hireDates(const std::string& dbf) {
    std::string f = testsupport::readFile(dbf);
    std::uint32_t count = ntxtest::u32(f, 4);
    std::uint32_t headerLen = ntxtest::u16(f, 8), recLen = ntxtest::u16(f, 10);
    // Byte 0 of each record is its deletion flag, so the first field begins at offset 1.
    std::size_t offset = 1, len = 0;
    // Field descriptors start at byte 32, take 32 bytes each and end at a carriage return. The
    // loop adds up the widths of the fields that come before HIREDATE. Without such a field len
    // would stay 0 and every date would come out empty.
    for (std::size_t d = 32; f[d] != '\r'; d += 32) {
        std::string name(f.c_str() + d);
        // Where char is signed, a width above 127 would turn negative and then into a huge size_t
        // without this cast.
        std::size_t l = std::uint8_t(f[d + 16]);
        if (name == "HIREDATE") {
            len = l;
            break;
        }
        offset += l;
    }
    std::vector<std::string> out;
    for (std::uint32_t r = 0; r < count; ++r) out.push_back(f.substr(headerLen + r * recLen + offset, len));
    return out;
}

class ForeignNtx : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests work on copies, so their changes never reach the fixture folder.
        for (const char* name : {"10kDate.ntx", "TEST10K.DBF"}) {
            std::filesystem::copy_file(kForeignFolder + name, dir.file(name));
            // copy_file carries the permissions over, so a copy of a read-only fixture could not
            // be opened for writing. The add option sets the owner's write bit and leaves the
            // other bits alone.
            std::filesystem::permissions(dir.file(name), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
        }
        path = dir.file("10kDate.ntx");
    }
    testsupport::TempDir dir;
    std::string path;
};

TEST_F(ForeignNtx, PagesMatchTheDump) {
    ntxtest::Walk w = ntxtest::walk(path, false);
    ASSERT_EQ(w.problems, std::vector<std::string>{});
    EXPECT_EQ(w.keyExpr, "Hiredate");
    EXPECT_EQ(w.root, 193536u);
    EXPECT_EQ(w.entries.size(), 10000u);

    std::ifstream in(kForeignFolder + "10kDate.ntx.DMP");
    std::vector<std::string> dump;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        dump.push_back(line);
    }
    char head[200];
    std::snprintf(head, sizeof head, "Item size %d, Key Size %d, Decimals %d, Max Items %d, HalfPage %d",
                  w.itemSize, w.keySize, w.decimals, w.maxItems, w.halfPage);
    // Guards the fixed line numbers below and the range that leaves out the first seven lines and
    // the last one.
    ASSERT_GT(dump.size(), 8u);
    EXPECT_EQ(dump[3], head);
    std::snprintf(head, sizeof head, "Signature Default, Version %d, First page %u, Unused Page %u", w.version,
                  w.root, w.freePage);
    EXPECT_EQ(dump[2], head);
    EXPECT_EQ(dump[4], "Key Expression: Hiredate, Unique False, Descending False");

    // The dump lists the pages from its eighth line on; its last line is cut off.
    std::vector<std::string> listed(dump.begin() + 7, dump.end() - 1);
    std::vector<std::string> ours = ntxtest::dumpLines(w);
    // Our listing may be longer because the dump breaks off early; only the part the dump has is
    // compared. The lower bound of 6000 keeps a nearly empty dump from passing.
    ASSERT_GE(ours.size(), listed.size());
    ASSERT_GT(listed.size(), 6000u);
    for (std::size_t i = 0; i < listed.size(); ++i) ASSERT_EQ(ours[i], listed[i]) << "dump line " << i + 8;
}

TEST_F(ForeignNtx, EngineWalksAndSeeksTheRecords) {
    ntxtest::Walk w = ntxtest::walk(path, false);
    std::vector<std::string> dates = hireDates(dir.file("TEST10K.DBF"));
    ASSERT_EQ(dates.size(), 10000u);

    auto ix = NtxIndex::open(path, true);
    EXPECT_EQ(ix->header().keyExpr, "Hiredate");
    EXPECT_EQ(ix->header().keyLen, 8);
    EXPECT_FALSE(ix->header().unique);
    EXPECT_FALSE(ix->header().descend);
    EXPECT_EQ(ix->keyCount(), 10000u);
    Keys walked;
    for (bool ok = ix->first(); ok; ok = ix->next()) walked.emplace_back(ix->key(), ix->recno());
    ASSERT_EQ(walked, w.entries);
    // Every record once, under its own hire date.
    std::vector<int> seen(10001);
    for (auto& [key, recno] : walked) {
        ASSERT_TRUE(recno >= 1 && recno <= 10000);
        EXPECT_EQ(key, dates[recno - 1]) << recno;
        ++seen[recno];
    }
    // Record numbers index seen directly, so slot 0 is unused and the count starts behind it.
    EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), 10000);

    for (std::uint32_t recno = 1; recno <= 10000; recno += 37) {
        const std::string& date = dates[recno - 1];
        ASSERT_TRUE(ix->seek(date, false)) << date;
        // Record numbers begin at 1, so the pair (date, 0) sorts before each real entry of that
        // date and lower_bound yields the date's first entry.
        auto firstOfDate = std::lower_bound(walked.begin(), walked.end(), std::make_pair(date, 0u));
        EXPECT_EQ(ix->recno(), firstOfDate->second);
        // met also turns true when next() runs off the end, so it merely ends the loop. The
        // comparison of recno() after the loop is the real check.
        bool met = false;
        while (!met && ix->positioned() && ix->key() == date) met = ix->recno() == recno || !ix->next();
        EXPECT_EQ(ix->recno(), recno);
        ASSERT_TRUE(ix->position(date, recno));
        auto at = std::find(walked.begin(), walked.end(), std::make_pair(date, recno));
        EXPECT_EQ(ix->keyNo(), std::uint32_t(at - walked.begin()) + 1);
    }
    // A date nobody was hired on: the soft seek stands on the next one.
    std::map<std::string, int> byDate;
    for (auto& e : walked) ++byDate[e.first];
    for (auto it = byDate.begin(); std::next(it) != byDate.end(); ++it) {
        // Raising the last character gives a key just behind this date: 19840115 becomes 19840116.
        // After a 9 comes a colon, which is no date but still sorts in between. Keys that exist or
        // do not fall before the next date are skipped.
        std::string day = it->first;
        day.back() = char(day.back() + 1);
        if (byDate.count(day) || day >= std::next(it)->first) continue;
        // Both seeks report a miss, but the hard one leaves the cursor nowhere while the soft one
        // stands on the next key.
        EXPECT_FALSE(ix->seek(day, false));
        EXPECT_FALSE(ix->positioned());
        EXPECT_FALSE(ix->seek(day, true));
        EXPECT_EQ(ix->key(), std::next(it)->first);
        break;
    }
    EXPECT_TRUE(ix->seek("1984", false));  // a year as a prefix
    EXPECT_EQ(ix->key().substr(0, 4), "1984");
}

TEST_F(ForeignNtx, ChangesKeepItSound) {
    auto ix = NtxIndex::open(path, false);
    Keys added;
    for (std::uint32_t i = 0; i < 300; ++i) {
        // i = 0 gives 19810115 and i = 13 gives 19820515. Year and month repeat together every 36
        // steps, so the 300 entries share 36 dates and differ by record number, which starts above
        // the 10000 records in the file.
        std::string key = "19" + std::to_string(81 + i % 12) + "0" + std::to_string(1 + i % 9) + "15";
        added.emplace_back(key, 10001 + i);
        ASSERT_TRUE(ix->insert(key, 10001 + i));
    }
    ntxtest::Walk w = ntxtest::walk(path, false);
    ASSERT_EQ(w.problems, std::vector<std::string>{});
    EXPECT_EQ(w.entries.size(), 10300u);
    for (auto& [key, recno] : added) ASSERT_TRUE(ix->remove(key, recno));
    // Half of the original records go too.
    ntxtest::Walk before = ntxtest::walk(path, false);
    // The list was taken after the added entries went, so it holds the 10000 original ones.
    // Walking this snapshot keeps the positions steady while the index shrinks; dropping places 0,
    // 2, 4 and so on leaves 5000.
    for (std::size_t i = 0; i < before.entries.size(); i += 2)
        ASSERT_TRUE(ix->remove(before.entries[i].first, before.entries[i].second));
    w = ntxtest::walk(path, false);
    ASSERT_EQ(w.problems, std::vector<std::string>{});
    EXPECT_EQ(w.entries.size(), 5000u);
    EXPECT_EQ(ix->keyCount(), 5000u);
    EXPECT_GT(w.version, 1);
}

}  // namespace
