#include "masters/formdel.h"

#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "masters/formkatalog.h"
#include "masters/formsuche.h"
#include "masters/sharedtable.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

// The deletion dialog; false when it was cancelled.
bool deletionDialog(std::string& kd_formular, std::string& formularname, std::string& antwort2) {
    const Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    ui::GetList list;
    frameTop(list);
    list.text(10, 5, "Formular");
    list.get(10 + w.hz, 25, ui::anchor(kd_formular, "kd_formular"), "!!!!!!!!!!").withValid([&] {
        const FormPick p = formsuche("noname", "X", kd_formular, "X");
        if (p.outcome == FormPick::Outcome::Chosen) {
            kd_formular = xb::padr(p.name, 10);
            formularname = p.description;
        }
        if (ui::Dialog* dlg = ui::runningDialog()) {
            if (ui::Item* it = dlg->item("formularname")) it->caption = formularname;
            dlg->refresh();
            dlg->redraw();
        }
        return true;
    });
    list.text(10, 50, formularname).withId("formularname");
    list.text(11.5, 5, "Soll auch die Formulardatei gelöscht werden");
    list.get(11.5 + w.hz, 50, ui::anchor(antwort2, "antwort2"), "!").withValid(oneOf(antwort2, "JN"));
    frameButtons(list);
    return ReadGui(list, ds.titelzeile) && !ds.esca;
}

// The form file of a deleted entry, and what became of it.
void deleteFormFile(const std::string& name) {
    const std::string file = formFile(name);
    g<DialogState>().wnr = "H0993";
    if (!os::isFile(file)) {
        tell("H0993", {"das Formular " + name + " ist nicht vorhanden"});
        return;
    }
    os::deleteFile(file);
    tell("H0993", {"das Formular " + name + (os::isFile(file) ? " wurde nicht gelöscht" : " wurde gelöscht")});
}

}  // namespace

void formdel() {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    std::string antwort = "J", antwort2 = "J";
    if (!openFormCatalogue()) return;
    dbf::WorkArea& cat = dbf::workspace().area(area::RRWFORM);
    while (xb::alltrim(antwort) == "J") {
        w.w_rahmtext1 = "Löschung eines Formulars aus der Formularliste";
        w.w_rahmtext2 = "   ";
        ds.wnr = "H0990";
        std::string kd_formular(10, ' '), formularname(31, ' ');
        if (!deletionDialog(kd_formular, formularname, antwort2)) {
            ds.esca = true;
            return;
        }
        const std::string name = formName(kd_formular);
        // A typed name becomes a file name: one that reaches into other folders is none.
        if (!name.empty() && !plainFormName(name)) {
            tell("H0990", {"der Name " + name + " ist kein Formularname (kein /, \\ oder ..)"});
            continue;
        }
        dbf::workspace().select(area::RRWFORM);
        if (!seekForm(cat, name)) {
            tell("H0990", {"das Formular " + name + " ist nicht in der Formularliste"});
            continue;
        }
        const std::string stored = xb::alltrim(fieldText(cat, "FORMULAR"));
        if (lockEntry()) {
            cat.deleteRecord();
            unlocke();
            if (xb::alltrim(antwort2) == "J") deleteFormFile(stored);
        } else {
            tell("H0990", {"das Formular " + stored + " wird an einem anderen Arbeitsplatz bearbeitet und wurde nicht gelöscht"});
        }
        ds.wnr = "H0992";
        if (!askAgain(antwort, "Noch eine Löschung", 3 + w.hz, 40, ds.titelzeile) || ds.esca) {
            ds.esca = true;
            return;
        }
    }
}

}  // namespace veq
