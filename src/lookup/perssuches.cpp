/*
 * Asks for a search value in a small box and moves the current work area to the first key at or
 * after it. There are two ways: perssuches chooses its box and key by `stype`, while perssuches1
 * and perssuches1A share orderSearch, which chooses by the table's current sort order from a list
 * of boxes. In both, the typed entry is first turned into the form the index expects and then
 * given to positionBrowse. MyHandler links the first way to the keys of the picker browses.
 */
#include "lookup/perssuches.h"

#include <string>
#include <vector>

#include "common/workareas.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/fields.h"
#include "state/dialogstate.h"
#include "state/lookup.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/entry.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {

namespace {

// Picture of fifteen upper-cased characters. Box keeps a bare pointer into this string, so it must
// live as long as the program runs.
const std::string upper15 = "!!!!!!!!!!!!!!!";

struct Box {
    // Also fixes the type of the entry, because the input field edits a copy of this value.
    xb::Value start;
    const char* prompt;
    const char* picture;
    bool wideColumn;  // column 40 instead of c1
};

// "D" and "S" ask in the same way and differ only in keyFor. The last line serves "C" and any
// unknown type.
Box boxFor(const std::string& stype) {
    const std::string blanks(15, ' ');
    if (stype == "N") return {xb::Value(0), "Suchnummer eingeben  ", "99999", false};
    if (stype == "D" || stype == "S") return {xb::Value(xb::Date::today()), "Suchdatum eingeben   ", "@D", false};
    if (stype == "LT") return {xb::Value(blanks), "Langtextnummer eingeben   ", upper15.c_str(), true};
    if (stype == "L1") return {xb::Value(blanks), "Liefererkurzname eingeben   ", upper15.c_str(), true};
    return {xb::Value(blanks), "Suchbegriff eingeben   ", upper15.c_str(), false};
}

std::string enteredText(const xb::Value& v) { return v.isText() ? xb::upper(xb::alltrim(v.text())) : std::string(); }

// Turns the entry into the key of the index. Numbers and dates of type "D" pass unchanged; the
// other types become text.
xb::Value keyFor(const std::string& stype, const xb::Value& entry, dbf::WorkArea& area) {
    if (stype == "N" || stype == "D") return entry;
    // Year, month and day as digits, so that the text order is the date order.
    if (stype == "S") return xb::Value(xb::dtos(entry.isDate() ? entry.date() : xb::Date()));
    // The supplier code goes in front without its blanks: `lkz` "AB " and the entry "12x" give
    // "AB12X".
    if (stype == "LT") return xb::Value(xb::alltrim(g<Session>().lkz) + enteredText(entry));
    if (stype == "L1") return xb::Value(enteredText(entry));
    // Here `lkz` keeps its blanks: "AB " and "12x" give "AB 12X".
    if (xb::upper(area.alias()) == "ARTIKEL" && g<DialogState>().auswahl1 == 5)
        return xb::Value(g<Session>().lkz + enteredText(entry));
    return xb::Value(enteredText(entry));
}

// A record position to go back to: the record, or the end of the table.
struct Position {
    std::uint32_t recno = 0;
    bool eof = true;
};

Position positionOf(dbf::WorkArea& a) {
    // An area without a table gives the default position, which restore ignores while the area
    // stays unused.
    if (!a.used()) return {};
    return {static_cast<std::uint32_t>(a.recno()), a.eof()};
}

void restore(dbf::WorkArea& a, const Position& p) {
    if (!a.used()) return;
    // The number after the last one puts the table at its end. The sort order is not part of a
    // Position.
    a.goTo(p.eof ? a.recCount() + 1 : p.recno);
}

// How the customer and supplier boxes ask and seek the value of one order.
enum class SeekForm {
    Trimmed,      // without blanks around it, in upper case
    TrimmedOnly,  // without blanks around it
    Unchanged,    // the entry as typed (15 characters)
    Number,       // its numeric value
};

// One row per sort order. `picture` limits what can be typed, and `key` says how the entry becomes
// the sought value.
struct OrderBox {
    int order;
    const char* title;
    const char* prompt;
    const char* picture;
    SeekForm key;
};

// Customer box; the last row serves order 1 and every order the table does not list.
const std::vector<OrderBox> customerBoxes = {
    {3, "Suche nach Kundennummer (5 Ziffern)      ", "Kundennummer eingeben        ", "99999", SeekForm::Trimmed},
    {2, "Suche nach Kurzname        ", "Kurzname eingeben         ", "!!!!!!!!!!!!!!!", SeekForm::Trimmed},
    {5, "Suche nach Ort        ", "Ort eingeben          ", "!!!!!!!!!!!!!!!", SeekForm::Unchanged},
    {4, "Suche nach PLZ        ", "PLZ eingeben        ", "99999", SeekForm::TrimmedOnly},
    {6, "Suche nach Straße        ", "Straße eingeben        ", "!!!!!!!!!!!!!!!", SeekForm::Unchanged},
    {8, "Suche nach Name       ", "Name eingeben        ", "!!!!!!!!!!!!!!!", SeekForm::Unchanged},
    {9, "Suche nach Vorname        ", "Vorname eingeben        ", "!!!!!!!!!!!!!!!", SeekForm::Unchanged},
    {7, "Suche nach Telefon        ", "Telefonnummer eingeben        ", "!!!!!!!!!!!!!!!", SeekForm::Unchanged},
    {1, "Suche nach Kundennummer (5 Ziffern)         ", "Kundennummer eingeben         ", "99999", SeekForm::Number},
};

// The order 1 row must stay last, as in the customer table, because boxOf falls back on the last
// row.
const std::vector<OrderBox> supplierBoxes = {
    {3, "Suche nach Lieferernummer (5 Ziffern)      ", "Lieferernummer eingeben      ", "99999", SeekForm::Trimmed},
    {2, "Suche nach Kurzname      ", "Kurzname eingeben      ", "!!!!!!!!!!!!!!!", SeekForm::Trimmed},
    {5, "Suche nach Ort     ", "Ort eingeben       ", "!!!!!!!!!!!!!!!", SeekForm::Trimmed},
    {4, "Suche nach LKZ     ", "Liefererkürzel eingeben     ", "!!", SeekForm::Trimmed},
    {6, "Suche nach Firma      ", "Firma eingeben     ", "!!!!!!!!!!!!!!!", SeekForm::Trimmed},
    {7, "Suche nach Telefon     ", "Telefonnummer eingeben     ", "!!!!!!!!!!!!!!!", SeekForm::Trimmed},
    {1, "Suche nach Lieferernummer (5 Ziffern)      ", "Lieferernummer eingeben      ", "99999", SeekForm::Number},
};

// The row of the current order; the number row for any other order, whose key is the
// entry unchanged (customers) or, above order 7, trimmed and upper-cased (suppliers).
OrderBox boxOf(const std::vector<OrderBox>& boxes, int order, bool suppliers) {
    for (const auto& b : boxes)
        if (b.order == order) return b;
    // A copy, so the changed key form does not reach the table. Example: order 8 of the suppliers
    // has no row and asks in the number box, but seeks trimmed upper-case text.
    OrderBox other = boxes.back();
    other.key = suppliers && order > 7 ? SeekForm::Trimmed : SeekForm::Unchanged;
    return other;
}

// The form must fit the index: "42" is sought as text in order 3, but as the number 42 in order 1.
xb::Value orderKey(SeekForm k, const std::string& entry) {
    switch (k) {
        case SeekForm::Trimmed: return xb::Value(xb::upper(xb::alltrim(entry)));
        case SeekForm::TrimmedOnly: return xb::Value(xb::alltrim(entry));
        case SeekForm::Number: return numberValue(ui::entry::typedWholeNumber(entry));
        case SeekForm::Unchanged: break;
    }
    // The padding stays: "BER" is sought with twelve blanks behind it. As the seek stops at the
    // first key at or after the value, it can still reach "BERLIN".
    return xb::Value(entry);
}

bool orderSearch(const std::vector<OrderBox>& boxes, bool suppliers) {
    g<Session>().stype = "C";
    std::string entry(15, ' ');
    dbf::WorkArea& area = dbf::workspace().current();
    // Without an open table the number box of order 1 is shown, and nothing is sought afterwards.
    const OrderBox box = boxOf(boxes, area.used() ? area.order() : 1, suppliers);
    g<DialogState>().wnr = "H0708    ";

    ui::GetList list;
    list.text(1, 60, g<DialogState>().wnr);
    list.text(3, 5, box.title);
    list.text(5, 5, box.prompt);
    // Follows the length of the prompt, which starts in column 5: "Ort eingeben" has 12 characters
    // and ends before column 17, so the field starts at 20.
    const double column = static_cast<double>(xb::len(xb::alltrim(box.prompt)) + 8);
    list.get(5 + g<Workstation>().hz, column, ui::anchor(entry, "suchwert"),
             box.picture);
    list.button(7, 0, "OK", ui::ends(6), g<Workstation>().button1, 1).withFont(g<Workstation>().textfont1);
    if (!ReadGui(list, xb::alltrim(box.title))) return true;
    // Without an active order there is no index to seek in, and the record stays where it is.
    if (area.used() && area.order() > 0) positionBrowse(area, orderKey(box.key, entry));
    return false;
}

bool letter(const ui::Event& e, char c) {
    // isChar comes first, so that the code of a special key is not read as a letter.
    return e.kind == ui::KeyboardEvent && ui::key::isChar(e.mp1) &&
           xb::upperChar(static_cast<char32_t>(e.mp1)) == static_cast<char32_t>(c);
}

}  // namespace

