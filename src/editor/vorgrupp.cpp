/*
 * Builds and corrects group head lines by carrying values from the current document record into a
 * GroupHead, through a dialog bound to it, and back into the record once the dialog is confirmed.
 * VORGRUPP decides between correcting the cursor line and adding a head at the end, while
 * GroupWage keeps the wage in step with the minutes typed. gruppeingabe is the shorter way for the
 * current line and works the wage out itself. writeGroupHead writes to whatever record is current,
 * so the record has to be positioned or appended before it is called.
 */
#include "editor/vorgrupp.h"

#include <cmath>

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/linefields.h"
#include "editor/summzeige.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

bool isHead(const dbf::WorkArea& a) { return xb::eq(xb::rtrim(lineText(a, "ARTSCH")), "GRUPPENARTIKEL"); }

GroupHead readHead(const dbf::WorkArea& a) {
    GroupHead h;
    h.apos = lineNumber(a, "APOS");
    h.menge = lineNumber(a, "MENGE");
    h.min = lineNumber(a, "MIN");
    h.lohn = lineNumber(a, "LOHN");
    h.me = lineText(a, "ME");
    h.text1 = lineText(a, "ARTTEXT1");
    h.text2 = lineText(a, "ARTTEXT2");
    h.teil = lineText(a, "TEIL");
    // Trimmed so that a blank kind is recognised as empty and becomes "G"; the dialog accepts just
    // "G" or "A" here.
    h.ga = xb::alltrim(lineText(a, "GA"));
    if (h.ga.empty()) h.ga = "G";
    return h;
}

// The entry fields are bound to `h` itself, so typed values are in it even after a cancel; the
// answer tells the caller whether to use them.
bool headDialog(GroupHead& h, GroupWage& wage) {
    DialogState& ds = g<DialogState>();
    ds.wnr = ds.wnr9;
    g<Workstation>().w_rahmtext1 = "Gruppenartikel im Auftrag erstellen";
    g<Workstation>().w_rahmtext2 = "Erstellung der Titelzeile";
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    frameTop(gl);
    double r = 8;
    auto field = [&](const char* prompt) {
        // Rows advance by 1.5 from 8, so the first prompt stands at 9.5 and the second at 11; the
        // entry sits `hz` below its prompt's row.
        r += 1.5;
        gl.text(r, 5, prompt);
        return r + hz;
    };
    gl.get(field("Zeile"), 32, ui::anchor(h.apos, "aposdf"), "999999");
    gl.get(field("Menge"), 32, ui::anchor(h.menge, "MENGE", 2), "9999.99");
    gl.get(field("Mengeneinheit"), 32, ui::anchor(h.me, "ME"));
    gl.get(field("Gruppenartikeltext 1"), 32, ui::anchor(h.text1, "ARTTEXT1"));
    gl.get(field("Gruppenartikeltext 2"), 32, ui::anchor(h.text2, "ARTTEXT2"));
    // Leaving the minutes prices them into `h.lohn` before the wage field is reached. That wage
    // can then be overtyped, because grplohn does nothing while the minutes stay the same.
    gl.get(field("Montagezeit Gruppe"), 32, ui::anchor(h.min, "mindf", 2), "9999.99").withValid([&h, &wage] {
        wage.grplohn(h);
        return true;
    });
    gl.get(field("Gruppenlohn"), 32, ui::anchor(h.lohn, "lohndf", 2), "999999.99");
    gl.get(field("Titel-Nummer"), 32, ui::anchor(h.teil, "teildf"));
    gl.get(field("Satzart G/A"), 32, ui::anchor(h.ga, "gadf"), "!").withValid(oneOf(h.ga, "GA"));
    frameButtons(gl);
    const bool ok = ReadGui1(gl, g<DialogState>().titelzeile);
    return ok && !ds.esca;
}

}  // namespace

void GroupWage::grplohn(GroupHead& h) {
    // Keeps a wage typed by hand. With a minute price of 0.80, 30 minutes give 24.00; if the user
    // changes that to 25.00 and passes the minutes again, `seen` is still 30 and 25.00 stays.
    if (h.min == seen) return;
    seen = h.min;
    h.lohn = h.min * spmin;
}

double newHeadNumber(double aposalt) {
    const double next = std::floor(aposalt / 100) * 100 + 100;
    // Fewer than 20 free numbers before the next hundred skip that hundred. 180 has exactly 20
    // left and gives 200; 190 has 10 left, is raised to 290 and gives 300.
    const double aposneu = next - aposalt < 20 ? aposalt + 100 : aposalt;
    return std::floor(aposneu / 100) * 100 + 100;
}

