// Damaged NTX files give a dbf::Error naming the file and what is wrong, never garbage.
#include <gtest/gtest.h>

#include <functional>

#include "dbf/ntx.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

using dbf::NtxIndex;

void put16(std::string& f, std::size_t at, unsigned v) {
    f[at] = char(v & 0xFF);
    f[at + 1] = char(v >> 8);
}
void put32(std::string& f, std::size_t at, std::uint32_t v) {
    put16(f, at, v & 0xFFFF);
    put16(f, at + 2, v >> 16);
}
std::uint32_t get32(const std::string& f, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(f[at + i]);
    return v;
}

struct DamageCase {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* message;  // part of the error text
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }


// A three-level index (key width 100: eight items a page), damaged one way per case,
// then opened and walked end to end.
class NtxDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(NtxDamage, ReportsTheFileAndTheFault) {
    testsupport::TempDir dir;
    std::string path = dir.file("BAD.NTX");
    dbf::NtxHeader h;
    h.keyExpr = "NAME";
    h.keyLen = 100;
    std::vector<std::pair<std::string, std::uint32_t>> keys;
    for (std::uint32_t i = 1; i <= 500; ++i) keys.emplace_back("K" + std::to_string(i), i);
    NtxIndex::build(path, h, keys);
    std::string f = testsupport::readFile(path);
    GetParam().damage(f);
    testsupport::writeFile(path, f);
    try {
        auto ix = NtxIndex::open(path, true);
        for (bool ok = ix->first(); ok; ok = ix->next()) {
        }
        ix->keyCount();
        FAIL() << "no error";
    } catch (const dbf::Error& e) {
        EXPECT_EQ(e.file(), path);
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// The first leaf of the file and the root's first child.
constexpr std::size_t kLeaf = 1024;
std::size_t rootOf(const std::string& f) { return get32(f, 4); }
std::size_t firstItem(const std::string& f, std::size_t page) { return page + std::uint8_t(f[page + 2]) + 256 * std::uint8_t(f[page + 3]); }

INSTANTIATE_TEST_SUITE_P(
    Cases, NtxDamage,
    ::testing::Values(
        DamageCase{"TruncatedHeader", [](std::string& f) { f.resize(600); }, "header is cut off"},
        DamageCase{"BadSignature", [](std::string& f) { put16(f, 0, 0x4242); }, "not an NTX index"},
        DamageCase{"ItemSize", [](std::string& f) { put16(f, 12, 50); }, "item size"},
        DamageCase{"KeySize", [](std::string& f) { put16(f, 14, 0); }, "key size"},
        DamageCase{"MaxItems", [](std::string& f) { put16(f, 18, 60); }, "does not fit a page"},
        // A merge of two pages of more than half each would overrun the page buffer.
        DamageCase{"HalfPageAboveHalf", [](std::string& f) { put16(f, 20, 6); }, "half page 6"},
        DamageCase{"FreeListOutside", [](std::string& f) { put32(f, 8, std::uint32_t(f.size() + 4096)); },
                   "free page list"},
        // Record number 0 would end every walk as if the index ended there.
        DamageCase{"RecordNumberZero", [](std::string& f) { put32(f, firstItem(f, kLeaf) + 4, 0); },
                   "record number 0"},
        DamageCase{"NoKeyExpression", [](std::string& f) { f[22] = 0; }, "no key expression"},
        DamageCase{"RootOutside", [](std::string& f) { put32(f, 4, std::uint32_t(f.size() + 4096)); },
                   "root page"},
        DamageCase{"ItemCount", [](std::string& f) { put16(f, kLeaf, 9); }, "holds 9 items"},
        DamageCase{"OffsetTable", [](std::string& f) { put16(f, kLeaf + 2, 1020); }, "offset table"},
        // The second entry's slot named again for the first: a walk would meet one
        // record twice and never the other.
        DamageCase{"RepeatedSlot",
                   [](std::string& f) { f[kLeaf + 2] = f[kLeaf + 4], f[kLeaf + 3] = f[kLeaf + 5]; },
                   "twice in its offset table"},
        DamageCase{"LinkOutside",
                   [](std::string& f) { put32(f, firstItem(f, rootOf(f)), std::uint32_t(f.size() + 1024 * 7)); },
                   "outside the file"},
        DamageCase{"LinkLoop",
                   [](std::string& f) { put32(f, firstItem(f, rootOf(f)), std::uint32_t(rootOf(f))); }, "loop"},
        DamageCase{"TruncatedPages", [](std::string& f) { f.resize(f.size() / 2); }, "outside the file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NtxDamage, MissingFile) {
    testsupport::TempDir dir;
    EXPECT_THROW(NtxIndex::open(dir.file("NONE.NTX"), true), dbf::Error);
}

}  // namespace
