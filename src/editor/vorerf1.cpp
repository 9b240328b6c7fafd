#include "editor/vorerf1.h"

#include "data/areas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "frame/globals.h"
#include "os/filetools.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

std::string dokumentname(std::string_view vor, double nummer) {
    return std::string(vor) + xb::alltrim(xb::str(nummer, 10, 0));
}

void vorerf1() {
    Globals& G = g();
    dbf::Workspace& ws = dbf::workspace();
    const std::string vordf2 = dokumentname(G.vor, G.nummerdf);
    const std::string vordff = G.uverz + vordf2 + ".DBF";

    ws.select(area::DOCUMENT).close();
    ws.select(area::DOCUMENT);

    if (!os::isFile(vordff)) {
        G.wnr = "H10014    ";
        ui::GetList gl;
        gl.text(1, 60, G.wnr);
        gl.text(3, 5, "Datei muß erst angelegt werden (Stammenü - Auftragsstammdaten)");
        gl.button(5, 1, "OK", ui::ends(6), 12, 1).withFont(G.textfont1);
        G.esca = true;
        ReadGuiPGDN(gl, G.titelzeile);
        G.esca = true;
        return;
    }

    G.esca = false;
    const bool opened = netopen(vordf2, "E", 1, static_cast<int>(G.netdf), G.uverz, {vordf2}, "H");
    if (!opened || G.esca) {
        G.esca = true;
        return;
    }
    dbf::WorkArea& doc = ws.current();
    doc.pack();
    doc.reindex();
    doc.goTop();

    dbf::WorkArea& vordat = ws.select(area::VORDAT);
    xb::Value persnr;
    if (vordat.used()) {
        vordat.seek(xb::Value(G.nummerdf, 0));
        if (!vordat.eof() && vordat.hasField("PERSNR")) persnr = vordat.fieldGet("PERSNR");
    }
    dbf::WorkArea& persdat = ws.select(area::PERSDAT);
    if (persdat.used()) {
        persdat.setOrder(1);
        persdat.seek(xb::Value(persnr.isText() ? xb::val(persnr.text()).value : 0.0, 0));
    }
}

}  // namespace veq
