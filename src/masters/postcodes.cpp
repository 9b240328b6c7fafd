#include "masters/postcodes.h"

#include "state/areas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "state/actions.h"
#include "state/folders.h"
#include "state/network.h"
#include "os/filetools.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// A table of more than this many postcodes is the country's complete list.
constexpr std::uint32_t kCompleteList = 13000;
// PORT and BORT of the job master.
constexpr int kTownWidth = 30;

// The postcode table in work area 88, opened when its file exists; nullptr without one.
dbf::WorkArea* postcodeTable() {
    Folders& dirs = g<Folders>();
    if (!os::isFile(netpath("PLZ", dirs.stpfad) + ".DBF")) return nullptr;
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& plz = ws.area(area::PLZ);
    if (!plz.used()) {
        const KeepSelected keep;
        ws.select(area::PLZ);
        if (!netopen("PLZ", "S", 2, g<Network>().netdf, dirs.stpfad, {"PLZ", "PLZORT"}, "H")) return nullptr;
    }
    return &plz;
}

void take(PostcodeEntry& e, const dbf::WorkArea& plz) {
    e.stored = xb::Value(plz.fieldGet("PLZ").text());
    e.town = xb::Value(xb::left(plz.fieldGet("ORT").text(), kTownWidth));
}

}  // namespace

bool pplzneu(PostcodeEntry e) {
    dbf::WorkArea* plz = postcodeTable();
    const std::string stored = e.stored.isText() ? e.stored.text() : std::string();
    if (!plz || xb::eq(e.entry, stored)) return true;
    const bool complete = plz->recCount() > kCompleteList;
    plz->setOrder(1);
    const std::string typed = xb::upper(e.entry);
    if (plz->seek(xb::Value(typed)) && plz->fieldGet("PLZ").text() == xb::padr(typed, 5)) {
        take(e, *plz);
        return true;
    }
    if (!complete) {
        e.town = xb::Value(std::string());
        return true;
    }
    // The complete list: the picker opens on the nearest postcode, or on the town that
    // begins with what was typed.
    if (!available("plzwahl")) return true;
    const std::string key = xb::upper(xb::ltrim(e.entry));
    plz->setOrder(xb::val(e.entry).value == 0 ? 2 : 1);
    plz->seek(xb::Value(key), true);
    if (plz->eof()) plz->goBottom();
    {
        const KeepSelected keep;
        dbf::workspace().select(area::PLZ);
        callAction("plzwahl");
    }
    if (!plz->eof()) {
        take(e, *plz);
        e.entry = e.stored.text();
    }
    plz->setOrder(1);
    plz->goTop();
    return true;
}

bool pplzerg(const std::string& entry, const xb::Value& town) {
    if (g<Network>().gesamtplz) return true;
    dbf::WorkArea* plz = postcodeTable();
    if (!plz) return true;
    plz->setOrder(1);
    if (plz->seek(xb::Value(entry)) || xb::len(xb::alltrim(entry)) != 5) return true;
    const KeepSelected keep;
    dbf::workspace().select(area::PLZ);
    if (addrec()) {
        plz->fieldPut("PLZ", xb::Value(entry));
        plz->fieldPut("ORT", town.isText() ? town : xb::Value(std::string()));
        plz->unlock();
    }
    return true;
}

}  // namespace veq
