#include "masters/postcodes.h"

#include <algorithm>

#include "common/nbox.h"
#include "common/vatcase.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "masters/sharedtable.h"
#include "os/filetools.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

dbf::WorkArea* postcodeTable() {
    return sharedTable(area::PLZ, "PLZ", g<Folders>().stpfad, {"PLZ", "PLZORT"}, "H");
}

namespace {

// A table of more than this many postcodes is the country's complete list.
constexpr std::uint32_t kCompleteList = 13000;
// PORT and BORT of the job master.
constexpr int kTownWidth = 30;

struct PostcodeRow {
    std::string plz, ort, kfz;
};

PostcodeRow rowOf(const dbf::WorkArea& plz) {
    return {plz.fieldGet("PLZ").text(), plz.fieldGet("ORT").text(),
            plz.hasField("KFZ") ? plz.fieldGet("KFZ").text() : std::string("   ")};
}

// The postcode exactly as typed (upper case), in postcode order.
bool seekExactly(dbf::WorkArea& plz, const std::string& entry) {
    plz.setOrder(1);
    const std::string typed = xb::upper(entry);
    return plz.seek(xb::Value(typed)) && xb::rtrim(plz.fieldGet("PLZ").text()) == xb::rtrim(typed);
}

enum class PostcodeLookup { Taken, Missed, Kept };

// The steps every postcode entry shares: a hit is taken; a miss in a short list is
// Missed; in the complete list the picker opens on the nearest postcode (or on the town
// that begins with the letters typed) and its highlighted row is taken, unless it was
// left without a choice or is not there (Kept: the entry stays as typed).
PostcodeLookup lookUp(dbf::WorkArea& plz, const std::string& entry, PostcodeRow& row) {
    const bool complete = plz.recCount() > kCompleteList;
    if (seekExactly(plz, entry)) {
        row = rowOf(plz);
        return PostcodeLookup::Taken;
    }
    if (!complete) return PostcodeLookup::Missed;
    if (!available("plzwahl")) return PostcodeLookup::Kept;
    plz.setOrder(xb::val(entry).value == 0 ? 2 : 1);
    plz.seek(xb::Value(xb::upper(xb::ltrim(entry))), true);
    if (plz.eof()) plz.goBottom();
    DialogState& ds = g<DialogState>();
    const bool escaBefore = ds.esca;
    ds.esca = false;
    {
        const KeepSelected keep;
        dbf::workspace().select(area::PLZ);
        callAction("plzwahl");
    }
    const bool chosen = !ds.esca && !plz.eof();
    ds.esca = escaBefore;
    if (chosen) row = rowOf(plz);
    plz.setOrder(1);
    plz.goTop();
    return chosen ? PostcodeLookup::Taken : PostcodeLookup::Kept;
}

bool german(const std::string& ikzdf) { return atHome(ikzdf); }

// A text as wide as the entry it replaces (at least `least`).
std::string asWide(const std::string& value, const std::string& entry, std::size_t least) {
    return xb::padr(xb::rtrim(value), static_cast<long>(std::max(xb::len(entry), least)));
}

// Appends a missing five-character postcode with its town to a short list.
void learn(const std::string& postcode, const xb::Value& town) {
    if (g<Network>().gesamtplz || xb::len(xb::alltrim(postcode)) != 5) return;
    dbf::WorkArea* plz = postcodeTable();
    if (!plz || seekExactly(*plz, postcode)) return;
    const KeepSelected keep;
    dbf::workspace().select(area::PLZ);
    if (addrec()) {
        plz->fieldPut("PLZ", xb::Value(xb::alltrim(postcode)));
        plz->fieldPut("ORT", town.isText() ? town : xb::Value(std::string()));
        plz->unlock();
    }
}

}  // namespace

bool pplzneu(PostcodeEntry e) {
    dbf::WorkArea* plz = postcodeTable();
    const std::string stored = e.stored.isText() ? e.stored.text() : std::string();
    if (!plz || xb::eq(e.entry, stored)) return true;
    PostcodeRow row;
    switch (lookUp(*plz, e.entry, row)) {
        case PostcodeLookup::Taken:
            e.stored = xb::Value(row.plz);
            e.town = xb::Value(xb::left(row.ort, kTownWidth));
            e.entry = row.plz;
            break;
        case PostcodeLookup::Missed:
            e.town = xb::Value(std::string());
            break;
        case PostcodeLookup::Kept:
            break;
    }
    return true;
}

bool pplzerg(const std::string& entry, const xb::Value& town) {
    learn(entry, town);
    return true;
}

bool plzneu(AddressEntry e) {
    if (!os::isFile(netpath("PLZ", g<Folders>().stpfad) + ".DBF")) return true;
    if (!german(e.ikzdf)) {
        const std::string country = xb::strtran(e.ikzdf, " ", "");
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
             {"Hinweis: " + country + " ist keine deutsche PLZ", "Suche nur für deutsche PLZ möglich"});
        return true;
    }
    const std::string stored = e.record.fieldGet("PLZ").text();
    if (!xb::alltrim(e.plzdf).empty() && xb::eq(e.plzdf, stored)) return true;
    dbf::WorkArea* plz = postcodeTable();
    if (!plz) return true;
    PostcodeRow row;
    const PostcodeLookup found = lookUp(*plz, e.plzdf, row);
    if (found == PostcodeLookup::Kept) return true;
    const KeepSelected keep;
    dbf::workspace().select(e.record.number());
    const bool locked = reclockHeld();
    if (found == PostcodeLookup::Missed) {
        e.ortdf = asWide("", e.ortdf, 35);
        if (locked) e.record.fieldPut("ORT", xb::Value(std::string()));
        return true;
    }
    e.plzdf = asWide(row.plz, e.plzdf, 5);
    e.ortdf = asWide(row.ort, e.ortdf, 35);
    if (locked) {
        e.record.fieldPut("PLZ", xb::Value(row.plz));
        e.record.fieldPut("ORT", xb::Value(row.ort));
        if (e.record.hasField("KFZ")) e.record.fieldPut("KFZ", xb::Value(row.kfz));
    }
    return true;
}

bool kfzneu(const std::string& plzdf, const dbf::WorkArea& record) {
    if (!record.hasField("KFZ")) return true;
    const std::string kfz = record.fieldGet("KFZ").text();
    if (xb::alltrim(kfz).empty() || xb::alltrim(plzdf).empty()) return true;
    dbf::WorkArea* plz = postcodeTable();
    if (!plz || !plz->hasField("KFZ")) return true;
    const KeepSelected keep;
    dbf::workspace().select(area::PLZ);
    if (seekExactly(*plz, plzdf) && xb::rtrim(plz->fieldGet("KFZ").text()) != xb::rtrim(kfz) && reclock()) {
        plz->fieldPut("KFZ", xb::Value(kfz));
        plz->unlock();
    }
    plz->setOrder(1);
    plz->goTop();
    return true;
}

bool plzerg(const std::string& plzdf, const std::string& ortdf, const std::string& ikzdf) {
    if (german(ikzdf)) learn(plzdf, xb::Value(xb::rtrim(ortdf)));
    return true;
}

}  // namespace veq
