// The order dialog and its run from the editor's Ctrl+B (the job's document open): one
// list per supplier in the order of the document, each with its own PDF name and UGL
// file, the order number drawn once per list and only spent when a list was put out.
#include "purchasing/bestell.h"
#include "purchasing_fixture.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/printoptions.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

// A test queues the dialogs and messages it expects, each with its answers, and only then starts
// the program, which consumes them in that order. Afterwards it reads tables and files back from
// disk. Queue an answer for each stop the program makes, including the closing question H2751,
// where "J" leads back to the order dialog and "N" ends the run.
class OrderRun : public PurchasingTest {
protected:
    std::vector<std::string> targets;  // the PDF names of the runs, in order

    void SetUp() override {
        lieferer("AB", "Alpha Großhandel", "1", "K-AB");
        lieferer("CD", "Delta Elektro", "2", "K-CD");
        lieferer("EF", "Epsilon Licht", "3", "K-EF");
        // AB appears twice, with CD's line in between. This shows that suppliers are gathered by
        // first appearance and named once, and it gives the 2, 1 and 1 lines per list that the
        // article-set test counts.
        dokument({{"K1", "AB", "Kabel", 10, 1.00},
                  {"R1", "CD", "Rohr", 5, 2.00},
                  {"K2", "AB", "Klemme", 20, 0.10},
                  {"L1", "EF", "Leuchte", 2, 30.00}});
        g<DocumentContext>().vormbestell = true;
        g<DocumentContext>().vor = "V";
        g<Session>().nummerdf = 10000;
        g<FirmSettings>().bn = "J";
        zaehler("B00017");
    }
    // Sets the order counter through a workspace of its own, so the areas the program has open
    // stay as they are. The table is opened shared, so the record is locked before the write and
    // released only after the commit. A failing ASSERT leaves only this helper; the calling test
    // goes on.
    static void zaehler(const std::string& stand) {
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(os::native(g<Folders>().stpfad + "FIKONST9.DBF"), "FIKONST9", dbf::OpenMode::Shared));
        a.goTop();
        ASSERT_TRUE(a.lockRecord());
        a.fieldPut("BESTNR", xb::Value(stand));
        a.commit();
        a.unlock();
    }
    // Reads the counter afresh from the table on each call, so it shows what was really stored. An
    // empty table makes at(0) throw and fails the test.
    std::string stand() const { return rows("FIKONST9", g<Folders>().stpfad).at(0).at("BESTNR"); }
    // A printed list: the print hint, then, with `ugl`, the file dialog as proposed.
    void gedruckt(bool ugl = false) {
        script.message("H9001");
        if (ugl) script.dialog("H2752").key(ui::key::Enter);
    }
    // Everything the run will ask must be queued before this call. The check afterwards catches
    // the opposite error, a queued dialog or message that never came up, and prints the transcript
    // to show where the run ended.
    void run() {
        callAction("bestell");
        EXPECT_TRUE(script.done()) << script.transcript();
    }
    // Notes the PDF name at the moment of printing, because the option is global and differs from
    // list to list. The job then goes on to `druck`, whose status is returned unchanged, so
    // recording does not alter how the run continues.
    struct Recorder : ReportRuntime {
        OrderRun& t;
        explicit Recorder(OrderRun& o) : t(o) {}
        char run(RRREPORT& rep, const ReportRun& r) override {
            t.targets.push_back(g<PrintOptions>().ctarget);
            return t.druck.run(rep, r);
        }
    } recorder{*this};
    // Not called by SetUp: a test that looks at `targets` must call this first, otherwise the
    // vector stays empty whatever is printed.
    void SetUpRecorder() { setReportRuntime(&recorder); }
};

