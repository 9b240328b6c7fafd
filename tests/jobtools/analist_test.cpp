// The position analysis of the parts list: the document's lines with their material and
// wage costs under the header, as the user sees them, and nothing else changed.
#include <gtest/gtest.h>

#include "editor/editor_fixture.h"
#include "jobtools/analist.h"
#include "jobtools/jobtoolsactions.h"
#include "print/stcklist.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/printoptions.h"
#include "ui/browse.h"
#include "xb/number.h"
#include "xb/text.h"
#include "support/seekpass.h"

namespace veq::test {
namespace {

class AnalistTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        registerJobtoolsActions(actionTable());
        registerAction("stcklist", [] { stcklist(); });
        g<FirmSettings>().lkfiko = 48;
        g<DocumentContext>().pminfiko = 1.2;
        g<DocumentContext>().posana = true;
        g<DocumentContext>().rahmtext1 = "Ausdruck einer Positionsanalyse für einen Auftrag";
        g<Folders>().recpfad = inst.driveFolder("ANG");
    }
    static Line l(double apos, const std::string& text, const std::string& ga, double menge, double npreis, double kf,
                  double min, double bpreis) {
        Line r = line(apos, ga == "G" ? "GRUPPENARTIKEL" : "ART" + std::to_string(static_cast<int>(apos)), " ", ga,
                      menge);
        r["ARTTEXT1"] = xb::Value(text);
        r["NPREIS"] = xb::Value(npreis, 2);
        r["KF"] = xb::Value(kf, 4);
        r["MIN"] = xb::Value(min, 3);
        r["BPREIS"] = xb::Value(bpreis, 2);
        return r;
    }
    void job(double lkfiko, const std::string& ef, double kg, double f1) {
        dbf::WorkArea& j = ws.area(area::VORDAT);
        j.setOrder(1);
        ASSERT_TRUE(j.seek(testsupport::seekPass(), xb::Value(1234.0, 0)));
        ASSERT_TRUE(j.lockRecord());
        j.fieldPut("LKFIKO", xb::Value(lkfiko, 2));
        j.fieldPut("EF", xb::Value(ef));
        j.fieldPut("KG", xb::Value(kg, 2));
        j.fieldPut("FAKTOR1", xb::Value(f1, 2));
        j.commit();
        j.unlock();
    }
    static std::vector<std::string> shownRows(ui::Dialog& d) {
        std::vector<std::string> out;
        ui::Item* list = d.item("zeilen");
        if (!list || !list->source) return out;
        list->source->goTop();
        for (const auto& cells : list->source->rows(100)) out.push_back(xb::rtrim(cells.at(0)));
        return out;
    }
    static std::string shown(ui::Dialog& d, const char* id) {
        const ui::Item* i = d.item(id);
        return i ? i->caption : std::string("(none)");
    }
};

TEST_F(AnalistTest, TheInvoicesLinesCostedUnderTheJobsHeaderGlobalsUntouched) {
    testsupport::makeTableByName(
        inst.folder("ANG") / "R1234.dbf", SATZAUF(40),
        {l(1, "Verteiler komplett", "G", 3, 0, 0, 10, 0), l(2, "Klemme", "J", 2, 5, 1.25, 4, 8),
         l(3, "Alternative", "A", 1, 9, 1, 9, 9), l(4, "Abschlag", "R", 1, 9, 1, 9, 9),
         l(5, "Dose", "N", 1, 4, 1, 0, 4), l(6, "ohne Preis", "N", 1, 4, 1, 5, 0),
         l(7, "Riesenposten", "N", 9999, 99999, 1, 0, 1), l(8, "Minderung", "N", 1, 2.404, 0, 0, 1)},
        {{"R1234.ntx", "APOS"}});
    // The job's own wage cost of 30.00 an hour: 0.50 a minute, also in the rows.
    job(30, "J", 1.25, 0);
    g<FirmSettings>().ustzdf = 19;
    g<DocumentContext>().usteuer = "J";
    g<PrintOptions>().vvar = "DR";
    g<Session>().waehrungdf = "EUR";
    script.dialog("H2600").type("vor", "R").type("nummerdf", "1234").press("OK");
    script.dialog("H2604")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(xb::rtrim(shown(d, "kopf1")),
                      "Ausdruck einer Auftragsanalyseliste Rechnung Nr. R1234           vom: 15.05.2024       Teil 1"
                      "       Seite:  1");
            EXPECT_EQ(xb::rtrim(shown(d, "kopf2")), "Faktor 1:  1.00      Faktor 2:  1.00");
            EXPECT_EQ(xb::rtrim(shown(d, "kopf3")), "Minutenpreis Quelle Auftrag:  0.50");
            EXPECT_EQ(shown(d, "kopf4").size(), 116u);
            EXPECT_EQ(xb::alltrim(shown(d, "ef")), "Einheitlicher Zuschlagsatz: 25.0 %");
            const std::vector<std::string> golden = {
                "     1 Verteiler kompl  G    3.00                                    10    15.00    21.00 140.0     36.00",
                "     2 Klemme           J    2.00    30.00     7.50  25.0     37.50   4    12.00    16.80 140.0     28.80     66.30",
                "",
                "",
                "     5 Dose             N    1.00     4.00     0.00   0.0      4.00   0     0.00     0.00   0.0      0.00      4.00",
                "",
                "     7 Riesenposten     N 9999.00 ********     0.00   0.0 *********   0     0.00     0.00   0.0      0.00 *********",
                "     8 Minderung        N    1.00     2.40    -2.40 *****      0.00   0     0.00     0.00   0.0      0.00      0.00",
            };
            EXPECT_EQ(shownRows(d), golden);
        })
        .press("OK");
    script.dialog("H2603").type("antwort", "N").key(ui::key::Enter);
    callAction("stcklist");
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_DOUBLE_EQ(g<FirmSettings>().ustzdf, 19);
    EXPECT_EQ(g<DocumentContext>().usteuer, "J");
    EXPECT_EQ(g<PrintOptions>().vvar, "DR");
}

TEST_F(AnalistTest, WithoutAWageCostOfItsOwnTheJobShowsTheFirmsAndCancelEnds) {
    testsupport::makeTableByName(inst.folder("ANG") / "A1234.dbf", SATZAUF(40), {l(1, "Dose", "N", 2, 4, 1, 30, 4)},
                                 {{"A1234.ntx", "APOS"}});
    job(0, "N", 0, 1.1);
    script.dialog("H2600").type("vor", "A").type("nummerdf", "1234").press("OK");
    script.dialog("H2604")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(xb::rtrim(shown(d, "kopf2")), "Faktor 1:  1.10      Faktor 2:  1.00");
            EXPECT_EQ(xb::rtrim(shown(d, "kopf3")), "Minutenpreis Quelle Firmenkonstanten:  0.80");
            EXPECT_EQ(shown(d, "ef"), "(none)");
            // 60 minutes at 0.80 cost 48.00 and are charged at 1.20: 72.00.
            EXPECT_EQ(shownRows(d), std::vector<std::string>{"     1 Dose             N    2.00     8.00     0.00   0.0"
                                                             "      8.00  30    48.00    24.00  50.0     72.00     80.00"});
        })
        .press("Abbruch");
    callAction("stcklist");
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_TRUE(g<DialogState>().esca);
}

}  // namespace
}  // namespace veq::test
