/*
 * Looks up a typed code in a work area and, when there is no exact hit, lets the user choose a
 * record from a picker. formsuch and banksuch select their area, seek, and call formwahl or
 * bankwahl, which both run olderPicker on the current table. The seek must come before the picker,
 * because the list opens at the record where the seek stopped. The chosen code goes back through
 * OlderLookup.
 */
#include "masters/uebaus3.h"

#include <memory>

#include "common/keys.h"
#include "common/screenline.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "lookup/pickwindow.h"
#include "state/dialogstate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr int kFormArea = 44;
constexpr int kBankArea = 43;
constexpr const char* kHelpLine = "Alle Cursorfunktionen sind verwendbar - auswählen mit ENTER  -  ESC = Ende";

struct Column {
    const char* header;
    const char* field;
};

// The picker of the older lookups: the heading, the list of the columns the table has,
// and the help line; Enter chooses, Esc ends. A cancel puts the table back.
bool olderPicker(const char* heading, std::initializer_list<Column> columns) {
    DialogState& ds = g<DialogState>();
    const Workstation& w = g<Workstation>();
    // Keys typed ahead are dropped first; a waiting Enter or Esc would otherwise close the picker
    // at once.
    ui::clearTypeAhead();
    g<Session>().suchstring = std::string();
    dbf::WorkArea& a = dbf::workspace().current();
    // Remembers the record before the picker moves the table, for the restore after a cancel.
    TablePlace place(a);
    PickWindow win;
    win.texts.push_back({2, 5, heading, true, true});
    auto source = std::make_shared<ui::WorkAreaSource>(a);
    for (const Column& c : columns)
        if (a.hasField(c.field)) source->addField(c.header, c.field);
    win.source = source;
    // A wrow of 32 gives 24 list rows, with the help line on row 28 below them.
    win.rows = w.wrow - 8;
    win.texts.push_back({w.wrow - 4, 2, kHelpLine, false, false});
    win.buttons = {okButton(), cancelButton()};
    const bool chosen = runPickWindow(win, heading);
    if (!chosen) {
        ds.esca = true;
        place.restore();
    }
    return chosen;
}

}  // namespace

dbf::Structure formularstruct() {
    return {{"FORMULAR", 'C', 10, 0}, {"FORMART", 'C', 2, 0}, {"FORMNAME", 'C', 40, 0}};
}

dbf::Structure bankstruct() { return {{"BANK", 'C', 5, 0}, {"BANKNAME", 'C', 30, 0}}; }

void uebaus3() { baustelle(); }

std::string sperren(std::string_view sperrwort, bool sperre) {
    const std::string text = xb::alltrim(sperrwort);
    if (!sperre) return text;
    const long n = static_cast<long>(xb::len(text));
    std::string out;
    // Positions count from 1. An empty text has n = 0 and comes back empty.
    for (long k = 1; k <= n; ++k) {
        out += xb::substr(text, k, 1);
        if (k < n) out += ' ';
    }
    return out;
}

bool formwahl() {
    return olderPicker("Auswahl des Formulars",
                       {{"Formularkürzel", "FORMULAR"}, {"Art", "FORMART"}, {"Bezeichnung des Formulars", "FORMNAME"}});
}

bool bankwahl() { return olderPicker("Auswahl der Bank", {{"Bankkürzel", "BANK"}, {"Bankbezeichnung", "BANKNAME"}}); }

bool formsuch(OlderLookup& v, double zeile, double spalte) {
    const KeepSelected keep;
    dbf::WorkArea& forms = dbf::workspace().select(kFormArea);
    // On an exact hit formwahl is not called. After a cancel the typed code stays in formuldf, so
    // the result true does not mean that the code exists.
    if (!forms.seek(xb::Value(v.formuldf), true) && formwahl()) v.formuldf = fieldText(forms, "FORMULAR");
    say(zeile, spalte, v.formuldf);
    return true;
}

bool banksuch(OlderLookup& v, double znr, double spnr, double zeile, double spalte) {
    // A blank code with offen 0 ends here, before anything is written on the screen.
    if (xb::alltrim(v.bankdf).empty() && v.offen == 0) return true;
    const KeepSelected keep;
    // Thirty blanks, the width of BANKNAME, wipe the name of an earlier bank, which would
    // otherwise stay beside a code that was not found.
    say(zeile, spalte, std::string(30, ' '));
    dbf::WorkArea& banks = dbf::workspace().select(kBankArea);
    bool shown = banks.seek(xb::Value(v.bankdf), true);
    if (!shown && bankwahl()) {
        v.bankdf = fieldText(banks, "BANK");
        shown = true;
    }
    // Without a record the typed code is shown again and the name stays blank.
    say(znr, spnr, shown ? fieldText(banks, "BANK") : v.bankdf);
    if (shown) say(zeile, spalte, fieldText(banks, "BANKNAME"));
    return true;
}

}  // namespace veq
