#include "editor/vorerf1.h"

#include "common/format.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

std::string dokumentname(std::string_view vor, double nummer) {
    return std::string(vor) + wholeNumberRounded(nummer);
}

void vorerf1() {
    dbf::Workspace& ws = dbf::workspace();
    const std::string vordf2 = dokumentname(g<DocumentContext>().vor, g<Session>().nummerdf);
    const std::string vordff = g<Session>().uverz + vordf2 + ".DBF";

    ws.select(area::DOCUMENT).close();
    ws.select(area::DOCUMENT);

    if (!os::isFile(vordff)) {
        g<DialogState>().wnr = "H10014    ";
        ui::GetList gl;
        gl.text(1, 60, g<DialogState>().wnr);
        gl.text(3, 5, "Datei muß erst angelegt werden (Stammenü - Auftragsstammdaten)");
        gl.button(5, 1, "OK", ui::ends(6), 12, 1).withFont(g<Workstation>().textfont1);
        g<DialogState>().esca = true;
        ReadGuiPGDN(gl, g<DialogState>().titelzeile);
        g<DialogState>().esca = true;
        return;
    }

    g<DialogState>().esca = false;
    const bool opened = netopen(vordf2, "E", 1, static_cast<int>(g<Network>().netdf), g<Session>().uverz, {vordf2}, "H");
    if (!opened || g<DialogState>().esca) {
        g<DialogState>().esca = true;
        return;
    }
    dbf::WorkArea& doc = ws.current();
    // The pack builds the indexes of the packed table as it switches to it. A document
    // without records whose index names none (a new job's list, just made) is left as
    // it is: rewriting it would only cost the user its syncs.
    if (doc.recCount() > 0 || doc.keyCount() > 0) doc.pack();
    doc.goTop();

    dbf::WorkArea& vordat = ws.select(area::VORDAT);
    xb::Value persnr;
    if (vordat.used()) {
        recordOfNumber(vordat, kJobNumber, g<Session>().nummerdf);
        if (!vordat.eof() && vordat.hasField("PERSNR")) persnr = vordat.fieldGet("PERSNR");
    }
    dbf::WorkArea& persdat = ws.select(area::PERSDAT);
    if (persdat.used()) {
        persdat.setOrder(1);
        recordOfNumber(persdat, kCustomerNumber, persnr.isText() ? xb::val(persnr.text()).value : 0.0);
    }
}

}  // namespace veq
