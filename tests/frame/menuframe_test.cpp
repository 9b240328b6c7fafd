#include <new>
#include <stdexcept>

#include "data/netfunkt.h"
#include "dbf/error.h"
#include "frame/disable.h"
#include "frame/enable.h"
#include "frame_fixture.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/printoptions.h"
#include "support/filerights.h"
#include "support/files.h"
#include "support/tempdir.h"
#include "xb/text.h"

namespace veq {
namespace {

class ActionFrame : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        test::makeMasterSet(driveF);
        table("STAMM", "FIKONST1");
        table("STAMM", "FIKONST2");
        table("STAMM", "FIKONST8");
        g<PrintOptions>().rdrucker1 = "HP";
        g<PrintOptions>().schachtdf = "1";
    }
    std::string native(const std::string& folder, const std::string& file) {
        return (inst.folder(folder) / file).string();
    }
    // What an action typically leaves behind.
    void leaveBehind() {
        ws.select(area::FIKONST1).open(native("STAMM", "fikonst1.dbf"));
        ws.select(area::DOCUMENT).open(native("STAMM", "fikonst2.dbf"));
        ws.area(area::DOCUMENT).goTop();
        ws.select(area::MEASUREMENT).open(native("STAMM", "fikonst8.dbf"));
        ws.select(area::PRINT_LINES).open(native("STAMM", "liefdat.dbf"), "PDRUCK");
        ws.select(area::PRINT_HEADER).open(native("STAMM", "whelp.dbf"), "PSDRUCK");
        dbf::WorkArea& vordat = ws.area(area::VORDAT);
        ws.select(area::VORDAT);
        ASSERT_TRUE(vordat.appendBlank());  // locked
        vordat.fieldPut("VORGANG", xb::Value(4711));
        g<PrintOptions>().drucker1 = "PDF";
        g<PrintOptions>().schacht = "P";
        g<FrameState>().mfilter = "J";
        g<PrintOptions>().pdfdrucken = "J";
        g<DialogState>().esca = true;
        g<FrameState>().bridge2 = true;
        g<FrameState>().capp = "K";
        g<FrameState>().rechart = "R";
        g<FrameState>().pselect = 161;
    }
};

TEST_F(ActionFrame, EndOfAnActionClosesAndUnlocksWhatItNames) {
    runFramed("test", [&] {
        EXPECT_FALSE(mainWindow().menusEnabled());
        EXPECT_TRUE(ws.used(area::PERSDAT)) << "master tables open at the start of an action";
        leaveBehind();
    });
    for (int a : {area::FIKONST1, area::DOCUMENT, area::MEASUREMENT, area::PRINT_LINES, area::PRINT_HEADER})
        EXPECT_FALSE(ws.used(a)) << a;
    ASSERT_TRUE(ws.used(area::VORDAT));
    // Another workstation can lock the job the action had locked.
    test::OtherWorkstation other(
        test::OtherWorkstation::locksRecord(native("STAMM", "vordat.dbf"), 1));
    EXPECT_TRUE(other.held());
    EXPECT_EQ(g<PrintOptions>().drucker1, "HP");
    EXPECT_EQ(g<PrintOptions>().schacht, "1");
    EXPECT_EQ(g<FrameState>().mfilter, "N");
    EXPECT_EQ(g<PrintOptions>().pdfdrucken, "N");
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_FALSE(g<FrameState>().bridge2);
    EXPECT_EQ(g<FrameState>().capp, "N");
    EXPECT_EQ(g<FrameState>().rechart, "X");
    EXPECT_EQ(g<FrameState>().pselect, 9);
    EXPECT_TRUE(mainWindow().menusEnabled());
}

TEST_F(ActionFrame, AMasterTableClosedByAnActionIsOpenAgainAtTheNextOne) {
    runFramed("schliesst", [&] { ws.area(area::PERSDAT).close(); });
    EXPECT_FALSE(ws.used(area::PERSDAT));
    bool open = false;
    runFramed("naechste", [&] { open = ws.used(area::PERSDAT); });
    EXPECT_TRUE(open);
}

TEST_F(ActionFrame, MultipleModulesStillRunOneActionAtATime) {
    g<FrameState>().multical = "J";
    g<DialogState>().esca = true;
    bool disabled = false, secondRan = false, escaKept = false, masterOpened = true;
    runFramed("erste", [&] {
        disabled = !mainWindow().menusEnabled();
        escaKept = g<DialogState>().esca;
        masterOpened = ws.used(area::PERSDAT);
        runFramed("zweite", [&] { secondRan = true; });
    });
    EXPECT_TRUE(disabled);
    EXPECT_FALSE(secondRan);
    EXPECT_TRUE(escaKept);
    EXPECT_FALSE(masterOpened);
    EXPECT_TRUE(mainWindow().menusEnabled());
    runFramed("danach", [&] { secondRan = true; });
    EXPECT_TRUE(secondRan);
}

