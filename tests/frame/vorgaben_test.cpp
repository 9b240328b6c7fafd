// The defaults step against a new installation with single settings changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "data/netfunkt.h"
#include "data/workstation.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "frame/varinit.h"
#include "frame/vorgaben.h"
#include "frame_support.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/labeltexts.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "support/files.h"
#include "support/tables.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::FrameInstallation;

// Changes the one record of a settings table of the installation.
void change(const std::string& table, const std::function<void(dbf::WorkArea&)>& fn) {
    // Both helpers borrow area 250 and hand it back closed. This one opens the table exclusively,
    // so it has to run before varinit() and before another area opens the same table, as the
    // FIKONST7 test does with area 249.
    dbf::WorkArea& a = dbf::workspace().area(250);
    a.open(os::native(table), "T", dbf::OpenMode::Exclusive);
    a.goTop();
    fn(a);
    a.close();
}

std::string field(const std::string& table, const std::string& name) {
    dbf::WorkArea& a = dbf::workspace().area(250);
    a.open(os::native(table), "T", dbf::OpenMode::Shared);
    a.goTop();
    std::string v = a.fieldGet(name).text();
    a.close();
    return v;
}

constexpr const char* kFikonst1 = "C:\\VEQ\\STAMM\\FIKONST1.DBF";

// The stored letter F differs from C, the drive in the installation's paths, so varinit() asks.
// The typed lower-case c comes back as C both in the table and in plwdf.
TEST(ServerDrive, AnotherDriveIsAskedAndTheEnteredValueWritten) {
    FrameInstallation inst;
    change(kFikonst1, [](dbf::WorkArea& a) { a.fieldPut("PLW", xb::Value("F")); });
    ui::headless::Script s;
    s.dialog("H9999")
        .check([](ui::Dialog& d) { EXPECT_EQ(d.title(), "Falsches Serverlaufwerk     "); })
        .type("plw1", "c")
        .key(ui::key::Enter);
    varinit();
    s.verify();
    EXPECT_EQ(field(kFikonst1, "PLW"), "C");
    EXPECT_EQ(g<Network>().plwdf, "C");
    EXPECT_FALSE(g<DialogState>().esca);
}

TEST(ServerDrive, CancelEndsTheProgramAndWritesNothing) {
    FrameInstallation inst;
    change(kFikonst1, [](dbf::WorkArea& a) { a.fieldPut("PLW", xb::Value("F")); });
    ui::headless::Script s;
    s.dialog("H9999").key(ui::key::Esc);
    // ProgramEnd leaves varinit() at the dialog, so none of its later steps run; the F read back
    // from the table shows that the cancel comes before the write.
    EXPECT_THROW(varinit(), ProgramEnd);
    s.verify();
    EXPECT_EQ(field(kFikonst1, "PLW"), "F");
}

// Two stored values that need no question: "+" is kept as it is, and "c" matches drive C because
// case does not count. In both cases plwdf holds the upper-case form.
TEST(ServerDrive, ShareOrSameLetterAsksNothing) {
    for (const char* plw : {"+", "c"}) {
        FrameInstallation inst;
        change(kFikonst1, [plw](dbf::WorkArea& a) { a.fieldPut("PLW", xb::Value(plw)); });
        ui::headless::Script s;
        varinit();
        EXPECT_TRUE(s.record().empty()) << plw << s.transcript();
        EXPECT_EQ(g<Network>().plwdf, xb::upper(plw));
    }
}

TEST(Vorgaben, OptionTableOpenElsewhereDoesNotEndTheStart) {
    // Another start (or the switch dialog) has FIKONST7 open: it is read shared.
    FrameInstallation inst;
    change("C:\\VEQ\\STAMM\\FIKONST7.DBF", [](dbf::WorkArea& a) {
        a.fieldPut("V801", xb::Value("X"));
        a.fieldPut("V722", xb::Value("#"));
        a.fieldPut("V844", xb::Value("SK "));
    });
    // Area 249 stays open in shared mode until after varinit(). A step that asked for FIKONST7
    // exclusively would be refused here, and the expected settings would not arrive.
    dbf::WorkArea& other = dbf::workspace().area(249);
    other.open(os::native("C:\\VEQ\\STAMM\\FIKONST7.DBF"), "OTHER", dbf::OpenMode::Shared);
    ui::headless::Script s;
    varinit();
    EXPECT_TRUE(s.record().empty()) << s.transcript();
    EXPECT_TRUE(g<FirmSettings>().bs1280);
    EXPECT_EQ(g<FirmSettings>().markzeichen, "#");
    EXPECT_TRUE(g<DocumentContext>().lskexist);
    EXPECT_EQ(g<DocumentContext>().skmerkkenn, "SK ");
    other.close();
}

