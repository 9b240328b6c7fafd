// The scripted front end: what it records, and how it fails on what it did not expect.
#include <gtest/gtest.h>

#include "ui/headless/script.h"
#include "ui/read.h"

namespace {

using ui::headless::Failure;
using ui::headless::Script;

// The list refers to the caller's variable, so that has to outlive the dialog. Scripts find the
// field by the label beside it, or by the name of the variable.
ui::GetList customerDialog(std::string& name) {
    ui::GetList gl;
    gl.text(1, 5, "Kundenname");
    gl.get(1 - 0.15, 20, UI_ANCHOR(name));
    gl.button(3, 0, "OK", ui::ends(ui::Confirmed));
    return gl;
}

ui::ReadOptions withHelp(const char* id) {
    ui::ReadOptions o;
    o.helpId = id;
    return o;
}

// Nothing is expected, so the read throws instead of returning. The failure carries the title, the
// help id, the labels and the field values with their padding, enough to recognise the dialog from
// the message alone.
TEST(Headless, AnUnexpectedDialogFailsWithADumpOfIt) {
    Script s;
    std::string name = "Maier     ";
    ui::GetList gl = customerDialog(name);
    try {
        ui::read(gl, "Kunde bearbeiten", withHelp("H0520"));
        // This is reached only if the read returned, which would otherwise let the test pass
        // without a single check.
        FAIL() << "no failure";
    } catch (const Failure& f) {
        const std::string what = f.what();
        EXPECT_NE(what.find("unexpected dialog"), std::string::npos);
        EXPECT_NE(what.find("Kunde bearbeiten"), std::string::npos);
        EXPECT_NE(what.find("H0520"), std::string::npos);
        EXPECT_NE(what.find("Kundenname"), std::string::npos);
        EXPECT_NE(what.find("[name] = \"Maier     \""), std::string::npos);
    }
}

// The expected id matches neither the title nor the help id of the dialog that opens, so its steps
// are not applied to the wrong one.
TEST(Headless, ADialogOtherThanTheExpectedOneFails) {
    Script s;
    s.dialog("H9999").press("OK");
    std::string name = "          ";
    ui::GetList gl = customerDialog(name);
    EXPECT_THROW(ui::read(gl, "Kunde", withHelp("H0520")), Failure);
}

// The steps fill in the field but press no button. Nobody is there to go on, so running out of
// steps counts as a failure. The expectation is met by the title here, although the dialog has a
// help id as well.
TEST(Headless, ADialogLeftOpenByItsStepsFails) {
    Script s;
    s.dialog("Kunde").type("Kundenname", "Huber");
    std::string name = "          ";
    ui::GetList gl = customerDialog(name);
    EXPECT_THROW(ui::read(gl, "Kunde", withHelp("H0520")), Failure);
}

TEST(Headless, MessagesAreMatchedByHelpIdAndRecordedInOrder) {
    Script s;
    s.dialog("H0520").type("Kundenname", "Huber").press("OK");
    // The reference is kept because the expectation receives the lines of the message once it has
    // come.
    auto& m = s.message("H9014");
    std::string name = "          ";
    ui::GetList gl = customerDialog(name);
    EXPECT_TRUE(ui::read(gl, "Kunde", withHelp("H0520")));
    ui::MessageBox box;
    box.title = "Nachrichtenfenster";
    // The blanks behind the id don't count when it is compared with H9014.
    box.helpId = "H9014   ";
    box.lines = {"erste", "zweite"};
    EXPECT_TRUE(ui::backend().messageBox(box));
    s.verify();
    EXPECT_EQ(m.lines(), (std::vector<std::string>{"erste", "zweite"}));
    ASSERT_EQ(s.record().size(), 2u);
    EXPECT_EQ(s.record()[0].kind, ui::headless::SeenKind::Dialog);
    EXPECT_EQ(s.record()[0].endCode, ui::Confirmed);
    EXPECT_EQ(s.record()[1].kind, ui::headless::SeenKind::Message);
    EXPECT_EQ(name, "Huber     ");
}

ui::MessageBox notice(const char* helpId) {
    ui::MessageBox box;
    box.title = "Nachrichtenfenster";
    box.helpId = helpId;
    box.lines = {"Datei WG von einer anderen Anwendung im Netz gesperrt"};
    return box;
}

// What a script can't foresee (a table another workstation holds for a moment) is
// tolerated by its kind and id wherever it comes: a message confirmed, a dialog answered
// by the tolerated steps, each counted; one of them expected next is taken by its
// expectation, and anything else unexpected still fails.
TEST(Headless, ToleratedMessagesAndDialogsComeAnywhereAndOthersStillFail) {
    Script s;
    s.tolerateMessages("H9010");
    s.tolerate("Netzzugriff").type("Kundenname", "Frei").press("OK");
    s.dialog("H0520").type("Kundenname", "Huber").press("OK");
    auto& expected = s.message("H9010");
    // The message expected under the same id stands behind the dialog, so this one is not taken
    // for it and the expectation stays open.
    EXPECT_TRUE(ui::backend().messageBox(notice("H9010")));  // tolerated: the dialog is next
    std::string name = "          ";
    ui::GetList refused = customerDialog(name);
    // The dialog bears the id tolerated for messages, but it is answered by the steps tolerated
    // under its title: Frei is typed and OK pressed.
    EXPECT_TRUE(ui::read(refused, "Netzzugriff", withHelp("H9010")));
    EXPECT_EQ(name, "Frei      ");
    ui::GetList gl = customerDialog(name);
    EXPECT_TRUE(ui::read(gl, "Kunde", withHelp("H0520")));
    EXPECT_EQ(name, "Huber     ");
    EXPECT_TRUE(ui::backend().messageBox(notice("H9010")));  // the expected one
    s.verify();
    EXPECT_EQ(expected.lines().size(), 1u);
    // The two are the first message and the Netzzugriff dialog. The second message met its
    // expectation and is not counted.
    EXPECT_EQ(s.toleratedSeen(), 2);
    // Tolerance holds for the given id alone: a message with the neighbouring id still fails, as
    // does a dialog that nobody announced.
    EXPECT_THROW(ui::backend().messageBox(notice("H9011")), Failure);
    ui::GetList other = customerDialog(name);
    EXPECT_THROW(ui::read(other, "Kunde", withHelp("H0521")), Failure);
}

// A printout that only some outcomes of an action show is tolerated by its title:
// closed and counted wherever it comes; one expected next is taken by its expectation
// (and answered as it says), a preview of another title still fails.
TEST(Headless, ToleratedPreviewsAreClosedAndAnExpectedOneIsAnsweredAsScripted) {
    Script s;
    s.toleratePreviews("Datev-Umsatz");
    auto& expected = s.preview("Datev-Umsatz").savePdf("liste.pdf");
    ui::Preview list;
    list.title = "Datev-Umsatz";
    list.pageTexts = {"Summen"};
    // The title is both expected and tolerated. The expectation comes first, so the answer is the
    // scripted one; the second showing finds no expectation left and is simply closed.
    const ui::PreviewAnswer first = ui::backend().preview(list);  // the expected one
    EXPECT_EQ(first.choice, ui::PreviewAnswer::SavePdf);
    EXPECT_EQ(expected.request().pageTexts, list.pageTexts);
    EXPECT_EQ(ui::backend().preview(list).choice, ui::PreviewAnswer::Closed);  // tolerated
    s.verify();
    EXPECT_EQ(s.toleratedSeen(), 1);
    // A tolerated preview is recorded with its page texts too, so a test can still look at what
    // was printed.
    EXPECT_EQ(s.record().back().lines, list.pageTexts);
    ui::Preview other;
    other.title = "R10000";
    EXPECT_THROW(ui::backend().preview(other), Failure);
}

// The failure quotes the lines of the message, so the report tells what the program wanted to say.
TEST(Headless, AnUnexpectedMessageFailsWithItsLines) {
    Script s;
    ui::MessageBox box;
    box.helpId = "H9001";
    box.lines = {"Das Dokument wird gedruckt"};
    try {
        ui::backend().messageBox(box);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_NE(std::string(f.what()).find("Das Dokument wird gedruckt"), std::string::npos);
    }
}

// An expectation that is never met raises nothing by itself while the program runs. It is verify()
// that throws, naming the id still open.
TEST(Headless, VerifyNamesWhatNeverCame) {
    Script s;
    s.message("H3801");
    try {
        s.verify();
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_NE(std::string(f.what()).find("H3801"), std::string::npos);
    }
}

// Ort is neither a label nor a variable of this dialog. The step throws instead of being passed
// over, so a misspelt field name can't go unnoticed.
TEST(Headless, AnUnknownFieldFailsTheStep) {
    Script s;
    s.dialog("Kunde").type("Ort", "Ulm");
    std::string name = "          ";
    ui::GetList gl = customerDialog(name);
    EXPECT_THROW(ui::read(gl, "Kunde", {}), Failure);
}

TEST(Headless, FontPickerAnswersTheScriptedFont) {
    Script s;
    std::string font = "10.Arial            ";
    ui::GetList gl;
    gl.get(1, 10, UI_ANCHOR(font)).withFontPopup();
    gl.button(3, 0, "OK", ui::ends(ui::Confirmed));
    s.dialog("Schrift").popup("font").press("OK");
    // The picker opens during the popup step, so it is expected after the dialog and is entry 1 of
    // the record.
    s.fontPicker().answer(std::string("12.Tahoma"));
    EXPECT_TRUE(ui::read(gl, "Schrift", {}));
    // The answer is padded to the 20 characters of the variable, while the picker was given the
    // current font without its padding.
    EXPECT_EQ(font, "12.Tahoma           ");
    EXPECT_EQ(s.record()[1].current, "10.Arial");
}

// The number before the point in the font name is the size, and the estimate grows in proportion
// to it: from 10 to 20 both width and height double.
TEST(Headless, EstimatesTextSizesFromThePointSize) {
    Script s;
    const auto small = s.textSize("Feldname", "10.Arial");
    const auto big = s.textSize("Feldname", "20.Arial");
    EXPECT_GT(small.width, 0);
    EXPECT_DOUBLE_EQ(big.width, 2 * small.width);
    EXPECT_DOUBLE_EQ(big.height, 2 * small.height);
}

TEST(Headless, TheScriptPutsBackThePreviousFrontEnd) {
    EXPECT_FALSE(ui::hasBackend());
    {
        // The script installs itself when it is constructed and puts back what was there when it
        // goes out of scope, in this case no front end at all. The first check needs no other
        // script to be alive.
        Script s;
        EXPECT_TRUE(ui::hasBackend());
    }
    EXPECT_FALSE(ui::hasBackend());
}

}  // namespace
