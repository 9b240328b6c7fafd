// The labour-time catalogue over catalogue files made by code: the blocks and their end,
// the working times, the articles of several suppliers and in lower case, a record held
// by another workstation, a damaged file and a run cut short and continued.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>

#include "data/workstation.h"
#include "dbf/workspace.h"
#include "editor/editor_fixture.h"
#include "jobtools/jobtoolsactions.h"
#include "jobtools/minuten.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/firm.h"
#include "support/filerights.h"
#include "support/files.h"
#include "support/tempdir.h"
#include "xb/text.h"

namespace veq::test {
namespace {

using Entry = std::pair<std::string, std::string>;  // article number, working time field

// A block of six entries (missing ones blank) and ten bytes that are never read.
std::string block(std::vector<Entry> entries, const std::string& tail = "XXXXXXXXXX") {
    std::string b;
    entries.resize(6, {"", "     "});
    for (const auto& [number, time] : entries) b += xb::padr(number, 15) + xb::padr(time, 5);
    return b + tail;
}
std::vector<Entry> full(const std::string& stem) {
    std::vector<Entry> e;
    for (int n = 1; n <= 6; ++n) e.push_back({stem + std::to_string(n), "00010"});
    return e;
}

TEST(Catalogue, BlocksEndAtABlankSixthTimeOrAtTheEndOfTheFile) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t entries;
    };
    const std::string last = block({{"A", "00125"}});
    const Case cases[] = {
        {"one block", last, 6},
        {"a blank sixth time ends early", last + block(full("B")), 6},
        {"two full blocks, then the end", block(full("B")) + block(full("C")), 12},
        {"a cut block keeps its whole entries", block(full("B")) + block(full("C")).substr(0, 50), 8},
    };
    for (const Case& c : cases) EXPECT_EQ(readCatalogue(c.bytes).entries.size(), c.entries) << c.what;

    const Catalogue times = readCatalogue(block({{"low1", "00125"}, {"A2", "  125"}, {"A3", "00000"}, {"A4", "125  "}}));
    ASSERT_TRUE(times.fault.empty());
    EXPECT_EQ(times.entries[0].artsch, xb::padr("LOW1", 15));
    for (std::size_t n : {0u, 1u, 3u}) EXPECT_DOUBLE_EQ(times.entries[n].minutes, 12.5) << n;
    EXPECT_DOUBLE_EQ(times.entries[2].minutes, 0);

    const Catalogue bad = readCatalogue(block(full("B")) + block({{"C1", "00010"}, {"C2", "0A125"}}));
    EXPECT_TRUE(bad.entries.empty());
    EXPECT_EQ(bad.fault, "Block 2, Eintrag 2: die Arbeitszeit \"0A125\" ist keine Zahl");
}

class MinutenTest : public EditorTest {
protected:
    std::filesystem::path catalogue;

    void SetUp() override {
        EditorTest::SetUp();
        registerJobtoolsActions(actionTable());
        g<FirmSettings>().dlwdf = "C";
        g<Folders>().pfad = g<Folders>().veqpfad;
        catalogue = os::native("C:\\MINUTEN");
    }
    void article(const std::string& artsch, const std::string& lief) {
        dbf::WorkArea& a = ws.area(area::ARTIKEL);
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("ARTSCH", xb::Value(artsch));
        a.fieldPut("LIEFERER", xb::Value(lief));
        a.commit();
        a.unlock();
    }
    std::map<std::string, double> minutes() {
        std::map<std::string, double> out;
        dbf::WorkArea& a = ws.area(area::ARTIKEL);
        for (a.goTop(); !a.eof(); a.skip())
            out[xb::rtrim(a.fieldGet("ARTSCH").text()) + "/" + xb::rtrim(a.fieldGet("LIEFERER").text())] =
                a.fieldGet("MIN").number();
        return out;
    }
    // The run through its dialog; the message at its end (its first line the help id).
    std::vector<std::string> run() {
        script.dialog("H4800").press("OK");
        script.window();
        auto& said = script.message("H4801");
        EXPECT_TRUE(callAction("minuten"));
        EXPECT_TRUE(script.done()) << script.transcript();
        return said.lines();
    }
};

