/*
 * Decides whether a typed form name can stand and otherwise lets the user choose from a list.
 * formsuche() and xformsuche() differ only in the Call they hand to pick(), which filters the
 * catalogue, looks the name up and opens the list window when the name does not settle the matter.
 * The window's key handler and the search boxes move the current work area, which pick() reads
 * once the window is confirmed. placePick() is the separate step that carries a result into the
 * shared form fields.
 */
#include "masters/formsuche.h"

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/pickwindow.h"
#include "masters/formkatalog.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/formfields.h"
#include "state/messages.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/entry.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kFormPickTitle = "Auswahl des Formulars";
// pick() clears it on entry, listWindow() clears it again just before the window opens, and pick()
// reads it after confirmation, so only a getleer() made while the window is open counts.
bool emptyChoice = false;  // set by getleer() while a list window is open

// The filter a call sets on the catalogue, taken off again when the call ends, so that
// the next function sees the catalogue as it was.
class FilterBack {
public:
    // The old filter is read here, so the object has to exist before the call sets its own filter.
    explicit FilterBack(dbf::WorkArea& a) : area_(a), before_(a.filterText()) {}
    ~FilterBack() { area_.setFilter(before_); }
    FilterBack(const FilterBack&) = delete;
    FilterBack& operator=(const FilterBack&) = delete;
    const std::string& before() const { return before_; }

private:
    dbf::WorkArea& area_;
    std::string before_;
};

// A text as an expression literal; the callers' texts are the program's own codes.
std::string literal(std::string_view s) {
    // Quotation marks inside the text are dropped, as one would end the literal early.
    std::string out = "\"";
    for (char c : s)
        if (c != '"') out += c;
    return out + "\"";
}

// `variant` is true for xformsuche(). Maintenance mode needs a capital "X" as content; blanks
// around it do not matter.
struct Call {
    bool variant;
    std::string modul, inhalt, art;
    bool maintenance() const { return xb::alltrim(inhalt) == "X"; }
};

// The catalogue as the call lists it: deleted entries hidden (the variant keeps the
// filter it found), the list type, and in picking mode the entries whose ART or MODUL
// contains the content.
std::string listFilter(const Call& c, const std::string& before) {
    // For formsuche() with module "art", content "FA" and list type "FA" this builds: .not. dele()
    // .and. ART == "FA" .and. "FA" $ ART. The filter found earlier is put in parentheses so that
    // an .or. inside it cannot swallow the conditions added behind it. A variant call that finds
    // no filter falls back to hiding deleted entries.
    std::string f = c.variant && !before.empty() ? "(" + before + ")" : std::string(".not. dele()");
    if (!c.variant && xb::alltrim(c.art) != "X") f += " .and. ART == " + literal(xb::padr(xb::alltrim(c.art), 2));
    if (!c.maintenance()) {
        const std::string content = literal(xb::alltrim(c.inhalt));
        if (xb::lower(xb::alltrim(c.modul)) == "art") f += " .and. " + content + " $ ART";
        if (xb::lower(xb::alltrim(c.modul)) == "modul") f += " .and. " + content + " $ MODUL";
    }
    return f;
}

FormPick answer(FormPick::Outcome o) {
    FormPick p;
    p.outcome = o;
    return p;
}

