/*
 * Shows the interface menu and runs the function belonging to the digit typed. interfaceItems
 * supplies both the printed lines and the lookup after the dialog, so the two stay in step as long
 * as both get the same withIds. The chosen function is called by name through callOrSignal.
 * Afterwards the document area is selected again and put on its first line, whether something ran
 * or not.
 */
#include "editor/keysinterface.h"

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/keys.h"
#include "editor/linefields.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/folders.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

std::vector<InterfaceItem> interfaceItems(bool withIds) {
    std::vector<InterfaceItem> items = {
        {"(1) Artikelliste   ", '1', "digisueber"},
        {"(2) Sanitärliste   ", '2', "gisueber"},
        {"(3) Badplanung     ", '3', "badplan"},
        {"(4) Gaeb         ", '4', "gaebein"},
        {"(5) Export GAEB D84       ", '5', "gaebaus84"},
        {"(6) Gaeb 2000    ", '6', "gaeb2000"},
        {"(7) UGL          ", '7', "uglueber"},
        {"(8) Export GAEB D82    ", '8', "gaebaus82"},
    };
    if (withIds) items.push_back({"(9) Export IDS   ", '9', "ids"});
    return items;
}

bool keyshf1(Vormaske& v) {
    DialogState& ds = g<DialogState>();
    const Workstation& w = g<Workstation>();
    const std::string drive = xb::alltrim(g<Network>().plwdf);
    // The export folder on the program's drive, not on whichever drive is current.
    g<Folders>().idspfad = (drive.empty() ? "" : drive + ":") + "\\veq\\ids\\";
    ds.titelzeile = "Auswahl der Schnittstelle      ";
    ds.wnr = "H1996    ";
    std::string uebers = " ";
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    byLineNumber(doc);
    ds.esca = false;
    // fieldex looks at the current table, so the document has to be selected before this.
    const bool withIds = fieldex("IDS");
    // The ninth item moves everything below the list down one row: eight items end at row 11.5
    // with the prompt at 13.5, nine end at 12.5 with the prompt at 14.5.
    const double x = withIds ? 1 : 0;

    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 6, "Vorhandene Übergabeschnittstellen" + xb::space(27));
    double row = 4.5;
    for (const InterfaceItem& item : interfaceItems(withIds)) {
        gl.text(row, 6, item.label);
        row += 1;
    }
    gl.text(13.5 + x, 6, "Schnittstelle wählen  ");
    gl.get(13.5 + x + w.hz, 27, ui::anchor(uebers, "uebers"), "X");
    gl.button(16 + x, 6, "Abbruch", ui::ends(ui::Cancelled), w.button1, 1).withFont(w.textfont1);
    // A digit typed before the menu was cancelled runs nothing.
    const bool confirmed = ReadGuiPGDN(gl, ds.titelzeile) && !ds.esca;
    ds.esca = false;
    const char choice = uebers.empty() ? ' ' : uebers[0];
    if (confirmed) {
        // Item 9 is not in the list without the field IDS, so the lookup below would pass over it
        // silently; the message tells the user why. Other unknown characters match no item and run
        // nothing.
        if (choice == '9' && !withIds) {
            ds.wnr = "W9999";
            g<Messages>().msg1 = "Der Auftrag ist nicht für die Bearbeitung vorbereitet    ";
            nbox(g<Messages>().wz, ds.wnr, 1, {g<Messages>().msg1});
        }
        for (const InterfaceItem& item : interfaceItems(withIds))
            if (item.choice == choice) {
                if (choice == '4') ds.wnr = g<DocumentContext>().vwnr[33];
                callOrSignal(item.command);
                break;
            }
    }
    dbf::WorkArea& after = dbf::workspace().select(v.vorselect);
    if (after.used()) after.goTop();
    v.requests.vueber = false;
    return false;
}

}  // namespace veq
