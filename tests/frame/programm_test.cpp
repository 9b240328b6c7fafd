/*
 * Follows the program list from its table to the menu and the launcher. The tests plant a PROGRAMM
 * table with rows(), and programmlesen() turns it into the global list that progstart() and the
 * editors progedit() and xprogedit() work from, so it has to run before them. Outcomes are read
 * from those globals, from recorded launches and messages, or from the table itself through
 * records(). The test of a save also counts syncs and kills the writer at one write after another.
 */
#include <filesystem>
#include <fstream>
#include <vector>

#include "data/netfunkt.h"
#include "data/workstation.h"
#include "dbf/crash_fixture.h"
#include "frame/menubar.h"
#include "frame/programm.h"
#include "frame_fixture.h"
#include "os/launcher.h"
#include "os/syncs.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "ui/dialog.h"
#include "ui/keys.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

// The tests fill rows by position, so the order of the members matters. A row given by three
// values gets blanks for kind, type and extension, and N for the ANSI flag.
struct ProgRow {
    std::string lfd, name, path, kenn = " ", typ = "  ", endung = "    ", ansi = "N";
};

class Programs : public test::FrameTest {
protected:
    void rows(const std::vector<ProgRow>& list, const std::string& folder = "LOCAL") {
        std::vector<test::Row> records;
        for (const auto& r : list)
            records.push_back({{"LFD", r.lfd}, {"PROGNAME", r.name}, {"PROGPFAD", r.path}, {"PROGKENN", r.kenn},
                               {"PROGTYP", r.typ}, {"PROGENDUNG", r.endung}, {"PROGANSI", r.ansi}});
        test::makeCatalogueTable(inst.folder(folder), "PROGRAMM", records);
    }
    // The records of the table in record order: running number, name and path.
    std::vector<std::string> records() {
        // Area 0 asks for a free work area, so the PROGRAMM area an editor leaves open is not
        // disturbed. No index is added, which is why the rows come in record order.
        auto& a = ws.select(0);
        a.open((inst.folder("LOCAL") / "programm.dbf").string(), "P");
        std::vector<std::string> out;
        for (a.goTop(); !a.eof(); a.skip())
            out.push_back(xb::rtrim(a.fieldGet("LFD").text()) + "|" + xb::rtrim(a.fieldGet("PROGNAME").text()) + "|" +
                          xb::rtrim(a.fieldGet("PROGPFAD").text()));
        a.close();
        return out;
    }
};

TEST_F(Programs, TheStartListsAtMostTenRowsInRunningNumberOrder) {
    std::vector<ProgRow> list;
    // The numbers run from 1 to 9 and then 1, 2, 3 again, so P0 and P9 share number 1 and P0, the
    // earlier record, is expected first. Twelve rows less the one of kind A leave eleven, one more
    // than the list takes.
    for (int i = 0; i < 12; ++i) list.push_back({std::to_string(i % 9 + 1), "P" + std::to_string(i), "/bin/p"});
    list[4].kenn = "A";  // not listed
    rows(list);
    ASSERT_TRUE(programmlesen());
    EXPECT_EQ(g<FrameState>().satznummer, 10);
    EXPECT_EQ(xb::alltrim(g<FrameState>().programm[0]), "~P0");
    EXPECT_EQ(g<Folders>().progpfad1, g<Folders>().localpfad);
    for (int n = 0; n < 10; ++n) EXPECT_NE(xb::alltrim(g<FrameState>().programm[n]), "~P4");
    EXPECT_FALSE(ws.used(area::PROGRAMM));
}

TEST_F(Programs, OfficeAndMailSettingsComeFromTheirRows) {
    // Rows 1 and 3 both have type O1. The table goes to STAMM here, so progpfad1 must come out as
    // stpfad and not as the local folder.
    rows({{"1", "Brief", "/opt/office", "A", "O1", ".odt", "J"},
          {"2", "Post", "/opt/mail", "T", "M1"},
          {"3", "Noch ein Office", "/opt/office2", " ", "O1", ".doc", "N"}},
         "STAMM");
    g<Folders>().stpfad = "F:\\STAMM\\";
    ASSERT_TRUE(programmlesen());
    EXPECT_EQ(g<Folders>().progpfad1, "F:\\STAMM\\");
    EXPECT_EQ(g<FrameState>().satznummer, 2) << "the row of kind A takes no place";
    EXPECT_EQ(xb::rtrim(g<Session>().progpfad), "/opt/office2") << "the last O1 row in running-number order";
    EXPECT_EQ(xb::rtrim(g<Session>().progendung), ".doc");
    EXPECT_EQ(g<PrintOptions>().cprogkenne, "T");
}

TEST_F(Programs, WithoutTheTableTheStartEnds) { EXPECT_FALSE(programmlesen()); }