TEST_F(MinutenTest, EveryRecordOfTheNumberGetsItsMinutesWhateverItsCase) {
    for (const char* lief : {"AA", "BB", "CC"}) article("D100", lief);
    article("low1", "AA");
    article("OTHER", "AA");
    testsupport::writeFile(catalogue, block({{"d100", "00125"}, {"LOW1", "00030"}, {"NONE", "00010"}}));
    const auto said = run();
    EXPECT_EQ(xb::alltrim(said.at(1)), "4 Minuten eingelesen");
    // NONE, and the three blank entries of the block, which find no article either.
    EXPECT_EQ(xb::alltrim(said.at(2)), "4 Minuten nicht eingelesen");
    const auto m = minutes();
    for (const char* k : {"D100/AA", "D100/BB", "D100/CC"}) EXPECT_DOUBLE_EQ(m.at(k), 12.5) << k;
    EXPECT_DOUBLE_EQ(m.at("low1/AA"), 3);
    EXPECT_DOUBLE_EQ(m.at("OTHER/AA"), 0);
    EXPECT_FALSE(std::filesystem::exists(minutesRunFile()));
}

TEST_F(MinutenTest, ARecordHeldElsewhereIsSkippedAndCounted) {
    article("D100", "AA");
    article("D100", "BB");
    testsupport::writeFile(catalogue, block({{"D100", "00125"}}));
    OtherWorkstation other(OtherWorkstation::locksRecord(ws.area(area::ARTIKEL).path(), 1));
    ASSERT_TRUE(other.held());
    g<Network>().netz = true;
    const auto said = run();
    EXPECT_EQ(xb::alltrim(said.at(1)), "1 Minuten eingelesen");
    EXPECT_EQ(xb::alltrim(said.at(3)), "1 Artikel von einem anderen Arbeitsplatz gesperrt, nicht eingelesen");
    other.release();
    const auto m = minutes();
    EXPECT_DOUBLE_EQ(m.at("D100/AA"), 0);
    EXPECT_DOUBLE_EQ(m.at("D100/BB"), 12.5);
}

TEST_F(MinutenTest, ADamagedCatalogueChangesNothing) {
    article("D100", "AA");
    testsupport::writeFile(catalogue, block({{"D100", "00125"}, {"D200", "12,5 "}}));
    script.dialog("H4800").press("OK");
    auto& said = script.message("H4802");
    EXPECT_TRUE(callAction("minuten"));
    EXPECT_EQ(said.lines().at(2), "Block 1, Eintrag 2: die Arbeitszeit \"12,5 \" ist keine Zahl");
    EXPECT_DOUBLE_EQ(minutes().at("D100/AA"), 0);
}

// A run cut short left its run file: the next start offers to go on after its last
// block, and the blocks before it are not read again.
// A run cut short is continued after its last block on the same file; a file changed
// since (another size, or rewritten) is read from its start, and the run says so.
TEST_F(MinutenTest, ARunCutShortIsContinuedOnlyOnTheSameFile) {
    article("B1", "AA");
    article("C1", "AA");
    const std::string bytes = block(full("B")) + block({{"C1", "00070"}});
    struct Case {
        const char* what;
        std::string after;  // the file as it is at the next run; empty: unchanged
        const char* read;
        double b1;
    };
    const std::string other = block({{"B1", "00030"}, {"X", "00010"}, {"Y", "00010"}, {"Z", "00010"}, {"W", "00010"}, {"V", "00010"}}) +
                              block({{"C1", "00070"}});
    for (const Case& c : {Case{"unchanged", "", "1 Minuten eingelesen", 0}, Case{"changed", other, "2 Minuten eingelesen", 3}}) {
        SCOPED_TRACE(c.what);
        testsupport::writeFile(catalogue, bytes);
        noteMinutesRun("C:\\MINUTEN", 0);
        if (!c.after.empty()) {
            testsupport::writeFile(catalogue, c.after);
            std::filesystem::last_write_time(catalogue, std::filesystem::last_write_time(catalogue) + std::chrono::seconds(2));
        }
        script.dialog("H4803").type("antwort", "J").press("OK");
        if (!c.after.empty()) script.message("H4803");
        script.window();
        auto& said = script.message("H4801");
        EXPECT_TRUE(callAction("minuten"));
        EXPECT_TRUE(script.done()) << script.transcript();
        EXPECT_EQ(xb::alltrim(said.lines().at(1)), c.read);
        const auto m = minutes();
        EXPECT_DOUBLE_EQ(m.at("B1/AA"), c.b1);
        EXPECT_DOUBLE_EQ(m.at("C1/AA"), 7);
        EXPECT_FALSE(std::filesystem::exists(minutesRunFile()));
    }
}