void writeGroupHead(const GroupHead& h) {
    dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
    doc.fieldPut("APOS", xb::Value(h.apos, 0));
    doc.fieldPut("ARTSCH", xb::Value("GRUPPENARTIKEL"));
    doc.fieldPut("TEIL", xb::Value(h.teil));
    doc.fieldPut("GA", xb::Value(h.ga));
    doc.fieldPut("MIN", xb::Value(h.min, 3));
    // Rounded before storing because minutes times minute price can have more than two decimals.
    doc.fieldPut("LOHN", xb::Value(xb::round(h.lohn, 2), 2));
    doc.fieldPut("MENGE", xb::Value(h.menge, 2));
    doc.fieldPut("ME", xb::Value(h.me));
    doc.fieldPut("ARTTEXT1", xb::Value(h.text1));
    doc.fieldPut("ARTTEXT2", xb::Value(h.text2));
    doc.commit();
}

bool VORGRUPP(Vormaske& v, bool fromEntry) {
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    if (!doc.used()) return false;
    byLineNumber(doc);
    GroupHead h = readHead(doc);
    GroupWage wage;
    wage.spmin = jobMinutePrice();
    // A head line is corrected in place, the entered line becomes the head; the cursor
    // on any other line makes a new head after the last line.
    const bool appended = !fromEntry && !isHead(doc);
    std::uint32_t target = static_cast<std::uint32_t>(doc.recno());
    if (appended) {
        g<DocumentContext>().voreinkor = false;
        doc.goBottom();
        // goBottom in line number order has found the highest number, from which the new one is
        // derived. The title number, minutes and wage read from the cursor line are not reset and
        // appear in the dialog as proposals.
        h.apos = newHeadNumber(lineNumber(doc, "APOS"));
        h.menge = 1;
        h.me = h.text1 = h.text2 = "";
        h.ga = "G";
        target = 0;
    } else if (!isHead(doc)) {
        // An entered line turned into a head starts as "G", while an existing head keeps its
        // stored kind, for example "A".
        h.ga = "G";
    }
    // A corrected head's minutes count as seen, so its stored wage survives until they change;
    // otherwise any minutes other than 0 are priced. `!appended` is needed because the cursor may
    // now stand on a last line that is itself a head.
    wage.seen = isHead(doc) && !appended ? h.min : 0;
    v.teildf = h.teil;
    if (!headDialog(h, wage)) {
        // The answer alone reports the cancel, so esca is cleared. No record has been added yet,
        // since appendBlank waits for the confirmation.
        g<DialogState>().esca = false;
        return false;
    }
    if (appended) {
        doc.appendBlank();
    } else {
        // Returns to the record noted before the dialog, so the values go into that line wherever
        // the cursor stands by now.
        doc.goTo(target);
    }
    writeGroupHead(h);
    v.aposdf = h.apos;
    v.gadf = h.ga;
    v.teildf = h.teil;
    return true;
}

bool gruppeingabe(Vormaske& v) {
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    if (!doc.used() || doc.eof()) return true;
    DialogState& ds = g<DialogState>();
    ds.wnr = g<DocumentContext>().wnr6 + "    ";
    ds.titelzeile = "Auftragsbearbeitung";
    GroupHead h = readHead(doc);
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Mengeneinheit");
    gl.get(3 + hz, 32, ui::anchor(h.me, "ME"));
    gl.text(4.5, 5, "Gruppenartikeltext 1");
    gl.get(4.5 + hz, 32, ui::anchor(h.text1, "ARTTEXT1"));
    gl.text(6, 5, "Gruppenartikeltext 2");
    gl.get(6 + hz, 32, ui::anchor(h.text2, "ARTTEXT2"));
    gl.text(7.5, 5, "Montagezeit Gruppe");
    gl.get(7.5 + hz, 32, ui::anchor(h.min, "MIN", 2));
    gl.text(9, 5, "Titel-Nummer");
    // Bound to the editor's own `teildf` rather than to `h.teil`, so an entry remains there even
    // after a cancel.
    gl.get(9 + hz, 32, ui::anchor(v.teildf, "teildf"));
    okCancelButtons(gl, 11);
    // A cancel leaves the line unwritten and still answers true.
    if (!ReadGuiPGDN(gl, ds.titelzeile) || ds.esca) return true;
    doc.fieldPut("ME", xb::Value(h.me));
    doc.fieldPut("ARTTEXT1", xb::Value(h.text1));
    doc.fieldPut("ARTTEXT2", xb::Value(h.text2));
    doc.fieldPut("MIN", xb::Value(h.min, 3));
    // The number and article key come from the editor's state, not from the record read above. The
    // quantity is not touched.
    doc.fieldPut("APOS", xb::Value(v.aposdf, 0));
    doc.fieldPut("ARTSCH", xb::Value(g<DocumentContext>().artschdf));
    doc.fieldPut("TEIL", xb::Value(v.teildf));
    // The wage follows from the minutes alone, as this dialog has no wage field: 12.5 minutes at
    // 0.80 are stored as 10.00.
    doc.fieldPut("LOHN", xb::Value(xb::round(h.min * jobMinutePrice(), 2), 2));
    doc.fieldPut("GA", xb::Value("G"));
    doc.commit();
    return true;
}

}  // namespace veq
