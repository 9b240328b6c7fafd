// Where a pass's lines come from: another job's document, refused when it is the target
// itself, missing, held or damaged; a table of another drive, taken read-only.
#include "copy_fixture.h"
#include "data/workstation.h"
#include "os/drivemap.h"

namespace veq::test {
namespace {

using namespace ui::key;

// Runs vorcopy() against scripted dialogs and compares the target's rows afterwards. Each test
// queues its dialogs and messages in the order the run meets them, since the script has to be
// complete before vorcopy() starts, and script.verify() then checks that they were met. Drive
// letter G is mapped to a folder under the test installation, which gives the outside tables a
// drive path of their own.
class SourceTest : public CopyTest {
protected:
    fs::path driveG = inst.root() / "g";
    void SetUp() override {
        CopyTest::SetUp();
        // The folder is made before its letter is mapped, so G points to an existing place from
        // the start.
        fs::create_directories(driveG);
        os::drives().mapDrive('G', driveG.string());
    }
    // The dialogs up to the file dialog of drive G.
    void upToFile() {
        script.dialog("H1080").type("nummerdf", "1234").press("OK");
        script.dialog("H1081").type("aposneu", "100").type("stepdf", "100").type("lwziel", "G").press("OK");
    }
};

// The target is A1234, so art A with job 1234 names the target itself. Each refusal has its own
// message id, and after each the target still holds its one line.
TEST_F(SourceTest, AJobSourceIsRefusedWhenItIsTheTargetMissingOrDamaged) {
    struct Case {
        const char* name;
        const char* art;
        const char* job;
        const char* helpId;
        const char* text;
    };
    const Case cases[] = {
        {"the target itself", "A", "1234", "H1081", "Einkopieren aus gleichem Auftrag nicht möglich"},
        {"no such document", "A", "99", "H1087", "A99 noch nicht erstellt"},
        {"damaged", "V", "99", "H1088", "Quelldatei V99 vermutlich defekt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target({line(100, "A")});
        // Written in all three cases but named as source in the last; it is V99, so A99 stays
        // missing for the second. The temporary stream closes at the end of the statement, so the
        // text is on disk before the run.
        std::ofstream(inst.folder("VOR") / "V99.dbf") << "kein dBASE";
        script.dialog("H1080").type("nummerdf", "1234").press("OK");
        script.dialog("H1081").press("OK");
        script.dialog("H1090").type("art", c.art).type("nummer2df", c.job).press("OK");
        auto& m = script.message(c.helpId);
        vorcopy();
        script.verify();
        EXPECT_NE(said(m).find(c.text), std::string::npos) << said(m);
        EXPECT_EQ(targetRows(), (std::vector<Row>{{100, "A"}}));
        // 1234 was typed into H1080, yet after a refusal the session must hold 555 again.
        EXPECT_EQ(g<Session>().nummerdf, 555);
    }
}

// The other workstation opens the source exclusively, so the file has to exist first. Without the
// check of held() an unlocked source would make the expected messages fail for the wrong reason.
TEST_F(SourceTest, ASourceAnotherWorkstationHoldsIsNamedAndNothingIsCopied) {
    target({line(100, "A")});
    const fs::path file = source("V", 1234, {line(10, "B")});
    OtherWorkstation other(OtherWorkstation::opens(file.string(), dbf::OpenMode::Exclusive));
    ASSERT_TRUE(other.held());
    g<Network>().netdf = 1;
    script.dialog("H1080").type("nummerdf", "1234").press("OK");
    script.dialog("H1081").press("OK");
    script.dialog("H1090").type("art", "V").type("nummer2df", "1234").press("OK");
    script.message("H9010");
    // The answer N gives up on the locked file. One H9010 comes before this question and two after
    // it, and the script expects them in just this order.
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(Enter);
    script.message("H9010");
    script.message("H9010");
    vorcopy();
    script.verify();
    other.release();
    EXPECT_EQ(targetRows(), (std::vector<Row>{{100, "A"}}));
}

TEST_F(SourceTest, TheSourceDialogConfirmedBeforeTheNumbersCheckOpensTheJobOnOk) {
    target({});
    source("V", 99, {line(10, "B")});
    script.dialog("H1080").type("nummerdf", "1234").press("OK");
    script.dialog("H1081").press("OK");
    // The number typed, the focus never leaves the field: OK runs the check.
    script.dialog("H1090").type("art", "V").type("nummer2df", "99").press("OK");
    modeDialog("A").press("OK");
    finish();
    vorcopy();
    script.verify();
    EXPECT_EQ(targetRows(), (std::vector<Row>{{200, "B"}}));
}

// A mixed-case extension is accepted, a .txt file is refused even with a sound table inside, and a
// .dbf without APOS is refused because its lines have no number.
TEST_F(SourceTest, AnOutsideTableIsReadWhateverTheCaseOfItsNameAndNeedsALineNumber) {
    struct Case {
        const char* file;
        bool withApos;
        const char* refusal;  // empty: copied
    };
    const Case cases[] = {
        {"Alt.DbF", true, ""},
        {"ohne.dbf", false, "keine gültige Importdatei"},
        {"text.txt", true, "keine Importdatei ausgewählt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        target({});
        dbf::Structure layout = SATZAUF(40);
        if (!c.withApos) std::erase_if(layout, [](const dbf::FieldDef& f) { return f.name == "APOS"; });
        Line row = with(line(10, "IMPORT"), {{"LIEFERER", xb::Value("SO")}});
        // The value goes together with its column, so the row names no field the layout lacks.
        if (!c.withApos) row.erase("APOS");
        testsupport::makeTableByName(driveF.parent_path() / "g" / c.file, layout, {row});
        // Taken before the run and compared after it, so a single changed byte in the outside
        // table shows, even in its header.
        const std::string before = bytes(driveG / c.file);
        upToFile();
        script.fileDialog().answer(std::vector<std::string>{std::string("G:\\") + c.file});
        // A null pointer stands for the case that copies. A refusal ends the run at its message,
        // so the mode dialog and the finish are queued just for a copy.
        ui::headless::MessageExpectation* refusal = *c.refusal ? &script.message("H9202") : nullptr;
        if (!refusal) {
            modeDialog("A").press("OK");
            finish();
        }
        vorcopy();
        script.verify();
        if (refusal) { EXPECT_NE(said(*refusal).find(c.refusal), std::string::npos) << said(*refusal); }
        const std::vector<Row> expected = *c.refusal ? std::vector<Row>{} : std::vector<Row>{{200, "IMPORT"}};
        EXPECT_EQ(targetRows(), expected);
        EXPECT_EQ(bytes(driveG / c.file), before);
        // No index work file may stay behind, whether the table was copied or refused.
        EXPECT_FALSE(fs::exists(inst.root() / "f" / "coptemp.ntx"));
        fs::remove(driveG / c.file);
    }
}

TEST_F(SourceTest, ABlankDataDriveReadsThisInstallationsJobs) {
    g<FirmSettings>().xlwdf = "";
    target({});
    source("V", 1234, {line(10, "B")});
    upToSource("100", "100", "V", "1234");
    modeDialog("A").press("OK");
    finish();
    vorcopy();
    script.verify();
    EXPECT_EQ(targetRows(), (std::vector<Row>{{200, "B"}}));
}

}  // namespace
}  // namespace veq::test
