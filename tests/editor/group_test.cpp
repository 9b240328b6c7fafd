// Group articles in a document: the head line by hand and its wage, and a stored group
// article read in with its priced members.
#include "editor/grvorein.h"
#include "editor/vorgrupp.h"
#include "print/anmaske1.h"
#include "print/walk.h"
#include "editor_fixture.h"

namespace veq::test {
namespace {

using V = xb::Value;

TEST_F(EditorTest, NewHeadNumberIsTheNextHundredAtLeastTwentyAbove) {
    struct Case {
        double last, proposed;
    };
    // 1280 and 1281 sit on the two sides of the limit: 1300 is exactly twenty above 1280 and is
    // taken, but only nineteen above 1281, so that one goes on to 1400. 1399 passes over 1400 for
    // the same reason.
    for (const Case& c : std::vector<Case>{{0, 100}, {1280, 1300}, {1281, 1400}, {1300, 1400}, {1399, 1500}})
        EXPECT_EQ(newHeadNumber(c.last), c.proposed) << c.last;
}

TEST_F(EditorTest, GroupWageFollowsEveryChangeOfTheMinutes) {
    GroupHead h;
    GroupWage w;
    w.spmin = 0.95;
    // The minutes the present wage belongs to: grplohn leaves the wage alone while h.min equals
    // them.
    w.seen = 60;
    h.min = 60;
    h.lohn = 57;
    w.grplohn(h);
    EXPECT_DOUBLE_EQ(h.lohn, 57);  // unchanged minutes keep a typed wage
    h.min = 90;
    w.grplohn(h);
    EXPECT_DOUBLE_EQ(h.lohn, 85.5);
    // Going back to 60 gives 57 only if the call before moved the remembered minutes on to 90. Had
    // they stayed at 60, this call would see no change and leave 85.5 standing.
    h.min = 60;
    w.grplohn(h);
    EXPECT_DOUBLE_EQ(h.lohn, 57);
}

TEST_F(EditorTest, MemberPricesKeepTheirPriceUnit) {
    g<FirmSettings>().runddf = "N";
    struct Case {
        // In the order price unit, list price, net price; a net price of 0 stands for none.
        ArticlePrice unit;
        double rg, kg, per, net, sales;
    };
    // The last row tells a stored net price from a computed one: 8 stays 8 although the factor 0.6
    // would make it 4.80, and 8 times 1.5 gives 12. In the fourth row a discount factor of 0 means
    // no discount, so the list price of 250 passes through instead of becoming 0.
    for (const Case& c : std::vector<Case>{
             // 85,00 per 100 m, 59,50 net: 74,375 per 100 m, no cent of one metre.
             {{100, 85, 59.5}, 0.7, 1.25, 100, 59.5, 74.375},
             // No net price: the list price by the discount, per 1000 screws.
             {{1000, 12.34, 0}, 0.7, 1.25, 1000, 8.638, 10.7975},
             {{1, 250, 0}, 0.6, 1, 1, 150, 150},
             {{100, 250, 0}, 0, 1, 100, 250, 250},
             {{1, 8, 8}, 0.6, 1.5, 1, 8, 12}}) {
        const MemberPrice p = memberPrice(c.unit, c.rg, c.kg);
        EXPECT_DOUBLE_EQ(p.per, c.per);
        EXPECT_NEAR(p.net, c.net, 1e-9);
        EXPECT_NEAR(p.sales, c.sales, 1e-9);
    }
}

class GroupReadInTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // These four areas are let go first, because their tables are made anew below with the
        // articles and factors this fixture calculates with.
        for (int a : {area::ARTIKEL, area::GRUPPART, area::KG, area::RG}) ws.select(a).close();
        const fs::path veq = driveF / "VEQ";
        auto article = [](const char* artsch, double lpreis, double pe, const char* tkz, double min) {
            return Row{{"ARTSCH", V(artsch)}, {"LPREIS", V(lpreis, 2)}, {"PE", V(pe, 0)}, {"TKZ1", V(tkz)},
                       {"MIN", V(min, 3)},    {"RG", V("R1")},          {"KG", V("K1")},  {"ME", V("St")}};
        };
        // A wholesaler's articles per 100 m, per 10 and per 1000, 30 % off, factor 1,25.
        auto wholesale = [&article](const char* artsch, double lpreis, double pe) {
            Row a = article(artsch, lpreis, pe, " ", 0);
            a["RG"] = V("R7");
            a["KG"] = V("K2");
            return a;
        };
        makeCatalogueTable(veq, "ARTIKEL",
                           {article("GRP", 0, 1, " ", 0), article("ROHR", 250, 100, " ", 6),
                            article("MONTAGE", 0, 1, "L", 30), article("MUFFE", 10, 1, " ", 2),
                            article("STECKDOSE", 0, 1, " ", 0), wholesale("KABEL", 85, 100), wholesale("DOSE", 24, 10),
                            wholesale("SCHRAUBE", 12.34, 1000)});
        // GRP holds the awkward cases of a composition: "#" as a member without an article, an
        // empty fourth place that must not end the list, a wage member (MONTAGE, marked "L") in
        // the middle, and FEHLT, which has no row in ARTIKEL.
        makeCatalogueTable(veq, "GRUPPART",
                           {{{"ARTSCH", V("GRP")}, {"GRMIN", V(45.0, 0)}, {"ART1", V("ROHR")}, {"MENGE1", V(3.0, 2)},
                             {"ART2", V("MONTAGE")}, {"MENGE2", V(1.0, 2)}, {"ART3", V("#")},
                             {"ART5", V("MUFFE")}, {"MENGE5", V(2.0, 2)}, {"ART6", V("FEHLT")}},
                            {{"ARTSCH", V("STECKDOSE")}, {"ART1", V("KABEL")}, {"MENGE1", V(5.0, 2)},
                             {"ART2", V("DOSE")}, {"MENGE2", V(1.0, 2)}, {"ART3", V("SCHRAUBE")},
                             {"MENGE3", V(100.0, 2)}},
                            {{"ARTSCH", V("SCHRAUBEN")}, {"ART1", V("KABEL")}, {"MENGE1", V(5.0, 2)},
                             {"ART2", V("SCHRAUBE")}, {"MENGE2", V(1000.0, 2)}}});
        makeCatalogueTable(veq, "RG", {{{"RG", V("R1")}, {"RGSATZ", V(0.6, 2)}}, {{"RG", V("R7")}, {"RGSATZ", V(0.7, 2)}}});
        makeCatalogueTable(veq, "KG", {{{"KG", V("K1")}, {"KGSATZ", V(1.5, 2)}}, {{"KG", V("K2")}, {"KGSATZ", V(1.25, 2)}}});
        g<FirmSettings>().runddf = "N";
        // The wage per minute: GRP's 45 minutes give a head wage of 36.
        g<DocumentContext>().pminfiko = 0.8;
    }
    using Row = std::map<std::string, xb::Value>;
};

