// The price list and the stock list on a new installation: the print table of the
// calculated and list prices (with a net price, and surcharges of three digits), a
// one-letter supplier code taking the codes it begins, the mail partner only for one
// supplier's list, the stock list by supplier with negative stock, and both forms to PDF
// read back: headings on every page, "Seite 2 von 2", the stock values.
#include "masters/groups_fixture.h"

#include <filesystem>

#include "masters/artlilst.h"
#include "xb/number.h"
#include "masters/artlist.h"
#include "masters/artvklst.h"
#include "masters/lagerlst.h"
#include "state/dialogstate.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "support/pdftext.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

// Sets up supplier AB with the number 7 and the groups the prices are built from, then offers the
// tests two views of a finished list: the rows of its print table and the text of its PDF.
class PriceLists : public GroupsTest {
protected:
    PriceLists() {
        put(area(area::LIEFDAT), {{"PERSNR", xb::Value(std::string("7"))}, {"LI", xb::Value(std::string("AB"))},
                                  {"KURZNAME", xb::Value(std::string("ABEL"))}, {"ADR1", xb::Value(std::string("Abel GmbH"))}});
        productGroup("AB001", "Kabel");
        // The groups hold factors, while the list prints percentages: 0.6 appears as a discount of
        // 40.00, 1.3 as a surcharge of 30.00 and 2.5 as one of 150.00.
        discountGroup("AB60", 0.6);
        calculationGroup("AB60", 1.3);
        calculationGroup("AB250", 2.5);
    }
    static std::string printed(const std::string& ctarget) {
        const fs::path pdf = fs::path(os::native(g<PrintOptions>().pdfpfad)) / (ctarget + ".PDF");
        // A missing PDF is reported here with its path and then read as empty text, so the
        // caller's checks fail as well instead of opening a file that does not exist.
        EXPECT_TRUE(fs::is_regular_file(pdf)) << pdf;
        return fs::is_regular_file(pdf) ? testsupport::pdfText(pdf.string()) : std::string();
    }
    static std::vector<std::map<std::string, xb::Value>> listed(const char* table) {
        std::vector<std::map<std::string, xb::Value>> out;
        // Reads through a workspace of its own, opened read-only, so the areas and record
        // positions the list left in the shared workspace stay as they are.
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        a.open(os::native(netpath(table, g<Folders>().alpfad) + ".DBF"), table, dbf::OpenMode::ReadOnly);
        for (a.goTop(); !a.eof(); a.skip(1)) {
            auto& row = out.emplace_back();
            for (const auto& f : a.structure()) row[f.name] = a.fieldGet(f.name);
        }
        return out;
    }
    // Writes an article without a discount group, so its net price counts as stored. With `pe`
    // left at 0 the prices are per piece; 100 makes them prices per hundred.
    static void stock(const std::string& artsch, const std::string& li, double lpreis, double npreis, double bestand,
                      double pe = 0) {
        put(area(area::ARTIKEL), {{"ARTSCH", xb::Value(artsch)}, {"LIEFERER", xb::Value(li)},
                                  {"ARTTEXT1", xb::Value("Text " + artsch)}, {"LPREIS", xb::Value(lpreis, 2)},
                                  {"NPREIS", xb::Value(npreis, 2)}, {"BESTAND", xb::Value(bestand, 2)},
                                  {"PE", xb::Value(pe, 0)}});
    }
    // Scripts the whole run first and then starts it, as artvklst works through its dialogs,
    // message and preview in one call. The steps are written in the order in which they come up.
    void priceList(const std::string& wgdf1, const std::string& mitrab, const std::string& afaktor,
                   const std::string& ctarget) {
        script.dialog("H0040").type("wgdf1", wgdf1).type("mitrab", mitrab).type("afaktor", afaktor).press("OK");
        // A blank supplier code means the whole file, and only then does the list ask for its
        // sorting. Scripting this dialog for a single supplier would leave it unanswered.
        if (xb::alltrim(xb::left(wgdf1, 2)).empty()) script.dialog("H0041").type("asort", "A").key(ui::key::Enter);
        script.message("H9001");
        script.preview(ctarget).close();
        script.dialog("H0042").type("antwort", "N").key(ui::key::Enter);
        artvklst([] { return false; });
        script.verify();
    }
};