TEST_F(ActionFrame, AFailingActionIsEndedAndLoggedAndTheProgramGoesOn) {
    front.expectMessage("H9999");
    runFramed("artlist", [&] {
        leaveBehind();
        throw dbf::Error("F:\\VEQ\\ARTIKEL.DBF", "Satz 17 beschädigt");
    });
    for (int a = 1; a <= 255; ++a) EXPECT_FALSE(ws.used(a)) << a;
    EXPECT_TRUE(mainWindow().menusEnabled());
    EXPECT_FALSE(programEndRequested());
    ASSERT_EQ(front.messages().size(), 1u);
    EXPECT_NE(front.messages()[0].lines[0].find("Satz 17 beschädigt"), std::string::npos);
    const auto log = inst.folder("VEQ") / "QEXERROR.LOG";
    ASSERT_TRUE(std::filesystem::is_regular_file(log)) << "the log lies in the program folder";
    EXPECT_NE(testsupport::readFile(log).find("artlist: F:\\VEQ\\ARTIKEL.DBF: Satz 17 beschädigt"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "QEXERROR.LOG"));
    // The next action starts as every action does.
    bool open = false;
    runFramed("weiter", [&] { open = ws.used(area::VORDAT); });
    EXPECT_TRUE(open);
    // A file of the installation is named as the system names it, never by this
    // machine's path.
    front.expectMessage("H9999");
    runFramed("kunden", [&] { throw dbf::Error(native("STAMM", "persdat.dbf"), "Satz 3 beschädigt"); });
    ASSERT_EQ(front.messages().size(), 2u);
    const std::string shown = front.messages()[1].lines[0];
    EXPECT_EQ(shown.find(inst.root().string()), std::string::npos) << shown;
    EXPECT_NE(xb::upper(shown).find("F:\\STAMM\\PERSDAT.DBF: SATZ 3"), std::string::npos) << shown;
}

// A damaged file met in an action (a memo pointer past the memo file's end, an index key
// past the table's end) is named as damage with its record and the repair that mends
// it, not as a failure of the action.
TEST_F(ActionFrame, ADamagedFileIsNamedWithItsRepair) {
    struct Case {
        std::string file, reason, named;
    };
    const Case cases[] = {
        {"kdmemo.dbt", "the memo of field PAPER in record 2 lies beyond the memo file",
         "Die Datei F:\\STAMM\\KDMEMO.DBT ist beschädigt: der Memotext des Felds PAPER im Satz 2 liegt hinter dem Ende "
         "der Memodatei"},
        {"persdat.ntx", "damaged index: a key points to record 5, past the 3 records of the table",
         "Die Datei F:\\STAMM\\PERSDAT.NTX ist beschädigt: der Index ist beschädigt: ein Schlüssel zeigt auf Satz 5, "
         "die Tabelle hat nur 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        front.expectMessage("H9999");
        const std::size_t before = front.messages().size();
        runFramed("notiz", [&] { throw dbf::Error(native("STAMM", c.file), c.reason); });
        ASSERT_EQ(front.messages().size(), before + 1);
        const std::vector<std::string> lines = front.messages().back().lines;
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(xb::upper(lines[0]), xb::upper(c.named));
        EXPECT_EQ(lines[2], "Dienstprogramme - Reorganistaion Dateien baut die Datei neu auf");
        for (const std::string& l : lines) EXPECT_EQ(l.find("Fehler bei der Ausführung"), std::string::npos) << l;
        EXPECT_TRUE(mainWindow().menusEnabled());
    }
}

// An action that runs out of memory is ended with a German word for it, not the library's.
TEST_F(ActionFrame, AnActionOutOfMemoryIsEndedInGerman) {
    front.expectMessage("H9999");
    runFramed("gaeb", [] { throw std::bad_alloc(); });
    ASSERT_EQ(front.messages().size(), 1u);
    EXPECT_EQ(front.messages()[0].lines[0], "Fehler bei der Ausführung: zu wenig Arbeitsspeicher für diese Aktion");
    EXPECT_TRUE(mainWindow().menusEnabled());
}

// The log lies in the shared program folder: a link another user planted at its name is
// not written through but replaced by the log. The failure is still shown and the
// program goes on.
TEST_F(ActionFrame, TheErrorLogIsNeverWrittenThroughALinkAtItsName) {
    const testsupport::TempDir home;
    const std::string victim = home.file("brief.txt");
    testsupport::writeFile(victim, "x");
    const auto log = inst.folder("VEQ") / "QEXERROR.LOG";
    testsupport::plantLink(victim, log.string());
    front.expectMessage("H9999");
    runFramed("artlist", [&] { throw dbf::Error("F:\\VEQ\\ARTIKEL.DBF", "Satz 17 beschädigt"); });
    ASSERT_EQ(front.messages().size(), 1u);
    EXPECT_FALSE(programEndRequested());
    EXPECT_EQ(testsupport::readFile(victim), "x");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(log)));
    EXPECT_NE(testsupport::readFile(log).find("Satz 17"), std::string::npos);
}

TEST_F(ActionFrame, AnOrderlyEndInsideAnActionEndsTheLoop) {
    runFramed("netz", [] { throw ProgramEnd("Zugriffskonflikt"); });
    EXPECT_TRUE(programEndRequested());
    EXPECT_TRUE(mainWindow().menusEnabled());
}

TEST_F(ActionFrame, TheEmptyActionOnlyRunsTheFrame) {
    datopen("S");
    leaveBehind();
    runFramed("dummy", [] { dummy(); });
    EXPECT_FALSE(ws.used(area::FIKONST1));
    EXPECT_TRUE(ws.used(area::ARTIKEL));
}

}  // namespace
}  // namespace veq
