/*
 * Opens tables as several workstations on a network do, and checks the answer together with the
 * globals and messages left behind. test::Installation supplies the drives and folders on disk,
 * test::Frontend takes the messages and answers the retry questions, and test::OtherWorkstation
 * holds a file from outside so that a conflict is real. Messages and answers have to be announced
 * before the call that raises them. A failed netopen shows in one of two ways: it returns false,
 * or it throws ProgramEnd.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "data/frontend.h"
#include "data/netfunkt.h"
#include "data/workstation.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/network.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

// plwdf is the program drive as a bare letter, while zlw is a drive with its colon that takes its
// place for a folder naming none.
struct PathCase {
    const char* folder;
    const char* plwdf;
    bool unc;
    const char* zlw;
    const char* expected;
};

TEST(Netpath, ResolvesFoldersAsTheSystemNamesThem) {
    const std::string long40(40, 'X');
    const PathCase cases[] = {
        {"F:\\DATEN\\", "F", false, "", "F:\\DATEN\\persdat"},
        {"\\DATEN\\", "F", false, "", "F:\\DATEN\\persdat"},
        {"  \\DATEN\\  ", "f", false, "", "F:\\DATEN\\persdat"},
        {"DATEN\\", "F", false, "", "F:\\DATEN\\persdat"},
        {"F:\\DATEN", "F", false, "", "F:\\DATEN\\persdat"},
        {"G:\\DATEN\\", "F", false, "", "G:\\DATEN\\persdat"},
        {"\\DATEN\\", "F", false, "G:", "G:\\DATEN\\persdat"},
        {"+:\\DATEN\\", "F", false, "", "+:\\DATEN\\persdat"},
        {"+:\\DATEN\\", "F", true, "", "\\\\SERVER\\VEQ\\DATEN\\persdat"},
        {"\\DATEN\\", "+", false, "", "+:\\DATEN\\persdat"},
        {"\\DATEN\\", "+", true, "", "\\\\SERVER\\VEQ\\DATEN\\persdat"},
        {"\\\\SERVER\\VEQ\\DATEN\\", "F", false, "", "\\\\SERVER\\VEQ\\DATEN\\persdat"},
        {"\\DATEN\\", "", false, "", "\\DATEN\\persdat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " / " + c.plwdf);
        test::Installation inst;
        g<Network>().plwdf = c.plwdf;
        g<Network>().unc = c.unc;
        // Set in every case, so the rows with + and unc off show that the switch decides and not
        // the presence of a server path.
        g<Network>().uncs = "\\\\SERVER\\VEQ";
        EXPECT_EQ(netpath("persdat", c.folder, c.zlw), c.expected);
        EXPECT_EQ(g<Network>().plwdf, c.plwdf);  // the program drive stays as it was
    }
    test::Installation inst;
    // Long folders are used whole.
    EXPECT_EQ(netpath("persdat", "F:\\" + long40 + "\\"), "F:\\" + long40 + "\\persdat");
    // The table name of fifteen letters is not cut either.
    EXPECT_EQ(netpath("vorgangstabelle", "\\" + long40 + "\\"), "F:\\" + long40 + "\\vorgangstabelle");
}

// Members are built in the order written here: daten is made from inst, so inst has to stay above
// it.
class Netopen : public ::testing::Test {
protected:
    test::Installation inst;
    test::Frontend front;
    dbf::Workspace& ws = dbf::workspace();
    fs::path daten = inst.folder("DATEN");

    // persdat.dbf with two records (the second deleted) and two index files, all in
    // lower case on disk.
    void SetUp() override {
        dbf::Table::create((daten / "persdat.dbf").string(),
                           {{"PERSNR", 'C', 5, 0}, {"KURZNAME", 'C', 15, 0}});
        // Area 0 asks for a free area, so building the files does not depend on the one the tests
        // use.
        auto& a = ws.select(0);
        a.open((daten / "persdat.dbf").string(), "P", dbf::OpenMode::Exclusive);
        for (auto [nr, name] : {std::pair{"2", "ZWEI"}, std::pair{"1", "EINS"}}) {
            a.appendBlank();
            a.fieldPut("PERSNR", xb::Value(nr));
            a.fieldPut("KURZNAME", xb::Value(name));
        }
        // Acts on the current record, the one appended last: number 1, EINS.
        a.deleteRecord();
        a.createIndex((daten / "persdat.ntx").string(), "val(persnr)");
        a.createIndex((daten / "perskurz.ntx").string(), "upper(kurzname)");
        // Closed again so that neither this exclusive opening nor a used area gets in the way of
        // the test, which starts in area 1.
        a.close();
        ws.select(1);
    }
    std::string dbfPath() const { return (daten / "persdat.dbf").string(); }
};

// Upper-case names find the lower-case files. The index files become orders in the order listed,
// with the first one active.
TEST_F(Netopen, OpensWithIndexFilesInOrderAndHidesDeletedRecords) {
    ASSERT_TRUE(netopen("PERSDAT", "S", 2, 2, "F:\\DATEN\\", {"PERSDAT", "PERSKURZ"}));
    auto& a = ws.current();
    EXPECT_EQ(a.alias(), "PERSDAT");
    EXPECT_EQ(a.mode(), dbf::OpenMode::Shared);
    ASSERT_EQ(a.orderCount(), 2);
    EXPECT_EQ(a.order(), 1);
    EXPECT_EQ(a.orderInfo(2).keyExpr, "upper(kurzname)");
    EXPECT_EQ(a.filterText(), ".not. dele()");
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_TRUE(g<Network>().dalias.empty());
    int visible = 0;
    for (a.goTop(); !a.eof(); a.skip()) ++visible;
    EXPECT_EQ(visible, 1);  // the deleted record is hidden
    EXPECT_TRUE(front.messages().empty());
}

// The number after the mode says how many index files to open: with 1, only the first of the two
// names is used. The area is closed between calls because netopen does not open anything in a used
// one.
TEST_F(Netopen, ModesAndTheCountOfIndexFiles) {
    ASSERT_TRUE(netopen("persdat", "E", 0, 2, "\\DATEN\\"));
    EXPECT_EQ(ws.current().mode(), dbf::OpenMode::Exclusive);
    EXPECT_EQ(ws.current().orderCount(), 0);
    EXPECT_EQ(ws.current().filterText(), ".not. dele()");
    ws.current().close();
    ASSERT_TRUE(netopen("persdat", "R", 1, 2, "F:\\DATEN\\", {"persdat", "perskurz"}));
    EXPECT_EQ(ws.current().mode(), dbf::OpenMode::ReadOnly);
    EXPECT_EQ(ws.current().orderCount(), 1);
    ws.current().close();
    ASSERT_TRUE(netopen("persdat", "s", 0, 2, "F:\\DATEN\\"));
    EXPECT_EQ(ws.current().mode(), dbf::OpenMode::Shared);
}

TEST_F(Netopen, AnAreaInUseAnswersAtOnce) {
    ASSERT_TRUE(netopen("persdat", "S", 0, 2, "F:\\DATEN\\"));
    g<DialogState>().esca = true;
    EXPECT_TRUE(netopen("irgendwas", "E", 0, 2, "F:\\NIRGENDS\\"));
    EXPECT_EQ(ws.current().alias(), "PERSDAT");
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(g<Network>().dalias, "irgendwas");
}

// Two of the five files exist. The message gathers all three missing names in one line, each
// followed by a blank, and the table opened for them is closed again.
TEST_F(Netopen, MissingIndexFileIsAFailureAndLeavesTheAreaFree) {
    std::vector<std::string> five{"persdat", "persplz", "perskurz", "persort", "perstel"};
    front.expectMessage("H9006");
    EXPECT_FALSE(netopen("persdat", "S", 5, 2, "F:\\DATEN\\", five));
    EXPECT_FALSE(ws.current().used());
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_TRUE(g<Network>().dalias.empty());
    ASSERT_EQ(front.messages().size(), 1u);
    const auto m = front.messages()[0];
    EXPECT_EQ(m.helpId, "H9006");
    ASSERT_GE(m.lines.size(), 3u);
    EXPECT_EQ(m.lines[0], "Index(e) persplz persort perstel ");
    EXPECT_EQ(m.lines[1], "der Datei persdat nicht vorhanden");
    EXPECT_EQ(m.lines[2], "Reorganisation aufrufen");
}

TEST_F(Netopen, MissingTableEndsTheProgramInOrder) {
    ws.select(5);
    // A table in another area, to show that the end of the program closes more than the current
    // one.
    ASSERT_TRUE(netopen("persdat", "S", 0, 2, "F:\\DATEN\\"));
    ws.select(1);
    front.expectMessage("H9006");
    EXPECT_THROW(netopen("fehlt", "S", 0, 2, "F:\\DATEN\\"), ProgramEnd);
    EXPECT_FALSE(ws.used(5));  // everything was closed
    ASSERT_EQ(front.messages().size(), 1u);
    EXPECT_EQ(front.messages()[0].helpId, "H9006");
    EXPECT_EQ(front.messages()[0].lines[0],
              "Datei F:\\DATEN\\fehlt.dbf existiert nicht -  Programm wird beendet");
}

TEST_F(Netopen, LongFoldersAreNotCut) {
    const std::string deep = "EIN_SEHR_LANGER_ORDNERNAME_FUER_DIE_DATEN";
    fs::create_directories(inst.root() / "f" / deep);
    fs::copy_file(dbfPath(), inst.root() / "f" / deep / "persdat.dbf");
    EXPECT_TRUE(netopen("persdat", "S", 0, 2, "F:\\" + deep + "\\"));
    ws.current().close();
    EXPECT_TRUE(netopen("persdat", "S", 0, 2, "\\" + deep + "\\"));
}

TEST_F(Netopen, OnlyTheAbortLetterArgumentIsTheAbortLetter) {
    // Index files named like abort letters are index files.
    ws.select(0).open(dbfPath(), "P", dbf::OpenMode::Exclusive);
    // The key differs from the val(persnr) of persdat.ntx, so the check on order 1 proves that
    // this file was opened, and first.
    ws.current().createIndex((daten / "a.ntx").string(), "persnr");
    ws.current().close();
    ws.select(1);
    ASSERT_TRUE(netopen("persdat", "S", 2, 2, "F:\\DATEN\\", {"A", "persdat"}, ""));
    EXPECT_EQ(ws.current().orderCount(), 2);
    EXPECT_EQ(ws.current().orderInfo(1).keyExpr, "persnr");
}

// A 0 as the number of tries means one attempt without a message. It fails with esca still false,
// so the caller can tell only by the answer and by dalias, which names the table.
TEST_F(Netopen, SingleSilentTryAgainstAnotherWorkstation) {
    test::OtherWorkstation other(test::OtherWorkstation::opens(dbfPath(), dbf::OpenMode::Exclusive));
    // Without a lock held outside, the failure expected next would prove nothing.
    ASSERT_TRUE(other.held());
    g<Network>().dalias = "alt";
    EXPECT_FALSE(netopen("persdat", "S", 0, 0, "F:\\DATEN\\"));
    EXPECT_FALSE(ws.current().used());
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(g<Network>().dalias, "persdat");
    EXPECT_TRUE(front.messages().empty());
    other.release();
    EXPECT_TRUE(netopen("persdat", "S", 0, 0, "F:\\DATEN\\"));
}

// Two tries make two messages, then comes the question. J starts another round and N ends it, so
// the six messages are 2 + 2 for the rounds and 2 for giving up.
TEST_F(Netopen, RetriesThenAsksAndGivesUpWithTheAbortLetter) {
    test::OtherWorkstation other(test::OtherWorkstation::opens(dbfPath(), dbf::OpenMode::Exclusive));
    ASSERT_TRUE(other.held());
    front.expectMessage("H9010", 2);
    front.answerRetry("J");
    front.expectMessage("H9010", 2);
    front.answerRetry("N");
    front.expectMessage("H9010", 2);
    EXPECT_FALSE(netopen("persdat", "S", 0, 2, "F:\\DATEN\\", {}, "H"));
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_TRUE(g<Network>().dalias.empty());
    EXPECT_EQ(g<DialogState>().titelzeile, "Netzzugriff gesperrt");
    EXPECT_EQ(front.questions(), 2);
    const auto& m = front.messages();
    ASSERT_EQ(m.size(), 6u);
    const std::string locked = "Datei F:\\DATEN\\persdat von einer anderen Anwendung im Netz gesperrt";
    // Round i begins at message 2 * i: 0 and 1 belong to the first round, 2 and 3 to the second.
    for (int i : {0, 1}) {
        EXPECT_EQ(m[2 * i].lines, (std::vector<std::string>{locked, "Zugriff 1"}));
        EXPECT_EQ(m[2 * i + 1].lines, (std::vector<std::string>{locked, "Zugriff 2"}));
        EXPECT_EQ(m[2 * i].helpId, "H9010");
    }
    EXPECT_EQ(m[4].lines, (std::vector<std::string>{locked, "Zurück zum Grundmenü"}));
    EXPECT_EQ(m[5].lines, (std::vector<std::string>{"Die Aktion konnte nicht korrekt durchgeführt werden",
                                                    "zurück zum Grundmenü"}));
}

// A and H return false after two closing messages; an empty letter acts like H. W ends the program
// after one message, and so does the unlisted X.
TEST_F(Netopen, AbortLetters) {
    test::OtherWorkstation other(test::OtherWorkstation::opens(dbfPath(), dbf::OpenMode::Exclusive));
    ASSERT_TRUE(other.held());
    struct Case {
        const char* letter;
        const char* second;
        bool ends;
    };
    for (const Case c : {Case{"A", "Andere Auftragsnummer oder Auswahl", false},
                         Case{"H", "Zurück zum Grundmenü", false},
                         Case{"", "Zurück zum Grundmenü", false},
                         Case{"W", "Programmende wegen eines Zugriffskonfliktes", true},
                         Case{"X", "Programmende wegen eines Zugriffskonfliktes", true}}) {
        SCOPED_TRACE(c.letter);
        // Drops the messages of the case before, so that index 1 is the first one after the
        // question.
        front.clear();
        front.expectMessage("H9010");
        front.answerRetry("N");
        front.expectMessage("H9010", c.ends ? 1 : 2);
        if (c.ends) {
            EXPECT_THROW(netopen("persdat", "S", 0, 1, "F:\\DATEN\\", {}, c.letter), ProgramEnd);
        } else {
            EXPECT_FALSE(netopen("persdat", "S", 0, 1, "F:\\DATEN\\", {}, c.letter));
        }
        ASSERT_GE(front.messages().size(), 2u);
        EXPECT_EQ(front.messages()[1].lines.at(1), c.second);
    }
}

TEST_F(Netopen, RetryAfterTheOtherWorkstationLetGo) {
    test::OtherWorkstation other(test::OtherWorkstation::opens(dbfPath(), dbf::OpenMode::Exclusive));
    ASSERT_TRUE(other.held());
    front.expectMessage("H9010");
    // The lock is let go while the question is being answered, so the next round finds the table
    // free.
    front.answerRetry("J", [&] { other.release(); });
    EXPECT_TRUE(netopen("persdat", "S", 0, 1, "F:\\DATEN\\"));
    EXPECT_TRUE(ws.current().used());
    EXPECT_EQ(front.questions(), 1);
}

// Only the last folder of a path is made: GIBTS is missing too, so NICHT cannot be created. The
// answer is true even then, and the failure shows only in the message, which names the path
// without its last backslash.
TEST(Verz, MakesAMissingFolderAndReportsWhatCannotBeMade) {
    test::Installation inst;
    test::Frontend front;
    EXPECT_TRUE(verz("F:\\NEU\\"));
    EXPECT_TRUE(fs::is_directory(inst.root() / "f" / "NEU"));
    EXPECT_TRUE(front.messages().empty());
    front.expectMessage("H9002");
    EXPECT_TRUE(verz("F:\\GIBTS\\NICHT\\"));
    ASSERT_EQ(front.messages().size(), 1u);
    EXPECT_EQ(front.messages()[0].helpId, "H9002");
    EXPECT_EQ(front.messages()[0].lines[0], "Pfad F:\\GIBTS\\NICHT konnte nicht angelegt werden");
}

// A shared opening elsewhere already counts. The inner block ends the other workstation's hold, so
// the last question finds the file free again.
TEST(IsFileOpened, TellsWhetherAnotherProgramHoldsTheFile) {
    test::Installation inst;
    auto dir = inst.folder("DATEN");
    dbf::Table::create((dir / "x.dbf").string(), {{"A", 'C', 1, 0}});
    EXPECT_FALSE(IsFileOpened("F:\\DATEN\\X.DBF"));
    {
        test::OtherWorkstation other(
            test::OtherWorkstation::opens((dir / "x.dbf").string(), dbf::OpenMode::Shared));
        ASSERT_TRUE(other.held());
        EXPECT_TRUE(IsFileOpened("F:\\DATEN\\X.DBF"));
    }
    EXPECT_FALSE(IsFileOpened("F:\\DATEN\\X.DBF"));
}

// A fifo or a link planted at the name is answered at once, as not to be touched.
TEST(IsFileOpened, AFifoOrALinkAtTheNameIsAnsweredAtOnceAsNotToBeTouched) {
    test::Installation inst;
    auto dir = inst.folder("DATEN");
    dbf::Table::create((dir / "x.dbf").string(), {{"A", 'C', 1, 0}});
    // Opening a fifo for reading normally waits until somebody opens it for writing, which nobody
    // does here.
    ASSERT_EQ(::mkfifo((dir / "F.DBF").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "x.dbf", dir / "L.DBF");
    for (const char* name : {"F:\\DATEN\\F.DBF", "F:\\DATEN\\L.DBF"}) {
        SCOPED_TRACE(name);
        // The question is asked in a child process, so that a wait cannot hang the whole test run.
        // The child leaves through _exit, which skips the destructors and so does not tear down
        // the installation the parent still uses.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(10);  // still waiting then: ended by the signal
            ::_exit(IsFileOpened(name) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child ended by the alarm did not exit by itself and fails here; only after that does
        // its exit status mean anything, with 0 for the answer true.
        ASSERT_TRUE(WIFEXITED(status)) << "the question waited on what stands there";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "answered as a file nobody holds";
    }
}

}  // namespace
}  // namespace veq
