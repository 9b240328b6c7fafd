// The invoice forms by case of VAT, labour costs and the firm's standard forms, and the
// two checks of the invoice dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "print/rechform.h"
#include "state/firm.h"
#include "state/printoptions.h"
#include "support/tempdir.h"

namespace veq {
namespace {

std::string forms(const PrintPass& p) {
    return p.druckformular + " " + p.druckformular0 + " " + p.druckformular1 + " " + p.druckformular2 + " " +
           p.druckformular5 + " " + p.druckformular6 + " " + p.druckformular7 + " " + p.druckformular8;
}

TEST(InvoiceForms, ByVatLabourAndStandardForms) {
    testsupport::TempDir dir;
    g<PrintOptions>().rrwpfad = dir.path().string() + "/";
    std::ofstream(dir.path() / "SONDER.rrw") << "<report/>";
    StandardForms none;
    StandardForms firm;
    firm.v = {"rech", "rechsk", "restsk", "rest", "rechou", "restou", "rechousk", ""};
    struct Case {
        const StandardForms* standard;
        InvoiceFormChoice choice;
        const char* expected;
    } cases[] = {
        {&none, {"J", 19, "N", ""}, "Rechnung NRechnun SRechnun SNRechnu euro3 euro4 euro5 euro6"},
        {&none, {"N", 0, "N", ""}, "Rechnung NRechnun SRechnun SNRechnu euro3v euro4v euro5v euro6v"},
        {&none, {"N", 0, "J", ""}, "Rechnungl NRechnunl SRechnunl SNRechnul euro3vl euro4vl euro5vl euro6vl"},
        {&firm, {"J", 19, "N", ""}, "rech rest rechsk restsk rech rest rechsk restsk"},
        // The plain forms follow the VAT switch, the remaining-payment forms a rate of 0;
        // a blank no-VAT form counts as unset.
        {&firm, {"N", 19, "N", ""}, "rech rest rechsk restsk rechou rest rechousk restsk"},
        {&firm, {"J", 0, "N", ""}, "rech rest rechsk restsk rech restou rechsk restsk"},
        {&none, {"J", 19, "J", "SONDER  "}, "SONDER NRechnunl SRechnunl SNRechnul SONDER SONDER SONDER SONDER"},
        {&none, {"J", 19, "N", "FEHLT   "}, "Rechnung NRechnun SRechnun SNRechnu euro3 euro4 euro5 euro6"},
    };
    for (const Case& c : cases) EXPECT_EQ(forms(invoiceForms(*c.standard, c.choice)), c.expected) << c.expected;
}

// An immediate or partial invoice takes the firm's no-VAT forms only when it shows no
// VAT, and keeps the built-in one where the firm's field is blank.
TEST(InvoiceForms, AnImmediateInvoiceWithoutVatTakesTheFirmsNoVatForms) {
    StandardForms firm;
    firm.v = {"rech", "rechsk", "restsk", "rest", "rechou", "", "", ""};
    EXPECT_EQ(forms(sofortForms(firm, "N", "")), "Rechnung NRechnun SRechnun SNRechnu rechou euro4v euro5v euro6v");
    EXPECT_EQ(forms(sofortForms(firm, "J", "")), "Rechnung NRechnun SRechnun SNRechnu euro3 euro4 euro5 euro6");
}

TEST(InvoiceForms, TheCashDiscountRuleShowsTheFormOfItsCase) {
    g<FirmSettings>().valutadf = "EUR";
    PrintPass p = invoiceForms({}, {"J", 19, "N", ""});
    EXPECT_EQ(skpruef("J", false, p), "euro5   ");
    EXPECT_EQ(skpruef("J", true, p), "euro6   ");
    EXPECT_EQ(skpruef("N", false, p), "euro3   ");
    EXPECT_EQ(skpruef("N", true, p), "euro4   ");
    EXPECT_FALSE(skpruef(" ", false, p));
    EXPECT_FALSE(skpruef("X", true, p));
    p.druckformular7 = "langerformularname";
    EXPECT_EQ(skpruef("J", false, p), "langerformularname");
}

TEST(InvoiceForms, TheFileTextIsMadeSafeForFileNames) {
    struct Case {
        const char *typed, *expected;
    } cases[] = {{"Bau Nord (2)", "Bau_Nord_2"}, {"  Haus 7a  ", "Haus_7a"}, {"A&B/C", "ABC"},
                 {"Müller-Weg.1", "Müller-Weg.1"}, {"", ""}, {"a§b´c\"d?e=f", "abcdef"}, {"x:y;z,w@+[]", "xyzw"}};
    for (const Case& c : cases) {
        EXPECT_EQ(dtextpruef(c.typed), c.expected) << c.typed;
        EXPECT_EQ(dtextpruef(dtextpruef(c.typed)), c.expected) << c.typed;
    }
}

}  // namespace
}  // namespace veq
