// Damaged tables, memo files and indexes, made by seeded random damage: whatever the
// damage, every engine operation either works or throws dbf::Error (xb::ExprError for a
// key expression that no longer compiles). No crash, no hang, no other exception.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <thread>

#include "dbf/workspace.h"
#include "support/files.h"
#include "support/tempdir.h"
#include "xb/date.h"
#include "xb/expr.h"

namespace {

using dbf::OpenMode;

enum FileKind { Dbf, Dbt, NameNtx, AmountNtx, FileKinds };
const char* const kNames[FileKinds] = {"T.DBF", "T.DBT", "NAME.NTX", "AMOUNT.NTX"};

// The undamaged files: a table of every field type with memos and two indexes.
struct Originals {
    std::string bytes[FileKinds];
};

const Originals& originals() {
    static const Originals o = [] {
        testsupport::TempDir dir;
        std::string table = dir.file(kNames[Dbf]);
        dbf::Table::create(table, {{"NAME", 'C', 100, 0},
                                   {"AMOUNT", 'N', 8, 2},
                                   {"DAY", 'D', 8, 0},
                                   {"OK", 'L', 1, 0},
                                   {"NOTE", 'M', 10, 0}});
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        a.open(table, "", OpenMode::Exclusive);
        for (int i = 1; i <= 24; ++i) {
            a.appendBlank();
            a.fieldPut("NAME", xb::Value("K" + std::to_string(i * 37 % 101)));
            a.fieldPut("AMOUNT", xb::Value(i * 12.25 - 300, 2));
            a.fieldPut("DAY", xb::Value(xb::Date::fromYmd(2025, 1 + i % 12, 1 + i % 28)));
            a.fieldPut("OK", xb::Value(i % 2 == 0));
            if (i % 3 == 0) a.fieldPut("NOTE", xb::Value(std::string(i * 5, char('a' + i % 26))));
            if (i % 7 == 0) a.deleteRecord();
        }
        a.createIndex(dir.file(kNames[AmountNtx]), "AMOUNT");
        a.createIndex(dir.file(kNames[NameNtx]), "NAME");
        a.close();
        Originals out;
        for (int k = 0; k < FileKinds; ++k) out.bytes[k] = testsupport::readFile(dir.file(kNames[k]));
        return out;
    }();
    return o;
}

// Damages the files one to four ways: bit flips, bytes and 16/32-bit numbers overwritten,
// the file cut short. Half of the damage goes to the headers, where one byte matters most.
void damage(std::string (&files)[FileKinds], std::mt19937& rng) {
    auto pick = [&](std::size_t n) { return n == 0 ? std::size_t{0} : std::size_t(rng() % n); };
    const unsigned char specials[] = {0x00, 0xFF, 0x7F, 0x80, 0x1A, 0x0D, ' ', '*', '-', '.', '9', 'M', 'C'};
    int count = 1 + int(rng() % 4);
    for (int d = 0; d < count; ++d) {
        std::string& f = files[rng() % FileKinds];
        if (f.empty()) continue;
        std::size_t hot = &f == &files[Dbf] ? 32 + 32 * 6 : (&f == &files[Dbt] ? 512 : 1024);
        std::size_t at = rng() % 2 ? pick(std::min(hot, f.size())) : pick(f.size());
        switch (rng() % 7) {
            case 0: f[at] = char(f[at] ^ (1 << (rng() % 8))); break;
            case 1: f[at] = char(rng()); break;
            case 2: f[at] = char(specials[rng() % sizeof specials]); break;
            case 3:  // a small or huge 16-bit number
                for (int i = 0; i < 2 && at + i < f.size(); ++i) f[at + i] = char((rng() % 2 ? rng() % 64 : rng()) >> (8 * i));
                break;
            case 4: {  // a small, near-edge or huge 32-bit number
                std::uint32_t v = rng() % 3 == 0 ? rng() % 4096 : (rng() % 2 ? 0xFFFFFFFFu - rng() % 16 : rng());
                for (int i = 0; i < 4 && at + i < f.size(); ++i) f[at + i] = char(v >> (8 * i));
                break;
            }
            case 5: {  // number-like text, where it lands in a record reads as a value or a memo pointer
                const char* texts[] = {"9999999999", "-1", "-999999999", "4294967296", "1e30", "  +.5", "00000000000000000000"};
                const std::string t = texts[rng() % std::size(texts)];
                for (std::size_t i = 0; i < t.size() && at + i < f.size(); ++i) f[at + i] = t[i];
                break;
            }
            default: f.resize(pick(f.size())); break;
        }
    }
}

// Runs one step; an engine error ends only that step, any other exception fails.
void step(std::uint32_t seed, const char* what, const std::function<void()>& body) {
    try {
        body();
    } catch (const dbf::Error& e) {
        if (e.file().empty()) ADD_FAILURE() << "seed " << seed << ", " << what << ": no file named: " << e.what();
    } catch (const xb::ExprError&) {
    } catch (const std::exception& e) {
        ADD_FAILURE() << "seed " << seed << ", " << what << ": unexpected exception: " << e.what();
    } catch (...) {
        ADD_FAILURE() << "seed " << seed << ", " << what << ": unexpected non-standard exception";
    }
}

void readAll(dbf::WorkArea& a) {
    xb::Value v;
    for (int f = 1; f <= a.fieldCount(); ++f) a.fieldGet(f, v);
    a.deleted();
}

// Walks the area both ways, every loop bounded by the records the file can hold; with
// `read`, reads every field on the way.
void walk(dbf::WorkArea& a, bool read) {
    const long bound = long(a.recCount()) + 10;
    long n = 0;
    for (a.goTop(); !a.eof() && n < bound; a.skip(), ++n)
        if (read) readAll(a);
    n = 0;
    for (a.goBottom(); !a.bof() && n < bound; a.skip(-1), ++n)
        if (read) readAll(a);
    a.keyNo();
    a.keyCount();
}

// Opens the damaged files and drives every operation over them.
void drive(const std::string& dir, std::uint32_t seed, std::mt19937& rng) {
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    bool opened = false;
    // Mostly exclusive, for reindex and pack; shared reads go to the file each time.
    const OpenMode mode = seed % 3 ? OpenMode::Exclusive : OpenMode::Shared;
    step(seed, "open", [&] { opened = a.open(dir + "/" + kNames[Dbf], "", mode); });
    if (!opened) return;
    step(seed, "addIndex NAME", [&] { a.addIndex(dir + "/" + kNames[NameNtx]); });
    step(seed, "addIndex AMOUNT", [&] { a.addIndex(dir + "/" + kNames[AmountNtx]); });
    for (int order = 0; order <= a.orderCount(); ++order) {
        step(seed, "setOrder", [&] { a.setOrder(order); });
        step(seed, "walk", [&] { walk(a, order == 0); });
        for (int s = 0; s < 4; ++s) {
            xb::Value key = rng() % 2 ? xb::Value("K" + std::to_string(rng() % 120))
                                      : xb::Value(double(int(rng() % 1200) - 400) / 4, 2);
            step(seed, "seek", [&] {
                a.seek(key, rng() % 2);
                if (!a.eof()) readAll(a);
            });
        }
    }
    step(seed, "goTo", [&] {
        a.goTo(1 + rng() % (a.recCount() + 2));
        readAll(a);
    });
    step(seed, "append", [&] {
        if (!a.appendBlank()) return;
        a.fieldPut("NAME", xb::Value("NEU"));
        a.fieldPut("AMOUNT", xb::Value(12.5, 1));
        a.fieldPut("DAY", xb::Value(xb::Date::fromYmd(2026, 2, 3)));
        a.fieldPut("OK", xb::Value(true));
        a.fieldPut("NOTE", xb::Value("neuer Vermerk"));
        a.commit();
    });
    // Pack reindexes too; one of them a round spares half the syncs of new files.
    if (seed % 2) step(seed, "reindex", [&] { a.reindex(); });
    else step(seed, "pack", [&] { a.pack(); });
    step(seed, "walk after pack", [&] { walk(a, true); });
    step(seed, "close", [&] { a.close(); });
}

// Aborts with the seed when one round takes far longer than any should: a hang.
class Watchdog {
public:
    Watchdog() : thread_([this] { watch(); }) {}
    ~Watchdog() {
        stop_ = true;
        thread_.join();
    }
    void start(std::uint32_t seed) {
        seed_ = seed;
        ++round_;
    }

private:
    void watch() {
        unsigned seen = round_;
        auto since = std::chrono::steady_clock::now();
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (round_ != seen) {
                seen = round_;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(20)) {
                std::fprintf(stderr, "damage fuzz: seed %u hangs\n", unsigned(seed_));
                std::abort();
            }
        }
    }
    std::atomic<bool> stop_{false};
    std::atomic<unsigned> round_{0};
    std::atomic<std::uint32_t> seed_{0};
    std::thread thread_;
};

