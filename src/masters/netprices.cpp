#include "masters/netprices.h"

#include "masters/groupwrite.h"

#include <sstream>
#include <stdexcept>

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/tablechange.h"
#include "common/priceunit.h"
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
enum class PriceWalk { Done, Stopped, NoticeCancelled };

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

// The list's entries from the second on, as the rest of a list in hand ("" when none).
std::string entries(const std::string& list) {
    std::string rest = list.size() > 1 ? list.substr(1) : std::string();
    while (rest.ends_with("$")) rest.pop_back();
    return rest;
}

// The articles of the listed groups over ARTIKEL in its group order, related to RG. The
// prices are written as changes of up to kRecordsPerChange articles each, a change running on from
// one group into the next, and the run file follows each change; `kept` (entries in the
// `declined` is an earlier run the user chose not to finish now: an earlier list stays in
// the run file after the new groups (a crash keeps both); an earlier whole-file run keeps
// the run file as it stands, as it still covers every group after its last one done.
PriceWalk walkListedGroups(std::string list, const CancelToken& cancelled, const NetPriceRun* declined = nullptr) {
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
    const bool recorded = !declined || declined->kind == "updaten";
    const std::string kept = declined && recorded ? entries(declined->pending) : std::string();
    NetPriceRun run{"updaten", "$", std::nullopt, declined && recorded ? declined->refused : 0};
    long refusedNow = 0;
    std::string retry;                // the groups with an article whose lock was refused
    std::optional<std::string> code;  // the group in hand
    bool refusedHere = false;
    const auto record = [&] {
        run.pending = "$" + retry + (code ? *code + "*" : std::string()) + entries(list) + kept;
        if (recorded) writeRun(run);
    };
    const auto nextGroup = [&] {
        if (code && refusedHere) retry += *code + "*";
        refusedHere = false;
        code = rglisteTake(list);
        if (code) art.seek(xb::Value(*code));
    };
    const auto inGroup = [&] { return !art.eof() && art.fieldGet("RG").text() == *code; };
    const auto reprice = [&] {
        repriceByDiscount(art, rg.eof() ? 0 : fieldNumber(rg, "RGSATZ"));
    };
    run.pending = "$" + entries(list) + kept;
    if (recorded) writeRun(run);
    // Under one table lock where no other workstation holds an article; otherwise each
    // article under its own lock, held with the others of its change.
    const bool wholeTable = art.lockTable();
    bool stopped = false;
    nextGroup();
    while (code && !stopped) {
        bool refusedLock = false;
        {
            const dbf::TableChange change(art);
            for (int n = 0; code && n < kRecordsPerChange && !stopped;) {
                if (!inGroup()) {
                    nextGroup();
                    continue;
                }
                if (!wholeTable && !art.lockAlso()) {
                    refusedLock = true;
                    break;
                }
                reprice();
                ++n;
                art.skip(1);
                stopped = cancelled && cancelled();
            }
        }
        if (!wholeTable) art.unlock();
        // The conflict question is asked outside the change, the others' locks released.
        if (refusedLock) {
            if (reclock()) {
                reprice();
            } else {
                refusedHere = true;
                ++run.refused;
                ++refusedNow;
            }
            art.skip(1);
            art.unlock();
            stopped = cancelled && cancelled();
        }
        if (!stopped) record();
    }
    if (stopped) {
        record();
        art.unlock();
        return stoppedNotice(*code) ? PriceWalk::Stopped : PriceWalk::NoticeCancelled;
    }
    if (recorded && retry.empty() && kept.empty()) removeRun();
    if (refusedNow > 0) refusedReport(refusedNow);
    return PriceWalk::Done;
}

}  // namespace

void rglisteAdd(RgHandOver& h, const std::string& storedCode) { h.rgliste += xb::padr(storedCode, 6) + "*"; }

std::optional<std::string> rglisteTake(std::string& rgliste) {
    if (xb::len(rgliste) < 8) return std::nullopt;
    const std::string code = xb::substr(rgliste, 2, 6);
    rgliste = "$" + rgliste.substr(1 + code.size() + 1);
    return code;
}

