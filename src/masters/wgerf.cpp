// The entry and correction of product groups, and the record dialog of a group made from
// the product-group picker.
#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/wgsuche.h"
#include "masters/groupwrite.h"
#include "masters/masterkit.h"
#include "masters/wggroups.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/lookup.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

const std::string kProductGroupTitle = "Warengruppenerfassung / Korrektur";

// Answers the supplier's name for a two-character code, or an empty string when the table is
// closed, has fewer than four orders or lacks the code.
std::string supplierName(const std::string& lkz) {
    const KeepSelected keep;
    dbf::WorkArea& lief = dbf::workspace().select(area::LIEFDAT);
    if (!lief.used() || lief.orderCount() < 4) return {};
    const int order = lief.order();
    lief.setOrder(4);
    // The field is compared as well, so only a record with exactly this code counts as found.
    const bool found = lief.seek(xb::Value(lkz)) && lief.fieldGet("LI").text() == lkz;
    const std::string name = found ? fieldText(lief, "ADR1") : std::string();
    // The table is shared, so the order found on entry is put back whether or not the supplier was
    // found.
    lief.setOrder(order);
    return name;
}

// A key the groups can have: a supplier code of two and a group part that is not blank.
bool wholeKey(const std::string& key) { return !xb::blank(xb::left(key, 2)) && !xb::blank(xb::substr(key, 3, 3)); }

// Serves both callers: with `keyEntry` the key can be typed and is checked, otherwise it is only
// shown. True means confirmed; nothing is written to the table here.
bool recordDialog(std::string& key, std::string& wgbezdf, bool keyEntry) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    ds.wnr = "H0201";
    ds.esca = false;
    std::string liefname = supplierName(xb::left(key, 2));
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Warengruppe");
    // Leaving the key field looks up the supplier's name again. An incomplete key is refused: "AB
    // " has no group part, "  123" no supplier.
    if (keyEntry)
        gl.get(10 + w.hz, 20, ui::anchor(key, "wgdfs"), "!!!!!").withValid([&key, &liefname] {
            liefname = supplierName(xb::left(key, 2));
            refreshRunning();
            return wholeKey(key);
        });
    else gl.text(10, 20, key).withFont(w.textfont1);
    gl.text(10, 40, "Lieferer");
    gl.text(10, 50, liefname).withFont(w.textfont1);
    gl.text(11.5, 5, "Bezeichnung");
    gl.get(11.5 + w.hz, 20, ui::anchor(wgbezdf, "wgbezdf"), std::string(30, 'X'));
    frameButtons(gl);
    return ReadGui(gl, kProductGroupTitle) && !ds.esca;
}

// The supplier field is taken from the first two characters of the key, so "AB123" stores "AB" and
// the two cannot differ.
void fillGroup(dbf::WorkArea& a, const std::string& key, const std::string& wgbezdf) {
    a.fieldPut("WG", xb::Value(key));
    a.fieldPut("DATUM", xb::Value(g<Session>().arbdatum));
    a.fieldPut("LIEFERER", xb::Value(xb::left(key, 2)));
    a.fieldPut("WGBEZ", xb::Value(wgbezdf));
}

// One round: choose the group, edit its description, write it, ask for another. Every cancel sets
// `esca` and ends the entry.
Step onePass(GroupFields& f, std::string& antwort) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    ds.esca = false;
    ds.wnr = "H0200";
    {
        ui::GetList gl;
        frameTop(gl);
        gl.text(10, 5, "Warengruppe mit Liefererkürzel");
        gl.get(10 + w.hz, 40, ui::anchor(f.wgdfs, "wgdfs"), "!!!!!").withValid([&f] {
            wgsuche1(f);
            refreshRunning();
            return true;
        });
        frameButtons(gl);
        if (!ReadGui(gl, kProductGroupTitle) || ds.esca) {
            ds.esca = true;
            return Step::End;
        }
    }
    const std::string key = xb::padr(f.wgdfs, 5);
    dbf::WorkArea& wg = dbf::workspace().select(area::WG);
    const bool existing = seekGroup(wg, "WG", key);
    // Releases the lock on each way out of the round, also when the record dialog is cancelled.
    struct Unlock {
        dbf::WorkArea& a;
        ~Unlock() { a.unlock(); }
    } unlock{wg};
    std::string wgbezdf(30, ' ');
    if (existing) {
        // Locked before the description is read and held through the dialog, so no other
        // workstation can change the record between reading and writing.
        if (!reclock()) return Step::End;
        wgbezdf = fieldText(wg, "WGBEZ");
    }
    std::string shown = key;
    if (!recordDialog(shown, wgbezdf, false)) {
        ds.esca = true;
        return Step::End;
    }
    if (existing) {
        fillGroup(wg, key, wgbezdf);
        // Released before the question, so the record is not held while the user decides.
        wg.unlock();
    } else if (appendGroup(area::WG, "WG", key, [&](dbf::WorkArea& a) { fillGroup(a, key, wgbezdf); },
                           "Die Warengruppe") == Appended::Refused) {
        return Step::End;
    }
    ds.wnr = "H0202";
    if (!jnQuestion(antwort, "Noch eine Eingabe J/N", 28, 60, kProductGroupTitle) || ds.esca) {
        ds.esca = true;
        return Step::End;
    }
    return antwort == "J" ? Step::Next : Step::End;
}

}  // namespace

void wgerf() {
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Erfassung oder Korrektur einer Warengruppe";
    w.w_rahmtext2.clear();
    dbf::workspace().select(area::WG);
    const RefusalGivesUp givesUp;
    // Lives outside the loop, so the group field starts the next round with the value left from
    // the last one.
    GroupFields f;
    std::string antwort = "J";
    while (antwort == "J" && onePass(f, antwort) == Step::Next) {
    }
}

void wgneu() {
    LookupState& l = g<LookupState>();
    // Cleared first, so any early return tells the picker that no group was made.
    l.neuangelegt = false;
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Erfassung einer neuen Warengruppe";
    w.w_rahmtext2.clear();
    std::string key = xb::padr(l.neucode, 5), wgbezdf(30, ' ');
    if (!recordDialog(key, wgbezdf, true)) return;
    // Padded again after the entry, since the key is stored and compared at its full width of
    // five.
    key = xb::padr(key, 5);
    if (appendGroup(area::WG, "WG", key, [&](dbf::WorkArea& a) { fillGroup(a, key, wgbezdf); }, "Die Warengruppe") !=
        Appended::Yes)
        return;
    // The new key is handed back only after a successful append; a cancel or any other result
    // leaves `neucode` as it came.
    l.neucode = key;
    l.neuangelegt = true;
}

}  // namespace veq