bool searchBox(const char* helpId) {
    DialogState& ds = g<DialogState>();
    const Workstation& w = g<Workstation>();
    dbf::WorkArea& a = dbf::workspace().current();
    // The active order decides what is asked for; the box never changes the order itself.
    const bool byNumber = a.used() && a.order() == 2;
    g<Session>().stype = byNumber ? "N" : "C";
    ds.wnr = helpId;
    const std::string title = byNumber ? "Suche nach Formularnummer" : "Suche nach Formularname";
    std::string entry(15, ' ');
    ui::GetList list;
    list.text(1, 60, ds.wnr);
    list.text(3, 5, title);
    list.text(5, 5, byNumber ? "Formularnummer eingeben" : "Formularname eingeben");
    list.get(5 + w.hz, 30, ui::anchor(entry, "suchform"), "!!!!!!!!!!");
    list.button(7, 0, "OK", ui::ends(ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    list.button(7, w.button1 + w.hv, "Abbruch", ui::ends(ui::Cancelled), w.button1, 1).withFont(w.textfont1);
    if (!ReadGui(list, title)) return true;
    // Without an open table or an order there is nothing to search in; the answer is still false,
    // since the user did not cancel.
    if (!a.used() || a.orderCount() == 0) return false;
    // The key must have the type of the order: a number for order 2, a trimmed upper-case name for
    // order 1. With any other order the entry is used as typed, blanks included.
    if (a.order() == 2) positionBrowse(a, xb::Value(ui::entry::typedWholeNumber(entry), 0));
    else if (a.order() == 1) positionBrowse(a, xb::Value(xb::upper(xb::alltrim(entry))));
    else positionBrowse(a, xb::Value(entry));
    return false;
}

PickButton searchFormButton() {
    return {"S Suche",
            [](ui::Dialog& d) {
                // The result is ignored: the list is redrawn whether the search moved the record
                // or was cancelled.
                aufsuchef();
                d.redraw();
            },
            3 * (g<Workstation>().button1 + 3)};
}

// The list window over the catalogue as filtered; true when confirmed.
bool listWindow(dbf::WorkArea& cat, bool variant) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    ds.titelzeile = kFormPickTitle;
    ds.wnr = variant ? "Sxxx" : "H0971";
    g<StartUp>().ovar = "obrowse";
    w.fa = w.fa1 - 1;
    PickWindow win;
    pickHeading(win, kFormPickTitle, 2, 150, "", true);
    win.source = pickSource(cat, {{"Formular", "FORMULAR", 25},
                                  {"Beschreibung", "BESCHREIB", 40},
                                  {"Art", "ART", 2},
                                  {"Programm", "EXEFILE", 20},
                                  {"Datum", "DATUM", 8},
                                  {"Vh", "DATEIEX", 2}});
    win.marginRow = w.wrow + w.fa;
    win.buttons = {okButton(), cancelButton(), helpButton()};
    win.hotKeys = {helpKey()};
    if (variant) {
        win.buttons.push_back(searchFormButton());
        // The hot key takes its action from the button, so both do the same.
        win.hotKeys.push_back({'S', searchFormButton().action});
    }
    win.handler = MyHandlerf;
    // The list starts at the first entry the filter shows, not at the typed name.
    cat.goTop();
    emptyChoice = false;
    return runPickWindow(win, kFormPickTitle);
}

FormPick pick(const Call& c, std::string_view typed) {
    DialogState& ds = g<DialogState>();
    // Declared before FilterBack, so it is destroyed after it: on return the catalogue gets its
    // old filter back first, then the caller's work area is selected again.
    const KeepSelected keep;
    emptyChoice = false;
    // formsuche() answers a missing catalogue file without a message; the variant goes on to
    // openFormCatalogue(), which reports it.
    if (!c.variant && !os::isFile(netpath("rrwform", g<Folders>().reportpfad) + ".dbf")) {
        if (ds.esca) zuneu(area::PRINT_LINES, area::PRINT_HEADER);
        return answer(FormPick::Outcome::NoCatalogue);
    }
    // Returns before the catalogue is opened, so an empty form field costs no file access and
    // shows no window.
    if (c.variant && !c.maintenance() && xb::blank(typed)) {
        FormPick p = answer(FormPick::Outcome::Blank);
        p.description = std::string(30, ' ');
        return p;
    }
    if (!openFormCatalogue()) return answer(FormPick::Outcome::NoCatalogue);
    dbf::WorkArea& cat = dbf::workspace().area(area::RRWFORM);
    const FilterBack back(cat);
    // Set before the lookups below, so that a name belonging to another list type is not accepted.
    cat.setFilter(listFilter(c, back.before()));
    cat.setOrder(1);

    // Maintenance only tells known from new. The form file is not tested, so an entry whose file
    // is absent still counts as "Bearbeitung".
    if (c.maintenance() && !xb::blank(typed)) {
        FormPick p = answer(FormPick::Outcome::Classified);
        p.catalogued = seekForm(cat, typed);
        // The text is padded to a width that depends on the call: "Bearbeitung" (11 characters)
        // becomes 14 wide for the variant and 17 otherwise, "Neuerfassung" 16 or 17.
        p.status = p.catalogued ? xb::padr("Bearbeitung", c.variant ? 14 : 17)
                                : xb::padr("Neuerfassung", c.variant ? 16 : 17);
        return p;
    }
    // A blank name is never found by seekForm(), so it leads straight to the list. A catalogued
    // name whose file is missing or unreadable gets there too, in the variant after a message.
    if (!c.maintenance() && seekForm(cat, typed)) {
        if (formFileUsable(fieldText(cat, "FORMULAR"))) {
            FormPick p = answer(FormPick::Outcome::Accepted);
            p.description = fieldText(cat, "BESCHREIB");
            p.stored = fieldText(cat, "FORMULAR");
            return p;
        }
        if (c.variant) {
            Messages& m = g<Messages>();
            ds.wnr = "S2306";
            m.msg1 = "Datei " + xb::alltrim(typed) + ".rrw ist nicht vorhanden";
            nbox(m.wz, ds.wnr, 1, {m.msg1});
        }
    }
    // The list's "Vh" column shows DATEIEX, so the marks are renewed first. Only entries passing
    // the filter set above are checked.
    markPresentForms(cat);
    if (!listWindow(cat, c.variant)) {
        ds.esca = true;
        return answer(FormPick::Outcome::Cancelled);
    }
    FormPick p = answer(FormPick::Outcome::Chosen);
    // A filter that matches nothing leaves the area at its end, where name, description and stored
    // name come back empty instead of being read from no record.
    const std::string stored = cat.eof() ? std::string() : fieldText(cat, "FORMULAR");
    // getleer() outranks the selected entry for the name only; description and stored name still
    // come from the current record.
    p.name = emptyChoice ? std::string(8, ' ') : c.variant ? stored : xb::alltrim(stored);
    p.description = cat.eof() ? std::string() : fieldText(cat, "BESCHREIB");
    p.stored = stored;
    emptyChoice = false;
    return p;
}

}  // namespace

