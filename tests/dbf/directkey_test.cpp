// Keys taken straight from the stored bytes against the evaluator's, and the side by
// side build of several indexes when one of them fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "dbf/directkey.h"
#include "dbf/error.h"
#include "dbf/indexkey.h"
#include "dbf/workspace.h"
#include "support/files.h"
#include "support/tempdir.h"
#include "xb/codepage.h"

namespace {

using dbf::OpenMode;
using testsupport::TempDir;

const dbf::Structure kKeyLayout = {
    {"ARTSCH", 'C', 12, 0}, {"LIEFERER", 'C', 4, 0}, {"ARTTEXT1", 'C', 30, 0},
    {"MENGE", 'N', 6, 2},   {"DATUM", 'D', 8, 0},
};

// Names are the table's fields; values are read from one record buffer.
class RecordResolver : public xb::Resolver {
public:
    explicit RecordResolver(const dbf::Table& t) : table_(t) {}
    std::optional<int> bind(std::string_view alias, std::string_view name) override {
        const int i = table_.fieldIndex(name);
        return alias.empty() && i >= 0 ? std::optional<int>(i) : std::nullopt;
    }
    void fetch(int slot, xb::Value& out) const override { table_.getField(rec, slot, out); }
    const char* rec = nullptr;

private:
    const dbf::Table& table_;
};

// Records holding every byte value at the start, inside and at the end of each field,
// umlauts in code page 850 (ä ö ü Ä Ö Ü ß é), blank fields and fields written full.
std::vector<std::string> records(const dbf::Table& t) {
    std::vector<std::string> out;
    std::string blank(std::size_t(t.recordLength()), ' ');
    t.blankRecord(blank.data());
    auto put = [&](std::string& rec, int field, std::string_view bytes) {
        const dbf::Field& f = t.fields()[std::size_t(field)];
        std::memcpy(rec.data() + f.offset, bytes.data(), std::min<std::size_t>(bytes.size(), std::size_t(f.def.len)));
    };
    out.push_back(blank);
    for (int c = 0; c < 256; ++c) {
        std::string rec = blank;
        const char b = static_cast<char>(c);
        put(rec, 0, std::string{b, 'a', b} + "x9" + std::string(6, ' ') + b);
        put(rec, 1, std::string{'e', b, 'i', b});
        put(rec, 2, std::string(29, b) + "z");
        out.push_back(rec);
    }
    const std::string umlauts = "\x84\x94\x81\x8e\x99\x9a\xe1\x82";
    std::string full = blank;
    put(full, 0, umlauts + "m\xfc\x84X");
    put(full, 1, "\x84\x94\x81z");
    put(full, 2, std::string("Gr\x94\xe1") + "e " + umlauts + "stra\xe1" + "e s\x81\xe1 \x8e\x99\x9a a");
    out.push_back(full);
    std::string inner = blank;
    put(inner, 0, "  k\x94ln ");
    put(inner, 2, " \x84 b ");
    out.push_back(inner);
    return out;
}

struct ExprCase {
    const char* expr;
    bool direct;  // taken straight from the bytes
};

const ExprCase kExprCases[] = {
    {"ARTSCH", true},
    {"upper(ARTSCH)+LIEFERER", true},
    {"upper(left(ARTTEXT1,25))", true},
    {"upper(LIEFERER + ARTSCH)", true},
    {"LIEFERER + ARTTEXT1 + ARTSCH", true},
    {"left(upper(ARTSCH),20)+upper(left(LIEFERER,2))", true},
    {"left(left(ARTTEXT1,9),4)+left(ARTSCH,0)+ARTSCH", true},
    {"UPPE(artsch)", true},
    {"trim(ARTSCH)+LIEFERER", false},
    {"left(ARTSCH+LIEFERER,3)", false},
    {"ARTSCH-LIEFERER", false},
    {"lower(ARTSCH)", false},
    {"upper(lower(ARTSCH))", false},
    {"left(ARTSCH,2.5)", false},
    {"left(ARTSCH,-1)", false},
    {"ARTSCH+'x'", false},
    {"str(MENGE)+ARTSCH", false},
    {"dtos(DATUM)+ARTSCH", false},
    {"MENGE", false},
};

TEST(DirectKey, GivesTheEvaluatorsKeyForEveryStoredByte) {
    TempDir dir;
    const std::string path = dir.file("ART.DBF");
    dbf::Table::create(path, kKeyLayout);
    auto table = dbf::Table::tryOpen(path, OpenMode::Exclusive);
    ASSERT_TRUE(table);
    RecordResolver resolver(*table);
    const std::vector<std::string> recs = records(*table);
    for (const ExprCase& c : kExprCases) {
        SCOPED_TRACE(c.expr);
        xb::Expr expr = xb::Expr::compile(c.expr, resolver);
        for (int keyLen : {1, 7, 31, 60}) {
            auto direct = dbf::DirectKey::of(expr, *table, keyLen, [](int slot) { return slot; });
            ASSERT_EQ(direct.has_value(), c.direct) << keyLen;
            if (!direct) continue;
            std::string key(std::size_t(keyLen), '\0');
            for (std::size_t r = 0; r < recs.size(); ++r) {
                resolver.rec = recs[r].data();
                ASSERT_TRUE(direct->make(recs[r].data(), key.data())) << "record " << r;
                EXPECT_EQ(key, dbf::encodeKey(expr.eval(resolver), keyLen, 0)) << "record " << r << ", width " << keyLen;
            }
        }
    }
}

// A slot that names no field of the table (a variable, another area's field) leaves the
// key to the evaluator.
TEST(DirectKey, OnlyFieldsOfTheTableItself) {
    TempDir dir;
    const std::string path = dir.file("ART.DBF");
    dbf::Table::create(path, kKeyLayout);
    auto table = dbf::Table::tryOpen(path, OpenMode::Exclusive);
    RecordResolver resolver(*table);
    xb::Expr expr = xb::Expr::compile("upper(ARTSCH)+LIEFERER", resolver);
    EXPECT_TRUE(dbf::DirectKey::of(expr, *table, 16, [](int slot) { return slot; }));
    EXPECT_FALSE(dbf::DirectKey::of(expr, *table, 16, [](int slot) { return slot == 1 ? -1 : slot; }));
}

std::set<std::string> filesIn(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename().string());
    return names;
}

