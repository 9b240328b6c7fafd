// The line browse on the Qt front end: the window opens over the document offscreen and
// takes the line the user moves to.
#include <gtest/gtest.h>

#include "lookup/suchdb.h"
#include "state/pickers.h"
#include "picker_fixture.h"
#include "ui/keys.h"
#include "ui_qt/qt_fixture.h"

namespace veq {
namespace {

TEST(QtPickers, TheLineBrowseTakesTheLineMovedTo) {
    test::Installation inst;
    const auto ang = inst.folder("ANG");
    std::vector<testsupport::NamedRow> lines;
    for (int apos : {300, 100, 200}) lines.push_back({{"APOS", xb::Value(apos, 0)}});
    testsupport::makeTableByName(ang / "A1.dbf", SATZAUF(40), lines);
    dbf::WorkArea& doc = dbf::workspace().select(8);
    doc.open((ang / "A1.dbf").string(), "A1");
    doc.createIndex((ang / "A1.ntx").string(), "APOS");

    uiqt::QtBackend be;
    qttest::whenRunning(be, [](uiqt::DialogView& v) {
        v.key(ui::key::Down);
        v.key(ui::key::Enter);
    });
    const LineChoice choice = suchdb(0, 8);
    EXPECT_EQ(choice.outcome, LineChoice::Outcome::Chosen);
    EXPECT_EQ(choice.line, 200);
    EXPECT_EQ(g<PickerState>().aposneu, 210);
}

}  // namespace
}  // namespace veq
