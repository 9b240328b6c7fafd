// The article browse on the Qt front end: the window opens over the article master
// offscreen, collects with F8 and takes the row the user moves to.
#include <gtest/gtest.h>

#include "data/masterset.h"
#include "data/netfunkt.h"
#include "lookup/artbrowse.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "ui/keys.h"
#include "ui_qt/qt_fixture.h"
#include "xb/text.h"

namespace veq {
namespace {

TEST(QtArticleBrowse, TheBrowseCollectsAndTakesTheRowMovedTo) {
    test::Installation inst;
    test::makeMasterSet(inst.root() / "f");
    test::makeCatalogueTable(inst.folder("VEQ"), "ARTIKEL",
                             {{{"ARTSCH", xb::Value("DOSE1")}, {"LIEFERER", xb::Value("GR")}},
                              {{"ARTSCH", xb::Value("KAB100")}, {"LIEFERER", xb::Value("AB")}}});
    ASSERT_TRUE(datopen("S").ok);
    dbf::WorkArea& art = dbf::workspace().select(1);
    art.setOrder(1);
    art.goTop();
    g<DialogState>().titelzeile = "Artikelsuche";

    uiqt::QtBackend be;
    qttest::whenRunning(be, [](uiqt::DialogView& v) {
        v.key(ui::key::Down);
        v.key(ui::key::fn(8));
        v.key(ui::key::Enter);
    });
    EXPECT_TRUE(artbrowse(2));
    EXPECT_EQ(xb::rtrim(g<DialogState>().artsuchdf), "KAB100");
    EXPECT_EQ(g<ArticleSearch>().wahlvar, 1);
}

}  // namespace
}  // namespace veq