// The keys a table's own work area builds at a reindex (straight from the bytes) are the
// ones the evaluator built the index with: the files come out byte for byte the same.
TEST(DirectKey, ReindexWritesTheFilesTheEvaluatorWrote) {
    TempDir dir;
    const std::string path = dir.file("ART.DBF");
    dbf::Table::create(path, kKeyLayout);
    const char* const keys[] = {"upper(ARTSCH)+LIEFERER", "upper(left(ARTTEXT1,25))", "LIEFERER+ARTSCH", "MENGE"};
    std::vector<std::string> built;
    {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(path, "", OpenMode::Exclusive));
        for (const std::string& rec : records(a.table())) {
            ASSERT_TRUE(a.appendBlank());
            for (int f = 1; f <= 3; ++f) a.fieldPut(f, a.table().getField(rec.data(), f - 1));
        }
        a.commit();
        for (std::size_t i = 0; i < std::size(keys); ++i) a.createIndex(dir.file("K" + std::to_string(i) + ".NTX"), keys[i]);
        for (std::size_t i = 0; i < std::size(keys); ++i) built.push_back(testsupport::readFile(dir.file("K" + std::to_string(i) + ".NTX")));
        a.clearIndexes();
        for (std::size_t i = 0; i < std::size(keys); ++i) a.addIndex(dir.file("K" + std::to_string(i) + ".NTX"));
        a.reindex();
    }
    for (std::size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(testsupport::readFile(dir.file("K" + std::to_string(i) + ".NTX")), built[i]) << keys[i];
}

// Files may grow only so far while it lives (writes beyond fail as on a full disk).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit l = old_;
        l.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

// Of the indexes built side by side, the wide one can't be written: the error reaches
// the caller, no work file stays, and no index file changes (the narrow ones, built,
// are not put in place).
TEST(ParallelBuild, OneFailingLeavesNoWorkFileAndEveryIndexAsItWas) {
    TempDir dir;
    const std::string path = dir.file("W.DBF");
    dbf::Table::create(path, {{"WIDE", 'C', 240, 0}, {"CODE", 'C', 2, 0}});
    const std::vector<std::string> ix = {dir.file("CODE.NTX"), dir.file("WIDE.NTX"), dir.file("CODE2.NTX")};
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(path, "", OpenMode::Exclusive));
    for (int k = 0; k < 3000; ++k) {
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("WIDE", xb::Value("W" + std::to_string(k * 7919 % 3001)));
        a.fieldPut("CODE", xb::Value(std::to_string(k % 97)));
    }
    a.commit();
    a.createIndex(ix[0], "CODE");
    a.createIndex(ix[1], "WIDE");
    a.createIndex(ix[2], "upper(CODE)+CODE");
    a.clearIndexes();
    for (const std::string& p : ix) a.addIndex(p);
    // A change in place: the files now differ from what a build would write.
    a.goTo(5);
    a.fieldPut("CODE", xb::Value("ZZ"));
    a.commit();
    std::vector<std::string> before;
    for (const std::string& p : ix) before.push_back(testsupport::readFile(p));
    const std::set<std::string> files = filesIn(dir);
    ASSERT_GT(before[1].size(), std::size_t(800'000));
    ASSERT_LT(std::filesystem::file_size(path), std::size_t(800'000));
    {
        FileSizeLimit limit(800'000);
        EXPECT_THROW(a.reindex(), dbf::Error);
    }
    EXPECT_EQ(filesIn(dir), files);
    for (std::size_t i = 0; i < ix.size(); ++i) EXPECT_EQ(testsupport::readFile(ix[i]), before[i]) << ix[i];
    a.close();
}

}  // namespace
