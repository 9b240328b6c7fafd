// The job browse on the Qt front end (offscreen): it opens over the job master and a job
// is picked with the keyboard, its offer then open in the document's work area.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QAbstractButton>

#include "data/masterset.h"
#include "jobs/aufsuch.h"
#include "jobs/vdaterf.h"
#include "state/dialogstate.h"
#include "job_fixture.h"
#include "ui/keys.h"
#include "ui_qt/qt_fixture.h"
#include "state/dialogstate.h"
#include "state/session.h"
#include "support/seekpass.h"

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

// The job master entry's three windows on the screen: the number, the customer and the
// main dialog with its register and addresses, each confirmed with its OK button; the
// new job's list then opens in the document editor, which is closed.
TEST_F(QtAufsuch, TheJobMasterEntryRunsThroughItsWindows) {
    test::makeMasterSet(inst.root() / "f", false);
    kindFolders();
    test::makeCatalogueTable(stamm, "FIKONST1", {{{"VNR", xb::Value(10001, 0)}}});
    test::makeCatalogueTable(stamm, "FIKONST7", {{{"V708", xb::Value("J")}}});
    test::makeCatalogueTable(stamm, "FIKONST2", {{{"FIKO9", xb::Value("J")}}});
    makeJobs({{10001, "1", "MEIER", "Dach", day(1, 2, 2024), "J"}},
             {{{"PERSNR", xb::Value("1")}, {"KURZNAME", xb::Value("MEIER")}}});
    std::vector<std::string> titles;
    std::string editorJob;
    // Each new window as it comes up: its help id noted, the customer typed, OK pressed.
    // A window is known by a guarded pointer, not by its address: the next window may be
    // made where the last one lay, and would then pass for one already handled.
    QPointer<uiqt::DialogView> handled;
    int ticks = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        uiqt::DialogView* v = be.running();
        // A window that does not end within seconds is closed, so the test cannot hang.
        if (v && ++ticks > 250) v->close();
        if (!v || v == handled) return;
        ticks = 0;
        handled = v;
        ui::Dialog& d = v->dialog();
        if (d.item("obrowse")) {  // the editor's line browse
            editorJob = ws.area(area::DOCUMENT).alias();
            v->close();
            return;
        }
        titles.push_back(d.helpId());
        for (ui::Item& it : d.items())
            if (d.helpId() == "H0702" && it.anchor && it.anchor->name() == "persnrsuch" && d.setFocus(it)) {
                d.key('1');
                v->sync();
            }
        for (ui::Item& it : d.items())
            if (it.kind == ui::ItemKind::Button && it.caption == "OK") {
                if (auto* button = qobject_cast<QAbstractButton*>(v->widgetOf(it.id))) button->click();
                break;
            }
    });
    poll.start(20);
    vdaterf9();
    EXPECT_EQ(titles, (std::vector<std::string>{"H0700", "H0702", "H0703"}));
    EXPECT_EQ(editorJob, "V10002");
    EXPECT_FALSE(g<DialogState>().esca);
    jobs().setOrder(1);
    EXPECT_TRUE(jobs().seek(testsupport::seekPass(), xb::Value(10002)));
    EXPECT_EQ(xb::rtrim(jobs().fieldGet("KURZNAME").text()), "MEIER");
}

}  // namespace
}  // namespace veq
