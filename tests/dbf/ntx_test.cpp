// NTX indexes built by the engine: layout, order, seeks, cursor walks, positions, keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "dbf/fileops.h"
#include "dbf/indexkey.h"
#include "dbf/ntx.h"
#include "ntx_walker.h"
#include "support/tempdir.h"
#include "xb/date.h"

namespace {

using dbf::NtxHeader;
using dbf::NtxIndex;
using Keys = std::vector<std::pair<std::string, std::uint32_t>>;

NtxHeader header(int keyLen, bool unique = false, bool descend = false, int keyDec = 0) {
    NtxHeader h;
    // build() gets its keys ready made, so the expression is just text that must not be empty and
    // must come back unchanged.
    h.keyExpr = "NAME";
    h.keyLen = keyLen;
    h.keyDec = keyDec;
    h.unique = unique;
    h.descend = descend;
    return h;
}

// The entries in index order as the cursor walks them forward.
Keys forward(NtxIndex& ix) {
    Keys out;
    for (bool ok = ix.first(); ok; ok = ix.next()) out.emplace_back(ix.key(), ix.recno());
    return out;
}

Keys backward(NtxIndex& ix) {
    Keys out;
    for (bool ok = ix.last(); ok; ok = ix.prev()) out.emplace_back(ix.key(), ix.recno());
    // Turned round so that both directions can be compared with the same expected list.
    std::reverse(out.begin(), out.end());
    return out;
}

// What an index must hold: sorted by key (bytes, reversed when descending), equal keys
// by record number, only the first of equal keys when unique.
Keys expected(Keys keys, int keyLen, bool unique, bool descend) {
    // The index stores keys at a fixed width, so shorter ones are filled with blanks before
    // sorting and comparing.
    for (auto& [k, r] : keys) k.resize(keyLen, ' ');
    std::sort(keys.begin(), keys.end(), [&](auto& a, auto& b) {
        if (a.first != b.first) return descend ? a.first > b.first : a.first < b.first;
        return a.second < b.second;
    });
    // After the sort equal keys stand side by side with the lowest record number in front, and
    // that is the one std::unique keeps: of (B, 2) and (B, 1) record 1 stays.
    if (unique)
        keys.erase(std::unique(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first == b.first; }),
                   keys.end());
    return keys;
}

// Keys of `lead` and up to `len` random letters in all; `shuffled`: the record numbers
// come in no order.
Keys randomKeys(std::size_t n, int len, unsigned seed, int alphabet = 26, const std::string& lead = "",
                bool shuffled = false) {
    // A fixed seed makes the engine yield the same numbers in each run, so a failure can be
    // repeated.
    std::mt19937 rng(seed);
    Keys keys;
    for (std::uint32_t r = 1; r <= n; ++r) {
        std::string k = lead;
        // The lead must be shorter than len, or the modulus would be zero. With len 24 and the
        // lead EIL a key gets 1 to 21 letters more; with len 10 and a lead of nine characters it
        // gets exactly one.
        int l = 1 + int(rng() % (len - lead.size()));
        for (int i = 0; i < l; ++i) k += char('A' + rng() % alphabet);
        keys.emplace_back(k, r);
    }
    // Only the record numbers are shuffled, the keys keep their places. Equal keys then arrive
    // with their record numbers out of order, and build() has to sort by both.
    if (shuffled) {
        std::vector<std::uint32_t> recnos;
        for (auto& k : keys) recnos.push_back(k.second);
        std::shuffle(recnos.begin(), recnos.end(), rng);
        for (std::size_t i = 0; i < keys.size(); ++i) keys[i].second = recnos[i];
    }
    return keys;
}

struct BuildCase {
    const char* name;
    std::size_t count;
    int keyLen;
    bool unique, descend;
    int alphabet;
    const char* lead = "";  // what every key begins with
    bool shuffled = false;
};
// GoogleTest finds this by its name and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }


class NtxBuild : public ::testing::TestWithParam<BuildCase> {};

