/*
 * Browses the postcode table, lets the user pick or add a row, and turns state codes into names.
 * `plzwahl` runs the pick window on whatever work area is selected; `plz` is the way in that opens
 * and selects the table first. From the window, F4 leads to `plzwneu`, which appends a record
 * between its two dialogs. The outcome travels through the table's current record and `esca`, not
 * through the return value of `plzwahl`, so the record pointer has to be right when each function
 * ends.
 */
#include "masters/postcodebrowse.h"

#include <array>
#include <utility>

#include "common/dialogkit.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/pickwindow.h"
#include "lookup/perssuches.h"
#include "masters/postcodes.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

// The placeholder postcode an unfinished address leaves behind; no close of the browse
// keeps one.
const std::string kPlaceholder = "L    ";
const std::string kBrowseTitle = "Auswahl der PLZ aus der PLZ-Datenbank BRD" + std::string(4, '\xA0');
const std::string kEntryTitle = "Erfassung von Postleitzahlen";

// The end of the table is tested before the field is read. The comparison includes the four
// blanks, so "L1234" is no placeholder.
bool isPlaceholder(const dbf::WorkArea& plz) { return !plz.eof() && plz.fieldGet("PLZ").text() == kPlaceholder; }

// Deletes every placeholder record, reached by one seek and the walk over equal keys; a
// record whose lock is refused stays.
void deletePlaceholders(dbf::WorkArea& plz) {
    // Equal postcodes lie side by side only in order 1, which lets the walk stop at the first
    // other key. `reclock` takes no table, so the postcode area must be selected on entry. The
    // skip also follows a refused lock, or the loop would never end.
    plz.setOrder(1);
    if (!plz.seek(xb::Value(kPlaceholder))) return;
    while (isPlaceholder(plz)) {
        if (reclock()) {
            plz.deleteRecord();
            plz.unlock();
        }
        plz.skip();
    }
}

void sortAndRedraw(int order, ui::Dialog& d) {
    plzsort(order);
    d.redraw();
}

// Y switches to postcode order but keeps the current record, whereas F2 goes through `plzsort` and
// jumps to the first one. Other events go on to `MyHandler`.
int postcodeKeys(const ui::Event& e, ui::Dialog& d, ui::Item* browse) {
    if (e.kind == ui::KeyboardEvent && (e.mp1 == 'Y' || e.mp1 == 'y')) {
        dbf::workspace().current().setOrder(1);
        d.redraw();
        return 1;
    }
    return MyHandler(e, d, browse);
}

}  // namespace

bool plzsort(int sort) {
    dbf::WorkArea& plz = dbf::workspace().current();
    plz.setOrder(sort == 1 ? 1 : 2);
    plz.goTop();
    return true;
}

bool plzwahl() {
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    Workstation& w = g<Workstation>();
    dbf::WorkArea& plz = dbf::workspace().current();
    // Remembered because the entry dialog and the pick window work with the selected area too; it
    // is selected again after each of them.
    const int areaNo = dbf::workspace().selected();
    ds.wnr = ds.wnr9 = xb::padr("H0011", 9);
    s.browsetitel = kBrowseTitle;
    g<FrameState>().ctitle = kBrowseTitle;
    s.stype = "C";
    s.suchstring = std::string();
    ds.esca = false;
    // `wrow1` and `fa` are set here because the window's height and margin are taken from them
    // below: a `wrow` of 25 gives 19 rows.
    g<FrameState>().wrow1 = w.wrow - 6;
    w.fa = w.fa1 - 1;

    PickWindow win;
    pickHeading(win, s.browsetitel, 3, 60, "", true);
    win.source = plz.hasField("BL")
                     ? pickSource(plz, {{"PLZ", "PLZ", 5}, {"Ort  ", "ORT", 35}, {"Bundesland", "BL", 30}})
                     : pickSource(plz, {{"PLZ", "PLZ", 5}, {"Ort  ", "ORT", 35}});
    win.rows = g<FrameState>().wrow1;
    win.marginRow = w.wrow + w.fa;
    // The button goes back to the browse after the entry, whether saved or not; the F4 key below
    // ends the browse when a postcode was saved.
    auto newPostcode = [areaNo](ui::Dialog& d) {
        plzwneu();
        dbf::workspace().select(areaNo);
        d.redraw();
    };
    win.buttons = {okButton(),
                   cancelButton(),
                   helpButton(),
                   {"F2 Sort. PLZ", [](ui::Dialog& d) { sortAndRedraw(1, d); }, std::nullopt},
                   {"F3 Sort. Ort", [](ui::Dialog& d) { sortAndRedraw(2, d); }, std::nullopt},
                   {"F4 Neue PLZ", newPostcode, std::nullopt},
                   searchButton()};
    win.hotKeys = {helpKey(),
                   {ui::key::fn(2), [](ui::Dialog& d) { sortAndRedraw(1, d); }},
                   {ui::key::fn(3), [](ui::Dialog& d) { sortAndRedraw(2, d); }},
                   {ui::key::fn(4), [areaNo](ui::Dialog& d) {
                        const bool saved = plzwneu();
                        dbf::workspace().select(areaNo);
                        // The new record is still current, so ending as confirmed makes it the
                        // chosen row.
                        if (saved) d.end(ui::Confirmed);
                        else d.redraw();
                    }}};
    win.handler = postcodeKeys;
    const bool ok = runPickWindow(win, ds.titelzeile);
    dbf::workspace().select(areaNo);

    // Both the choice and the record number are taken before the placeholders go, since the
    // deletion moves the record pointer. The pointer is put back after a cancel as well.
    const bool chosen = ok && !plz.eof() && !isPlaceholder(plz);
    const std::uint32_t altsatz = static_cast<std::uint32_t>(plz.recno());
    deletePlaceholders(plz);
    plz.setOrder(1);
    plz.goTo(altsatz);
    ds.esca = !chosen;
    return true;
}

