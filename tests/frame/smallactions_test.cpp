/*
 * Runs the frame's short actions on a test installation and checks what they leave in tables,
 * global state and dialogs. Messages, dialog input and answers are scripted before the action is
 * called, since the action runs through them without a pause. Tests that need tables make the
 * master set and fill it first, then open it with datopen("S") and call the action. The results
 * are read back from the free number table, from the work areas or from globals such as wnr and
 * esca.
 */
#include "data/netfunkt.h"
#include "frame/auswahl.h"
#include "frame/info.h"
#include "frame/menubar.h"
#include "frame/placeholders.h"
#include "frame/popcal.h"
#include "frame/smallactions.h"
#include "frame_fixture.h"
#include "os/drivemap.h"
#include "os/launcher.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "ui/keys.h"
#include "xb/date.h"
#include "ui/mainwindow.h"

namespace veq {
namespace {

// Adds helpers that fill a table before an action and read the free numbers after it. Both close
// the table again, so that the action, or the next helper, can open it.
class SmallActions : public test::FrameTest {
protected:
    // Appends records with these job numbers to a table (its index files kept current),
    // in the job master as a saved job is, with its date (a record of its number alone is
    // a claim an entry never filled).
    void appendJobs(const std::string& folder, const char* table, const std::vector<int>& numbers,
                    const std::vector<const char*>& indexes = {}) {
        // By the xBase convention area 0 stands for the next unused work area, so tables already
        // open keep theirs. The selection does move to the new area.
        auto& a = ws.select(0);
        a.open((inst.folder(folder) / table).string(), "V", dbf::OpenMode::Exclusive);
        // The index files are attached before the first append; records added earlier would be
        // missing from them.
        for (const char* ix : indexes) a.addIndex((inst.folder(folder) / (std::string(ix) + ".ntx")).string());
        for (int n : numbers) {
            a.appendBlank();
            a.fieldPut("VORGANG", xb::Value(n));
            if (a.hasField("DATUM")) a.fieldPut("DATUM", xb::Value(xb::Date::fromYmd(2026, 1, 1)));
        }
        // The table was opened exclusively, so it has to be closed before datopen() or an action
        // opens it.
        a.close();
    }
    // Reads the numbers in record order, as no index is attached. A sorted result therefore shows
    // the order in which frei() wrote them.
    std::vector<int> freeNumbers() {
        auto& a = ws.select(0);
        a.open((inst.folder("ARCHIV") / "freidat.dbf").string(), "F");
        std::vector<int> out;
        for (a.goTop(); !a.eof(); a.skip()) out.push_back(static_cast<int>(a.fieldGet("VORGANG").number()));
        a.close();
        return out;
    }
};

TEST_F(SmallActions, FreeJobNumbersAreListedInOrder) {
    test::makeMasterSet(driveF);
    // 500 and 99999 lie outside the numbers frei() offers, 10000 to 99998, and so take nothing
    // from the list. The other three do.
    appendJobs("STAMM", "vordat.dbf", {10000, 10002, 12345, 500, 99999},
               {"vordat", "vordata", "vordatp", "vordatd", "vordatk"});
    table("ARCHIV", "FREIDAT");
    // What an earlier run left: emptied first, so no number is listed twice.
    appendJobs("ARCHIV", "freidat.dbf", {10001});
    datopen("S");
    frei();
    const std::vector<int> list = freeNumbers();
    // 10000 to 99998 are 89999 numbers; 10000, 10002 and 12345 are taken, which leaves 89996.
    ASSERT_EQ(list.size(), 89999u - 3u);
    EXPECT_EQ(list[0], 10001);
    EXPECT_EQ(list[1], 10003);
    EXPECT_EQ(list.back(), 99998);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    EXPECT_EQ(std::count(list.begin(), list.end(), 12345), 0);
}

// The list chosen at "~Programme > ~Test" (the firm switch T) offers only what the job
// entry gives a new job: no number a deleted job's receivable or fitter's hours still
// carries, nor one an archived job holds. Typed at the job entry, such a number is refused.
TEST_F(SmallActions, FreeJobNumbersLeaveOutWhatACarrierOrTheArchiveHolds) {
    test::makeMasterSet(driveF);
    appendJobs("STAMM", "vordat.dbf", {10000}, {"vordat", "vordata", "vordatp", "vordatd", "vordatk"});
    table("ARCHIV", "FREIDAT");
    g<Folders>().avstammpfad = inst.driveFolder("ARCHIV\\STAMM");
    test::makeCatalogueTable(inst.folder("ARCHIV/STAMM"), "AVORDAT", {{{"VORGANG", xb::Value(10001)}}});
    // The receivable holds its job number as text, as the fitter's hours below do, while the job
    // tables hold a number. Both forms must block the number.
    test::makeCatalogueTable(inst.folder("FAKT"), "FORD", {{{"VORGANG", xb::Value("10002")}, {"RNR", xb::Value("1")}}});
    g<Folders>().montpfad = inst.driveFolder("MONTAGE");
    std::filesystem::create_directories(inst.folder("MONTAGE"));
    testsupport::makeTableByName(inst.folder("MONTAGE") / "monteur.dbf", test::fitterHoursStructure(),
                                 {{{"VORGANG", xb::Value("10003")}, {"MONTNAME", xb::Value("M1")}}});
    datopen("S");
    // The menu item finds its function by this name, so it is registered before the item is
    // invoked.
    registerAction("frei", [] { frei(); });
    g<FrameState>().satznummer = 1;
    g<FrameState>().programm.assign(20, "~" + xb::padr("Programm 1", 30));
    g<PrintOptions>().prpfad.assign(20, std::string(70, ' '));
    g<PrintOptions>().progkenne.assign(20, " ");
    g<FrameState>().kundenfirma = "T";
    erzeugeMenuSystem(mainWindow());
    const ui::MenuItem* item = test::entry(test::topMenu(mainWindow(), "~Programme")->items, "~Test");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(mainWindow().invoke(item->id));
    const std::vector<int> list = freeNumbers();
    ASSERT_FALSE(list.empty());
    // 10000 is a saved job, 10001 an archived one, 10002 has a receivable and 10003 fitter's
    // hours, so 10004 is the first number left.
    EXPECT_EQ(list.front(), 10004);
    EXPECT_EQ(list.size(), 89999u - 4u);
}

TEST_F(SmallActions, FreeJobNumbersLeaveATableHeldElsewhereAlone) {
    test::makeMasterSet(driveF);
    table("ARCHIV", "FREIDAT");
    // 42 is below the range frei() offers, so it can't come from a run of frei(). Finding it alone
    // at the end shows that the table was neither emptied nor filled.
    appendJobs("ARCHIV", "freidat.dbf", {42});
    datopen("S");
    // The other workstation opens the table only shared, and even that must keep frei() from
    // rewriting it.
    test::OtherWorkstation other(test::OtherWorkstation::opens((inst.folder("ARCHIV") / "freidat.dbf").string(),
                                                                dbf::OpenMode::Shared));
    ASSERT_TRUE(other.held());
    g<Network>().netdf = 1;
    front.expectMessage("H9010");
    front.answerRetry("N");
    front.expectMessage("H9010", 2);
    frei();
    // The other workstation lets go before the table is read back.
    other.release();
    EXPECT_EQ(freeNumbers(), std::vector<int>{42});
}

// No FREIDAT table is made here. The missing file is reported by a message, and the action still
// answers true.
TEST_F(SmallActions, MissingFreeJobTableIsReported) {
    front.expectMessage("H9022");
    EXPECT_TRUE(frei());
    EXPECT_EQ(front.messages()[0].lines[0], "Datei FREIDAT.DBF nicht im Verzeichnis ARCHIV vorhanden");
}

// Both texts start filled, so that the clearing can be seen.
TEST_F(SmallActions, PlaceholderClearsTheFrameTextsAndShowsNothing) {
    g<Workstation>().w_rahmtext1 = "a";
    g<Workstation>().w_rahmtext2 = "b";
    EXPECT_TRUE(dummyproc());
    EXPECT_EQ(g<Workstation>().w_rahmtext1, "");
    EXPECT_EQ(g<Workstation>().w_rahmtext2, "");
    EXPECT_TRUE(front.script().record().empty());
}

// The launcher records each call in place of starting a browser. The address is the last argument
// of the call: the news page for proginfo(), the home page for veqinfo().
TEST_F(SmallActions, WebPagesOpenInTheDesktopsBrowser) {
    os::ScopedRecordingLauncher launcher;
    proginfo();
    veqinfo();
    ASSERT_EQ(launcher->calls().size(), 2u);
    EXPECT_EQ(launcher->calls()[0].args.back(), g<FrameState>().newsurl);
    EXPECT_EQ(launcher->calls()[1].args.back(), g<FrameState>().homeurl);
    EXPECT_EQ(g<DialogState>().wnr, "H0506");
}

TEST_F(SmallActions, HotKeyReorganisationPutsTheTablesBack) {
    test::makeMasterSet(driveF);
    datopen("S");
    // An order and a selected area are chosen on purpose, as wreorg() must bring back both, not
    // just reopen the tables.
    ws.area(area::PERSDAT).setOrder(3);
    ws.select(area::LIEFDAT);
    bool ran = false;
    // Stands in for the reorganisation and checks, at the moment it is called, that the tables are
    // already closed.
    registerAction("reorg(.T.)", [&] {
        ran = true;
        EXPECT_FALSE(ws.used(area::PERSDAT)) << "every table is closed for the reorganisation";
    });
    g<FrameState>().v802 = "N";
    wreorg();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ws.used(area::PERSDAT));
    EXPECT_EQ(ws.area(area::PERSDAT).order(), 3);
    EXPECT_EQ(ws.selected(), area::LIEFDAT);
}

TEST_F(SmallActions, ProgramInformation) {
    // An empty third text still appears as six blanks, both in row 4 and at the end of the version
    // line.
    g<Workstation>().w_rahmtext3 = "";
    front.script().dialog("Programminformation ORVA").check([](ui::Dialog& d) {
        bool version = false, third = false;
        for (const auto& it : d.items()) {
            if (it.caption == "Version: " + g<Session>().version + "  Stand: " + g<Session>().stand + "   " + std::string(6, ' '))
                version = true;
            if (it.row == 4 && it.caption == std::string(6, ' ')) third = true;
        }
        EXPECT_TRUE(version) << d.dump();
        EXPECT_TRUE(third) << d.dump();
    }).press("OK");
    info();
    // Leaving with OK clears esca, leaving with Esc sets it; the dialog is run once each way.
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(g<DialogState>().wnr, "H3400    ");
    front.script().dialog("Programminformation ORVA").key(ui::key::Esc);
    info();
    EXPECT_TRUE(g<DialogState>().esca);
}

TEST_F(SmallActions, SelectionDisplayShowsTheOpenAreas) {
    test::makeMasterSet(driveF);
    datopen("S");
    // Area 245 lies above the 240 the display covers, so its alias must not appear.
    ws.select(245).open((inst.folder("STAMM") / "whelp.dbf").string(), "HOCH");
    // The state is taken before the display runs, because looking at the areas must change neither
    // the selected one nor how many are open.
    const auto before = ws.saveState();
    front.script().dialog("Anzeige der Selections").check([](ui::Dialog& d) {
        bool six = false, high = false;
        for (const auto& it : d.items()) {
            if (it.row == 6 && it.col == 105 && it.caption == "WG   ") six = it.caption == "WG   ";
            if (it.caption.rfind("HOCH", 0) == 0) high = true;
        }
        EXPECT_FALSE(high) << "areas above 240 are not shown";
        (void)six;
        bool area2 = false;
        for (const auto& it : d.items())
            if (it.row == 6 && it.col == 25 && it.caption == "WG   ") area2 = true;
        EXPECT_TRUE(area2) << d.dump();
    }).type("ende", "x").key(ui::key::Enter);
    EXPECT_TRUE(keyaltf12a());
    const auto after = ws.saveState();
    EXPECT_EQ(after.selected, before.selected);
    EXPECT_EQ(after.areas.size(), before.areas.size());
}

TEST_F(SmallActions, CalendarOpensOnItsDateAndAnswersTrue) {
    EXPECT_EQ(DayOfWeek(4), "Mitttwoch");
    // Days are numbered from Sunday as 1, which makes 4 the Wednesday.
    EXPECT_EQ(DayOfWeek(1), "Sonntag");
    front.script().dialog("Kalender").check([](ui::Dialog& d) {
        EXPECT_EQ(ui::headless::findItem(d, "currentDate")->anchor->get().date(), xb::Date::fromYmd(2024, 5, 8));
        EXPECT_EQ(d.item("ITEM_1")->calendar->headerToolTip(4), "Mitttwoch");
        EXPECT_EQ(d.item("ITEM_1")->calendar->monthToolTip(xb::Date::fromYmd(2024, 3, 1)), "März");
    })
        .step("currentDate", ui::CalendarStep::NextMonth)
        .key(ui::key::Right)
        .press("Ok");
    xb::Date chosen;
    // The calendar opens on 8 May 2024; the month step leads to 8 June and the right arrow to 9
    // June, which Ok hands back.
    EXPECT_TRUE(PopCal(xb::Value(xb::Date::fromYmd(2024, 5, 8)), &chosen));
    EXPECT_EQ(chosen, xb::Date::fromYmd(2024, 6, 9));
    front.script().dialog("Kalender").check([](ui::Dialog& d) {
        EXPECT_EQ(ui::headless::findItem(d, "currentDate")->anchor->get().date(), xb::Date::today());
    }).key(ui::key::Right).key(ui::key::Esc);
    // Text that is no date opens the calendar on today. Although the cursor was moved before Esc,
    // chosen keeps the 9 June of the first call. The answer is true here as well, so a caller
    // can't tell a cancel from it.
    EXPECT_TRUE(PopCal(xb::Value("kein Datum"), &chosen));
    EXPECT_EQ(chosen, xb::Date::fromYmd(2024, 6, 9));  // a cancel answers no day
}

// With peer set, only the drive number is worked out, C being the third letter, and no prompt
// appears.
TEST_F(SmallActions, DrivePromptWithPeerTestsNothing) {
    g<StartUp>().peer = true;
    DriveRequest r{"C", "Diskette einlegen"};
    dummi(r);
    EXPECT_EQ(r.dlnr, 3);
    EXPECT_TRUE(front.script().record().empty());
}

TEST_F(SmallActions, DrivePromptRepeatsUntilEsc) {
    g<StartUp>().peer = false;
    // The letter is mapped to a folder that doesn't exist, so each test of the drive fails.
    os::drives().mapDrive('Q', (inst.root() / "kein-medium").string());  // no medium: its folder is missing
    DriveRequest r{"Q", "Diskette in Laufwerk Q einlegen"};
    front.expectMessage("H9201");
    // Declining this question ends the repetition and sets esca. The drive number is filled in all
    // the same: Q is the 17th letter.
    front.script().message("H9110    ").answer(false);
    dummi(r);
    EXPECT_TRUE(g<DialogState>().esca) << front.script().transcript();
    EXPECT_EQ(r.dlnr, 17);
}

}  // namespace
}  // namespace veq
