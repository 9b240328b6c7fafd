// NTX changes: random inserts and removes against a model, splits and merges, the
// free page list, unique indexes, exclusive and batched writers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "dbf/ntx.h"
#include "ntx_walker.h"
#include "support/tempdir.h"

namespace {

using dbf::NtxHeader;
using dbf::NtxIndex;
using Entry = std::pair<std::string, std::uint32_t>;
using Keys = std::vector<Entry>;

NtxHeader upperNameHeader(int keyLen, bool unique, bool descend) {
    NtxHeader h;
    h.keyExpr = "UPPER(NAME)";
    h.keyLen = keyLen;
    h.unique = unique;
    h.descend = descend;
    return h;
}

// Exclusive is passed on when the index is opened; Batched opens it as Shared does but puts each
// round of changes between beginBatch() and endBatch().
enum class Mode { Shared, Exclusive, Batched };

struct LoopCase {
    const char* name;
    int keyLen;  // 100: eight items a page, so a few hundred keys make a deep tree
    bool unique, descend;
    Mode mode;
    std::size_t initial;  // keys built before the loop
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }


// The model: entries in index order.
struct Model {
    // A sorted vector with the index's rules for order, uniqueness and padding. It searches in
    // plain linear fashion, so that its answers are easy to trust as the measure for the tree.
    bool unique, descend;
    int keyLen;
    std::vector<Entry> all;  // kept sorted
    bool less(const Entry& a, const Entry& b) const {
        // Descending turns only the key order round; equal keys stay in ascending order of record
        // number.
        if (a.first != b.first) return descend ? a.first > b.first : a.first < b.first;
        return a.second < b.second;
    }
    bool has(const std::string& k) const {
        return std::any_of(all.begin(), all.end(), [&](const Entry& e) { return e.first == k; });
    }
    bool insert(Entry e) {
        // Padded to the full width, so that entries can be compared directly with what the index
        // returns.
        e.first.resize(keyLen, ' ');
        if (unique && has(e.first)) return false;
        all.insert(std::upper_bound(all.begin(), all.end(), e, [&](auto& a, auto& b) { return less(a, b); }), e);
        return true;
    }
    bool remove(Entry e) {
        // Key and record number must both match, as many entries may share a key.
        e.first.resize(keyLen, ' ');
        auto it = std::find(all.begin(), all.end(), e);
        if (it == all.end()) return false;
        all.erase(it);
        return true;
    }
};

class NtxRandomChanges : public ::testing::TestWithParam<LoopCase> {};

TEST_P(NtxRandomChanges, MatchTheModel) {
    const LoopCase& c = GetParam();
    testsupport::TempDir dir;
    std::string path = dir.file("U.NTX");
    std::mt19937 rng(4711);
    // One to three letters out of six give 6 + 36 + 216 = 258 different keys. Thousands of
    // operations therefore meet many duplicates, and unique indexes have to refuse many inserts.
    auto randomKey = [&] {
        std::string k;
        int n = 1 + int(rng() % 3);
        for (int i = 0; i < n; ++i) k += char('A' + rng() % 6);
        return k;
    };
    Model model{c.unique, c.descend, c.keyLen, {}};
    Keys initial;
    std::uint32_t nextRecno = 1;
    for (std::size_t i = 0; i < c.initial; ++i) initial.emplace_back(randomKey(), nextRecno++);
    NtxIndex::build(path, upperNameHeader(c.keyLen, c.unique, c.descend), initial);
    // build() keeps the lowest record number of equal keys in a unique index, the model the one
    // inserted first. Both agree because the initial record numbers ascend.
    for (auto& e : initial) model.insert(e);

    auto ix = NtxIndex::open(path, false, c.mode == Mode::Exclusive);
    ix->setCacheLimit(64);  // pages come and go (and held-back ones get written) all the time
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        // The walker reads the file itself, so changes still held back must be written before it
        // looks.
        ix->flush();
        ntxtest::Walk w = ntxtest::walk(path, true);
        ASSERT_EQ(w.problems, std::vector<std::string>{});
        ASSERT_EQ(w.entries, model.all);
        ASSERT_EQ(ix->keyCount(), model.all.size());
    };
    // A cursor standing on an entry while others change must go on to its successor.
    Entry cursorOn;
    for (int round = 0; round < 12; ++round) {
        if (c.mode == Mode::Batched) ix->beginBatch();
        for (int op = 0; op < 250; ++op) {
            // Under 40 entries the index always tries to grow, which also keeps the modulus in the
            // remove branch from being zero. Above that, 55 of 100 operations insert, so the tree
            // grows slowly while pages keep splitting and merging.
            bool grow = model.all.size() < 40 || rng() % 100 < 55;
            if (grow) {
                Entry e{randomKey(), nextRecno++};
                // A refused insert uses up its record number too, so no number is ever given out
                // twice.
                ASSERT_EQ(ix->insert(e.first, e.second), model.insert(e)) << e.first;
            } else if (rng() % 10 == 0) {
                ASSERT_FALSE(ix->remove(randomKey(), nextRecno + 5));  // never there
            } else {
                // Has to be a copy: model.remove() erases the element it was taken from.
                Entry e = model.all[rng() % model.all.size()];
                ASSERT_TRUE(ix->remove(e.first, e.second)) << e.first << " " << e.second;
                model.remove(e);
            }
            // The cursor is placed at operations 0, 50, 100 and so on and moved on 25 operations
            // later, so changes come between the two.
            if (op % 50 == 0 && !model.all.empty()) {
                cursorOn = model.all[rng() % model.all.size()];
                ASSERT_TRUE(ix->position(cursorOn.first, cursorOn.second));
            } else if (op % 50 == 25 && ix->positioned()) {
                // The model's successor of the cursor's entry, even if it was removed since.
                auto it = std::upper_bound(model.all.begin(), model.all.end(), cursorOn,
                                           [&](auto& a, auto& b) { return model.less(a, b); });
                // The expected entry is the first one greater than cursorOn, which is defined even
                // when cursorOn itself is gone or new entries have come in right behind it.
                bool more = ix->next();
                ASSERT_EQ(more, it != model.all.end());
                if (more) {
                    ASSERT_EQ(Entry(ix->key(), ix->recno()), *it);
                    std::size_t place = std::size_t(it - model.all.begin()) + 1;
                    ASSERT_EQ(ix->keyNo(), place);
                }
            }
        }
        // The batch has to end before the check, which compares the file with the model.
        if (c.mode == Mode::Batched) ix->endBatch();
        check(("round " + std::to_string(round)).c_str());
    }
    // Empty it: the tree shrinks back to one page, the rest goes on the free list, and
    // inserting again reuses the free pages instead of growing the file.
    for (Entry e : std::vector<Entry>(model.all)) {
        // The loop runs over a copy of the model's entries, since removing from the vector it
        // walks would invalidate its iterators.
        ASSERT_TRUE(ix->remove(e.first, e.second));
        model.remove(e);
    }
    check("emptied");
    // Taken while the index is empty but the file still has its free pages. Equal size after 60
    // inserts shows that those pages were used again.
    auto size = std::filesystem::file_size(path);
    for (int i = 0; i < 60; ++i) {
        Entry e{randomKey(), nextRecno++};
        ASSERT_EQ(ix->insert(e.first, e.second), model.insert(e));
    }
    check("refilled");
    EXPECT_EQ(std::filesystem::file_size(path), size);
}

