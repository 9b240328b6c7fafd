// The comparison of an offer with its invoice through its dialogs: both costed alike
// (fitter hours on neither side, wage lines with their hours), the differences, a job
// without invoice, and the rule of the time difference.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/editor_fixture.h"
#include "jobtools/analyse2.h"
#include "jobtools/jobtoolsactions.h"
#include "state/document.h"
#include "state/firm.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::test {
namespace {

class Analyse2Test : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        registerJobtoolsActions(actionTable());
        DocumentContext& dc = g<DocumentContext>();
        dc.wnr0 = "H1300";
        dc.wnr1 = "H1301";
        g<FirmSettings>().lkfiko = 40;
        g<Folders>().recpfad = inst.driveFolder("ANG");
    }
    static Line l(double apos, const std::string& artsch, const std::string& ga, double menge, double lohn,
                  double min, double bpreis) {
        Line r = line(apos, artsch, " ", ga, menge);
        r["LOHN"] = xb::Value(lohn, 2);
        r["MIN"] = xb::Value(min, 3);
        r["BPREIS"] = xb::Value(bpreis, 2);
        return r;
    }
    void file(const std::string& name, const std::vector<Line>& lines) {
        testsupport::makeTableByName(inst.folder("ANG") / (name + ".dbf"), SATZAUF(40), lines, {{name + ".ntx", "APOS"}});
    }
    static std::string shown(ui::Dialog& d, const char* id) {
        const ui::Item* i = d.item(id);
        return i ? xb::alltrim(i->caption) : std::string("(none)");
    }
};

TEST_F(Analyse2Test, OfferAgainstInvoiceThenAJobWithoutInvoice) {
    // 90 position minutes and 0.75 wage-line hours; the fitter hours count nowhere.
    file("A1234", {l(1, "DOSE", "N", 2, 10, 45, 50), l(2, "MONTEURSTUNDEN", "L", 2, 50, 0, 0),
                   l(3, "STD", "L", 0.75, 60, 0, 0), l(4, "ALT", "A", 5, 10, 10, 10)});
    file("R1234", {l(1, "DOSE", "N", 3, 10, 45, 50), l(2, "MONTEURSTUNDEN", "L", 4, 50, 0, 0),
                   l(3, "STD", "L", 1, 60, 0, 0)});
    file("A99", {l(1, "DOSE", "N", 1, 10, 45, 50)});
    g<DocumentContext>().num = false;
    script.dialog("H1300").type("nummerdf", "1234").press("OK");
    script.dialog("H1300")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(shown(d, "mata"), "100.00 EUR");
            EXPECT_EQ(shown(d, "matr"), "150.00 EUR");
            EXPECT_EQ(shown(d, "matd"), "50.00 EUR");
            EXPECT_EQ(shown(d, "lohna"), "65.00 EUR");
            EXPECT_EQ(shown(d, "lohnr"), "90.00 EUR");
            EXPECT_EQ(shown(d, "lohnd"), "25.00 EUR");
            EXPECT_EQ(shown(d, "zeita"), "2 h   15 m");
            EXPECT_EQ(shown(d, "zeitr"), "3 h   15 m");
            EXPECT_EQ(shown(d, "zeitd"), "1 h   0 m");
            EXPECT_EQ(shown(d, "fehlt"), "(none)");
        })
        .press("OK");
    script.dialog("H1301").type("antwort", "J").key(ui::key::Enter);
    script.dialog("H1300")
        .check([](ui::Dialog& d) { EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "nummerdf")->buffer), "1234"); })
        .type("nummerdf", "99")
        .press("OK");
    script.dialog("H1300")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(shown(d, "fehlt"), "Rechnungsdatei noch nicht erstellt");
            EXPECT_EQ(shown(d, "mata"), "(none)");
        })
        .press("OK");
    script.dialog("H1301").type("antwort", "N").key(ui::key::Enter);
    callAction("analyse2");
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_TRUE(g<DocumentContext>().num);
    EXPECT_DOUBLE_EQ(g<DocumentContext>().numdf, 99);
    EXPECT_FALSE(g<DialogState>().esca);
}

TEST_F(Analyse2Test, ACancelledJobDialogEndsWithoutRememberingTheJob) {
    g<DocumentContext>().num = false;
    g<DocumentContext>().numdf = 7;
    script.dialog("H1300").press("Abbruch");
    callAction("analyse2");
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_FALSE(g<DocumentContext>().num);
    EXPECT_DOUBLE_EQ(g<DocumentContext>().numdf, 7);
}

TEST(FittingTimeDifference, HoursCarryTheSignMinutesDoNotUnlessTheHoursAreZero) {
    struct Case {
        double invoice, offer, hours, minutes;
    };
    for (const Case& c : {Case{12 * 60 + 10, 10 * 60 + 50, 1, 20}, Case{10 * 60 + 50, 12 * 60 + 10, -1, 20},
                          Case{10 * 60 + 10, 10 * 60 + 50, 0, -40}, Case{90 + 45, 0, 2, 15}}) {
        const FittingTime d = fittingDifference(c.invoice, c.offer);
        EXPECT_DOUBLE_EQ(d.hours, c.hours) << c.invoice << " against " << c.offer;
        EXPECT_DOUBLE_EQ(d.minutes, c.minutes) << c.invoice << " against " << c.offer;
    }
}

// Minutes summed from binary fractions are rounded before the whole minutes are cut.
TEST(FittingTimeDifference, SummedMinutesAreCutAfterRounding) {
    double hundred = 0;
    for (int n = 0; n < 100; ++n) hundred += 0.29;
    struct Case {
        double minutes, hours, whole;
    };
    for (const Case& c : {Case{(0.7 + 0.1) * 60, 0, 48}, Case{hundred, 0, 29}, Case{(0.7 + 0.1 + 0.2) * 60, 1, 0},
                          Case{59.5, 0, 59}, Case{-(0.7 + 0.1) * 60, 0, -48}}) {
        const FittingTime t = fittingTime(c.minutes);
        EXPECT_DOUBLE_EQ(t.hours, c.hours) << c.minutes;
        EXPECT_DOUBLE_EQ(std::trunc(t.minutes), c.whole) << c.minutes;
    }
}

}  // namespace
}  // namespace veq::test
