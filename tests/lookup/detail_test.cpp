// The detail window of a customer and the current job.
#include "lookup/detail.h"

#include "lookup/print_setup.h"
#include "state/document.h"
#include "state/framestate.h"
#include "state/printoptions.h"
#include "state/runstate.h"
#include "state/session.h"

namespace veq::test {
namespace {

// Scripts the window that detail() opens and keeps its texts, since they can no longer be read
// once the call has returned.
class DetailTest : public PrintoutTest {
protected:
    ui::headless::Script script;
    // Overwritten whenever a scripted window opens, so has() speaks of the latest one. Check the
    // texts before the next call.
    std::string shown;  // the window's texts

    ui::headless::DialogExpectation& window(const std::string& title = "Detailanzeige Kundendaten") {
        return script.dialog(title).check([this](ui::Dialog& d) { shown = texts(d); });
    }
    bool has(const std::string& s) const { return shown.find(s) != std::string::npos; }
};

// For these kinds the window is a mere look at the record: customer, order and selected area must
// be the same afterwards. The order is set to 2 and the supplier table selected so that a change
// to either would show.
TEST_F(DetailTest, ThePrintoutKindsShowTheCustomerUnderTheCursor) {
    for (const char* vor : {"V", "R", "N", ""}) {
        SCOPED_TRACE(vor);
        g<DocumentContext>().vor = vor;
        at(customers(), 10001);
        customers().setOrder(2);
        ws.select(area::LIEFDAT);
        window().press("OK");
        EXPECT_TRUE(detail());
        EXPECT_TRUE(has("Anzeige der Kundendetails Kunde 10001")) << shown;
        EXPECT_TRUE(has("Kundennummer:")) << shown;
        EXPECT_TRUE(has(" 7 Tg   2.0%")) << shown;
        EXPECT_TRUE(has("14 Tg")) << shown;
        EXPECT_TRUE(has("Funktelefon: 0171 1234")) << shown;
        EXPECT_EQ(persnr(customers()), "10001");
        EXPECT_EQ(customers().order(), 2);
        EXPECT_EQ(ws.selected(), area::LIEFDAT);
    }
}

// Here the job decides and not the cursor. The customer table stands on 10001, the first job
// belongs to 10003, and after the call the table is left on 10003.
TEST_F(DetailTest, TheDocumentKindsShowTheCustomerOfTheJobWithTheJob) {
    g<DocumentContext>().vor = "A";
    at(customers(), 10001);
    ws.area(area::VORDAT).goTop();
    window().press("Abbruch");
    detail();
    EXPECT_TRUE(has("10003 ZIEGLER")) << shown;
    EXPECT_TRUE(has("Auftragsdaten:")) << shown;
    EXPECT_TRUE(has("5001")) << shown;
    EXPECT_TRUE(has("Neubau Halle")) << shown;
    EXPECT_TRUE(has("Bauabschnitt 2")) << shown;
    EXPECT_TRUE(has("58.50 EUR")) << shown;  // the program's currency, not the job's
    EXPECT_TRUE(has("CHF")) << shown;
    EXPECT_TRUE(has("1.12")) << shown;
    EXPECT_TRUE(has("Planbüro Ost")) << shown;
    EXPECT_TRUE(has("Ing. Weber")) << shown;
    // The job block makes the window longer: 16 here, against 7 when the customer is shown alone.
    EXPECT_EQ(g<PrintOptions>().hzeil, 16);
    EXPECT_EQ(persnr(customers()), "10003");
}

TEST_F(DetailTest, TheMaintenanceDialogsShowTheCustomerAlone) {
    g<DocumentContext>().vor = "V";
    // With parentproc set the job block and the planner are left out.
    g<RunState>().parentproc = 1;
    at(customers(), 10002);
    window().press("OK");
    detail();
    EXPECT_TRUE(has("Bauer GmbH")) << shown;
    EXPECT_FALSE(has("Auftragsdaten:")) << shown;
    EXPECT_FALSE(has("Planer/Architekt")) << shown;
    EXPECT_EQ(g<PrintOptions>().hzeil, 7);
}

// pselect sends the window to the archive table, whose first record is 10001. The live table
// stands on 10002 in order 1 and must not move, which tells the two sources apart.
TEST_F(DetailTest, ArchiveAndSuppliers) {
    openArchive();
    g<DocumentContext>().vor = "V";
    g<FrameState>().pselect = area::APERSDAT;
    ws.area(area::APERSDAT).goTop();
    ws.area(area::APERSDAT).setOrder(2);
    at(customers(), 10002);
    window("Detailanzeige Kundendaten Archiv").press("OK");
    detail();
    EXPECT_TRUE(has("Archiv Kunde 10001")) << shown;
    EXPECT_TRUE(has("Alte Firma")) << shown;
    EXPECT_EQ(ws.area(area::APERSDAT).order(), 2);
    EXPECT_EQ(persnr(customers()), "10002");
    EXPECT_EQ(customers().order(), 1);

    // faktart L leads to the supplier table although pselect was set to the archive above and is
    // not reset by the test.
    g<Session>().faktart = "L";
    at(ws.area(area::LIEFDAT), 2);
    window("Detailanzeige Liefererdaten").press("OK");
    detail();
    EXPECT_TRUE(has("Lieferernummer:")) << shown;
    EXPECT_TRUE(has("Rexel GmbH")) << shown;
}

// With a job shown, the button prints the job's sheet and the F5 key the customer's. The file
// names carry the numbers, 5001 for the job and 10003 for its customer.
TEST_F(DetailTest, PrintKeysAndReachByName) {
    g<DocumentContext>().vor = "A";
    ws.area(area::VORDAT).goTop();
    window().press("F5 Druck").key(key::fn(5)).press("OK");
    // Two sheets are printed while the window is open, and each reports with its own message.
    script.message("H9001");
    script.message("H9001");
    EXPECT_TRUE(callAction("detail"));
    EXPECT_TRUE(std::filesystem::exists(pdf("Kundenliste5001")));  // the job's sheet
    EXPECT_TRUE(std::filesystem::exists(pdf("Kundendaten10003")));  // the master-data sheet

    // Without a job block the button prints the master-data sheet too.
    std::filesystem::remove(pdf("Kundenliste5001"));
    // Both sheets of the first run are removed, or the checks below would find the old files.
    std::filesystem::remove(pdf("Kundendaten10003"));
    g<RunState>().parentproc = 1;
    window().press("F5 Druck").press("OK");
    script.message("H9001");
    detail();
    EXPECT_FALSE(std::filesystem::exists(pdf("Kundenliste5001")));
    EXPECT_TRUE(std::filesystem::exists(pdf("Kundendaten10003")));
}

// A closed customer table is no error for the caller: detail() returns true, opens nothing and
// leaves the selected area as it was.
TEST_F(DetailTest, NoCustomerTableNoWindow) {
    customers().close();
    ws.select(area::VORDAT);
    EXPECT_TRUE(detail());
    EXPECT_TRUE(script.record().empty());
    EXPECT_EQ(ws.selected(), area::VORDAT);
}

}  // namespace
}  // namespace veq::test
