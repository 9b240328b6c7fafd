/*
 * Builds the menu bar under different global settings and checks its captions, its order, which
 * items are enabled and which function stands behind each item. Flags, program lists, registered
 * actions and the debtor table are set up before erzeugeMenuSystem() runs, because the build
 * decides from them what to offer. Captions are read from the window's menu tree, while functions
 * and kinds come from menuBar().entries, looked up by the item's id. A test that builds more than
 * once calls resetMainWindow() in between and then fetches the window again. Two tests near the
 * end also invoke items, to watch the menus being disabled and a program being started.
 */
#include <fstream>
#include <set>

#include "frame/disable.h"
#include "frame/menubar.h"
#include "frame/menuframe.h"
#include "frame_fixture.h"
#include "os/launcher.h"
#include "registration.h"
#include "state/framestate.h"
#include "state/printoptions.h"
#include "ui/mainwindow.h"
#include "xb/text.h"

namespace veq {
namespace {

using test::captions;
using test::entry;
using test::topMenu;

// Starts each test with its own frame state; the helpers below only prepare state or read menus,
// and building the bar is left to the test.
class MenuBarTest : public test::FrameTest {
protected:
    // Bound once when the fixture is constructed. Tests that call resetMainWindow() go through
    // mainWindow() afterwards instead of this reference.
    ui::MainWindow& w = mainWindow();