// Keys of 100 bytes leave room for 8 items (1022 / 110 = 9, less one), so splits and merges reach
// several levels. WidePages is the opposite: 4-byte keys give 1022 / 14 = 73, less one is 72 items
// a page.
INSTANTIATE_TEST_SUITE_P(
    Cases, NtxRandomChanges,
    ::testing::Values(LoopCase{"DeepTree", 100, false, false, Mode::Shared, 0},
                      LoopCase{"DeepTreeBuiltFirst", 100, false, false, Mode::Shared, 300},
                      LoopCase{"Descending", 100, false, true, Mode::Shared, 100},
                      LoopCase{"Unique", 100, true, false, Mode::Shared, 50},
                      LoopCase{"UniqueDescending", 100, true, true, Mode::Exclusive, 50},
                      LoopCase{"WidePages", 4, false, false, Mode::Shared, 1000},
                      LoopCase{"Exclusive", 100, false, false, Mode::Exclusive, 200},
                      LoopCase{"Batched", 100, false, false, Mode::Batched, 200}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys arriving in order (appended records) leave nearly full pages behind.
TEST(NtxInsert, AscendingKeysFillPages) {
    testsupport::TempDir dir;
    std::string path = dir.file("A.NTX");
    NtxIndex::build(path, upperNameHeader(10, false, false), Keys{});
    auto ix = NtxIndex::open(path, false, true);
    ix->setCacheLimit(64);
    const int n = 20000;
    char key[16];
    for (int i = 1; i <= n; ++i) {
        // Leading zeros make byte order the same as numeric order, so each key goes in at the very
        // end.
        std::snprintf(key, sizeof key, "%010d", i);
        ASSERT_TRUE(ix->insert(key, std::uint32_t(i)));
    }
    ix->flush();
    ntxtest::Walk w = ntxtest::walk(path, true);
    ASSERT_EQ(w.problems, std::vector<std::string>{});
    ASSERT_EQ(w.entries.size(), std::size_t(n));
    // With 50 items a page the bound is 20000 / 49 = 408, plus a tenth, so 448 pages. Pages left
    // half full after each split would need about 800.
    EXPECT_LT(w.pages.size(), std::size_t(n / (w.maxItems - 1) * 11 / 10));
}

TEST(NtxInsert, UniqueKeepsTheFirstAndReadOnlyRefuses) {
    testsupport::TempDir dir;
    std::string path = dir.file("Q.NTX");
    // B comes with record 2 first and record 1 later; the build keeps the lowest record number,
    // not the first in the list.
    NtxIndex::build(path, upperNameHeader(4, true, false), Keys{{"B", 2}, {"A", 3}, {"B", 1}});
    auto ix = NtxIndex::open(path, false);
    EXPECT_TRUE(ix->seek("B", false));
    EXPECT_EQ(ix->recno(), 1u);
    // Key A already belongs to record 3, so a unique index turns down record 7 and stays as it is.
    EXPECT_FALSE(ix->insert("A", 7));
    EXPECT_TRUE(ix->insert("C", 7));
    EXPECT_EQ(ix->keyCount(), 3u);
    auto ro = NtxIndex::open(path, true);
    EXPECT_THROW(ro->insert("D", 8), dbf::Error);
    EXPECT_THROW(ro->remove("A", 3), dbf::Error);
    // Record number 0 is refused even by a writable index; recno() uses 0 for no position. The
    // final walk shows that none of the refused calls changed anything.
    EXPECT_THROW(ix->insert("E", 0), dbf::Error);
    EXPECT_EQ(ntxtest::walk(path, true).entries, (Keys{{"A   ", 3}, {"B   ", 1}, {"C   ", 7}}));
}

// An exclusive opener holds changes back until flush, then writes them whole.
TEST(NtxInsert, ExclusiveWritesAtFlush) {
    testsupport::TempDir dir;
    std::string path = dir.file("X.NTX");
    NtxIndex::build(path, upperNameHeader(4, false, false), Keys{{"A", 1}});
    {
        auto ix = NtxIndex::open(path, false, true);
        ix->insert("B", 2);
        // The file still has just A, although the insert of B has already returned.
        EXPECT_EQ(ntxtest::walk(path, true).entries.size(), 1u);
        ix->flush();
        EXPECT_EQ(ntxtest::walk(path, true).entries.size(), 2u);
        // Left without a flush on purpose of the next check: the closing brace destroys the index
        // object, and C must be in the file after that.
        ix->insert("C", 3);
    }  // closing writes what is held back
    ntxtest::Walk w = ntxtest::walk(path, true);
    EXPECT_EQ(w.entries.size(), 3u);
    EXPECT_GT(w.version, 1);  // the update counter moved
}

}  // namespace
