// The value mask and the picture of a line on the screen.
#include <QImage>
#include <QLabel>
#include <QTest>

#include <filesystem>

#include "editor/bilddatei.h"
#include "pricing_fixture.h"
#include "qt_fixture.h"

namespace veq::test {
namespace {

// lineFor with correction false leaves the line's own ARTSCH blank and hands the key over in
// docState.artschdf, so the mask prices a new article here.
TEST_F(PricingTest, OnTheScreenTheMaskIsConfirmedWithPageDown) {
    lineFor("NYM3X1.5", false);
    uiqt::QtBackend be;
    std::string title;
    // The key press is set up before the call because vormask4 returns once the mask has been
    // closed.
    qttest::whenRunning(be, [&](uiqt::DialogView& v) {
        title = v.dialog().title();
        QTest::keyClick(v.focusWidget(), Qt::Key_PageDown);
    });
    ASSERT_TRUE(vormask4());
    EXPECT_EQ(title, "Werte");
    EXPECT_FALSE(g<DialogState>().esca);
    // Net price 60 times the factor 1.5 of group K1 gives 90.
    EXPECT_DOUBLE_EQ(lineNumber("BPREIS"), 90);
}

TEST_F(PricingTest, OnTheScreenTheLinesPictureIsShown) {
    std::filesystem::create_directories(driveF / "BILDER");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The file is saved as rot.jpg while the line names ROT.JPG, so the picture has to be found
    // whatever the case of its name.
    ASSERT_TRUE(image.save(QString::fromStdString((driveF / "BILDER" / "rot.jpg").string())));
    g<FirmSettings>().bildart = "J";
    g<Folders>().bildpfad = "F:\\BILDER\\";
    lineFor("NYM3X1.5", true, {{"BILD", xb::Value("F:\\BILDER\\ROT.JPG")}});
    uiqt::QtBackend be;
    bool pictureShown = false;
    qttest::whenRunning(be, [&](uiqt::DialogView& question) {
        // The question proposes J for a corrected line with a picture; the picture dialog follows.
        qttest::whenRunning(be, [&](uiqt::DialogView& v) {
            for (QLabel* l : v.findChildren<QLabel*>())
                if (!l->pixmap().isNull()) pictureShown = true;
            QTest::keyClick(v.focusWidget(), Qt::Key_Escape);
        });
        // Return opens the picture dialog, so the callback that looks at it has to be in place
        // before this key.
        QTest::keyClick(question.focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(bilddatei(true));
    EXPECT_TRUE(pictureShown);
    EXPECT_EQ(lineText("BILD"), "F:\\BILDER\\ROT.JPG");
}

}  // namespace
}  // namespace veq::test