    // Fills the lists behind "~Programme" with n named programs and leaves the remaining slots
    // blank. n must lie between 0 and 20, because the loop writes into a vector of 20 entries
    // without a check. Every call refills all three lists, so a test that wants its own path in
    // prpfad has to set it afterwards.
    void programs(int n) {
        g<FrameState>().satznummer = n;
        g<FrameState>().programm.assign(20, std::string(30, ' '));
        g<PrintOptions>().prpfad.assign(20, std::string(70, ' '));
        g<PrintOptions>().progkenne.assign(20, " ");
        // The hot key mark stands outside the padding: the first caption is "~", then "Programm 1"
        // with its 10 characters, then 20 blanks, 31 characters in all.
        for (int k = 0; k < n; ++k) g<FrameState>().programm[k] = "~" + xb::padr("Programm " + std::to_string(k + 1), 30);
    }
    // The single byte is no real table; for the menu the presence of the file is enough. The
    // temporary stream is closed at the end of the statement, so the file is on disk before the
    // bar is built.
    void debtorTable() { std::ofstream(inst.folder("FAKT") / "debkr.dbf") << "x"; }
    std::vector<std::string> tops() {
        std::vector<std::string> t;
        for (const auto& m : w.menus()) t.push_back(m.caption);
        return t;
    }
    // Searches in w, so it suits tests that have not reset the window; the others call topMenu()
    // with mainWindow() themselves.
    const std::vector<ui::MenuItem>& items(const std::string& top) { return topMenu(w, top)->items; }
};

TEST_F(MenuBarTest, ConditionalSubmenusOfTheMasterDataMenu) {
    struct Case {
        // Each flag adds one entry: istest4 the short printout, debkr the debtor accounts, istest
        // the material order. The first case has none of them, the second all three, the others
        // one each, so a mixed-up condition shows.
        bool istest4, debkr, istest;
        std::vector<std::string> tail;  // the entries after "~Textbausteine  "
    };
    const std::vector<Case> cases = {
        {false, false, false, {"~Druckerstammdaten", "F~ormularstammdaten"}},
        {true, true, true,
         {"~Druckerstammdaten", "Dr~uck Stammdaten (Kurzfassung)", "F~ormularstammdaten", "Deb~itorenkontenrahmen",
          "~Materialbestellung"}},
        {false, true, false, {"~Druckerstammdaten", "F~ormularstammdaten", "Deb~itorenkontenrahmen"}},
        {true, false, false, {"~Druckerstammdaten", "Dr~uck Stammdaten (Kurzfassung)", "F~ormularstammdaten"}},
        {false, false, true, {"~Druckerstammdaten", "F~ormularstammdaten", "~Materialbestellung"}},
    };
    for (const auto& c : cases) {
        resetMainWindow();
        ui::MainWindow& bar = mainWindow();
        g<FrameState>().istest4 = c.istest4;
        g<FrameState>().istest = c.istest;
        // The file outlives a case: the second and third create it, and the fourth expects no
        // debtor entry. Removing a file that is not there is no error, so the first case passes
        // through here as well.
        std::filesystem::remove(inst.folder("FAKT") / "debkr.dbf");
        if (c.debkr) debtorTable();
        erzeugeMenuSystem(bar);
        // Nine entries that are the same in every case; the tail follows them directly, so the
        // position of the conditional entries is checked too.
        std::vector<std::string> expected = {"~Artikel",          "~Gruppenartikel",     "~Warengruppen",
                                             "~Rabatt/ Kalkulationsgruppen", "~Firmenkonstanten",
                                             "~Kundenstammdaten", "~Liefererstammdaten", "~Stammdaten Auftrag",
                                             "~Textbausteine  "};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        // On failure the three flags are printed as digits in the order of the struct, for example
        // 010 for the third case.
        EXPECT_EQ(captions(topMenu(bar, "~Stammdaten")->items), expected)
            << c.istest4 << c.debkr << c.istest;
    }
}

TEST_F(MenuBarTest, MasterDataSubmenusHoldEveryItemWithItsCaption) {
    // All three conditions are switched on, so that every submenu exists and the total further
    // down is fixed.
    g<FrameState>().istest4 = true;
    g<FrameState>().istest = true;
    debtorTable();
    erzeugeMenuSystem(w);
    const auto& stamm = items("~Stammdaten");
    EXPECT_EQ(captions(entry(stamm, "~Artikel")->items),
              (std::vector<std::string>{"~Artikelerfassung/ Korrektur", "~Selektierter Art.-Ausdruck",
                                        "~Löschungen Artikel", "~Herausnahme Liefersortiment", "~Preisliste Artikel",
                                        "~Erstellung/Korrektur Langtext", "~Dimensionslangtext löschen",
                                        "~Übersicht Artikeldatei", "~Bestandsliste Lagerartikel",
                                        "L~ohnartikelliste"}));
    EXPECT_EQ(entry(stamm, "~Firmenkonstanten")->items.back().caption, "~Pfade ");
    EXPECT_EQ(entry(stamm, "Dr~uck Stammdaten (Kurzfassung)")->items.size(), 7u);
    EXPECT_EQ(entry(stamm, "~Rabatt/ Kalkulationsgruppen")->items.back().caption,
              "Rabattgruppen aus ~Artikeldatei ermitteln");
    // 68 command items in all fourteen submenus, none of its own.
    std::size_t n = 0;
    // Counts one level below the submenus. A command added to or taken from any of them changes
    // the sum, even where its captions are not compared.
    for (const auto& sub : stamm) n += sub.items.size();
    EXPECT_EQ(n, 68u);
    EXPECT_EQ(entry(stamm, "Deb~itorenkontenrahmen")->items[0].caption, "~Erfassung Debitorenkonten ");
}

TEST_F(MenuBarTest, TopMenusAndTheProgramsMenu) {
    // The programs menu depends on the number of programs alone: firm "T" without programs still
    // gets none. "~Test" needs the firm to be exactly T, with case and trailing blanks ignored, so
    // "t" and "T  " get it and "TEST" does not.
    struct Case {
        int programs;
        std::string firm;
        std::vector<std::string> programmeItems;  // empty: no "~Programme"
    };
    const std::string p1 = "~" + xb::padr("Programm 1", 30), p2 = "~" + xb::padr("Programm 2", 30),
                      p3 = "~" + xb::padr("Programm 3", 30);
    const std::vector<std::string> fixed = {"~Programmeditor", "Neu~igkeiten", "~VEQ-Homepage"};
    const std::vector<Case> cases = {
        {0, "KEINE", {}},
        {0, "T", {}},
        {3, "KEINE", {p1, p2, p3, "~Programmeditor", "Neu~igkeiten", "~VEQ-Homepage"}},
        {1, "t", {p1, "~Programmeditor", "Neu~igkeiten", "~VEQ-Homepage", "~Test"}},
        {1, "T  ", {p1, "~Programmeditor", "Neu~igkeiten", "~VEQ-Homepage", "~Test"}},
        {2, "TEST", {p1, p2, "~Programmeditor", "Neu~igkeiten", "~VEQ-Homepage"}},
    };
    for (const auto& c : cases) {
        resetMainWindow();
        programs(c.programs);
        g<FrameState>().kundenfirma = c.firm;
        erzeugeMenuSystem(mainWindow());
        ui::MainWindow& bar = mainWindow();
        std::vector<std::string> t;
        for (const auto& m : bar.menus()) t.push_back(m.caption);
        // "~Programme" has its place between "~Übernahme" and "~Ende", so the captions must be
        // appended in this order. With no programs the bar has six menus, otherwise seven.
        std::vector<std::string> expected = {"~Stammdaten", "~Bearbeitung", "~Ausdrucke", "~Dienstprogramme",
                                             "~Übernahme"};
        if (!c.programmeItems.empty()) expected.push_back("~Programme");
        expected.push_back("~Ende");
        EXPECT_EQ(t, expected) << c.programs << c.firm;
        if (!c.programmeItems.empty()) {
            EXPECT_EQ(captions(topMenu(bar, "~Programme")->items), c.programmeItems) << c.firm;
        }
        // The handles kept in menuBar() have to agree with the window: mnProg is filled exactly
        // when the menu is there.
        EXPECT_EQ(menuBar().mnProg.empty(), c.programmeItems.empty());
    }
}

TEST_F(MenuBarTest, TestItemsOfTheJobListAndOfferSubmenus) {
    // The order false, true matters: the comparison after the loop looks at the window of the last
    // pass, which was built with istest on.
    for (bool istest : {false, true}) {
        resetMainWindow();
        g<FrameState>().istest = istest;
        erzeugeMenuSystem(mainWindow());
        const auto& b = topMenu(mainWindow(), "~Bearbeitung")->items;
        const auto& v = entry(b, "~Vorgangsbearbeitung")->items;
        const auto& a = entry(b, "~Angebotsbearbeitung")->items;
        // The test item is appended at the end. That is why the size grows by one and back()
        // changes, while the items before it keep their index.
        EXPECT_EQ(v.size(), istest ? 9u : 8u);
        EXPECT_EQ(a.size(), istest ? 10u : 9u);
        EXPECT_EQ(v.back().caption, istest ? "Materialliste aus ~Vorgang" : "~Übernahme aus anderen Aufträgen");
        EXPECT_EQ(a.back().caption, istest ? "~Materialliste aus Angebot" : "~Wieder-/ Neuanlage Angebot");
    }
    EXPECT_EQ(captions(topMenu(mainWindow(), "~Bearbeitung")->items),
              (std::vector<std::string>{"~Vorgangsbearbeitung", "~Angebotsbearbeitung", "~Bestätigung des Auftrags",
                                        "~Leistungsverzeichnis", "~Rechnungserstellung", "~Gutschrifterstellung",
                                        "~Sofortrechnung", "~Direktverkauf (Barverkauf)", "~Teilzahlungsrechnung",
                                        "~Materialbestellung"}));
}

TEST_F(MenuBarTest, OtherMenusInOrderWithTheirTrailingBlanks) {
    erzeugeMenuSystem(w);
    EXPECT_EQ(items("~Ausdrucke").size(), 14u);
    EXPECT_EQ(items("~Ausdrucke").back().caption, "~Hauptauswahl Formulare");
    EXPECT_EQ(items("~Ausdrucke").back().items.size(), 6u);
    const auto& d = items("~Dienstprogramme");
    EXPECT_EQ(captions(d), (std::vector<std::string>{"~Reorganistaion Dateien", "~Sicherungen/ Rücksicherungen",
                                                     "Archi~vierung", "~Löschen Auftragsdateien", "~Notizzettel",
                                                     "~Übersicht Aufträge", "~Programminformation",
                                                     "~Import/ Export Aufträge", "~Anwenderpasswort",
                                                     "~Dateistruktur ändern", "Adressdaten~bank erstellen"}));
    // The trailing blank belongs to the caption in this submenu. Tests find items by their exact
    // caption, so trimming one would break such a lookup.
    for (const auto& it : entry(d, "Archi~vierung")->items) EXPECT_EQ(it.caption.back(), ' ') << it.caption;
    const auto& sicherungen = entry(d, "~Sicherungen/ Rücksicherungen")->items;
    // ASSERT ends the test on a wrong size, so that the indexes 7 and 8 below are not read past
    // the end.
    ASSERT_EQ(sicherungen.size(), 9u);
    EXPECT_EQ(sicherungen[7].caption, "Übergabe an DATEV-~Online");
    EXPECT_EQ(sicherungen[8].caption, "Übergabe an ~OPOS");
    EXPECT_EQ(items("~Übernahme").size(), 3u);
    EXPECT_EQ(captions(items("~Ende")), std::vector<std::string>{"~Beenden"});
    const auto& r = entry(items("~Bearbeitung"), "~Rechnungserstellung")->items;
    EXPECT_EQ(r.size(), 12u);
    EXPECT_EQ(entry(items("~Bearbeitung"), "~Leistungsverzeichnis")->items.front().caption,
              "~Bearbeiten bestehendes LV ");
}

// Several submenus use the same caption, so a caption alone does not tell which function runs.
// Each item is reached by its full path and then looked up by its id.
TEST_F(MenuBarTest, EqualCaptionsRunTheFunctionOfTheirMenu) {
    // Some paths below exist only under these settings: "Materialliste aus ~Vorgang" needs istest,
    // the short printout istest4, and "~Test" both a program and firm T.
    g<FrameState>().istest = true;
    g<FrameState>().istest4 = true;
    programs(1);
    g<FrameState>().kundenfirma = "T";
    erzeugeMenuSystem(w);
    struct Case {
        // Needs at least two captions: with the top menu alone the walk below takes no step and
        // leaves no item to look up.
        std::vector<std::string> path;  // top menu, submenu ..., item
        std::string function;
        ItemKind kind = ItemKind::Framed;
    };
    const std::vector<Case> cases = {
        {{"~Bearbeitung", "~Vorgangsbearbeitung", "~Nummerierung Positionen"}, "vormenu2"},
        {{"~Bearbeitung", "~Angebotsbearbeitung", "~Nummerierung Positionen"}, "anmenu3"},
        {{"~Bearbeitung", "~Leistungsverzeichnis", "~Nummerierung Positionen"}, "lvmenu6"},
        {{"~Bearbeitung", "~Rechnungserstellung", "~Nummerierung Positionen"}, "rechmenu3"},
        {{"~Bearbeitung", "~Gutschrifterstellung", "~Nummerierung Positionen"}, "gutmenu3"},
        {{"~Bearbeitung", "~Vorgangsbearbeitung", "~Löschung Positionsnummern"}, "vormenu6"},
        {{"~Bearbeitung", "~Angebotsbearbeitung", "~Löschung Positionsnummern"}, "anmenu6"},
        {{"~Bearbeitung", "~Leistungsverzeichnis", "~Löschung Positionsnummern"}, "lvmenu3"},
        {{"~Bearbeitung", "~Rechnungserstellung", "~Löschung Positionsnummern"}, "rechmenu7"},
        {{"~Bearbeitung", "~Gutschrifterstellung", "~Löschung Positionsnummern"}, "gutmenu5"},
        {{"~Bearbeitung", "~Vorgangsbearbeitung", "~Preis- und Lohnaktualisierung aus Artikelstammdaten"}, "vormenu5"},
        {{"~Bearbeitung", "~Angebotsbearbeitung", "~Preis- und Lohnaktualisierung aus Artikelstammdaten"}, "anmenu5"},
        {{"~Bearbeitung", "~Rechnungserstellung", "~Preis- und Lohnaktualisierung aus Artikelstammdaten"},
         "rechmenu6"},
        {{"~Bearbeitung", "~Gutschrifterstellung", "~Preis- und Lohnaktualisierung aus Artikelstammdaten"},
         "gutmenu4"},
        {{"~Bearbeitung", "~Vorgangsbearbeitung", "~Minutenaktualisierung aus Stammdaten"}, "vormenu8"},
        {{"~Bearbeitung", "~Angebotsbearbeitung", "~Minutenaktualisierung aus Stammdaten"}, "anmenu18"},
        {{"~Bearbeitung", "~Vorgangsbearbeitung", "~Übernahme aus anderen Aufträgen"}, "vormenu7"},
        {{"~Bearbeitung", "~Angebotsbearbeitung", "~Übernahme aus anderen Aufträgen"}, "anmenu7"},
        {{"~Bearbeitung", "~Rechnungserstellung", "~Übernahme aus anderen Aufträgen"}, "rechmenu8"},
        {{"~Bearbeitung", "~Leistungsverzeichnis", "~Kopieren aus Auftragsdatei"}, "lvmenu1"},
        {{"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"}, "rechmenu1"},
        {{"~Bearbeitung", "~Gutschrifterstellung", "~Kopieren aus Auftragsdatei"}, "gutmenu2"},
        {{"~Bearbeitung", "~Vorgangsbearbeitung", "Materialliste aus ~Vorgang"}, "bestellv"},
        {{"~Bearbeitung", "~Angebotsbearbeitung", "~Materialliste aus Angebot"}, "bestella"},
        {{"~Bearbeitung", "~Materialbestellung"}, "aufmenu5"},
        {{"~Ausdrucke", "~Materialbestellung"}, "ausmenu10"},
        {{"~Ausdrucke", "L~ieferschein"}, "ausmenu11"},
        {{"~Stammdaten", "F~ormularstammdaten", "~Ausdruck Formularstammdaten"}, "formlist"},
        {{"~Stammdaten", "~Materialbestellung", "~Ausdruck Formularstammdaten"}, "dummy"},
        {{"~Stammdaten", "Dr~uck Stammdaten (Kurzfassung)", "~Warengruppen"}, "dummyproc"},
        {{"~Stammdaten", "~Textbausteine  ", "~Korrektur / Erfassung Textbausteine"}, "flosmenu1"},
        {{"~Dienstprogramme", "~Reorganistaion Dateien"}, "reorg(.F.)"},
        {{"~Programme", "~Test"}, "frei"},
        {{"~Ende", "~Beenden"}, "ende", ItemKind::End},
    };
    for (const auto& c : cases) {
        const std::vector<ui::MenuItem>* level = &topMenu(w, c.path[0])->items;
        const ui::MenuItem* it = nullptr;
        // Goes down one level per caption. For the first case it is "~Vorgangsbearbeitung" after
        // the first step and "~Nummerierung Positionen" after the second, and that last item
        // supplies the id.
        for (std::size_t n = 1; n < c.path.size(); ++n) {
            it = entry(*level, c.path[n]);
            // Stops the whole test, not just this case, because the next line follows the pointer.
            ASSERT_NE(it, nullptr) << c.path[n];
            level = &it->items;
        }
        const auto found = menuBar().entries.find(it->id);
        ASSERT_NE(found, menuBar().entries.end()) << c.function;
        EXPECT_EQ(found->second.function, c.function) << c.path.back();
        EXPECT_EQ(found->second.kind, c.kind) << c.path.back();
    }
}

TEST_F(MenuBarTest, AnItemIsEnabledOnlyWithItsFunction) {
    // Leaves just these three names registered, so that "artlist" is missing although its item is
    // in the menu.
    onlyActions({"artierf", "vornum", "info"});
    erzeugeMenuSystem(w);
    const auto& stamm = items("~Stammdaten");
    const auto& artikel = entry(stamm, "~Artikel")->items;
    EXPECT_TRUE(w.enabled(artikel[0].id));   // artierf
    EXPECT_FALSE(w.enabled(artikel[1].id));  // artlist: not built
    // A dispatcher is offered when the function it calls is there.
    registerAction("vormenu2", [] {}, std::vector<std::string>{"vornum"});
    registerAction("vormenu3", [] {}, std::vector<std::string>{"analyse3"});
    // Both dispatchers were registered after the first build, so a second bar is built to take
    // them into account.
    resetMainWindow();
    erzeugeMenuSystem(mainWindow());
    const auto& v = entry(topMenu(mainWindow(), "~Bearbeitung")->items, "~Vorgangsbearbeitung")->items;
    EXPECT_TRUE(mainWindow().enabled(v[1].id));
    EXPECT_FALSE(mainWindow().enabled(v[2].id));
    // Ending and the programs are always there.
    EXPECT_TRUE(mainWindow().enabled(topMenu(mainWindow(), "~Ende")->items[0].id));
}

TEST_F(MenuBarTest, FramedItemRunsBetweenDisablingAndEnabling) {
    g<FrameState>().multical = "J";  // the master set is not needed for this
    bool disabledMeanwhile = false;
    // The action records the state while it runs; afterwards the menus are enabled again and the
    // difference could no longer be seen. It holds a reference to the local flag, so it may run
    // only within this test.
    registerAction("info", [&] { disabledMeanwhile = !mainWindow().menusEnabled(); });
    erzeugeMenuSystem(w);
    const auto* item = entry(items("~Dienstprogramme"), "~Programminformation");
    ASSERT_TRUE(w.invoke(item->id));
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(w.menusEnabled());
}

TEST_F(MenuBarTest, ProgramItemStartsItsProgramWithTheMenusEnabled) {
    // Has to be in place before the item is invoked, so that the start is recorded here and can be
    // checked.
    os::ScopedRecordingLauncher launcher;
    programs(2);
    // Set after programs(2), which would blank it again. The quotes keep the blank inside the path
    // together: the program becomes /opt/Mein Programm/run, the single argument -x, and the outer
    // blanks fall away.
    g<PrintOptions>().prpfad[1] = "  \"/opt/Mein Programm/run\" -x  ";
    erzeugeMenuSystem(w);
    const auto& p = items("~Programme");
    ASSERT_TRUE(w.invoke(p[1].id));
    ASSERT_EQ(launcher->calls().size(), 1u);
    EXPECT_EQ(launcher->calls()[0].program, "/opt/Mein Programm/run");
    EXPECT_EQ(launcher->calls()[0].args, std::vector<std::string>{"-x"});
    // The start does not wait for the program to end, so the user can go on working with the
    // menus.
    EXPECT_FALSE(launcher->calls()[0].wait);
    EXPECT_TRUE(w.menusEnabled());
}

// A test's menu is the program's: the fixture's registry is the program's one list, and an
// item is enabled exactly when that list holds its function, whichever folder registers it.
TEST_F(MenuBarTest, EnabledItemsAreThoseOfTheProgramsRegistration) {
    const ActionTable program = programActions();
    std::vector<std::string> registered, programs;
    for (const auto& [name, entry] : actionTable()) registered.push_back(name);
    for (const auto& [name, entry] : program) programs.push_back(name);
    // The menu is built from actionTable(), but the expectation below is worked out from program.
    // Unless both hold the same names, the comparison would say nothing, so the test ends here.
    ASSERT_EQ(registered, programs);
    g<FrameState>().istest4 = true;
    g<FrameState>().istest = true;
    erzeugeMenuSystem(w);
    // Collected so that the last check can name functions that must be enabled. Without it the
    // test would also pass if every item were disabled on both sides.
    std::set<std::string> enabledFunctions;
    for (const auto& [id, e] : menuBar().entries) {
        // Items of other kinds, such as "~Beenden", are offered without regard to the table, so
        // the rule below does not apply to them.
        if (e.kind != ItemKind::Framed) continue;
        // The lookup uses lower case, so the spelling of the function in the menu does not matter.
        const auto it = program.find(xb::lower(e.function));
        bool ready = it != program.end();
        // Guards the iterator: it is followed only when the function was found. One missing need
        // is enough to disable the item, and the needs of a need are not followed.
        if (ready)
            for (const auto& need : it->second.needs) ready = ready && program.contains(xb::lower(need));
        // The extra condition is optional; it is called only if one was given and the function and
        // its needs are all present.
        if (ready && it->second.ready) ready = it->second.ready();
        EXPECT_EQ(w.enabled(id), ready) << e.caption << " " << e.function;
        if (w.enabled(id)) enabledFunctions.insert(xb::lower(e.function));
    }
    // The functions of the table, print and frame folders all reach the menu.
    for (const char* fn : {"dateineu", "printerf", "fikoerf", "info"}) EXPECT_TRUE(enabledFunctions.contains(fn)) << fn;
}

}  // namespace
}  // namespace veq
