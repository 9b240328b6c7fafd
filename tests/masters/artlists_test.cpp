// Deleting one article and taking a supplier's assortment out, on a new installation:
// the supplier asked for a number two suppliers carry, every dimension-text line of the
// chosen article gone and none of the other's, group articles refused, each cancel
// changing nothing; the assortment gone from every table after the packs, the indexes
// and the word index agreeing with the articles, a table another workstation holds
// leaving everything as it was, and the supplier deleted afterwards.
#include "masters/groups_fixture.h"

#include "../dbf/ntx_walker.h"
#include "data/workstation.h"
#include "lookup/artindex.h"
#include "masters/artdel.h"
#include "masters/lartdel.h"
#include "masters/liefdel.h"
#include "masters/supplierrefs.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

class Deletions : public GroupsTest {
protected:
    // Records of `table` with the supplier code `li` (deleted ones left out).
    static long of(const char* table, const std::string& li, const char* field = "LIEFERER") {
        long n = 0;
        for (const auto& r : all(table))
            if (r.at(field).text().starts_with(li)) ++n;
        return n;
    }
    static std::vector<std::map<std::string, xb::Value>> all(const char* table) {
        std::vector<std::map<std::string, xb::Value>> out;
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        a.open(os::native(netpath(table, g<Folders>().pfad) + ".DBF"), table, dbf::OpenMode::ReadOnly);
        for (a.goTop(); !a.eof(); a.skip(1)) {
            if (a.deleted()) continue;
            auto& row = out.emplace_back();
            for (const auto& f : a.structure()) row[f.name] = a.fieldGet(f.name);
        }
        return out;
    }
    static std::uint32_t physical(const char* table) {
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        a.open(os::native(netpath(table, g<Folders>().pfad) + ".DBF"), table, dbf::OpenMode::ReadOnly);
        return a.recCount();
    }
    static void longText(const std::string& lieferer, const std::string& ltnr) {
        put(area(area::LANGTEXT), {{"LIEFERER", xb::Value(lieferer)}, {"LTNR", xb::Value(ltnr)}});
    }
    static void supplier(const std::string& nr, const std::string& li, const std::string& name) {
        put(area(area::LIEFDAT), {{"PERSNR", xb::Value(nr)}, {"LI", xb::Value(li)}, {"KURZNAME", xb::Value(name)},
                                  {"ADR1", xb::Value(name)}});
    }
    static void groupArticle(const std::string& artsch) {
        put(area(area::ARTIKEL), {{"ARTSCH", xb::Value(artsch)}, {"LIEFERER", xb::Value(std::string("EI"))},
                                  {"GA", xb::Value(std::string("J"))}});
    }
    // Two suppliers' articles "X1", each with two dimension-text lines and a match code.
    static void twoSuppliersOfOneNumber() {
        for (const char* li : {"A1", "B2"}) {
            article({"X1", li});
            dimText(li, "X1");
            dimText(li, "X1");
            matchCode(li, "X1");
        }
    }
    void key(const std::string& artsch) { script.dialog("H0020").type("artschdf", artsch).press("OK"); }
    void whichSupplier(const std::string& li) {
        script.dialog(" Auswahl Lieferer    ").type("welief", li).press("OK");
    }
    void again(const char* helpId, const std::string& answer) {
        script.dialog(helpId).type("antwort", answer).key(ui::key::Enter);
    }
};

TEST_F(Deletions, TheChosenSuppliersArticleGoesWithAllItsLinesAndEveryPassAsks) {
    twoSuppliersOfOneNumber();
    key("X1");
    whichSupplier("B2");
    script.dialog("H0021").type("antwort2", "N").press("OK");
    again("H0023", "J");
    key("X1");
    whichSupplier("B2");  // asked again in the second pass
    script.dialog("H0021").type("antwort2", "J").press("OK");
    again("H0023", "N");
    artdel();
    script.verify();
    EXPECT_EQ(of("ARTIKEL", "B2"), 0);
    EXPECT_EQ(of("DIMTEXT", "B2"), 0);
    EXPECT_EQ(of("ARTIKELB", "B2"), 0);
    EXPECT_EQ(of("ARTIKEL", "A1"), 1);
    EXPECT_EQ(of("DIMTEXT", "A1"), 2);
    EXPECT_EQ(of("ARTIKELB", "A1"), 1);
}

