// The editor's hand-overs to outside programs: the job's address to the office program
// (standard document and chosen template), the template pick list, and the mail to the
// job's customer, checked against hand-written expectations and a recording launcher.
#include <fstream>
#include <sstream>

#include "data/recordofnumber.h"
#include "editor/keysmail.h"
#include "editor/keysoffice.h"
#include "editor_fixture.h"
#include "os/launcher.h"
#include "xb/text.h"

namespace veq::test {
namespace {

using namespace ui::key;

class HandOverTest : public EditorTest {
protected:
    os::ScopedRecordingLauncher launcher;
    fs::path local = inst.folder("LOCAL");
    fs::path vorlagen = inst.folder("VORLAGEN");
    fs::path officeDir = inst.folder("OFFICE");

    void SetUp() override {
        EditorTest::SetUp();
        g<Folders>().localpfad = inst.driveFolder("LOCAL");
        g<Folders>().vorlagenpfad = inst.driveFolder("VORLAGEN");
        g<Session>().officepfad = inst.driveFolder("OFFICE");
        g<Session>().faktart = "K";
        g<Session>().oende = true;
        PrintOptions& p = g<PrintOptions>();
        p.prtyp = {"M1", "O1"};
        p.Prendung = {"    ", ".doc"};
        p.pransi = {"N", "N"};
        p.prpfad = {"mailer", "/opt/office/bin/office"};
        std::ofstream(vorlagen / "adresse.doc") << "ADRESSE";
        std::ofstream(vorlagen / "brief.doc") << "BRIEF";
        dbf::WorkArea& persdat = ws.area(area::PERSDAT);
        ASSERT_TRUE(recordOfNumber(persdat, kCustomerNumber, 17));
        put(persdat, "ADR1", "Müller & Söhne");
        put(persdat, "ORT", "Überlingen");
        offer({line(100, "A")});
    }
    static void put(dbf::WorkArea& a, const char* field, const std::string& value) {
        ASSERT_TRUE(a.lockRecord());
        a.fieldPut(field, xb::Value(value));
        a.unlock();
    }
    std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void setJob(const char* field, const std::string& value) {
        dbf::WorkArea& vordat = ws.area(area::VORDAT);
        ASSERT_TRUE(recordOfNumber(vordat, kJobNumber, 1234));
        put(vordat, field, value);
    }
    void setCustomerMail(const std::string& value) {
        dbf::WorkArea& persdat = ws.area(area::PERSDAT);
        ASSERT_TRUE(recordOfNumber(persdat, kCustomerNumber, 17));
        put(persdat, "ADR4", value);
    }
};

TEST_F(HandOverTest, OfficeHandsTheJobsCustomerOverInEitherCodePage) {
    const std::string copy = (officeDir / "K17-20240515.doc").string();
    struct Case {
        const char* ansi;
        std::string adr1, ort;
    };
    // ADR1 and ORT by hand: code page 850 as stored, or 1252 when the program asks for it.
    const std::vector<Case> cases = {{"N", "M\x81ller & S\x94hne", "\x9A" "berlingen"},
                                     {"J", "M\xFCller & S\xF6hne", "\xDC" "berlingen"}};
    for (const Case& c : cases) {
        g<PrintOptions>().pransi = {"N", c.ansi};
        launcher->clear();
        ws.select(area::DOCUMENT);
        script.message("");  // "1 Adresse(n) übergeben"
        script.message("");  // the copy and the program
        ASSERT_TRUE(office());
        ASSERT_EQ(launcher->calls().size(), 1u) << c.ansi;
        EXPECT_EQ(launcher->calls()[0].program, "/opt/office/bin/office");
        EXPECT_EQ(launcher->calls()[0].args, std::vector<std::string>{copy});
        EXPECT_EQ(read(copy), "ADRESSE");
        const std::string fixed = read(local / "adresse.txt"), delimited = read(local / "adresse1.txt");
        EXPECT_NE(fixed.find(xb::padr("", 0) + c.adr1), std::string::npos) << c.ansi;
        EXPECT_NE(fixed.find(c.ort), std::string::npos) << c.ansi;
        EXPECT_NE(delimited.find("\"" + c.adr1), std::string::npos) << c.ansi;
        EXPECT_EQ(ws.selected(), area::DOCUMENT);
        EXPECT_TRUE(g<Session>().oende);
    }
}

TEST_F(HandOverTest, OfficeHandsNoOtherCustomerOverForAJobWhoseCustomerIsNotOnFile) {
    // Customer 1234 is on file, the job 1234's customer 99 is not.
    dbf::WorkArea& persdat = ws.area(area::PERSDAT);
    ASSERT_TRUE(persdat.appendBlank());
    persdat.fieldPut("PERSNR", xb::Value(std::string("1234")));
    persdat.fieldPut("ADR1", xb::Value(std::string("Fremder Kunde")));
    persdat.unlock();
    setJob("PERSNR", "99");
    struct Case {
        const char* what;
        std::function<bool()> handOver;
    };
    const Case cases[] = {
        {"the standard document", [] { return office(); }},
        {"a chosen template", [] { return voffice(); }},
    };
    for (const Case& c : cases) {
        ws.select(area::DOCUMENT);
        script.message("");
        ASSERT_TRUE(c.handOver()) << c.what;
        EXPECT_TRUE(launcher->calls().empty()) << c.what;
        EXPECT_FALSE(fs::exists(local / "adresse.dbf")) << c.what;
        EXPECT_FALSE(fs::exists(local / "adresse.txt")) << c.what;
        EXPECT_TRUE(g<Session>().oende) << c.what;
    }
    EXPECT_TRUE(script.done());
    const std::string said = script.transcript();
    EXPECT_NE(said.find("Kunde 99 ist nicht im Kundenstamm."), std::string::npos) << said;
    EXPECT_NE(said.find("Es wird keine Adresse an das Office-Programm übergeben."), std::string::npos) << said;
    EXPECT_EQ(said.find("Fremder Kunde"), std::string::npos) << said;
}

TEST_F(HandOverTest, AnEarlyEndedHandOverDoesNotRefuseTheNext) {
    g<PrintOptions>().prtyp = {"M1", "XX"};
    g<Session>().progtyp = "OO";
    script.message("H9012");
    office();
    EXPECT_TRUE(g<Session>().oende);
    EXPECT_TRUE(launcher->calls().empty());
    g<PrintOptions>().prtyp = {"M1", "O1"};
    ws.select(area::DOCUMENT);
    script.message("");
    script.message("");
    office();
    EXPECT_EQ(launcher->calls().size(), 1u);
    EXPECT_TRUE(script.done());
}

TEST_F(HandOverTest, ChosenTemplateGoesByItsFileNameAndCancelHandsNothingOver) {
    script.dialog("Auswahl Briefvorlage").type("cFileName", "C:\\ANDERE\\brief.doc").press("OK");
    script.message("");
    script.message("");
    voffice();
    ASSERT_EQ(launcher->calls().size(), 1u);
    EXPECT_EQ(read(officeDir / "K17-20240515.doc"), "BRIEF");
    EXPECT_EQ(ws.selected(), area::PERSDAT);
    launcher->clear();
    ws.select(area::DOCUMENT);
    script.dialog("Auswahl Briefvorlage").type("cFileName", "brief.doc").press("Abbruch");
    voffice();
    EXPECT_TRUE(launcher->calls().empty());
    EXPECT_TRUE(script.done());
}

TEST_F(HandOverTest, TemplatePickListLeavesKeyAndExtension) {
    makeCatalogueTable(vorlagen, "VORLAGEN",
                       {{{"VORLAGE", xb::Value("ANGEBOT")}, {"BESCHREIB", xb::Value("Angebotsbrief")}, {"ENDUNG", xb::Value(".doc")}},
                        {{"VORLAGE", xb::Value("MAHNUNG")}, {"BESCHREIB", xb::Value("Mahnung")}, {"ENDUNG", xb::Value(".odt")}}});
    ws.select(area::VORLAGEN);
    ASSERT_TRUE(netopen("VORLAGEN", "S", 1, 0, g<Folders>().vorlagenpfad, {"vorlagen"}));
    script.dialog("Auswahl Briefvorlage").chooseRow("oBrowse", 2);
    vflowahl();
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(xb::rtrim(g<DocumentContext>().artschdf), "MAHNUNG");
    EXPECT_EQ(xb::rtrim(g<Session>().dokendung), ".odt");
    script.dialog("Auswahl Briefvorlage").press("Abbruch");
    vflowahl();
    EXPECT_TRUE(g<DialogState>().esca);
}

TEST_F(HandOverTest, MailToTheCustomerWithThePlannerInCopy) {
    setJob("PROJEKT", "Bad & Küche? 2. OG");
    setJob("PMAIL", "planer@buero.de");
    setCustomerMail("mueller@example.de");
    g<PrintOptions>().cprogkenne = "X";
    mail();
    ASSERT_EQ(launcher->calls().size(), 1u);
    // The mailto address by hand: "&", "?", blanks and the umlaut of the subject encoded.
    EXPECT_EQ(launcher->calls()[0].args.back(),
              "mailto:mueller@example.de?cc=planer@buero.de&subject=Auftrag%20A1234%20Bad%20%26%20K%C3%BCche%3F%202.%20OG");
    EXPECT_EQ(ws.selected(), area::PERSDAT);
    // The registered program of the compose kind: its own argument list.
    g<PrintOptions>().cprogkenne = "T";
    launcher->clear();
    ws.select(area::DOCUMENT);
    mail();
    ASSERT_EQ(launcher->calls().size(), 1u);
    EXPECT_EQ(launcher->calls()[0].args, (std::vector<std::string>{
                  "-compose", "to='mueller@example.de',cc='planer@buero.de',"
                              "subject='Auftrag%20A1234%20Bad%20%26%20K%C3%BCche%3F%202.%20OG'"}));
}

TEST_F(HandOverTest, MailAddressesWithHardBlanksAndMissingOnes) {
    struct Case {
        std::string adr4, pmail, bmail;
        std::string to, cc;  // empty `to`: no mail
    };
    const std::string hard = "\u00A0";
    const std::vector<Case> cases = {
        {"", std::string(20, ' ') + "x", "ib@ing.de", "ib@ing.de", ""},
        {"kunde@a-very-long-domain" + hard + "-name.example.de", "", "", "kunde@a-very-long-domain-name.example.de", ""},
        {hard + hard, "planer@buero.de", "", "planer@buero.de", ""},
        {"", "", "", "", ""},
    };
    g<PrintOptions>().cprogkenne = "T";
    for (const Case& c : cases) {
        setCustomerMail(c.adr4);
        setJob("PMAIL", c.pmail);
        setJob("BMAIL", c.bmail);
        launcher->clear();
        ws.select(area::DOCUMENT);
        if (c.to.empty()) script.message("");
        mail();
        if (c.to.empty()) {
            EXPECT_TRUE(launcher->calls().empty());
            EXPECT_EQ(ws.selected(), area::DOCUMENT);
            continue;
        }
        ASSERT_EQ(launcher->calls().size(), 1u) << c.adr4;
        std::string args;
        for (const auto& a : launcher->calls()[0].args) args += a + "|";
        EXPECT_NE(args.find(c.to), std::string::npos) << args;
    }
    EXPECT_TRUE(script.done());
}

}  // namespace
}  // namespace veq::test
