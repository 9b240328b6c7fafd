// The turnover list: its lines by group and by day, an open period, and its PDF.
#include "sales/bvumsatz.h"
#include "sales_fixture.h"
#include "state/printoptions.h"
#include "support/pdftext.h"

#include <filesystem>
#include "ui/keys.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::test {
namespace {

// Each test stores its sales first, scripts the answers with list, and only then runs the action,
// because the script must be ready when the dialog opens. The result is read back from the PBVUMS
// table or from the PDF.
class Bvumsatz : public SalesTest {
protected:
    // Joins the fields of a row with bars. GRUPPE keeps its padding, so "1 " and ". " stay two
    // characters wide, and a row without an amount shows as 0.00 padded to ten places.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& r : rows("PBVUMS", g<Folders>().alpfad))
            out.push_back(r.at("GRUPPE").text() + "|" + xb::rtrim(r.at("KUNDE").text()) + "|" +
                          xb::rtrim(r.at("DATUM").text()) + "|" + xb::str(r.at("UMSATZ").number(), 10, 2));
        return out;
    }
    // An empty vom or bis leaves the period open. With einzel "J" the group part precedes the day
    // part; with "N" the day part stands alone.
    void list(const std::string& vom, const std::string& bis, const std::string& einzel) {
        script.dialog("H2700").type("umsdat1", vom).type("umsdat2", bis).type("einsum", einzel).press("OK");
        script.message("H9001");
        script.preview("BV-Umsatz").close();
    }
};

TEST_F(Bvumsatz, GroupsThenDaysWithTheirSums) {
    // The sale of 9 May lies outside the period and must reach no sum: group 1 gives 10 + 5 + 7 =
    // 22, group 2 gives 20 - 7 = 13, together 35.
    verkaeufe({{1, tag(2024, 5, 2), 10.00, "1"}, {2, tag(2024, 5, 3), 20.00, "2"}, {3, tag(2024, 5, 3), 5.00, "1"},
               {4, tag(2024, 5, 4), 7.00, "1"}, {5, tag(2024, 5, 4), -7.00, "2"}, {6, tag(2024, 5, 9), 1.00, "1"}});
    list("02.05.24", "04.05.24", "J");
    callAction("bvumsatz");
    script.verify();
    const std::string strich(53, '-');
    const std::vector<std::string> expected = {
        "1 ||02.05.2024|     10.00", "1 ||03.05.2024|      5.00", "1 ||04.05.2024|      7.00",
        "  |" + strich + "||      0.00", ". |Summe der Umsatzgruppe 1||     22.00", ". |||      0.00",
        "2 ||03.05.2024|     20.00", "2 ||04.05.2024|     -7.00", "  |" + strich + "||      0.00",
        "  |Summe der Umsatzgruppe 2||     13.00", ". |||      0.00", "  |Gesamtsumme||     35.00",
        "  |||      0.00", ". |||      0.00", ". |||      0.00", "  |Tagesumsätze vom||      0.00",
        "  |Umsatz vom 02.05.2024||     10.00", "  |Umsatz vom 03.05.2024||     25.00",
        "  |Umsatz vom 04.05.2024||      0.00" /* not listed: the day adds up to 0 */, ". |||      0.00",
        "  |Gesamtsumme||     35.00"};
    std::vector<std::string> want = expected;
    // Index 18 is the row for 4 May, where 7.00 and -7.00 cancel out. Rows added above it in the
    // list shift this index.
    want.erase(want.begin() + 18);
    EXPECT_EQ(lines(), want);
}

TEST_F(Bvumsatz, AnOpenPeriodRunsFromTheFirstSaleToToday) {
    verkaeufe({{1, tag(2024, 3, 1), 10.00}, {2, tag(2024, 5, 28), 2.50}});
    list("", "", "N");
    callAction("bvumsatz");
    script.verify();
    const std::vector<std::string> l = lines();
    // Three blank rows and the title come first, so the days start at index 4; a blank row at 6
    // precedes the total.
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[4], "  |Umsatz vom 01.03.2024||     10.00");
    EXPECT_EQ(l[5], "  |Umsatz vom 28.05.2024||      2.50");
    EXPECT_EQ(l[7], "  |Gesamtsumme||     12.50");
    const auto kopf = rows("PSBVUMS", g<Folders>().alpfad);
    ASSERT_EQ(kopf.size(), 1u);
    EXPECT_EQ(xb::rtrim(kopf[0].at("BEREICH").text()), "vom 01.03.2024 bis 28.05.2024");
}

TEST_F(Bvumsatz, ThePdfCarriesThePeriodAndItsHeadingsOnEveryPage) {
    std::vector<Verkauf> v;
    // Odd k goes to group 2, so each group gets 35 sales: 35 * 1234.50 = 43207.50, and both make
    // 86415.00. The days run from 1 to 20, and 70 rows are enough to need a second page.
    for (int k = 0; k < 70; ++k) v.push_back({double(k + 1), tag(2024, 5, 1 + k % 20), 1234.50, k % 2 ? "2" : "1"});
    verkaeufe(v);
    list("01.05.24", "28.05.24", "J");
    callAction("bvumsatz");
    script.verify();
    const std::filesystem::path file =
        std::filesystem::path(os::native(g<PrintOptions>().pdfpfad)) / "BV-Umsatz.PDF";
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
    const std::string text = testsupport::pdfText(file.string());
    for (const char* t : {"Umsatz Barverkäufe", "vom 01.05.2024 bis 28.05.2024", "Summe der Umsatzgruppe 1",
                          "43.207,50", "86.415,00", "Umsatz vom 20.05.2024", "Seite 2 von"})
        EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
    std::size_t headings = 0;
    // Searching on from at + 1 moves past the heading just found; otherwise the loop would not
    // end.
    for (std::size_t at = text.find("BV-Nr."); at != std::string::npos; at = text.find("BV-Nr.", at + 1)) ++headings;
    EXPECT_GE(headings, 2u) << text;
}

}  // namespace
}  // namespace veq::test
