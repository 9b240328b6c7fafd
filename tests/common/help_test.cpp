#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "common/help.h"
#include "os/launcher.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "utility_support.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

class Help : public ::testing::Test {
protected:
    test::Installation inst;
    dbf::Workspace& ws = dbf::workspace();
    os::ScopedRecordingLauncher launcher;
    fs::path hilfen = inst.folder("VEQ HILFE");  // a folder name with a blank
    fs::path local = inst.folder("LOCAL");

    void SetUp() override {
        g<Folders>().hilfenpfad = "\\VEQ HILFE\\";
        g<Folders>().progpfad1 = "\\LOCAL\\";
        test::makeTable(hilfen / "whelp.dbf",
                        {{"FENSTER", 'C', 6, 0}, {"PDF", 'C', 6, 0}, {"PDF2", 'C', 6, 0}, {"PDF3", 'C', 6, 0}},
                        {{xb::Value("H0520"), xb::Value("H0520"), xb::Value("K0520"), xb::Value("A0520")},
                         {xb::Value("H0600"), xb::Value("ANDERS"), xb::Value(""), xb::Value("")},
                         {xb::Value("H0700"), xb::Value(""), xb::Value(""), xb::Value("")}},
                        {{"whelp.ntx", "fenster"}});
        programs({{"1", "\"  /opt/pdf viewer/bin/show  \" ", "O5"}});
        ws.select(3);
    }
    void programs(const std::vector<std::array<const char*, 3>>& rows) {
        std::vector<std::vector<xb::Value>> values;
        for (const auto& r : rows) values.push_back({xb::Value(r[0]), xb::Value(r[1]), xb::Value(r[2])});
        ws.area(area::PROGRAMM).close();
        test::makeTable(local / "programm.dbf", {{"LFD", 'C', 1, 0}, {"PROGPFAD", 'C', 90, 0}, {"PROGTYP", 'C', 2, 0}},
                        values, {{"programm.ntx", "lfd"}});
    }
    void pdf(const std::string& name) { std::ofstream(hilfen / name) << "%PDF"; }
    std::string pathOf(const std::string& name) const { return (hilfen / name).string(); }
    // The file the viewer was started with, after one help call.
    std::vector<std::string> shown() const {
        std::vector<std::string> files;
        for (const auto& c : launcher->calls()) {
            EXPECT_EQ(c.program, "/opt/pdf viewer/bin/show");
            EXPECT_FALSE(c.wait);
            files.insert(files.end(), c.args.begin(), c.args.end());
        }
        return files;
    }
};

TEST_F(Help, F1OpensThePdfTheRecordNames) {
    pdf("H0520.pdf");
    g<DialogState>().wnr = "H0520   ";
    EXPECT_TRUE(helpme());
    EXPECT_EQ(shown(), std::vector<std::string>{pathOf("H0520.pdf")});
    EXPECT_EQ(ws.selected(), 3);
}

TEST_F(Help, TheNamedFileIsTheOneTested) {
    pdf("ANDERS.pdf");  // no file named after the id is needed
    g<DialogState>().wnr = "H0600";
    helpme();
    pdf("H0600.pdf");
    std::filesystem::remove(hilfen / "ANDERS.pdf");
    helpme();  // the named file is missing: the general help
    EXPECT_EQ(shown(), (std::vector<std::string>{pathOf("ANDERS.pdf"), pathOf("H9999.pdf")}));
}

TEST_F(Help, CtrlAndAltF1OpenTheSecondAndThirdPdf) {
    pdf("K0520.pdf");
    pdf("A0520.pdf");
    g<DialogState>().wnr = "H0520";
    helpmectrl();
    helpmealt();
    EXPECT_EQ(shown(), (std::vector<std::string>{pathOf("K0520.pdf"), pathOf("A0520.pdf")}));
}

TEST_F(Help, FallsBackToTheGeneralHelp) {
    pdf("H0700.pdf");
    for (const char* id : {"H4711", "H0700", ""}) {  // no record; an empty PDF field; no id
        g<DialogState>().wnr = id;
        helpme();
    }
    EXPECT_EQ(shown(), (std::vector<std::string>(3, pathOf("H9999.pdf"))));
}

TEST_F(Help, UnopenableHelpTableOpensNothing) {
    std::filesystem::remove(hilfen / "whelp.ntx");
    ui::headless::Script script;
    script.message("H9006");  // the missing index is reported by the opener
    g<DialogState>().wnr = "H0520";
    EXPECT_TRUE(helpme());
    EXPECT_TRUE(launcher->calls().empty());
    EXPECT_EQ(ws.selected(), 3);
    script.verify();
}

TEST_F(Help, WithoutViewerTheMessageCarriesTheFileName) {
    programs({{"1", "soffice", "O1"}});
    ui::headless::Script script;
    script.message("H9999.pdf");
    g<DialogState>().wnr = "H4711";
    EXPECT_TRUE(helpme());
    script.verify();
    EXPECT_EQ(test::messages(script)[0].lines,
              std::vector<std::string>{"Office-Programm mit der Kennung O5 nicht vorhanden     "});
    EXPECT_TRUE(launcher->calls().empty());
    EXPECT_EQ(ws.selected(), 3);
}

TEST_F(Help, PdfuebergabeStartsTheViewerWithOneArgument) {
    EXPECT_TRUE(pdfuebergabe("  Handbuch Teil 1.pdf "));
    EXPECT_EQ(shown(), std::vector<std::string>{pathOf("Handbuch Teil 1.pdf")});
}

TEST(ProgramPath, QuotesAndBlanksGo) {
    EXPECT_EQ(programPath("  \" /usr/bin/evince \"  "), "/usr/bin/evince");
    EXPECT_EQ(programPath("\"C:\\Programme\\x.exe"), "C:\\Programme\\x.exe");
    EXPECT_EQ(programPath("evince"), "evince");
    EXPECT_EQ(programPath(""), "");
}

TEST(Launchers, AddressesGoToTheDesktopAsOneArgument) {
    os::ScopedRecordingLauncher launcher;
    EXPECT_EQ(DC_SpawnURL("  https://karten.example/route?von=a b&nach=c  "), 1);
    EXPECT_EQ(DC_SpawnURL("https://x.example", true, false), 1);
    ASSERT_EQ(launcher->calls().size(), 2u);
    EXPECT_EQ(launcher->calls()[0],
              (os::RecordingLauncher::Call{"xdg-open", {"https://karten.example/route?von=a b&nach=c"}, false}));
    EXPECT_EQ(launcher->calls()[1], (os::RecordingLauncher::Call{"xdg-open", {"https://x.example"}, true}));
}

TEST(Launchers, MailGoesAsAnEncodedMailtoAddress) {
    os::ScopedRecordingLauncher launcher;
    SendMailToDefault("kunde@example.de", "", "", "Zeile 1\r\nA & B \"=?\"", ",");
    SendMailToDefault(" a@example.de ", "b@example.de", "Auftrag A1234 Müller", "", ",");
    ASSERT_EQ(launcher->calls().size(), 2u);
    const auto& first = launcher->calls()[0];
    EXPECT_EQ(first.program, "xdg-open");
    EXPECT_FALSE(first.wait);
    EXPECT_EQ(first.args, std::vector<std::string>{"mailto:kunde@example.de?body=Zeile%201%0D%0AA%20%26%20B%20%22%3D%3F%22"});
    EXPECT_EQ(launcher->calls()[1].args,
              std::vector<std::string>{"mailto:a@example.de?cc=b@example.de&subject=Auftrag%20A1234%20M%C3%BCller"});
}

}  // namespace
}  // namespace veq
