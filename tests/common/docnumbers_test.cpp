/*
 * Checks how the next document number is formed, which folder belongs to a document kind, and what
 * the version, memory and drive messages show. Apart from rnwandel, the helpers work through
 * shared state: they read folders or the last key and leave their result in Session or
 * DialogState. The tests therefore set that state first and look at it after the call. Messages
 * are scripted before the call that shows them, and verify then settles whether they came.
 */
#include <gtest/gtest.h>

#include "common/docnumbers.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/session.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "utility_support.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

TEST(Rnwandel, NextNumberKeepsPrefixAndWidth) {
    // The last run of digits is counted up and filled with zeros to its old width, growing only on
    // a carry: "0099" gives "0100", "999" gives "1000". The text before the run is kept. Without a
    // digit the prefix goes too, and the answer is "1".
    const std::pair<const char*, const char*> cases[] = {
        {"R2023-0099", "R2023-0100"},
        {"0099", "0100"},
        {"12345", "12346"},
        {"999", "1000"},
        {"AR999", "AR1000"},
        {"R123A", "R124"},
        {"2024/07", "2024/08"},
        {"ABC", "1"},
        {"", "1"},
        {"   AR 0042  ", "AR 0043"},   // blanks around go, blanks in the prefix stay
        {"RE-Ä12-Ü", "RE-Ä13"},         // characters after the last digit are dropped
        {"0", "1"},
        {"X00000000000000000099", "X00000000000000000100"},  // long runs stay exact
        {"99999999999999999999", "100000000000000000000"},
    };
    for (const auto& [last, next] : cases) EXPECT_EQ(rnwandel(last), next) << "'" << last << "'";
}

TEST(Uvsuch, FolderOfEachDocumentKind) {
    resetGlobals();
    g<Folders>().vorpfad = "\\VOR\\";
    g<Folders>().angpfad = "\\ANG\\";
    g<Folders>().recpfad = "\\REC\\";
    g<Folders>().lvzpfad = "\\LVZ\\";
    g<Folders>().gutpfad = "\\GUT\\";
    g<Session>().exepfad = "\\EXE\\";
    const std::pair<const char*, const char*> cases[] = {
        {"V", "\\VOR\\"}, {"A", "\\ANG\\"}, {"R", "\\REC\\"}, {"L", "\\LVZ\\"}, {"G", "\\GUT\\"},
        {"V ", "\\VOR\\"},
    };
    for (const auto& [kind, folder] : cases) {
        // Starts as true because uvsuch only has to clear it: a known kind leaves it alone, and an
        // unknown one sets it to false and falls back to exepfad.
        bool kop = true;
        EXPECT_TRUE(uvsuch(kind, &kop));
        EXPECT_EQ(g<Session>().uverz, folder) << kind;
        EXPECT_TRUE(kop);
    }
    // "AB" begins with a known letter and still counts as unknown, so the first letter alone does
    // not decide.
    for (const char* other : {"X", "", "AB"}) {
        bool kop = true;
        EXPECT_TRUE(uvsuch(other, &kop));
        EXPECT_EQ(g<Session>().uverz, "\\EXE\\") << other;
        EXPECT_FALSE(kop);
    }
    resetGlobals();
}

TEST(Infomessages, VersionAndMemory) {
    test::Installation inst;
    ui::headless::Script script;
    script.message("H9000");
    script.message("H9xxx");
    EXPECT_TRUE(verzeige());
    EXPECT_TRUE(memzeige());
    script.verify();
    const auto shown = test::messages(script);
    EXPECT_EQ(shown[0].lines, std::vector<std::string>{"Version: 8.0.720 vom: 08.05.24"});
    ASSERT_EQ(shown[1].lines.size(), 1u);
    EXPECT_EQ(shown[1].lines[0].rfind("Hauptspeicher: ", 0), 0u);
    // The label is followed by a number ten characters wide and a three-character ending, 28
    // characters in all, whatever the size of the memory.
    EXPECT_EQ(shown[1].lines[0].size(), std::string("Hauptspeicher: ").size() + 10 + 3);
    EXPECT_EQ(g<DialogState>().wnr, "H9xxx");
    EXPECT_GT(freeMemoryMB(), 0);
    EXPECT_TRUE(fortkey());
    EXPECT_TRUE(fortkey(20));
}

TEST(Lwtest, EscAnswersTrueWithoutTestingTheDrive) {
    test::Installation inst;
    ui::headless::Script script;
    // lwtest looks at the last key before the drive. After Esc it sets esca and answers true
    // although Q is not mapped yet, so true alone does not mean the drive exists.
    ui::setLastKey(ui::key::Esc);
    EXPECT_TRUE(lwtest("Q"));
    EXPECT_TRUE(g<DialogState>().esca);

    ui::setLastKey(ui::key::Enter);
    g<DialogState>().esca = false;
    EXPECT_TRUE(lwtest("F"));  // mapped to a folder on a local disk

    script.message("H9201");
    script.message("H1086");
    os::DriveMap map = os::drives();
    // Q now leads to a folder that does not exist, so the lookup of the drive succeeds but the
    // test of it fails. Two messages follow, and wnr keeps the number of the second.
    map.mapDrive('Q', (inst.root() / "missing").string());
    os::setDrives(map);
    EXPECT_FALSE(lwtest("Q"));
    script.verify();
    EXPECT_EQ(test::messages(script)[1].lines,
              std::vector<std::string>{"Laufwerk Q nicht vorhanden bzw. nicht aktiv"});
    EXPECT_EQ(g<DialogState>().wnr, "H1086");
    EXPECT_FALSE(g<DialogState>().esca);
    // The last key outlives the test, and a leftover Esc or Enter could steer a later one.
    ui::setLastKey(0);
}

}  // namespace
}  // namespace veq