TEST_F(Programs, AProgramStartsWithoutWaitingOrIsRefused) {
    os::ScopedRecordingLauncher launcher;
    rows({{"1", "Selbst", "/opt/veq", "H"}, {"2", "Rechner", "  /usr/bin/galculator  "}});
    ASSERT_TRUE(programmlesen());
    // Announced before the call, since the message comes up while progstart() runs. The entry of
    // kind H is refused with it, yet progstart() still returns true.
    front.expectMessage("H5001");
    EXPECT_TRUE(progstart(1));
    EXPECT_TRUE(launcher->calls().empty());
    EXPECT_EQ(front.messages()[0].lines[0], "Programm kann sich nicht selbst aufrufen");
    EXPECT_TRUE(progstart(2));
    ASSERT_EQ(launcher->calls().size(), 1u);
    // The blanks stored around the path are gone by the time it is launched.
    EXPECT_EQ(launcher->calls()[0].program, "/usr/bin/galculator");
    EXPECT_TRUE(launcher->calls()[0].args.empty());
    // A program file whose name has blanks, stored without quotes.
    const auto file = inst.folder("Mein Programm") / "start";
    std::ofstream(file) << "#";
    // progstart() counts from 1 and the list from 0, so entry 2 is prpfad[1]. The whole name must
    // be launched as one program, not cut at the blank into "F:\Mein" and an argument.
    g<PrintOptions>().prpfad[1] = "F:\\Mein Programm\\start";
    progstart(2);
    ASSERT_EQ(launcher->calls().size(), 2u);
    EXPECT_EQ(launcher->calls()[1].program, "F:\\Mein Programm\\start");
    EXPECT_TRUE(launcher->calls()[1].args.empty());
}

TEST_F(Programs, TheEditorWritesEachRowBackToItsOwnRecord) {
    // Record order differs from running-number order.
    rows({{"3", "Drei", "/p/drei"}, {"1", "Eins", "/p/eins"}, {"2", "Zwei", "/p/zwei"}});
    ASSERT_TRUE(programmlesen());
    // The menu is built before the edit, so the launch further down shows that progedit() brought
    // it up to date.
    erzeugeMenuSystem(mainWindow());
    front.script()
        .dialog("Programmaufruf")
        .type("progpfad1", "/p/eins-neu")  // row 1 is "Eins", the second record
        .type("lfd4", "0")
        .press("OK");
    progedit();
    // The editor has nine rows: the three old records stay in their places and six are appended.
    // Blank rows get number "9", and so does row 4, where "0" was typed.
    EXPECT_EQ(records(), (std::vector<std::string>{"3|Drei|/p/drei", "1|Eins|/p/eins-neu", "2|Zwei|/p/zwei",
                                                   "9||", "9||", "9||", "9||", "9||", "9||"}));
    // List and menu follow the table: the first program item starts what it names.
    os::ScopedRecordingLauncher launcher;
    const auto* prog = test::topMenu(mainWindow(), "~Programme");
    ASSERT_NE(prog, nullptr);
    EXPECT_EQ(xb::rtrim(prog->items[0].caption), "~Eins");
    mainWindow().invoke(prog->items[0].id);
    ASSERT_EQ(launcher->calls().size(), 1u);
    EXPECT_EQ(launcher->calls()[0].program, "/p/eins-neu");
    EXPECT_TRUE(ws.used(area::PROGRAMM)) << "left open shared";
}

// The rows of a save are one change, in either editor: its syncs stay few, and killed at
// any write the table holds every old row or every new one.
TEST_F(Programs, TheEditorSavesItsRowsAsOneChange) {
    const std::vector<std::string> old = {"1|Eins|/p/eins", "2|Zwei|/p/zwei", "3|Drei|/p/drei"};
    // The editor alone checks the running numbers: a blank one becomes "9".
    const auto savedRows = [](const char* blank) {
        // Three edited rows, filled up to the nine the editor writes; the filler carries the
        // number the editor in question gives a blank row.
        std::vector<std::string> out = {"1|Eins|/p/neu", "2|Zwei|/p/neu", "3|Drei|/p/neu"};
        out.resize(9, std::string(blank) + "||");
        return out;
    };
    const auto save = [this](bool shared) {
        auto& edit = front.script().dialog("Programmaufruf");
        for (const char* field : {"progpfad1", "progpfad2", "progpfad3"}) edit.type(field, "/p/neu");
        edit.press("OK");
        if (shared) xprogedit();
        else progedit();
    };
    const auto fresh = [&] {
        // An editor leaves the table open, so the areas are closed before its files go. Whatever
        // is named PROGRAMM is removed, whatever its extension, so no index of an earlier round
        // survives.
        ws.closeAll();
        for (const auto& e : fs::directory_iterator(inst.folder("LOCAL")))
            if (xb::upper(e.path().stem().string()) == "PROGRAMM") fs::remove(e.path());
        rows({{"1", "Eins", "/p/eins"}, {"2", "Zwei", "/p/zwei"}, {"3", "Drei", "/p/drei"}});
        ASSERT_TRUE(programmlesen());
    };
    // The editor alone then builds the table's index afresh, at what a build costs.
    const auto syncsOfIndexBuild = [this] {
        ws.select(area::PROGRAMM);
        EXPECT_TRUE(netopen("PROGRAMM", "E", 1, g<Network>().netdf, g<Folders>().progpfad1, {"programm"}));
        // The count is taken after the opening and before the close, so only the syncs of
        // reindex() are in it.
        const std::uint64_t before = os::syncCount();
        ws.area(area::PROGRAMM).reindex();
        const std::uint64_t syncs = os::syncCount() - before;
        ws.area(area::PROGRAMM).close();
        return syncs;
    };
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "alone");
        const std::vector<std::string> saved = savedRows(shared ? "" : "9");
        fresh();
        const std::uint64_t rebuild = shared ? 0 : syncsOfIndexBuild();
        const std::uint64_t before = os::syncCount();
        save(shared);
        // If building the index cost 6 syncs, the editor alone might use 16; the shared one has 10
        // in any case.
        EXPECT_LE(os::syncCount() - before, 10u + rebuild);
        EXPECT_EQ(records(), saved);

        int killed = 0;
        // Each round starts from a fresh table and kills the save one write later than the round
        // before. The loop ends with the first save that runs through, when the number lies beyond
        // its last write.
        for (int at = 1;; ++at) {
            fresh();
            const crashtest::WriterRun w = crashtest::runWriter([&](const crashtest::Committed&) { save(shared); },
                                                                [at] { crashtest::killAtWrite(at); });
            ws.closeAll();
            // A mixture of old and new rows, or a table only partly filled up to nine, equals
            // neither list and fails.
            const std::vector<std::string> now = records();
            EXPECT_TRUE(now == old || now == saved) << "killed at write " << at;
            if (!w.killed) break;
            ++killed;
        }
        // Without this the test would also pass if the save were never cut short.
        EXPECT_GE(killed, 3);
    }
}

