// The printer master: opener, picker, name lookups and the entry dialog.
#include "print/printerf.h"

#include <algorithm>

#include "common/help.h"
#include "common/nbox.h"
#include "data/areas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "frame/actions.h"
#include "frame/globals.h"
#include "lookup/perssuches.h"
#include "print/dialogframe.h"
#include "print/pkorval.h"
#include "report/output.h"
#include "tables/catalogue.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "ui/workarea_source.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr std::string_view kDeletedFilter = ".not. dele()";

std::string field(dbf::WorkArea& a, const char* name) { return a.fieldGet(name).text(); }

std::string& slot(int lfd) {
    Globals& G = g();
    return lfd == 1 ? G.drucker1 : lfd == 2 ? G.drucker2 : G.drucker3;
}

// Selects `caller` again when it ends.
struct KeepSelected {
    int caller = dbf::workspace().selected();
    ~KeepSelected() { dbf::workspace().select(caller); }
};

}  // namespace

bool openDrucktab() {
    Globals& G = g();
    dbf::WorkArea& a = dbf::workspace().select(area::DRUCKTAB);
    if (a.used()) return true;
    const TableDef* def = findTable("DRUCKTAB");
    const std::vector<std::string> indexes = openIndexFiles(*def, "DRUCKTAB");
    G.netstatus = netopen("drucktab", "S", static_cast<int>(indexes.size()), G.netdf, G.druckpfad, indexes);
    if (!G.netstatus || !a.used()) {
        a.close();
        return false;
    }
    return true;
}

bool druckwahl() {
    Globals& G = g();
    G.esca = false;
    KeepSelected keep;
    dbf::WorkArea& a = dbf::workspace().select(area::DRUCKTAB);
    if (a.filterText() != kDeletedFilter) a.setFilter(kDeletedFilter);
    G.titelzeile = "Auswahl VEQ-Drucker";
    G.wnr = xb::padr("H0851", 11);

    ui::GetList gl;
    gl.text(1, 3, xb::padr("Auswahlanzeige der VEQ-Drucker", 30) + "\u00a0\u00a0" + std::string(7, ' '))
        .withFont(G.textfont1)
        .withColours(G.color1, std::nullopt);
    gl.text(1, 60, G.wnr).withFont(G.textfont1);
    auto source = std::make_shared<ui::WorkAreaSource>(a);
    source->addField("VEQ-Druckername", "DRUCKNAME", 12);
    source->addField("Windows-Druckername", "EDR", 40);
    source->addField("Mail", "PDFMAIL", 4);
    source->addField("Druckerbeschreibung", "KOMPAT", 40);
    source->setRowColours(G.color7, G.color8);
    gl.browse(3, 2, G.wcol * G.wx + G.wx1, (G.wrow - 6) * G.wy + G.wy1, source).withId("oFlBrowse").withFont(G.tabfont);
    standardButtons(gl);
    gl.button(G.wrow - 1 - G.vv, 2 * (G.button1 + 3), "F1 Hilfe", [](ui::Dialog&) { helpme(); }, G.button1, 1)
        .withFont(G.textfont1);
    print::closingText(gl);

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
    if (!lstatus || G.esca) G.esca = true;
    return true;
}

bool drucksuch2(std::string_view p_drucker, int lfd) {
    if (keinDrucker(p_drucker)) return true;
    KeepSelected keep;
    dbf::WorkArea& a = dbf::workspace().select(area::DRUCKTAB);
    if (!a.seek(xb::Value(std::string(p_drucker)))) {
        a.goTop();
        druckwahl();
        if (g().esca) return false;
    }
    slot(lfd) = field(a, "DRUCKNAME");
    return true;
}