TEST_F(OrderRun, EverySupplierOfTheDocumentGetsHisListAndFile) {
    SetUpRecorder();
    script.dialog("H2750").check([](ui::Dialog& d) {
        EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "bestnrdf")->buffer), "B00017");
        // The check sees the dialog before the typing that follows it, so this is the proposal
        // itself: AB once despite its two lines.
        EXPECT_NE(xb::alltrim(ui::headless::findItem(d, "kurznamedf")->buffer).find("|AB|CD|EF|"), std::string::npos);
    }).type("uglabfrage", "J").press("OK");
    gedruckt(true);
    gedruckt(true);
    gedruckt(true);
    script.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
    run();
    EXPECT_EQ(targets, (std::vector<std::string>{"MB10000-AB", "MB10000-CD", "MB10000-EF"}));
    for (const char* code : {"AB", "CD", "EF"}) {
        const fs::path file = fs::path(os::native(g<Folders>().uglpfad)) / code / "Bestellung_B00017.ugl";
        ASSERT_TRUE(fs::exists(file)) << file;
        const std::string bytes = datei(file);
        // The ten characters after the first three hold the last argument SetUp gave to
        // lieferer(), filled with blanks: "K-AB" and six spaces.
        EXPECT_EQ(bytes.substr(3, 10), xb::padr(std::string("K-") + code, 10)) << "the supplier's own head";
    }
    EXPECT_EQ(stand(), "B00018") << "one number for the list";
    EXPECT_EQ(rows("BESTELL", g<Folders>().stpfad).size(), 1u);
}

TEST_F(OrderRun, TheUglHeadSaysTheListKindAndOnlyAnAddressGivenIsSent) {
    struct Fall {
        const char *lanfrage, *ladr, *art;
        bool adresse;
    };
    const Fall faelle[] = {
        {"B", "B", "BE", true},    // an order to the office
        {"A", "L", "AN", false},   // an enquiry with an empty address field
        {"S", "N", "AN", false},   // another list without address
    };
    // Each round prints a list and so spends a number; this counter follows along, giving B00017,
    // B00018 and B00019. The rounds depend on each other: one that printed nothing would make the
    // next look for the wrong file.
    int nummer = 17;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.lanfrage) + f.ladr);
        script.dialog("H2750").type("lieferer", "AB").type("uglabfrage", "J").type("lanfrage", f.lanfrage).type("ladr", f.ladr).press("OK");
        // The address dialog comes up for "B" and "L" but not for "N". In the "L" round it is
        // confirmed without an address, which is why no address record is expected there.
        if (std::string(f.ladr) != "N") script.dialog("H2753").press("OK");
        gedruckt(true);
        script.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
        run();
        const fs::path file =
            fs::path(os::native(g<Folders>().uglpfad)) / "AB" / ("Bestellung_B000" + std::to_string(nummer++) + ".ugl");
        ASSERT_TRUE(fs::exists(file));
        const std::string bytes = datei(file);
        EXPECT_EQ(bytes.substr(23, 2), f.art);
        // The line break in the search text ties ADR to the start of a record, so the same letters
        // inside another field do not count.
        EXPECT_EQ(bytes.find("\r\nADR") != std::string::npos, f.adresse);
    }
}

TEST_F(OrderRun, OneSupplierChosenAndANumberPerList) {
    SetUpRecorder();
    script.dialog("H2750").type("lieferer", "CD").type("ntdf1", "Bitte bis Freitag liefern").press("OK");
    gedruckt();
    script.dialog("H2751").type("antwort", "J").key(ui::key::Enter);
    script.dialog("H2750").check([](ui::Dialog& d) {
        EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "bestnrdf")->buffer), "B00018") << "the next list's number";
    }).type("lieferer", "EF").press("OK");
    gedruckt();
    script.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
    run();
    EXPECT_EQ(targets, (std::vector<std::string>{"MB10000-CD", "MB10000-EF"}));
    // Two separate passes through the dialog spend two numbers, 17 and 18, whereas one pass over
    // three suppliers spends only one.
    EXPECT_EQ(stand(), "B00019");
    // The second dialog typed no closing text, so the text found here was confirmed in the first
    // and survived the second list.
    EXPECT_EQ(rows("PSBESTEL", g<Folders>().alpfad).at(0).at("NACHTEXT"), "Bitte bis Freitag liefern")
        << "the closing text as confirmed, kept for the next list";
}

TEST_F(OrderRun, TheArticleSetOfTheOrderParametersIsProposed) {
    script.dialog("H2750")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "eka")->buffer), "L") << "a new installation: own articles";
        })
        .press("Abbruch");
    run();
    {
        // The block ends this workspace before the dialog opens again. Nothing is typed in the
        // second dialog, so an "E" there can only come from the stored field.
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(os::native(g<Folders>().stpfad + "FIKONST9.DBF"), "FIKONST9", dbf::OpenMode::Shared));
        a.goTop();
        ASSERT_TRUE(a.lockRecord());
        a.fieldPut("EKA", xb::Value(std::string("E")));
        a.commit();
        a.unlock();
    }
    script.dialog("H2750")
        .check([](ui::Dialog& d) { EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "eka")->buffer), "E"); })
        .press("Abbruch");
    run();
}

