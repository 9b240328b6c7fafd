// The printer master: opener, picker, name lookups and the entry dialog.
#include "print/printerf.h"

#include "common/dialogkit.h"
#include "common/help.h"
#include "common/workareas.h"
#include "data/guards.h"
#include <algorithm>
#include "common/nbox.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/perssuches.h"
#include "print/pkorval.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/workstation.h"
#include "report/output.h"
#include "tables/catalogue.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "ui/workarea_source.h"
#include "xb/text.h"
#include "state/document.h"

namespace veq {

namespace {

constexpr std::string_view kDeletedFilter = ".not. dele()";


std::string& slot(int lfd) {
    return lfd == 1 ? g<PrintOptions>().drucker1 : lfd == 2 ? g<PrintOptions>().drucker2 : g<PrintOptions>().drucker3;
}

}  // namespace

bool openDrucktab() {
    dbf::WorkArea& a = dbf::workspace().select(area::DRUCKTAB);
    if (a.used()) return true;
    const TableDef* def = findTable("DRUCKTAB");
    const std::vector<std::string> indexes = openIndexFiles(*def, "DRUCKTAB");
    g<Network>().netstatus = netopen("drucktab", "S", static_cast<int>(indexes.size()), g<Network>().netdf, g<Folders>().druckpfad, indexes);
    if (!g<Network>().netstatus || !a.used()) {
        a.close();
        return false;
    }
    return true;
}

bool druckwahl() {
    g<DialogState>().esca = false;
    KeepSelected keep;
    dbf::WorkArea& a = dbf::workspace().select(area::DRUCKTAB);
    if (a.filterText() != kDeletedFilter) a.setFilter(kDeletedFilter);
    g<DialogState>().titelzeile = "Auswahl VEQ-Drucker";
    g<DialogState>().wnr = xb::padr("H0851", 11);

    ui::GetList gl;
    gl.text(1, 3, xb::padr("Auswahlanzeige der VEQ-Drucker", 30) + "\u00a0\u00a0" + std::string(7, ' '))
        .withFont(g<Workstation>().textfont1)
        .withColours(g<Workstation>().color1, std::nullopt);
    gl.text(1, 60, g<DialogState>().wnr).withFont(g<Workstation>().textfont1);
    auto source = std::make_shared<ui::WorkAreaSource>(a);
    source->addField("VEQ-Druckername", "DRUCKNAME", 12);
    source->addField("Windows-Druckername", "EDR", 40);
    source->addField("Mail", "PDFMAIL", 4);
    source->addField("Druckerbeschreibung", "KOMPAT", 40);
    source->setRowColours(g<Workstation>().color7, g<Workstation>().color8);
    gl.browse(3, 2, g<Workstation>().wcol * g<Workstation>().wx + g<Workstation>().wx1, (g<Workstation>().wrow - 6) * g<Workstation>().wy + g<Workstation>().wy1, source).withId("oFlBrowse").withFont(g<Workstation>().tabfont);
    standardButtons(gl);
    gl.button(g<Workstation>().wrow - 1 - g<Workstation>().vv, 2 * (g<Workstation>().button1 + 3), "F1 Hilfe", [](ui::Dialog&) { helpme(); }, g<Workstation>().button1, 1)
        .withFont(g<Workstation>().textfont1);
    closingText(gl);

    ui::ReadOptions o = dialogOptions();
    o.handler = [](const ui::Event& e, ui::Dialog&, ui::Item*) {
        if (e.kind != ui::KeyboardEvent) return ui::Default;
        if (e.mp1 == ui::key::Enter) return ui::Confirmed;
        if (e.mp1 == ui::key::Esc) return ui::Cancelled;
        if (e.mp1 == ui::key::F1) {
            helpme();
            return ui::Swallow;
        }
        return ui::Default;
    };
    const bool lstatus = ui::read(gl, xb::padr("Auswahl der VEQ-Drucker", 33), o);
    if (!lstatus || g<DialogState>().esca) g<DialogState>().esca = true;
    return true;
}

bool drucksuch2(std::string_view p_drucker, int lfd) {
    if (keinDrucker(p_drucker)) return true;
    KeepSelected keep;
    dbf::WorkArea& a = dbf::workspace().select(area::DRUCKTAB);
    if (!a.seek(xb::Value(std::string(p_drucker)))) {
        a.goTop();
        druckwahl();
        if (g<DialogState>().esca) return false;
    }
    slot(lfd) = fieldText(a, "DRUCKNAME");
    return true;
}

std::optional<std::string> drucksuch(std::string_view p_druckerdf, DrucksuchVars* vars) {
    g<DialogState>().wnr = xb::padr("H0413", 9);
    dbf::Workspace& ws = dbf::workspace();
    const int caller = ws.selected();
    std::string dauswahldf = "N";
    g<Messages>().meldung = 0;
    {
        dbf::WorkArea& k8 = ws.select(area::FIKONST8);
        g<Network>().netstatus = netopen("fikonst8", "S", 0, g<Network>().netdf, g<Folders>().stpfad);
        if (g<Network>().netstatus && k8.used()) {
            dauswahldf = k8.fieldGet("DAUSWAHL").text();
            g<Messages>().meldung = k8.fieldGet("MELDUNG").number();
        }
        k8.close();
    }
    if (vars) vars->dauswahldf = dauswahldf;
    if (!openDrucktab()) {
        ws.select(caller);
        return std::nullopt;
    }
    dbf::WorkArea& a = ws.area(area::DRUCKTAB);
    std::string name(p_druckerdf);
    if (beginsWith(g<PrintOptions>().mitbild, "P") || beginsWith(g<PrintOptions>().mitbild, "O")) {
        name = xb::padr("PDF", 8);
        g<PrintOptions>().schacht = "P";
    }
    const bool found = a.seek(xb::Value(name), true);
    if (!found || xb::alltrim(name).empty() || beginsWith(dauswahldf, "J")) {
        druckwahl();
        if (g<DialogState>().esca) return std::nullopt;
    }
    const std::string result = fieldText(a, "DRUCKNAME");
    if (vars) {
        vars->edrdf = fieldText(a, "EDR");
        vars->kompatdf = fieldText(a, "KOMPAT");
        vars->druckerdf = result;
    }
    g<PrintOptions>().drucker1 = result;
    ws.select(caller);
    return result;
}

int MyHandlerdru(const ui::Event& e, ui::Dialog& dialog, ui::Item*) {
    if (e.kind != ui::KeyboardEvent) return ui::Default;
    const int key = e.mp1;
    const char low = static_cast<char>(key & 0xFF);
    if ((low == 's' || low == 'S') && key != ui::key::fn(4)) {
        perssuches();
        if (dialog.item("oFlbrowse")) dialog.redraw();
        return ui::Default;
    }
    if (key == ui::key::Enter) return ui::Confirmed;
    if (key == ui::key::Esc) return ui::Cancelled;
    return ui::Default;
}

bool drucksu1(std::string& druckerdf, std::string* druckername) {
    KeepSelected keep;
    dbf::WorkArea& a = dbf::workspace().select(area::DRUCKTAB);
    if (!a.used()) {
        const std::vector<std::string> indexes = openIndexFiles(*findTable("DRUCKTAB"), "DRUCKTAB");
        g<Network>().netstatus = netopen("drucktab", "S", static_cast<int>(indexes.size()), g<Network>().netdf, g<Folders>().stpfad, indexes);
        if (!g<Network>().netstatus || !a.used()) {
            a.close();
            return true;
        }
    }
    if (!a.seek(xb::Value(druckerdf), true)) {
        druckwahl();
        if (g<DialogState>().esca) return true;
    }
    g<PrintOptions>().drucker1 = fieldText(a, "DRUCKNAME");
    druckerdf = g<PrintOptions>().drucker1;
    if (druckername) *druckername = fieldText(a, "EDR");
    return true;
}

bool drucksuch1(PrinterfVars& v) {
    dbf::WorkArea& a = dbf::workspace().area(area::DRUCKTAB);
    if (v.druckerdf == std::string(8, ' ')) {
        a.goTop();
        druckwahl();
        // A cancelled picker chooses nothing: the key field stays empty.
        if (!g<DialogState>().esca) v.druckerdf = fieldText(a, "DRUCKNAME");
        v.druckerneu = false;
    } else if (!a.seek(xb::Value(v.druckerdf)) || fieldText(a, "DRUCKNAME") != v.druckerdf) {
        // Only the whole name is this printer: a longer stored name that merely begins
        // with the entry is another printer.
        v.druckerneu = true;
    } else {
        v.druckerneu = false;
        v.druckerdf = fieldText(a, "DRUCKNAME");
    }
    if (g<DialogState>().esca) return true;
    if (v.druckerneu) {
        v.storedEdr.clear();
        v.edrdf = std::string(40, ' ');
        v.kompatdf = std::string(33, ' ');
        g<PrintOptions>().pdfmaildf = " ";
    } else {
        v.edrdf = fieldText(a, "EDR");
        v.storedEdr = xb::alltrim(v.edrdf);
        v.kompatdf = fieldText(a, "KOMPAT");
        g<PrintOptions>().pdfmaildf = fieldText(a, "PDFMAIL");
    }
    return true;
}

namespace {

std::optional<std::vector<std::string>>& fixedPrinters() {
    static std::optional<std::vector<std::string>> printers;
    return printers;
}

// The popup of the printer field: the machine's printers to choose from.
void choosePrinter(ui::Dialog& d) {
    ui::Item* field = d.focus();
    if (!field) return;
    const std::vector<std::string> printers = cupsPrinters();
    if (printers.empty()) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Auf diesem Rechner ist kein Drucker eingerichtet"});
        return;
    }
    std::string chosen = xb::alltrim(field->buffer);
    ui::GetList gl;
    gl.text(1, 5, "Drucker dieses Rechners");
    gl.listBox(3, 5, 60, 10, printers, ui::anchor(chosen, "drucker"));
    gl.button(14, 0, "OK", ui::ends(ui::Confirmed), g<Workstation>().button1, 1).withFont(g<Workstation>().textfont1);
    gl.button(14, g<Workstation>().button1 + 3, "Abbruch", ui::ends(ui::Cancelled), g<Workstation>().button1, 1).withFont(g<Workstation>().textfont1);
    if (!ReadGui(gl, "Drucker dieses Rechners") || xb::alltrim(chosen).empty()) return;
    field->buffer = xb::padr(xb::alltrim(chosen), 40);
    field->changed = true;
}

}  // namespace

