/*
 * Runs one delete dialog after another: grupdel checks the tables and calls deleteGroupArticle
 * until that answers Step::End or the user wants no further round. Each round reads a number,
 * looks for its two records, locks those found, asks for confirmation and marks them deleted. The
 * article table has to be open already, as it is only checked here, while GRUPPART is opened on
 * demand. An unknown number or a confirmed answer other than J still leads to the question for
 * another round; a cancel or a refused lock leaves the loop.
 */
#include "masters/grupdel.h"

#include <optional>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/myhandler.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "masters/grartwahl.h"
#include "masters/masterentry.h"
#include "masters/masterkit.h"
#include "masters/sharedtable.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

const std::string kGroupDeleteTitle = "Löschung von Gruppenartikeln";

// Seeks the group's two records; answers which were found (the areas stand on them).
struct Found {
    bool group = false;
    bool article = false;
};

// Expects the number in upper case and padded to 15, as deleteGroupArticle prepares it. ARTIKEL is
// the selected area afterwards.
Found findGroup(const std::string& number) {
    Found f;
    dbf::WorkArea& gruppart = dbf::workspace().select(area::GRUPPART);
    f.group = gruppart.seek(xb::Value(number));
    dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
    art.setOrder(1);
    // The key is the 15-wide number and two blanks for the supplier: "G1" is sought as G1, 13
    // blanks and 2 more. A record with that key whose GA isn't "J" counts as not found, so it is
    // neither locked nor deleted.
    f.article = art.seek(xb::Value(number + "  ")) && fieldText(art, "GA") == "J";
    return f;
}

// antwort2 belongs to grupdel, so the last answer is the preset of the next round's confirmation;
// it starts as "N".
Step deleteGroupArticle(std::string& antwort2) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    dbf::workspace().select(area::GRUPPART);
    ds.titelzeile = kGroupDeleteTitle;
    ds.wnr = "H0120";
    ds.esca = false;
    std::string artschdf(15, ' ');
    ui::GetList list;
    frameTop(list);
    list.text(10, 5, "Eingabe Gruppenartikel");
    list.get(10 + w.hz, 30, ui::anchor(artschdf, "artschdf"), std::string(15, '!')).withValid([&] {
        dbf::workspace().select(area::GRUPPART);
        // A list left without a choice chooses nothing: the field stays as it was.
        grartwahl(artschdf);
        // The picker gets artschdf itself, so the running dialog has to be refreshed to show a
        // number chosen there.
        if (ui::Dialog* dlg = ui::runningDialog()) {
            dlg->refresh();
            dlg->redraw();
        }
        // Any entry passes here; whether the number exists is only found out after the dialog has
        // closed.
        return true;
    });
    list.button(w.wrow - 1 - w.vv, w.button1 + 3, "Abbruch", ui::ends(ui::Cancelled), w.button1);
    closingText(list);
    ui::ReadOptions o = dialogOptions();
    // Enter in the field confirms, after its check (and the list it may open).
    o.handler = [](const ui::Event& e, ui::Dialog& d, ui::Item* ref) {
        if (e.kind == ui::KeyboardEvent && e.mp1 == ui::key::Enter) return 6;
        return MyHandler3(e, d, ref);
    };
    if (!(ds.lStatus = ui::read(list, ds.titelzeile, std::move(o)))) {
        ds.esca = true;
        return Step::End;
    }
    const std::string number = xb::upper(xb::padr(artschdf, 15));
    // A blank entry skips the search and ends in the same message as an unknown number.
    Found f = xb::alltrim(number).empty() ? Found{} : findGroup(number);
    if (!f.group && !f.article) {
        ds.wnr = "H0122";
        nbox(g<Messages>().wz, ds.wnr, 1, {"Gruppenartikel nicht gefunden"});
        return Step::Next;
    }
    // Both records are held while the user decides; a refused lock ends the action.
    std::optional<RecordLock> groupLock, articleLock;
    // The lock objects are declared at function level, so they last over the confirmation and both
    // deletions and end with any return. A record that wasn't found gets no lock.
    if (f.group) {
        dbf::workspace().select(area::GRUPPART);
        if (!groupLock.emplace().held()) return Step::End;
    }
    std::string text1;
    if (f.article) {
        dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
        if (!articleLock.emplace().held()) return Step::End;
        text1 = fieldText(art, "ARTTEXT1");
    }
    const std::string missing = !f.group ? "Gruppenartikelsatz fehlt - der Artikelsatz wird gelöscht"
                                : !f.article ? "Artikelsatz des Gruppenartikels fehlt - der Gruppenartikelsatz wird gelöscht"
                                             : std::string();
    ds.wnr = "H0121";
    ds.titelzeile = kGroupDeleteTitle;
    // Reset because the check after ReadGui also looks at esca; a value left from before would
    // turn a confirmed dialog into a cancel.
    ds.esca = false;
    ui::GetList confirm;
    frameTop(confirm);
    confirm.text(10, 5, "Eingabe Gruppenartikel");
    confirm.text(10, 30, number);
    confirm.text(11, 5, text1);
    if (!missing.empty()) confirm.text(12, 5, missing);
    const std::string question = "Soll Gruppenartikel gelöscht werden J/N";
    confirm.text(13.5, 5, question);
    // The question starts at column 5, so its length plus 7 puts the field two columns behind its
    // end: 39 characters give column 46.
    confirm.get(13.5 + w.hz, static_cast<double>(xb::len(question)) + 7, ui::anchor(antwort2, "antwort2"), "!")
        .withValid(oneOf(antwort2, "JN"));
    frameButtons(confirm);
    if (!ReadGui(confirm, ds.titelzeile) || ds.esca) {
        ds.esca = true;
        return Step::End;
    }
    if (antwort2 != "J") return Step::Next;
    // The article record goes first: a group interrupted after it is found again by its
    // GRUPPART record, and the next run finishes it.
    if (f.article) dbf::workspace().select(area::ARTIKEL).deleteRecord();
    if (f.group) dbf::workspace().select(area::GRUPPART).deleteRecord();
    return Step::Next;
}

}  // namespace

void grupdel() {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    w.w_rahmtext1 = "Löschung von Gruppenartikeln aus der Gruppenartikeldatei";
    w.w_rahmtext2 = "und der Artikelstammdatei";
    if (!dbf::workspace().area(area::ARTIKEL).used()) {
        ds.wnr = "H0120";
        nbox(g<Messages>().wz, ds.wnr, 2,
             {"Die Artikelstammdatei ist nicht geöffnet", "Löschung von Gruppenartikeln nicht möglich"});
        return;
    }
    if (!sharedTable(area::GRUPPART, "GRUPPART", g<Folders>().pfad, {"GRUPPART"}, "H")) return;
    std::string antwort = "J", antwort2 = "N";
    while (antwort == "J" && deleteGroupArticle(antwort2) == Step::Next) {
        ds.wnr = "H0123";
        ds.titelzeile = kGroupDeleteTitle;
        // A cancelled question ends the loop here, even though antwort may still hold "J".
        if (!askAgain(antwort, "Noch eine Löschung J/N", 3 + w.hz, 29, ds.titelzeile)) break;
    }
}

}  // namespace veq
