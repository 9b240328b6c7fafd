// The address of the one-off note by number, from the list or as a free name.
#include "lookup/padatsuch.h"

#include "lookup/lookup_fixture.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/session.h"

namespace veq::test {
namespace {

// Runs padatsuch against a KANFRAGE table of one record and compares what it wrote there through
// note(). SetUp opens that table and then selects VORDAT again, the area a call has to leave
// selected. The script stands in for the user, so a window's steps are queued before the call that
// opens it.
class PadatsuchTest : public LookupTest {
protected:
    ui::headless::Script script;

    void SetUp() override {
        LookupTest::SetUp();
        const dbf::Structure note = {{"LINK", 'C', 1, 0},    {"PERSNR", 'C', 5, 0},   {"KURZNAME", 'C', 15, 0},
                                     {"NAME", 'C', 45, 0},   {"VORNAME", 'C', 20, 0}, {"ADR1", 'C', 56, 0},
                                     {"ADR2", 'C', 56, 0},   {"ADR3", 'C', 35, 0},    {"ADR4", 'C', 50, 0},
                                     {"ADR5", 'C', 50, 0},   {"PLZ", 'C', 8, 0},      {"IKZ", 'C', 3, 0},
                                     {"ORT", 'C', 35, 0},    {"TELEFON", 'C', 16, 0}, {"FAX", 'C', 16, 0}};
        testsupport::makeTableByName(inst.folder("LISTEN") / "kanfrage.dbf", note, {{{"LINK", "1"}}});
        ws.select(area::KANFRAGE);
        ASSERT_TRUE(netopen("KANFRAGE", "E", 0, 0, g<Folders>().alpfad));
        ws.current().goTop();
        ws.select(area::VORDAT);
        // A known text in text1 shows whether a call touched it: a number on file leaves it alone,
        // a pick from the list replaces it.
        g<DocumentContext>().text1 = "Eingabe leer öffnet das Suchfenster Kunden";
    }
    std::string note(const char* field) { return xb::alltrim(ws.area(area::KANFRAGE).fieldGet(field).text()); }
};

TEST_F(PadatsuchTest, ANumberOnFileIsTakenAtOnce) {
    g<LookupState>().cpersnrdf = "10002";
    EXPECT_EQ(padatsuch("10002"), "10002");
    EXPECT_EQ(note("PERSNR"), "10002");
    EXPECT_EQ(note("ADR1"), "Bauer GmbH");
    EXPECT_EQ(note("ORT"), "Aalen");
    EXPECT_EQ(note("NAME"), "Bauer GmbH");
    EXPECT_EQ(g<DocumentContext>().text1, "Eingabe leer öffnet das Suchfenster Kunden");
    EXPECT_EQ(ws.selected(), area::VORDAT);

    // With "L" the suppliers are searched, and letters behind the number do no harm: "2abc" finds
    // Rexel GmbH.
    g<LookupState>().cfaktart = "L";
    padatsuch("2abc");
    EXPECT_EQ(note("ADR1"), "Rexel GmbH");
}

TEST_F(PadatsuchTest, EmptyOrUnknownOpensTheListAndACancelChangesNothing) {
    script.dialog("Auswahl des Kunden für diese Eingabe")
        .check([&](ui::Dialog&) {
            EXPECT_EQ(customers().order(), 2);
            EXPECT_EQ(persnr(customers()), "10002");
        })
        .chooseRow("oBrowse", 3)
        .key(key::Enter);
    padatsuch("     ");
    EXPECT_EQ(note("PERSNR"), "10003");
    EXPECT_EQ(g<Session>().persnrdf, 10003);
    // ZIEGLER has 7 letters: 8 spaces fill it to 15, the width of KURZNAME, and 30 more make 45
    // characters.
    EXPECT_EQ(g<DocumentContext>().text1, "ZIEGLER" + std::string(8 + 30, ' '));

    // The cursor is moved to another row before Esc, so a cancel that took the current row would
    // show up as a number other than 10003.
    script.dialog("Auswahl des Kunden für diese Eingabe").chooseRow("oBrowse", 1).key(key::Esc);
    padatsuch("10009");
    EXPECT_EQ(note("PERSNR"), "10003");
    EXPECT_EQ(g<Session>().persnrdf, 10003);

    // A later number is found although the list left the short-name order.
    padatsuch("10001");
    EXPECT_EQ(note("ADR1"), "Hans Meier");
}

TEST_F(PadatsuchTest, AFreeNameClearsTheEarlierAddress) {
    padatsuch("10001");
    // "0" and "-5" are names here, not customer numbers, and unlike blank input they open no list.
    // The call with 10001 before the loop fills the address, so the empty fields prove that it was
    // cleared.
    for (const char* name : {"Frau Sommer", "0", "-5"}) {
        SCOPED_TRACE(name);
        padatsuch(name);
        EXPECT_EQ(note("NAME"), name);
        EXPECT_EQ(note("PERSNR"), "");
        EXPECT_EQ(note("ADR1"), "");
        EXPECT_EQ(note("ORT"), "");
        EXPECT_EQ(note("TELEFON"), "");
    }
}

}  // namespace
}  // namespace veq::test
