// The path table editor, run through the scripted front end.
#include <gtest/gtest.h>

#include <filesystem>

#include "dbf/workspace.h"
#include "frame/pfaderf.h"
#include "frame_support.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::FrameInstallation;

std::string stored(const std::string& key) {
    dbf::WorkArea& a = dbf::workspace().area(250);
    a.open(os::native("C:\\VEQ\\PFADE.DBF"), "P", dbf::OpenMode::Shared);
    a.addIndex(os::native("C:\\VEQ\\PFADE.NTX"));
    std::string v = a.seek(xb::Value(xb::padr(key, 8))) ? xb::rtrim(a.fieldGet("PFAD").text()) : "<none>";
    a.close();
    return v;
}

// The installation is a member, so it stands before the constructor body sets the drive letter and
// the exact comparison.
struct Editor {
    FrameInstallation inst;
    Editor() {
        g<Network>().plwdf = "C";
        xb::setExactSetting(true);
    }
};

// Typing in lower case has to arrive in upper case: "\veq\daten" is stored as "\VEQ\DATEN", and
// the folder read back into the globals also gets a closing backslash.
TEST(Pfaderf, ChangesAFolderAndReadsTheTableAgain) {
    Editor e;
    ui::headless::Script s;
    s.dialog("H0880")
        .type("anwdf", "stamm")
        .focus("pfaddf")
        .check([](ui::Dialog&) {})
        .type("pfaddf", "\\veq\\daten")
        .press("OK");
    s.dialog("H0882").type("antwort", "N").key(ui::key::Enter);
    pfaderf();
    s.verify();
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(stored("STAMM"), "\\VEQ\\DATEN");
    EXPECT_EQ(g<Folders>().stpfad, "\\VEQ\\DATEN\\");
    EXPECT_TRUE(fs::is_directory(os::native("C:\\VEQ\\DATEN")));
    EXPECT_FALSE(dbf::workspace().area(area::XPFADE).used());
}

TEST(Pfaderf, KnownKeyShowsItsFolder) {
    Editor e;
    ui::headless::Script s;
    // Filled while the dialog is up, because its items can only be looked at from inside the
    // script's check.
    std::string shown;
    s.dialog("H0880")
        .type("anwdf", "KORVAL")
        .focus("pfaddf")
        .check([&shown](ui::Dialog& d) { shown = ui::headless::findItem(d, "pfaddf")->buffer; })
        .press("Abbruch");
    pfaderf();
    s.verify();
    EXPECT_EQ(xb::rtrim(shown), "\\VEQ\\KORVAL");
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(stored("KORVAL"), "\\VEQ\\KORVAL");
    EXPECT_TRUE(g<Folders>().stpfad.empty());  // a cancelled editor reads nothing again
}

// "STAMX" sorts behind "STAMM" and before "SUCHWORT", so the browse opens on "SUCHWORT". Enter
// takes that record, and the folder typed before the browse is stored there.
TEST(Pfaderf, UnknownKeyOpensTheBrowseOnTheNextKey) {
    Editor e;
    ui::headless::Script s;
    std::string underCursor;
    s.dialog("H0880").type("anwdf", "STAMX").focus("pfaddf").type("pfaddf", "\\VEQ\\STICHWORT").press("OK");
    s.dialog("H0881")
        .check([&underCursor](ui::Dialog&) {
            underCursor = xb::rtrim(dbf::workspace().area(area::XPFADE).fieldGet("ANWENDUNG").text());
        })
        .key(ui::key::Enter);
    s.dialog("H0882").type("antwort", "N").key(ui::key::Enter);
    pfaderf();
    s.verify();
    EXPECT_EQ(underCursor, "SUCHWORT");
    EXPECT_EQ(stored("SUCHWORT"), "\\VEQ\\STICHWORT");
    EXPECT_EQ(stored("STAMX"), "<none>");  // the editor adds no key
    EXPECT_EQ(g<Folders>().arrpfad, "\\VEQ\\STICHWORT\\");
}

// A blank key leads to the browse too. Esc there ends the whole editor: no H0882 follows, the
// table keeps its folder and the globals are not read again.
TEST(Pfaderf, CancelInTheBrowseCancelsTheEntry) {
    Editor e;
    ui::headless::Script s;
    s.dialog("H0880").type("anwdf", " ").focus("pfaddf").type("pfaddf", "\\X").press("OK");
    s.dialog("H0881").key(ui::key::Esc);
    pfaderf();
    s.verify();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(stored("ARCHIV"), "\\VEQ\\ARCHIV");
    EXPECT_TRUE(g<Folders>().alpfad.empty());
}

TEST(Pfaderf, TheQuestionTakesOnlyJOrN) {
    Editor e;
    ui::headless::Script s;
    s.dialog("H0880").type("anwdf", "MAIL").press("OK");
    // The blank answer keeps the focus in the field; the small "n" is then taken as N and ends the
    // editor.
    s.dialog("H0882").type("antwort", " ").key(ui::key::Enter).expectFocus("antwort").type("antwort", "n").key(ui::key::Enter);
    pfaderf();
    s.verify();
    // No folder was typed, yet leaving with OK still reads the table into the globals.
    EXPECT_EQ(g<PrintOptions>().mailpfad, "\\VEQ\\MAIL\\");
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

TEST(Pfaderf, RereadsTheTableItEdited) {
    // With the firm switch the table lies in c:\firma\; the end re-indexes and re-reads
    // that one, not the table of the program folder.
    Editor e;
    // Both folders start with the same table, so a difference at the end shows which of the two
    // was edited.
    fs::create_directories(e.inst.root() / "firma");
    for (auto f : {"PFADE.DBF", "PFADE.NTX"})
        fs::copy_file(e.inst.root() / "VEQ" / f, e.inst.root() / "firma" / f);
    g<FrameState>().kundenfirma = "FIRMA";
    ui::headless::Script s;
    s.dialog("H0880").type("anwdf", "STAMM").focus("pfaddf").type("pfaddf", "\\FIRMA\\STAMM").press("OK");
    s.dialog("H0882").type("antwort", "N").key(ui::key::Enter);
    pfaderf();
    s.verify();
    EXPECT_EQ(g<Folders>().stpfad, "\\FIRMA\\STAMM\\");
    EXPECT_EQ(stored("STAMM"), "\\VEQ\\STAMM");  // the program folder's table is untouched
}

}  // namespace
}  // namespace veq
