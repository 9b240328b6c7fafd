#include <string>

#include "editor/zielsumme.h"
#include "state/areas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/workstation.h"
#include "jobs/vdaterf1.h"
#include "masters/auftraege.h"
#include "ui/anchor.h"
#include "ui/backend.h"
#include "ui/read.h"
#include "xb/picture.h"
#include "xb/text.h"

namespace veq {

namespace {

// A text of the running dialog that a check fills.
void show(const char* id, const std::string& text) {
    ui::Dialog* d = ui::runningDialog();
    if (!d) return;
    if (ui::Item* it = d->item(id)) {
        it->caption = text;
        d->redraw();
    }
}

bool factorCheck(const char* field, double& alt) {
    JobDialog& d = jobDialog();
    const double f = d.rec.number(field);
    if (!jobFactorInRange(f)) {
        ui::backend().tone(800, 2);
        return false;
    }
    const double f1 = d.rec.number("FAKTOR1"), f2 = d.rec.number("FAKTOR2");
    d.umszeige = d.rec.number("OUMSATZ") * f1 * f2;
    alt = f;
    show("faktprodukt", xb::transform(xb::Value(f1 * f2, 4), "9.99"));
    show("umszeige", xb::transform(xb::Value(d.umszeige, 4), "999999.99"));
    return true;
}

}  // namespace

bool faktpr1() { return factorCheck("FAKTOR1", jobDialog().f1alt); }
bool faktpr2() { return factorCheck("FAKTOR2", jobDialog().f2alt); }

bool sollzeige() {
    const JobDialog& d = jobDialog();
    const double soll = d.rec.number("SUMSATZ"), ist = d.rec.number("OUMSATZ");
    if (soll * ist != 0) show("sollquote", xb::transform(xb::Value(soll / ist, 4), "9.99"));
    return true;
}

bool vauftraege() {
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& jobs = ws.area(area::VORDAT);
    const auto aktrec = static_cast<std::uint32_t>(jobs.recno());
    JobHistory h;
    h.vwnr = "H07-01";
    ws.select(area::VORDAT);
    auftraege(true, h);
    ws.select(area::VORDAT);
    jobs.goTo(aktrec);
    jobs.lockRecord();
    return true;
}

bool pminneu() {
    JobDialog& d = jobDialog();
    d.pminfidf = d.lkfikodf / 60;
    return true;
}

bool einfaktor() {
    DialogState& ds = g<DialogState>();
    JobDialog& d = jobDialog();
    if (xb::rtrim(d.rec.text("EF")) != "J") return true;
    d.kgvordf = d.rec.number("KG") == 0 ? g<FirmSettings>().kgfiko : d.rec.number("KG");
    ds.wnr = g<DocumentContext>().wnr4;
    ui::GetList list;
    list.text(1, 60, ds.wnr);
    list.text(2, 5, "Einheitlicher Zuschlagsfaktor");
    list.text(4, 5, "Zuschlagsfaktor eingeben");
    list.get(4 + g<Workstation>().hz, 31, ui::anchor(d.kgvordf, "kgvordf", 2), "9.99");
    ReadGuiTab(list, ds.titelzeile);
    d.rec.set("KG", d.kgvordf);
    return true;
}

}  // namespace veq
