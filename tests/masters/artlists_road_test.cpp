// The article lists' road from a new installation, through the menus only: the stock
// switch turned on, a supplier and two of its articles entered, its price list and stock
// list printed and read back from their PDFs, one article deleted, the assortment taken
// out, the article search finding neither, and the supplier deleted at last.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/menuframe.h"
#include "frame/script_shell.h"
#include "frame/veqmenu.h"
#include "lookup/artindex.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "support/pdftext.h"
#include "ui/headless/script.h"
#include "ui/keys.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::ScriptShell;

class ArticleListsRoad : public ::testing::Test {
protected:
    test::FrameInstallation inst;
    ActionTable saved = actionTable();

    void SetUp() override {
        actionTable() = programActions();
        resetMainWindow();
    }
    void TearDown() override {
        actionTable() = saved;
        resetMainWindow();
    }
    static std::string pdf(const std::string& name) {
        const fs::path file = fs::path(os::native(g<PrintOptions>().pdfpfad)) / (name + ".PDF");
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        return fs::is_regular_file(file) ? testsupport::pdfText(file.string()) : std::string();
    }
    // The live records of `table`, of the supplier `li` when one is given.
    static long records(const char* table, const std::string& li = {}) {
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        if (!a.open(os::native(netpath(table, g<Folders>().pfad) + ".DBF"), table, dbf::OpenMode::ReadOnly)) return -1;
        long n = 0;
        for (a.goTop(); !a.eof(); a.skip(1))
            if (!a.deleted() && (li.empty() || a.fieldGet("LIEFERER").text() == li)) ++n;
        return n;
    }
};

TEST_F(ArticleListsRoad, ASuppliersArticlesListedDeletedAndTheSupplierGone) {
    ui::headless::Script s;
    s.dialog("VEQ Auftragsbearbeitung - Startseite").key(ui::key::Enter);
    s.dialog("H0460").type("v833", "J").press("OK");
    // The supplier.
    s.dialog("H0600").type("persnrsuch", "5").press("OK");
    s.dialog("H0601").type("kurznamedf", "ROHRMANN").type("lidf", "RM").press("OK");
    s.dialog("H0604").type("antwort", "N").key(ui::key::Enter);
    // Its two articles; the first makes the product group from the picker's "~Neu".
    s.dialog("Artikelschlüssel eingeben").type("artschdf", "RM100").press("OK");
    s.dialog("H0005")
        .type("lieferdf", "RM")
        .type("wgdf", "100")
        .type("LPREIS", "100.00")
        .type("BESTAND", "5")
        .type("ARTTEXT1", "Kupferrohr 15 mm")
        .press("OK");
    s.dialog("H0011").press("~Neu");
    s.dialog("H0201").type("wgbezdf", "Rohre").press("OK");
    s.dialog("Erfassung Stammdaten Auftrag").type("antwort", "J").key(ui::key::Enter);
    s.dialog("Artikelschlüssel eingeben").type("artschdf", "RM200").press("OK");
    s.dialog("H0005")
        .type("lieferdf", "RM")
        .type("wgdf", "100")
        .type("LPREIS", "20.00")
        .type("BESTAND", "-2")
        .type("ARTTEXT1", "Winkel 15 mm")
        .press("OK");
    s.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
    // The price list on list prices with 10 % and the stock list.
    s.dialog("H0040").type("wgdf1", "RM").type("mitrab", "L").type("afaktor", "10").press("OK");
    s.message("H9001");
    s.preview("Preisliste L 5").close();
    s.dialog("H0042").type("antwort", "N").key(ui::key::Enter);
    s.dialog("H0080").type("lieferdf", "RM").press("OK");
    s.message("H9001");
    s.preview("Lagerliste L 5").close();
    s.dialog("H0081").type("antwort", "N").key(ui::key::Enter);
    // One article deleted, then the assortment.
    s.dialog("H0020").type("artschdf", "RM100").press("OK");
    s.dialog("H0021").type("antwort2", "J").press("OK");
    s.dialog("H0023").type("antwort", "N").key(ui::key::Enter);
    s.message("H0030");
    s.dialog("H0031").type("persnrsuch", "5").press("OK");
    s.dialog("H0032").type("antwort2", "J").type("rgdel", "J").press("OK");
    s.window();
    s.dialog("H0032").type("antwort", "N").key(ui::key::Enter);
    s.message("H0032");
    s.window();
    s.message("H0032");
    // The search finds neither article.
    for (const char* nr : {"RM100", "RM200"}) {
        s.dialog("H0020").type("artschdf", nr).press("OK");
        s.dialog("H0022")
            .check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("Artikel nicht gefunden"), std::string::npos) << d.dump(); })
            .type("antwort", "N")
            .press("OK");
    }
    // Nothing carries the supplier's code any more.
    s.dialog("H0620").type("persnrsuch", "5").press("OK");
    s.dialog("H0621").type("antwort2", "J").press("OK");
    s.dialog("H0623").type("antwort", "N").key(ui::key::Enter);
    ScriptShell shell;
    const std::vector<std::string> articles = {"~Stammdaten", "~Artikel"};
    auto in = [](std::vector<std::string> path, const char* item) {
        path.push_back(item);
        return path;
    };
    shell.choose = {{"~Stammdaten", "~Firmenkonstanten", "~Schalterstellungen"},
                    {"~Stammdaten", "~Liefererstammdaten", "~Korrektur/Erfassung Lieferer"},
                    in(articles, "~Artikelerfassung/ Korrektur"),
                    in(articles, "~Preisliste Artikel"),
                    in(articles, "~Bestandsliste Lagerartikel"),
                    in(articles, "~Löschungen Artikel"),
                    in(articles, "~Herausnahme Liefersortiment"),
                    in(articles, "~Löschungen Artikel"),
                    in(articles, "~Löschungen Artikel"),
                    {"~Stammdaten", "~Liefererstammdaten", "~Löschungen Liefererstammdaten"},
                    {"~Ende", "~Beenden"}};
    EXPECT_EQ(MAIN("", shell), 0);
    s.verify();
    const std::string prices = pdf("Preisliste L 5");
    for (const char* t : {"Artikelpreisliste", "Lieferer RM", "RM100", "Kupferrohr 15 mm", "100,00", "110,00",
                          "RM200", "Winkel 15 mm", "22,00", "Seite 1 von 1"})
        EXPECT_NE(prices.find(t), std::string::npos) << t << "\n" << prices;
    const std::string stock = pdf("Lagerliste L 5");
    for (const char* t : {"Bestandsliste Lagerartikel", "RM100", "5,00", "500,00", "-2,00", "-40,00",
                          "Lagerwert gesamt", "460,00", "Seite 1 von 1"})
        EXPECT_NE(stock.find(t), std::string::npos) << t << "\n" << stock;
    EXPECT_EQ(records("ARTIKEL", "RM"), 0);
    EXPECT_EQ(records("WG", "RM"), 0);  // the installation's own groups stay
}

}  // namespace
}  // namespace veq