TEST_F(GroupReadInTest, AsGroupTheLineBecomesTheHeadAndTheWageMemberComesLast) {
    Line entered = line(1000, "GRP", " ", "N", 2);
    offer({entered, line(2000, "NEXT")});
    doc().goTop();
    EditorRequests r;
    Vormaske v(area::DOCUMENT, r);
    // The mask repeats the number and quantity of the line entered above; both must agree with it,
    // as the read-in works from the mask and the document together.
    v.aposdf = 1000;
    v.mengedf = 2;
    v.teildf = "1";
    EXPECT_EQ(readGroupArticle(v, "GRP", "J"), "Nicht im Artikelstamm: FEHLT");
    // The missing article is reported, yet the other members are written. The empty fourth place
    // uses up no number, so four members follow the head in steps of ten.
    EXPECT_EQ(lineNumbers(), (std::vector<double>{1000, 1010, 1020, 1030, 1040, 2000}));
    std::vector<std::string> kinds, arts;
    std::vector<double> qty, prices;
    for (doc().goTop(); !doc().eof(); doc().skip()) {
        kinds.push_back(field(area::DOCUMENT, "GA"));
        arts.push_back(xb::rtrim(field(area::DOCUMENT, "ARTSCH")));
        qty.push_back(doc().fieldGet("MENGE").number());
        prices.push_back(doc().fieldGet("BPREIS").number());
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"G", "J", "J", "J", "L", "N"}));
    EXPECT_EQ(arts, (std::vector<std::string>{"GRUPPENARTIKEL", "ROHR", "", "MUFFE", "MONTAGE", "NEXT"}));
    // Under a head the quantity stays that of one group, 3 and not 6; the wage member below is the
    // exception, 1 times 2 groups.
    EXPECT_EQ(qty[1], 3);
    EXPECT_EQ(qty[4], 2);  // the wage member counts per group
    // ROHR: 250 per 100 times 0.6 is 150, times 1.5 is 225 per 100, so 2.25 for one.
    EXPECT_DOUBLE_EQ(prices[1], 2.25);
    doc().goTop();
    EXPECT_DOUBLE_EQ(doc().fieldGet("LOHN").number(), 36);
}

