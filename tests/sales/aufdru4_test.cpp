// The customer-service form by job over the service program's tables made by code: the
// job's customer with one of his objects or none (a record that happens to be current
// in the object table is never printed), the text lines kept for the next pass, the names of the printout, and the service program missing or half there.
#include <filesystem>

#include "dbf/table.h"
#include "service_fixture.h"
#include "state/dialogstate.h"
#include "state/printoptions.h"
#include "tables/stamsatz.h"
#include "ui/dialog.h"
#include "xb/number.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

// Adds the jobs this form starts from. A job is a row in the job table naming its customer, plus a
// table of its own for the list, and auftrag() makes both. Its defaults give job 10000 to customer
// 12345, whose objects the tests choose from.
class Aufdru4 : public ServiceTest {
protected:
    // Job 10000 of customer 12345 with its (empty) job list.
    void auftrag(double nummer = 10000, const std::string& kunde = "12345") {
        dbf::WorkArea& a = dbf::workspace().area(area::VORDAT);
        ASSERT_TRUE(a.used());
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("VORGANG", xb::Value(nummer, 0));
        for (const auto& [f, w] : std::vector<std::pair<const char*, std::string>>{
                 {"PERSNR", kunde}, {"KURZNAME", "MEIER"}, {"PROJEKT", "Heizung"}, {"V", "J"}})
            a.fieldPut(f, xb::Value(w));
        // The fields are committed before the record is unlocked, so nobody else can get hold of a
        // half-filled row.
        a.commit();
        a.unlock();
        // The file is named by the number without blanks: 10000 gives V10000.DBF, while 123,
        // written five wide with two leading blanks, would give V123.DBF.
        dbf::Table::create(os::native(g<Folders>().vorpfad + "V" + xb::alltrim(xb::str(nummer, 5, 0)) + ".DBF"),
                           SATZAUF(40));
    }
};

TEST_F(Aufdru4, AJobsFormWithTheCustomersObject) {
    dienstprogramm();
    auftrag();
    script.dialog("H2910")
        .type("nummerdf", "10000")
        .key(ui::key::Tab)
        .check([](ui::Dialog& d) {
            // The caption is put together from the job row: KURZNAME in front and PROJEKT at the
            // end, both as auftrag() wrote them. What stands between them is left open.
            EXPECT_TRUE(xb::rtrim(ui::headless::findItem(d, "kundenname")->caption).starts_with("MEIER "));
            EXPECT_TRUE(xb::rtrim(ui::headless::findItem(d, "kundenname")->caption).ends_with("   Heizung"));
        })
        .type("obnrdf", "001")
        .type("kdaufdatum", "03.06.24")
        .type("m_text1", "Wartung")
        .press("OK");
    script.message("H9001");
    script.preview().close();
    std::map<std::string, xb::Value> r;
    // The record is read while H2915 is still open, since the J typed there leads to the next
    // form. The check fills r by reference while callAction() runs, so r must outlive that call.
    script.dialog("H2915").check([this, &r](ui::Dialog&) { r = kopf(); }).type("antwort", "J").key(ui::key::Enter);
    // The next form: a new job, object and fitter; the text lines and the form stay.
    script.dialog("H2910")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "nummerdf")->buffer), "0");
            EXPECT_EQ(ui::headless::findItem(d, "obnrdf")->buffer, "999");
            EXPECT_EQ(xb::rtrim(ui::headless::findItem(d, "montnamedf")->buffer), "");
            EXPECT_EQ(xb::rtrim(ui::headless::findItem(d, "m_text1")->buffer), "Wartung");
        })
        .key(ui::key::Esc);
    callAction("ausmenu41");
    script.verify();
    // The second form was left with Esc, and that is the state the action ends with, although one
    // form was printed before.
    EXPECT_TRUE(g<DialogState>().esca);
    // Had the check in H2915 not run, r would be empty and at() would throw; the assertion ends
    // the test with a plain failure instead.
    ASSERT_EQ(r.count("NUMMER"), 1u);
    EXPECT_EQ(r.at("NUMMER").number(), 10000);
    // By job, this field holds the job number alone; the form by customer puts customer and object
    // together here, as in 12345001.
    EXPECT_EQ(text(r, "KDAUFTRAG"), "10000");
    EXPECT_EQ(text(r, "ADR2"), "Hans Meier");
    EXPECT_EQ(text(r, "OBNR"), "001");
    EXPECT_EQ(text(r, "KETYP"), "Vitola 200");
    EXPECT_EQ(text(r, "OBFAX"), "030 999") << "the whole object";
    EXPECT_EQ(text(r, "MONTEUR"), "Schulz Karl") << "the object's fitter";
    EXPECT_EQ(text(r, "TEXT1"), "Wartung");
    const PrintOptions& o = g<PrintOptions>();
    EXPECT_EQ(o.dokname1, "KD10000");
    EXPECT_EQ(o.cbetreff, "KD-Auftrag 10000 vom: 28.05.24") << "the working date, not the form's";
    EXPECT_EQ(o.persnrdff, 12345);
}

