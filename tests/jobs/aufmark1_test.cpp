// The measured quantities read into a document: both read-ins with and without "Nur
// Sätze mit Aufmaß", the group pass, and the refusals that leave the document alone.
#include "documents_fixture.h"

#include "data/workstation.h"
#include "jobs/aufmark1.h"
#include "xb/number.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::line;
using namespace ui::key;

// Job 1234 with a catalogue, a job list, measurements and an empty invoice. The read-ins fill the
// invoice from the job list and the measurements, so a test calls openInvoice() first, then the
// read-in, then result().
class ReadInTest : public test::DocumentsTest {
public:
    void SetUp() override {
        DocumentsTest::SetUp();
        std::vector<test::Row> articles;
        for (const char* a : {"KABEL", "DOSE", "ROHR", "LEITUNG"}) articles.push_back({{"ARTSCH", xb::Value(a)}});
        test::makeCatalogueTable(driveF / "VEQ", "ARTIKEL", articles);
        jobList();
        measurements();
        document("R", {});
        openMasters();
        g<Session>().nummerdf = 1234;
        g<DocumentContext>().vor = "R";
        g<Session>().uverz = g<Folders>().recpfad;
    }
    void jobList() {
        document("V", {line(100, "KABEL", "N", 1, 0, 0, "A"), line(200, "DOSE", "N", 2),
                       line(300, "GRUPPENARTIKEL", "G", 1, 0, 0, "A"), line(310, "ROHR", "J", 1, 0, 0, "A"),
                       line(400, "GRUPPENARTIKEL", "G", 1), line(410, "ROHR", "J", 1, 0, 0, "A"),
                       line(500, "TEXTZEILE", "N", 0), line(600, "LEITUNG", "N", 1, 0, 0, "X"),
                       line(700, "GRUPPENARTIKEL", "G", 1, 0, 0, "A")});
    }
    void measurements() {
        auto m = [](const char* apos, const char* lfdnr, double menge) {
            return test::Line{{"APOS", xb::Value(apos)}, {"LFDNR", xb::Value(lfdnr)}, {"NR", xb::Value("01")},
                              {"MENGE", xb::Value(menge, 2)}};
        };
        testsupport::makeTableByName(inst.folder("AUFMASS") / "M1234.DBF", MSATZAUF(40),
                                     {m("100   ", "01", 2), m("100   ", "02", 3), m("300   ", "01", 1), m("600   ", "02", 4)});
    }
    void openInvoice() {
        ws.select(area::DOCUMENT);
        ASSERT_TRUE(netopen("R1234", "E", 1, 0, g<Folders>().recpfad, {"R1234"}));
    }
    std::vector<std::string> result() {
        // The tables are read back from disk, so the areas are closed first. That closes the
        // masters too: call openMasters() again before another read-in.
        ws.closeAll();
        std::vector<std::string> out;
        const auto a = articles("R");
        const auto q = numbers("R", "MENGE");
        const auto p = numbers("R", "APOS");
        for (std::size_t i = 0; i < a.size(); ++i)
            out.push_back(std::to_string(static_cast<int>(p[i])) + " " + xb::alltrim(xb::str(q[i], 7, 2)));
        return out;
    }
};

struct ReadInCase {
    const char* name;
    bool numbered;
    const char* mark2;
    std::vector<std::string> lines;  // line number and quantity
};