FormPick formsuche(std::string_view p_modul, std::string_view p_inhalt, std::string_view typed,
                   std::string_view p_art) {
    return pick({false, std::string(p_modul), std::string(p_inhalt), std::string(p_art)}, typed);
}

FormPick xformsuche(std::string_view p_modul, std::string_view p_inhalt, std::string_view typed) {
    return pick({true, std::string(p_modul), std::string(p_inhalt), "X"}, typed);
}

// Case and surrounding blanks of the variable's name are ignored; an unknown name gets the general
// field.
std::string descriptionVariable(std::string_view p_var) {
    const std::string v = xb::lower(xb::alltrim(p_var));
    if (v == "wartmustdf") return "wformularname";
    if (v == "repmustdf") return "sformularname";
    if (v == "rechformdf") return "rformularname";
    if (v == "wformdf") return "rwformularname";
    return "formularname";
}

void placePick(const FormPick& p, std::string_view p_var) {
    FormFields& f = g<FormFields>();
    using O = FormPick::Outcome;
    if (p.outcome == O::Classified) f.formexist = p.status;
    if (p.outcome == O::Blank) f.formularname = p.description;
    // Cancelled and NoCatalogue change no field at all; Classified and Blank end here after their
    // single assignment.
    if (p.outcome != O::Accepted && p.outcome != O::Chosen) return;
    const std::string var = descriptionVariable(p_var);
    // The target depends on the outcome as well as on p_var: with "repmustdf" an accepted form's
    // description goes to sformularname, while one chosen from the list goes to formularname.
    std::string& description = p.outcome == O::Chosen        ? f.formularname
                               : var == "wformularname"       ? f.wformularname
                               : var == "sformularname"       ? f.sformularname
                               : var == "rformularname"       ? f.rformularname
                               : var == "rwformularname"      ? f.rwformularname
                                                              : f.formularname;
    description = p.description;
    f.formname1 = p.stored;
    // Only a choice from the list writes a name. "formular" gets its own field; any other p_var
    // writes kd_formular.
    if (p.outcome == O::Chosen) (xb::lower(xb::alltrim(p_var)) == "formular" ? f.formular : f.kd_formular) = p.name;
}

// Installed by listWindow() for both kinds of call, so S opens the search box even where the
// window has no button for it. Events other than keys, and keys not handled here, go on to the
// default handling.
int MyHandlerf(const ui::Event& e, ui::Dialog& d, ui::Item*) {
    if (e.kind != ui::KeyboardEvent) return ui::Default;
    if (e.mp1 == ui::key::Esc) {
        g<DialogState>().esca = true;
        return ui::Cancelled;
    }
    if (e.mp1 == ui::key::Enter) {
        // Return acts on what has the focus: a button is pressed, the browse confirms.
        if (ui::Item* f = d.focus(); f && f->kind == ui::ItemKind::Button) {
            d.press(*f);
            return ui::Swallow;
        }
        d.redraw();
        return ui::Confirmed;
    }
    if (ui::key::isChar(e.mp1) && xb::upperChar(static_cast<char32_t>(e.mp1)) == U'S') {
        aufsuchef();
        d.redraw();
        return ui::Swallow;
    }
    return ui::Default;
}

bool getleer() {
    // Sets only the flag; the window stays open, and the empty name takes effect when the list is
    // confirmed.
    emptyChoice = true;
    return true;
}

bool aufsuchef() { return searchBox("H0976"); }
bool faufsuches() { return searchBox("S0xxx"); }

}  // namespace veq
