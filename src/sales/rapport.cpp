/*
 * Shows the reports of one customer in a browse and lets them be edited or added. actaltR takes
 * the customer from the job number in JobContext, narrows RAPPORT to him by a filter and runs the
 * browse; its keys arrive in MyHandlerRP, which calls rpvorein for the record dialog. RapportLauf
 * carries the customer number along that path. The dialog works on copies of the fields, so the
 * table changes only after it is confirmed. The selected work area is shared with the rest of the
 * program, which is why actaltR selects `vorselect` on each way out.
 */
#include "sales/rapport.h"

#include <cctype>
#include <memory>
#include <vector>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/help.h"
#include "common/nbox.h"
#include "common/numbercarriers.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "ui/workarea_source.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// A browse column: the table's field and the heading above it. The order in kSpalten is the order
// on screen, and actaltR leaves out a field the table does not have.
struct Spalte {
    const char* feld;
    const char* kopf;
};
constexpr Spalte kSpalten[] = {{"M", "M"},           {"LFD", "lfd"},       {"PERSNR", "KD-NR"},
                               {"AUFTRAG", "Auftrag"}, {"OBAUF", "KD-Auftrag"}, {"DATUM", "Datum"},
                               {"MONTNAME", "Monteur"}, {"MATERIAL", "Material"}, {"TEXT", "Text "},
                               {"R", "R"},           {"G", "G"},           {"KD", "KD"}};

struct Eingabefeld {
    const char* feld;
    const char* prompt;
    const char* picture;
};
// LFD and PERSNR are columns of the browse but have no entry here, so the dialog cannot change
// them; rpvorein sets PERSNR itself for a new record. A field added here is read, shown and
// written without further code.
constexpr Eingabefeld kEingaben[] = {{"AUFTRAG", "Auftrag ", ""},    {"OBAUF", "KD-Auftrag     ", "9999.99"},
                                     {"DATUM", "Datum     ", ""},    {"MONTNAME", "Monteuerk.", ""},
                                     {"MATERIAL", "Material ", ""},  {"TEXT", "Text", ""},
                                     {"R", "R    ", ""},             {"G", "G   ", ""},
                                     {"KD", "KD    ", ""}};

void meldeRapport(const std::vector<std::string>& zeilen) {
    nbox(g<Messages>().wz, g<DialogState>().wnr, static_cast<double>(zeilen.size()), zeilen);
}

// `vorselect` is kept as a double, hence the cast; its initial value 8 is area::DOCUMENT.
void zurVorauswahl() { dbf::workspace().select(static_cast<int>(g<DocumentContext>().vorselect)); }

// An empty value of a field of the table, as a new record holds it.
xb::Value leer(const dbf::FieldDef& f) {
    // Blank text takes the full field width and a number the field's decimals: a text field of
    // length 30 gives 30 blanks, a numeric field with 2 decimals gives 0.00.
    switch (f.type) {
    case 'N': return xb::Value(0.0, f.dec);
    case 'D': return xb::Value(xb::Date());
    case 'L': return xb::Value(false);
    case 'M': return xb::Value(std::string());
    default: return xb::Value(std::string(static_cast<std::size_t>(f.len), ' '));
    }
}

// The result points into `s`, so the structure must outlive it; nullptr means that the table has
// no such field.
const dbf::FieldDef* feldDef(const dbf::Structure& s, std::string_view name) {
    for (const dbf::FieldDef& f : s)
        if (f.name == name) return &f;
    return nullptr;
}

// A field while it is edited. `eingabe` points into the constant kEingaben and so stays valid;
// `typ` is the table's field type, which decides between memo and single-line entry; `wert` is the
// copy that the dialog changes.
struct Wert {
    const Eingabefeld* eingabe;
    char typ;
    xb::Value wert;
};

// The dialog over the copies of the report's fields; true when it was confirmed.
bool dialog(const RapportLauf& lauf, std::vector<Wert>& werte) {
    Workstation& ws = g<Workstation>();
    DialogState& ds = g<DialogState>();
    ds.titelzeile = "Rapportbearbeitung     ";
    ui::GetList gl;
    frameTop(gl);
    gl.text(3, 40, "Bearbeitung Rapportsatz ").withFont(ws.textfont1);
    double row = 5;
    gl.text(row, 5, "Kundennummer").withFont(ws.textfont);
    // The report's customer is the browse's: shown, not edited.
    gl.text(row, 25, lauf.xpersnr).withId("xpersnr");
    // The entries are bound to the elements of `werte` themselves, so the vector must not grow or
    // shrink while the dialog is open.
    for (Wert& w : werte) {
        row += 1.5;
        gl.text(row, 5, w.eingabe->prompt).withFont(ws.textfont);
        const std::string name = xb::lower(w.eingabe->feld);
        if (std::string_view(w.eingabe->feld) == "TEXT") {
            // TEXT stands below its prompt, not beside it. When the table has all the fields, the
            // prompt is on row 14 and the entry on 15.5; a memo is four rows high, so `row` moves
            // on to 18.5 and R follows on 20, without a memo on 17.
            row += 1.5;
            if (w.typ == 'M') {
                gl.memo(row, 5, 60, 4, ui::anchor(w.wert, name));
                row += 3;
            } else {
                gl.get(row + ws.hz, 5, ui::anchor(w.wert, name));
            }
        } else {
            gl.get(row + ws.hz, 25, ui::anchor(w.wert, name), w.eingabe->picture);
        }
    }
    return ReadGuiPGDN(gl, ds.titelzeile);
}