TEST_F(OrderRun, AllSuppliersWithAllArticlesIsAskedFirst) {
    SetUpRecorder();
    // Declined: back in the dialog, nothing printed.
    script.dialog("H2750").type("eka", "A").press("OK");
    script.message("H2756");
    script.dialog("H2756").type("antwort", "N").key(ui::key::Enter);
    script.dialog("H2750").key(ui::key::Esc);
    run();
    // Says something only because the recorder was installed at the top of the test.
    EXPECT_TRUE(targets.empty());
    EXPECT_NE(script.transcript().find("bestellt jede Liste alle Artikel"), std::string::npos);

    // Wanted so: each supplier's list holds the whole job.
    std::vector<std::size_t> zeilen;
    // Counts while each list is being printed, so that every list is measured and not just the
    // last. Rows without an article code, such as titles and texts, add nothing. The variable
    // declared with it hides the fixture's zaehler() for the rest of this test.
    struct Zaehler : ReportRuntime {
        std::vector<std::size_t>& z;
        explicit Zaehler(std::vector<std::size_t>& v) : z(v) {}
        char run(RRREPORT&, const ReportRun&) override {
            std::size_t n = 0;
            for (const auto& l : rows("PBESTELL", g<Folders>().alpfad)) n += !l.at("ARTSCH").empty();
            z.push_back(n);
            return 'N';
        }
    } zaehler{zeilen};
    setReportRuntime(&zaehler);
    script.dialog("H2750").type("eka", "A").press("OK");
    script.message("H2756");
    script.dialog("H2756").type("antwort", "J").key(ui::key::Enter);
    gedruckt();
    gedruckt();
    gedruckt();
    script.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
    run();
    EXPECT_EQ(zeilen, (std::vector<std::size_t>{4, 4, 4}));

    // The proposal L: each list its supplier's articles, no question.
    zeilen.clear();
    script.dialog("H2750").press("OK");
    gedruckt();
    gedruckt();
    gedruckt();
    script.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
    run();
    // Nothing was typed for the article set this time, so the "A" of the run before was not
    // carried over: AB gets K1 and K2, CD gets R1, EF gets L1.
    EXPECT_EQ(zeilen, (std::vector<std::size_t>{2, 1, 1}));
}

TEST_F(OrderRun, AListPutOutKeepsItsNumberWhateverEndsTheRunLater) {
    // The first supplier's list printed, the second one's delivery address cancelled.
    script.dialog("H2750").type("ladr", "B").type("kopiezahl", "0").press("OK").type("kopiezahl", "1").press("OK");
    script.dialog("H2753").press("OK");
    gedruckt();
    // The address is asked for again with each list. Esc at the second one ends the whole run, so
    // no H2751 is queued after it.
    script.dialog("H2753").key(ui::key::Esc);
    run();
    EXPECT_EQ(druck.runs.size(), 1u);
    EXPECT_EQ(stand(), "B00018") << "the number went out with the first list";
    const auto reg = rows("BESTELL", g<Folders>().stpfad);
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ(reg[0].at("BESTNR"), "B00017");

    script.dialog("H2750")
        .check([](ui::Dialog& d) { EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "bestnrdf")->buffer), "B00018"); })
        .key(ui::key::Esc);
    run();
}

TEST_F(OrderRun, NothingPutOutSpendsNoNumber) {
    // The printout cancelled: no file asked for, the number given back.
    druck.status = 'C';
    script.dialog("H2750").type("lieferer", "AB").type("uglabfrage", "J").press("OK");
    // Queued without the file dialog although the UGL file was asked for: a cancelled printout
    // must not get that far.
    gedruckt();
    script.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
    run();
    EXPECT_EQ(stand(), "B00017");
    EXPECT_TRUE(rows("BESTELL", g<Folders>().stpfad).empty());
    EXPECT_FALSE(fs::exists(fs::path(os::native(g<Folders>().uglpfad)) / "AB" / "Bestellung_B00017.ugl"));

    // Only looked at in the preview: not put out either.
    druck.status = 'V';
    script.dialog("H2750").type("lieferer", "AB").press("OK");
    gedruckt();
    script.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
    run();
    // Still 17 after two runs, so the preview was offered the same number that the cancelled
    // printout gave back.
    EXPECT_EQ(stand(), "B00017");

    // A list without quantities prints nothing.
    druck.status = 'N';
    dokument({{"TEXTZEILE", "", "Nur Text"}});
    script.dialog("H2750").type("lieferer", "AB").press("OK");
    script.message("");  // "Keine Inhalte für diesen Lieferer"
    script.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
    run();
    EXPECT_EQ(stand(), "B00017");
    EXPECT_TRUE(rows("BESTELL", g<Folders>().stpfad).empty());
}

