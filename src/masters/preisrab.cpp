// The net prices of every article of every discount group, recomputed over the article
// file held exclusively, its group index rebuilt first.
#include <string>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "masters/groupwrite.h"
#include "masters/netprices.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

bool confirmed(std::string& antwort) {
    Workstation& w = g<Workstation>();
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Neuberechnung Nettopreise für alle ArtikelEtwas Geduld, der Index wird neu aufgebaut");
    gl.text(11.5, 5, "Die Artikeldatei ist in dieser Zeit für andere Anwender gesperrt");
    gl.text(13, 5, "Vorsicht! Bestehende Nettopreise werden überschrieben");
    gl.text(14.5, 5, "Neuberechnung durchführen  J/N");
    gl.get(14.5 + w.hz, 38, ui::anchor(antwort, "antwort"), "!").withValid(oneOf(antwort, "JN"));
    frameButtons(gl);
    // The window stays on screen while the run lasts: it says the file is taken.
    return ReadGuiNoDestroy(gl, g<DialogState>().titelzeile) && !g<DialogState>().esca;
}

}  // namespace

std::string recalculationCount(long n) {
    const std::string digits = std::to_string(n);
    return digits.size() >= 6 ? digits : xb::padl(digits, 6);
}

AllGroupsResult recalculateAllGroups(std::optional<std::string> after, const CancelToken& cancelled) {
    const RefusalGivesUp givesUp;
    AllGroupsResult result;
    dbf::Workspace& ws = dbf::workspace();
    const Folders& dirs = g<Folders>();
    dbf::WorkArea& art = ws.select(area::ARTIKEL);
    art.close();
    if (!netopen("artikel", "E", 0, g<Network>().netdf, dirs.pfad, {}, "H")) {
        result.opened = false;
        return result;
    }
    // Shared again with its six orders and the master set's relations on every way out.
    struct Reopen {
        ~Reopen() {
            dbf::workspace().area(area::ARTIKEL).close();
            datopen("S");
            restoreArticleRelations();
        }
    } reopen;
    art.createIndex(os::native(netpath("ARTRG", dirs.veqpfad) + ".NTX"), "rg");
    dbf::WorkArea& rg = ws.select(area::RG);
    rg.setOrder(1);
    NetPriceRun run{"preisrab", "$", after, 0};
    if (after) {
        rg.seek(xb::Value(*after), true);
        if (!rg.eof() && rg.fieldGet("RG").text() == *after) rg.skip(1);
    } else {
        rg.goTop();
    }
    writeRun(run);
    // The articles are written as changes of kRecordsPerChange each, a change running on
    // from one group into the next; the run file names the last group whose articles are
    // all in committed changes (a group in hand is done again after a crash, with the
    // same prices).
    ws.select(area::ARTIKEL);
    std::optional<std::string> finished = after;
    bool inGroup = false;
    while (!rg.eof() && !result.stopped) {
        {
            const dbf::TableChange change(art);
            for (int n = 0; !rg.eof() && n < kRecordsPerChange && !result.stopped;) {
                const std::string code = rg.fieldGet("RG").text();
                if (!inGroup) {
                    art.seek(xb::Value(code));
                    inGroup = true;
                }
                if (art.eof() || art.fieldGet("RG").text() != code) {
                    finished = code;
                    inGroup = false;
                    rg.skip(1);
                    continue;
                }
                if (reclock()) {
                    if (repriceByDiscount(art, fieldNumber(rg, "RGSATZ"))) ++result.count;
                }
                ++n;
                art.skip(1);
                result.stopped = cancelled && cancelled();
            }
        }
        art.unlock();
        run.lastDone = finished;
        if (result.stopped || !rg.eof()) writeRun(run);
    }
    if (!result.stopped) removeRun();
    return result;
}

void preisrab(const CancelToken& cancelled) {
    DialogState& ds = g<DialogState>();
    Messages& m = g<Messages>();
    ds.wnr = "H0340";
    ds.titelzeile = "Neuberechnung Preise";
    // A declined earlier run is covered by the run over every group that may follow.
    std::optional<NetPriceRun> earlier;
    switch (askEarlierRun(earlier)) {
    case EarlierRun::Cancelled: return;
    case EarlierRun::Finish:
        if (!finishEarlierRun(*earlier, cancelled)) return;
        break;
    case EarlierRun::Declined:
    case EarlierRun::None: break;
    }
    ds.wnr = "H0340";
    ds.titelzeile = "Neuberechnung Preise";
    std::string antwort = "N";
    ds.esca = false;
    const KeptWindow notice;
    if (!confirmed(antwort)) {
        ds.esca = true;
        return;
    }
    if (antwort != "J") return;
    const AllGroupsResult r = recalculateAllGroups(std::nullopt, cancelled);
    if (!r.opened) return;
    ds.wnr = "H0341";
    if (r.stopped) {
        nbox(m.wz, ds.wnr, 2,
             {"Neuberechnung abgebrochen: es wurden " + recalculationCount(r.count) + " Neuberechnungen durchgeführt",
              "Beim nächsten Aufruf wird angeboten, die Neuberechnung zu Ende zu führen."});
        return;
    }
    m.msg1 = "Es wurden " + recalculationCount(r.count) + " Neuberechnungen durchgeführt";
    nbox(m.wz, ds.wnr, 1, {m.msg1});
}

}  // namespace veq
