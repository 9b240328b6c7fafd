// What the document opener prepares for the editor: minute prices, factors, the
// list-price default and the minutes rule; and the job dialog's proposal.
#include "documents_fixture.h"

#include "jobs/jobvalues.h"
#include "jobs/vorsuch.h"
#include "support/seekpass.h"

namespace veq {
namespace {

using test::line;
using test::Row;
using test::makeCatalogueTable;
using namespace ui::key;

// Checks the values worked out from job, customer and firm before a document is edited, and the
// dialogs that lead there. Most tests are tables of cases: job1234 writes job 1234 and its
// customer anew for a case and leaves the job current, then one function runs and its result or
// the shared contexts are compared. The last two tests script the dialog or editor first and then
// start the whole opening.
class JobValuesTest : public test::DocumentsTest {
public:
    // PERSNR is set after the caller's fields, so the customer always matches job 1234. The
    // closing seek matters because jobValues gets no job number.
    void job1234(Row extra, Row customer = {}) {
        jobs({job(1234, "17", std::move(extra))});
        customer["PERSNR"] = xb::Value("17");
        customers({customer});
        openMasters();
        ws.area(area::VORDAT).setOrder(1);
        ws.area(area::VORDAT).seek(testsupport::seekPass(), xb::Value(1234.0, 0));
    }
};

// A price of 0 means that the job or customer has none of its own; withCustomer is handed on as
// the second argument of jobValues.
struct PriceCase {
    const char* name;
    double customerPmin, jobPmin;
    bool withCustomer;
    double expected;
};

TEST_F(JobValuesTest, TheMinutePriceIsTheJobsElseTheCustomersElseTheFirms) {
    const std::vector<PriceCase> cases = {
        {"customer over firm", 1.2, 0, true, 1.2},  {"job over customer", 1.2, 1.1, true, 1.1},
        {"none of their own", 0, 0, true, 1.0},     {"re-creation skips the customer", 1.2, 0, false, 1.0},
        {"re-creation takes the job", 1.2, 1.1, false, 1.1},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.name);
        job1234({{"PMIN", xb::Value(c.jobPmin, 4)}}, {{"PMIN", xb::Value(c.customerPmin, 4)}});
        EXPECT_DOUBLE_EQ(jobValues(1.0, c.withCustomer, true).pmindf, c.expected);
    }
}

// An expected kg1df of 0 stands for a uniform factor that is not in use.
struct FactorCase {
    const char* name;
    Row job;
    bool uniformAllowed;
    double fdf1, fdf2, kg1df;
};

// EF "J" with KG 1.3 gives kg1df 1.3 when the third argument allows it and 0 when it does not; EF
// "N" gives 0 even when allowed.
TEST_F(JobValuesTest, FactorsOfZeroCountAsOneAndTheUniformFactorNeedsItsSwitch) {
    const std::vector<FactorCase> cases = {
        {"factor 0 is 1", {{"FAKTOR1", xb::Value(0.0, 2)}, {"FAKTOR2", xb::Value(1.2, 2)}}, true, 1, 1.2, 0},
        {"uniform factor used", {{"EF", xb::Value("J")}, {"KG", xb::Value(1.3, 2)}}, true, 1, 1, 1.3},
        {"list price as sales price", {{"EF", xb::Value("J")}, {"KG", xb::Value(1.3, 2)}}, false, 1, 1, 0},
        {"EF not J", {{"EF", xb::Value("N")}, {"KG", xb::Value(1.3, 2)}}, true, 1, 1, 0},
    };
    for (const FactorCase& c : cases) {
        SCOPED_TRACE(c.name);
        job1234(c.job);
        const JobValues v = jobValues(1.0, true, c.uniformAllowed);
        EXPECT_DOUBLE_EQ(v.fdf1, c.fdf1);
        EXPECT_DOUBLE_EQ(v.fdf2, c.fdf2);
        EXPECT_DOUBLE_EQ(v.kg1df, c.kg1df);
        // The flag has to agree with the factor: set for 1.3, clear for 0.
        EXPECT_EQ(v.efdf, c.kg1df != 0);
    }
}

struct ListPriceCase {
    const char* name;
    const char* jobLpvk;
    const char* customerLpvk;
    const char* typed;
    const char* expected;
};

// A blank passes the choice on, from job to customer to firm. The typed 4711 is not in the job
// table, so the result is "N" although job 1234 and its customer both say "J".
TEST_F(JobValuesTest, TheListPriceDefaultComesFromJobCustomerOrFirm) {
    const std::vector<ListPriceCase> cases = {
        {"the job's", "J", "N", "1234", "J"},
        {"the customer's", " ", "J", "1234", "J"},
        {"the firm's, in upper case", " ", " ", "1234", "J"},
        {"a job not in the list", "J", "J", "4711", "N"},
    };
    for (const ListPriceCase& c : cases) {
        SCOPED_TRACE(c.name);
        job1234({{"LPVK", xb::Value(c.jobLpvk)}}, {{"LPVK", xb::Value(c.customerLpvk)}});
        // vdatsuch takes no argument; the number it looks up is the one typed into cnummerdf.
        g<JobContext>().cnummerdf = c.typed;
        g<DocumentContext>().fcopy = false;
        vdatsuch();
        EXPECT_EQ(g<DocumentContext>().lpvkdf, c.expected);
        // The lookup must not leave the settings table open in its work area.
        EXPECT_FALSE(ws.used(area::FIKONST7));
    }
}

// Under "L" the KABEL line drops from 5 to 0 and TITELANFANG from 1 to 0, while MONTAGE keeps 6,
// ZULAGE 10 and RESTZAHLUNG 2. Under "J" and "N" the minutes stay as written.
TEST_F(JobValuesTest, TheMinutesRuleLClearsAllButWageAndMarkerLines) {
    const std::vector<std::pair<const char*, std::vector<double>>> rules = {
        {"L", {0, 6, 10, 2, 0}}, {"J", {5, 6, 10, 2, 1}}, {"N", {5, 6, 10, 2, 1}}};
    for (const auto& [rule, minutes] : rules) {
        SCOPED_TRACE(rule);
        document("V", {line(100, "KABEL", "N", 1, 5, 3), line(200, "MONTAGE", "L", 1, 6, 4),
                       line(300, "ZULAGE", "N", 1, 10, 300), line(400, "RESTZAHLUNG", "N", 1, 2, 19),
                       line(500, "TITELANFANG", "T", 0, 1, 1)});
        g<FirmSettings>().minschalter = rule;
        ws.select(area::DOCUMENT);
        ASSERT_TRUE(netopen("V1234", "E", 1, 0, g<Folders>().vorpfad, {"V1234"}));
        minutesRule(ws.area(area::DOCUMENT));
        // The rule runs through the lines but has to leave the table on its first record again.
        EXPECT_EQ(ws.area(area::DOCUMENT).recno(), 1);
        ws.area(area::DOCUMENT).close();
        EXPECT_EQ(numbers("V", "MIN"), minutes);
    }
}

TEST_F(JobValuesTest, TheJobDialogProposesNoJobAsAnEmptyFieldAndTheFirmRuleABlank) {
    openMasters();
    makeCatalogueTable(driveF / "STAMM", "FIKONST2", {{{"FIKO9", xb::Value("A")}}});
    document("A", {line(100, "KABEL")});
    g<DocumentContext>().num = false;
    // The check runs while the dialog is open, before Esc, and so sees the proposals themselves:
    // five blanks for the job number and one blank for the minutes rule, with FIKO9 at "A".
    script.dialog("Bearbeitung eines Auftrages")
        .check([](ui::Dialog&) {
            EXPECT_EQ(g<JobContext>().cnummerdf, "     ");
            EXPECT_EQ(g<FirmSettings>().minschalter, " ");
        })
        .key(Esc);
    vorsucha();
    script.verify();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_FALSE(g<DocumentContext>().fcopy);
    EXPECT_FALSE(ws.used(area::DOCUMENT));
}

// massneu1 holds the firm's scheme and massneu the one in force. They start out different, so the
// run must copy the first over the second to pass.
TEST_F(JobValuesTest, OpeningAJobStartsFromTheFirmsMeasurementScheme) {
    openMasters();
    document("V", {line(100, "KABEL")});
    g<FirmSettings>().massneu1 = true;
    g<Network>().massneu = false;  // lowered by an old table of an earlier job
    // The job is handed over through the context, number 1234 with num set; no number dialog is
    // scripted, only the editor.
    g<DocumentContext>().fcopy = true;
    g<DocumentContext>().num = true;
    g<DocumentContext>().numdf = 1234;
    g<DocumentContext>().vor = "V";
    editor().key(Esc);
    vorsuch();
    script.verify();
    EXPECT_TRUE(g<Network>().massneu);
    EXPECT_EQ(g<DocumentContext>().antwort, "N");
    EXPECT_EQ(g<DocumentContext>().numdf, 1234);
}

}  // namespace
}  // namespace veq