TEST_F(PriceLists, CalculatedAndListPricesOfTheTable) {
    // The plain case: 100 x 0.6 discount x 1.3 surcharge x 1.1 for the extra ten percent gives
    // 85.80.
    article({"P1", "AB", "AB60", "AB60", "001", 100, 0});
    article({"P2", "AB", "AB60", "AB60", "001", 100, 50});   // a stale net price: the group's factor counts
    article({"P3", "AB", "AB60", "AB250", "001", 100, 0});   // a surcharge of 150 %
    // Both factors are 1 here, so only the ten percent remain and the price is 110.00 in either
    // mode.
    article({"P4", "AB", "NONE", "NONE", "001", 100, 0});    // groups without records count 1
    // Per 100 pieces: its price per 100 whether from its net price (of 100) or not.
    article({"P5", "AB", "AB60", "AB60", "001", 250, 150.00, 100});
    article({"P6", "AB", "AB60", "AB60", "001", 250, 0, 100});
    // 12.34 per 100: exact to the cent per 100 (12.34 x 0.6 x 1.3 x 1.1 = 10.58772), never
    // from the net price 7.40 per 100 the recalculation stores, cut to the cent.
    article({"P7", "AB", "AB60", "AB60", "001", 12.34, 7.40, 100});
    article({"P8", "AB", "AB60", "AB60", "001", 12.34, 0, 100});
    // Without a discount group there is no factor to work from, so the typed net price is the
    // base: 7.00 x 1.3 x 1.1 = 10.01.
    article({"P9", "AB", "NONE", "AB60", "001", 12.34, 7.00, 100});  // its own net price of 100, as typed
    // Position i in both vectors belongs to the i-th article above, P1 to P9, which is also the
    // order of the printed rows.
    struct Case {
        const char* mitrab;
        std::vector<double> vkp;
        std::vector<std::string> proz;
    };
    // K calculates from discount and surcharge. L takes the list price and adds only the ten
    // percent, so 12.34 becomes 13.57 and both percentages print as zero for every article.
    const std::vector<Case> cases = {
        {"K", {85.80, 85.80, 165.00, 110.00, 214.50, 214.50, 10.59, 10.59, 10.01},
         {"  40.00   30.00 ", "  40.00   30.00 ", "  40.00  150.00 ", "   0.00    0.00 ", "  40.00   30.00 ",
          "  40.00   30.00 ", "  40.00   30.00 ", "  40.00   30.00 ", "   0.00   30.00 "}},
        {"L", {110.00, 110.00, 110.00, 110.00, 275.00, 275.00, 13.57, 13.57, 13.57},
         {"   0.00    0.00 ", "   0.00    0.00 ", "   0.00    0.00 ", "   0.00    0.00 ", "   0.00    0.00 ",
          "   0.00    0.00 ", "   0.00    0.00 ", "   0.00    0.00 ", "   0.00    0.00 "}},
    };
    for (const Case& c : cases) {
        priceList("AB", c.mitrab, "10", "Preisliste L 7");
        const auto rows = listed("PARTVKLS");
        ASSERT_EQ(rows.size(), 18u) << c.mitrab;  // each article and its second line
        // Each article takes two rows: the even row carries number and prices, the odd one is its
        // second text line and has a blank article number.
        for (std::size_t i = 0; i < 9; ++i) {
            EXPECT_NEAR(rows[2 * i].at("VKPREIS").number(), c.vkp[i], 0.001) << c.mitrab << i;
            EXPECT_EQ(rows[2 * i].at("RGPROZ").text(), c.proz[i]) << c.mitrab << i;
            EXPECT_EQ(xb::rtrim(rows[2 * i + 1].at("ARTSCH").text()), "") << i;
        }
        // The mail goes to the list's one supplier, under the one name of the document.
        EXPECT_EQ(g<PrintOptions>().persnrdff, 7);
        EXPECT_EQ(g<Session>().faktart, "L");
        EXPECT_EQ(g<PrintOptions>().dokname1, "Preisliste L 7");
        EXPECT_EQ(g<PrintOptions>().cbetreff, "Preisliste L 7");
    }
    // Both runs use the same document name, so the text read here is that of the second one, with
    // list prices: P1 at 100,00 becomes 110,00.
    const std::string text = printed("Preisliste L 7");
    for (const char* s : {"Artikelpreisliste", "Lieferer AB", "P1", "100,00", "110,00", "Seite 1 von 1"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
}

TEST_F(PriceLists, TheWholeFileNamesNoPartnerAndALetterTakesTheCodesItBegins) {
    put(area(area::LIEFDAT), {{"PERSNR", xb::Value(std::string("8"))}, {"LI", xb::Value(std::string("AC"))},
                              {"ADR1", xb::Value(std::string("Acker"))}});
    productGroup("AC001", "Rohr");
    article({"Q1", "AB", "AB60", "AB60", "001", 10, 0});
    article({"Q2", "AC", "AB60", "AB60", "001", 20, 0});
    article({"Q3", "EI", "AB60", "AB60", "001", 30, 0});
    // Five blanks select every supplier, including EI, which has no supplier record in this test.
    // Three articles with two lines each make the six rows.
    priceList("     ", "L", "0", "VK-Liste");
    EXPECT_EQ(listed("PARTVKLS").size(), 6u);
    EXPECT_EQ(g<PrintOptions>().persnrdff, 0);
    EXPECT_EQ(g<Session>().faktart, "");
}

class StockLists : public PriceLists {
protected:
    // Scripts and runs a stock list that is expected to have content. A list without any article
    // takes another course and is scripted by hand in its own test.
    void stockList(const std::string& code, const std::string& ctarget) {
        script.dialog("H0080").type("lieferdf", code).press("OK");
        script.message("H9001");
        script.preview(ctarget).close();
        script.dialog("H0081").type("antwort", "N").key(ui::key::Enter);
        lagerlst([] { return false; });
        script.verify();
    }
};

// Wholesale articles under the second price unit, as the import stores them: cable at
// 85,00 per 100 m, 59,50 net; screws at 15,43 per 1000, 10,80 net; a box at 2,40, 1,68
// net. The price list and the stock list state each at its unit's price, the stock
// valued at it.
class WholesaleLists : public StockLists {
protected:
    // The stocks are chosen so that the value needs the price unit: 250 m are two and a half units
    // of cable, 2000 screws are two units, and the box counts singly.
    WholesaleLists() {
        wholesale("KABEL", 85.00, 59.50, 100, 250);
        wholesale("SCHRAUBE", 15.43, 10.80, 1000, 2000);
        wholesale("DOSE", 2.40, 1.68, 1, 10);
    }
    // Stores each price twice. LPREIS and NPREIS hold the price per piece rounded to the cent,
    // LPREIS2 and NPREIS2 the exact price per PE2 pieces. For the screws the net price per piece
    // shrinks to 0.01, from which 2000 pieces would be worth 20.00 instead of 21.60. An article
    // sold singly gets zeros in the second set.
    static void wholesale(const std::string& artsch, double list, double net, double per, double bestand) {
        const bool unit = per > 1;
        put(area(area::ARTIKEL), {{"ARTSCH", xb::Value(artsch)}, {"LIEFERER", xb::Value(std::string("AB"))},
                                  {"RG", xb::Value(std::string("NONE"))}, {"KG", xb::Value(std::string("NONE"))},
                                  {"WG", xb::Value(std::string("001"))}, {"ARTTEXT1", xb::Value("Text " + artsch)},
                                  {"PE", xb::Value(1.0, 0)}, {"PE2", xb::Value(unit ? per : 0.0, 2)},
                                  {"LPREIS", xb::Value(xb::round(list / per, 2), 2)},
                                  {"NPREIS", xb::Value(xb::round(net / per, 2), 2)},
                                  {"LPREIS2", xb::Value(unit ? list : 0.0, 2)}, {"NPREIS2", xb::Value(unit ? net : 0.0, 2)},
                                  {"BESTAND", xb::Value(bestand, 2)}});
    }
};

TEST_F(WholesaleLists, ThePriceListStatesEachArticleAtItsUnitsPrice) {
    // With no groups and an extra factor of 0 the calculated price equals the net price, so a
    // difference in the result can only come from the choice of the price unit.
    priceList("AB", "K", "0", "Preisliste L 7");
    std::vector<std::string> got;
    // Skips the second line of each article, recognised by its blank article number.
    for (const auto& r : listed("PARTVKLS"))
        if (!xb::alltrim(r.at("ARTSCH").text()).empty())
            got.push_back(xb::alltrim(r.at("ARTSCH").text()) + " " + xb::alltrim(xb::str(r.at("LPREIS").number(), 10, 2)) +
                          " " + xb::alltrim(xb::str(r.at("VKPREIS").number(), 10, 2)) + " je " +
                          xb::alltrim(xb::str(r.at("PE").number(), 5, 0)));
    EXPECT_EQ(got, (std::vector<std::string>{"DOSE 2.40 1.68 je 1", "KABEL 85.00 59.50 je 100",
                                             "SCHRAUBE 15.43 10.80 je 1000"}));
}

TEST_F(WholesaleLists, TheStockListValuesTheStockAtItsUnitsPrice) {
    stockList("AB", "Lagerliste L 7");
    std::vector<std::string> got;
    for (const auto& r : listed("PLAGERLST"))
        got.push_back(xb::alltrim(r.at("ARTSCH").text()) + " " + xb::alltrim(xb::str(r.at("NPREIS").number(), 10, 2)) +
                      " je " + xb::alltrim(xb::str(r.at("PE").number(), 5, 0)) + " = " +
                      xb::alltrim(xb::str(r.at("WERT").number(), 12, 2)));
    // The value is stock divided by unit times price: 250 / 100 x 59.50 = 148.75 and 2000 / 1000 x
    // 10.80 = 21.60. With the box's 16.80 they add up to the 187,15 looked for in the PDF.
    EXPECT_EQ(got, (std::vector<std::string>{"DOSE 1.68 je 1 = 16.80", "KABEL 59.50 je 100 = 148.75",
                                             "SCHRAUBE 10.80 je 1000 = 21.60"}));
    const std::string text = printed("Lagerliste L 7");
    for (const char* s : {"148,75", "21,60", "187,15"}) EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
}

TEST_F(StockLists, AllSuppliersBySupplierWithTheirStockValues) {
    put(area(area::LIEFDAT), {{"PERSNR", xb::Value(std::string("8"))}, {"LI", xb::Value(std::string("CD"))},
                              {"ADR1", xb::Value(std::string("Cord KG"))}});
    // The articles are stored unsorted, so the expected order by supplier and then by article
    // cannot come from the order of the file.
    stock("Z9", "CD", 10, 8, 2);
    stock("B2", "AB", 10, 0, -3);  // negative stock is listed, at the list price
    stock("A1", "AB", 10, 4, 5);
    stock("A0", "AB", 10, 4, 0);   // no stock: not listed
    stock("A5", "CD", 10, 8, 1);
    stock("C1", "CD", 250, 200.00, 300, 100);  // 300 pieces at 200,00 per 100
    // The code 99 stands for all suppliers; the heading then reads "alle Lieferer" and no partner
    // is set for the mail.
    stockList("99", "Lagerliste");
    std::vector<std::string> order;
    for (const auto& r : listed("PLAGERLST"))
        order.push_back(r.at("LIEFERER").text() + "/" + xb::rtrim(r.at("ARTSCH").text()));
    EXPECT_EQ(order, (std::vector<std::string>{"AB/A1", "AB/B2", "CD/A5", "CD/C1", "CD/Z9"}));
    EXPECT_EQ(g<PrintOptions>().persnrdff, 0);
    const std::string text = printed("Lagerliste");
    // The sums by hand: AB has 5 x 4 = 20 and -3 x 10 = -30, together -10,00. CD has 16, 8 and 300
    // / 100 x 200 = 600, together 624,00. The whole stock is worth 614,00.
    for (const char* s : {"Bestandsliste Lagerartikel", "alle Lieferer", "Abel GmbH", "Cord KG",
                          "Lagerwert Lieferer AB", "-10,00", "250,00", "200,00", "600,00", "624,00",
                          "Lagerwert gesamt", "614,00", "Seite 1 von 1"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
}

// A group's article priced per 100 (12.34, discount 0.6): its net price per 100 and the
// value of its stock exact to the cent (1000 pieces at 0.07404), from the list price and
// the factor, not from the net price 7.40 per 100 the recalculation stored to the cent.
TEST_F(StockLists, AGroupsArticleIsPricedAndValuedExactly) {
    put(area(area::ARTIKEL), {{"ARTSCH", xb::Value(std::string("G1"))}, {"LIEFERER", xb::Value(std::string("AB"))},
                              {"RG", xb::Value(std::string("AB60"))}, {"ARTTEXT1", xb::Value(std::string("Klemme"))},
                              {"LPREIS", xb::Value(12.34, 2)}, {"NPREIS", xb::Value(7.40, 2)},
                              {"BESTAND", xb::Value(1000.0, 2)}, {"PE", xb::Value(100.0, 0)}});
    stockList("AB", "Lagerliste L 7");
    const auto rows = listed("PLAGERLST");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("NPREIS").number(), 7.40);
    // 12.34 x 0.6 is 7.404 per hundred, so 1000 pieces are worth 74.04. The price column still
    // shows 7.40, and valuing from that rounded figure would give 74.00.
    EXPECT_EQ(rows[0].at("WERT").number(), 74.04);
    const std::string text = printed("Lagerliste L 7");
    for (const char* s : {"7,40", "Lagerwert Lieferer AB", "74,04", "Lagerwert gesamt"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    // 70,00 would appear if the price were first cut to 0.07 per piece and then multiplied by
    // 1000.
    EXPECT_EQ(text.find("70,00"), std::string::npos) << text;
}

TEST_F(StockLists, OneSuppliersLongListHasItsHeadingsOnPageTwo) {
    // Numbering from 100 to 179 keeps all article numbers equally long, so sorting them as text
    // gives their numeric order and L179 is the last on the list.
    for (int n = 0; n < 80; ++n) stock("L" + std::to_string(100 + n), "AB", 1, 1, 1);
    stockList("AB", "Lagerliste L 7");
    EXPECT_EQ(listed("PLAGERLST").size(), 80u);
    EXPECT_EQ(g<PrintOptions>().persnrdff, 7);
    const std::string text = printed("Lagerliste L 7");
    // The page number stands at the foot of page one, so a heading found after this position must
    // have been printed again on page two.
    const std::size_t page2 = text.find("Seite 1 von 2");
    ASSERT_NE(page2, std::string::npos) << text;
    const std::string second = text.substr(page2);
    for (const char* s : {"Bestandsliste Lagerartikel", "Lagerwert", "L179", "Lagerwert gesamt", "80,00", "Seite 2 von 2"})
        EXPECT_NE(second.find(s), std::string::npos) << s << "\n" << second;
}

TEST_F(StockLists, AnEmptyListIsSaidAndNothingPrinted) {
    // The only article has a stock of 0 and is left out, so the list is empty although the
    // supplier has an article.
    stock("A0", "AB", 10, 4, 0);
    script.dialog("H0080").type("lieferdf", "AB").press("OK");
    // This message takes the place of H9001 and the preview. The closing question H0081 is still
    // asked and has to be answered.
    script.message("H9014");
    script.dialog("H0081").type("antwort", "N").key(ui::key::Enter);
    lagerlst([] { return false; });
    script.verify();
}

class ArticleLists : public PriceLists {};

TEST_F(ArticleLists, ASuppliersArticlesByGroupWithAHeadingAtEachSupplierAndGroup) {
    put(area(area::LIEFDAT), {{"PERSNR", xb::Value(std::string("8"))}, {"LI", xb::Value(std::string("AC"))},
                              {"ADR1", xb::Value(std::string("Acker"))}});
    productGroup("AC001", "Rohr");
    article({"R1", "AB", "AB60", "AB60", "001", 10, 0});
    article({"R2", "AB", "AB60", "AB60", "001", 20, 0});
    article({"R3", "AC", "AB60", "AB60", "001", 30, 0});  // same group, next supplier
    // The single letter A takes both AB and AC, so one run covers two suppliers whose articles are
    // in the same group 001.
    script.dialog("H0010").type("wgdf1", "A").press("OK");
    script.dialog("H0015").type("antwort3", "J").key(ui::key::Enter);
    script.message("H9001");
    script.preview("Artikelliste L").close();
    artlist([] { return false; });
    script.verify();
    std::vector<std::string> lines;
    for (const auto& r : listed("PARTLIST")) lines.push_back(xb::rtrim(r.at("ARTSCH").text()) + "|" + xb::rtrim(r.at("ARTTEXT1").text()));
    // A spacer row carries a no-break space as its article number. It survives the trimming of
    // ordinary blanks, which tells a spacer apart from a heading row, whose article number is
    // blank.
    const std::string spacer = "\u00A0|";
    // The heading comes again before R3 although the group is still 001: a change of supplier is
    // enough. The nine rows hold three articles, and only those count in the printed "Anzahl
    // Artikel: 3".
    EXPECT_EQ(lines, (std::vector<std::string>{spacer, "|Lieferer AB, Warengruppe: 001", spacer, "R1|¦", "R2|¦",
                                               spacer, "|Lieferer AC, Warengruppe: 001", spacer, "R3|¦"}));
    // The complete list names no supplier.
    EXPECT_EQ(g<PrintOptions>().persnrdff, 0);
    EXPECT_EQ(listed("SARTLIST").at(0).at("NAME").text().find_first_not_of(' '), std::string::npos);
    const std::string text = printed("Artikelliste L");
    for (const char* s : {"Artikelliste", "Lieferer AC, Warengruppe: 001", "R3", "Anzahl Artikel: 3", "Seite 1 von 1"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
}

TEST_F(ArticleLists, WageArticlesAndArticlesWithMinutes) {
    // W1 is marked L as a wage article and has no minutes, M1 is marked A and has 12. Each belongs
    // on just one of the two lists.
    put(area(area::ARTIKEL), {{"ARTSCH", xb::Value(std::string("W1"))}, {"LIEFERER", xb::Value(std::string("EI"))},
                              {"TKZ1", xb::Value(std::string("L"))}, {"ARTTEXT1", xb::Value(std::string("Monteur"))}});
    put(area(area::ARTIKEL), {{"ARTSCH", xb::Value(std::string("M1"))}, {"LIEFERER", xb::Value(std::string("EI"))},
                              {"TKZ1", xb::Value(std::string("A"))}, {"MIN", xb::Value(12.0, 3)},
                              {"ARTTEXT1", xb::Value(std::string("Dose setzen"))}});
    // Answering J to both questions makes one call print two lists in succession, so the message
    // and preview steps follow twice, the wage list first.
    script.dialog("H0090").type("dlohn", "J").type("mlohn", "J").press("OK");
    script.message("H0091");
    script.message("H9001");
    script.preview("Artikelliste Lohn").close();
    script.message("H9001");
    script.preview("Artikelliste_Minuten").close();
    lartlist([] { return false; });
    script.verify();
    EXPECT_NE(printed("Artikelliste Lohn").find("Monteur"), std::string::npos);
    const std::string minutes = printed("Artikelliste_Minuten");
    EXPECT_NE(minutes.find("Dose setzen"), std::string::npos) << minutes;
    EXPECT_EQ(minutes.find("Monteur"), std::string::npos) << minutes;
}

TEST_F(ArticleLists, TheOverviewCountsEverySupplierCodeWithoutLimit) {
    for (int n = 0; n < 105; ++n) {
        // Counts through letter pairs from AA, with 26 second letters to each first one: n = 1
        // gives AB, n = 26 gives BA and the last, n = 104, gives EA.
        const std::string code{static_cast<char>('A' + n / 26), static_cast<char>('A' + n % 26)};
        article({"S" + std::to_string(n), code});
    }
    article({"S", "ab"});  // one line with AB
    // Neither of these two articles has a supplier code. The one marked as a group article and the
    // one without any mark are each counted on a line of their own after the suppliers.
    put(area(area::ARTIKEL), {{"ARTSCH", xb::Value(std::string("G1"))}, {"GA", xb::Value(std::string("J"))}});
    put(area(area::ARTIKEL), {{"ARTSCH", xb::Value(std::string("O1"))}});
    script.dialog("H0070").type("antwort", "J").press("OK");
    script.window();
    script.message("H9001");
    script.preview("Lieferer-Artikelliste").close();
    artlilst([] { return false; });
    script.verify();
    const auto rows = listed("PALILIST");
    // 105 supplier codes and the two closing lines. Had the lower-case ab been taken for a code of
    // its own, there would be 108.
    ASSERT_EQ(rows.size(), 107u);
    EXPECT_EQ(xb::rtrim(rows[0].at("LIEFERER").text()), "LKZ: AA");
    EXPECT_EQ(rows[1].at("ARTZAHL").number(), 2);  // AB and ab
    EXPECT_EQ(xb::rtrim(rows[105].at("LIEFERER").text()), "Gruppenartikel");
    EXPECT_EQ(rows[105].at("ARTZAHL").number(), 1);
    EXPECT_EQ(rows[106].at("ARTZAHL").number(), 1);
}

}  // namespace
}  // namespace veq::test
