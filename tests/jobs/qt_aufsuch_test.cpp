// The job browse on the Qt front end (offscreen): it opens over the job master and a job
// is picked with the keyboard, its offer then open in the document's work area.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTableView>

#include "jobs/aufsuch.h"
#include "job_fixture.h"
#include "ui/keys.h"
#include "ui_qt/qt_fixture.h"
#include "state/dialogstate.h"
#include "state/session.h"

namespace veq {
namespace {

using test::day;

class QtAufsuch : public test::JobFixture {
protected:
    uiqt::QtBackend be;
};

TEST_F(QtAufsuch, OpensAndPicksAJob) {
    makeJobs({{10001, "00001", "MEIER", "Dach", day(1, 2, 2024), "J"},
              {10002, "00002", "ABEL", "Keller", day(2, 2, 2024), "D"}});
    offer(10002, true);
    jobs().setOrder(1);
    jobs().goTop();
    int rows = 0;
    std::string title;
    qttest::whenRunning(be, [&](uiqt::DialogView& v) {
        QCoreApplication::processEvents();
        title = v.windowTitle().toStdString();
        if (QTableView* t = v.tableOf("obrowse2")) rows = t->model()->rowCount();
        v.key(ui::key::Down);
        v.key(ui::key::Enter);
    });
    EXPECT_TRUE(aufsuch(std::nullopt, true));
    EXPECT_EQ(title, "Anzeige der Aufträge");
    EXPECT_EQ(rows, 2);
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(g<Session>().nummerdf, 10002);
    EXPECT_TRUE(ws.area(area::DOCUMENT).used());
}

}  // namespace
}  // namespace veq
