#include "lookup/perssuches.h"

#include <string>

#include "data/readgui.h"
#include "dbf/workspace.h"
#include "frame/globals.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

struct Box {
    xb::Value start;
    const char* prompt;
    const char* picture;
    bool wideColumn;  // column 40 instead of c1
};

Box boxFor(const std::string& stype) {
    const std::string blanks(15, ' ');
    const char* upper15 = "!!!!!!!!!!!!!!!";
    if (stype == "N") return {xb::Value(0), "Suchnummer eingeben  ", "99999", false};
    if (stype == "D" || stype == "S") return {xb::Value(xb::Date::today()), "Suchdatum eingeben   ", "@D", false};
    if (stype == "LT") return {xb::Value(blanks), "Langtextnummer eingeben   ", upper15, true};
    if (stype == "L1") return {xb::Value(blanks), "Liefererkurzname eingeben   ", upper15, true};
    return {xb::Value(blanks), "Suchbegriff eingeben   ", upper15, false};
}

std::string enteredText(const xb::Value& v) { return v.isText() ? xb::upper(xb::alltrim(v.text())) : std::string(); }

xb::Value keyFor(const std::string& stype, const xb::Value& entry, dbf::WorkArea& area) {
    const Globals& G = g();
    if (stype == "N" || stype == "D") return entry;
    if (stype == "S") return xb::Value(xb::dtos(entry.isDate() ? entry.date() : xb::Date()));
    if (stype == "LT") return xb::Value(xb::alltrim(G.lkz) + enteredText(entry));
    if (stype == "L1") return xb::Value(enteredText(entry));
    if (xb::upper(area.alias()) == "ARTIKEL" && G.auswahl1 == 5) return xb::Value(G.lkz + enteredText(entry));
    return xb::Value(enteredText(entry));
}

}  // namespace

bool perssuches() {
    Globals& G = g();
    dbf::WorkArea& area = dbf::workspace().current();
    const std::string stype = xb::alltrim(G.stype);
    if (area.used()) area.goTop();

    ui::GetList list;
    list.text(1, 60, G.wnr9 + "   ");
    G.c1 = 26;
    const Box box = boxFor(stype);
    if (stype == "L1" && area.orderCount() >= 2) area.setOrder(2);
    G.suchstring = box.start;
    list.text(3, 5, box.prompt);
    list.get(3 + G.hz, box.wideColumn ? 40 : G.c1, ui::anchor(G.suchstring, "suchstring"), box.picture);
    if (!ReadGui(list, G.browsetitel)) {
        G.esca = true;
        return true;
    }
    G.suchstring = keyFor(stype, G.suchstring, area);
    if (area.used() && area.orderCount() > 0 && area.order() > 0) area.seek(G.suchstring, true);
    return true;
}

}  // namespace veq
