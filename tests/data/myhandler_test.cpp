// Every row of the key handlers: the answer for the key and what the handler sets.
#include <gtest/gtest.h>

#include <optional>

#include "../ui/tablefile.h"
#include "data/myhandler.h"
#include "state/dialogstate.h"
#include "ui/headless/script.h"
#include "ui/keys.h"

namespace {

using namespace veq;
using Handler = int (*)(const ui::Event&, ui::Dialog&, ui::Item*);
namespace key = ui::key;

// EveryRow turns this into an ActivateEvent instead of putting it into mp1.
constexpr int NotAKey = -1;  // an event that is no keyboard event

// One call of one handler and the state expected after it. Fields left out of a row fall back to
// the defaults here, which do not all mean the same: an empty auswahl still expects the starting
// 4, while an empty auswahl1 is not checked at all.
struct Row {
    const char* handler;
    Handler fn;
    int code;
    int result;
    // Every row starts with esca false, so an expected false holds both for a handler that leaves
    // it alone and for one that clears it.
    std::optional<bool> esca = {};      // expected esca (false: untouched)
    std::optional<double> auswahl1 = {};
    std::optional<double> auswahl = {};
    // Empty means that no box may open.
    const char* search = "";            // the search box opened
    // Checked both ways: where this is false, persnrsuch must not hold the number. MyHandler4
    // takes it on every key listed, even Esc and an event that is no key; MyHandler4A never does.
    bool persnr = false;                // persnrsuch took PERSNR of the current job
    bool artsch = false;                // artsuchdf took ARTSCH of the current article
};

// auswahl is 4 and auswahl1 2 before every row.
const Row rows[] = {
    {"MyHandlerOK", MyHandlerOK, key::Esc, 5, true},
    {"MyHandlerOK", MyHandlerOK, key::Enter, 6, false, 2},
    {"MyHandlerOK", MyHandlerOK, 'O', 6, false, 4},
    {"MyHandlerOK", MyHandlerOK, 'o', 6, false, 4},
    {"MyHandlerOK", MyHandlerOK, key::PgDn, 6, false, 2},
    {"MyHandlerOK", MyHandlerOK, 'S', 1, false, 2, {}, "perssuches"},
    {"MyHandlerOK", MyHandlerOK, 's', 1, false, 2, {}, "perssuches"},
    {"MyHandlerOK", MyHandlerOK, key::F4, 1, false, 2},
    {"MyHandlerOK", MyHandlerOK, 'x', 1, false, 2},
    {"MyHandlerOK", MyHandlerOK, NotAKey, 1, false, 2},

    {"MyHandler3", MyHandler3, key::Esc, 1, false},
    {"MyHandler3", MyHandler3, key::Enter, 1, false},

    {"MyHandler4", MyHandler4, key::Esc, 5, true, {}, {}, "", true},
    {"MyHandler4", MyHandler4, key::Enter, 6, false, {}, {}, "", true},
    {"MyHandler4", MyHandler4, 'S', 1, false, {}, {}, "aufsuches", true},
    {"MyHandler4", MyHandler4, 's', 1, false, {}, {}, "aufsuches", true},
    {"MyHandler4", MyHandler4, key::F4, 1, false, {}, {}, "", true},
    {"MyHandler4", MyHandler4, 'q', 1, false, {}, {}, "", true},
    {"MyHandler4", MyHandler4, NotAKey, 1, false, {}, {}, "", true},

    {"MyHandler4A", MyHandler4A, key::Esc, 5, true},
    {"MyHandler4A", MyHandler4A, key::Enter, 6, false},
    {"MyHandler4A", MyHandler4A, 'S', 1, false},

    {"MyHandlerE", MyHandlerE, key::Enter, 12, false},
    {"MyHandlerE", MyHandlerE, key::Tab, 12, false},
    {"MyHandlerE", MyHandlerE, key::Esc, 1, false},
    {"MyHandlerE", MyHandlerE, 'x', 1, false},

    {"MyHandlerTAB", MyHandlerTAB, key::PgDn, 6, false},
    {"MyHandlerTAB", MyHandlerTAB, key::PgUp, 6, false},
    {"MyHandlerTAB", MyHandlerTAB, key::Tab, 8, false},
    {"MyHandlerTAB", MyHandlerTAB, key::ShiftTab, 7, false},
    {"MyHandlerTAB", MyHandlerTAB, key::Down, 8, false},
    {"MyHandlerTAB", MyHandlerTAB, key::Up, 7, false},
    {"MyHandlerTAB", MyHandlerTAB, key::Esc, 5, false},
    {"MyHandlerTAB", MyHandlerTAB, key::ctrl('C'), 6, false},
    {"MyHandlerTAB", MyHandlerTAB, 'c', 1, false},
    {"MyHandlerTAB", MyHandlerTAB, key::Enter, 1, false},

    {"MyHandlerEPfu", MyHandlerEPfu, key::Enter, 6, false, {}, {}, "", false, true},
    {"MyHandlerEPfu", MyHandlerEPfu, key::Esc, 5, true, {}, {}, "", false, true},
    {"MyHandlerEPfu", MyHandlerEPfu, key::ctrl('X'), 1, false, {}, 5},
    {"MyHandlerEPfu", MyHandlerEPfu, 'e', 1, false, {}, 4},
    {"MyHandlerEPfu", MyHandlerEPfu, 'S', 1, false, {}, 4, "perssuches2"},
    {"MyHandlerEPfu", MyHandlerEPfu, 'x', 1, false, {}, 4},

    {"MyHandlerPGDN", MyHandlerPGDN, key::PgDn, 6, false},
    {"MyHandlerPGDN", MyHandlerPGDN, key::Tab, 8, false},
    {"MyHandlerPGDN", MyHandlerPGDN, key::ShiftTab, 7, false},
    {"MyHandlerPGDN", MyHandlerPGDN, key::Down, 8, false},
    {"MyHandlerPGDN", MyHandlerPGDN, key::Up, 7, false},
    {"MyHandlerPGDN", MyHandlerPGDN, key::Esc, 1, false},
    {"MyHandlerPGDN", MyHandlerPGDN, key::Enter, 1, false},
    {"MyHandlerPGDN", MyHandlerPGDN, key::PgUp, 1, false},

    {"MyHandlerRadio", MyHandlerRadio, key::Enter, 6, false, 4},
    {"MyHandlerRadio", MyHandlerRadio, key::Esc, 5, true, 2},
    {"MyHandlerRadio", MyHandlerRadio, 'a', 6, false, 3},
    {"MyHandlerRadio", MyHandlerRadio, 'L', 6, false, 5},
    {"MyHandlerRadio", MyHandlerRadio, '1', 6, false, 1},
    {"MyHandlerRadio", MyHandlerRadio, '2', 6, false, 2},
    {"MyHandlerRadio", MyHandlerRadio, 'v', 6, false, 4},
    {"MyHandlerRadio", MyHandlerRadio, 'M', 6, false, 6},
    {"MyHandlerRadio", MyHandlerRadio, 's', 6, false, 7},
    {"MyHandlerRadio", MyHandlerRadio, 'B', 6, false, 8},
    {"MyHandlerRadio", MyHandlerRadio, 'O', 6, false, 4},
    {"MyHandlerRadio", MyHandlerRadio, key::PgDn, 6, false, 4},
    {"MyHandlerRadio", MyHandlerRadio, key::Tab, 8, false, 3},
    {"MyHandlerRadio", MyHandlerRadio, key::ShiftTab, 7, false, 1},
    {"MyHandlerRadio", MyHandlerRadio, key::Down, 8, false, 3},
    {"MyHandlerRadio", MyHandlerRadio, key::Up, 7, false, 1},
    {"MyHandlerRadio", MyHandlerRadio, 'x', 1, false, 2},
    {"MyHandlerRadio", MyHandlerRadio, NotAKey, 1, false, 2},
    {"MyHandlerRadio", MyHandlerRadio, key::F4, 1, false, 2},
};

// Gives the handlers what they read outside their arguments: a record in each of two open tables,
// and search boxes that only note their name.
class Handlers : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        // The job table current, the article table in area 1.
        dbf::Table::create(dir.file("artikel.dbf"), {{"ARTSCH", 'C', 15, 0}});
        // Both tables have to exist on disk before add opens them. The job table is opened last,
        // which leaves it current.
        dbf::Table::create(dir.file("vordat.dbf"), {{"VORGANG", 'N', 5, 0}, {"PERSNR", 'C', 5, 0}});
        // Filled to the full 15 characters of the field, because artsuchdf is expected with its
        // trailing blanks.
        add(1, "artikel.dbf", "ARTSCH", xb::Value("4711           "));
        add(7, "vordat.dbf", "PERSNR", xb::Value("00042"));
        // Each stub notes its name and, through the comma operator, answers true. The order is
        // that of the members of searchBoxes: the box for MyHandlerOK, for MyHandler4, for
        // MyHandlerEPfu.
        searchBoxes() = {[this] { return opened = "perssuches", true; }, [this] { return opened = "aufsuches", true; },
                         [this] { return opened = "perssuches2", true; }};
    }
    void TearDown() override {
        // The stubs hold a pointer to this fixture, so they have to go before it does; a later
        // call would write into a destroyed object.
        searchBoxes() = {};
        resetGlobals();
    }
    // Opens the table in the given area and leaves it standing on the one new record, which is the
    // record the handlers then read.
    void add(int area, const char* file, const char* field, const xb::Value& v) {
        dbf::WorkArea& a = uitest::openIn(area, dir.file(file));
        a.appendBlank();
        a.fieldPut(field, v);
        a.unlock();
    }
    uitest::TempDir dir;
    std::string opened;
};

