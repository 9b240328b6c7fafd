#include "jobtools/kfaktkor.h"

#include <exception>
#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "masters/groupwrite.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

double listPriceFactor(std::optional<double> rgsatz) {
    if (!rgsatz || *rgsatz == 0) return 1;
    return xb::round(1 / *rgsatz, 4);
}

namespace {

constexpr const char* kAsked = "Soll der Kalkulationsfaktor aller Kalkulationsgruppen";

bool run(ui::GetList& gl, const char* wnr, const char* title) {
    DialogState& ds = g<DialogState>();
    ds.wnr = wnr;
    ds.titelzeile = title;
    frameButtons(gl);
    ds.esca = false;
    if (!ReadGui(gl, ds.titelzeile) || ds.esca) {
        ds.esca = true;
        return false;
    }
    return true;
}

// Both group tables given back when the run ends: other workstations may open them.
struct GiveBack {
    ~GiveBack() {
        dbf::workspace().area(area::KG).close();
        dbf::workspace().area(area::RG).close();
    }
};

}  // namespace

void kfaktkor() {
    Workstation& w = g<Workstation>();
    const Folders& dirs = g<Folders>();
    const int netdf = g<Network>().netdf;
    const double hz = w.hz;
    w.w_rahmtext1 = "Änderung des Kalkulationsfaktors aller Kalkulationsgruppen";
    w.w_rahmtext2.clear();
    std::string antwort = "N";
    dbf::Workspace& ws = dbf::workspace();
    const GiveBack giveBack;
    // The master set holds both shared: held exclusive here, while no other workstation
    // has them open.
    ws.select(area::RG).close();
    if (!netopen("RG", "E", 1, netdf, dirs.pfad, {"RG"})) return;
    ws.select(area::KG).close();
    if (!netopen("KG", "E", 1, netdf, dirs.pfad, {"kg"})) return;

    ui::GetList question;
    frameTop(question);
    question.text(10, 5, kAsked);
    question.text(11.5, 5, "auf einen gleichen Wert geändert werden J/N");
    question.get(11.5 + hz, 52, ui::anchor(antwort, "antwort"), "!").withValid(oneOf(antwort, "JN"));
    if (!run(question, "H0330", "Änderung Kalkulationsfaktor")) return;

    std::optional<double> uniform;
    if (antwort == "J") {
        double faktor = g<FirmSettings>().kgfiko;
        ui::GetList gl;
        frameTop(gl);
        gl.text(10, 5, kAsked);
        gl.text(11.5, 5, "auf einen gleichen Wert geändert werden");
        gl.text(11.5, 50, antwort);
        gl.text(13, 5, "Gewünschter neuer Kalkulationsfaktor");
        gl.get(13 + hz, 50, ui::anchor(faktor, "faktor", 2), "9.99").withValid(within(faktor, 1, 9.99));
        if (!run(gl, "H0331", "Anpassung Kalkulationsfaktor")) return;
        uniform = faktor;
    } else {
        std::string antwort1 = "N";
        ui::GetList gl;
        frameTop(gl);
        gl.text(10, 5, kAsked);
        gl.text(11, 5, "auf einen gleichen Wert geändert werden");
        gl.text(11, 55, antwort + "  ");
        gl.text(12.5, 5, "Sollen die Faktoren so geändert werden, daß der Ver-");
        gl.text(13.5, 5, "kaufspreis dem Listenpreis entspricht J/N");
        gl.get(13.5 + hz, 55, ui::anchor(antwort1, "antwort1"), "!").withValid(oneOf(antwort1, "JN"));
        if (!run(gl, "H0332", "Anpassung Kalkulationsfaktor")) return;
        if (antwort1 != "J") return;
    }

    dbf::WorkArea& kg = ws.area(area::KG);
    dbf::WorkArea& rg = ws.area(area::RG);
    std::vector<std::pair<std::uint32_t, double>> factors;
    for (kg.goTop(); !kg.eof(); kg.skip()) {
        double f = 0;
        if (uniform) f = *uniform;
        else {
            const std::string code = fieldText(kg, "KG");
            f = listPriceFactor(seekGroup(rg, "RG", code) ? std::optional<double>(fieldNumber(rg, "RGSATZ"))
                                                          : std::nullopt);
        }
        factors.emplace_back(static_cast<std::uint32_t>(kg.recno()), f);
    }
    const Messages& m = g<Messages>();
    try {
        // Every group or none: the table is held exclusive, its change is one.
        const dbf::TableChange change(kg);
        for (const auto& [rec, f] : factors) {
            kg.goTo(rec);
            kg.fieldPut("KGSATZ", xb::Value(f, 4));
        }
    } catch (const std::exception& e) {
        nbox(m.wz, "H0331", 3, {"Die Kalkulationsfaktoren konnten nicht geschrieben werden:", e.what(),
                                "keine Kalkulationsgruppe wurde geändert"});
        return;
    }
    nbox(m.wz, "H0331", 1, {std::to_string(factors.size()) + " Kalkulationsgruppen geändert"});
}

}  // namespace veq