TEST_F(Aufdru4, WithoutObjectTheObjectCurrentInTheTableIsNotPrinted) {
    dienstprogramm();
    auftrag();
    // The table is opened after dienstprogramm(), which makes it, and shared, so that the action
    // can open it as well.
    dbf::WorkArea& objekte = dbf::workspace().select(area::KDOBJEKT);
    ASSERT_TRUE(objekte.open(os::native(g<Folders>().kdpfad + "KDOBJEKT.DBF"), "KDOBJEKT", dbf::OpenMode::Shared));
    objekte.goTop();  // an object current from an earlier action
    script.dialog("H2910")
        .type("nummerdf", "10000")
        .type("monteurdf", "999")
        .type("montnamedf", "Otto Huber")
        .type("m_text1", "Rohrbruch")
        .type("kdaufdatum", "03.06.24")
        .press("OK");
    // H2915 is the dialog that the first test scripts by hand after the message and the preview.
    gedruckt("H2915");
    callAction("ausmenu41");
    script.verify();
    const auto r = kopf();
    EXPECT_EQ(text(r, "OBNR"), "");
    EXPECT_EQ(text(r, "OBBEZ"), "") << "no object chosen, none printed";
    EXPECT_EQ(text(r, "KETYP"), "");
    EXPECT_EQ(text(r, "MONTEUR"), "Otto Huber") << "no object, no fitter proposed";
    // The job number is printed without an object too, whereas the form by customer leaves
    // KDAUFTRAG empty in that case.
    EXPECT_EQ(text(r, "KDAUFTRAG"), "10000");
}

TEST_F(Aufdru4, AnotherCustomersJobTakesTheObjectBackTo999) {
    dienstprogramm();
    // Jobs 10000 and 10002 belong to customer 12345, job 10001 to 20000. Going from 10000 to 10002
    // keeps object 001; keeping it for 10001 would put one customer's object on another's form, so
    // it falls back to 999.
    auftrag();
    auftrag(10001, "20000");
    auftrag(10002, "12345");
    script.dialog("H2910")
        .type("nummerdf", "10000")
        .type("obnrdf", "001")
        .type("nummerdf", "10002")
        .key(ui::key::Tab)
        .check([](ui::Dialog& d) { EXPECT_EQ(ui::headless::findItem(d, "obnrdf")->buffer, "001") << "same customer"; })
        .type("nummerdf", "10001")
        .key(ui::key::Tab)
        .check([](ui::Dialog& d) { EXPECT_EQ(ui::headless::findItem(d, "obnrdf")->buffer, "999"); })
        .key(ui::key::Esc);
    callAction("ausmenu41");
    script.verify();
}

TEST_F(Aufdru4, WithoutTheServiceProgramTheFormGoesWithoutObjects) {
    // dienstprogramm() is left out, so the test writes customer 12345 itself: the job names him,
    // and the form takes his name from that record.
    auftrag();
    kunde({"PERSNR", "12345", "ADR1", "Hans Meier"});
    script.dialog("H2910")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(ui::headless::findItem(d, "objekthinweis")->caption,
                      "Kundendienstdaten nicht vorhanden – Formular ohne Objektdaten");
        })
        .type("nummerdf", "10000")
        .press("OK");
    gedruckt("H2915");
    callAction("ausmenu41");
    script.verify();
    // The name from the customer's ADR1 stands in the form's ADR2, the line below the salutation.
    EXPECT_EQ(text(kopf(), "ADR2"), "Hans Meier");
}

TEST_F(Aufdru4, AHalfInstalledServiceProgramIsTold) {
    dienstprogramm();
    fs::remove(os::native(g<Folders>().kdpfad + "KDBAUST.DBT"));
    // The action has to stop at this message before H2910 opens, so neither that dialog nor a job
    // is set up. The form by customer reports the same state under H2901.
    script.message("H2911");
    callAction("ausmenu41");
    script.verify();
    EXPECT_NE(script.transcript().find("KD-Bausteine nicht installiert"), std::string::npos);
}

}  // namespace
}  // namespace veq::test
