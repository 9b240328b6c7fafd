// The customer-service form by customer over the service program's tables made by code:
// the header record the form prints from, by object and without, the fitter proposal,
// the settings file and a half-installed service program.
#include <filesystem>

#include "common/savedvars.h"
#include "dbf/table.h"
#include "os/path.h"
#include "sales/aufdru2.h"
#include "sales/kdformpruef.h"
#include "service_fixture.h"
#include "state/dialogstate.h"
#include "state/formfields.h"
#include "state/printoptions.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

class Aufdru2 : public ServiceTest {};

// The dialogs are scripted first and answered while callAction() runs, so they stand in the order
// in which the action opens them: the form dialog, then the printout. The printed record is read
// back with kopf() after that.
TEST_F(Aufdru2, AnObjectsFormCarriesTheObjectItsHeatingPlantAndItsFitter) {
    dienstprogramm();
    script.dialog("H2902")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(xb::rtrim(ui::headless::findItem(d, "drucker1")->buffer), "PDF") << "the service printer";
        })
        .type("persnrsuch", "12345")
        .type("obnrdf", "001")
        .type("kdaufdatum", "03.06.24")
        .type("m_text1", "Brenner startet nicht")
        .press("OK");
    gedruckt();
    callAction("ausmenu21");
    script.verify();
    const auto r = kopf();
    // The form's job number is the customer number with the object number behind it: 12345 and 001
    // give 12345001. The print target checked below uses the same two numbers, with a K in front
    // and a hyphen between them.
    EXPECT_EQ(text(r, "KDAUFTRAG"), "12345001");
    EXPECT_EQ(text(r, "OBNR"), "001");
    EXPECT_EQ(text(r, "OBBEZ"), "Einfamilienhaus");
    EXPECT_EQ(text(r, "KETYP"), "Vitola 200") << "the heating plant goes onto the form";
    EXPECT_EQ(text(r, "OBFAX"), "030 999") << "the whole object";
    EXPECT_EQ(text(r, "MONTEUR"), "Schulz Karl") << "the object's fitter, named from the fitter table";
    EXPECT_EQ(text(r, "ANREDE"), "") << "no second name line: the salutation stands above the name";
    EXPECT_EQ(text(r, "ADR1"), "Herrn");
    EXPECT_EQ(text(r, "ADR2"), "Hans Meier");
    EXPECT_EQ(text(r, "TEXT1"), "Brenner startet nicht");
    EXPECT_EQ(g<PrintOptions>().ctarget, "K12345-001");
}

TEST_F(Aufdru2, WithoutObjectNothingIsLookedUpAndATypedFitterStays) {
    dienstprogramm();
    script.dialog("H2902")
        .type("persnrsuch", "12345")
        .type("monteurdf", "999")
        .type("montnamedf", "Otto Huber")
        .press("OK");
    gedruckt();
    callAction("ausmenu21");
    script.verify();
    // A failed lookup would leave its text in the transcript, so the missing text shows that no
    // object was searched for. The 999 typed above goes into the fitter field, and the name typed
    // beside it reaches the form as it is.
    EXPECT_EQ(script.transcript().find("Objekt nicht vorhanden"), std::string::npos) << "999 is no object";
    const auto r = kopf();
    EXPECT_EQ(text(r, "KDAUFTRAG"), "");
    EXPECT_EQ(text(r, "OBNR"), "");
    EXPECT_EQ(text(r, "KETYP"), "");
    EXPECT_EQ(text(r, "MONTEUR"), "Otto Huber");
    EXPECT_EQ(g<PrintOptions>().ctarget, "K12345") << "the customer's own form, no other's";
}

TEST_F(Aufdru2, AnObjectPickedBeforeAnyCustomerBringsItsCustomer) {
    dienstprogramm();
    // Leaving the object field with Tab brings in the customer, so the check has to come between
    // Tab and OK. The customer field is never typed into here.
    script.dialog("H2902").type("obnrdf", "007").key(ui::key::Tab)
        .check([](ui::Dialog& d) {
            EXPECT_EQ(ui::headless::findItem(d, "persnrsuch")->buffer, "12345");
            EXPECT_EQ(xb::rtrim(ui::headless::findItem(d, "kundenname")->caption), "Hans Meier");
        })
        .press("OK");
    script.dialog("H0502").key(ui::key::Esc);
    script.dialog("H2909").key(ui::key::Enter);
    gedruckt();
    callAction("ausmenu21");
    script.verify();
    const auto r = kopf();
    // The number ends in 001 although 007 was typed: the form carries the object settled during
    // the dialogs, not the typed digits.
    EXPECT_EQ(text(r, "KDAUFTRAG"), "12345001");
    EXPECT_EQ(text(r, "ADR2"), "Hans Meier") << "the object's customer";
}