TEST(Vorgaben, MatchIndexesRebuiltWhenBothAreMissing) {
    FrameInstallation inst;
    fs::remove(os::native("C:\\VEQ\\VEQ\\ARTMATCH.NTX"));
    fs::remove(os::native("C:\\VEQ\\VEQ\\SHKMATCH.NTX"));
    ui::headless::Script s;
    s.message("H9006");  // the master set reports the missing files first
    varinit();
    s.verify();
    EXPECT_TRUE(fs::exists(os::native("C:\\VEQ\\VEQ\\ARTMATCH.NTX")));
    EXPECT_TRUE(fs::exists(os::native("C:\\VEQ\\VEQ\\SHKMATCH.NTX")));
    EXPECT_EQ(dbf::workspace().area(area::ARTIKELB).orderCount(), 4);
}

// Each case pairs raw fields of FIKONST1 with the values derived from them. VAR04 35 gives a
// length of 40 while 60 stays 60; CUPREIS 99.99 gives 0 while 100.0 is kept; a blank VAR02 gives
// C, and " d" gives D, trimmed and in upper case.
TEST(Vorgaben, FirmConstantsDerived) {
    struct Case {
        const char* var04;
        double cupreis;
        const char* var02;
        int artlaenge;
        double cupreisOut;
        const char* xlwdf;
    };
    for (const Case c : {Case{"35", 99.99, "  ", 40, 0, "C"}, Case{"60", 100.0, " d", 60, 100, "D"}}) {
        FrameInstallation inst;
        change(kFikonst1, [&c](dbf::WorkArea& a) {
            a.fieldPut("VAR04", xb::Value(c.var04));
            a.fieldPut("CUPREIS", xb::Value(c.cupreis, 2));
            a.fieldPut("VAR02", xb::Value(c.var02));
            a.fieldPut("R5", xb::Value(20));
        });
        ui::headless::Script s;
        varinit();
        EXPECT_EQ(g<Network>().artlaenge, c.artlaenge);
        EXPECT_DOUBLE_EQ(g<Session>().cupreis, c.cupreisOut);
        EXPECT_EQ(g<FirmSettings>().xlwdf, c.xlwdf);
        // R5 is 20 in both cases and comes out as 0.2, a hundredth of the stored number.
        EXPECT_DOUBLE_EQ(g<RunState>().lesepause, 0.2);
    }
}

TEST(Vorgaben, TestSwitchExtendsTheVersion) {
    FrameInstallation inst;
    // A switch table of a newer layout, with the optional field TEST.
    dbf::Structure st = st7();
    st.push_back({"TEST", 'C', 1, 0});
    testsupport::makeTableByName(os::native("C:\\VEQ\\STAMM\\FIKONST2.DBF"), st, {{{"MATCH", "J"}, {"TEST", "1"}}});
    ui::headless::Script s;
    varinit();
    EXPECT_TRUE(g<FrameState>().istest1);
    EXPECT_FALSE(g<FrameState>().istest);
    EXPECT_EQ(g<Session>().version, "8.0.720T1");
}