TEST_F(Deletions, EachCancelAndAGroupArticleDeleteNothing) {
    twoSuppliersOfOneNumber();
    groupArticle("GR1");
    struct Case {
        const char* name;
        std::function<void()> steps;
    };
    const std::vector<Case> cases = {
        {"key dialog", [&] { script.dialog("H0020").key(ui::key::Esc); }},
        {"supplier question",
         [&] {
             key("X1");
             script.dialog(" Auswahl Lieferer    ").key(ui::key::Esc);
         }},
        {"confirmation",
         [&] {
             key("X1");
             whichSupplier("A1");
             script.dialog("H0021").type("antwort2", "J").press("Abbruch");
         }},
        {"group article",
         [&] {
             key("GR1");
             script.dialog("H0022")
                 .check([](ui::Dialog& d) {
                     EXPECT_NE(d.dump().find("Gruppenartikel hier nicht löschbar"), std::string::npos) << d.dump();
                 })
                 .type("antwort", "N")
                 .press("OK");
         }},
        {"unknown key",
         [&] {
             key("NIX");
             script.dialog("H0022")
                 .check([](ui::Dialog& d) {
                     EXPECT_NE(d.dump().find("Artikel nicht gefunden"), std::string::npos) << d.dump();
                 })
                 .type("antwort", "N")
                 .press("OK");
         }},
    };
    for (const Case& c : cases) {
        c.steps();
        artdel();
        script.verify();
        EXPECT_EQ(all("ARTIKEL").size(), 3u) << c.name;
        EXPECT_EQ(all("DIMTEXT").size(), 4u) << c.name;
        EXPECT_EQ(all("ARTIKELB").size(), 2u) << c.name;
    }
}

// The full-text search by its name, as the article search's method reaches it.
TEST_F(Deletions, TheFullTextSearchByNameWithItsSupplierFilter) {
    put(area(area::ARTIKEL), {{"ARTSCH", xb::Value(std::string("K1"))}, {"LIEFERER", xb::Value(std::string("AB"))},
                              {"ARTTEXT1", xb::Value(std::string("Kabel rot"))}});
    put(area(area::ARTIKEL), {{"ARTSCH", xb::Value(std::string("K2"))}, {"LIEFERER", xb::Value(std::string("CD"))},
                              {"ARTTEXT1", xb::Value(std::string("Kabel blau"))}});
    ArticleSearch& s = g<ArticleSearch>();
    script.window();  // the first search builds the word index
    struct Case { const char *suche1, *suche2, *lieferex; double hits; };
    for (const Case& c : std::vector<Case>{{"kabel", "", "  ", 2}, {"kabel", "", "CD", 1}, {"kabel", "rot", "  ", 1},
                                           {"nirgends", "", "  ", 0}}) {
        s.suche1 = xb::padr(c.suche1, 30);
        s.suche2 = xb::padr(c.suche2, 30);
        s.lieferex = c.lieferex;
        callAction("volltext");
        EXPECT_EQ(s.volltexttreffer, c.hits) << c.suche1 << " " << c.suche2 << " " << c.lieferex;
    }
    script.verify();
}

