// The customer and supplier list: its variants, what confirming and cancelling hand
// back, the new-record and full-text keys and the hand-overs.
#include "lookup/perssuch.h"

#include "lookup/lookup_fixture.h"
#include "state/jobcontext.h"
#include "os/launcher.h"
#include "state/printoptions.h"
#include "lookup/perscolumns.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/runstate.h"
#include "state/session.h"
#include "ui/browse.h"

namespace veq::test {
namespace {

// Drives perssuch through scripted windows: a test queues the user's keys, calls perssuch, and
// then compares the result with the state left behind. A pick comes back as the number in text
// form, a list left without one as false. The shared state is the selected area, the record and
// order of the list's table, and globals such as persnrdf, esca and bridge3. Customers, suppliers
// or archive are chosen by faktart and the third argument, with mitname switching the name
// columns. Actions registered by the tests take the place of the entry dialogs and the full-text
// search.
class PerssuchTest : public LookupTest {
protected:
    ui::headless::Script script;

    // The list's dialog, with what the test does in it.
    ui::headless::DialogExpectation& list(const std::string& title = "Auswahl des Kunden für diese Eingabe") {
        return script.dialog(title);
    }
    int order(int number) { return ws.area(number).order(); }
};

// Keeps the order of persColumns, so a test can ask for the header at a fixed position.
std::vector<std::string> headers(bool suppliers, bool named) {
    std::vector<std::string> out;
    for (const auto& c : persColumns(suppliers, named)) out.push_back(c.header);
    return out;
}

TEST_F(PerssuchTest, EachVariantHasItsTextsColumnsAndButtons) {
    struct Case {
        const char* name;
        const char* faktart;
        int pselect;
        const char* mitname;
        const char* title;
        const char* helpId;
        std::vector<std::string> buttons;
        std::size_t columns;
    };
    const std::vector<std::string> common = {"OK", "S Suche", "F1 Hilfe", "F2 Nummer ", "F3 Kurzname ", "F4 Ort"};
    // Builds the expected button row: the six common ones, first, Abbruch, the four Shift keys,
    // then second. The customer list with names has F10 to F12 behind the Shift keys, the other
    // variants have theirs before Abbruch. Without names the customers get 6 + 5 + 1 + 4 = 16
    // buttons.
    auto with = [&](std::vector<std::string> first, std::vector<std::string> second) {
        std::vector<std::string> all = common;
        all.insert(all.end(), first.begin(), first.end());
        all.push_back("Abbruch");
        for (const char* h : {"SH F6 Office", "SH F7 Briefvorlage", "SH F8 Mail", "SH F9 Internet"}) all.push_back(h);
        all.insert(all.end(), second.begin(), second.end());
        return all;
    };
    const std::vector<Case> cases = {
        {"customers with names", "K", 9, "J", "Auswahl des Kunden für diese Eingabe", "H0502",
         with({"F5 PLZ", "F6 Straße", "F7 Name", "F8 Vorname", "F9 Telefon  "},
              {"F10 Detail", "F11 Neuer Kunde", "F12 Volltextsuche"}),
         14},
        {"customers", "K", 9, "N", "Auswahl des Kunden für diese Eingabe", "H0502",
         with({"F5 PLZ", "F6 Straße", "F9 Telefon  ", "F10 Detail", "F11 Neuer Kunde"}, {}), 12},
        {"archive with names", "K", 161, "J", "Auswahl des Kunden für diese Eingabe", "H31580",
         with({"F5 PLZ", "F6 Straße", "F7 Name", "F8 Vorname", "F9 Telefon  "}, {}), 14},
        {"archive", "K", 161, " ", "Auswahl des Kunden für diese Eingabe", "H31580",
         with({"F5 PLZ", "F6 Straße", "F9 Telefon  ", "F10 Detail"}, {}), 12},
        {"suppliers, name switch on", "L", 9, "J", "Auswahl des Lieferers für diese Eingabe", "H0603",
         with({"F5 LKZ", "F6 Firma", "F9 Telefon  ", "F10 Detail", "F11 Neuer Lieferer", "F12 Volltextsuche"}, {}),
         13},
    };
    // Two of the cases pass 161 and list the archive, so it has to be open before the loop starts.
    openArchive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g<Session>().faktart = c.faktart;
        g<RunState>().mitname = c.mitname;
        list(c.title)
            .check([&](ui::Dialog& d) {
                // Compares the whole vector, so a changed sequence or a lost trailing space in a
                // caption fails as well as a missing button.
                EXPECT_EQ(buttonCaptions(d), c.buttons);
                EXPECT_EQ(xb::alltrim(g<DialogState>().wnr), c.helpId);
                const ui::Item* b = d.item("oBrowse");
                // On failure ASSERT_NE leaves only this lambda. That keeps the next line from
                // using a null item, while the queued Esc still closes the window.
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(b->source->columns.size(), c.columns);
            })
            .key(key::Esc);
        EXPECT_EQ(perssuch("", 2, c.pselect), xb::Value(false));
        // The name switch has to survive the call, also for the suppliers, whose list offers
        // neither F7 Name nor F8 Vorname although the switch is "J".
        EXPECT_EQ(g<RunState>().mitname, c.mitname);
    }
    EXPECT_EQ(headers(false, true)[8], "Kurzname");
    EXPECT_EQ(headers(false, false)[0], "Firma");
    EXPECT_EQ(headers(true, false)[6], "Straße ");
}

TEST_F(PerssuchTest, SortKeysActOnlyInTheirVariants) {
    struct Case {
        const char* faktart;
        const char* mitname;
        int key;
        int order;  // order of the list's table while the window is open
    };
    // The list opens in order 2, so an expected 2 after F7 means that the key was ignored. F7
    // gives order 8 for customers with names, but stays at 2 without names and for suppliers.
    const std::vector<Case> cases = {
        {"K", "J", key::fn(7), 8}, {"K", "J", key::fn(8), 9}, {"K", "N", key::fn(7), 2}, {"K", "N", key::fn(2), 3},
        {"K", "N", key::fn(4), 5}, {"K", "N", key::fn(9), 7}, {"L", "J", key::fn(7), 2}, {"L", "J", key::fn(5), 4},
        {"L", "J", key::fn(6), 6}, {"K", "N", key::fn(3), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.faktart) + c.mitname + " key " + std::to_string(c.key));
        g<Session>().faktart = c.faktart;
        g<RunState>().mitname = c.mitname;
        // Building a std::string makes this a comparison of text; two const char* would compare
        // addresses.
        const int area = c.faktart == std::string("K") ? area::PERSDAT : area::LIEFDAT;
        list(c.faktart == std::string("K") ? "Auswahl des Kunden für diese Eingabe" : "Auswahl des Lieferers für diese Eingabe")
            .key(c.key)
            .check([&](ui::Dialog&) { EXPECT_EQ(order(area), c.order); })
            .key(key::Enter);
        perssuch("", 2, 9);
        EXPECT_EQ(order(area), 2) << "the caller's order comes back";
    }
}

