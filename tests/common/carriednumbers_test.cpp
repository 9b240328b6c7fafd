// What a carrier's whole read holds (common/numbercarriers.h): every number its live
// records hold, whatever its size or form, and no other; a deleted record's none. A
// number missed frees it for a new customer, a number too many blocks it for good.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/numbercarriers.h"
#include "dbf/provenindex.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/stamps.h"
#include "state/folders.h"
#include "support/catalogue_tables.h"
#include "support/damagedindex.h"
#include "support/fieldpass.h"
#include "support/files.h"
#include "support/installation.h"
#include "support/tempdir.h"
#include "tables/catalogue.h"
#include "xb/text.h"
#include "xb/value.h"

namespace veq {
namespace {

struct Stored {
    double number;
    bool deleted = false;
};

// Whole numbers on both sides of the bitmap's words and of its end, a fraction, a number
// below zero, one far past the bitmap, a deleted record's; the first record holds a
// large number, so that the bitmap grows past what the first numbers needed.
constexpr Stored kStored[] = {{1048575}, {1},     {63},   {64},      {65},  {127}, {128},
                              {99999},   {1048576}, {5000000}, {12.5}, {-3},  {77, true}};
constexpr double kNotStored[] = {0, 2, 3, 12, 13, 62, 66, 77, 126, 129, 100000, 1048574, 1048577, 4999999, -2};

// Two stored numbers are one customer's in every form of his digits, never where one
// is no number: "2X" is not customer 2, a blank field no customer 0.
TEST(CarriedNumbers, OneCustomersNumberIsTheSameInEveryFormItsDigitsAreWrittenIn) {
    struct Case {
        const char *a, *b;
        bool same;
    };
    for (const Case& c : std::vector<Case>{{"1", "00001", true},
                                           {"    1", "1    ", true},
                                           {" 0001", "1", true},
                                           {"12345", "12345", true},
                                           {"1", "10", false},
                                           {"00010", "1", false},
                                           {"2X", "2", false},
                                           {"2X", " 2X  ", true},
                                           {"", "0", false},
                                           {"     ", "", true}}) {
        EXPECT_EQ(sameWholeNumber(c.a, c.b), c.same) << '"' << c.a << "\" and \"" << c.b << '"';
        EXPECT_EQ(sameWholeNumber(c.b, c.a), c.same) << '"' << c.b << "\" and \"" << c.a << '"';
    }
}

// The filter lets through the records of one number in whatever form each holds it, and
// a number's text that is none (a quote, "2X") builds a sound filter that takes it alone.
TEST(CarriedNumbers, TheFilterOfANumberTakesItsRecordsInEveryForm) {
    testsupport::TempDir dir;
    const std::string path = dir.file("OBJEKTE.DBF");
    dbf::Table::create(path, {{"PERSNR", 'C', 5, 0}});
    const std::vector<std::string> stored = {"1", "00001", "    1", "10", "2X", "2", "'2\"", ""};
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(path, "", dbf::OpenMode::Exclusive));
    for (const std::string& s : stored) {
        a.appendBlank();
        a.fieldPut("PERSNR", xb::Value(s));
    }
    struct Case {
        const char* number;
        std::vector<std::string> taken;
    };
    for (const Case& c : {Case{"1", {"1", "00001", "    1"}}, Case{"00001", {"1", "00001", "    1"}},
                          Case{"2X", {"2X"}}, Case{"2", {"2"}}, Case{"'2\"", {"'2\""}}, Case{"3", {}}}) {
        a.setFilter(sameWholeNumberFilter("persnr", c.number));
        std::vector<std::string> taken;
        for (a.goTop(); !a.eof(); a.skip()) taken.push_back(xb::rtrim(a.fieldGet("PERSNR").text()));
        EXPECT_EQ(taken, c.taken) << c.number;
    }
}

TEST(CarriedNumbers, EveryNumberALiveRecordHoldsAndNoOther) {
    testsupport::TempDir dir;
    const std::string path = dir.file("CARRIER.DBF");
    dbf::Table::create(path, {{"NAME", 'C', 10, 0}, {"NR", 'N', 12, 1}});
    {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(path, "", dbf::OpenMode::Exclusive));
        for (const Stored& s : kStored) {
            a.appendBlank();
            a.fieldPut("NR", xb::Value(s.number, 1));
            if (s.deleted) a.deleteRecord();
        }
        a.close();
    }
    const CarriedNumbers carried = carriedNumbers(path, "NR", 0);
    ASSERT_TRUE(carried);
    for (const Stored& s : kStored) EXPECT_EQ(carried->count(s.number), s.deleted ? 0u : 1u) << s.number;
    for (const double n : kNotStored) EXPECT_EQ(carried->count(n), 0u) << n;
}

}  // namespace
}  // namespace veq

// A carrier asked through its index by the number, where the engine proves the index to
// match its table (dbf/provenindex.h), answers as its whole read does, for a number in
// every form its field can take; where the proof fails (the table written past its index
// after the note, the index put back from an older copy, a record filed under its
// neighbour's key) the table is read whole, and the number it carries is still found.
namespace proof {

// PERSNR as the receivables hold it, in every form a text field of five can take: blanks
// before, leading zeros, a sign, a point, letters after, digits cut by a blank; the
// record of 140 deleted.
constexpr const char* kForms[] = {"110", "  111", "00112", " 0113", "+114", "115.0", "116A", "11 7", "",
                                  "ABC", "12.5", "-13",   "99999", "1",     "140",  "  ",   "1241", "124X"};
constexpr std::uint32_t kDeleted = 15;  // "140"

struct CarrierProof : ::testing::Test {
    test::Installation inst{"/var/tmp"};
    std::filesystem::path fakt = inst.folder("FAKT");
    std::string table = test::catalogueFile(fakt, "FORD").string(), index = (fakt / "ford.ntx").string();

