// The transfer of an archived document into a live job, and the archive's read-only
// cards of a customer and a job.
#include "maintenance/archive_fixture.h"

#include "maintenance/archivcards.h"
#include "maintenance/archivneu.h"
#include "state/areas.h"

namespace veq::test {
namespace {

using ui::headless::findItem;

// The line counts differ on purpose: the archived job 12345 has 3 lines per document and the live
// job 23456 has 5, so the number of rows in V23456 tells which list stands there. The archived job
// has the kinds V and R and no A, which the test of the missing kind relies on.
class Transfer : public ArchiveTest {
protected:
    Transfer() {
        customer("12", "MUSTER", "Muster GmbH");
        archivedCustomer("12", "MUSTER", "Muster GmbH");
        archivedJob(12345, "12", "MUSTER", "VR", 3);
        job(23456, "12", "MUSTER", "V", 5);
    }
};

TEST_F(Transfer, AnArchivedInvoiceBecomesTheJobListOfALiveJob) {
    // The answers are queued before archivneu() runs, in the order in which its dialogs and
    // messages come. The same dialog H31340 is scripted twice: first for source, kind and target,
    // then for the question about the list already there.
    script.dialog("H31340").type("cnummerdf", "12345").type("aartdf", "R").type("znummerdf", "23456").press("OK");
    script.dialog("H31340").type("antwort9", "J").press("OK");  // its job list replaced, asked
    // A reference to the queued expectation, so its text can be read once archivneu() has shown
    // the message.
    auto& done = script.message("31541");
    archivneu();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_TRUE(said(done.lines(), "Auftrag R12345 an Auftrag V23456 übergeben"));
    const std::string target = g<Folders>().vorpfad + "V23456";
    EXPECT_EQ(rows(target).size(), 3u) << "the archived invoice's lines";
    EXPECT_TRUE(exists(target, ".NTX"));
    EXPECT_EQ(rows(av.rec + "R12345").size(), 3u) << "the archive unchanged";
    EXPECT_FALSE(dbf::workspace().area(area::DOCUMENT).used()) << "the document area closed";
}

TEST_F(Transfer, ARefusedReplacementLeavesTheJobList) {
    // Kind V is in the archive, so the run gets as far as the question. After the N no message is
    // scripted, and the 5 rows must still be there.
    script.dialog("H31340").type("cnummerdf", "12345").type("aartdf", "V").type("znummerdf", "23456").press("OK");
    script.dialog("H31340").type("antwort9", "N").press("OK");
    archivneu();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(rows(g<Folders>().vorpfad + "V23456").size(), 5u);
}

TEST_F(Transfer, AKindTheArchivedJobHasNotIsTold) {
    // With kind A the run ends at the message: H31340 is scripted once, with no question about
    // replacing the list.
    script.dialog("H31340").type("cnummerdf", "12345").type("aartdf", "A").type("znummerdf", "23456").press("OK");
    auto& told = script.message("H30502");
    archivneu();
    EXPECT_TRUE(said(told.lines(), "ANG\\A12345.dbf nicht im Archiv vorhanden")) << script.transcript();
}

TEST_F(Transfer, TheCustomerCardFoundAndNotFound) {
    script.dialog("H31580").type("persnrsuch", "12").key(ui::key::Tab).press("OK");
    script.dialog("31581").check([](ui::Dialog& d) {
        EXPECT_EQ(xb::alltrim(findItem(d, "ADR1")->caption), "Muster GmbH");
        EXPECT_EQ(xb::alltrim(findItem(d, "PERSNR")->caption), "12");
    }).press("OK");
    archivpers();
    EXPECT_TRUE(script.done()) << script.transcript();

    // The first run has used up its script, so this one is queued afresh. For 99 only the message
    // is expected, with no card 31581.
    script.dialog("H31580").type("persnrsuch", "99").key(ui::key::Tab).press("OK");
    auto& missing = script.message("H31580");
    archivpers();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_TRUE(said(missing.lines(), "Kunde 99 nicht im Archiv"));
}

TEST_F(Transfer, TheJobCardFoundAndNotFound) {
    script.dialog("H31560").type("cnummerdf", "12345").key(ui::key::Tab).press("OK");
    script.dialog("H31561").check([](ui::Dialog& d) {
        // Only the first five characters are compared, so the caption may carry more after the job
        // number.
        EXPECT_EQ(findItem(d, "VORGANG")->caption.substr(0, 5), "12345");
        EXPECT_EQ(xb::alltrim(findItem(d, "PERSNR")->caption), "12");
        EXPECT_EQ(findItem(d, "KOMMISSION"), nullptr) << "the layout has no KOMMISSION";
    }).press("Abbruch");
    archivauf();
    EXPECT_TRUE(script.done()) << script.transcript();

    // 4711 lies below 12345, the one archived job of the fixture, so the browse has a next job to
    // open at. Leaving it with Abbruch leads to the message, which names the number typed and not
    // the job browsed.
    script.dialog("H31560").type("cnummerdf", "4711").key(ui::key::Tab).press("OK");
    script.dialog("H31524").press("Abbruch");  // the browse opened at the next archived job
    auto& missing = script.message("H31560");
    archivauf();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_TRUE(said(missing.lines(), "Auftrag 4711 nicht im Archiv"));
}

}  // namespace
}  // namespace veq::test