// The run's note lies in the shared folder: a link another user planted at its name or
// at its work file's before the note is written, to a colleague's file or dangling, is
// never written through; the note is a file of its own and says where the run stopped.
TEST_F(MinutenTest, TheRunsNoteIsNeverWrittenThroughALinkAtItsNames) {
    const testsupport::TempDir home;
    const std::string victim = home.file("brief.txt"), absent = home.file("neu.txt");
    testsupport::writeFile(victim, "x");
    testsupport::writeFile(catalogue, block(full("B")));
    const std::string note = minutesRunFile(), work = os::sharedWorkName(note);
    for (const std::string& planted : {note, work}) {
        for (const std::string& target : {victim, absent}) {
            SCOPED_TRACE(planted + " to " + target);
            std::filesystem::remove(note);
            std::filesystem::remove(work);
            testsupport::plantLink(target, planted);
            noteMinutesRun("C:\\MINUTEN", 1);
            EXPECT_EQ(testsupport::readFile(victim), "x");
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(absent)));
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(note)));
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(work)));
            EXPECT_EQ(testsupport::readFile(note).rfind("C:\\MINUTEN\n", 0), 0u) << testsupport::readFile(note);
        }
    }
}

// The run's note lies in the shared folder, missing but after a run cut short: a fifo
// another user planted at its name is answered at once, as no note, and the run goes on
// as a new one; it never waits for a writer that never comes.
TEST_F(MinutenTest, AFifoAtTheRunsNoteIsNotWaitedOn) {
    article("B1", "AA");
    testsupport::writeFile(catalogue, block(full("B")));
    ASSERT_EQ(::mkfifo(minutesRunFile().c_str(), 0666), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);  // still waiting then: ended by the signal
        const std::vector<std::string> said = run();
        ::_exit(said.size() > 1 && xb::alltrim(said.at(1)) == "1 Minuten eingelesen" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the run waited on the fifo at its note's name";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run was not done as a new one";
}

// The run's note lies in the shared folder: what a colleague put at its name after the
// run wrote its last note (a file of his, a link to one) stays when the run ends; only the
// note the run wrote goes.
TEST_F(MinutenTest, AColleaguesFileAtTheRunsNoteStaysAtTheEnd) {
    article("B1", "AA");
    const testsupport::TempDir home;
    const std::string note = minutesRunFile();
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link to his file" : "his file renamed there");
        const std::string colleague = link ? home.file("brief.txt") : note + ".kollege";
        testsupport::writeFile(colleague, "vom Kollegen");
        testsupport::writeFile(catalogue, block({{"B1", "00030"}}));
        bool planted = false;
        script.dialog("H4800").press("OK");
        script.window().afterUpdates(1).check([&](ui::Dialog&) {
            ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(note))) << "no note yet";
            // Put in its place as `mv` and `ln -sf` do: by a rename over it.
            if (link) testsupport::plantLink(colleague, note + ".kollege");
            std::filesystem::rename(note + ".kollege", note);
            planted = true;
        });
        script.message("H4801");
        EXPECT_TRUE(callAction("minuten"));
        EXPECT_TRUE(script.done()) << script.transcript();
        ASSERT_TRUE(planted);
        EXPECT_EQ(std::filesystem::is_symlink(note), link);
        ASSERT_TRUE(std::filesystem::exists(note)) << "the colleague's file was removed";
        EXPECT_EQ(testsupport::readFile(note), "vom Kollegen");
        std::filesystem::remove(note);
    }
}

}  // namespace
}  // namespace veq::test