void schreiben(dbf::WorkArea& a, const std::vector<Wert>& werte) {
    for (const Wert& w : werte) a.fieldPut(w.eingabe->feld, w.wert);
    // The commit comes after the last field and so also covers what the caller put before, such as
    // the PERSNR of a new record.
    a.commit();
}

}  // namespace

bool rpvorein(RapportLauf& lauf, bool neu) {
    dbf::WorkArea& a = dbf::workspace().select(area::RAPPORT);
    const LockGivesUp givesUp;
    // Declared outside the `if` so that the lock on an existing record lasts past the dialog until
    // the fields are written.
    std::unique_ptr<RecordLock> lock;
    if (!neu) {
        lock = std::make_unique<RecordLock>();
        if (!lock->held()) {
            zurVorauswahl();
            return true;
        }
        a.goTo(static_cast<std::uint32_t>(a.recno()));  // as stored now, under the lock
    }
    const dbf::Structure s = a.structure();
    std::vector<Wert> werte;
    for (const Eingabefeld& e : kEingaben) {
        const dbf::FieldDef* f = feldDef(s, e.feld);
        // A table without this field gets no entry for it, and schreiben then leaves it alone too.
        if (!f) continue;
        werte.push_back({&e, f->type, neu ? leer(*f) : a.fieldGet(e.feld)});
        // Today's date is a proposal that the user can overwrite; a DATUM that is not a date field
        // keeps its empty value.
        if (neu && f->type == 'D' && std::string_view(e.feld) == "DATUM") werte.back().wert = xb::Value(xb::Date::today());
    }
    if (!dialog(lauf, werte)) return true;
    // The lock below is given no work area, so RAPPORT must be the selected one again, whatever
    // the dialog has selected meanwhile.
    dbf::workspace().select(area::RAPPORT);
    if (neu) {
        // The record is added only now, after the confirmation, so that Esc leaves no empty report
        // behind.
        const RecordLock neuerSatz(RecordLock::NewRecord);
        if (!neuerSatz.held()) return true;
        if (a.hasField("PERSNR")) a.fieldPut("PERSNR", xb::Value(lauf.xpersnr));
        schreiben(a, werte);
        return true;
    }
    schreiben(a, werte);
    return true;
}

bool keyRPN(RapportLauf& lauf) { return rpvorein(lauf, true); }

int MyHandlerRP(const ui::Event& e, ui::Dialog& d, ui::Item* browse, RapportLauf& lauf) {
    if (e.kind != ui::KeyboardEvent) return ui::Default;
    const int k = e.mp1;
    // Upper case lets "e" and "E" act alike. The mask keeps the argument within 0 to 255, as
    // toupper requires, and 0 for other keys matches no letter.
    const int zeichen = ui::key::isChar(k) ? std::toupper(k & 0xFF) : 0;
    if (k == ui::key::Enter || zeichen == 'E') {
        // An empty list has no report to edit.
        if (!dbf::workspace().area(area::RAPPORT).eof()) rpvorein(lauf, false);
        d.redraw();
        return ui::Swallow;
    }
    if (k == ui::key::Esc) return ui::Cancelled;
    if (zeichen == 'N') {
        keyRPN(lauf);
        d.redraw();
        if (browse) d.setFocus(*browse);
        return ui::Swallow;
    }
    return ui::Default;
}

