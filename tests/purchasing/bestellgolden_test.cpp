// The print pair of the order table's lists against goldens: from a fixture order table
// of two orders and three suppliers, the chosen order only, a list to each supplier for
// "99", removed lines left out, a group's members for all its groups without its head,
// titles, the own articles by article set, only marked lines, and the UGL file byte for
// byte.
#include "purchasing/bestelln.h"
#include "purchasing_fixture.h"
#include "state/firm.h"
#include "state/printoptions.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

// Runs the order list action end to end with scripted dialogs and compares what reaches the print
// step with fixed expectations. SetUp fills the order table and installs the recorder; a test then
// queues its dialog answers, calls the action and checks the results. Recorder sits between the
// action and the fixture's printer and copies the print table into `listen` before it passes the
// run on. The second test swaps the recorder for a PDF reader and checks the extracted text
// instead. Answers have to be queued before callAction, because the script supplies them while the
// action runs.
class OrderListGolden : public PurchasingTest {
protected:
    // Per printout: its PDF name, then its print lines as "lfd|menge|artsch|arttext|epreis".
    std::vector<std::vector<std::string>> listen;

    // Each line of B1 stands for one rule: X1 is removed, E1 belongs to the own articles, R1 and
    // DOSE carry the mark, and two members follow a group head with quantity 3. Z9 belongs to B2
    // and must stay out of the B1 lists. The area is closed at the end so that the action can open
    // the table itself.
    void SetUp() override {
        lieferer("AB", "Alpha Großhandel", "1", "K-AB");
        lieferer("CD", "Delta Elektro", "2", "K-CD");
        lieferer("EI", "Eigene Artikel", "3", "");
        g<FirmSettings>().bn = "J";
        const std::string file = os::native(g<Folders>().veqpfad + "BESTELL.DBF");
        dbf::WorkArea& z = dbf::workspace().area(area::ORDER_LINES);
        z.close();
        dbf::Table::create(file, veq28(40));
        ASSERT_TRUE(z.open(file, "BESTZEIL", dbf::OpenMode::Exclusive));
        const std::string mark = g<FirmSettings>().markzeichen;
        zeile("B1", 100, "AB", "K1", "Kabel", 3, 2.50);
        zeile("B1", 200, "CD", "R1", "Rohr", 5, 1.20, " ", " ", mark);
        zeile("B1", 300, "AB", "X1", "Entfernt", 7, 9.99, " ", "*");
        zeile("B1", 400, "EI", "E1", "Eigenes", 1, 4.00);
        zeile("B1", 500, "AB", "TITELANFANG", "Keller", 0, 0);
        zeile("B1", 600, "AB", "GRUPPENARTIKEL", "Verteiler", 3, 0, "G");
        zeile("B1", 700, "AB", "DOSE", "Dose", 2, 1.50, "J", " ", mark);
        zeile("B1", 800, "AB", "DECKEL", "Deckel", 5, 0.50, "J");
        zeile("B1", 900, "AB", "TITELENDE", "Keller", 0, 0);
        zeile("B2", 100, "AB", "Z9", "Andere Bestellung", 9, 1.00);
        z.close();
        setReportRuntime(&recorder);
    }
    static void zeile(const std::string& bestnr, double apos, const std::string& lkz, const std::string& artsch,
                      const std::string& text, double menge, double npreis, const std::string& ga = " ",
                      const std::string& m = " ", const std::string& mark = " ") {
        dbf::WorkArea& a = dbf::workspace().area(area::ORDER_LINES);
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("BESTNR", xb::Value(bestnr));
        a.fieldPut("APOS", xb::Value(apos, 0));
        a.fieldPut("APOSSTR", xb::Value(xb::str(apos, 6, 0)));
        a.fieldPut("LKZ", xb::Value(lkz));
        a.fieldPut("ARTSCH", xb::Value(artsch));
        a.fieldPut("ARTTEXT1", xb::Value(text));
        a.fieldPut("MENGE", xb::Value(menge, 2));
        a.fieldPut("ME", xb::Value(std::string("St")));
        a.fieldPut("NPREIS", xb::Value(npreis, 2));
        a.fieldPut("GA", xb::Value(ga));
        // M holds either the removal sign or the mark, so "*" wins and `mark` is dropped when both
        // are given.
        a.fieldPut("M", xb::Value(m == "*" ? m : mark));
        a.commit();
    }
    struct Recorder : ReportRuntime {
        OrderListGolden& t;
        explicit Recorder(OrderListGolden& o) : t(o) {}
        char run(RRREPORT& rep, const ReportRun& r) override {
            std::vector<std::string> l{g<PrintOptions>().ctarget};
            for (const auto& p : rows("PBESTELL", g<Folders>().alpfad))
                l.push_back(p.at("LFD") + "|" + p.at("MENGE") + "|" + p.at("ARTSCH") + "|" + p.at("ARTTEXT") + "|" +
                            p.at("EPREIS"));
            // The copy is taken before the run is passed on, since the print table holds only the
            // current list and is filled anew for the next supplier.
            t.listen.push_back(l);
            return t.druck.run(rep, r);
        }
    } recorder{*this};
    void gedruckt() {
        script.message("H9001");
        script.dialog("H2752").key(ui::key::Enter);
    }
};