TEST_F(ReadInTest, EachReadInTakesTheMeasuredQuantitiesItsWay) {
    const std::vector<ReadInCase> cases = {
        {"all measurements, all lines", false, "N",
         {"100 5.00", "200 2.00", "300 1.00", "310 1.00", "400 1.00", "410 1.00", "500 0.00", "600 4.00"}},
        {"all measurements, measured lines", false, "J", {"100 1.00", "300 1.00", "310 1.00", "410 1.00", "600 1.00"}},
        {"number 01, all lines", true, "N", {"100 2.00", "200 2.00", "300 1.00", "310 1.00", "400 1.00", "410 1.00", "500 0.00"}},
        {"number 01, measured lines", true, "J", {"100 2.00", "300 1.00", "310 1.00", "410 1.00"}},
    };
    for (const ReadInCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from an empty invoice, because lines already there bring up the
        // question that the refusal test answers with N.
        document("R", {});
        openInvoice();
        g<Network>().massneu = c.numbered;
        g<JobContext>().lfdnrdf = "01";
        g<DocumentContext>().mark2 = c.mark2;
        EXPECT_TRUE(c.numbered ? aaufmark1() : aufmark1());
        EXPECT_EQ(ws.selected(), area::DOCUMENT);
        EXPECT_TRUE(ws.used(area::MEASUREMENT));
        EXPECT_EQ(result(), c.lines);
        openMasters();
    }
}

TEST_F(ReadInTest, AJobWithoutMeasurementsGetsAnEmptyTable) {
    fs::remove(inst.folder("AUFMASS") / "M1234.DBF");
    openInvoice();
    g<Network>().massneu = false;
    aufmass().alfdnrdf = "07";
    EXPECT_TRUE(aufmark1());
    EXPECT_TRUE(fs::exists(inst.folder("AUFMASS") / "M1234.DBF"));
    // The number 07 set before the call is put back to 01 when the table is made.
    EXPECT_EQ(aufmass().alfdnrdf, "01");
    EXPECT_EQ(result().size(), 8u);  // the job list without its lone group head
}

struct ReadInRefusal {
    const char* name;
    std::function<void(ReadInTest&)> arrange;
};

TEST_F(ReadInTest, ARefusedReadInLeavesTheDocumentAsItWas) {
    g<Network>().netz = true;
    const std::vector<ReadInRefusal> refusals = {
        {"no document open", [](ReadInTest& t) { t.ws.area(area::DOCUMENT).close(); t.script.message(""); }},
        {"no job list", [](ReadInTest& t) { fs::remove(t.documentFile("V")); t.script.message(""); }},
        {"lines kept on N", [](ReadInTest& t) {
             t.script.dialog("").type("antwort", "N").key(Enter);
         }},
    };
    for (const ReadInRefusal& c : refusals) {
        SCOPED_TRACE(c.name);
        jobList();
        document("R", {line(100, "ALT")});
        openInvoice();
        // Runs after openInvoice(), because the first case closes the document area that
        // openInvoice() opened. jobList() is repeated each round because the second case deletes
        // its file.
        c.arrange(*this);
        g<DocumentContext>().mark2 = "N";
        EXPECT_FALSE(aufmark1());
        script.verify();
        EXPECT_EQ(result(), (std::vector<std::string>{"100 1.00"}));
        openMasters();
    }
}

TEST_F(ReadInTest, AMeasurementTableHeldElsewhereIsNeverMadeAnew) {
    g<Network>().netz = true;
    document("R", {line(100, "ALT")});
    // Taken before the other workstation opens the table and compared after it has let go, byte
    // for byte: a table made anew would have lost its four measurements and differ.
    const std::string before = bytes(inst.folder("AUFMASS") / "M1234.DBF");
    test::OtherWorkstation other(
        test::OtherWorkstation::opens((inst.folder("AUFMASS") / "M1234.DBF").string(), dbf::OpenMode::Shared));
    ASSERT_TRUE(other.held());
    openInvoice();
    script.message("H9010");
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(Enter);
    script.message("H9010");
    script.message("H9010");
    script.message("");
    EXPECT_FALSE(aufmark1());
    script.verify();
    other.release();
    EXPECT_EQ(bytes(inst.folder("AUFMASS") / "M1234.DBF"), before);
    EXPECT_EQ(result(), (std::vector<std::string>{"100 1.00"}));
}

}  // namespace
}  // namespace veq
