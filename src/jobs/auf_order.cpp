/*
 * Puts the current job table into one of its orders and offers a one-field search box that fits
 * that order. The order position decides the box texts and kind letter, the kind letter the input
 * template, and the position again how the entry becomes a seek key. The box takes the position
 * from the current work area, so the order has to be set, as auf_order does, before aufsuches
 * runs.
 */
#include "jobs/auf_order.h"

#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/entry.h"
#include "ui/getlist.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The box of one order: its title, prompt and kind letter. Positions other than 1 to 5
// search job numbers.
struct SearchBox {
    const char* suchtitel;
    const char* suchtext;
    const char* stype;
};

SearchBox boxOf(int position) {
    switch (position) {
        case 2: return {"Suche nach Kurzname      ", "Kurzname eingeben      ", "C"};
        case 3: return {"Suche nach Projekt     ", "Projekt eingeben       ", "C"};
        case 4: return {"Suche nach Datum im Format TT.MM.JJ        ", "Erstellungsdatum eingeben     ", "D"};
        case 5: return {"Suche Kundennummer        ", "Kundennummer eingeben     ", "P"};
        default: return {"Suche nach Auftragsnummer (5 Ziffern)      ", "Auftragsnummer eingeben      ", "N"};
    }
}

const char* templateOf(const std::string& stype) {
    if (stype == "C") return "!!!!!!!!!!!!!!!";
    if (stype == "D") return "@D";
    if (stype == "P") return "!!!!!";
    return "99999";
}

// The typed digits are the leading digits of a five-digit job number.
double leadingJobDigits(double n) {
    // Fills up to five digits with zeros, so the soft seek stops at the first job starting with
    // the typed digits: 47 gives 47000. Five digits pass unchanged, and 0 stays 0.
    if (n < 10) return n * 10000;
    if (n < 100) return n * 1000;
    if (n < 1000) return n * 100;
    if (n < 10000) return n * 10;
    return n;
}

}  // namespace

int auf_order(int newindex) {
    dbf::WorkArea& area = dbf::workspace().current();
    if (area.used()) {
        area.setOrder(newindex);
        area.goTop();
    }
    return newindex;
}

xb::Value aufsuchesKey(int position, const std::string& entry) {
    switch (position) {
        case 2:
        case 3:
            return xb::Value(xb::upper(xb::alltrim(entry)));
        case 4:
            return xb::Value(xb::readDate(xb::alltrim(entry)).value_or(xb::Date()));
        case 5:
            return xb::Value(entry);
        default:
            return xb::Value(leadingJobDigits(ui::entry::typedWholeNumber(entry)), 0);
    }
}

bool aufsuches() {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    Session& ses = g<Session>();
    dbf::WorkArea& area = dbf::workspace().current();
    // Position 0 stands for no open table; the box then appears with the job number texts, but
    // nothing is sought afterwards.
    const int position = area.used() ? area.order() : 0;
    const SearchBox box = boxOf(position);
    ses.stype = box.stype;
    ds.wnr = "H0708    ";
    const std::string suchtitel = box.suchtitel;
    const std::string suchtext = box.suchtext;

    std::string suchstring(15, ' ');
    ui::GetList list;
    list.text(1, 60, ds.wnr);
    list.text(3, 5, suchtitel);
    list.text(5, 5, suchtext);
    // The entry column follows the prompt's length: "Auftragsnummer eingeben" has 23 characters,
    // so the field starts at column 31, clear of the prompt that begins at column 5.
    list.get(5 + w.hz, static_cast<double>(xb::len(xb::alltrim(suchtext))) + 8, ui::anchor(suchstring, "suchstring"),
             templateOf(ses.stype));
    list.button(7, 0, "OK", ui::ends(ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    if (!ReadGui(list, xb::alltrim(suchtitel))) return true;
    // The key is built from the position read before the dialog, so it matches the template the
    // user typed into.
    if (area.used() && area.order() > 0) positionBrowse(area, aufsuchesKey(position, suchstring));
    return false;
}

}  // namespace veq
