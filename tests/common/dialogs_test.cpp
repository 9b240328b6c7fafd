// The function-key line, the file dialog and the progress window.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/drives.h"
#include "common/funktzeile.h"
#include "common/popfile.h"
#include "common/progress.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/workstation.h"
#include "ui/headless/script.h"
#include "os/path.h"
#include "support/installation.h"
#include "ui/read.h"
#include "xb/text.h"

namespace {

using namespace veq;
using ui::headless::Script;

// The first entry is a blank caption of 101 characters at column 0 that wipes the row. The labels
// follow it, so label i is found at index i + 1.
TEST(Funktzeile, ClearsTheRowAndLaysTheLabelsSideBySide) {
    ui::GetList gl;
    // The count of 3 limits the labels, so the fourth text "nicht" gets no entry: one blank row
    // plus three labels makes four.
    EXPECT_TRUE(funktzeile(gl, 22, 2, 8, 3, {"F1 Hilfe", "F10 Speichern", "ESC", "nicht"}));
    ASSERT_EQ(gl.size(), 4u);
    EXPECT_EQ(gl[0].caption, std::string(101, ' '));
    EXPECT_EQ(gl[0].col, 0);
    struct Want {
        double col;
        const char* caption;
    };
    // Label i stands at 2 + i * (8 + 1), one column being left between neighbours: 2, 11, 20. Each
    // caption is forced to the width of 8, so "F10 Speichern" is cut and "ESC" is filled with
    // blanks.
    const Want want[] = {{2, "F1 Hilfe"}, {11, "F10 Spei"}, {20, "ESC     "}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(gl[i + 1].row, 22);
        EXPECT_EQ(gl[i + 1].col, want[i].col);
        EXPECT_EQ(gl[i + 1].caption, want[i].caption);
    }
    // With no labels the row is still cleared, which leaves exactly one entry.
    ui::GetList none;
    funktzeile(none, 5, 2, 8, 0, {});
    EXPECT_EQ(none.size(), 1u);
}

class PopFile : public ::testing::Test {
protected:
    Script s;
};

TEST_F(PopFile, StartPathAndWhatACancelAnswers) {
    struct Case {
        const char* name;
        xb::Value file, folder, pattern;
        const char* start;
    };
    // The start path is the folder plus the file name, or plus the pattern when no name is given;
    // a backslash is added only where the folder lacks one. An empty pattern stays empty, whereas
    // a missing one or one of another type becomes "*.*".
    const Case cases[] = {
        {"folder and pattern", "", "C:\\DATEN", "*.dbf", "C:\\DATEN\\*.dbf"},
        {"folder with backslash", "", "C:\\DATEN\\", "*.dbf", "C:\\DATEN\\*.dbf"},
        {"all defaults", {}, {}, {}, "*.*"},
        {"name given", "ALT.DBF", "C:\\DATEN", "*.dbf", "C:\\DATEN\\ALT.DBF"},
        {"empty pattern", "", "C:\\DATEN", "", "C:\\DATEN\\"},
        {"pattern of another type", "", "C:\\DATEN", 5, "C:\\DATEN\\*.*"},
    };
    for (const auto& c : cases) {
        // No answer is set on this dialog, so it counts as cancelled and the start path itself
        // comes back.
        auto& fd = s.fileDialog();
        const xb::Value answer = DC_PopFile(c.file, c.folder, c.pattern, "Auswahl");
        EXPECT_EQ(answer, xb::Value(c.start)) << c.name;
        EXPECT_EQ(fd.seen().file.startPath, c.start) << c.name;
        EXPECT_EQ(fd.seen().file.title, "Auswahl") << c.name;
    }
}

TEST_F(PopFile, TheChosenPathIsCleanedAndSized) {
    // The leading "\:" before the server name is dropped, which leaves a plain network path.
    s.fileDialog().answer(std::vector<std::string>{"\\:\\\\SERVER\\DATEN\\A.DBF"});
    EXPECT_EQ(DC_PopFile("", "C:\\DATEN"), xb::Value("\\\\SERVER\\DATEN\\A.DBF"));

    // A blank start path fills the answer to the width of the caller's field.
    s.fileDialog().answer(std::vector<std::string>{"B.DBF"});
    // The field is ten characters wide, so "B.DBF" comes back with five blanks behind it.
    EXPECT_EQ(DC_PopFile(std::string(10, ' '), "", ""), xb::Value("B.DBF     "));
    // With a folder the answer keeps its own length.
    s.fileDialog().answer(std::vector<std::string>{"B.DBF"});
    EXPECT_EQ(DC_PopFile(std::string(10, ' '), "C:\\"), xb::Value("B.DBF"));
    // A number as title counts as no title.
    auto& untitled = s.fileDialog();
    DC_PopFile("", "", "*.pdf", 7);
    EXPECT_EQ(untitled.seen().file.title, "");
}

TEST_F(PopFile, SaveFormMultipleChoiceAndTheCurrentFolder) {
    const auto before = std::filesystem::current_path();
    auto& save = s.fileDialog();
    // The answer is set before the call because DC_PopFile returns only once the dialog is
    // finished.
    save.answer(std::vector<std::string>{"C:\\X.PDF"});
    EXPECT_EQ(DC_PopFile("", "C:\\", "*.pdf", "", xb::Array{xb::Value("PDF (*.pdf)")}, true), xb::Value("C:\\X.PDF"));
    EXPECT_TRUE(save.seen().file.save);
    EXPECT_EQ(save.seen().file.filters, std::vector<std::string>{"PDF (*.pdf)"});

    s.fileDialog().answer(std::vector<std::string>{"C:\\A.DBF", "\\:\\\\S\\B.DBF"});
    // A multiple choice answers with an array, also cleaning each path by itself: the second one
    // loses its "\:" while the first stays as it was.
    const xb::Value many = DC_PopFile("", "C:\\", "*.dbf", "", {}, false, true, true);
    ASSERT_TRUE(many.isArray());
    EXPECT_EQ(many.array(), (xb::Array{xb::Value("C:\\A.DBF"), xb::Value("\\\\S\\B.DBF")}));
    // Neither the save form nor the multiple choice may leave the process in another folder, since
    // relative file names depend on it.
    EXPECT_EQ(std::filesystem::current_path(), before);
}

// The stand-alone table choice: typed or picked, it leaves the VEQ folder current; a
// cancel sets esca.
TEST(Popfile2, ChoosesATableAndLeavesTheVeqFolderCurrent) {
    resetGlobals();
    test::Installation inst;
    const auto datanorm = inst.folder("DATANORM");
    const auto veq = inst.folder("VEQ");
    g<Folders>().datanormpfad = "F:\\DATANORM\\";
    g<Folders>().veqpfad = "F:\\VEQ\\";
    std::filesystem::path during;
    {
        // The inner block ends this script before the second one below is set up.
        Script s;
        s.dialog("H3800")
            .check([&](ui::Dialog& d) {
                // Recorded while the dialog is open, because popfile2 changes the folder again
                // before it returns. The comparison further down shows that the dialog runs in the
                // DATANORM folder.
                during = os::currentFolder();
                EXPECT_EQ(d.title(), "Änderung Dateistruktur");
                const ui::Item* entry = ui::headless::findItem(d, "cFileName");
                ASSERT_NE(entry, nullptr);
                EXPECT_EQ(entry->message, "auswählen und übernehmen mit OK");
                EXPECT_EQ(entry->row, 3 + g<Workstation>().hz);
                EXPECT_EQ(entry->col, 25);
            })
            .popup("cFileName")
            .press("OK");
        // The popup on cFileName opens this file dialog from within H3800, so it is the second
        // entry of the record, index 1.
        s.fileDialog().answer(std::vector<std::string>{"F:\\VEQ\\KUNDEN.DBF"});
        std::string datei3;
        const std::string answer = popfile2(&datei3);
        s.verify();
        // The return value is filled to 40 characters, here 17 of path and 23 blanks, while datei3
        // receives the path without filling.
        EXPECT_EQ(answer, xb::padr("F:\\VEQ\\KUNDEN.DBF", 40));
        EXPECT_EQ(datei3, "F:\\VEQ\\KUNDEN.DBF");
        EXPECT_EQ(s.record()[1].file.startPath, "F:\\VEQ\\*.dbf");
        EXPECT_EQ(s.record()[1].file.title, "Auswahl Datei");
        EXPECT_FALSE(g<DialogState>().esca);
    }
    EXPECT_EQ(std::filesystem::canonical(during), std::filesystem::canonical(datanorm));
    EXPECT_EQ(std::filesystem::canonical(os::currentFolder()), std::filesystem::canonical(veq));

    // Leaves the VEQ folder first. Otherwise the last folder check would hold even if a cancel
    // changed nothing.
    chdir("F:\\DATANORM\\");
    Script s;
    s.dialog("H3800").type("cFileName", "ALT.DBF").press("Abbruch");
    std::string datei3;
    // A cancel still hands back the typed name in both places, so a caller can tell it from OK
    // only by esca.
    EXPECT_EQ(popfile2(&datei3), xb::padr("ALT.DBF", 40));
    EXPECT_EQ(datei3, "ALT.DBF");
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(std::filesystem::canonical(os::currentFolder()), std::filesystem::canonical(veq));
    resetGlobals();
}

// The open window, the id of its bar and the step counter live in the shared DialogState, so the
// state is reset before and after each test to keep one from reaching the next.
class Progress : public ::testing::Test {
protected:
    void SetUp() override { resetGlobals(); }
    void TearDown() override { resetGlobals(); }
    Script s;
};

// The first argument of ProgressBar picks the action: 0 opens the window, 1 moves the bar, 2 ends
// it. Another code, such as the 7 at the end, is ignored.
TEST_F(Progress, OpenMoveEnd) {
    s.window("");
    ProgressBar(0, 0, 500);
    ASSERT_TRUE(g<DialogState>().oDialog);
    // The item belongs to the dialog, so the pointer may be used only until ProgressBar(2) closes
    // the window.
    ui::Item* bar = g<DialogState>().oDialog->item(g<DialogState>().oProgress);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->kind, ui::ItemKind::Progress);
    EXPECT_EQ(bar->placement, ui::Placement::Pixels);
    EXPECT_EQ(bar->width, 300);
    EXPECT_EQ(bar->height, 20);
    EXPECT_EQ(bar->font, "12.Arial Bold");
    EXPECT_EQ(bar->progressMax, 500);
    EXPECT_EQ(g<DialogState>().oDialog->title(), "");

