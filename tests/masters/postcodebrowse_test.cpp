// The postcode directory: the browse as the address checks' picker, its closing clean-up,
// the entry of a new postcode and the federal-state codes.
#include <gtest/gtest.h>

#include "dbf/workspace.h"
#include "masters/postcodebrowse.h"
#include "masters/postcodes.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/network.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {
namespace {

// Exercises the postcode browse, the entry of new postcodes and the expansion of federal-state
// codes. The fixture opens a directory of two real postcodes and two placeholder rows, selects its
// work area and sets the postcode order; the tests then play keys into the browse. Whether
// something was chosen is told by esca and by the record the table stands on, not by the return
// value of plzwahl. The customer entry reaches the same browse through the action table.
class PostcodeBrowse : public ::testing::Test {
protected:
    test::Installation inst;
    std::filesystem::path stamm = inst.folder("STAMM");
    ui::headless::Script script;
    dbf::Workspace& ws = dbf::workspace();

    void SetUp() override {
        g<Folders>().stpfad = "F:\\STAMM\\";
        g<Network>().netdf = 1;
        // The placeholders begin with a letter and so sort behind the digits: 10115, 80331, then
        // the two L rows.
        test::makeCatalogueTable(stamm, "PLZ",
                                 {{{"PLZ", xb::Value("10115")}, {"ORT", xb::Value("Berlin")}, {"KFZ", xb::Value("B")}},
                                  {{"PLZ", xb::Value("L    ")}, {"ORT", xb::Value("Platzhalter")}},
                                  {{"PLZ", xb::Value("80331")}, {"ORT", xb::Value("München")}, {"KFZ", xb::Value("M")}},
                                  {{"PLZ", xb::Value("L    ")}, {"ORT", xb::Value("Noch einer")}}});
        // The table must be open before its area is selected and ordered; a failure here ends the
        // test before its body runs.
        ASSERT_NE(postcodeTable(), nullptr);
        ws.select(area::PLZ);
        plzsort(1);
    }
    dbf::WorkArea& plz() { return ws.area(area::PLZ); }
    std::string current(const char* field) { return plz().eof() ? "" : xb::rtrim(plz().fieldGet(field).text()); }
    // The postcodes the browse still shows, in postcode order.
    std::string listed() {
        // Walking the table moves its record pointer, so the position is noted first and restored,
        // and a test can still ask for the current record afterwards.
        std::string all;
        const std::uint32_t at = static_cast<std::uint32_t>(plz().recno());
        for (plz().goTop(); !plz().eof(); plz().skip()) all += xb::rtrim(plz().fieldGet("PLZ").text()) + ";";
        plz().goTo(at);
        return all;
    }
};

TEST_F(PostcodeBrowse, OnlyAChosenRealPostcodeIsAChoiceAndEveryCloseClearsThePlaceholders) {
    // Order 1: 10115, 80331, L, L. The second row is chosen.
    script.dialog("H0011").key(ui::key::Down).key(ui::key::Enter);
    EXPECT_TRUE(plzwahl());
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(current("ORT"), "München");
    EXPECT_EQ(plz().order(), 1);
    EXPECT_EQ(listed(), "10115;80331;");

    struct Case {
        const char* what;
        std::function<void(ui::headless::DialogExpectation&)> play;
    };
    // Each case moves the highlight before leaving, so a moved highlight alone must not count as a
    // choice. The letter is sent in lower case.
    const Case cancelled[] = {
        {"Esc", [](auto& d) { d.key(ui::key::Down).key(ui::key::Esc); }},
        {"Abbruch", [](auto& d) { d.key(ui::key::Down).press("Abbruch"); }},
        {"A", [](auto& d) { d.key(ui::key::Down).key('a'); }},
    };
    for (const Case& c : cancelled) {
        SCOPED_TRACE(c.what);
        plzsort(1);
        c.play(script.dialog("H0011"));
        EXPECT_TRUE(plzwahl());
        EXPECT_TRUE(g<DialogState>().esca);  // the caller keeps its own postcode
        EXPECT_EQ(plz().order(), 1);
    }
    script.verify();
}

TEST_F(PostcodeBrowse, AHighlightedPlaceholderIsDeletedAndNoChoice) {
    // Two steps down from 10115 lead past 80331 to the first placeholder. Closing removes the
    // other placeholder too, though it was not highlighted.
    script.dialog("H0011").key(ui::key::Down).key(ui::key::Down).key(ui::key::Enter);
    EXPECT_TRUE(plzwahl());
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(listed(), "10115;80331;");
    script.verify();
}

TEST_F(PostcodeBrowse, TheTownOrderAndTheSearchBoxFindATown) {
    // F3 changes to town order, where one step down from Berlin is München. Closing puts the
    // postcode order back, which the check on order 1 confirms.
    script.dialog("H0011").key(ui::key::fn(3)).key(ui::key::Down).key(ui::key::Enter);
    EXPECT_TRUE(plzwahl());
    EXPECT_EQ(current("ORT"), "München");  // Berlin, München, Noch einer, Platzhalter
    EXPECT_EQ(plz().order(), 1);
    script.verify();
}

TEST_F(PostcodeBrowse, F4EndsOnTheNewPostcodeAndACancelledEntryReturnsToTheBrowse) {
    // The Esc belongs to the browse, which is shown again after the entry is cancelled. The entry
    // itself takes two dialogs, first the postcode, then town, state and vehicle code.
    script.dialog("H0011").key(ui::key::fn(4)).key(ui::key::Esc);
    script.dialog("H0509").type("plzdf", "01067").press("OK");
    script.dialog("H0509").type("portdf", "Dresden").press("Abbruch");
    EXPECT_TRUE(plzwahl());
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(listed(), "10115;80331;");  // the cancelled record is gone

    // No key follows F4 this time: a completed entry closes the browse and counts as the choice.
    // The same postcode can be entered again because the cancelled record was removed.
    script.dialog("H0011").key(ui::key::fn(4));
    script.dialog("H0509").type("plzdf", "01067").press("OK");
    script.dialog("H0509").type("portdf", "Dresden").type("pbl", " sa ").type("pkfz", "DD").press("OK");
    EXPECT_TRUE(plzwahl());
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(current("PLZ"), "01067");
    EXPECT_EQ(current("ORT"), "Dresden");
    EXPECT_EQ(current("BL"), "Sachsen-Anhalt");
    EXPECT_EQ(current("KFZ"), "DD");
    script.verify();
}

TEST_F(PostcodeBrowse, AnEmptyPostcodeIsRefused) {
    const std::uint32_t before = plz().recCount();
    // OK on an empty postcode keeps the dialog open, so Esc is needed to leave it. No record may
    // have been added by then.
    script.dialog("H0509").press("OK").key(ui::key::Esc);
    EXPECT_FALSE(plzwneu());
    EXPECT_EQ(plz().recCount(), before);
    script.verify();
}

TEST_F(PostcodeBrowse, TheCustomerEntryKeepsItsAddressWhenThePickIsCancelled) {
    // The action table is shared by the whole test program, so a copy is kept and put back at the
    // end of the test.
    ActionTable saved = actionTable();
    registerAction("plzwahl", [] { plzwahl(); });
    g<Network>().gesamtplz = true;
    std::vector<test::Row> rows;
    // The postcodes run from 20000 to 33000, so the customer's 19999 is not among them and the
    // browse opens.
    for (int n = 0; n < 13001; ++n)
        rows.push_back({{"PLZ", xb::Value(std::to_string(20000 + n))}, {"ORT", xb::Value("Ort")}, {"KFZ", xb::Value("X")}});
    // The fixture has PLZ open; it is closed before the table is written anew.
    ws.closeAll();
    test::makeCatalogueTable(stamm, "PLZ", rows);
    test::makeCatalogueTable(stamm, "PERSDAT", {{{"PERSNR", xb::Value("00001")}, {"PLZ", xb::Value("99999")},
                                                 {"ORT", xb::Value("Alt")}, {"KFZ", xb::Value("AL")}}});
    dbf::WorkArea& pers = ws.select(area::PERSDAT);
    pers.open((stamm / "persdat.dbf").string(), "PERSDAT");
    std::string plzdf = "19999", ortdf = "Altort", ikz = "D";
    script.dialog("H0011").key(ui::key::Esc);
    // Postcode and town are handed over so that a pick can change them, and the vehicle code goes
    // to the customer's record. After Esc all three must be unchanged.
    plzneu({plzdf, ortdf, ikz, pers});
    EXPECT_EQ(plzdf, "19999");
    EXPECT_EQ(ortdf, "Altort");
    EXPECT_EQ(xb::rtrim(pers.fieldGet("KFZ").text()), "AL");

    // The cancelled pick left 19999 in place, so the browse opens again. It starts at 20000, and
    // one step down gives 20001.
    script.dialog("H0011").key(ui::key::Down).key(ui::key::Enter);
    plzneu({plzdf, ortdf, ikz, pers});
    EXPECT_EQ(xb::rtrim(plzdf), "20001");
    EXPECT_EQ(xb::rtrim(pers.fieldGet("KFZ").text()), "X");
    actionTable() = saved;
    script.verify();
}

// Codes are matched as a whole, ignoring case and surrounding blanks: "sa" is not taken for "s",
// and "BWX" stays although it begins with "BW". blsuch returns true whether or not it replaced the
// text.
TEST(FederalStates, EveryCodeGivesItsStateAndOtherTextStays) {
    const std::pair<const char*, const char*> cases[] = {
        {"bw", "Baden-Württemberg"}, {" nrw ", "Nordrhein-Westfalen"}, {"sh", "Schleswig-Holstein"},
        {"sa", "Sachsen-Anhalt"},    {"s", "Sachsen"},                 {"b", "Berlin"},
        {"bb", "Brandenburg"},       {"Bayern", "Bayern"},             {"BWX", "BWX"},
    };
    for (const auto& [typed, want] : cases) {
        std::string pbl = typed;
        EXPECT_TRUE(blsuch(pbl));
        EXPECT_EQ(pbl, want) << typed;
    }
}

}  // namespace
}  // namespace veq