void plz() {
    const KeepSelected keep;
    dbf::WorkArea* table = postcodeTable();
    if (!table) return;
    dbf::workspace().select(area::PLZ);
    table->setOrder(1);
    table->goTop();
    plzwahl();
}

// The whole code has to match, so "S" gives Sachsen and "SA" Sachsen-Anhalt; " nrw " is trimmed
// and raised to "NRW" first. A name already written out, such as "Bayern", is no code and yields
// none.
std::optional<std::string> federalState(std::string_view typed) {
    static const std::array<std::pair<const char*, const char*>, 16> kStates = {{
        {"BW", "Baden-Württemberg"}, {"BY", "Bayern"}, {"HE", "Hessen"}, {"RPF", "Rheinland-Pfalz"},
        {"SL", "Saarland"}, {"NRW", "Nordrhein-Westfalen"}, {"NI", "Niedersachsen"},
        {"SH", "Schleswig-Holstein"}, {"HB", "Bremen"}, {"HH", "Hamburg"},
        {"MV", "Mecklenburg-Vorpommern"}, {"SA", "Sachsen-Anhalt"}, {"S", "Sachsen"}, {"B", "Berlin"},
        {"TH", "Thüringen"}, {"BB", "Brandenburg"},
    }};
    const std::string code = xb::upper(xb::alltrim(std::string(typed)));
    for (const auto& [c, name] : kStates)
        if (code == c) return std::string(name);
    return std::nullopt;
}

bool blsuch(std::string& pbl) {
    if (std::optional<std::string> name = federalState(pbl)) pbl = *name;
    return true;
}

// The blank record is appended only after the first dialog has brought a postcode, so a cancel
// there leaves nothing to undo. From then on a cancel has to remove that record again.
bool plzwneu() {
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    Workstation& w = g<Workstation>();
    const KeepSelected keep;
    dbf::WorkArea* table = postcodeTable();
    if (!table) return false;
    dbf::WorkArea& plz = dbf::workspace().select(area::PLZ);
    plz.setOrder(1);
    const std::uint32_t before = static_cast<std::uint32_t>(plz.recno());
    // The entries are anchored to these buffers, which therefore have to outlive both get lists;
    // they are as wide as their pictures.
    std::string plzdf(5, ' '), portdf(35, ' '), pbl(30, ' '), pkfz(3, ' ');
    // Has to run before `ReadGui`, which is given the `titelzeile` set here.
    auto heading = [&](ui::GetList& gl, const std::string& text) {
        ds.wnr = "H0509  ";
        ds.titelzeile = kEntryTitle + std::string(2, '\xA0');
        s.browsetitel = text + std::string(4, '\xA0');
        frameTop(gl);
        gl.text(1, 3, s.browsetitel).withFont(w.textfont1).withColours(w.color1, std::nullopt);
        gl.text(1, 60, ds.wnr).withFont(w.textfont1);
        gl.text(8, 5, "PLZ");
    };
    ds.esca = false;
    {
        ui::GetList gl;
        heading(gl, "Neuerfassung/Korrektur der PLZ in der PLZ-Datenbank BRD");
        gl.get(8 + w.hz, 20, ui::anchor(plzdf, "plzdf"), "99999").withValid([&plzdf] {
            return !xb::alltrim(plzdf).empty();
        });
        frameButtons(gl);
        const bool ok = ReadGui(gl, ds.titelzeile);
        // A cancel of this dialog is told by the return value alone, not by `esca`.
        ds.esca = false;
        if (!ok || xb::alltrim(plzdf).empty()) return false;
    }
    if (!addrec()) return false;
    ui::GetList gl;
    heading(gl, "Neuerfassung der PLZ in der PLZ-Datenbank BRD");
    gl.text(8, 20, plzdf + std::string(5, ' ')).withFont(w.textfont1);
    gl.text(9.5, 5, "Ort");
    gl.get(9.5 + w.hz, 20, ui::anchor(portdf, "portdf"), std::string(35, 'X'));
    gl.text(11, 5, "Bundesland");
    // On leaving the field a code becomes its name, "by" turning into "Bayern", and the refresh
    // brings the changed text to the screen.
    gl.get(11 + w.hz, 20, ui::anchor(pbl, "pbl"), std::string(30, 'X')).withValid([&pbl] {
        blsuch(pbl);
        refreshRunning();
        return true;
    });
    gl.text(12.5, 5, "Kfz-Kennz.");
    gl.get(12.5 + w.hz, 20, ui::anchor(pkfz, "pkfz"), std::string(3, 'X'));
    frameButtons(gl);
    if (!ReadGui(gl, ds.titelzeile)) {
        // The new record must still be current and locked when it is deleted; only then does the
        // pointer return to the earlier record.
        plz.deleteRecord();
        plz.unlock();
        plz.goTo(before);
        return false;
    }
    plz.fieldPut("PLZ", xb::Value(plzdf));
    plz.fieldPut("ORT", xb::Value(portdf));
    // State and plate code are stored only where the table has these fields; otherwise the typed
    // text is dropped.
    if (plz.hasField("BL")) plz.fieldPut("BL", xb::Value(pbl));
    if (plz.hasField("KFZ")) plz.fieldPut("KFZ", xb::Value(pkfz));
    plz.unlock();
    return true;
}

}  // namespace veq
