// The lookup behind the customer and supplier number fields.
#include "lookup/kdsuchn.h"

#include "lookup/lookup_fixture.h"
#include "state/jobcontext.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/framestate.h"
#include "state/network.h"
#include "state/session.h"

namespace veq::test {
namespace {

class KdsuchnTest : public LookupTest {
protected:
    ui::headless::Script script;
    LookupState& L = g<LookupState>();
    JobContext& J = g<JobContext>();

    void SetUp() override {
        LookupTest::SetUp();
        // Neither name occurs in the tables, so a field that still holds "vorher" was not written
        // by the lookup.
        J.kundenname = "vorher";
        J.kurznamedf = "vorher";
    }
};

// Entries that are settled without a pick from the list, apart from "ab". A stored number fills
// both names. A supplier's code such as RX yields number 2 and the short name but leaves the long
// name alone. 99999 stands for all customers under rechart U and F, and 123 is accepted as a new
// number because stammerf is set.
TEST_F(KdsuchnTest, EntriesTakenAtOnce) {
    struct Case {
        const char* entry;
        const char* foart;
        bool stammerf;
        const char* rechart;
        Lookup outcome;
        double persnrdf;
        std::string kundenname, kurznamedf;
        int order;
    };
    const std::vector<Case> cases = {
        {"10002", "K", false, "X", Lookup::Found, 10002, "Bauer GmbH", "BAUER", 1},
        {"99999", "K", false, "U", Lookup::All, 99999, "vorher", "vorher", 1},
        {"99999", "K", false, "F", Lookup::All, 99999, "vorher", "vorher", 1},
        {"ab", "L", false, "X", Lookup::NotPicked, 0, "vorher", "vorher", 1},  // upper-cased by the field only
        {"RX", "L", false, "X", Lookup::ShortCode, 2, "vorher", "REXEL", 4},
        {"123", "K", true, "X", Lookup::NewNumber, 123, "vorher", "vorher", 1},
        {"2", "L", false, "X", Lookup::Found, 2, "Rexel GmbH", "REXEL", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        L.foart = c.foart;
        g<FrameState>().rechart = c.rechart;
        // The state is shared between the cases, so names and number go back to their starting
        // values; otherwise a value left by one case would pass for the result of the next.
        J.kundenname = J.kurznamedf = "vorher";
        g<Session>().persnrdf = 0;
        // This case alone opens the list, and Esc closes it.
        if (c.outcome == Lookup::NotPicked) script.dialog("Auswahl des Lieferers für diese Eingabe").key(key::Esc);
        EXPECT_EQ(kdsuche(c.entry, c.stammerf), c.outcome);
        EXPECT_EQ(g<Session>().persnrdf, c.persnrdf);
        EXPECT_EQ(g<Session>().faktart, c.foart);
        EXPECT_EQ(xb::alltrim(J.kundenname), c.kundenname);
        EXPECT_EQ(xb::alltrim(J.kurznamedf), c.kurznamedf);
        EXPECT_EQ(ws.current().order(), c.order);
        // The table searched stays selected, and which one that is follows from foart.
        EXPECT_EQ(ws.selected(), c.foart == std::string("L") ? area::LIEFDAT : area::PERSDAT);
    }
    // Both hold the number of the last case, 2.
    EXPECT_EQ(L.rpersnrdf, 2);
    EXPECT_EQ(L.persnrdf1, 2);
}

// Letters open the list by short name, so "mei" stands on 10001. Entries beginning with a digit
// use order 3: "0123" stops at the next number, 10001, while "12AB" and "10009" lie behind the
// last one and give no record. The empty entry starts at the top of the short names, with BAUER.
TEST_F(KdsuchnTest, OtherEntriesOpenTheListInTheirOrder) {
    struct Case {
        const char* entry;
        bool stammerf;
        const char* rechart;
        int order;          // of the list
        std::string first;  // the record the list opens on
    };
    // 99999 appears here with rechart X, where it is an ordinary unknown number and not the entry
    // for all customers.
    const std::vector<Case> cases = {
        {"", false, "X", 2, "10002"},     {"0", true, "X", 3, "10001"},  {"00", false, "X", 2, "10002"},
        {"12AB", false, "X", 3, ""}, {"0123", true, "X", 3, "10001"}, {"99999", false, "X", 3, ""},
        {"mei", false, "X", 2, "10001"},  {"10009", false, "X", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        g<FrameState>().rechart = c.rechart;
        script.dialog("Auswahl des Kunden für diese Eingabe")
            .check([&](ui::Dialog&) {
                // Order and record are checked while the list is open, because the lookup may
                // change both before it returns.
                EXPECT_EQ(customers().order(), c.order);
                EXPECT_EQ(persnr(customers()), c.first);
            })
            .key(key::Esc);
        EXPECT_EQ(kdsuche(c.entry, c.stammerf), Lookup::NotPicked);
        // The entry is kept as typed, also after a cancel.
        EXPECT_EQ(g<Session>().suchstring, xb::Value(c.entry));
    }
}

// The same row is marked both times; Esc or Enter decides. After Esc the number, the search entry,
// the name and the order are those from before the call.
TEST_F(KdsuchnTest, APickInTheListIsTakenACancelChangesNothing) {
    g<Session>().persnrdf = 10001;
    g<DialogState>().persnrsuch = xb::Value("10001");
    script.dialog("Auswahl des Kunden für diese Eingabe").chooseRow("oBrowse", 1).key(key::Esc);
    EXPECT_EQ(kdsuche("BAU", false), Lookup::NotPicked);
    EXPECT_EQ(g<Session>().persnrdf, 10001);
    EXPECT_EQ(g<DialogState>().persnrsuch, xb::Value("10001"));
    EXPECT_EQ(J.kundenname, "vorher");
    EXPECT_EQ(customers().order(), 1);

    // Cleared so that the rate of 7 can come from the picked customer alone.
    g<FirmSettings>().ustzdf = 0;
    script.dialog("Auswahl des Kunden für diese Eingabe").chooseRow("oBrowse", 1).key(key::Enter);
    EXPECT_EQ(kdsuche("BAU", false), Lookup::Picked);
    EXPECT_EQ(g<Session>().persnrdf, 10002);
    EXPECT_EQ(xb::alltrim(J.kundenname), "Bauer GmbH");
    EXPECT_EQ(g<FirmSettings>().ustzdf, 7) << "after a pick the rate is taken whenever none is set";
    EXPECT_EQ(customers().order(), 1);
    EXPECT_EQ(persnr(customers()), "10002");
}

// Typing a stored number brings the customer's rate along under two conditions: the record is new
// and no rate is set. So 0 stays 0 in an old record, becomes 7 in a new one, and a rate of 19 is
// kept.
TEST_F(KdsuchnTest, TheVatRateOfANumberOnlyInANewRecord) {
    struct Case {
        bool neusatz;
        double before, after;
    };
    for (const Case& c : {Case{false, 0, 0}, Case{true, 0, 7}, Case{true, 19, 19}}) {
        J.neusatz = c.neusatz;
        g<FirmSettings>().ustzdf = c.before;
        kdsuche("10002", false);
        EXPECT_EQ(g<FirmSettings>().ustzdf, c.after);
    }
    g<FirmSettings>().ustzdf = 0;
    J.neusatz = true;
    kdsuche("10009", true);
    EXPECT_EQ(g<FirmSettings>().ustzdf, 0) << "a new number takes no rate";
}

// The lookup opens the table itself when it is closed. All nine orders must come with it, since
// the searches switch between them by number. The short name arrives padded to its field width of
// 15.
TEST_F(KdsuchnTest, ATableNotOpenIsOpenedWithItsOrders) {
    customers().close();
    EXPECT_TRUE(kdsuchn("10003", "Q", false));
    EXPECT_TRUE(g<Network>().netstatus);
    EXPECT_EQ(customers().orderCount(), 9);
    EXPECT_EQ(J.kurznamedf, "ZIEGLER        ");
}

// Fields and buttons reach these functions through a text with the call in it, so the names,
// arguments included, must be known to the program exactly as written here.
TEST_F(KdsuchnTest, TheProgramReachesTheLookupByName) {
    for (const char* name : {"detail", "dsgvo", "druckdetail(\"VORDAT\",0)", "druckdetail(\"AVORDAT\",0)", "persdruck()",
                             "persdruck(9)", "persdruck(10)", "persdruck(161)", "padatsuch(cpersnrdf)"})
        EXPECT_TRUE(available(name)) << name;

    // The action reads persnrsuch when it runs, so the entry has to be stored there first.
    g<DialogState>().persnrsuch = xb::Value("10003");
    EXPECT_TRUE(callAction("kdsuchn(persnrsuch,\"Q\",.F.)"));
    EXPECT_EQ(g<Session>().persnrdf, 10003);
    g<DialogState>().persnrsuch = xb::Value("555");
    // .T. in place of .F. lets the unknown number 555 through as a new one, without the list.
    EXPECT_TRUE(callAction("kdsuchn(persnrsuch,\"Q\",.T.)"));
    EXPECT_EQ(g<Session>().persnrdf, 555);
}

}  // namespace
}  // namespace veq::test
