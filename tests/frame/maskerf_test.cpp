// The label texts run by script: written to MASKTEXT.XBM on OK and read back, the
// widths of the entries, nothing written on "Abbruch".
#include <filesystem>

#include "fiko_fixture.h"
#include "frame/frameactions.h"
#include "frame/maskerf.h"
#include "common/savedvars.h"
#include "state/actions.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/labeltexts.h"
#include "support/files.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

// The dialog script must be set on s before maskerf() runs, since the call itself opens H0480 and
// consumes the script.
class Maskerf : public test::FikoInstallation {
protected:
    // The host path of the file that the tests also address as F:\STAMM\MASKTEXT.XBM; both must
    // name the same file.
    fs::path maskfile() const { return inst_.root() / "f" / "STAMM" / "MASKTEXT.XBM"; }
};

TEST_F(Maskerf, TextsWrittenOnOkAndReadBack) {
    s.dialog("H0480").type("masktex33a", "Faktura").type("masktext2", "Arbeitslohn").press("OK");
    maskerf();
    s.verify();
    ASSERT_TRUE(fs::exists(maskfile()));
    EXPECT_FALSE(g<DialogState>().esca);

    // The program start takes them back over its own start texts.
    resetGlobals();
    g<Folders>().stpfad = "F:\\STAMM\\";
    // After resetGlobals() the typed texts can come only from the file, so the matches below prove
    // both the writing and the reading.
    const RestoreResult r = restoreVariables("F:\\STAMM\\MASKTEXT.XBM", masktextName);
    EXPECT_TRUE(r.read);
    EXPECT_EQ(r.restored.size(), 30u);
    // Stored texts come back padded: "Faktura" has 7 characters and gets 15 blanks.
    EXPECT_EQ(g<LabelTexts>().masktex33a, xb::padr("Faktura", 22));
    EXPECT_EQ(g<LabelTexts>().masktext2, xb::padr("Arbeitslohn", 22));
    EXPECT_EQ(g<LabelTexts>().masktex31, xb::padr("Angebot Nr.", 20));  // its default keeps its own width
    EXPECT_EQ(g<LabelTexts>().masktex25, xb::padr(" für", 22));
    EXPECT_EQ(g<LabelTexts>().masktex40, xb::padr("Zahlung bis:", 22));
}

TEST_F(Maskerf, StoredTextsOpenAtTheirWidthsAndCancelWritesNothing) {
    g<LabelTexts>().masktex21 = std::string(30, 'x');
    g<LabelTexts>().masktex31 = "Offerte Nr";
    ASSERT_TRUE(saveVariables("F:\\STAMM\\MASKTEXT.XBM", "masktex"));
    // Taken after the save, so the comparison at the end shows that the typed "Storno" never
    // reached the file.
    const std::string before = testsupport::readFile(maskfile());
    s.dialog("H0480")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(ui::headless::findItem(d, "masktex21")->buffer, std::string(22, 'x'));
            // The field is narrower than the default text's width of 20: "Offerte Nr" has 10
            // characters and is shown with 5 blanks, while masktex21 is cut from 30 to 22.
            EXPECT_EQ(ui::headless::findItem(d, "masktex31")->buffer, xb::padr("Offerte Nr", 15));
            EXPECT_EQ(ui::headless::findItem(d, "masktex32")->buffer, xb::padr("Auftragsbestätigung", 22));
        })
        .type("masktex38a", "Storno")
        .press("Abbruch");
    maskerf();
    s.verify();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(testsupport::readFile(maskfile()), before);
}

TEST_F(Maskerf, ReachableFromTheMenuByName) {
    ActionTable table;
    registerFrameActions(table);
    EXPECT_TRUE(table.contains("maskerf"));
}

}  // namespace
}  // namespace veq
