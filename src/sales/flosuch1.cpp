/*
 * Passes a text-block key that is on file or is a default name, and otherwise runs a one-field
 * dialog to choose a block. The text-block table itself carries the choice: the field's validation
 * opens the picker on it, and the record it stands on after the dialog supplies the form name.
 * Cancelling, finding no table or ending past the last record is reported through `esca`, not
 * through the return value.
 */
#include "sales/flosuch1.h"

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/flowahl.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/serviceorder.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

// The text blocks in area 20, opened shared when no form printout holds them; false
// (told) when the service program has none.
dbf::WorkArea* bausteine() {
    // Selecting comes first, so area 20 is current on each return, also when the table was already
    // open.
    dbf::WorkArea& a = dbf::workspace().select(area::KDBAUST);
    if (a.used()) return &a;
    const Folders& f = g<Folders>();
    if (!os::isFile(f.kdpfad + "kdbaust.dbf") || !os::isFile(f.kdpfad + "kdbaust.ntx")) {
        g<DialogState>().wnr = "H2901";
        nbox(g<Messages>().wz, "H2901", 1, {"KD-Bausteine nicht installiert"});
        return nullptr;
    }
    if (!netopen("kdbaust", "S", 1, static_cast<int>(g<Network>().netdf), f.kdpfad, {"kdbaust"}) || !a.used())
        return nullptr;
    return &a;
}

}  // namespace

bool flosuch1(std::string wgdf) {
    DialogState& ds = g<DialogState>();
    dbf::WorkArea* tabelle = bausteine();
    if (!tabelle) {
        ds.esca = true;
        return true;
    }
    dbf::WorkArea& a = *tabelle;
    // The seek runs before the test, so a key found also leaves the table standing on its block.
    const bool gefunden = a.seek(xb::Value(wgdf));
    if (!xb::alltrim(wgdf).empty() && (gefunden || xb::eq(wgdf, "STANDARD") || xb::eq(wgdf, "ST"))) return true;

    ds.wnr = "H2942   ";
    std::string suche = xb::padr(xb::alltrim(wgdf), 10);
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Suche Textbaustein");
    gl.get(3 + g<Workstation>().hz, 25, ui::anchor(suche, "wgdf"), "!!!!!!!!!!").withValid([&a, &suche] {
        // The picker opens on the first block from the key typed on.
        const std::string key = xb::alltrim(suche);
        if (!key.empty()) a.seek(xb::Value(key), true);
        // A key beyond the last block leaves the soft seek at the end of the table, so the picker
        // starts at the top instead.
        if (a.eof()) a.goTop();
        g<DocumentContext>().baudatei = a.alias();
        flowahl();
        return true;
    });
    const bool bestaetigt = ReadGui(gl, ds.titelzeile);
    // The picker and the dialog may have changed the selected area.
    dbf::workspace().select(area::KDBAUST);
    if (!bestaetigt || ds.esca || a.eof()) {
        ds.esca = true;
        return true;
    }
    // The form name comes from the record, not from the typed text, which may be only the
    // beginning of a key.
    g<ServiceOrder>().formulardf = fieldText(a, "ARTSCH");
    return true;
}

}  // namespace veq
