// The customer list and the detail window on the Qt front end (offscreen).
#include <QApplication>

#include "lookup/detail.h"
#include "lookup/lookup_fixture.h"
#include "lookup/perssuch.h"
#include "state/document.h"
#include "ui_qt/qt_fixture.h"

namespace veq::test {
namespace {

class ListQt : public LookupTest {
protected:
    uiqt::QtBackend backend;
};

TEST_F(ListQt, TheListSortsAndConfirmsOnTheScreen) {
    std::string title;
    // The callback has to be registered before the lookup is called, because perssuch() gives back
    // its result only once the window has been ended by these keys.
    qttest::whenRunning(backend, [&](uiqt::DialogView& v) {
        title = v.dialog().title();
        v.key(key::fn(4));  // by town: Aalen first
        v.key(key::Enter);
    });
    // By town the customers run Aalen, Stuttgart, Ulm, so Enter on the first row gives 10002, the
    // customer in Aalen. In number order it would be 10001.
    EXPECT_EQ(perssuch("", 2, area::PERSDAT), xb::Value("10002"));
    EXPECT_EQ(xb::alltrim(title), "Auswahl des Kunden für diese Eingabe");
}

TEST_F(ListQt, TheDetailWindowShowsAndCloses) {
    g<DocumentContext>().vor = "A";
    ws.area(area::VORDAT).goTop();
    std::string title;
    qttest::whenRunning(backend, [&](uiqt::DialogView& v) {
        title = v.dialog().title();
        v.key(key::Esc);
    });
    EXPECT_TRUE(detail());
    EXPECT_EQ(title, "Detailanzeige Kundendaten");
}

}  // namespace
}  // namespace veq::test

int main(int argc, char** argv) {
    // Qt reads the platform name when the QApplication is built, so this must come first. A
    // platform or display already set in the environment is left as it is.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty() && qgetenv("DISPLAY").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