class AssortmentRemoval : public Deletions {
protected:
    AssortmentRemoval() {
        supplier("7", "AB", "ABEL");
        supplier("8", "CD", "CORD");
        for (const char* nr : {"K1", "K2", "K3"}) {
            article({nr, "AB", "AB10", "AB10", "001"});
            dimText("AB", nr);
            matchCode("AB", nr);
        }
        article({"K1", "CD", "CD10", "CD10", "001"});
        dimText("CD", "K1");
        matchCode("CD", "K1");
        longText("AB", "0001");
        longText("AB", "0002");
        longText("CD", "0001");
        discountGroup("AB10", 0.5);
        discountGroup("CDAB", 0.5);  // holds the code only further on
        calculationGroup("AB10", 1.2);
        productGroup("AB001", "Kabel");
        productGroup("CD001", "Kabel");
    }
    void packs() {
        script.message("H0032");
        script.window();
        script.message("H0032");
    }
    void choose(const std::string& nr) { script.dialog("H0031").type("persnrsuch", nr).press("OK"); }
    // A group article whose row `slot` names an article of a supplier.
    static void groupArticle(const std::string& nr, int slot, const std::string& art, const std::string& li) {
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        a.open(os::native(netpath("GRUPPART", g<Folders>().veqpfad) + ".DBF"), "GRUPPART");
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("ARTSCH", xb::Value(nr));
        a.fieldPut("ART" + std::to_string(slot), xb::Value(art));
        a.fieldPut("LI" + std::to_string(slot), xb::Value(li));
        a.unlock();
        a.close();
    }
    void confirm(const std::string& answer, const std::string& groups, std::string* shown = nullptr) {
        script.dialog("H0032").check([shown](ui::Dialog& d) {
            if (shown) *shown = d.dump();
        }).type("antwort2", answer).type("rgdel", groups).press("OK");
        if (answer != "J") return;
        script.message("H0030");  // the tables taken from the other workstations
        script.window();          // the walk's progress
    }
    static long abLeft() {
        return of("ARTIKEL", "AB") + of("DIMTEXT", "AB") + of("ARTIKELB", "AB") + of("LANGTEXT", "AB") +
               of("RG", "AB", "RG") + of("KG", "AB", "KG") + of("WG", "AB", "WG");
    }
    static void cdKept() {
        EXPECT_EQ(of("ARTIKEL", "CD"), 1);
        EXPECT_EQ(of("DIMTEXT", "CD"), 1);
        EXPECT_EQ(of("ARTIKELB", "CD"), 1);
        EXPECT_EQ(of("LANGTEXT", "CD"), 1);
        EXPECT_EQ(of("RG", "CD", "RG"), 1);
        EXPECT_EQ(of("WG", "CD", "WG"), 1);
    }
};

TEST_F(AssortmentRemoval, TheSupplierGoesFromEveryTableThePacksAndTheWordIndexAgree) {
    groupArticle("VERTEILER", 3, "K2", "AB");
    groupArticle("ANDERER", 1, "K1", "CD");
    const std::uint32_t rgBefore = physical("RG"), kgBefore = physical("KG");
    choose("7");
    std::string told;
    confirm("J", "J", &told);
    again("H0032", "N");
    script.message("H0032");  // the packs
    script.window();          // the word index built anew
    script.message("H0032");  // done
    lartdel();
    script.verify();
    EXPECT_EQ(abLeft(), 0);
    cdKept();
    // Packed: the records are gone from the files, and the index holds one key for each.
    EXPECT_EQ(physical("ARTIKEL"), 1u);
    EXPECT_EQ(physical("DIMTEXT"), 1u);
    EXPECT_EQ(physical("RG"), rgBefore - 1) << "the supplier's groups packed away";
    EXPECT_EQ(physical("KG"), kgBefore - 1);
    EXPECT_NE(told.find("1 Gruppenartikel nennen Artikel dieses Lieferers: VERTEILER"), std::string::npos) << told;
    const ntxtest::Walk w = ntxtest::walk(os::native(netpath("ARTLIEF", g<Folders>().pfad) + ".NTX"), true);
    EXPECT_TRUE(w.problems.empty());
    ASSERT_EQ(w.entries.size(), 1u);
    EXPECT_EQ(w.entries[0].second, 1u);
    // The word index finds the other supplier's article under its new record number.
    ASSERT_TRUE(datopen("S"));
    EXPECT_EQ(fillArttemp({"K1"}, "  "), 1);
    EXPECT_EQ(xb::rtrim(area(area::ARTTEMP).fieldGet("LIEFERER").text()), "CD");
    EXPECT_EQ(fillArttemp({"K2"}, "  "), 0);
    // Nothing carries the code any more: the supplier can go.
    EXPECT_FALSE(supplierReferences("AB").any());
}