TEST_F(Aufdru2, ACustomerWithoutObjectsIsToldAndTheFormGoesWithoutObject) {
    dienstprogramm();
    // Customer 777 is added beside 12345, whose object 001 the first test prints. The same 001
    // typed for 777 is no object of hers, so leaving the field turns it into 999, the number for
    // no object.
    kunde({"PERSNR", "777", "ADR1", "Erna Ohnehaus"});
    script.dialog("H2902")
        .type("persnrsuch", "777")
        .type("obnrdf", "001")
        .key(ui::key::Tab)
        .check([](ui::Dialog& d) { EXPECT_EQ(ui::headless::findItem(d, "obnrdf")->buffer, "999"); })
        .press("OK");
    script.message("H2908");
    gedruckt();
    callAction("ausmenu21");
    script.verify();
    // H2908 is the whole notice. Once the field holds 999 there is nothing to look up, so the
    // lookup's own text must not come on top of it.
    EXPECT_EQ(script.transcript().find("Objekt nicht vorhanden"), std::string::npos);
    const auto r = kopf();
    EXPECT_EQ(text(r, "ADR2"), "Erna Ohnehaus");
    EXPECT_EQ(text(r, "KDAUFTRAG"), "");
}

TEST_F(Aufdru2, AHalfInstalledServiceProgramIsToldAndNothingPrinted) {
    dienstprogramm();
    // One file missing from the set is enough for Halb. It is removed only after dienstprogramm()
    // has put the set there.
    fs::remove(os::native(g<Folders>().kdpfad + "KDBAUST.DBT"));
    EXPECT_EQ(kddaten(), KdDaten::Halb);
    // No H2902 is scripted: the action has to end at this message, before the form dialog.
    script.message("H2901");
    callAction("ausmenu21");
    script.verify();
    EXPECT_NE(script.transcript().find("KD-Bausteine nicht installiert"), std::string::npos);
    EXPECT_FALSE(fs::exists(os::native(g<Folders>().alpfad + "PSKDFORM.DBF"))) << "no print table taken";
}

TEST_F(Aufdru2, TheLastFormTakenIsProposedNextTime) {
    g<FormFields>().formname1 = "KD-EIGEN";
    ASSERT_TRUE(saveVariables(g<Folders>().alpfad + "kdform.xbm", "formname"));
    // Clearing the name in memory after saving it leaves the file as the source of the proposal;
    // otherwise the check could pass without anything being read back.
    g<FormFields>().formname1.clear();
    script.dialog("H2902").check([](ui::Dialog& d) {
        EXPECT_EQ(xb::rtrim(ui::headless::findItem(d, "kd_formular")->buffer), "KD-EIGEN");
        // dienstprogramm() is not called in this test. A service program missing altogether,
        // unlike a half-installed one, still lets the dialog open, with this hint in it.
        EXPECT_EQ(ui::headless::findItem(d, "objekthinweis")->caption,
                  "Kundendienstdaten nicht vorhanden – Formular ohne Objektdaten");
    }).key(ui::key::Esc);
    callAction("ausmenu21");
    script.verify();
    EXPECT_TRUE(g<DialogState>().esca);
}

TEST_F(Aufdru2, AMissingReportFormIsTold) {
    // Form names are passed padded to ten characters. The first call has no message scripted and
    // must leave esca false, so the true after the second call comes from the missing form.
    EXPECT_TRUE(formnamepruef("KD-FORM1  "));
    EXPECT_FALSE(g<DialogState>().esca);
    script.message("H0997");
    EXPECT_FALSE(formnamepruef("KD-NEU    "));
    EXPECT_TRUE(g<DialogState>().esca);
    // The message keeps the padding: the four blanks that fill KD-NEU up to ten characters and the
    // sentence's own blank make five before the next word.
    EXPECT_NE(script.transcript().find("Formular KD-NEU     wurde noch nicht erstellt"), std::string::npos);
}

}  // namespace
}  // namespace veq::test
