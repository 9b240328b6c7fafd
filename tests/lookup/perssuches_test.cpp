// The search boxes of the browses and the pickers' key handler.
#include "lookup/perssuches.h"

#include "data/myhandler.h"
#include "data/readgui.h"
#include "lookup/lookup_fixture.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/session.h"
#include "ui/getlist.h"

namespace veq::test {
namespace {

// Every test queues the dialogs it expects, each by its title, before it calls the code that opens
// them, because that call runs the dialogs through to the end.
class SearchBoxTest : public LookupTest {
protected:
    ui::headless::Script script;
};

// The search type decides how the typed text becomes the key: N gives a number, C and L1
// upper-case it, S turns 16.12.2026 into 20261216, and LT puts `lkz` in front, so "12" is sought
// as "AB12".
TEST_F(SearchBoxTest, TheGeneralBoxBuildsTheKeyOfItsSearchType) {
    struct Case {
        const char* stype;
        int order;
        std::string typed;
        xb::Value sought;
    };
    g<Session>().lkz = "AB";
    const std::vector<Case> cases = {
        {"N", 1, "10002", num(10002)},
        {"C", 2, "bau", xb::Value("BAU")},
        {"C", 2, "", xb::Value("")},
        {"LT", 2, "12", xb::Value("AB12")},
        {"S", 3, "16.12.2026", xb::Value("20261216")},
        {"L1", 3, "rex", xb::Value("REX")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stype);
        dbf::WorkArea& a = ws.select(area::PERSDAT);
        a.setOrder(c.order);
        g<Session>().stype = c.stype;
        g<Session>().browsetitel = "Auswahl";
        script.dialog("Auswahl").type("suchstring", c.typed).key(key::Enter);
        EXPECT_TRUE(perssuches());
        EXPECT_EQ(g<Session>().suchstring, c.sought);
        // L1 starts in order 3 and has to end in order 2. It must stay the last case, since the
        // check after the loop relies on the record its search for REX leaves in the customer
        // table.
        if (std::string(c.stype) == "L1") {
            EXPECT_EQ(a.order(), 2);
        }
    }
    EXPECT_EQ(persnr(customers()), "10003") << "ZIEGLER is the first short name from REX on";
}

TEST_F(SearchBoxTest, ACancelledBoxLeavesTheRecordAndThePickersResult) {
    at(customers(), 10003);
    customers().setOrder(2);
    g<Session>().stype = "C";
    g<Session>().browsetitel = "Auswahl";
    // Cleared first, so that the check at the end shows that Esc in the box does not set it.
    g<DialogState>().esca = false;
    script.dialog("Auswahl").key(key::Esc);
    perssuches();
    EXPECT_EQ(persnr(customers()), "10003");
    EXPECT_FALSE(g<DialogState>().esca);
}

// K cases run `perssuches1()` over the customers, L cases `perssuches1A()` over the suppliers. The
// title follows from the table and its order. A search ended with OK returns false, a cancelled
// one true.
TEST_F(SearchBoxTest, CustomerAndSupplierBoxesSeekTheKeyOfTheCurrentOrder) {
    struct Case {
        const char* faktart;
        int order;
        const char* title;
        std::string typed;
        std::string found;  // PERSNR the table stands on
    };
    // The beginning of a key is enough, in either case: "zie" in order 2 lands on 10003, and "73"
    // in order 4 on 10002.
    const std::vector<Case> cases = {
        {"K", 1, "Suche nach Kundennummer (5 Ziffern)", "10002", "10002"},
        {"K", 3, "Suche nach Kundennummer (5 Ziffern)", "10003", "10003"},
        {"K", 2, "Suche nach Kurzname", "zie", "10003"},
        {"K", 5, "Suche nach Ort", "stuttgart", "10001"},
        {"K", 4, "Suche nach PLZ", "73", "10002"},
        {"L", 4, "Suche nach LKZ", "rx", "2"},
        {"L", 5, "Suche nach Ort", "ulm", "2"},
        {"L", 6, "Suche nach Firma", "sone", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.faktart) + std::to_string(c.order));
        dbf::WorkArea& a = ws.select(c.faktart == std::string("K") ? area::PERSDAT : area::LIEFDAT);
        a.setOrder(c.order);
        g<Session>().faktart = c.faktart;
        // Starts as N, so the C found afterwards must have been set by the search, even when it
        // ran over the customer number.
        g<Session>().stype = "N";
        script.dialog(c.title).type("suchwert", c.typed).press("OK");
        EXPECT_FALSE(c.faktart == std::string("K") ? perssuches1() : perssuches1A());
        EXPECT_EQ(xb::alltrim(persnr(a)), c.found);
        EXPECT_EQ(g<Session>().stype, "C");
        EXPECT_EQ(g<DialogState>().wnr, "H0708    ");
    }
    // The last cases left the supplier table selected. The cancelled search needs the customers
    // again, on a record other than the 10003 that is typed.
    ws.select(area::PERSDAT);
    at(customers(), 10001);
    script.dialog("Suche nach Kundennummer (5 Ziffern)").type("suchwert", "10003").key(key::Esc);
    EXPECT_TRUE(perssuches1());
    EXPECT_EQ(persnr(customers()), "10001");
}

TEST_F(SearchBoxTest, SInAConfirmDialogOpensTheSearchBox) {
    at(customers(), 10001);
    customers().setOrder(2);
    g<Session>().stype = "C";
    g<Session>().browsetitel = "Suche";
    // The dialogs are queued in the order they open: 's' opens the search box while "Summen" is
    // still running.
    script.dialog("Summen")
        .key('s')
        .check([&](ui::Dialog& d) {
            // Reached only after the nested box has closed: the customer has moved from 10001 to
            // 10003, and the outer dialog is still open until its own Esc.
            EXPECT_FALSE(d.ended());
            EXPECT_EQ(persnr(customers()), "10003");
        })
        .key(key::Esc);
    script.dialog("Suche").type("suchstring", "zie").key(key::Enter);
    ui::GetList list;
    list.text(1, 1, "Summen");
    list.button(3, 0, "OK", ui::ends(6));
    EXPECT_FALSE(ReadGuiOK(list, "Summen"));
    script.verify();
}

// Answer 6 takes the row, 5 cancels, and 1 leaves the picker open, which is also what a key
// without a meaning such as 'x' gets.
TEST_F(SearchBoxTest, PickerKeys) {
    struct Case {
        int code;
        int answer;
        bool search = false;
        bool esca = false;
    };
    const std::vector<Case> cases = {
        {'S', 1, true}, {'s', 1, true}, {key::F4, 1}, {key::Enter, 6}, {'o', 6},
        {key::Esc, 5, false, true}, {'a', 5, false, true}, {key::fn(10), 1}, {'y', 1}, {'x', 1},
    };
    ui::GetList empty;
    ui::Dialog d(std::move(empty), "Auswahl", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        g<DialogState>().esca = false;
        g<Session>().stype = "C";
        g<Session>().browsetitel = "Suchbox";
        // Only S and s open the box. Leaving it with Esc does not count as cancelling the picker:
        // the answer is 1 and `esca` stays false.
        if (c.search) script.dialog("Suchbox").key(key::Esc);
        EXPECT_EQ(MyHandler({ui::KeyboardEvent, c.code}, d, nullptr), c.answer);
        EXPECT_EQ(g<DialogState>().esca, c.esca);
    }
    script.verify();
    // The kind of event is looked at before the code: Enter would give 6 as a key press, but here
    // it gives 1.
    EXPECT_EQ(MyHandler({ui::ActivateEvent, key::Enter}, d, nullptr), 1);
}

TEST_F(SearchBoxTest, YHandsTheLineToALineCopyAndLeavesTheTableAlone) {
    const dbf::Structure lines = {{"M", 'C', 1, 0}, {"APOS", 'N', 6, 0}, {"ARTSCH", 'C', 15, 0}};
    testsupport::makeTableByName(inst.folder("LISTEN") / "quelle.dbf", lines,
                                 {{{"APOS", num(100)}, {"ARTSCH", "NYM-J 3x1,5"}}},
                                 {{"quelle.ntx", "apos"}});
    ws.select(85);
    ASSERT_TRUE(netopen("QUELLE", "S", 1, 0, g<Folders>().alpfad, {"QUELLE"}));
    ws.current().goTop();
    int taken = 0;
    ui::GetList empty;
    ui::Dialog d(std::move(empty), "Zeilen", {});
    EXPECT_EQ(MyHandler({ui::KeyboardEvent, 'Y'}, d, nullptr), 1);  // no copy runs

    // The hook lives in global state and refers to the local `taken`, so it is taken out again
    // right after the call.
    g<LookupState>().takeLine = [&] { ++taken; };
    EXPECT_EQ(MyHandler({ui::KeyboardEvent, 'y'}, d, nullptr), 1);
    g<LookupState>().takeLine = nullptr;
    EXPECT_EQ(taken, 1);
    // M was not filled when the row was made, so its single blank shows that the key wrote no mark
    // into the table.
    EXPECT_EQ(ws.area(85).fieldGet("M").text(), " ");
}

}  // namespace
}  // namespace veq::test
