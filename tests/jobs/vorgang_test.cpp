// The position list: which lines it lists, its headings, what PVORGANG receives, the job
// list's number written only for a list that exists, and the form read back from a PDF.
#include "documents_fixture.h"

#include "jobs/vorgang.h"
#include "print/print_fixture.h"
#include "report/run.h"
#include "support/pdftext.h"
#include "support/seekpass.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::line;
using test::makeCatalogueTable;
using namespace ui::key;

class Positionsliste : public test::DocumentsTest {
public:
    test::RecordingRuntime runs;
    void SetUp() override {
        DocumentsTest::SetUp();
        g<PrintOptions>().rrwpfad = inst.driveFolder("FORMS");
        fs::copy_file(std::string(VEQ_SOURCE_DIR) + "/reports/Vorgang.rrw", inst.folder("FORMS") / "Vorgang.rrw");
        g<Folders>().druckpfad = g<Folders>().stpfad;
        g<PrintOptions>().pdfpfad = inst.driveFolder("PDF");
        makeCatalogueTable(driveF / "STAMM", "FIKONST8",
                           {{{"DRUCKER1", xb::Value("HP1")}, {"DRUCKER2", xb::Value("HP1")}, {"DRUCKER3", xb::Value("HP1")},
                             {"SCHACHT", xb::Value("N")}, {"KOPIEZAHL", xb::Value(1)}, {"MELDUNG", xb::Value(0)}}});
        makeCatalogueTable(driveF / "STAMM", "DRUCKTAB",
                           {{{"DRUCKNAME", xb::Value("HP1")}, {"EDR", xb::Value("laser-1")}, {"PDFMAIL", xb::Value("N")}}});
        test::setPrinters("HP1", "HP1", "HP1");
        setReportRuntime(&runs);
        document("A", {line(100, "TITELANFANG", "T"), line(110, "KABEL", "N", 12.5, 3, 4.5), line(120, "TEXTZEILE"),
                       line(130, "LEERZEILE"), line(140, "ZULAGE"), line(150, "TITELENDE")});
        openMasters();
    }
    void TearDown() override {
        setReportRuntime(nullptr);
        DocumentsTest::TearDown();
    }
    void parameters(const std::string& kind, const std::string& mittext, const std::string& mittitel) {
        script.dialog("Ausdruck Vorgangsliste")
            .type("vor", kind)
            .type("nummerdf", "1234")
            .type("mittext", mittext)
            .type("mittitel", mittitel)
            .press("OK");
    }
    // The print entry's hint before a list it prints.
    void printHint() { script.message("H9001"); }
    void noMore() { script.dialog("Ausdruck Vorgangsliste").type("antwort", "N").key(Enter); }
    std::vector<std::string> workTable(const char* field = "ARTSCH") {
        std::vector<std::string> out;
        dbf::Workspace own;
        dbf::WorkArea& a = own.select(1);
        a.open((inst.folder("LISTEN") / "PVORGANG.DBF").string(), "P", dbf::OpenMode::ReadOnly);
        for (a.goTop(); !a.eof(); a.skip()) out.push_back(xb::rtrim(a.fieldGet(field).text()));
        return out;
    }
};

struct Slot {
    const char* artsch;
    bool nn, jn, nj, jj;  // listed under (Textzeilen, Titel) N/N, J/N, N/J, J/J
};

TEST_F(Positionsliste, TheSkipListTakesOutEachKindSlotBySlot) {
    const std::vector<Slot> slots = {
        {"RESTZAHLUNG", false, false, false, true}, {"SEITENUMBRUCH", false, false, false, true},
        {"PROTEXT", false, false, false, true},     {"INSTEXT", false, false, false, true},
        {"LEERZEILE", false, false, false, true},   {"NACHTEXT", false, false, false, true},
        {"TEXTZEILE", false, true, false, true},    {"DIMTEXT", false, true, false, true},
        {"TITELANFANG", false, false, true, true},  {"TITELENDE", false, false, true, true},
        {"ZULAGE", true, true, true, true},         {"GRUPPENARTIKEL", true, true, true, true},
        {"", true, true, true, true},               {"KABEL", true, true, true, true},
        {"TEXT", true, true, true, true},           {"RESTZAHLUNGEN", true, true, true, true},
    };
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.artsch);
        EXPECT_EQ(listed(s.artsch, "N", "N"), s.nn);
        EXPECT_EQ(listed(s.artsch, "J", "N"), s.jn);
        EXPECT_EQ(listed(s.artsch, "N", "J"), s.nj);
        EXPECT_EQ(listed(s.artsch, "J", "J"), s.jj);
    }
}

TEST_F(Positionsliste, HeadingsNameTheKindTheJobAndItsDates) {
    ws.select(area::VORDAT).seek(testsupport::seekPass(), xb::Value(1234.0, 0));
    const Headings a = headings("Auftrag", "A", 1234);
    EXPECT_EQ(a.bild, "Auftrag A1234 vom: 01.03.2024");
    EXPECT_EQ(a.liste, "Angebotsliste - Auftrag A1234 vom: 01.03.2024 / letzte Änderung: 02.03.2024");
    EXPECT_EQ(headings("", "G", 1234).liste.substr(0, 22), "Gutschriftsliste -  G1");
}