// Handlers write to shared globals, so every row sets them anew; otherwise a row would pass or
// fail on what the one before it left. Example: Ctrl+X in MyHandlerEPfu raises auswahl from 4 to
// 5, and the next row expects 4 again.
TEST_F(Handlers, EveryRow) {
    for (const Row& r : rows) {
        g<DialogState>().esca = false;
        g<DialogState>().auswahl = 4;
        g<DialogState>().auswahl1 = 2;
        // Emptied so that "00042" can only come from the handler under test.
        g<DialogState>().persnrsuch = xb::Value();
        g<DialogState>().artsuchdf.clear();
        opened.clear();
        ui::Dialog d(ui::GetList{}, "T", {});
        ui::Event e;
        // For a keyboard row the event keeps the kind it was built with and only gets its code.
        if (r.code == NotAKey) e.kind = ui::ActivateEvent;
        else e.mp1 = r.code;
        const std::string what = std::string(r.handler) + " key " + std::to_string(r.code);

        EXPECT_EQ(r.fn(e, d, nullptr), r.result) << what;
        EXPECT_EQ(g<DialogState>().esca, r.esca.value_or(false)) << what;
        // Most rows say nothing about auswahl1, and then whatever the handler did with it is
        // accepted.
        if (r.auswahl1) {
            EXPECT_EQ(g<DialogState>().auswahl1, *r.auswahl1) << what;
        }
        EXPECT_EQ(g<DialogState>().auswahl, r.auswahl.value_or(4)) << what;
        EXPECT_EQ(opened, r.search) << what;
        EXPECT_EQ(g<DialogState>().persnrsuch == xb::Value("00042"), r.persnr) << what;
        EXPECT_EQ(g<DialogState>().artsuchdf, r.artsch ? "4711           " : "") << what;
    }
}

