#include "masters/netprices.h"

#include "masters/groupwrite.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "common/nbox.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kRunFile = "NPLAUF.TXT";

// What a walk over listed groups came to.
enum class Walk { Done, Stopped, NoticeCancelled };

// The codes of a list in its form, joined for a message: at most five, then "…".
std::string listedCodes(std::string list) {
    std::string out;
    int n = 0;
    while (const std::optional<std::string> code = rglisteTake(list)) {
        if (++n > 5) return out + ", …";
        out += (out.empty() ? "" : ", ") + xb::rtrim(*code);
    }
    return out;
}

// The Esc notice: the prices of the group in hand are partly old; the run file keeps
// what is left for the next run. False when the notice was cancelled.
bool stoppedNotice(const std::string& code) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H0306";
    ui::GetList gl;
    gl.text(1, 100, ds.wnr);
    gl.text(2, 5, "Sie haben die Aktualisierung innerhalb der");
    gl.text(3, 5, "Rabattgruppe " + code + " gestoppt.");
    gl.text(4, 5, "Die Nettopreise sind jetzt teilweise nicht korrekt.");
    gl.text(5, 5, "Beim nächsten Aufruf wird angeboten, die Neuberechnung zu Ende zu führen.");
    if (ReadGui(gl, ds.titelzeile)) return true;
    ds.esca = true;
    return false;
}

void refusedReport(long refused) {
    Messages& m = g<Messages>();
    g<DialogState>().wnr = "H0343";
    nbox(m.wz, "H0343", 3,
         {std::to_string(refused) + " Artikel waren von einer anderen Anwendung gesperrt",
          "und behalten ihren alten Nettopreis.",
          "Beim nächsten Aufruf wird angeboten, ihre Rabattgruppen neu zu berechnen."});
}

// The articles of the listed groups over ARTIKEL in its group order, related to RG.
Walk walkListedGroups(std::string list, const CancelToken& cancelled) {
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& rg = ws.area(area::RG);
    dbf::WorkArea& art = ws.select(area::ARTIKEL);
    struct Restore {
        dbf::WorkArea& art;
        ~Restore() {
            art.unlock();
            art.setOrder(1);
            restoreArticleRelations();
            art.goTop();
        }
    } restore{art};
    const RefusalGivesUp givesUp;
    art.setOrder(6);
    art.clearRelations();
    art.setRelation(rg, "RG");
    NetPriceRun run{"updaten", "$" + list.substr(1), std::nullopt, 0};
    if (run.pending.ends_with("$")) run.pending.pop_back();
    std::string retry = "$";
    writeRun(run);
    while (const std::optional<std::string> code = rglisteTake(list)) {
        long refusedHere = 0;
        art.seek(xb::Value(*code));
        // The group's articles under one table lock where no other workstation holds one
        // of them; otherwise each under its own lock, with the conflict question.
        const bool wholeTable = art.lockTable();
        while (!art.eof() && art.fieldGet("RG").text() == *code) {
            if (!wholeTable && !reclock()) {
                ++refusedHere;
            } else {
                const double factor = rg.eof() ? 0 : fieldNumber(rg, "RGSATZ");
                if (const auto np = netPrice(fieldNumber(art, "LPREIS"), factor, fieldNumber(art, "PE")))
                    art.fieldPut("NPREIS", xb::Value(*np, 2));
            }
            art.skip(1);
            if (cancelled && cancelled()) {
                art.unlock();
                return stoppedNotice(*code) ? Walk::Stopped : Walk::NoticeCancelled;
            }
        }
        art.unlock();
        if (refusedHere > 0) {
            retry += *code + "*";
            run.refused += refusedHere;
        }
        run.pending = retry + (list.size() > 1 ? list.substr(1) : std::string());
        if (run.pending.ends_with("$")) run.pending.pop_back();
        writeRun(run);
    }
    if (retry == "$") {
        removeRun();
    } else {
        refusedReport(run.refused);
    }
    return Walk::Done;
}

}  // namespace

void rglisteAdd(RgHandOver& h, const std::string& storedCode) { h.rgliste += xb::padr(storedCode, 6) + "*"; }