struct Switches {
    const char* mittext;
    const char* mittitel;
    std::vector<std::string> lines;
};

TEST_F(Positionsliste, TheWorkTableHoldsTheListedLinesForEachSettingOfTheSwitches) {
    const std::vector<Switches> cases = {
        {"N", "N", {"KABEL", "ZULAGE"}},
        {"J", "N", {"KABEL", "TEXTZEILE", "ZULAGE"}},
        {"N", "J", {"TITELANFANG", "KABEL", "ZULAGE", "TITELENDE"}},
        {"J", "J", {"TITELANFANG", "KABEL", "TEXTZEILE", "LEERZEILE", "ZULAGE", "TITELENDE"}},
    };
    for (const Switches& c : cases) {
        SCOPED_TRACE(std::string(c.mittext) + c.mittitel);
        parameters("A", c.mittext, c.mittitel);
        printHint();
        noMore();
        vorgang();
        script.verify();
        EXPECT_EQ(workTable(), c.lines);
        EXPECT_EQ(workTable("LISTE").front(), "Angebotsliste - Auftrag A1234 vom: 01.03.2024 / letzte Änderung: 02.03.2024");
    }
    ASSERT_EQ(runs.runs.size(), cases.size());
    EXPECT_NE(runs.runs[0].form.find("Vorgang.rrw"), std::string::npos);
    // The copy and the mail carry the kind that was listed.
    EXPECT_EQ(g<PrintOptions>().ctarget, "A1234");
    EXPECT_EQ(g<PrintOptions>().dokname1, "A1234");
    EXPECT_EQ(jobField("VNR"), "V1234");
    EXPECT_EQ(jobField("VDAT"), "20240515");
}

TEST_F(Positionsliste, AListThatWasNotMadeWritesNothingToTheJob) {
    runs.status = 'C';
    parameters("A", "N", "J");
    printHint();
    noMore();
    vorgang();
    EXPECT_EQ(jobField("VNR"), "");

    runs.status = 'N';
    document("A", {line(100, "LEERZEILE")});
    parameters("A", "N", "N");
    script.message("H9014");
    noMore();
    vorgang();
    script.verify();
    EXPECT_EQ(runs.runs.size(), 1u);  // the empty list was said, not printed
    EXPECT_EQ(jobField("VNR"), "");
}

TEST_F(Positionsliste, ANumberConfirmedWithoutItsCheckIsCheckedBeforeTheList) {
    g<DocumentContext>().num = true;
    g<DocumentContext>().numdf = 99;  // a job without an offer, proposed and never left
    script.dialog("Ausdruck Vorgangsliste").type("vor", "A").press("OK");
    script.dialog("Auswahl Auftrag    ").press("OK");  // "Angebotsdatei 99 noch nicht erstellt"
    script.dialog("Ausdruck Vorgangsliste").key(Esc);
    vorgang();
    script.verify();
    EXPECT_TRUE(runs.runs.empty());
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(jobField("VNR", 99), "");
}

TEST_F(Positionsliste, F10ShowsTheJobsCustomerAndComesBackToTheDialog) {
    script.dialog("Ausdruck Vorgangsliste")
        .type("vor", "A")
        .type("nummerdf", "1234")
        .key(Tab)
        .key(fn(10))
        .check([](ui::Dialog& d) { EXPECT_FALSE(d.ended()); })
        .key(Esc);
    script.dialog("Detailanzeige Kundendaten")
        .check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("MUELLER"), std::string::npos); })
        .key(Esc);
    vorgang();
    script.verify();
    EXPECT_TRUE(runs.runs.empty());
}

TEST_F(Positionsliste, TheFormPrintsHeadingsColumnsAndPageCountIntoAPdf) {
    parameters("A", "J", "J");
    printHint();
    noMore();
    vorgang();
    report::Run run;
    ASSERT_TRUE(run.open(std::string(VEQ_SOURCE_DIR) + "/reports/Vorgang.rrw")) << run.lastError().text;
    run.setDataDir(inst.folder("LISTEN").string());
    const std::string pdf = (inst.folder("PDF") / "vorgang.pdf").string();
    run.setOutputFile(pdf);
    ASSERT_EQ(run.execute().status, 'N') << run.lastError().text;
    const std::string text = testsupport::pdfText(pdf);
    for (const char* s : {"Angebotsliste - Auftrag A1234 vom: 01.03.2024", "Pos.-Nr.", "Artikel", "Minuten", "Netto",
                          "KABEL", "12,50", "3,000", "4,50", "Seite 1 von 1"})
        EXPECT_NE(text.find(s), std::string::npos) << s << " in:\n" << text;
}

}  // namespace
}  // namespace veq