TEST(Wfensterlese, FieldRules) {
    FrameInstallation inst;
    // wfensterlese() takes no argument, so the test opens WFENSTER under its own alias and makes
    // area 250 the selected one before the call. The changed record is still open when it is read.
    dbf::WorkArea& a = dbf::workspace().select(250);
    a.open(os::native("C:\\VEQ\\STAMM\\WFENSTER.DBF"), "WFENSTER", dbf::OpenMode::Exclusive);
    a.goTop();
    a.fieldPut("W_TITEL", xb::Value("  Büro -  "));
    a.fieldPut("TEXTFONT", xb::Value(std::string(30, ' ')));
    a.fieldPut("TEXTFONT1", xb::Value(""));
    a.fieldPut("TABFONT", xb::Value(""));
    a.fieldPut("MEMOFONT", xb::Value(""));
    a.fieldPut("WCOL", xb::Value(60));
    a.fieldPut("MWARTEZEIT", xb::Value(4));
    a.fieldPut("BSFARBE", xb::Value("12"));
    wfensterlese();
    // Leading blanks go and one blank at the end stays: "  Büro -  " becomes "Büro - ".
    EXPECT_EQ(g<StartUp>().w_titel, "Büro - ");
    // Thirty blanks count as empty just like "", and three of the fonts then fall back to a
    // default. memofont has none and stays empty.
    EXPECT_EQ(g<Workstation>().textfont, "10.Arial");
    EXPECT_EQ(g<Workstation>().textfont1, "10.Arial fett");
    EXPECT_EQ(g<Workstation>().tabfont, "10.Tahoma");
    EXPECT_EQ(g<Workstation>().memofont, "");
    // The text follows WCOL: 60 gives 58 underscores and a closing blank, 59 characters in all.
    EXPECT_EQ(g<Workstation>().w_rahmtext3, std::string(58, '_') + " ");
    EXPECT_DOUBLE_EQ(g<Messages>().wz, 4);
    EXPECT_DOUBLE_EQ(g<StartUp>().kwz, 4);
    EXPECT_DOUBLE_EQ(g<Messages>().wz1, 7);
    EXPECT_DOUBLE_EQ(g<StartUp>().bsfarbe, 12);
    EXPECT_DOUBLE_EQ(g<Workstation>().fa, g<Workstation>().fa1);
    a.close();
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

TEST(Vorgaben, SettingsTableHeldElsewhereStillCompletesTheDefaults) {
    FrameInstallation inst;
    // The other workstation takes FIKONST8 before varinit() starts and keeps it to the end of the
    // test, so the refusal does not go away on a second attempt.
    test::OtherWorkstation other(
        test::OtherWorkstation::opens(os::native("C:\\VEQ\\STAMM\\FIKONST8.DBF"), dbf::OpenMode::Exclusive));
    ASSERT_TRUE(other.held());
    // A value the defaults step must overwrite. Without it, a label text set earlier could pass
    // for the result of this run.
    g<LabelTexts>().masktex33a = "x";
    ui::headless::Script s;
    // The messages and the dialog are listed in the order they appear: two messages, the question
    // answered with N, then two more messages. Answering N gives up the table, not the start.
    s.message("H9010");
    s.message("H9010");
    s.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    s.message("H9010");  // the refusal, then the action's end
    s.message("H9010");
    varinit();
    s.verify();
    EXPECT_TRUE(g<DialogState>().esca);  // the start is told that a settings table could not be read
    // Every later step still ran: label texts, the special-line list, the firm constants.
    EXPECT_EQ(g<LabelTexts>().masktex33a, "Rechnung");
    EXPECT_EQ(xb::len(g<DocumentContext>().ausschluss), 270u);
    EXPECT_DOUBLE_EQ(g<FirmSettings>().ustzdf, 19.0);
    EXPECT_EQ(g<Network>().match, "J");
    EXPECT_DOUBLE_EQ(g<PrintOptions>().kopiezahl, 1);  // the printer settings keep their start values
    EXPECT_EQ(g<PrintOptions>().datapfad, g<Folders>().alpfad);
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

TEST(UncSettings, FileShowsTheDialogAndKeepsTheConfirmedValues) {
    FrameInstallation inst;
    testsupport::writeFile(inst.root() / "unc.xbm",
                           "VEQ saved variables 1\nunc\tL\tF\nuncs\tC\t\\\\ALT\nuncl\tC\tX:\n");
    ui::headless::Script s;
    std::string shown;
    // The check is queued before the typing, so shown holds the field as the dialog opened it: 40
    // blanks instead of the text in the file.
    s.dialog("H9999")
        .check([&shown](ui::Dialog& d) { shown = ui::headless::findItem(d, "uncs")->buffer; })
        .type("uncs", "\\\\SERVER\\VEQ")
        .key(ui::key::Enter)
        .key(ui::key::Enter);
    varinit();
    s.verify();
    EXPECT_EQ(shown, std::string(40, ' '));  // saved with unc off: the fields start empty
    EXPECT_TRUE(g<Network>().unc);
    EXPECT_EQ(xb::rtrim(g<Network>().uncs), "\\\\SERVER\\VEQ");
    // Confirming turns the stored F of unc into T. In the file each backslash is doubled, and the
    // C++ literal doubles it once more, so eight in the source stand for two in the server name.
    const std::string saved = testsupport::readFile(inst.root() / "unc.xbm");
    EXPECT_NE(saved.find("unc\tL\tT"), std::string::npos);
    // Backslashes are written escaped, as every control character is.
    EXPECT_NE(saved.find("uncs\tC\t\\\\\\\\SERVER\\\\VEQ"), std::string::npos);
}

}  // namespace
}  // namespace veq