std::optional<std::string> drucksuch(std::string_view p_druckerdf, DrucksuchVars* vars) {
    Globals& G = g();
    G.wnr = xb::padr("H0413", 9);
    dbf::Workspace& ws = dbf::workspace();
    const int caller = ws.selected();
    std::string dauswahldf = "N";
    G.meldung = 0;
    {
        dbf::WorkArea& k8 = ws.select(area::FIKONST8);
        G.netstatus = netopen("fikonst8", "S", 0, G.netdf, G.stpfad);
        if (G.netstatus && k8.used()) {
            dauswahldf = k8.fieldGet("DAUSWAHL").text();
            G.meldung = k8.fieldGet("MELDUNG").number();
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
    if (beginsWith(G.mitbild, "P") || beginsWith(G.mitbild, "O")) {
        name = xb::padr("PDF", 8);
        G.schacht = "P";
    }
    const bool found = a.seek(xb::Value(name), true);
    if (!found || xb::alltrim(name).empty() || beginsWith(dauswahldf, "J")) {
        druckwahl();
        if (G.esca) return std::nullopt;
    }
    const std::string result = field(a, "DRUCKNAME");
    if (vars) {
        vars->edrdf = field(a, "EDR");
        vars->kompatdf = field(a, "KOMPAT");
        vars->druckerdf = result;
    }
    G.drucker1 = result;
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
    Globals& G = g();
    KeepSelected keep;
    dbf::WorkArea& a = dbf::workspace().select(area::DRUCKTAB);
    if (!a.used()) {
        const std::vector<std::string> indexes = openIndexFiles(*findTable("DRUCKTAB"), "DRUCKTAB");
        G.netstatus = netopen("drucktab", "S", static_cast<int>(indexes.size()), G.netdf, G.stpfad, indexes);
        if (!G.netstatus || !a.used()) {
            a.close();
            return true;
        }
    }
    if (!a.seek(xb::Value(druckerdf), true)) {
        druckwahl();
        if (G.esca) return true;
    }
    G.drucker1 = field(a, "DRUCKNAME");
    druckerdf = G.drucker1;
    if (druckername) *druckername = field(a, "EDR");
    return true;
}

bool drucksuch1(PrinterfVars& v) {
    Globals& G = g();
    dbf::WorkArea& a = dbf::workspace().area(area::DRUCKTAB);
    if (v.druckerdf == std::string(8, ' ')) {
        a.goTop();
        druckwahl();
        // A cancelled picker chooses nothing: the key field stays empty.
        if (!G.esca) v.druckerdf = field(a, "DRUCKNAME");
        v.druckerneu = false;
    } else if (!a.seek(xb::Value(v.druckerdf)) || field(a, "DRUCKNAME") != v.druckerdf) {
        // Only the whole name is this printer: a longer stored name that merely begins
        // with the entry is another printer.
        v.druckerneu = true;
    } else {
        v.druckerneu = false;
        v.druckerdf = field(a, "DRUCKNAME");
    }
    if (G.esca) return true;
    if (v.druckerneu) {
        v.storedEdr.clear();
        v.edrdf = std::string(40, ' ');
        v.kompatdf = std::string(33, ' ');
        G.pdfmaildf = " ";
    } else {
        v.edrdf = field(a, "EDR");
        v.storedEdr = xb::alltrim(v.edrdf);
        v.kompatdf = field(a, "KOMPAT");
        G.pdfmaildf = field(a, "PDFMAIL");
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
    Globals& G = g();
    if (printers.empty()) {
        nbox(G.wz, G.wnr, 1, {"Auf diesem Rechner ist kein Drucker eingerichtet"});
        return;
    }
    std::string chosen = xb::alltrim(field->buffer);
    ui::GetList gl;
    gl.text(1, 5, "Drucker dieses Rechners");
    gl.listBox(3, 5, 60, 10, printers, ui::anchor(chosen, "drucker"));
    gl.button(14, 0, "OK", ui::ends(ui::Confirmed), G.button1, 1).withFont(G.textfont1);
    gl.button(14, G.button1 + 3, "Abbruch", ui::ends(ui::Cancelled), G.button1, 1).withFont(G.textfont1);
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
    Globals& G = g();
    nbox(G.wz, G.wnr, 1, {"Der Drucker " + name + " ist auf diesem Rechner nicht eingerichtet"});
    return false;
}

void PRINTERF() {
    Globals& G = g();
    G.w_rahmtext1 = "Druckererfassung ";
    G.w_rahmtext2 = "  ";
    PrinterfVars v;
    if (!openDrucktab()) return;
    dbf::WorkArea& a = dbf::workspace().area(area::DRUCKTAB);
    while (v.antwort == "J") {
        v.druckerdf = std::string(8, ' ');
        v.edrdf = std::string(30, ' ');
        v.kompatdf = std::string(30, ' ');
        v.storedEdr.clear();
        G.pdfmaildf = "N";
        v.druckerneu = false;
        G.wnr = xb::padr("H0850", 9);
        G.titelzeile = xb::padr("Druckererfassung", 30);

        ui::GetList gl;
        print::frameTop(gl);
        gl.text(10, 5, xb::padr("VEQ-Drucker", 23));
        gl.get(10, 30, ui::anchor(v.druckerdf, "druckerdf"), "!!!!!!!!").withValid([&v] { return drucksuch1(v); });
        gl.text(10, 50, v.kompatdf).withFont(G.textfont1);
        gl.text(10, 90, xb::padr("Leereingabe öffnet die Druckerauswahl", 45));
        gl.text(11, 90, xb::padr("Eingabe neuer Drucker führt zur Neuerfassung", 45));
        gl.text(11.5, 5, xb::padr("Windows-Druckername", 23));
        gl.get(11.5, 30, ui::anchor(v.edrdf, "edrdf"))
            .withValid([&v] { return edrpruef(v); })
            .withPopupAction(choosePrinter);
        gl.text(13, 5, xb::padr("Beschreibung", 23));
        gl.get(13, 30, ui::anchor(v.kompatdf, "kompatdf"));
        gl.text(14.5, 5, xb::padr("Mailübergabe J/N", 23));
        gl.get(14.5, 30, ui::anchor(G.pdfmaildf, "pdfmaildf")).withValid([] {
            const std::string m = xb::upper(g().pdfmaildf);
            return m == "J" || m == "N";
        });
        print::frameButtons(gl);
        const bool ok = ReadGui(gl, G.titelzeile);
        if (!ok || G.esca) {
            G.esca = true;
            a.setFilter(kDeletedFilter);
            return;
        }
        if (!(v.druckerneu ? addrec() : reclock())) {
            G.esca = true;
            return;
        }
        a.fieldPut("DRUCKNAME", xb::Value(v.druckerdf));
        a.fieldPut("EDR", xb::Value(v.edrdf));
        a.fieldPut("KOMPAT", xb::Value(v.kompatdf));
        a.fieldPut("PDFMAIL", xb::Value(xb::upper(G.pdfmaildf)));
        a.commit();  // written at once; the lock stays until the next one

        G.wnr = xb::padr("H0852", 9);
        if (!print::askAgain(v.antwort, "Noch eine Eingabe J/N", 3, 28, xb::padr("Noch eine Eingabe", 30)) || G.esca) {
            v.antwort = "N";
            G.esca = true;
            return;
        }
    }
}

VEQ_ACTION("PRINTERF", [] { PRINTERF(); });

}  // namespace veq