    CarrierProof() {
        os::testing::stampGranularityNanos = 0;  // exact stamps: a walk just made is noted
        g<Folders>().faktpfad = inst.driveFolder("FAKT");
        std::vector<test::Row> rows;
        int n = 0;
        for (const char* nr : kForms)
            rows.push_back({{"PERSNR", xb::Value(std::string(nr))}, {"RNR", xb::Value("R" + std::to_string(++n))}});
        test::makeCatalogueTable(fakt, "FORD", rows);
        withIndexes([](dbf::WorkArea& a) {
            a.goTo(kDeleted);
            a.deleteRecord();
        });
    }
    ~CarrierProof() override { os::testing::stampGranularityNanos = -1; }

    // The table held alone with every index of the catalogue's, as the reorganisation
    // holds it: each walked, noted at the close.
    void withIndexes(const std::function<void(dbf::WorkArea&)>& change) {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "FORD", dbf::OpenMode::Exclusive));
        for (const testsupport::IndexFile& ix : test::catalogueIndexFiles(*findTable("FORD")))
            a.addIndex((fakt / ix.file).string());
        change(a);
        a.close();
    }
    bool proven() {
        const std::unique_ptr<dbf::Table> t = dbf::Table::tryOpen(table, dbf::OpenMode::ReadOnly);
        return t && dbf::ProvenIndex::of(*t, index) != nullptr;
    }
    // Every number up to 200 and a few past: the carrier's answer and the whole read's.
    void expectAnswersAsTheWholeRead() {
        const CarriedNumbers whole = carriedNumbers(table, "PERSNR", 0);
        ASSERT_TRUE(whole);
        PersonNumberCarriers carriers(NumberKind::Customer);
        std::vector<double> asked;
        for (int n = 1; n <= 200; ++n) asked.push_back(n);
        for (double n : {1240.0, 1241.0, 12410.0, 99998.0, 99999.0, 100000.0}) asked.push_back(n);
        for (double n : asked)
            EXPECT_EQ(carriers.carrier(n).carrier, whole->count(n) ? "einer Forderung" : "") << "number " << n;
    }
};

TEST_F(CarrierProof, TheProvenIndexAnswersAsTheWholeReadForEveryForm) {
    ASSERT_TRUE(proven()) << "the index walked at the exclusive open is noted as matching";
    expectAnswersAsTheWholeRead();
    const CarriedNumbers whole = carriedNumbers(table, "PERSNR", 0);
    for (double n : {110.0, 111.0, 112.0, 113.0, 114.0, 115.0, 116.0, 11.0, 99999.0, 1.0, 1241.0, 124.0})
        EXPECT_EQ(whole->count(n), 1u) << n;
    EXPECT_EQ(whole->count(140), 0u) << "a deleted record carries nothing";
}

// Each number asked before the damage too, so that what the questions keep for the
// next proposal meets it.
TEST_F(CarrierProof, WhereNothingProvesTheIndexTheNumberItMissesIsFound) {
    // A record changed to carry `number`, the table then held alone again: noted.
    const auto carrying = [](CarrierProof& f, std::uint32_t recno, const char* number) {
        f.withIndexes([&](dbf::WorkArea& a) {
            a.goTo(recno);
            a.fieldPut(testsupport::fieldPass(), "PERSNR", xb::Value(std::string(number)));
        });
        f.withIndexes([](dbf::WorkArea&) {});  // changed in that session: walked and noted in this one
        ASSERT_TRUE(f.proven());
    };
    std::string older;
    struct Case {
        const char* what;
        double carried;  // the number only the table holds
        std::function<void(CarrierProof&)> before, damage;
    };
    const Case cases[] = {
        {"the table written past its index after the note", 150, [](CarrierProof&) {},
         [](CarrierProof& f) { testsupport::rewriteWithoutIndex(f.table, 1, "PERSNR", xb::Value(std::string("150"))); }},
        {"the index swapped for an older copy", 160,
         [&](CarrierProof& f) {
             older = testsupport::readFile(f.index);
             carrying(f, 2, "160");
         },
         [&](CarrierProof& f) { testsupport::writeFile(f.index, older); }},
        {"a record filed under its neighbour's key", 170, [&](CarrierProof& f) { carrying(f, 7, "170"); },
         [](CarrierProof& f) { testsupport::fileEntryUnder(f.index, 7, 6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before(*this);
        expectAnswersAsTheWholeRead();
        c.damage(*this);
        EXPECT_FALSE(proven());
        EXPECT_EQ(PersonNumberCarriers(NumberKind::Customer).carrier(c.carried).carrier, "einer Forderung");
        expectAnswersAsTheWholeRead();
        withIndexes([](dbf::WorkArea&) {});  // walked, mended where it must be, noted again
        ASSERT_TRUE(proven());
    }
}

}  // namespace proof
