// The article lists' road from a new installation, through the menus only: the stock
// switch turned on, a supplier and two of its articles entered, its price list and stock
// list printed and read back from their PDFs, one article deleted, the assortment taken
// out, the article search finding neither, and the supplier deleted at last.
#include "road/road.h"

namespace veq {
namespace {

using road::Road;

class ArticleListsRoad : public Road {
protected:
    const std::vector<std::string> articles = {"~Stammdaten", "~Artikel"};
    std::vector<std::string> in(std::vector<std::string> path, const char* item) const {
        path.push_back(item);
        return path;
    }
    // The live records of `table` that carry the supplier's code.
    long ofSupplier(const char* table, const std::string& li) const {
        long n = 0;
        for (const auto& r : rows(table)) n += r.at("LIEFERER") == li;
        return n;
    }

    void supplierAndArticles() {
        user.dialog("H0460").type("v833", "J").press("OK");
        choose({"~Stammdaten", "~Firmenkonstanten", "~Schalterstellungen"});
        user.dialog("H0600").type("persnrsuch", "5").press("OK");
        user.dialog("H0601").type("kurznamedf", "ROHRMANN").type("lidf", "RM").press("OK");
        user.dialog("H0604").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Liefererstammdaten", "~Korrektur/Erfassung Lieferer"});
        // Two articles; the first makes the product group from the picker's "~Neu".
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "RM100").press("OK");
        user.dialog("H0005").type("lieferdf", "RM").type("wgdf", "100").type("LPREIS", "100.00").type("BESTAND", "5")
            .type("ARTTEXT1", "Kupferrohr 15 mm").press("OK");
        user.dialog("H0011").press("~Neu");
        user.dialog("H0201").type("wgbezdf", "Rohre").press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "J").key(ui::key::Enter);
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "RM200").press("OK");
        user.dialog("H0005").type("lieferdf", "RM").type("wgdf", "100").type("LPREIS", "20.00").type("BESTAND", "-2")
            .type("ARTTEXT1", "Winkel 15 mm").press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose(in(articles, "~Artikelerfassung/ Korrektur"));
    }
    // The price list on list prices with 10 % and the stock list.
    void lists() {
        user.dialog("H0040").type("wgdf1", "RM").type("mitrab", "L").type("afaktor", "10").press("OK");
        user.message("H9001");
        user.preview("Preisliste L 5").close();
        user.dialog("H0042").type("antwort", "N").key(ui::key::Enter);
        choose(in(articles, "~Preisliste Artikel"));
        user.dialog("H0080").type("lieferdf", "RM").press("OK");
        user.message("H9001");
        user.preview("Lagerliste L 5").close();
        user.dialog("H0081").type("antwort", "N").key(ui::key::Enter);
        choose(in(articles, "~Bestandsliste Lagerartikel"));
    }
    void deletions() {
        user.dialog("H0020").type("artschdf", "RM100").press("OK");
        user.dialog("H0021").type("antwort2", "J").press("OK");
        user.dialog("H0023").type("antwort", "N").key(ui::key::Enter);
        choose(in(articles, "~Löschungen Artikel"));
        user.dialog("H0031").type("persnrsuch", "5").press("OK");
        user.dialog("H0032").type("antwort2", "J").type("rgdel", "J").press("OK");
        user.message("H0030");
        user.window();
        user.dialog("H0032").type("antwort", "N").key(ui::key::Enter);
        user.message("H0032");
        user.window();
        user.message("H0032");
        choose(in(articles, "~Herausnahme Liefersortiment"));
        // The search finds neither article.
        for (const char* nr : {"RM100", "RM200"}) {
            user.dialog("H0020").type("artschdf", nr).press("OK");
            user.dialog("H0022")
                .check([](ui::Dialog& d) {
                    EXPECT_NE(d.dump().find("Artikel nicht gefunden"), std::string::npos) << d.dump();
                })
                .type("antwort", "N")
                .press("OK");
            choose(in(articles, "~Löschungen Artikel"));
        }
        // Nothing carries the supplier's code any more.
        user.dialog("H0620").type("persnrsuch", "5").press("OK");
        user.dialog("H0621").type("antwort2", "J").press("OK");
        user.dialog("H0623").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Liefererstammdaten", "~Löschungen Liefererstammdaten"});
    }
};

TEST_F(ArticleListsRoad, ASuppliersArticlesListedDeletedAndTheSupplierGone) {
    drive([&] {
        supplierAndArticles();
        lists();
        deletions();
    });
    expectIn(pdf("Preisliste L 5"), {"Artikelpreisliste", "Lieferer RM", "RM100", "Kupferrohr 15 mm", "100,00",
                                     "110,00", "RM200", "Winkel 15 mm", "22,00", "Seite 1 von 1"});
    expectIn(pdf("Lagerliste L 5"), {"Bestandsliste Lagerartikel", "RM100", "5,00", "500,00", "-2,00", "-40,00",
                                     "Lagerwert gesamt", "460,00", "Seite 1 von 1"});
    EXPECT_EQ(ofSupplier("ARTIKEL", "RM"), 0);
    EXPECT_EQ(ofSupplier("WG", "RM"), 0);
    EXPECT_FALSE(rows("WG").empty()) << "the installation's own groups stay";
    for (const auto& r : rows("LIEFDAT")) EXPECT_NE(r.at("LI"), "RM") << "the supplier is gone";
}

}  // namespace
}  // namespace veq