// Checks the same entries twice: first as the walker reads them from the file, then as the
// engine's cursor sees them. An error in the engine's reading therefore cannot hide one in its
// writing.
TEST_P(NtxBuild, LayoutOrderAndWalks) {
    const BuildCase& c = GetParam();
    testsupport::TempDir dir;
    std::string path = dir.file("T.NTX");
    Keys keys = randomKeys(c.count, c.keyLen, 7, c.alphabet, c.lead, c.shuffled);
    NtxIndex::build(path, header(c.keyLen, c.unique, c.descend), keys);
    Keys want = expected(keys, c.keyLen, c.unique, c.descend);

    ntxtest::Walk w = ntxtest::walk(path, true);
    EXPECT_EQ(w.problems, std::vector<std::string>{});
    EXPECT_EQ(w.entries, want);
    // An item costs its key plus 10 bytes. One item's room is kept back, and the result is rounded
    // down to an even number. A 10-byte key gives 1022 / 20 = 51, less one is 50; a 20-byte key
    // gives 34, less one is 33, rounded to 32; a 250-byte key leaves just 2.
    EXPECT_EQ(w.maxItems, (1022 / (c.keyLen + 10) - 1) / 2 * 2);
    EXPECT_EQ(w.keyExpr, "NAME");
    EXPECT_EQ(w.unique, c.unique);
    EXPECT_EQ(w.descend, c.descend);

    auto ix = NtxIndex::open(path, true);
    EXPECT_EQ(ix->header().keyLen, c.keyLen);
    EXPECT_EQ(ix->header().unique, c.unique);
    EXPECT_EQ(ix->header().descend, c.descend);
    EXPECT_EQ(forward(*ix), want);
    EXPECT_EQ(backward(*ix), want);
    EXPECT_EQ(ix->keyCount(), want.size());
    // Seeks find every key's first entry; positions are the entries' places in order.
    for (std::size_t i = 0; i < want.size(); i += 1 + want.size() / 300) {
        // seek() lands on the first of several equal keys, while position() finds the exact pair
        // of key and record number. So the two are held against different places in the list when
        // keys repeat. The outer loop's step bounds the work: 30000 entries are sampled at every
        // 101st.
        std::size_t firstOfKey = i;
        while (firstOfKey > 0 && want[firstOfKey - 1].first == want[i].first) --firstOfKey;
        ASSERT_TRUE(ix->seek(want[i].first, false));
        EXPECT_EQ(ix->recno(), want[firstOfKey].second);
        EXPECT_EQ(ix->keyNo(), firstOfKey + 1);
        ASSERT_TRUE(ix->position(want[i].first, want[i].second));
        EXPECT_EQ(ix->keyNo(), i + 1);
    }
}