// A table another workstation holds whole refuses the new rows: nothing is saved, and
// the user is told.
TEST_F(Programs, ATableHeldElsewhereSavesNothingAndSaysSo) {
    rows({});
    ASSERT_TRUE(programmlesen());
    test::OtherWorkstation other(test::OtherWorkstation::locksTable((inst.folder("LOCAL") / "programm.dbf").string()));
    ASSERT_TRUE(other.held());
    front.script().dialog("Programmaufruf").type("progname1", "Neu").press("OK");
    front.expectMessage("H5200");
    xprogedit();
    other.release();
    ASSERT_EQ(front.messages().size(), 1u);
    EXPECT_EQ(front.messages()[0].lines, (std::vector<std::string>{"Die Programmliste ist an einem anderen Arbeitsplatz gesperrt",
                                                                   "Es wurde nichts gespeichert"}));
    // Not even the blank rows were appended to the empty table.
    EXPECT_EQ(records(), std::vector<std::string>{});
}

TEST_F(Programs, CancellingTheEditorWritesNothing) {
    rows({{"1", "Eins", "/p/eins"}});
    ASSERT_TRUE(programmlesen());
    front.script().dialog("Programmaufruf").type("progpfad1", "/anders").press("Abbruch");
    progedit();
    // A single record: cancelling also leaves out the blank rows that a save would append.
    EXPECT_EQ(records(), std::vector<std::string>{"1|Eins|/p/eins"});
    EXPECT_EQ(xb::rtrim(g<PrintOptions>().prpfad[0]), "/p/eins");
}

// The running number is read as a number field reads it: a typing that is no number is
// refused with the entry's message and the field waits for a new one.
TEST_F(Programs, TheRunningNumberTypedIsTheNumberMeant) {
    rows({{"1", "Eins", "/p/eins"}, {"2", "Zwei", "/p/zwei"}});
    ASSERT_TRUE(programmlesen());
    auto& d = front.script().dialog("Programmaufruf");
    d.type("lfd1", "3-").key(ui::key::Enter);
    // The script runs in the order it is written, so the message stands between the two typings.
    // The reference is kept to read its lines after the editor has ended.
    auto& refused = front.script().message(ui::kRefusedEntry);
    d.expectFocus("lfd1").type("lfd1", "3").key(ui::key::PgDn);
    progedit();
    EXPECT_EQ(refused.lines().at(1), "In \"3-\" steht das Vorzeichen nicht vorn");
    const std::vector<std::string> stored = records();
    ASSERT_GE(stored.size(), 2u);
    // The new number changes the record in place: "Eins" is now number 3 but remains the first
    // record.
    EXPECT_EQ(stored[0], "3|Eins|/p/eins");
    EXPECT_EQ(stored[1], "2|Zwei|/p/zwei");
}

TEST_F(Programs, TheAnsiFieldTakesOnlyJOrN) {
    rows({{"1", "Eins", "/p/eins"}});
    ASSERT_TRUE(programmlesen());
    front.script()
        .dialog("Programmaufruf")
        .type("progansi1", "X")
        .key(ui::key::Enter)
        .expectFocus("progansi1")
        .type("progansi1", "j")
        .key(ui::key::PgDn);
    progedit();
    // records() leaves out PROGANSI, so the field is read here directly; the small "j" must be
    // stored as "J".
    auto& a = ws.select(0);
    a.open((inst.folder("LOCAL") / "programm.dbf").string(), "P");
    a.goTop();
    EXPECT_EQ(a.fieldGet("PROGANSI").text(), "J");
    a.close();
}

}  // namespace
}  // namespace veq
