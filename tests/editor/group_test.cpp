// Group articles in a document: the head line by hand and its wage, and a stored group
// article read in with its priced members.
#include "editor/grvorein.h"
#include "editor/vorgrupp.h"
#include "editor_fixture.h"

namespace veq::test {
namespace {

using V = xb::Value;

TEST_F(EditorTest, NewHeadNumberIsTheNextHundredAtLeastTwentyAbove) {
    struct Case {
        double last, proposed;
    };
    for (const Case& c : std::vector<Case>{{0, 100}, {1280, 1300}, {1281, 1400}, {1300, 1400}, {1399, 1500}})
        EXPECT_EQ(newHeadNumber(c.last), c.proposed) << c.last;
}

TEST_F(EditorTest, GroupWageFollowsEveryChangeOfTheMinutes) {
    GroupHead h;
    GroupWage w;
    w.spmin = 0.95;
    w.seen = 60;
    h.min = 60;
    h.lohn = 57;
    w.grplohn(h);
    EXPECT_DOUBLE_EQ(h.lohn, 57);  // unchanged minutes keep a typed wage
    h.min = 90;
    w.grplohn(h);
    EXPECT_DOUBLE_EQ(h.lohn, 85.5);
    h.min = 60;
    w.grplohn(h);
    EXPECT_DOUBLE_EQ(h.lohn, 57);
}

TEST_F(EditorTest, MemberPrices) {
    g<FirmSettings>().runddf = "N";
    struct Case {
        double npreis, lpreis, pe, rg, kg, net, sales;
    };
    for (const Case& c : std::vector<Case>{{0, 250, 100, 0.6, 1.5, 1.5, 2.25},
                                           {8, 250, 100, 0.6, 1.5, 8, 12},
                                           {0, 250, 0, 0.6, 1, 150, 150},
                                           {0, 250, 100, 0, 1, 2.5, 2.5}}) {
        const MemberPrice p = memberPrice(c.npreis, c.lpreis, c.pe, c.rg, c.kg);
        EXPECT_DOUBLE_EQ(p.net, c.net);
        EXPECT_DOUBLE_EQ(p.sales, c.sales);
    }
}

class GroupReadInTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        for (int a : {area::ARTIKEL, area::GRUPPART, area::KG, area::RG}) ws.select(a).close();
        const fs::path veq = driveF / "VEQ";
        auto article = [](const char* artsch, double lpreis, double pe, const char* tkz, double min) {
            return Row{{"ARTSCH", V(artsch)}, {"LPREIS", V(lpreis, 2)}, {"PE", V(pe, 0)}, {"TKZ1", V(tkz)},
                       {"MIN", V(min, 3)},    {"RG", V("R1")},          {"KG", V("K1")},  {"ME", V("St")}};
        };
        makeCatalogueTable(veq, "ARTIKEL",
                           {article("GRP", 0, 1, " ", 0), article("ROHR", 250, 100, " ", 6),
                            article("MONTAGE", 0, 1, "L", 30), article("MUFFE", 10, 1, " ", 2)});
        makeCatalogueTable(veq, "GRUPPART",
                           {{{"ARTSCH", V("GRP")}, {"GRMIN", V(45.0, 0)}, {"ART1", V("ROHR")}, {"MENGE1", V(3.0, 2)},
                             {"ART2", V("MONTAGE")}, {"MENGE2", V(1.0, 2)}, {"ART3", V("#")},
                             {"ART5", V("MUFFE")}, {"MENGE5", V(2.0, 2)}, {"ART6", V("FEHLT")}}});
        makeCatalogueTable(veq, "RG", {{{"RG", V("R1")}, {"RGSATZ", V(0.6, 2)}}});
        makeCatalogueTable(veq, "KG", {{{"KG", V("K1")}, {"KGSATZ", V(1.5, 2)}}});
        g<FirmSettings>().runddf = "N";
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
    v.aposdf = 1000;
    v.mengedf = 2;
    v.teildf = "1";
    EXPECT_EQ(readGroupArticle(v, "GRP", "J"), "Nicht im Artikelstamm: FEHLT");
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
    EXPECT_EQ(qty[1], 3);
    EXPECT_EQ(qty[4], 2);  // the wage member counts per group
    EXPECT_DOUBLE_EQ(prices[1], 2.25);
    doc().goTop();
    EXPECT_DOUBLE_EQ(doc().fieldGet("LOHN").number(), 36);
}

TEST_F(GroupReadInTest, MembersCloseUpToTheNextLineOrMoveIt) {
    struct Case {
        double next;
        std::vector<double> after;
    };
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

TEST_F(GroupReadInTest, NoCompositionChangesNothing) {
    offer({line(1000, "SOLO")});
    doc().goTop();
    EditorRequests r;
    Vormaske v(area::DOCUMENT, r);
    v.aposdf = 1000;
    EXPECT_EQ(readGroupArticle(v, "SOLO", "N"), "Keine Zusammensetzung für Gruppenartikel SOLO");
    EXPECT_EQ(lineNumbers(), (std::vector<double>{1000}));
}

}  // namespace
}  // namespace veq::test