    ProgressBar(1, 120, 500, "Artikel");
    EXPECT_EQ(bar->progressPos, 120);
    EXPECT_EQ(bar->progressCaption, "Artikel");
    EXPECT_NE(s.record()[0].dump.find("120/500"), std::string::npos);
    ProgressBar(2);
    EXPECT_FALSE(g<DialogState>().oDialog);
    EXPECT_EQ(s.openWindows(), 0);
    ProgressBar(7);
    s.verify();
}

// Opening again without an end must close the earlier window. DialogState has room for one dialog,
// and the first would otherwise stay open with nothing left to close it.
TEST_F(Progress, ASecondOpenReplacesTheFirstWindow) {
    s.window("");
    s.window("");
    ProgressBar(0, 0, 10);
    ProgressBar(0, 0, 20);
    EXPECT_EQ(s.openWindows(), 1);
    EXPECT_TRUE(s.record()[0].closed);
    EXPECT_FALSE(s.record()[1].closed);
    ProgressBar(2);
}

// No window is scripted here; the empty record shows that neither call opened one.
TEST_F(Progress, EndOrMoveWithoutAWindowDoNothing) {
    ProgressBar(1, 3, 10);
    ProgressBar(2);
    EXPECT_TRUE(s.record().empty());
}

TEST_F(Progress, StepsCountOnForTheWholeRun) {
    ui::GetList gl;
    gl.progress(0, 0, 300, 20, 500).withId("BAR");
    ui::ReadOptions o;
    // Together with HandBack this lets read return while the window stays open, with the dialog
    // stored in ref. The test then owns the closing, hence the destroy at the end.
    o.returnAtOnce = true;
    o.after = ui::ReadOptions::After::HandBack;
    ProgressRef ref;
    o.handBack = &ref.dialog;
    ref.id = "BAR";
    s.window("");
    ui::read(gl, "Index", o);
    ui::Item* bar = ref.dialog->item("BAR");

    // Without a reference there is no bar to move, and the step is not counted either.
    _Progress();
    EXPECT_EQ(g<DialogState>().nCount, 0);
    for (int i = 1; i <= 3; ++i) {
        _Progress(&ref, 500);
        EXPECT_EQ(bar->progressPos, i);
    }
    // These 497 calls follow the three above and bring the count to 500, the maximum of the bar.
    // The maximum no longer needs to be passed.
    for (int i = 4; i <= 500; ++i) _Progress(&ref);
    _Progress(&ref);  // a later build goes on counting
    // The position is neither stopped at the maximum nor set back: step 501 shows 501 of 500.
    EXPECT_EQ(bar->progressPos, 501);
    EXPECT_EQ(bar->progressMax, 500);
    ref.dialog->destroy();
}

}  // namespace