bool actaltR() {
    DialogState& ds = g<DialogState>();
    Workstation& ws = g<Workstation>();
    const std::string nummer = xb::alltrim(g<JobContext>().cnummerdf);
    ds.wnr = g<DocumentContext>().wnr3 + "    ";
    RapportLauf lauf;
    {
        dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
        // The search needs index order 1; the order found here is put back afterwards. A job table
        // that is not open counts as a job not found.
        const int order = jobs.used() ? jobs.order() : 0;
        if (jobs.used()) jobs.setOrder(1);
        const bool gefunden = jobs.used() && !nummer.empty() && recordOfNumber(jobs, kJobNumber, xb::val(nummer).value);
        if (gefunden) lauf.xpersnr = fieldText(jobs, "PERSNR");
        if (jobs.used()) jobs.setOrder(order);
        if (!gefunden || xb::alltrim(lauf.xpersnr).empty()) {
            meldeRapport({gefunden ? "Der Auftrag " + nummer + " hat keinen Kunden"
                                   : "Der Auftrag " + nummer + " ist nicht vorhanden",
                          "Es gibt keine Rapports zu zeigen"});
            zurVorauswahl();
            return true;
        }
    }
    const Folders& f = g<Folders>();
    // Both the table and its index must exist before the open is tried, since netopen is given the
    // two together.
    if (!os::isFile(f.kdpfad + "rapport.dbf") || !os::isFile(f.kdpfad + "rapport.ntx")) {
        meldeRapport(std::vector<std::string>{"Die Rapports des Kundendienstes (rapport) sind nicht vorhanden"});
        zurVorauswahl();
        return true;
    }
    OpenedTables opened;
    dbf::WorkArea& a = dbf::workspace().select(area::RAPPORT);
    if (!a.used()) {
        // Only a table opened by this run is noted. One that was open before stays with its other
        // users, so its filter has to be put back at the end.
        opened.add(area::RAPPORT);
        if (!netopen("rapport", "S", 1, static_cast<int>(g<Network>().netdf), f.kdpfad, {"rapport"}) || !a.used()) {
            zurVorauswahl();
            return true;
        }
    }
    const std::string vorher = a.filterText();
    // His reports whatever form each writes his number in ("00001", "1").
    const std::string kunde = sameWholeNumberFilter("persnr", lauf.xpersnr);
    // The brackets matter because .and. binds tighter than .or.: an earlier filter "a .or. b"
    // becomes "(a .or. b) .and. customer", whereas without them records matching "a" would appear
    // for other customers as well.
    a.setFilter(xb::alltrim(vorher).empty() ? kunde : "(" + vorher + ") .and. " + kunde);
    // Setting a filter does not move the record pointer, which may still stand on another
    // customer's report.
    a.goTop();

    ds.titelzeile = "Bearbeitung des Rapports für den Kunden " + lauf.xpersnr + "   ";
    ui::GetList gl;
    gl.text(1, 5, "Rapports").withFont(ws.textfont1).withColours(ws.color1, std::nullopt);
    gl.text(1, 60, ds.wnr + "       ").withFont(ws.textfont1);
    gl.text(2, 5, "Bearbeitung eines Rapports    ").withFont(ws.textfont1).withColours(ws.color1, std::nullopt);
    auto source = std::make_shared<ui::WorkAreaSource>(a);
    for (const Spalte& s : kSpalten)
        if (a.hasField(s.feld)) source->addField(s.kopf, s.feld);
    gl.browse(3.5, 0, ws.wcol * ws.wx + ws.wx1, (ws.wrow - 6) * ws.wy + ws.wy1, source)
        .withId("obrowserp")
        .withFont(ws.tabfont);
    const double row = ws.wrow - 1;
    // The buttons lie 3 columns apart: with a `breite` of 10 they start at 0, 13 and 26.
    const double breite = ws.bs1280 ? ws.button1 - 2 : ws.button1;
    gl.button(row, 0, "OK", ui::ends(ui::Confirmed), breite, 1);
    gl.button(row, breite + 3, "F1 Hilfe", [](ui::Dialog& d) {
        helpme();
        d.redraw();
    }, breite, 1);
    gl.button(row, 2 * (breite + 3), "Abbruch", ui::ends(ui::Cancelled), breite, 1);
    // No "F5 Druck": its `rpdruck` prints nothing.
    ui::ReadOptions o = dialogOptions();
    o.reference = "obrowserp";
    // The editor's large-screen variant keeps the configured window size.
    const Vormaske* editor = currentEditor();
    o.fit = !(editor && editor->bs1280x);
    // `lauf` is captured by reference, so the dialog must end before this function returns;
    // ui::read below runs it to its end.
    o.handler = [&lauf](const ui::Event& e, ui::Dialog& d, ui::Item* b) { return MyHandlerRP(e, d, b, lauf); };
    o.start = [](ui::Dialog& d) {
        if (ui::Item* b = d.item("obrowserp")) {
            d.redraw();
            d.setFocus(*b);
        }
    };
    ui::read(gl, ds.titelzeile, o);
    if (a.used()) a.setFilter(vorher);
    zurVorauswahl();
    return true;
}

}  // namespace veq