// The counts follow from the items a page can hold. With 10-byte keys that is 50, so OnePage can
// just fill a single page, and two levels hold up to 50 + 51 * 50 = 2600 entries, enough for 2000.
// With 20-byte keys two levels end at 32 + 33 * 32 = 1088, so 30000 entries need a third. Changing
// a key length or count can move a case to another depth.
INSTANTIATE_TEST_SUITE_P(
    Cases, NtxBuild,
    ::testing::Values(BuildCase{"Empty", 0, 10, false, false, 26}, BuildCase{"One", 1, 10, false, false, 26},
                      BuildCase{"OnePage", 50, 10, false, false, 26},
                      BuildCase{"TwoLevels", 2000, 10, false, false, 26},
                      BuildCase{"ThreeLevels", 30000, 20, false, false, 26},
                      BuildCase{"ManyDuplicates", 5000, 3, false, false, 3},
                      BuildCase{"Unique", 5000, 3, true, false, 4},
                      BuildCase{"Descending", 5000, 8, false, true, 5},
                      BuildCase{"DescendingUnique", 3000, 2, true, true, 6},
                      BuildCase{"WideKeys", 3000, 250, false, false, 26},
                      // Equal past the first eight bytes after a lead all keys share.
                      BuildCase{"SharedLeadLongTies", 5000, 24, false, false, 2, "EIL"},
                      BuildCase{"SharedLeadDescendingUnique", 5000, 16, true, true, 2, "EI"},
                      BuildCase{"RecordsOutOfOrder", 5000, 12, false, false, 3, "", true},
                      BuildCase{"AllOneKey", 3000, 10, false, false, 1, "RG1RG1RG1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NtxSeek, ExactSoftAndPrefix) {
    testsupport::TempDir dir;
    std::string path = dir.file("S.NTX");
    // In index order the records are 3, 1, 2, 4, 5. The input is unsorted on purpose of the check,
    // and DDD occurs twice so that a seek must choose record 2 over record 4.
    NtxIndex::build(path, header(6), Keys{{"BBB", 1}, {"DDD", 2}, {"BBA", 3}, {"DDD", 4}, {"FFF", 5}});
    auto ix = NtxIndex::open(path, false);
    struct Case {
        const char* key;
        bool soft, found;
        std::uint32_t recno;  // 0: not positioned
    } cases[] = {
        {"DDD", false, true, 2}, {"BB", false, true, 3},  {"C", false, false, 0}, {"C", true, false, 2},
        {"G", true, false, 0},   {"", false, true, 3},    {"BBB   ", false, true, 1},
        {"BBBX", false, false, 0}, {"A", true, false, 3},
    };
    // A key shorter than the width matches as a prefix, so BB finds BBA and the empty key finds
    // the very first entry. BBBX finds nothing, as the stored key has a blank in its fourth place.
    // A soft seek for G runs past FFF and ends without a position.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ix->seek(c.key, c.soft), c.found);
        EXPECT_EQ(ix->recno(), c.recno);
    }
    // Descending: a soft seek lands on the next key in descending order.
    std::string desc = dir.file("D.NTX");
    // The index order is E, C, A. D would stand between E and C, so the soft seek goes on to C,
    // and E has place 1.
    NtxIndex::build(desc, header(3, false, true), Keys{{"A", 1}, {"C", 2}, {"E", 3}});
    auto d = NtxIndex::open(desc, true);
    EXPECT_FALSE(d->seek("D", true));
    EXPECT_EQ(d->recno(), 2u);
    EXPECT_TRUE(d->seek("E", false));
    EXPECT_EQ(d->recno(), 3u);
    EXPECT_EQ(d->keyNo(), 1u);
}

TEST(NtxCursor, StopsAtBothEnds) {
    testsupport::TempDir dir;
    std::string path = dir.file("C.NTX");
    NtxIndex::build(path, header(4), Keys{{"A", 1}, {"B", 2}});
    auto ix = NtxIndex::open(path, false);
    EXPECT_TRUE(ix->last());
    // Stepping past the end gives up the position, and keyNo() then answers 0. The cursor has to
    // be placed anew, here by first(), before the other end is tried.
    EXPECT_FALSE(ix->next());
    EXPECT_FALSE(ix->positioned());
    EXPECT_EQ(ix->keyNo(), 0u);
    EXPECT_TRUE(ix->first());
    EXPECT_FALSE(ix->prev());
    // Key A and record 2 both exist, but not as one entry; position() wants the pair.
    EXPECT_FALSE(ix->position("A", 2));
    EXPECT_TRUE(ix->position("A", 1));
    EXPECT_TRUE(ix->next());
    EXPECT_EQ(ix->recno(), 2u);

    std::string empty = dir.file("E.NTX");
    NtxIndex::build(empty, header(4), Keys{});
    auto e = NtxIndex::open(empty, false);
    EXPECT_FALSE(e->first());
    EXPECT_FALSE(e->last());
    EXPECT_FALSE(e->seek("A", true));
    EXPECT_EQ(e->keyCount(), 0u);
}

// Numbers: keys sort as the numbers do, negatives and decimals included.
TEST(NtxKeys, NumbersSortNumerically) {
    // The list is in ascending order, so comparing each encoded key with the one before it covers
    // the whole order. At width 8 the last value, 99999.99, fills the key completely.
    std::vector<double> values = {-1000.5, -999.99, -12.5, -12.25, -1, -0.01, 0, 0.01, 0.5, 1, 9.99, 10, 123.45, 99999.99};
    for (int len : {8, 10}) {
        std::vector<std::string> keys;
        for (double v : values) keys.push_back(dbf::encodeNumberKey(v, len, 2));
        for (std::size_t i = 0; i < keys.size(); ++i) {
            SCOPED_TRACE(keys[i]);
            EXPECT_EQ(keys[i].size(), std::size_t(len));
            EXPECT_DOUBLE_EQ(dbf::decodeNumberKey(keys[i]), values[i]);
            if (i > 0) {
                EXPECT_LT(keys[i - 1], keys[i]);
            }
        }
    }
    EXPECT_EQ(dbf::encodeNumberKey(12.5, 8, 2), "00012.50");
    // Compared with 00012.50 above, each digit d has become the character with code 44 - d, and
    // the point stays. Larger digits thus sort lower, which reverses the order among negatives,
    // and all of these characters sort below the digit 0, which puts negatives before positives.
    EXPECT_EQ(dbf::encodeNumberKey(-12.5, 8, 2), ",,,+*.',");
    // The value rounds to zero at two decimals, so it must encode just as zero does.
    EXPECT_EQ(dbf::encodeNumberKey(-0.001, 6, 2), "000.00");  // no negative zero
    EXPECT_EQ(dbf::encodeKey(xb::Value(42.0, 0), 5, 0), "00042");
}

TEST(NtxKeys, TextDatesAndLogicals) {
    // Each letter takes one byte in the key, the umlaut too, so six letters and two blanks make up
    // the width of 8.
    EXPECT_EQ(dbf::encodeKey(xb::Value("Müller"), 8, 0), std::string("M\x81ller  "));
    EXPECT_EQ(dbf::encodeKey(xb::Value("Sechs Zeichen"), 5, 0), "Sechs");
    EXPECT_EQ(dbf::encodeKey(xb::Value("€"), 1, 0), "\xD5");
    EXPECT_EQ(dbf::encodeKey(xb::Value(xb::Date::fromYmd(2024, 2, 29)), 8, 0), "20240229");
    // An empty date becomes blanks, which sort before all digits and so before all real dates.
    EXPECT_EQ(dbf::encodeKey(xb::Value(xb::Date()), 8, 0), "        ");
    EXPECT_EQ(dbf::encodeKey(xb::Value(true), 1, 0), "T");
    EXPECT_EQ(dbf::encodeKey(xb::Value(false), 1, 0), "F");
    EXPECT_THROW(dbf::encodeKey(xb::Value(), 1, 0), dbf::Error);
    // Starts at a value keyWidth() would not give, so the 0 expected below shows that it was
    // really written.
    int dec = -1;
    // The width counts characters: in UTF-8 this word has six bytes, but its key needs five.
    EXPECT_EQ(dbf::keyWidth(xb::Value("Äpfel"), &dec), 5);
    EXPECT_EQ(dec, 0);
    EXPECT_EQ(dbf::keyWidth(xb::Value(xb::Date::today()), &dec), 8);
    EXPECT_EQ(dbf::keyWidth(xb::Value(1.25, 2), &dec), 13);
    EXPECT_EQ(dec, 2);
}

// An index over numbers with negatives and over dates, seeks by encoded values.
TEST(NtxKeys, NumericAndDateIndexes) {
    testsupport::TempDir dir;
    std::string path = dir.file("N.NTX");
    // -3.5 occurs as records 2 and 8, and the seek below must find the lower one.
    std::vector<double> values = {5, -3.5, 0, -100, 42.25, -0.5, 7, -3.5};
    Keys keys;
    for (std::uint32_t i = 0; i < values.size(); ++i) keys.emplace_back(dbf::encodeNumberKey(values[i], 10, 2), i + 1);
    NtxIndex::build(path, header(10, false, false, 2), keys);
    auto ix = NtxIndex::open(path, true);
    EXPECT_EQ(ix->header().keyDec, 2);
    std::vector<double> walked;
    for (bool ok = ix->first(); ok; ok = ix->next()) walked.push_back(dbf::decodeNumberKey(ix->key()));
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(walked, sorted);
    EXPECT_TRUE(ix->seek(dbf::encodeNumberKey(-3.5, 10, 2), false));
    EXPECT_EQ(ix->recno(), 2u);
    EXPECT_FALSE(ix->seek(dbf::encodeNumberKey(-1, 10, 2), true));
    EXPECT_EQ(ix->recno(), 6u);  // -0.5 follows -1

    std::string dates = dir.file("D.NTX");
    Keys dk;
    // 37 and 400 share no factor, so i * 37 % 400 takes each value from 0 to 399 once: 400 days in
    // a row, none twice, handed over out of order.
    for (std::uint32_t i = 0; i < 400; ++i)
        dk.emplace_back(xb::dtos(xb::Date::fromYmd(2020, 1, 1) + int((i * 37) % 400)), i + 1);
    NtxIndex::build(dates, header(8), dk);
    auto d = NtxIndex::open(dates, true);
    EXPECT_TRUE(d->seek("20200201", false));
    // Works back from the record number to its date. February 1 is day offset 31, which i = 163
    // yields (163 * 37 = 6031, and 6031 % 400 = 31), so the seek finds record 164.
    EXPECT_EQ(xb::dtos(xb::Date::fromYmd(2020, 1, 1) + int(((d->recno() - 1) * 37) % 400)), "20200201");
    EXPECT_TRUE(d->seek("202003", false));  // a month as a prefix
    EXPECT_EQ(d->key(), "20200301");
}

TEST(NtxBuild, ReplacesAnOldIndexWhole) {
    testsupport::TempDir dir;
    std::string path = dir.file("R.NTX");
    NtxIndex::build(path, header(5), randomKeys(3000, 5, 1));
    // One entry takes the place of 3000; anything left from the larger index would show up in the
    // walk.
    NtxIndex::build(path, header(5), Keys{{"ONLY", 9}});
    ntxtest::Walk w = ntxtest::walk(path, true);
    EXPECT_EQ(w.problems, std::vector<std::string>{});
    EXPECT_EQ(w.entries, (Keys{{"ONLY ", 9}}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no work file left
    // A key length of zero and an empty expression are both refused, and the last check shows that
    // the refused builds left the existing index in place.
    EXPECT_THROW(NtxIndex::build(path, header(0), Keys{}), dbf::Error);
    NtxHeader noExpr = header(5);
    noExpr.keyExpr.clear();
    EXPECT_THROW(NtxIndex::build(path, noExpr, Keys{}), dbf::Error);
    EXPECT_EQ(ntxtest::walk(path, true).entries.size(), 1u);
}

// A crash between writing the new index and renaming it over the old one leaves the old
// index as it was and no work file behind.
TEST(NtxBuild, CrashBeforeTheRenameKeepsTheOldIndex) {
    testsupport::TempDir dir;
    std::string path = dir.file("K.NTX");
    NtxIndex::build(path, header(5), Keys{{"OLD", 1}, {"OLDER", 2}});
    // The hook is shared by the whole process and throws on each call, so it has to be cleared
    // again below or later builds would fail as well. EXPECT_THROW lets the test go on after a
    // failure, so the clearing is reached either way.
    dbf::testing::beforeReplace = [](const std::string&) { throw std::runtime_error("crash"); };
    EXPECT_THROW(NtxIndex::build(path, header(5), randomKeys(5000, 5, 3)), std::runtime_error);
    dbf::testing::beforeReplace = nullptr;
    ntxtest::Walk w = ntxtest::walk(path, true);
    EXPECT_EQ(w.problems, std::vector<std::string>{});
    EXPECT_EQ(w.entries, (Keys{{"OLD  ", 1}, {"OLDER", 2}}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