std::vector<std::string> cupsPrinters() {
    if (fixedPrinters()) return *fixedPrinters();
    return report::machinePrinters();
}

void setCupsPrinters(std::optional<std::vector<std::string>> printers) {
    fixedPrinters() = std::move(printers);
}

bool edrpruef(const PrinterfVars& v) {
    const std::string name = xb::alltrim(v.edrdf);
    if (name.empty() || name == v.storedEdr || xb::upper(xb::alltrim(v.druckerdf)) == "PDF") return true;
    const std::vector<std::string> printers = cupsPrinters();
    if (std::find(printers.begin(), printers.end(), name) != printers.end()) return true;
    nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Der Drucker " + name + " ist auf diesem Rechner nicht eingerichtet"});
    return false;
}

void PRINTERF() {
    g<Workstation>().w_rahmtext1 = "Druckererfassung ";
    g<Workstation>().w_rahmtext2 = "  ";
    PrinterfVars v;
    if (!openDrucktab()) return;
    dbf::WorkArea& a = dbf::workspace().area(area::DRUCKTAB);
    while (v.antwort == "J") {
        v.druckerdf = std::string(8, ' ');
        v.edrdf = std::string(30, ' ');
        v.kompatdf = std::string(30, ' ');
        v.storedEdr.clear();
        g<PrintOptions>().pdfmaildf = "N";
        v.druckerneu = false;
        g<DialogState>().wnr = xb::padr("H0850", 9);
        g<DialogState>().titelzeile = xb::padr("Druckererfassung", 30);

        ui::GetList gl;
        frameTop(gl);
        gl.text(10, 5, xb::padr("VEQ-Drucker", 23));
        gl.get(10, 30, ui::anchor(v.druckerdf, "druckerdf"), "!!!!!!!!").withValid([&v] { return drucksuch1(v); });
        gl.text(10, 50, v.kompatdf).withFont(g<Workstation>().textfont1);
        gl.text(10, 90, xb::padr("Leereingabe öffnet die Druckerauswahl", 45));
        gl.text(11, 90, xb::padr("Eingabe neuer Drucker führt zur Neuerfassung", 45));
        gl.text(11.5, 5, xb::padr("Windows-Druckername", 23));
        gl.get(11.5, 30, ui::anchor(v.edrdf, "edrdf"))
            .withValid([&v] { return edrpruef(v); })
            .withPopupAction(choosePrinter);
        gl.text(13, 5, xb::padr("Beschreibung", 23));
        gl.get(13, 30, ui::anchor(v.kompatdf, "kompatdf"));
        gl.text(14.5, 5, xb::padr("Mailübergabe J/N", 23));
        gl.get(14.5, 30, ui::anchor(g<PrintOptions>().pdfmaildf, "pdfmaildf")).withValid([] {
            const std::string m = xb::upper(g<PrintOptions>().pdfmaildf);
            return m == "J" || m == "N";
        });
        frameButtons(gl);
        const bool ok = ReadGui(gl, g<DialogState>().titelzeile);
        if (!ok || g<DialogState>().esca) {
            g<DialogState>().esca = true;
            a.setFilter(kDeletedFilter);
            return;
        }
        if (!(v.druckerneu ? addrec() : reclock())) {
            g<DialogState>().esca = true;
            return;
        }
        a.fieldPut("DRUCKNAME", xb::Value(v.druckerdf));
        a.fieldPut("EDR", xb::Value(v.edrdf));
        a.fieldPut("KOMPAT", xb::Value(v.kompatdf));
        a.fieldPut("PDFMAIL", xb::Value(xb::upper(g<PrintOptions>().pdfmaildf)));
        a.commit();  // written at once; the lock stays until the next one

        g<DialogState>().wnr = xb::padr("H0852", 9);
        if (!askAgain(v.antwort, "Noch eine Eingabe J/N", 3, 28, xb::padr("Noch eine Eingabe", 30)) || g<DialogState>().esca) {
            v.antwort = "N";
            g<DialogState>().esca = true;
            return;
        }
    }
}

}  // namespace veq