TEST_F(AssortmentRemoval, WithoutGroupsTheGroupsStayAndARerunFinishesThem) {
    choose("7");
    confirm("J", "N");
    again("H0032", "N");
    packs();
    lartdel();
    script.verify();
    EXPECT_EQ(of("ARTIKEL", "AB") + of("DIMTEXT", "AB") + of("ARTIKELB", "AB") + of("LANGTEXT", "AB"), 0);
    EXPECT_EQ(of("RG", "AB", "RG"), 1);
    // The rerun finds the groups that are left, where the articles alone would say none.
    ASSERT_TRUE(datopen("S"));
    choose("7");
    confirm("J", "J");
    again("H0032", "N");
    packs();
    lartdel();
    script.verify();
    EXPECT_EQ(abLeft(), 0);
    cdKept();
}

TEST_F(AssortmentRemoval, ASupplierWithoutRecordsIsNamedAndNothingPacked) {
    supplier("9", "EF", "EFFE");
    // The tables stay shared: another workstation working in one of them is not asked
    // to leave it.
    const std::string file = os::native(netpath("LANGTEXT", g<Folders>().pfad) + ".DBF");
    OtherWorkstation other(OtherWorkstation::opens(file, dbf::OpenMode::Shared));
    ASSERT_TRUE(other.held());
    choose("9");
    auto& none = script.message("H0034");
    again("H0034", "N");
    script.message("H0034");
    lartdel();
    script.verify();
    EXPECT_EQ(none.lines().at(1), "Keine Artikelsätze des Lieferers EFFE in der Artikeldatei");
    EXPECT_EQ(physical("ARTIKEL"), 4u);
}

// Texts left without their articles (a run broken off after the articles) are found and
// finished, so that the supplier can go.
TEST_F(AssortmentRemoval, TextsLeftWithoutArticlesAreFoundAndRemoved) {
    supplier("9", "EF", "EFFE");
    longText("EF", "0001");
    dimText("EF", "X9");
    choose("9");
    confirm("J", "N");
    again("H0032", "N");
    packs();
    lartdel();
    script.verify();
    EXPECT_EQ(of("LANGTEXT", "EF") + of("DIMTEXT", "EF"), 0);
    EXPECT_FALSE(supplierReferences("EF").any());
    cdKept();
}

// A cancelled follow-up question after a deleting pass still packs.
TEST_F(AssortmentRemoval, ACancelAfterADeletingPassStillPacks) {
    choose("7");
    confirm("J", "N");
    script.dialog("H0032").key(ui::key::Esc);
    packs();
    lartdel();
    script.verify();
    EXPECT_EQ(physical("ARTIKEL"), 1u);
    EXPECT_EQ(physical("LANGTEXT"), 1u);
}

TEST_F(AssortmentRemoval, EachCancelDeletesNothing) {
    for (const char* at : {"supplier", "confirmation"}) {
        if (std::string(at) == "supplier") {
            script.dialog("H0031").key(ui::key::Esc);
        } else {
            choose("7");
            script.dialog("H0032").type("antwort2", "J").type("rgdel", "J").press("Abbruch");
        }
        lartdel();
        script.verify();
        EXPECT_EQ(of("ARTIKEL", "AB"), 3) << at;
        EXPECT_EQ(of("RG", "AB", "RG"), 1) << at;
        ASSERT_TRUE(datopen("S"));
    }
}

TEST_F(AssortmentRemoval, ATableAnotherWorkstationHoldsLeavesEverything) {
    const std::string file = os::native(netpath("LANGTEXT", g<Folders>().pfad) + ".DBF");
    dbf::workspace().closeAll();
    OtherWorkstation other(OtherWorkstation::opens(file, dbf::OpenMode::Shared));
    ASSERT_TRUE(other.held());
    ASSERT_TRUE(datopen("S"));
    g<Network>().netdf = 1;
    choose("7");
    script.dialog("H0032").type("antwort2", "J").type("rgdel", "J").press("OK");
    script.message("H0030");
    script.message("H9010");
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");
    script.message("H9010");
    lartdel();
    script.verify();
    EXPECT_EQ(abLeft(), 3 + 3 + 3 + 2 + 1 + 1 + 1);
    cdKept();
}

}  // namespace
}  // namespace veq::test
