// A customer's records found by his number through an index (common/numberrecords.h):
// every record that writes his number in any form, none of another customer's, and only
// his records read where the table has an order by the number.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/numbercarriers.h"
#include "common/numberrecords.h"
#include "dbf/workspace.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "tables/catalogue.h"
#include "state/areas.h"
#include "xb/number.h"
#include "xb/text.h"
#include "xb/value.h"

namespace veq {
namespace {

// Every text of five places from blanks, zeros, ones, twos and a letter: each is a form
// of the number exactly where sameWholeNumber says so.
TEST(NumberRecords, TheStoredFormsAreEveryTextTheComparisonTakesForTheNumber) {
    const std::string alphabet = " 012X";
    std::vector<std::string> texts;
    for (int code = 0; code < 5 * 5 * 5 * 5 * 5; ++code) {
        std::string t;
        for (int c = code, k = 0; k < 5; ++k, c /= 5) t += alphabet[static_cast<std::size_t>(c % 5)];
        texts.push_back(t);
    }
    for (const char* number : {"1", "00001", "    1", "12", "10", "0", "00000", "12012", "2X", " 2X ", "X", "120000"}) {
        SCOPED_TRACE(number);
        const std::vector<std::string> forms = storedFormsOf(number, 5);
        const std::set<std::string> given(forms.begin(), forms.end());
        EXPECT_EQ(given.size(), forms.size()) << "a form given twice";
        std::set<std::string> meant;
        for (const std::string& t : texts)
            if (sameWholeNumber(t, number)) meant.insert(t);
        for (const std::string& f : forms) EXPECT_TRUE(sameWholeNumber(f, number)) << '"' << f << '"';
        for (const std::string& t : meant) EXPECT_EQ(given.count(t), 1u) << "missing \"" << t << '"';
    }
    EXPECT_TRUE(storedFormsOf("     ", 5).empty());
    EXPECT_TRUE(storedFormsOf("123456", 5).empty());
}

// Counts the records a walk moves through.
struct Moves : dbf::Observer {
    std::size_t count = 0;
    void notify(dbf::WorkArea&, dbf::Notice what) override {
        if (what == dbf::Notice::Moved || what == dbf::Notice::MovedTop || what == dbf::Notice::MovedBottom) ++count;
    }
};

class CustomersReceivables : public ::testing::Test {
protected:
    test::Installation inst;
    std::filesystem::path fakt = inst.folder("FAKT");
    dbf::Workspace& ws = dbf::workspace();
    // Customer 1's receivables in four forms of his number, his neighbours' (10, 11, 100,
    // "1X") and many of other customers.
    const std::vector<std::pair<std::string, std::string>> his = {
        {"    1", "R0004"}, {"1    ", "R0001"}, {"00001", "R0003"}, {" 01  ", "R0002"}, {"    1", "R0005"}};
    static constexpr int kOthers = 3000;

    CustomersReceivables() {
        std::vector<test::Row> rows;
        for (const auto& [persnr, rnr] : his) rows.push_back({{"PERSNR", xb::Value(persnr)}, {"RNR", xb::Value(rnr)}});
        for (const char* near : {"10", "00011", "  100", "1X", "0001X"})
            rows.push_back({{"PERSNR", xb::Value(near)}, {"RNR", xb::Value("N")}});
        for (int n = 0; n < kOthers; ++n)
            rows.push_back({{"PERSNR", xb::Value(xb::str(1000 + n % 900, 5, 0))}, {"RNR", xb::Value(xb::str(n, 6, 0))}});
        test::makeCatalogueTable(fakt, "FORD", rows);
    }
    dbf::WorkArea& open(bool withIndexes) {
        dbf::WorkArea& f = ws.select(area::FORD);
        f.open((fakt / "ford.dbf").string(), "FORD");
        if (withIndexes) f.addIndex((fakt / "ford.ntx").string());
        return f;
    }
    std::vector<std::string> invoicesOf(dbf::WorkArea& f, int order, const std::string& number) {
        std::vector<std::string> out;
        eachRecordOfNumber(f, order, "PERSNR", number, [&f, &out] {
            out.push_back(xb::alltrim(f.fieldGet("RNR").text()));
            return true;
        });
        return out;
    }
};

TEST_F(CustomersReceivables, EveryFormOfHisNumberIsFoundInTheOrderOfTheRestOfTheKey) {
    dbf::WorkArea& f = open(true);
    f.setOrder(0);
    for (const char* asked : {"1", "00001", "    1"}) {
        SCOPED_TRACE(asked);
        EXPECT_EQ(invoicesOf(f, kReceivablesByCustomer, asked),
                  (std::vector<std::string>{"R0001", "R0002", "R0003", "R0004", "R0005"}));
        EXPECT_EQ(f.order(), 0) << "the area's order is left as it was";
    }
    EXPECT_EQ(invoicesOf(f, kReceivablesByCustomer, "1X"), (std::vector<std::string>{"N"}));
    EXPECT_EQ(invoicesOf(f, kReceivablesByCustomer, "11"), (std::vector<std::string>{"N"}));
    EXPECT_TRUE(invoicesOf(f, kReceivablesByCustomer, "     ").empty());
}

TEST_F(CustomersReceivables, ThroughTheOrderOnlyHisRecordsAreRead) {
    dbf::WorkArea& f = open(true);
    Moves moves;
    f.addObserver(&moves);
    EXPECT_EQ(invoicesOf(f, kReceivablesByCustomer, "1").size(), his.size());
    // A seek for each form of "1" (fifteen), a step past each form's last record, a move
    // to each record handed over and the one that leaves the area at eof.
    EXPECT_LE(moves.count, 15 + his.size() * 3 + 1) << "read " << moves.count << " records of " << kOthers;
    f.removeObserver(&moves);
}

TEST_F(CustomersReceivables, WithoutAnOrderByTheNumberTheTableIsReadWhole) {
    dbf::WorkArea& f = open(false);
    std::vector<std::string> found = invoicesOf(f, kReceivablesByCustomer, "1");
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"R0001", "R0002", "R0003", "R0004", "R0005"}));
    dbf::WorkArea& indexed = open(true);
    indexed.addIndex((fakt / "fordrnr.ntx").string());
    // An order keyed by another field is no order by the number: read whole as well.
    found = invoicesOf(indexed, 2, "00001");
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"R0001", "R0002", "R0003", "R0004", "R0005"}));
}

TEST_F(CustomersReceivables, TheWalkStopsWhenAsked) {
    dbf::WorkArea& f = open(true);
    int handed = 0;
    EXPECT_EQ(eachRecordOfNumber(f, kReceivablesByCustomer, "PERSNR", "1", [&handed] { return ++handed < 2; }), 2u);
    EXPECT_FALSE(f.eof());
    EXPECT_EQ(xb::alltrim(f.fieldGet("RNR").text()), "R0002");
}

}  // namespace
}  // namespace veq