TEST_F(GroupReadInTest, MembersCloseUpToTheNextLineOrMoveIt) {
    struct Case {
        double next;
        std::vector<double> after;
    };
    // Four members have to fit before the next line. Between 1000 and 1020 they do in steps of
    // four; between 1000 and 1002 they don't, so they take steps of ten and the next line moves to
    // 1050. The entered line itself is gone in both cases, because "N" reads the members in as
    // plain lines.
    for (const Case& c : std::vector<Case>{{1020, {1004, 1008, 1012, 1016, 1020}},
                                           {1002, {1010, 1020, 1030, 1040, 1050}}}) {
        offer({line(1000, "GRP"), line(c.next, "NEXT")});
        doc().goTop();
        EditorRequests r;
        Vormaske v(area::DOCUMENT, r);
        v.aposdf = 1000;
        readGroupArticle(v, "GRP", "N");
        EXPECT_EQ(lineNumbers(), c.after) << c.next;
        doc().close();
    }
}

// Ten of a group of wholesale members read in as plain lines: each member bills its price
// unit's price over its units, rounded once (50 m at 74,375 per 100 m, 10 boxes at 21,00
// per 10, 1000 screws at 10,7975 per 1000), never one piece's cent.
TEST_F(GroupReadInTest, WholesaleMembersBillThePriceOfTheirUnit) {
    offer({line(1000, "STECKDOSE", " ", "N", 10)});
    doc().goTop();
    EditorRequests r;
    Vormaske v(area::DOCUMENT, r);
    v.aposdf = 1000;
    v.mengedf = 10;
    v.teildf = "1";
    EXPECT_EQ(readGroupArticle(v, "STECKDOSE", "N"), "");
    WalkInput in;
    in.lz = "N";
    std::map<std::string, double> billed;
    double total = 0;
    for (const DocLine& l : readDocument(doc()).lines) {
        const LineAmount a = positionAmount(in, l);
        billed[xb::rtrim(l.ARTSCH)] = a.amount;
        total += a.amount;
    }
    // Rounding to the cent per piece first would bill 50 times 0.74 and 1000 times 0.01, which is
    // 37.00 and 10.00. The comparison of the whole map also shows that no STECKDOSE line is left
    // beside its members.
    EXPECT_EQ(billed, (std::map<std::string, double>{{"KABEL", 37.19}, {"DOSE", 21.00}, {"SCHRAUBE", 10.80}}));
    EXPECT_NEAR(total, 68.99, 1e-9);
}

// A member's quantity times the count of groups past what a line holds (MENGE N7.2):
// the group is refused with a message naming the member and nothing of it is written,
// the entered line and the following ones as they were.
TEST_F(GroupReadInTest, AQuantityPastTheLineIsRefusedAndNothingWritten) {
    struct Case {
        double groups;
        const char* einles;
        std::string problem;
        std::vector<double> after;
    };
    const std::string tooMany = "Gruppenartikel SCHRAUBEN nicht eingelesen: SCHRAUBE: die Menge 10.000,00 passt nicht "
                                "in die Zeile (höchstens 9.999,99)";
    // 1000 screws times 10 is one cent past the limit, while 9.99 groups make 9,990.00 and fit.
    // With "J" the members keep the quantity of one group, so 10 groups are no problem there.
    for (const Case& c : std::vector<Case>{{10, "N", tooMany, {1000, 1002}},
                                           {9.99, "N", "", {1010, 1020, 1030}},
                                           {10, "J", "", {1000, 1010, 1020, 1030}}}) {
        offer({line(1000, "SCHRAUBEN", " ", "N", c.groups), line(1002, "NEXT")});
        doc().goTop();
        EditorRequests r;
        Vormaske v(area::DOCUMENT, r);
        v.aposdf = 1000;
        v.mengedf = c.groups;
        v.teildf = "1";
        EXPECT_EQ(readGroupArticle(v, "SCHRAUBEN", c.einles), c.problem) << c.groups << c.einles;
        // KABEL comes first and would fit with 50, so the unchanged numbers show that the
        // quantities are checked before the first member is written.
        EXPECT_EQ(lineNumbers(), c.after) << c.groups << c.einles;
        if (!c.problem.empty()) {
            doc().goTop();
            EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "ARTSCH")), "SCHRAUBEN");
            EXPECT_EQ(doc().fieldGet("MENGE").number(), c.groups);
        }
        doc().close();
    }
}

TEST_F(GroupReadInTest, NoCompositionChangesNothing) {
    offer({line(1000, "SOLO")});
    doc().goTop();
    EditorRequests r;
    Vormaske v(area::DOCUMENT, r);
    v.aposdf = 1000;
    // The entered line stays even with "N", which otherwise replaces it by its members.
    EXPECT_EQ(readGroupArticle(v, "SOLO", "N"), "Keine Zusammensetzung für Gruppenartikel SOLO");
    EXPECT_EQ(lineNumbers(), (std::vector<double>{1000}));
}

}  // namespace
}  // namespace veq::test
