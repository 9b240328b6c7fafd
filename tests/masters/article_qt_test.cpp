// The article entry's dialogs on the Qt front end (offscreen): the key dialog, the
// material and the wage dialog shown and left.
#include "masters/article_fixture.h"
#include "masters/artierfa.h"
#include "masters/artierfl.h"
#include "ui_qt/qt_fixture.h"

namespace veq::test {
namespace {

class ArticleQt : public ArticleTest {
protected:
    uiqt::QtBackend backend;

    // The dialog of the article at `recno` shown on the screen and left with Esc;
    // answers its title.
    template <class Dialog>
    std::string shown(std::uint32_t recno, Dialog dialog) {
        dbf::WorkArea& art = ws.select(area::ARTIKEL);
        art.goTo(recno);
        EXPECT_TRUE(art.lockRecord());
        ArticleValues m;
        m.recno = recno;
        m.satz.load(art);
        m.pmindf = m.pmindfx = 0.75;
        std::string title;
        qttest::whenRunning(backend, [&title](uiqt::DialogView& v) {
            title = v.dialog().title();
            v.key(ui::key::Esc);
        });
        dialog(m);
        art.unlock();
        return title;
    }
};

TEST_F(ArticleQt, MaterialAndWageDialogsShowAndLeave) {
    const auto before = article("SO", "NYM3X1,5");
    EXPECT_EQ(shown(1, artierfa), "Bearbeitung eines Artikeldatensatzes");
    EXPECT_EQ(shown(3, artierfL), "Bearbeitung eines Lohnartikeldatensatzes");
    EXPECT_EQ(article("SO", "NYM3X1,5"), before);
}

}  // namespace
}  // namespace veq::test