TEST_F(PerssuchTest, ConfirmHandsBackTheRecordInTheCallersOrder) {
    // The second row by town is Stuttgart, customer 10001. By short name it would be 10001 too, so
    // the title checked at the end is what shows that F4 took effect. The letter o confirms like
    // the OK button.
    list().key(key::fn(4)).chooseRow("oBrowse", 2).key('o');  // by town: Aalen, Stuttgart, Ulm
    EXPECT_EQ(perssuch("", 2, 9), xb::Value("10001"));
    // The order goes back to 2 while the record stays on the customer picked.
    EXPECT_EQ(order(area::PERSDAT), 2);
    EXPECT_EQ(persnr(customers()), "10001");
    // The number is kept three times, as a number in persnrdf and al_persnr and as text in
    // cpersnrdf; later code may read any of them, so they have to agree.
    EXPECT_EQ(g<Session>().persnrdf, 10001);
    EXPECT_EQ(g<LookupState>().cpersnrdf, "10001");
    EXPECT_EQ(g<JobContext>().al_persnr, 10001);
    EXPECT_EQ(ws.selected(), area::PERSDAT);
    // The title still names the sort order after the window has closed.
    EXPECT_NE(g<FrameState>().ctitle.find("Sortierung: Ort"), std::string::npos);
}

