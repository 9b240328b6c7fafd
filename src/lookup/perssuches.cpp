#include "lookup/perssuches.h"

#include <string>

#include "data/readgui.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/session.h"
#include "state/workstation.h"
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
    if (stype == "N" || stype == "D") return entry;
    if (stype == "S") return xb::Value(xb::dtos(entry.isDate() ? entry.date() : xb::Date()));
    if (stype == "LT") return xb::Value(xb::alltrim(g<Session>().lkz) + enteredText(entry));
    if (stype == "L1") return xb::Value(enteredText(entry));
    if (xb::upper(area.alias()) == "ARTIKEL" && g<DialogState>().auswahl1 == 5) return xb::Value(g<Session>().lkz + enteredText(entry));
    return xb::Value(enteredText(entry));
}

}  // namespace

bool perssuches() {
    dbf::WorkArea& area = dbf::workspace().current();
    const std::string stype = xb::alltrim(g<Session>().stype);
    if (area.used()) area.goTop();

    ui::GetList list;
    list.text(1, 60, g<DialogState>().wnr9 + "   ");
    g<Session>().c1 = 26;
    const Box box = boxFor(stype);
    if (stype == "L1" && area.orderCount() >= 2) area.setOrder(2);
    g<Session>().suchstring = box.start;
    list.text(3, 5, box.prompt);
    list.get(3 + g<Workstation>().hz, box.wideColumn ? 40 : g<Session>().c1, ui::anchor(g<Session>().suchstring, "suchstring"), box.picture);
    if (!ReadGui(list, g<Session>().browsetitel)) {
        g<DialogState>().esca = true;
        return true;
    }
    g<Session>().suchstring = keyFor(stype, g<Session>().suchstring, area);
    if (area.used() && area.orderCount() > 0 && area.order() > 0) area.seek(g<Session>().suchstring, true);
    return true;
}

}  // namespace veq