bool perssuches() {
    dbf::WorkArea& area = dbf::workspace().current();
    const std::string stype = xb::alltrim(g<Session>().stype);
    // Must be taken before goTop, or a cancelled search could not return to the old record.
    const Position before = positionOf(area);
    if (area.used()) area.goTop();

    ui::GetList list;
    list.text(1, 60, g<DialogState>().wnr9 + "   ");
    g<Session>().c1 = 26;
    const Box box = boxFor(stype);
    // Short names are sought in order 2, which is set only if the table has that many orders.
    if (stype == "L1" && area.orderCount() >= 2) area.setOrder(2);
    g<Session>().suchstring = box.start;
    list.text(3, 5, box.prompt);
    Session& session = g<Session>();
    list.get(3 + g<Workstation>().hz, box.wideColumn ? 40 : session.c1, ui::anchor(session.suchstring, "suchstring"),
             box.picture);
    // Cancelled: goTop has already moved the table, so the old position has to be put back.
    if (!ReadGui(list, g<Session>().browsetitel)) {
        restore(area, before);
        return true;
    }
    g<Session>().suchstring = keyFor(stype, g<Session>().suchstring, area);
    // Without an active order the seek is left out, and a confirmed search leaves the table on its
    // first record.
    if (area.used() && area.orderCount() > 0 && area.order() > 0) positionBrowse(area, g<Session>().suchstring);
    return true;
}

// The flag matters only for orders without a row of their own, where it decides the key form.
bool perssuches1() { return orderSearch(customerBoxes, false); }
bool perssuches1A() { return orderSearch(supplierBoxes, true); }

// The answers are 1 to go on, 5 for cancelled and 6 for confirmed. `oBrowse` may be null, and then
// nothing is redrawn.
int MyHandler(const ui::Event& e, ui::Dialog& d, ui::Item* oBrowse) {
    if (e.kind != ui::KeyboardEvent) return 1;
    if (letter(e, 'S')) {
        perssuches();
        if (oBrowse) d.redraw();
        return 1;
    }
    if (e.mp1 == ui::key::Enter) return 6;
    if (e.mp1 == ui::key::Esc || letter(e, 'A')) {
        g<DialogState>().esca = true;
        return 5;
    }
    if (letter(e, 'O')) return 6;
    // `takeLine` is empty unless a line copy runs; calling it without this test would throw.
    if (letter(e, 'Y') && g<LookupState>().takeLine) {
        g<LookupState>().takeLine();
        if (oBrowse) d.redraw();
    }
    return 1;
}

}  // namespace veq