TEST_F(PerssuchTest, TheSearchTextOpensTheListAtTheNextKey) {
    list().check([&](ui::Dialog&) { EXPECT_EQ(persnr(customers()), "10003"); }).key(key::Enter);
    EXPECT_EQ(perssuch("X", 2, 9), xb::Value("10003"));  // ZIEGLER is the first short name from X on
}

TEST_F(PerssuchTest, EveryCancelChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(ui::headless::DialogExpectation&)> leave;
    };
    const std::vector<Case> cases = {
        {"Esc", [](auto& e) { e.key(key::Esc); }},
        {"Abbruch", [](auto& e) { e.press("Abbruch"); }},
        {"A", [](auto& e) { e.key('a'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start values that a cancel has to keep: a record other than the row chosen below, and
        // the number 42, which is neither of these customers. esca starts as false, so finding it
        // true afterwards proves that the cancel set it.
        at(customers(), 10002);
        g<Session>().persnrdf = 42;
        g<LookupState>().cpersnrdf = "00042";
        g<DialogState>().esca = false;
        // Has to be a reference: leave adds its key or button to the expectation already held by
        // the script, behind the move to row 3.
        auto& e = list().chooseRow("oBrowse", 3);
        c.leave(e);
        EXPECT_EQ(perssuch("", 2, 9), xb::Value(false));
        EXPECT_EQ(persnr(customers()), "10002");
        // Order 1, in force before the call, comes back, not the 2 passed as an argument.
        EXPECT_EQ(order(area::PERSDAT), 1);
        EXPECT_EQ(g<Session>().persnrdf, 42);
        EXPECT_EQ(g<LookupState>().cpersnrdf, "00042");
        EXPECT_TRUE(g<DialogState>().esca);
    }
}

TEST_F(PerssuchTest, AnEmptyListConfirmedIsNoSelection) {
    // No short name sorts at or after ZZZ, ZIEGLER being the last, so Enter finds no record to
    // take.
    list().key(key::Enter);
    EXPECT_EQ(perssuch("ZZZ", 2, 9), xb::Value(false));
}

TEST_F(PerssuchTest, AnEntryDialogSearchingGetsNoSecondWindow) {
    // With bridge3 set perssuch only searches: it moves to the first match, BAUER for "BAU", and
    // returns the persnrdf it found, as a number and not as text. The empty script record proves
    // that no window opened.
    g<FrameState>().bridge3 = true;
    g<Session>().persnrdf = 77;
    EXPECT_EQ(perssuch("BAU", 2, 9), num(77));
    EXPECT_EQ(g<LookupState>().p_persnrdf, 77);
    EXPECT_EQ(persnr(customers()), "10002");
    EXPECT_TRUE(script.record().empty());
}

TEST_F(PerssuchTest, NewCustomerIsTakenOnceSavedAndNoFlagOutlivesTheList) {
    double proposed = 0;
    bool searchingInside = false;
    // Stands in for the entry dialog and saves a record as that would. The two locals catch what
    // perssuch had set at that moment, since bridge3 is reset by the time it returns.
    registerAction("pdaterf", [&] {
        proposed = g<Session>().persnrdf;
        searchingInside = g<FrameState>().bridge3;
        dbf::WorkArea& a = ws.select(area::PERSDAT);
        a.appendBlank();
        a.fieldPut("PERSNR", xb::Value(std::string("10004")));
        a.fieldPut("KURZNAME", xb::Value(std::string("NEU")));
        a.commit();
        a.unlock();
    });
    // F11 is the only key queued: the saved customer is taken without a further Enter.
    list().key(key::fn(11));
    EXPECT_EQ(perssuch("", 2, 9), xb::Value("10004"));
    // One more than 10003, the highest number on file.
    EXPECT_EQ(proposed, 10004);
    EXPECT_TRUE(searchingInside);
    EXPECT_FALSE(g<FrameState>().bridge3);
    EXPECT_FALSE(g<FrameState>().bridge2);

    // An entry left without saving hands nothing back, and the next list shows again.
    registerAction("pdaterf", [] {});
    list().key(key::fn(11));
    EXPECT_EQ(perssuch("", 2, 9), xb::Value(false));
    // Were bridge3 still set, this call would return without a window and leave the expectation
    // unused. Enter takes the first row by short name, BAUER.
    list().key(key::Enter);
    EXPECT_EQ(perssuch("", 2, 9), xb::Value("10002"));
}

TEST_F(PerssuchTest, F11InTheSupplierListMakesASupplierAndTakesIt) {
    g<Session>().faktart = "L";
    double proposed = 0;
    registerAction("ldaterf", [&] {
        proposed = g<Session>().persnrdf;
        dbf::WorkArea& a = ws.select(area::LIEFDAT);
        a.appendBlank();
        a.fieldPut("PERSNR", xb::Value(std::string("3")));
        a.fieldPut("KURZNAME", xb::Value(std::string("NEU")));
        a.commit();
        a.unlock();
    });
    // F11 has to follow the kind of list. A call of the customer entry fails the test at once,
    // even if the result were right.
    registerAction("pdaterf", [] { ADD_FAILURE() << "the customer entry from the supplier list"; });
    list("Auswahl des Lieferers für diese Eingabe").key(key::fn(11));
    // The number is cut on the right before comparing, as the text handed back may carry the
    // padding of its field.
    EXPECT_EQ(xb::rtrim(perssuch("", 2, 9).text()), "3");
    EXPECT_EQ(proposed, 3);
    script.verify();
}

TEST_F(PerssuchTest, TheArchiveListMakesNoCustomerAndSearchesNoFullText) {
    openArchive();
    registerAction("pdaterf", [] { ADD_FAILURE() << "a new customer from the archive"; });
    // The action is registered under its whole call text, argument included, so the name has to
    // match to the character.
    registerAction("pvollsuch(\"K\")", [] { ADD_FAILURE() << "the full text of the live customers"; });
    list()
        .key(key::fn(11))
        .key(key::fn(12))
        .check([](ui::Dialog& d) { EXPECT_FALSE(d.ended()); })
        .key(key::Esc);
    EXPECT_EQ(perssuch("", 2, area::APERSDAT), xb::Value(false));
    script.verify();
}

TEST_F(PerssuchTest, WithoutTheEntryDialogF11DoesNothingAndItsButtonIsDisabled) {
    // Has to happen before the list opens, so that both the button's condition and the key find no
    // entry dialog.
    actionTable().erase("pdaterf");
    list()
        .check([](ui::Dialog& d) {
            for (auto& it : d.items()) {
                if (it.caption == "F11 Neuer Kunde") {
                    // when() is the condition that enables the button. The F11 key is tried
                    // separately below, since a disabled button alone does not prove that the key
                    // is ignored.
                    EXPECT_FALSE(it.when());
                }
            }
        })
        .key(key::fn(11))
        .key(key::Esc);
    EXPECT_EQ(perssuch("", 2, 9), xb::Value(false));
}

TEST_F(PerssuchTest, FullTextSearchPicksOnTheMasterOrStaysOpen) {
    // The result table of the search: the customer layout in work area 200.
    testsupport::makeTableByName(inst.folder("LISTEN") / "ptemp.dbf", st1(), {{{"PERSNR", "10003"}, {"KURZNAME", "ZIEGLER"}}});
    // Captured by reference, so setting it to false later turns the same registered action into a
    // search without a find.
    bool hits = true;
    registerAction("pvollsuch(\"K\")", [&] {
        // A search without a find goes back to the customers and sets esca. The list has to stay
        // open all the same, which the second half of the test checks.
        if (!hits) {
            ws.select(area::PERSDAT);
            g<DialogState>().esca = true;
            return;
        }
        ws.select(area::PTEMP);
        if (!ws.current().used()) netopen("PTEMP", "S", 0, 0, g<Folders>().alpfad);
        ws.current().goTop();
    });
    // No Enter follows F12: a find closes the list by itself. The hit lies in PTEMP, so perssuch
    // has to look up its number again in PERSDAT and select that area.
    list().key(key::fn(12));
    EXPECT_EQ(perssuch("", 2, 9), xb::Value("10003"));
    EXPECT_EQ(ws.selected(), area::PERSDAT);
    EXPECT_EQ(persnr(customers()), "10003");
    EXPECT_FALSE(g<DialogState>().esca);

    hits = false;
    list().key(key::fn(12)).check([](ui::Dialog& d) { EXPECT_FALSE(d.ended()); }).key(key::Esc);
    EXPECT_EQ(perssuch("", 2, 9), xb::Value(false));
}

// The real hand-overs, from the archive list: each takes the archived customer, never the
// live customer of the same number (10001 is Hans Meier there, "Alte Firma" here).
TEST_F(PerssuchTest, HandOversOfTheArchiveActOnTheArchivedRecord) {
    os::ScopedRecordingLauncher launcher;
    g<Folders>().localpfad = inst.driveFolder("LOCAL");
    g<Folders>().progpfad1 = inst.driveFolder("LOCAL");
    g<Folders>().vorlagenpfad = inst.driveFolder("VORLAGEN");
    table("LOCAL", "PROGRAMM", {{{"LFD", "1"}, {"PROGTYP", "I1"}, {"PROGPFAD", "browser"}}});
    g<PrintOptions>().cprogkenne = "X";
    g<Session>().oende = true;
    openArchive();
    dbf::WorkArea& archive = ws.area(area::APERSDAT);
    archive.goTop();
    // The record is locked before its fields are written and released only after the commit. The
    // two addresses exist nowhere else in this test's data, so the launcher's arguments show which
    // record was used.
    ASSERT_TRUE(archive.lockRecord());
    archive.fieldPut("ADR4", xb::Value("alt@firma.de"));
    archive.fieldPut("ADR5", xb::Value("www.alte-firma.de"));
    archive.commit();
    archive.unlock();
    // Reads the address file through a workspace of its own, so the areas that the open list works
    // with stay as they are. If the file cannot be opened the result is empty and the comparison
    // with "Alte Firma" fails.
    auto handedOver = [this] {
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        if (!a.open((inst.folder("LOCAL") / "adresse.dbf").string(), "A", dbf::OpenMode::ReadOnly)) return std::string();
        a.goTop();
        return xb::rtrim(a.fieldGet("ADR1").text());
    };
    // Both hand-overs are read back from the same file, so each is looked at right after its key;
    // read only at the end, the letter would hide what the office had written.
    std::string office, letter;
    list()
        .key(key::shift(key::fn(6)))
        .check([&](ui::Dialog&) { office = handedOver(); })
        .key(key::shift(key::fn(7)))
        .check([&](ui::Dialog&) { letter = handedOver(); })
        .press("SH F8 Mail")
        .key(key::shift(key::fn(9)))
        .check([&](ui::Dialog&) { EXPECT_EQ(ws.selected(), area::APERSDAT); })
        .key(key::Enter);
    script.message("H9012");  // the office: no office program registered, the address written
    // The letter first asks for a file name. This window and the messages appear while the list is
    // still open, but are queued in the order in which they come up.
    script.dialog("H4001").type("cFileName", "brief.doc").press("OK");
    script.message("H9012");
    EXPECT_EQ(perssuch("", 2, area::APERSDAT), xb::Value("10001"));
    script.verify();
    EXPECT_EQ(office, "Alte Firma");
    EXPECT_EQ(letter, "Alte Firma");
    const auto& calls = launcher->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].args.back().find("alt@firma.de"), std::string::npos);
    EXPECT_EQ(calls[1].args, std::vector<std::string>{"http://www.alte-firma.de"});
    EXPECT_EQ(ws.selected(), area::APERSDAT);
    EXPECT_EQ(g<FrameState>().pselect, area::PERSDAT);  // the live customers again after the list
}

TEST_F(PerssuchTest, OrderCaptions) {
    EXPECT_EQ(w_order(3), 3);
    EXPECT_EQ(g<FrameState>().ctitle, "Auswahl des Kunden für diese Eingabe - Sortierung: Nummer\x06");
    EXPECT_EQ(persnr(customers()), "10001");
    // The title still says Nummer after order 8, now with two \x06 instead of one. Which order is
    // in force can therefore be told from suchorder, not from the title.
    w_order(8);
    EXPECT_EQ(g<FrameState>().ctitle, "Auswahl des Kunden für diese Eingabe - Sortierung: Nummer\x06\x06");
    EXPECT_EQ(g<LookupState>().suchorder, 8);
}

}  // namespace
}  // namespace veq::test
