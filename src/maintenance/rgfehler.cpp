#include "maintenance/rgfehler.h"

#include <map>
#include <string>
#include <unordered_map>

#include "common/nbox.h"
#include "data/catalogueorders.h"
#include "data/netfunkt.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/session.h"
#include "tables/catalogue.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kOwnGroup = "EI9999";

// The table alone in its work area with the catalogue's indexes as its orders; false
// when another workstation holds it (the area is closed then).
bool openAlone(const char* name, int areaNo, const StepContext& ctx) {
    const TableDef* def = findTable(name);
    const std::string folder = folderOf(def->folder);
    dbf::WorkArea& a = dbf::workspace().select(areaNo);
    a.close();
    if (!netopen(name, "E", 0, ctx.tries, folder, {}, "A")) {
        a.close();
        return false;
    }
    openWantedIndexes(a, catalogueIndexes(*def, a, name, folder, {}, ctx.matchCodes));
    return true;
}

int orderOf(const char* table, const char* file) {
    int n = 0;
    for (const IndexDef& ix : findTable(table)->indexes) {
        ++n;
        if (xb::upper(std::string(ix.file)) == file) return n;
    }
    return 0;
}

// "EI9999" in RG or KG (`prefix` names the fields), made when missing.
void ensureOwnGroup(dbf::WorkArea& a, const std::string& prefix, TableReport& rep) {
    a.setOrder(1);
    if (a.seek(xb::Value(std::string(kOwnGroup))) && xb::rtrim(a.fieldGet(prefix).text()) == kOwnGroup) return;
    if (!a.appendBlank()) return;
    a.fieldPut(prefix, xb::Value(std::string(kOwnGroup)));
    a.fieldPut(prefix + "BEZ", xb::Value(std::string("Eigenartikel mit Faktor 1")));
    a.fieldPut(prefix + "SATZ", xb::Value(1));
    a.fieldPut("DATUM", xb::Value(g<Session>().arbdatum));
    a.unlock();
    rep.repairs.emplace_back("Gruppe " + std::string(kOwnGroup) + " in " + prefix + " angelegt", 1);
}

int width(dbf::WorkArea& a, const char* field) { return a.structure().at(a.fieldPos(field) - 1).len; }

void protocolRow(dbf::WorkArea& p, const std::string& group) {
    if (!p.appendBlank()) return;
    p.fieldPut("DATUM", xb::Value(g<Session>().arbdatum));
    if (p.hasField("VORBLOCK")) p.fieldPut("VORBLOCK", xb::Value(std::string("RG-Prüfung")));
    if (p.hasField("BLOCK"))
        p.fieldPut("BLOCK", xb::Value(xb::left("RG - " + xb::upper(xb::rtrim(group)) + " fehlt - Rabattgruppendatei einlesen",
                                               width(p, "BLOCK"))));
    if (p.hasField("PROTART")) p.fieldPut("PROTART", xb::Value(std::string("R")));
    p.unlock();
}

void tellMissing(const std::map<std::string, long>& missing) {
    std::vector<std::string> lines{"Rabattgruppen nicht vorhanden - Rabattgruppendatei einlesen:"};
    std::string line;
    for (const auto& [group, count] : missing) {
        const std::string part = xb::rtrim(group) + " (" + std::to_string(count) + " Artikel)";
        if (!line.empty() && xb::len(line) + xb::len(part) > 70) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : ", ") + part;
    }
    lines.push_back(line);
    if (lines.size() > 7) {
        lines.resize(6);
        lines.push_back("und weitere - siehe Protokoll der Reorganisation");
    }
    g<DialogState>().wnr = "H3003";
    nbox(g<Messages>().wz, "H3003", static_cast<double>(lines.size()), lines);
}

}  // namespace

double netPrice(double lpreis, double pe, double rgsatz, int decimals, double old) {
    if (lpreis == 0) return old;
    return xb::round(lpreis * rgsatz / (pe == 0 ? 1 : pe), decimals);
}

StepResult rgfehler(const StepContext& ctx, RunReport& report) {
    dbf::Workspace& ws = dbf::workspace();
    TableReport& rep = report.add("ARTIKEL (Rabattgruppen)");
    const auto held = [&](const char* table) {
        ws.closeAll();
        rep.skipped = std::string(table) + " von einer anderen Anwendung im Netz gesperrt";
        return StepResult::Stopped;
    };
    try {
        const TableDef* protocol = findTable("DATPROT");
        const bool hasProtocol =
            dbf::fileExists(dbf::findFile(os::native(netpath("DATPROT", folderOf(protocol->folder)) + ".dbf")));
        if (hasProtocol && !openAlone("DATPROT", area::DATPROT, ctx)) return held("DATPROT");

        std::unordered_map<std::string, double> factors;
        {
            if (!openAlone("RG", area::RG, ctx)) return held("RG");
            dbf::WorkArea& rg = ws.area(area::RG);
            ensureOwnGroup(rg, "RG", rep);
            rg.setOrder(0);
            for (rg.goTop(); !rg.eof(); rg.skip(1)) factors[rg.fieldGet("RG").text()] = rg.fieldGet("RGSATZ").number();
            rg.close();
        }
        if (!openAlone("KG", area::KG, ctx)) return held("KG");
        ensureOwnGroup(ws.area(area::KG), "KG", rep);
        ws.area(area::KG).close();

        if (!openAlone("ARTIKEL", area::ARTIKEL, ctx)) return held("ARTIKEL");
        dbf::WorkArea& art = ws.area(area::ARTIKEL);
        rep.before = rep.after = art.recCount();
        art.setOrder(orderOf("ARTIKEL", "ARTRG"));
        const int decimals = art.structure().at(art.fieldPos("NPREIS") - 1).dec;
        const bool hasPe = art.hasField("PE");
        long changed = 0, blank = 0;
        std::map<std::string, long> missing;
        for (art.goTop(); !art.eof(); art.skip(1)) {
            const std::string group = art.fieldGet("RG").text();
            const auto f = factors.find(group);
            if (f == factors.end()) {
                if (xb::alltrim(group).empty()) ++blank;
                else ++missing[group];
                continue;
            }
            const double old = art.fieldGet("NPREIS").number();
            const double now = netPrice(art.fieldGet("LPREIS").number(), hasPe ? art.fieldGet("PE").number() : 1,
                                        f->second, decimals, old);
            if (now == old) continue;
            art.fieldPut("NPREIS", xb::Value(now, decimals));
            ++changed;
        }
        art.commit();
        art.close();
        rep.repairs.emplace_back("Nettopreise aus den Rabattgruppen neu berechnet", changed);
        if (blank > 0) rep.repairs.emplace_back("Artikel ohne Rabattgruppe", blank);
        for (const auto& [group, count] : missing)
            rep.repairs.emplace_back("Rabattgruppe " + xb::rtrim(group) + " fehlt", count);
        if (!missing.empty()) {
            if (hasProtocol)
                for (const auto& m : missing) protocolRow(ws.area(area::DATPROT), m.first);
            else
                report.note("DATPROT fehlt: die fehlenden Rabattgruppen stehen nur in diesem Bericht");
        }
        ws.area(area::DATPROT).close();
        if (!missing.empty()) tellMissing(missing);
    } catch (const dbf::Error& e) {
        for (int n : {area::ARTIKEL, area::RG, area::KG, area::DATPROT}) {
            ws.area(n).discardChanges();
            ws.area(n).close();
        }
        rep.skipped = std::string("nicht geprüft (") + e.what() + ")";
        return StepResult::Stopped;
    }
    return StepResult::Done;
}

}  // namespace veq