bool repriceByDiscount(dbf::WorkArea& art, double rgsatz) {
    const ArticlePrice stored = articlePrice(art, rgsatz);
    if (stored.list * rgsatz == 0) return false;
    putArticlePrice(art, {stored.per, stored.list, stored.list * rgsatz}, g<Network>().ispe2);
    return true;
}

ArticlePrice listedArticlePrice(const dbf::WorkArea& art) {
    const dbf::WorkArea& rg = dbf::workspace().area(area::RG);
    const double rgsatz = rg.used() && !rg.eof() && rg.hasField("RGSATZ") ? fieldNumber(rg, "RGSATZ") : 0;
    ArticlePrice p = articlePrice(art, rgsatz);
    if (rgsatz != 0 && p.list != 0) p.net = p.list * rgsatz;
    return p;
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
    std::istringstream in(os::readWholeFile(os::native(file)).value_or(""));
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
    if (os::writeWholeSharedFileCode(runFileName(), text) != os::code::kOk)
        throw std::runtime_error("Die Laufdatei " + std::string(kRunFile) +
                                 " der Neuberechnung konnte nicht geschrieben werden (Datenträger voll?)");
}

void removeRun() { os::deleteFile(runFileName()); }

EarlierRun askEarlierRun(std::optional<NetPriceRun>& found) {
    found = readRun();
    if (!found) return EarlierRun::None;
    DialogState& ds = g<DialogState>();
    const std::string title = ds.titelzeile;
    ds.wnr = "H0342";
    std::string antwort = "J";
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Eine Neuberechnung der Nettopreise wurde nicht beendet:");
    gl.text(4, 5, earlierRunText(*found));
    gl.text(5.5, 5, "Jetzt zu Ende führen J/N");
    gl.get(5.5 + g<Workstation>().hz, 40, ui::anchor(antwort, "antwort"), "!").withValid(oneOf(antwort, "JN"));
    const bool read = ReadGui(gl, title) && !ds.esca;
    ds.esca = false;
    ds.titelzeile = title;
    if (!read) return EarlierRun::Cancelled;
    return antwort == "J" ? EarlierRun::Finish : EarlierRun::Declined;
}

std::string earlierRunText(const NetPriceRun& run) {
    if (run.kind == "updaten") return "Rabattgruppen " + listedCodes(run.pending);
    return run.lastDone ? "alle Rabattgruppen, fertig bis " + xb::rtrim(*run.lastDone) : "alle Rabattgruppen";
}

bool finishEarlierRun(const NetPriceRun& run, const CancelToken& cancelled) {
    if (run.kind == "updaten") return walkListedGroups(run.pending + "$", cancelled) == PriceWalk::Done;
    const AllGroupsResult r = recalculateAllGroups(run.lastDone, cancelled);
    return r.opened && !r.stopped;
}

Recalculated recalculateListed(RgHandOver& h, const CancelToken& cancelled) {
    h.rgliste += "$";
    if (h.npantwort != "J") return Recalculated::Done;
    DialogState& ds = g<DialogState>();
    ds.titelzeile = "Rabattgruppenerfassung";
    std::string list = h.rgliste;
    h.rgliste = "$$";
    std::optional<NetPriceRun> earlier;
    const EarlierRun asked = askEarlierRun(earlier);
    ds.titelzeile = "Rabattgruppenerfassung";
    // The groups just confirmed are recalculated whatever the answer: finishing an
    // earlier list walks it after them, in the same run.
    const NetPriceRun* declined = nullptr;
    if (asked == EarlierRun::Finish && earlier->kind == "updaten") {
        list = list.substr(0, list.size() - 1) + entries(earlier->pending) + "$";
    } else if (asked == EarlierRun::Finish) {
        if (!finishEarlierRun(*earlier, cancelled)) declined = &*earlier;
    } else if (asked != EarlierRun::None) {
        declined = &*earlier;
    }
    switch (walkListedGroups(list, cancelled, declined)) {
    case PriceWalk::Stopped: return Recalculated::Stopped;
    case PriceWalk::NoticeCancelled: return Recalculated::NoticeCancelled;
    case PriceWalk::Done: break;
    }
    return readRun() ? Recalculated::DoneEarlierLeft : Recalculated::Done;
}

bool updaten(RgHandOver& h, const CancelToken& cancelled) {
    return recalculateListed(h, cancelled) != Recalculated::NoticeCancelled;
}

}  // namespace veq