std::optional<std::string> rglisteTake(std::string& rgliste) {
    if (xb::len(rgliste) < 8) return std::nullopt;
    const std::string code = xb::substr(rgliste, 2, 6);
    rgliste = "$" + rgliste.substr(1 + code.size() + 1);
    return code;
}

std::optional<double> netPrice(double lpreis, double rgsatz, double pe) {
    if (lpreis * rgsatz == 0) return std::nullopt;
    return xb::round(lpreis * rgsatz / (pe != 0 ? pe : 1), 2);
}

void restoreArticleRelations() {
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& art = ws.area(area::ARTIKEL);
    if (!art.used()) return;
    art.clearRelations();
    if (ws.area(area::KG).used()) art.setRelation(ws.area(area::KG), "KG");
    if (ws.area(area::RG).used()) art.setRelation(ws.area(area::RG), "RG");
    if (xb::upper(xb::alltrim(g<Network>().match)) == "J" && ws.area(area::ARTIKELB).used())
        art.setRelation(ws.area(area::ARTIKELB), "ARTSCH");
}

std::string runFileName() { return netpath("NPLAUF", g<Folders>().pfad) + ".TXT"; }

std::optional<NetPriceRun> readRun() {
    const std::string file = runFileName();
    if (!os::isFile(file)) return std::nullopt;
    std::ifstream in(os::native(file));
    NetPriceRun run;
    std::string line;
    std::getline(in, run.kind);
    while (std::getline(in, line)) {
        if (line.starts_with("offen:")) run.pending = line.substr(6);
        else if (line.starts_with("fertig:")) run.lastDone = line.substr(7);
        else if (line.starts_with("gesperrt:")) run.refused = std::stol("0" + line.substr(9));
    }
    if (run.kind != "updaten" && run.kind != "preisrab") return std::nullopt;
    return run;
}

void writeRun(const NetPriceRun& run) {
    std::string text = run.kind + "\n";
    if (run.kind == "updaten") text += "offen:" + run.pending + "\n";
    if (run.lastDone) text += "fertig:" + *run.lastDone + "\n";
    text += "gesperrt:" + std::to_string(run.refused) + "\n";
    if (!os::replaceFile(runFileName(), text))
        throw std::runtime_error("Die Laufdatei " + std::string(kRunFile) +
                                 " der Neuberechnung konnte nicht geschrieben werden (Datenträger voll?)");
}

void removeRun() { os::deleteFile(runFileName()); }

bool finishUnfinishedRun(const CancelToken& cancelled) {
    const std::optional<NetPriceRun> run = readRun();
    if (!run) return true;
    DialogState& ds = g<DialogState>();
    const std::string title = ds.titelzeile;
    ds.wnr = "H0342";
    std::string what;
    if (run->kind == "updaten") what = "Rabattgruppen " + listedCodes(run->pending);
    else what = run->lastDone ? "alle Rabattgruppen, fertig bis " + xb::rtrim(*run->lastDone) : "alle Rabattgruppen";
    std::string antwort = "J";
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Eine Neuberechnung der Nettopreise wurde nicht beendet:");
    gl.text(4, 5, what);
    gl.text(5.5, 5, "Jetzt zu Ende führen J/N");
    gl.get(5.5 + g<Workstation>().hz, 40, ui::anchor(antwort, "antwort"), "!").withValid(oneOf(antwort, "JN"));
    if (!ReadGui(gl, title) || ds.esca || antwort != "J") {
        ds.esca = false;
        return false;
    }
    ds.titelzeile = title;
    if (run->kind == "updaten") return walkListedGroups(run->pending + "$", cancelled) == Walk::Done;
    const AllGroupsResult r = recalculateAllGroups(run->lastDone, cancelled);
    return r.opened && !r.stopped;
}

bool updaten(RgHandOver& h, const CancelToken& cancelled) {
    h.rgliste += "$";
    if (h.npantwort != "J") return true;
    DialogState& ds = g<DialogState>();
    ds.titelzeile = "Rabattgruppenerfassung";
    if (!finishUnfinishedRun(cancelled)) return true;
    ds.titelzeile = "Rabattgruppenerfassung";
    const std::string list = h.rgliste;
    h.rgliste = "$$";
    return walkListedGroups(list, cancelled) != Walk::NoticeCancelled;
}

}  // namespace veq