TEST_F(OrderListGolden, EachSuppliersListOfTheChosenOrderAndItsUglFile) {
    // Every supplier of order B1, the own articles with each, titles.
    script.dialog("H2750").type("bestnrdf", "B1").type("lieferer", "99").type("uglabfrage", "J").type("dtitel", "J")
        .type("eka", "E").press("OK");
    // One pair of answers per supplier of the "99" run: AB, CD and EI. The single-supplier run
    // further down expects the message alone, without H2752.
    gedruckt();
    gedruckt();
    gedruckt();
    // Only the marked lines of AB's list, without own articles.
    script.dialog("H2751").type("antwort", "J").key(ui::key::Enter);
    script.dialog("H2750").type("bestnrdf", "B1").type("lieferer", "AB").type("mark", "J").type("eka", "L")
        .type("uglabfrage", "N").press("OK");
    script.message("H9001");
    script.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
    callAction("bestelln");
    EXPECT_TRUE(script.done()) << script.transcript();
    // A member's quantity is multiplied by its head's: 3 x 2 gives 6.00 for DOSE and 3 x 5 gives
    // 15.00 for DECKEL. Titles and blank lines have number 0 and do not advance the count, so DOSE
    // follows E1 as 3. CD and EI get the title pair although its lines name AB. In the last list
    // DOSE keeps 6.00 even though its head is unmarked, and the target has no supplier suffix
    // because one supplier was chosen.
    const std::vector<std::vector<std::string>> golden = {
        {"Bestellung_B1-AB", "1|3.00|K1|Kabel|2.50", "2|1.00|E1|Eigenes|4.00", "0|0.00|||0.00",
         "0|0.00||Titel  Keller|0.00", "3|6.00||Dose|1.50", "4|15.00||Deckel|0.50", "0|0.00||Ende Titel  Keller|0.00",
         "0|0.00|||0.00"},
        {"Bestellung_B1-CD", "1|5.00|R1|Rohr|1.20", "2|1.00|E1|Eigenes|4.00", "0|0.00|||0.00",
         "0|0.00||Titel  Keller|0.00", "0|0.00||Ende Titel  Keller|0.00", "0|0.00|||0.00"},
        {"Bestellung_B1-EI", "1|1.00|E1|Eigenes|4.00", "0|0.00|||0.00", "0|0.00||Titel  Keller|0.00",
         "0|0.00||Ende Titel  Keller|0.00", "0|0.00|||0.00"},
        {"Bestellung_B1", "1|6.00||Dose|1.50"},
    };
    EXPECT_EQ(listen, golden);

    // This file comes from the first run; the second one answers "N" to the UGL question and
    // leaves it as it was.
    const std::string ugl = datei(fs::path(os::native(g<Folders>().uglpfad)) / "AB" / "Bestellung_B1.ugl");
    const std::string kopf = "KOP" + xb::padr("K-AB", 10) + xb::padr("1", 10) + "BE" + std::string(80, ' ') +
                             "00000000" "EUR" "04.00" + std::string(40, ' ') + "20240508";
    // Quantities have three implied decimals and prices two: 3.00 becomes 00000003000 and 2.50
    // becomes 00000000250. Unlike on the printed list, the title start takes a position number, so
    // DOSE is 4 here but 3 on paper, and the title end writes no record. Group members keep the
    // article numbers that their printed lines leave blank.
    const std::string expected =
        uglZeile(kopf) +
        uglZeile("POA00000000010000000001" "K1             " "00000003000" + xb::padr("Kabel", 80) +
                 "00000000250" " " "00000000000" "00000" "00000") +
        uglZeile("POA00000000020000000002" "E1             " "00000001000" + xb::padr("Eigenes", 80) +
                 "00000000400" " " "00000000000" "00000" "00000") +
        uglZeile("POT00000000030000000003" + xb::padr("Keller", 40) + std::string(98, ' ')) +
        uglZeile("POA00000000040000000004" "DOSE           " "00000006000" + xb::padr("Dose", 80) +
                 "00000000150" " " "00000000000" "00000" "00000") +
        uglZeile("POA00000000050000000005" "DECKEL         " "00000015000" + xb::padr("Deckel", 80) +
                 "00000000050" " " "00000000000" "00000" "00000") +
        uglZeile("END");
    EXPECT_EQ(ugl, expected);
}