// One seeded round: fresh copies of the files, damaged, then driven. Set
// VEQ_DAMAGE_TRACE to see each seed before it runs (to find the one that crashes).
void round(const testsupport::TempDir& dir, std::uint32_t seed) {
    static const bool trace = std::getenv("VEQ_DAMAGE_TRACE") != nullptr;
    if (trace) std::fprintf(stderr, "seed %u\n", unsigned(seed));
    std::mt19937 rng(seed);
    std::string files[FileKinds];
    for (int k = 0; k < FileKinds; ++k) files[k] = originals().bytes[k];
    damage(files, rng);
    for (int k = 0; k < FileKinds; ++k) testsupport::writeFile(dir.file(kNames[k]), files[k]);
    drive(dir.path().string(), seed, rng);
}

// A short run here; VEQ_DAMAGE_SEEDS sets a longer one (see bench/README.md).
TEST(DamageFuzz, EveryDamageIsAnErrorOrWorks) {
    testsupport::TempDir dir;
    Watchdog dog;
    const char* seeds = std::getenv("VEQ_DAMAGE_SEEDS");
    const std::uint32_t last = seeds ? std::uint32_t(std::strtoul(seeds, nullptr, 10)) : 2000;
    for (std::uint32_t seed = 1; seed <= last; ++seed) {
        dog.start(seed);
        round(dir, seed);
        if (HasFailure()) break;
    }
}

