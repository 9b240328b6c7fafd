/*
 * Drives perssuches() through a scripted dialog against a table of four records, then checks the
 * record the work area stands on and the key left in the session's suchstring. open() builds the
 * table with three index orders, search() sets the key type and confirms a typed entry, and text()
 * reads the record found. Session and DialogState are globals, so a supplier or selection set by a
 * test still holds for its later searches.
 */
#include <gtest/gtest.h>

#include "lookup/perssuches.h"
#include "state/dialogstate.h"
#include "state/session.h"
#include "ui/keys.h"
#include "utility_support.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

class Perssuches : public ::testing::Test {
protected:
    test::Installation inst;
    dbf::Workspace& ws = dbf::workspace();
    ui::headless::Script script;
    fs::path daten = inst.folder("DATEN");

    void SetUp() override {
        g<Session>().browsetitel = "Lieferer";
        g<DialogState>().wnr9 = "H0710";
    }
    // A table with a text key, a number key and a date-text key, opened under `alias`.
    dbf::WorkArea& open(const std::string& alias) {
        test::makeTable(daten / "liste.dbf",
                        {{"TEXT", 'C', 15, 0}, {"NR", 'N', 5, 0}, {"DATUM", 'D', 8, 0}},
                        {{xb::Value("XYABC"), xb::Value(50, 0), xb::Value(xb::Date::fromYmd(2026, 12, 20))},
                         {xb::Value("AB12"), xb::Value(7, 0), xb::Value(xb::Date::fromYmd(2026, 12, 16))},
                         {xb::Value("ABC"), xb::Value(123, 0), xb::Value(xb::Date::fromYmd(2025, 1, 1))},
                         {xb::Value("MEIER"), xb::Value(300, 0), xb::Value(xb::Date::fromYmd(2027, 1, 1))}},
                        {{"t.ntx", "upper(text)"}, {"n.ntx", "nr"}, {"d.ntx", "dtos(datum)"}});
        dbf::WorkArea& a = ws.select(17);
        a.open((daten / "liste.dbf").string(), alias);
        // The order numbers follow this sequence: 1 is the text key, 2 the number, 3 the date. The
        // tests pass these numbers to setOrder().
        for (const char* n : {"t.ntx", "n.ntx", "d.ntx"}) a.addIndex((daten / n).string());
        return a;
    }
    void search(const std::string& stype, const std::string& entry) {
        g<Session>().stype = stype;
        // The answers are queued before the call, because perssuches() runs its dialog to the end
        // before it returns.
        script.dialog("Lieferer").type("suchstring", entry).key(ui::key::Enter);
        EXPECT_TRUE(perssuches());
    }
    std::string text(dbf::WorkArea& a) { return xb::rtrim(a.fieldGet("TEXT").text()); }
};

TEST_F(Perssuches, TextKeysAreTrimmedAndUpperCase) {
    dbf::WorkArea& a = open("LISTE");
    search("C", "abc");
    EXPECT_EQ(text(a), "ABC");
    EXPECT_EQ(g<Session>().suchstring, xb::Value("ABC"));
    search("C", "");
    EXPECT_EQ(text(a), "AB12");  // the empty key: the first record of the order
    search("C", "n");
    EXPECT_EQ(text(a), "XYABC");  // soft: the next greater key
    search("C", "zz");
    EXPECT_TRUE(a.eof());
    g<Session>().lkz = "AB";
    // With type "LT" the supplier goes in front of the entry: "AB" and "12" give the key "AB12".
    search("LT", "12");
    EXPECT_EQ(g<Session>().suchstring, xb::Value("AB12"));
    EXPECT_EQ(text(a), "AB12");
}

TEST_F(Perssuches, ArticleSearchPutsTheSupplierInFront) {
    dbf::WorkArea& a = open("ARTIKEL");
    g<Session>().lkz = "XY";
    g<DialogState>().auswahl1 = 5;
    search("C", "abc");
    EXPECT_EQ(g<Session>().suchstring, xb::Value("XYABC"));
    EXPECT_EQ(text(a), "XYABC");
    // The supplier "XY" is still set here, so the selection alone decides that the key stays
    // "ABC".
    g<DialogState>().auswahl1 = 3;
    search("C", "abc");
    EXPECT_EQ(g<Session>().suchstring, xb::Value("ABC"));
}

TEST_F(Perssuches, NumbersAndDates) {
    dbf::WorkArea& a = open("LISTE");
    a.setOrder(2);
    search("N", "123");
    EXPECT_EQ(a.fieldGet("NR").number(), 123);
    a.setOrder(3);
    // The two-digit year is read as 2026 and the key takes the form of dtos(), "20261216", which
    // is the date in record AB12.
    search("S", "16.12.26");
    EXPECT_EQ(g<Session>().suchstring, xb::Value("20261216"));
    EXPECT_EQ(text(a), "AB12");
}

TEST_F(Perssuches, CancelLeavesTheRecordAndTheCallersResult) {
    dbf::WorkArea& a = open("LISTE");
    // The last record of the text order is XYABC. Changing to order 2 must not move the area off
    // it.
    a.goBottom();
    g<Session>().stype = "L1";
    g<DialogState>().esca = false;
    script.dialog("Lieferer").key(ui::key::Esc);
    EXPECT_TRUE(perssuches());
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(a.order(), 2);  // switched for the supplier name, also when cancelled
    EXPECT_EQ(text(a), "XYABC");
    script.verify();
}

}  // namespace
}  // namespace veq