// Each list kind to PDF, read back: its title, the order number and the supplier's
// address, two pages with the headings again on the second, prices only on the price
// list.
TEST_F(OrderListGolden, EachListKindPrintsTwoPagesWithItsTitleAndOnlyThePriceListPrices) {
    dbf::WorkArea& z = dbf::workspace().area(area::ORDER_LINES);
    ASSERT_TRUE(z.open(os::native(g<Folders>().veqpfad + "BESTELL.DBF"), "BESTZEIL", dbf::OpenMode::Exclusive));
    for (int n = 1; n <= 60; ++n) zeile("B3", n * 100, "AB", "M" + std::to_string(n), "Material " + std::to_string(n), n, 7.25);
    z.close();
    PdfLeser pdf;
    setReportRuntime(&pdf);
    const char* arten[][2] = {{"B", ""}, {"A", ""}, {"S", "PLISTE"}};
    for (const auto& art : arten) {
        script.dialog("H2750").type("bestnrdf", "B3").type("lieferer", "AB").type("lanfrage", art[0])
            .type("druckformdf", art[1]).press("OK");
        script.message("H9001");
        script.preview().close();
        // `art` is a reference into `arten`, so comparing addresses finds the last pass; "J"
        // brings the dialog back for the next kind and "N" ends the action.
        script.dialog("H2751").type("antwort", &art == &arten[2] ? "N" : "J").key(ui::key::Enter);
    }
    callAction("bestelln");
    EXPECT_TRUE(script.done()) << script.transcript();
    ASSERT_EQ(pdf.texte.size(), 3u);
    const char* titel[] = {"Bestellung", "Preisanfrage", "Sonstige Liste"};
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string& text = pdf.texte[k];
        for (const char* teil : {titel[k], "B3", "Alpha Großhandel", "M1", "M60", "Seite 2 von 2"})
            EXPECT_NE(text.find(teil), std::string::npos) << titel[k] << ": " << teil << "\n" << text;
        // The reader's text has a form feed between pages, so a search from here on cannot be
        // satisfied by the headings of page 1.
        const std::size_t seite2 = text.find('\f');
        ASSERT_NE(seite2, std::string::npos) << text;
        EXPECT_NE(text.find("Menge", seite2), std::string::npos) << "the headings again on page 2\n" << text;
        // Comparing the two truth values checks both directions: the price must appear on the
        // third list and must be absent from the first two.
        EXPECT_EQ(text.find("7,25") != std::string::npos, k == 2) << titel[k] << "\n" << text;
    }
}

}  // namespace
}  // namespace veq::test