// A damaged key expression that still compiles but fails on every record ("NAME+1"
// adds a number to a text) is an error of the index file, met while driving it.
TEST(DamageFuzz, KeyExpressionThatFailsOnRecords) {
    testsupport::TempDir dir;
    std::string files[FileKinds];
    for (int k = 0; k < FileKinds; ++k) files[k] = originals().bytes[k];
    const std::string expr = "NAME+1";
    files[NameNtx].replace(22, expr.size() + 1, expr + '\0');  // the key expression of the header
    for (int k = 0; k < FileKinds; ++k) testsupport::writeFile(dir.file(kNames[k]), files[k]);
    std::mt19937 rng(1);
    drive(dir.path().string(), 1, rng);

    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(dir.file(kNames[Dbf]), "", OpenMode::Exclusive));
    try {
        a.addIndex(dir.file(kNames[NameNtx]));  // rebuilt when the drive left it short
        a.appendBlank();
        a.commit();  // puts the new record's key into the index
        FAIL() << "no error";
    } catch (const dbf::Error& e) {
        EXPECT_EQ(e.file(), dir.file(kNames[NameNtx]));
        EXPECT_NE(std::string(e.what()).find("NAME+1"), std::string::npos) << e.what();
    }
}

// Seeds that once crashed, hung or misbehaved, each named after what it found.
struct Regression {
    const char* name;
    std::uint32_t seed;
};
void PrintTo(const Regression& r, std::ostream* os) { *os << r.name; }

class DamageRegression : public ::testing::TestWithParam<Regression> {};

TEST_P(DamageRegression, IsAnErrorOrWorks) {
    testsupport::TempDir dir;
    Watchdog dog;
    dog.start(GetParam().seed);
    round(dir, GetParam().seed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamageRegression,
                         ::testing::Values(
                             // A next free block far beyond the memo file's end: the write
                             // made a huge sparse file, and reading a memo ran through it.
                             Regression{"MemoNextFreeBlockFarBeyondTheEnd", 2041},
                             // A field type byte 0 passed as a type and read as no value.
                             Regression{"FieldTypeByteZero", 62},
                             // A memo pointer past 32 bits or negative, converted unchecked.
                             Regression{"MemoPointerOutOfRange", 356}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
