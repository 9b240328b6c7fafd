#include "frame/pfaderf.h"

#include <filesystem>
#include <memory>

#include "common/drives.h"
#include "common/help.h"
#include "common/nbox.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "frame/pfadein.h"
#include "lookup/perssuches.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "ui/workarea_source.h"
#include "xb/text.h"

namespace veq {

namespace {

dbf::WorkArea& pfadArea() { return dbf::workspace().area(area::XPFADE); }

std::string pfadText(std::string_view f) {
    dbf::WorkArea& a = pfadArea();
    if (!a.used() || a.eof()) return {};
    return a.fieldGet(f).text();
}

// The search box of the browse; a confirmed search switches soft seek off again.
void suche(Pfaderf& st) {
    st.softseek = true;
    perssuches();
    if (!g<DialogState>().esca) st.softseek = false;
}

// The folder of a table's file in the system's form, with its final backslash.
std::string systemFolder(const std::string& nativeFile) {
    std::string folder = os::systemName(std::filesystem::path(nativeFile).parent_path().string());
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

}  // namespace

int MyHandlerPFWahl(const ui::Event& e, ui::Dialog& d, ui::Item*, Pfaderf& st) {
    if (e.kind != ui::KeyboardEvent) return 1;
    if (e.mp1 == ui::key::Enter) return 6;
    if (e.mp1 == ui::key::Esc) {
        g<DialogState>().esca = true;
        return 5;
    }
    if (e.mp1 == ui::key::F1) {
        helpme();
        return 1;
    }
    if (ui::key::isChar(e.mp1) && (e.mp1 == 'S' || e.mp1 == 's')) {
        suche(st);
        d.redraw();
    }
    return 1;
}

bool pfadwahl(Pfaderf& st) {
    ui::clearTypeAhead();
    st.softseek = true;
    g<Session>().suchstring = std::string();
    g<DialogState>().wnr = "H0881";
    g<Session>().browsetitel = "Auswahl der Anwendungsgruppe";
    g<DialogState>().esca = false;
    dbf::WorkArea& a = dbf::workspace().current();
    g<Session>().stype = "C";

    ui::GetList list;
    list.text(1, 5, g<Session>().browsetitel).withFont(g<Workstation>().textfont1).withColours(g<Workstation>().color1, std::nullopt);
    list.text(g<Workstation>().frow, g<Workstation>().fcol, g<DialogState>().wnr).withFont(g<Workstation>().textfont1);
    auto source = std::make_shared<ui::WorkAreaSource>(a);
    source->addField("Pfadgruppe", "ANWENDUNG", 8);
    source->addField("Verzeichnis", "PFAD", 40);
    list.browse(3, 0, g<Workstation>().wcol * g<Workstation>().wx + g<Workstation>().wx1, (g<Workstation>().wrow - 6) * g<Workstation>().wy + g<Workstation>().wy1, source)
        .withId("oBrowse")
        .withFont(g<Workstation>().tabfont)
        .withColours(g<Workstation>().color7, g<Workstation>().color8);
    const double row = g<Workstation>().wrow - 2;
    list.button(row, 0, "OK", ui::ends(6), g<Workstation>().button1, 1);
    list.button(row, g<Workstation>().button1 + 3, "Abbruch", [](ui::Dialog& d) {
        g<DialogState>().esca = true;
        d.end(5);
    }, g<Workstation>().button1, 1);
    list.button(row, 2 * (g<Workstation>().button1 + 3), "S Suche", [&st](ui::Dialog& d) {
        suche(st);
        d.redraw();
    }, g<Workstation>().button1, 1);
    list.button(row, 3 * (g<Workstation>().button1 + 3), "F1 Hilfe", [](ui::Dialog&) { helpme(); }, g<Workstation>().button1, 1);

    ui::ReadOptions o = dialogOptions();
    o.reference = "oBrowse";
    o.handler = [&st](const ui::Event& e, ui::Dialog& d, ui::Item* b) { return MyHandlerPFWahl(e, d, b, st); };
    o.start = [](ui::Dialog& d) {
        if (ui::Item* b = d.item("oBrowse")) {
            d.redraw();
            d.setFocus(*b);
        }
    };
    if (!ui::read(list, g<DialogState>().titelzeile, o)) {
        g<DialogState>().esca = true;
        return false;
    }
    st.softseek = false;
    return true;
}

bool pfadsuche(Pfaderf& st) {
    dbf::WorkArea& a = dbf::workspace().current();
    const bool blank = xb::alltrim(st.anwdf).empty();
    const bool found = !blank && a.seek(xb::Value(xb::padr(xb::upper(st.anwdf), 8)), st.softseek);
    if (found) {
        st.pfaddf = xb::padr(pfadText("PFAD"), 40);
        return true;
    }
    if (blank) a.goTop();
    else if (!st.softseek) a.goTo(a.recCount() + 1);
    pfadwahl(st);
    st.pfaddf = xb::padr(pfadText("PFAD"), 40);
    st.anwdf = xb::padr(pfadText("ANWENDUNG"), 8);
    return true;
}

void pfaderf() {
    auto& ws = dbf::workspace();
    g<Workstation>().w_rahmtext1 = "Erfassung oder Korrektur von Pfaden";
    g<Workstation>().w_rahmtext2 = "Pfade bitte nur nach Rücksprache mit VEQ ändern";
    Pfaderf st;
    ws.select(area::XPFADE);
    if (!pfadopen()) {
        pfadArea().close();
        return;
    }
    // The table the editor changes is the one it re-indexes and re-reads at the end.
    const std::string table = pfadArea().alias();
    const std::string folder = systemFolder(pfadArea().path());
    st.softseek = true;

    while (st.antwort == "J") {
        st.anwdf = std::string(8, ' ');
        st.pfaddf = std::string(40, ' ');
        g<DialogState>().wnr = "H0880";
        fhelp(g<DialogState>().wnr);
        g<DialogState>().titelzeile = "Bearbeitung von Pfaden";

        ui::GetList list;
        list.text(2, 5, g<Workstation>().w_rahmtext1 + "      ").withFont(g<Workstation>().textfont1).withColours(g<Workstation>().color1, g<Workstation>().color2);
        list.text(3, 5, g<Workstation>().w_rahmtext2 + "      ").withFont(g<Workstation>().textfont1).withColours(g<Workstation>().color1, g<Workstation>().color2);
        list.text(4, 5, g<Workstation>().w_rahmtext3 + "      ").withFont(g<Workstation>().textfont1).withColours(g<Workstation>().color1, g<Workstation>().color2);
        list.text(g<Workstation>().frow, g<Workstation>().fcol, g<DialogState>().wnr).withFont(g<Workstation>().textfont1);
        list.text(7, 5, "Anwendungsgruppe");
        list.get(7 + g<Workstation>().hz, 30, ui::anchor(st.anwdf, "anwdf"), "!!!!!!!!").withValid([&st]() {
            pfadsuche(st);
            return true;
        });
        list.text(8.5, 5, "Pfad");
        list.get(8.5 + g<Workstation>().hz, 30, ui::anchor(st.pfaddf, "pfaddf"), std::string(40, '!'));
        const double row = g<Workstation>().wrow - 1 - g<Workstation>().vv;
        // OK leaves `esca` as a cancel in the browse left it: that entry counts as cancelled.
        list.button(row, 0, "OK", ui::ends(6), g<Workstation>().button1, 1);
        list.button(row, g<Workstation>().button1 + 3, "Abbruch", ui::ends(5), g<Workstation>().button1, 1);
        g<DialogState>().esca = false;
        if (!ReadGuiPGDN(list, g<DialogState>().titelzeile) || g<DialogState>().esca) {
            g<DialogState>().esca = true;
            return;
        }
        g<DialogState>().esca = false;
        dbf::WorkArea& a = ws.select(area::XPFADE);
        if (!xb::alltrim(st.anwdf).empty() && a.seek(xb::Value(xb::padr(xb::upper(st.anwdf), 8))) && reclock()) {
            a.fieldPut("PFAD", xb::Value(st.pfaddf));
            a.commit();
        }

        g<DialogState>().wnr = "H0882";
        ui::GetList frage;
        frage.text(g<Workstation>().frow, g<Workstation>().fcol, g<DialogState>().wnr).withFont(g<Workstation>().textfont1);
        frage.text(3, 5, "Noch eine Eingabe J/N");
        frage.get(3 + g<Workstation>().hz, 40, ui::anchor(st.antwort, "antwort"), "!").withValid([&st] {
            return st.antwort == "J" || st.antwort == "N";
        });
        if (!ReadGui(frage, g<DialogState>().titelzeile) || g<DialogState>().esca) {
            g<DialogState>().esca = true;
            st.antwort = "N";
        }
    }

    pfadArea().close();
    ws.select(area::XPFADE);
    if (netopen(table, "E", 1, g<Network>().netdf, folder, {table})) {
        pfadArea().reindex();
    } else {
        // Another workstation has the table open: the folders are read all the same.
        ws.select(area::XPFADE);
        netopen(table, "S", 1, g<Network>().netdf, folder, {table});
    }
    if (pfadArea().used()) pfadeinlese();
    pfadArea().close();
}

}  // namespace veq
