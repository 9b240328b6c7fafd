/*
 * Prepares a letter to a customer from a template: settles the template's name, by default or
 * through a dialog, checks it and the customer's record, then passes both on to uebergabe. The
 * customer is the record the PERSDAT area already stands on, since nothing here searches for it;
 * the caller must have positioned that area.
 */
#include "editor/actalto.h"

#include "common/nbox.h"
#include "common/uebergabe.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/messages.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

bool actaltO() {
    dbf::Workspace& ws = dbf::workspace();
    const int vorselect = static_cast<int>(g<DocumentContext>().vorselect);
    // Must come before the select below, because it works on whichever area is current on entry.
    byLineNumber(ws.current());
    dbf::WorkArea& customer = ws.select(area::PERSDAT);
    g<Session>().ansi = "J";
    // The seven letters are filled up with blanks to 14, leaving room for a longer name; the
    // blanks come off again before the check and the hand-over.
    std::string dokdatei = xb::padr("adresse", 14);
    if (xb::eq(xb::rtrim(g<FirmSettings>().docvor), "J")) {
        ui::GetList gl;
        gl.text(1, 60, g<DialogState>().wnr);
        gl.text(3, 5, "Vorlagedatei");
        gl.get(3 + g<Workstation>().hz, 15, ui::anchor(dokdatei, "dokdatei"));
        ReadGui(gl, g<DialogState>().titelzeile);
    }
    const std::string name = xb::alltrim(dokdatei);
    // Without the job's customer the hand-over would take whichever address the job
    // number happens to find; without a name there is no template to copy.
    if (!customer.used() || customer.eof()) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Keine Adressensätze in der Adressdatenbank"});
    } else if (name.empty()) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Keine Vorlagedatei angegeben"});
    } else {
        Uebergabe v;
        v.dokdatei = name;
        uebergabe(name + ".doc", "E", g<DialogState>().wnr, v);
    }
    ws.select(vorselect);
    return true;
}

}  // namespace veq