TEST_F(OrderRun, ACancelledDeliveryAddressPrintsNothing) {
    script.dialog("H2750").type("lieferer", "AB").type("ladr", "B").press("OK");
    // Esc comes before the first list here, so unlike a cancel at a later supplier there is no
    // number to keep.
    script.dialog("H2753").key(ui::key::Esc);
    run();
    EXPECT_TRUE(druck.runs.empty());
    EXPECT_EQ(stand(), "B00017");
}

TEST_F(OrderRun, ADocumentWithoutSupplierCodesIsRefusedAtOk) {
    dokument({{"K1", "", "Kabel", 10, 1.00}});
    script.dialog("H2750").press("OK");
    script.message("H2750");  // "Im Auftrag stehen keine Artikel mit Lieferer"
    // The refusal leads back to the order dialog, which has to be left by Esc for the run to end.
    script.dialog("H2750").key(ui::key::Esc);
    run();
    EXPECT_NE(script.transcript().find("keine Artikel mit Lieferer"), std::string::npos);
    EXPECT_TRUE(druck.runs.empty());
}

TEST_F(OrderRun, ADamagedOrderParameterTableEndsTheRun) {
    // Closed first, so that the run has to open the table again and meets the damaged header.
    dbf::workspace().area(area::FIKONST9).close();
    {
        std::fstream f(os::native(g<Folders>().stpfad + "FIKONST9.DBF"), std::ios::in | std::ios::out | std::ios::binary);
        // In a DBF header, bytes 8 and 9 hold the header's own length, low byte first. The two
        // bytes written make it 1, shorter than any real header. Opening for both reading and
        // writing keeps the rest of the file.
        f.seekp(8);
        const char bad[2] = {'\x01', '\x00'};
        f.write(bad, 2);
    }
    script.message("");
    run();
    EXPECT_NE(script.transcript().find("FIKONST9"), std::string::npos) << script.transcript();
    EXPECT_TRUE(druck.runs.empty());
    EXPECT_TRUE(rows("BESTELL", g<Folders>().stpfad).empty());
}

TEST_F(OrderRun, TheCapturesListsWithTheLinesWithoutSupplier) {
    SetUpRecorder();
    // The capture's order lines in area 25: AB's and some without a supplier.
    const std::string file = os::native(g<Folders>().veqpfad + "BESTELL.DBF");
    dbf::workspace().area(area::ORDER_LINES).close();
    dbf::Table::create(file, veq28(40));
    dbf::WorkArea& a = dbf::workspace().area(area::ORDER_LINES);
    ASSERT_TRUE(a.open(file, "BESTELL", dbf::OpenMode::Exclusive));
    for (const auto& [lkz, artsch] : std::vector<std::pair<std::string, std::string>>{{"AB", "K1"}, {"", "X9"}}) {
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("LKZ", xb::Value(lkz));
        a.fieldPut("ARTSCH", xb::Value(artsch));
        a.fieldPut("ARTTEXT1", xb::Value(artsch));
        // The quantity matters: a list whose lines have none is reported as empty and not printed.
        a.fieldPut("MENGE", xb::Value(1.0, 2));
    }
    a.commit();
    script.dialog("H2750").check([](ui::Dialog& d) {
        EXPECT_EQ(ui::headless::findItem(d, "nummerdf"), nullptr) << "no job field in the capture";
    }).press("OK");
    gedruckt();
    gedruckt();
    // Called directly, not through run(), because the capture passes its own data. The "--" entry
    // stands for the lines without a supplier; their list comes second, and its PDF name has no
    // supplier code.
    bestell(Erfassung{"99", "C-4711", "Lager", "Erfassung", "|AB|--|"});
    EXPECT_EQ(targets, (std::vector<std::string>{"MB99999-AB", "MB99999"}));
    EXPECT_EQ(stand(), "B00017") << "the capture keeps its own number";
}

}  // namespace
}  // namespace veq::test
