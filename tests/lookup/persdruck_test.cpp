// The lookup's printouts through the print entry to PDF, read back: the master-data
// sheets, the job card and the data-protection letter.
#include "lookup/persdruck.h"

#include <cstring>

#include "common/printoutnames.h"
#include "lookup/print_setup.h"
#include "lookup/worktables.h"
#include "support/pdftext.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "state/session.h"

namespace veq::test {
namespace {

class PersdruckTest : public PrintoutTest {
protected:
    ui::headless::Script script;

    // The print hint each printout shows first.
    void hint() { script.message("H9001"); }

    // The records of a work table of the list folder.
    std::vector<std::string> workRecords(const char* name, const char* field) {
        std::vector<std::string> out;
        ws.select(area::PRINT_THIRD);
        EXPECT_TRUE(netopen(name, "S", 0, 0, g<Folders>().alpfad));
        for (ws.current().goTop(); !ws.current().eof(); ws.current().skip()) out.push_back(ws.current().fieldGet(field).text());
        ws.current().close();
        return out;
    }
};

TEST_F(PersdruckTest, MasterDataSheetsOfACustomerAndASupplier) {
    at(customers(), 10001);
    ws.select(area::VORDAT);
    hint();
    EXPECT_TRUE(persdruck(9));
    EXPECT_EQ(ws.selected(), area::VORDAT);
    EXPECT_EQ(g<PrintOptions>().cbetreff, "Kundendaten");
    expectInOrder(pdfText("Kundendaten10001"), {"Elektro Muster GmbH", "Kundendaten 10001 MEIER", "Hans Meier",
                                           "0171 1234", "Kreissparkasse", "14 Tage", "DE02600501010002034304",
                                           "Seite 1 von 1"});
    at(customers(), 10002);
    hint();
    persdruck();
    EXPECT_EQ(workRecords("PPERSDAT", "PERSNR"), std::vector<std::string>{"10002"});
    // Each customer's sheet carries his number: the second replaces not the first.
    EXPECT_NE(pdfText("Kundendaten10002").find("Kundendaten 10002"), std::string::npos);
    EXPECT_NE(pdfText("Kundendaten10001").find("Kundendaten 10001 MEIER"), std::string::npos);

    g<Session>().faktart = "L";
    at(ws.area(area::LIEFDAT), 1);
    hint();
    persdruck(9);
    expectInOrder(pdfText("Liefererdaten1"), {"Liefererdaten 1 SONEPAR (SO)", "Sonepar Deutschland", "K-4711"});
    EXPECT_FALSE(ws.area(area::PRINT_THIRD).used());
}

TEST_F(PersdruckTest, JobCardWithItsCustomer) {
    customers().goTop();
    dbf::WorkArea& job = ws.select(area::VORDAT);
    job.goTop();
    hint();
    EXPECT_TRUE(druckdetail(" vordat ", 0));
    EXPECT_EQ(ws.selected(), area::VORDAT);
    EXPECT_EQ(persnr(customers()), "10003");
    EXPECT_EQ(g<PrintOptions>().ctarget, "Kundenliste5001");
    EXPECT_EQ(workRecords("PSSTAMM", "LPVK"), std::vector<std::string>{"J"});
    EXPECT_TRUE(std::filesystem::exists(inst.folder("LISTEN") / "psstamm.ntx"));
    expectInOrder(pdfText("Kundenliste5001"), {"Auftragsstammblatt 5001", "Neubau Halle", "Bauabschnitt 2",
                                               "10003 ZIEGLER", "Ziegler & Sohn", "12.345,67", "AB-77", "CHF", "1,1234",
                                               "Planbüro Ost", "Ing. Weber", "Seite 1 von 1"});
    // Another job's card is a paper of its own: it replaces not the first, and its name
    // carries its job.
    ASSERT_TRUE(job.appendBlank());
    job.fieldPut("VORGANG", xb::Value(5002.0, 0));
    job.fieldPut("PERSNR", xb::Value(std::string("10003")));
    job.fieldPut("PROJEKT", xb::Value(std::string("Anbau")));
    job.commit();
    job.unlock();
    job.goBottom();  // 5002, the last by number
    ASSERT_EQ(job.fieldGet("VORGANG").number(), 5002.0);
    ws.select(area::VORDAT);  // as the job card leaves it; the look at PSSTAMM moved away
    hint();
    druckdetail("VORDAT", 0);
    EXPECT_EQ(workRecords("PSSTAMM", "PERSNR").size(), 1u);
    EXPECT_EQ(printedJob(g<PrintOptions>().ctarget + ".PDF"), 5002u);
    EXPECT_NE(pdfText("Kundenliste5002").find("Anbau"), std::string::npos);
    EXPECT_NE(pdfText("Kundenliste5001").find("Neubau Halle"), std::string::npos) << "the first job's card replaced";
}

TEST_F(PersdruckTest, DataProtectionLetterForTheCustomerShown) {
    // A list left without a pick on the way does not keep the sheet from the customer
    // then shown.
    script.dialog("Ausgabe Informationsblatt gemäß DSGVO §13")
        .type("persnrsuch", "xyz")
        .key(key::Tab)
        .type("persnrsuch", "10002")
        .key(key::Tab)
        .check([](ui::Dialog& d) { EXPECT_NE(texts(d).find("Bauer GmbH"), std::string::npos); })
        .press("OK");
    script.dialog("Auswahl des Kunden für diese Eingabe").key(key::Esc);
    hint();
    EXPECT_TRUE(callAction("dsgvo"));
    EXPECT_EQ(g<PrintOptions>().cbetreff, "Kundendaten");
    EXPECT_EQ(g<PrintOptions>().ctarget, "DSGVO10002");
    expectInOrder(pdfText("DSGVO10002"),
                  {"Elektro Muster GmbH", "Kundennummer", "10002", "Bauer GmbH", "Ring 5", "73430 Aalen",
                   "Informationen zum Datenschutz nach Art. 13 DSGVO", "Verantwortlich", "Am Markt 1",
                   "Erika Datenschutz", "Bauer GmbH, Ring 5", "Art. 77 DSGVO", "Mit freundlichen Grüßen"});
    // DIN 5008 form B: the address 20 mm from the left edge and from 62.7 mm down, its
    // empty second line closed up.
    const std::string boxes =
        testsupport::capture("pdftotext -bbox -f 1 -l 1 '" + pdf("DSGVO10002").string() + "' -");
    auto wordAt = [&boxes](const std::string& word) {
        const std::size_t end = boxes.find(">" + word + "</word>");
        const std::size_t start = boxes.rfind("<word", end);
        auto number = [&](const char* name) {
            const std::size_t at = boxes.find(name, start);
            return at < end ? std::stod(boxes.substr(at + std::strlen(name))) * 25.4 / 72 : -1.0;
        };
        return std::pair{number("xMin=\""), number("yMin=\"")};
    };
    const auto [nameX, nameY] = wordAt("Bauer");
    const auto [streetX, streetY] = wordAt("Ring");
    EXPECT_NEAR(nameX, 20, 0.5) << boxes;
    EXPECT_GE(nameY, 62.6);
    EXPECT_LT(nameY, 72.0);
    EXPECT_NEAR(streetX, 20, 0.5);
    EXPECT_LT(streetY - nameY, 6.0);  // the next line, the empty one closed up
    // Two pages, the second under the page header.
    expectInOrder(pdfText("DSGVO10002"), {"Seite 1 von 2", "Kundennummer 10002", "Seite 2 von 2"});
    EXPECT_EQ(workRecords("PPERSDAT", "LINK"), std::vector<std::string>{"1"});
}

// The firm beside a form over a customer names its ids as every paper does: a tax
// number typed into "Ust.ID" is its tax number, never its VAT id.
TEST_F(PersdruckTest, TheFirmBesideTheFormsNamesItsIdsAsWhatTheyAre) {
    struct Case {
        const char* ustid;
        const char* steuernr;
        const char* vatId;
        const char* taxNumber;
    };
    for (const Case& c : {Case{"12/345/67890", "", "", "12/345/67890"}, Case{"DE12/345/67890", "", "", "12/345/67890"},
                          Case{"de 123 456 789", "", "DE123456789", ""},
                          Case{"DE123456789", "98/765/43210", "DE123456789", "98/765/43210"}}) {
        SCOPED_TRACE(c.ustid);
        ws.area(area::EFIRMA).close();
        table("STAMM", "EFIRMA", {{{"FIRMA", "Elektro Muster GmbH"}, {"USTID", c.ustid}, {"STEUERNR", c.steuernr}}});
        ASSERT_TRUE(firmBeside());
        EXPECT_EQ(xb::alltrim(workRecords("EFIRMA", "USTID").at(0)), c.vatId);
        EXPECT_EQ(xb::alltrim(workRecords("EFIRMA", "STEUERNR").at(0)), c.taxNumber);
        EXPECT_EQ(xb::alltrim(workRecords("EFIRMA", "FIRMA").at(0)), "Elektro Muster GmbH");
    }
}

TEST_F(PersdruckTest, DataProtectionLetterOnlyAfterALookup) {
    // The start value opens the list; left without a pick, nothing is printed.
    script.dialog("Ausgabe Informationsblatt gemäß DSGVO §13").focus("persnrsuch").press("OK");
    script.dialog("Auswahl des Kunden für diese Eingabe").key(key::Esc);
    dsgvo();
    // Cancelled.
    script.dialog("Ausgabe Informationsblatt gemäß DSGVO §13").type("persnrsuch", "10001").press("Abbruch");
    dsgvo();
    script.verify();
    EXPECT_FALSE(std::filesystem::exists(pdf("DSGVO10001")));
    EXPECT_FALSE(std::filesystem::exists(inst.folder("PDF") / "DSGVO0.PDF"));
}

TEST_F(PersdruckTest, AnOlderWorkTableWithoutLinkIsMadeAfresh) {
    testsupport::makeTableByName(inst.folder("LISTEN") / "ppersdat.dbf", {{"PERSNR", 'C', 5, 0}}, {{{"PERSNR", "99"}}});
    at(customers(), 10003);
    ASSERT_TRUE(openWorkTable(ppersdat()));
    EXPECT_TRUE(ws.current().hasField("LINK"));
    EXPECT_EQ(ws.current().recCount(), 1u);
    ws.current().close();
}

}  // namespace
}  // namespace veq::test