// 8 is the highest choice a letter picks in the table, and Tab still counts on to 9 without
// wrapping or stopping. The 8 returned is the answer for Tab, the same as in the table, and not
// the choice.
TEST_F(Handlers, RadioChoiceHasNoBounds) {
    g<DialogState>().auswahl1 = 8;
    ui::Dialog d(ui::GetList{}, "T", {});
    ui::Event e;
    e.mp1 = key::Tab;
    EXPECT_EQ(MyHandlerRadio(e, d, nullptr), 8);
    EXPECT_EQ(g<DialogState>().auswahl1, 9);
}

// Until its subsystem installs a search box, the search key says there is none; the
// dialog stays open.
TEST_F(Handlers, AnUninstalledSearchBoxSaysSo) {
    // Takes out the stubs that SetUp installed.
    searchBoxes() = {};
    // The message is expected under the help id held in wnr, so the script below waits for the
    // same one.
    g<DialogState>().wnr = "H0520";
    struct Case {
        Handler fn;
        int code;
    };
    // One case for each of the three boxes. The script is new each time, so the count of one
    // record holds for every case by itself.
    for (const Case c : {Case{MyHandlerOK, 'S'}, Case{MyHandler4, 's'}, Case{MyHandlerEPfu, 'S'}}) {
        ui::headless::Script script;
        script.message("H0520");
        ui::Dialog d(ui::GetList{}, "T", {});
        ui::Event e;
        e.mp1 = c.code;
        EXPECT_EQ(c.fn(e, d, nullptr), 1);
        script.verify();
        // Stops here if nothing was recorded, as the next line reads the first entry.
        ASSERT_EQ(script.record().size(), 1u);
        EXPECT_EQ(script.record()[0].lines.back(), "In diesem Fenster ist keine Suche vorhanden");
    }
}

}  // namespace
