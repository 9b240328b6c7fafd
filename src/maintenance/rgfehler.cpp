#include "maintenance/rgfehler.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/nbox.h"
#include "common/priceunit.h"
#include "data/catalogueorders.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "tables/catalogue.h"
#include "xb/codepage.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kOwnGroup = "EI9999";

// The table alone in its work area with the catalogue's indexes (those `wanted`) as its
// orders; false when another workstation holds it (the area is closed then).
bool openAlone(const char* name, int areaNo, const StepContext& ctx,
               const std::function<bool(const WantedIndex&)>& wanted = [](const WantedIndex&) { return true; }) {
    const TableDef* def = findTable(name);
    const std::string folder = folderOf(def->folder);
    dbf::WorkArea& a = dbf::workspace().select(areaNo);
    a.close();
    if (!netopenAlone(name, folder, ctx.tries)) {
        a.close();
        return false;
    }
    std::vector<WantedIndex> indexes;
    for (WantedIndex& w : catalogueIndexes(*def, a, name, folder, {}, ctx.matchCodes))
        if (wanted(w)) indexes.push_back(std::move(w));
    openWantedIndexes(a, indexes);
    return true;
}

// A stored group code without its padding: the key of the factors and of the missing
// groups, compared as the file holds it.
std::string_view groupCode(std::string_view raw) {
    const std::size_t end = raw.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : raw.substr(0, end + 1);
}

// The factor of every discount group, by its stored code.
using Factors = std::unordered_map<std::string, double>;

Factors groupFactors(dbf::WorkArea& rg) {
    Factors factors;
    const int code = rg.fieldPos("RG"), factor = rg.fieldPos("RGSATZ");
    rg.setOrder(0);
    for (rg.goTop(); !rg.eof(); rg.skip(1))
        factors[std::string(groupCode(rg.fieldView(code).raw()))] = rg.fieldView(factor).number();
    return factors;
}

// The net-price walk changes no key of the catalogue's indexes of ARTIKEL (none holds
// the net price): only an index whose key would name NPREIS is opened for it, the
// others stay as they are, and none is read or checked.
bool keyedOnNetPrice(const WantedIndex& w) { return xb::upper(w.key).find("NPREIS") != std::string::npos; }

struct PriceWalk {
    long changed = 0;
    long blank = 0;                      // articles without a group
    std::map<std::string, long> missing;  // codes not in RG, without their padding: their articles
};

// Every article's net price from its list price and its group's factor, as one change
// of the table. The price of an article depends on its own record alone, so the walk
// goes in record order (the engine's sequential read); fields are found once, read as
// stored and written only where the price changes; a group is sought once for a run
// of articles of the same group.
PriceWalk recomputeNetPrices(dbf::WorkArea& art, const Factors& factors) {
    PriceWalk walk;
    const int rg = art.fieldPos("RG");
    std::unordered_map<std::string, long> missing;  // by stored code
    std::string last = "\x01";                      // no group is this code
    const double* factor = nullptr;
    const AllRecords all(art);
    art.setOrder(0);
    for (art.goTop(); !art.eof(); art.skip(1)) {
        if (art.deleted()) continue;
        const std::string_view code = groupCode(art.fieldView(rg).raw());
        if (code != last) {
            last.assign(code);
            const auto f = factors.find(last);
            factor = f == factors.end() ? nullptr : &f->second;
        }
        if (!factor) {
            if (code.empty()) ++walk.blank;
            else ++missing[last];
            continue;
        }
        // The net price of the article's price unit by the group; one without a list
        // price keeps its own.
        const ArticlePrice stored = articlePrice(art, 1);
        if (stored.list == 0) continue;
        const double net = stored.list * *factor;
        if (std::abs(xb::round(net, 2) - xb::round(stored.net, 2)) < 0.001) continue;
        putArticlePrice(art, {stored.per, stored.list, net}, g<Network>().ispe2);
        ++walk.changed;
    }
    art.commit();
    for (const auto& [code, count] : missing) walk.missing[xb::toUtf8(code, xb::CodePage::CP850)] = count;
    return walk;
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
        p.fieldPut("BLOCK", xb::Value(xb::left("RG - " + xb::upper(group) + " fehlt - Rabattgruppendatei einlesen",
                                               width(p, "BLOCK"))));
    if (p.hasField("PROTART")) p.fieldPut("PROTART", xb::Value(std::string("R")));
    p.unlock();
}

void tellMissing(const std::map<std::string, long>& missing) {
    std::vector<std::string> lines{"Rabattgruppen nicht vorhanden - Rabattgruppendatei einlesen:"};
    std::string line;
    for (const auto& [group, count] : missing) {
        const std::string part = group + " (" + std::to_string(count) + " Artikel)";
        if (!line.empty() && xb::len(line) + xb::len(part) > 70) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : ", ") + part;
    }
    lines.push_back(line);  // every group: the window pages
    g<DialogState>().wnr = "H3003";
    nbox(g<Messages>().wz, "H3003", static_cast<double>(lines.size()), lines);
}

}  // namespace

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

        Factors factors;
        {
            if (!openAlone("RG", area::RG, ctx)) return held("RG");
            dbf::WorkArea& rg = ws.area(area::RG);
            ensureOwnGroup(rg, "RG", rep);
            factors = groupFactors(rg);
            rg.close();
        }
        if (!openAlone("KG", area::KG, ctx)) return held("KG");
        ensureOwnGroup(ws.area(area::KG), "KG", rep);
        ws.area(area::KG).close();

        if (!openAlone("ARTIKEL", area::ARTIKEL, ctx, keyedOnNetPrice)) return held("ARTIKEL");
        dbf::WorkArea& art = ws.area(area::ARTIKEL);
        rep.before = rep.after = art.recCount();
        const PriceWalk walk = recomputeNetPrices(art, factors);
        art.close();
        rep.repairs.emplace_back("Nettopreise aus den Rabattgruppen neu berechnet", walk.changed);
        if (walk.blank > 0) rep.repairs.emplace_back("Artikel ohne Rabattgruppe", walk.blank);
        for (const auto& [group, count] : walk.missing) rep.repairs.emplace_back("Rabattgruppe " + group + " fehlt", count);
        if (!walk.missing.empty()) {
            if (hasProtocol)
                for (const auto& m : walk.missing) protocolRow(ws.area(area::DATPROT), m.first);
            else
                report.note("DATPROT fehlt: die fehlenden Rabattgruppen stehen nur in diesem Bericht");
        }
        ws.area(area::DATPROT).close();
        if (!walk.missing.empty()) tellMissing(walk.missing);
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
