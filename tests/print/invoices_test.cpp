// Invoices printed end to end to PDF on a new installation: numbered at print time,
// with their copy, handed over to receivables and bookings, written back to the job and
// the stock; and the ways they stop without writing anything.
#include "invoice_fixture.h"

namespace veq {
namespace {

using test::InvoiceInstallation;

class Invoices : public InvoiceInstallation {};

TEST_F(Invoices, ASixtyLineInvoiceIsNumberedPrintedWithItsCopyAndWrittenBack) {
    document("R", sixtyLines());
    g<FirmSettings>().xbestand = "J";
    s.dialog("Ausdruck Rechnung").type("nummerdf", "42").key(ui::key::PgDn);
    s.dialog("H2302").type("rkopie", "J").key(ui::key::PgDn);
    s.dialog("H1057").key(ui::key::PgDn);
    s.message("H9001");
    s.preview().close();
    s.message("H9001");
    s.preview().close();
    auto& handedOver = s.message("H9001");
    s.dialog("Aktualisierung Bestand").type("nabgang", "2").key(ui::key::Enter);
    s.dialog("Ausdruck Rechnung").type("antwort", "N").key(ui::key::Enter);
    rechnung();
    ASSERT_TRUE(s.done()) << s.transcript();
    const std::string text = pdf("RR1000");
    for (const char* shown : {"R1000", "Rechnung", "Übertrag", "550,00", "Seite 1 von 2", "Seite 2 von 2",
                              "Nettobetrag", "1.000,00", "19,0 %", "190,00", "1.190,00 EUR",
                              "Bei Zahlung bis 13.03.24 abzüglich 2,0 % Skonto", "Zahlbar bis 04.04.24 ohne Abzug",
                              "Vielen Dank für Ihren Auftrag.", "Steuernummer 12/345/67890"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    EXPECT_EQ(text.find("Rechnungskopie"), std::string::npos);
    EXPECT_NE(pdf("RKR1000").find("Rechnungskopie"), std::string::npos);
    EXPECT_EQ(handedOver.lines().at(1), "Umsatz: 1190.00");
    EXPECT_EQ(counter("RNUMMER"), "R1001");
    EXPECT_EQ(jobText("R") + " " + jobText("RNR"), "D R1000");
    EXPECT_EQ(job("RDAT"), xb::Value(xb::Date::fromYmd(2024, 3, 5)));
    EXPECT_EQ(job("UMSATZ").number(), 1000.00);
    const auto ford = records(g<Folders>().faktpfad, "FORD");
    ASSERT_EQ(ford.size(), 1u);
    EXPECT_EQ(xb::alltrim(ford[0].at("RNR").text()) + " " + xb::alltrim(ford[0].at("TRNR").text()), "R1000 AR");
    EXPECT_EQ(ford[0].at("RBETRAG").number(), 1190.00);
    EXPECT_EQ(ford[0].at("OPSUMME").number(), 1190.00);
    EXPECT_EQ(ford[0].at("SKDAT1"), xb::Value(xb::Date::fromYmd(2024, 3, 13)));
    const auto debit = records(g<Folders>().faktpfad, "DEBIT");
    ASSERT_EQ(debit.size(), 1u);
    EXPECT_EQ(debit[0].at("UMSATZ").number(), 1190.00);
    EXPECT_EQ(stock(), 98.00);
}

}  // namespace
}  // namespace veq
