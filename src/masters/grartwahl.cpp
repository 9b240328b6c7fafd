/*
 * Finds the number of an existing group article, from a list or from a typed beginning, and
 * refuses a number that belongs to an ordinary article. The groups are read from GRUPPART, while
 * their texts and the "J" mark come from the article master, joined by number. Results go back
 * through the caller's artschdf and the shared esca flag, so callers need to look at both.
 */
#include "masters/grartwahl.h"

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/perssuches.h"
#include "lookup/pickwindow.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

// The group's own article record: its number with a blank supplier code, marked "J".
const dbf::WorkArea* groupRecord(const std::string& number) {
    // The result points at the shared article area, not at a copy: the next seek there moves it,
    // so fields must be read at once.
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    if (!art.used()) return nullptr;
    art.setOrder(1);
    if (!art.seek(xb::Value(xb::upper(xb::padr(number, 15)) + "  "))) return nullptr;
    return fieldText(art, "GA") == "J" ? &art : nullptr;
}

// Runs for each text cell drawn and seeks the article master anew, so the list's own position in
// GRUPPART is not disturbed. A group without its own article record shows an empty text.
std::string groupText(const dbf::WorkArea& gruppart, const char* field) {
    const dbf::WorkArea* art = groupRecord(fieldText(gruppart, "ARTSCH"));
    return art ? fieldText(*art, field) : std::string();
}

// The search box over the list; a box cancelled there is no cancel of the picker: the
// list's own ending decides.
void searchHere(ui::Dialog& d) {
    const bool before = g<DialogState>().esca;
    perssuches();
    g<DialogState>().esca = before;
    d.redraw();
}

int pickerKeys(const ui::Event& e, ui::Dialog& d, ui::Item*) {
    // Anything but the keys handled here is left to the window's default handling, which keeps
    // cursor movement working.
    if (e.kind != ui::KeyboardEvent) return ui::Default;
    switch (e.mp1) {
    case ui::key::Enter: return ui::Confirmed;
    case ui::key::Esc: return ui::Cancelled;
    case 'S':
    case 's': searchHere(d); return ui::Swallow;
    default: return ui::Default;
    }
}

}  // namespace

bool grartwahl(std::string& artschdf) {
    // Both early ways out answer true and leave artschdf, esca and the selected area untouched.
    if (!xb::alltrim(artschdf).empty() || ui::lastKey() == ui::key::Esc) return true;
    DialogState& d = g<DialogState>();
    Session& s = g<Session>();
    Workstation& w = g<Workstation>();
    dbf::WorkArea& gruppart = dbf::workspace().select(area::GRUPPART);
    d.wnr = "H0104";
    d.wnr9 = "H0107";
    s.suchstring = std::string();
    g<LookupState>().suchorder = 1;
    s.stype = "C";
    // A soft seek for 15 blanks stops at the first number not below them, which is the first
    // group; in an empty table it ends past the end.
    gruppart.seek(xb::Value(std::string(15, ' ')), true);
    d.esca = false;
    d.titelzeile = xb::padr(kGroupArticleTitle, xb::len(kGroupArticleTitle) + 4);
    s.browsetitel = "Auswahl des Gruppenartikels für diese Eingabe";
    // Has to be set before marginRow is worked out from it further down.
    w.fa = w.fa1 - 1;

    PickWindow win;
    pickHeading(win, s.browsetitel, 2, 120, "\u00A0\u00A0\u00A0", true);
    auto source = std::make_shared<ui::WorkAreaSource>(gruppart);
    source->addField("Gruppenartikelschlüssel   ", "ARTSCH", 15);
    source->columns.push_back({"Gruppenartikeltext 1", 35,
                               [&gruppart] { return xb::Value(groupText(gruppart, "ARTTEXT1")); }, {}, {}, {}});
    source->columns.push_back({"Gruppenartikeltext 2", 35,
                               [&gruppart] { return xb::Value(groupText(gruppart, "ARTTEXT2")); }, {}, {}, {}});
    source->addField("Gruppenmontagezeit in Minuten   ", "GRMIN", 5);
    win.source = source;
    win.marginRow = w.wrow + w.fa;
    win.buttons = {okButton(), cancelButton(), {"S Suche", searchHere, std::nullopt}, helpButton()};
    win.hotKeys = {helpKey()};
    win.handler = pickerKeys;
    const bool ok = runPickWindow(win, d.titelzeile);
    // The list's columns and search box work with other tables, so the selected area and the
    // article order are set again before returning.
    dbf::workspace().select(area::GRUPPART);
    dbf::workspace().area(area::ARTIKEL).setOrder(1);
    // Nothing under the cursor (an empty table, or past the last group) is no choice.
    const bool chosen = ok && !gruppart.eof();
    // Flag and return value always agree here, so an OK without a group under the cursor reaches
    // the caller as a cancel.
    d.esca = !chosen;
    if (chosen) artschdf = xb::padr(fieldText(gruppart, "ARTSCH"), 15);
    return chosen;
}

bool grartzeig(std::string& artschdf) {
    DialogState& d = g<DialogState>();
    dbf::WorkArea& gruppart = dbf::workspace().select(area::GRUPPART);
    if (xb::alltrim(artschdf).empty()) {
        d.wnr = "H0106";
        ui::GetList list;
        list.text(1, 60, d.wnr);
        list.text(3, 5, "Gruppenart.suche");
        list.get(3 + g<Workstation>().hz, 22, ui::anchor(artschdf, "artschdf"), std::string(15, '!'));
        d.titelzeile = kGroupArticleTitle + "\u00A0\u00A0\u00A0";
        if (!ReadGui(list, d.titelzeile) || d.esca) {
            d.esca = true;
            // Also true after a cancel: here only esca tells the caller that nothing was entered.
            return true;
        }
        const std::string typed = xb::alltrim(xb::upper(artschdf));
        artschdf = std::string(15, ' ');
        if (typed.empty()) return true;
        // The trimmed beginning is sought softly, so the hit need not start with it: with groups
        // GR10 and GR7, "GR5" finds GR7, and "GR8" finds none and leaves artschdf blank.
        gruppart.seek(xb::Value(typed), true);
        if (!gruppart.eof()) artschdf = xb::padr(fieldText(gruppart, "ARTSCH"), 15);
        return true;
    }
    // An existing group passes without a look at the article master, where its own record holds
    // the same number.
    if (gruppart.seek(xb::Value(xb::upper(artschdf)))) return true;
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    art.setOrder(1);
    // Sought by number alone, so an article of any supplier blocks it; a record marked "J" is a
    // group's own and does not.
    const bool ordinary = art.seek(xb::Value(xb::upper(xb::padr(artschdf, 15)))) && fieldText(art, "GA") != "J";
    dbf::workspace().select(area::GRUPPART);
    if (!ordinary) return true;
    // On this path d.wnr still holds the caller's help id, since only the blank entry above
    // replaces it.
    nbox(g<Messages>().wz, d.wnr, 1, {"Gruppenartikelnummer darf nicht mit Artikelnummer identisch sein"});
    return false;
}

}  // namespace veq
