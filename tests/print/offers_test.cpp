// The offer and the bill of quantities of one job, printed end to end to PDF on a new
// installation, and the ways they stop without writing anything.
#include "offer_fixture.h"

namespace veq {
namespace {

using test::OfferInstallation;

class Offers : public OfferInstallation {};

TEST_F(Offers, AnUnnumberedOfferIsNumberedPrintedAndRecorded) {
    document("A", twoTitles());
    confirmPass("Ausdruck Angebot");
    angebot();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(numberings, 1);
    const std::string text = pdf("A42");
    for (const char* shown : {"01-001", "02-003", "Elektro", "Sanitär", "Zusammenstellung der Titel",
                              "Summe Titel", "(500.00)", "Übertrag", "Nettobetrag", "19,0 %", "Gesamtbetrag",
                              "Angebotsbindung bis 19.03.2024", "Seite 2 von 3", "Seite 3 von 3",
                              "Wir freuen uns auf Ihren Auftrag."})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    EXPECT_EQ(jobText("A"), "D");
    EXPECT_EQ(job("ADAT"), xb::Value(xb::Date::fromYmd(2024, 3, 5)));
    EXPECT_EQ(jobText("AB") + jobText("ABNR"), "JAB-7");
    EXPECT_FALSE(g<DialogState>().esca);
}

}  // namespace
}  // namespace veq
