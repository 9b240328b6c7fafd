/*
 * Turns the keystrokes of the line browse into commands on the order lines. MyHandlerm() settles
 * Enter, Esc and the Alt and Ctrl combinations first, then reduces the key to a letter and
 * dispatches on it. The commands pass their state through DocumentContext, OrderCapture and
 * DialogState, so flags have to be set before an editor is called. Because a command may leave
 * another work area selected, the order lines are selected again before the browse is redrawn.
 */
#include "purchasing/myhandlerm.h"

#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "editor/keymarks.h"
#include "editor/linefields.h"
#include "editor/vortext2.h"
#include "purchasing/beingabe.h"
#include "purchasing/bestellzeilen.h"
#include "purchasing/bestzeile.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/ordercapture.h"
#include "state/session.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr int kAltL = ui::key::alt(ui::key::vk('L'));
constexpr int kAltN = ui::key::alt(ui::key::vk('N'));

// The command letter of a key: a character, in upper case; none for every other key.
int letterOf(int code) {
    // Only ASCII is folded: 'l' is 108, and 108 - 97 + 65 gives 76, 'L', while '*' passes
    // unchanged. The 0 for other keys matches no case of the dispatch.
    if (!ui::key::isChar(code) || code >= 128) return 0;
    return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
}

bool keyWord(const dbf::WorkArea& z, const char* wort) { return xb::eq(lineText(z, "ARTSCH"), wort); }

void refresh(ui::Dialog& d) { d.redraw(); }

void focusBrowse(ui::Dialog& d, ui::Item* browse) {
    if (browse) d.setFocus(*browse);
}

// The supplier master back on the order's supplier, the order lines selected.
void lieferWieder() {
    dbf::WorkArea& lief = dbf::workspace().area(area::LIEFDAT);
    // A supplier master that is not open is passed over; the order lines are selected in either
    // case.
    if (lief.used()) {
        lief.setOrder(1);
        recordOfNumber(lief, kSupplierNumber, g<Session>().persnrdf);
    }
    erfassungsZeilen();
}

// Writes to the current record of the selected area, so the caller selects the order lines first.
// Without a record or without the lock the mark stays as it was, and the caller is not told.
void setzeMark(const char* mark) {
    dbf::WorkArea& z = dbf::workspace().current();
    if (!z.used() || z.eof()) return;
    const RecordLock lock;
    if (lock.held()) z.fieldPut("M", xb::Value(std::string(mark)));
}

// Enter: the line under the cursor corrected, a text line in its own dialog.
int correct(ui::Dialog& d) {
    DocumentContext& doc = g<DocumentContext>();
    // Correction and new entry share beingabe(); this pair of flags, set before the call, is what
    // tells them apart.
    doc.kor = true;
    doc.neuein = false;
    dbf::WorkArea& z = erfassungsZeilen();
    if (keyWord(z, "TEXTZEILE")) btextein();
    else beingabe();
    erfassungsZeilen();
    refresh(d);
    return ui::Swallow;
}

// Differs from mkeyN() in leaving voreinkor as it was.
void newLineAltN() {
    DocumentContext& doc = g<DocumentContext>();
    doc.kor = false;
    byLineNumber(erfassungsZeilen());
    doc.neuein = true;
    beingabe();
    lieferWieder();
}

void textLines() {
    mkeyT();
    dbf::WorkArea& z = erfassungsZeilen();
    // A line left without an article key after the text editing is deleted instead of staying in
    // the order as an empty position.
    if (z.used() && !z.eof() && xb::alltrim(fieldText(z, "ARTSCH")).empty()) z.deleteRecord();
}

void pageBreak() {
    dbf::WorkArea& z = erfassungsZeilen();
    if (!z.used() || z.eof()) return;
    {
        // Only tests that the line can be locked: the lock ends with this block, before
        // schluesselzeile() runs.
        const RecordLock lock;
        if (!lock.held()) return;
    }
    // For a line with APOS 10 the break is requested at 12, which places it behind that line.
    schluesselzeile("SEITENUMBRUCH", fieldNumber(z, "APOS") + 2);
}

}  // namespace

int MyHandlerm(const ui::Event& e, ui::Dialog& d, ui::Item* browse) {
    if (e.kind != ui::KeyboardEvent) return ui::Default;
    const int code = e.mp1;
    if (code == ui::key::Enter) return correct(d);
    if (code == ui::key::Esc) {
        g<DialogState>().esca = true;
        return ui::Cancelled;
    }
    // Tested before the letters, so that L with Alt or Ctrl is never taken for the plain L that
    // marks a line.
    if (code == kAltL || code == ui::key::ctrl('L')) {
        erfassungsZeilen();
        mAltL();
        refresh(d);
        return ui::Default;
    }
    if (code == kAltN) {
        newLineAltN();
        focusBrowse(d, browse);
        refresh(d);
        return ui::Default;
    }
    dbf::WorkArea& z = erfassungsZeilen();
    switch (letterOf(code)) {
        case 'L':
            byLineNumber(z);
            setzeMark("*");
            break;
        case 'N':
            mkeyN();
            erfassungsZeilen();
            refresh(d);
            focusBrowse(d, browse);
            return ui::Default;
        case 'S': mkeyS(); break;
        case 'Y': keyY(); break;
        case '*': {
            // Back on the line the cursor stood on, or the next one left.
            const double aktu = lineNumber(z, "APOS");
            // The line number was read beforehand because the deletion may remove the very record
            // it came from.
            mkeyStern();
            dbf::WorkArea& n = erfassungsZeilen();
            zeileSuchen(n, g<OrderCapture>().bestnrdf, aktu, true);
            // Nothing is found when the deleted lines were the last ones; the cursor then goes to
            // the first line instead of staying past the end.
            if (n.eof()) n.goTop();
            break;
        }
        case 'T': {
            textLines();
            // actapos was set by mkeyT() from the result of vortext2t(), so the cursor returns to
            // the line the text editing ended with.
            zeileSuchen(erfassungsZeilen(), g<OrderCapture>().bestnrdf, g<OrderCapture>().actapos, false);
            break;
        }
        case 'U': pageBreak(); break;
        case 'W': setzeMark(" "); break;
        default: return ui::Default;
    }
    // Reached by the commands that leave the switch with break. N has done its own redraw and
    // returned Default, and an unknown key returns Default without a redraw.
    erfassungsZeilen();
    refresh(d);
    return ui::Swallow;
}

// Unlike correct(), it sends a page break line to bumbruch(), sets voreinkor, and leaves any
// redraw to the caller.
bool mkeyEnter() {
    DocumentContext& doc = g<DocumentContext>();
    doc.kor = true;
    dbf::WorkArea& z = erfassungsZeilen();
    doc.neuein = false;
    doc.voreinkor = true;
    if (keyWord(z, "TEXTZEILE")) btextein();
    else if (keyWord(z, "SEITENUMBRUCH")) bumbruch();
    else beingabe();
    return true;
}

bool mkeyN() {
    DocumentContext& doc = g<DocumentContext>();
    doc.kor = false;
    byLineNumber(erfassungsZeilen());
    doc.voreinkor = false;
    doc.neuein = true;
    beingabe();
    lieferWieder();
    return true;
}

bool mkeyT() {
    dbf::WorkArea& z = erfassungsZeilen();
    if (keyWord(z, "TEXTZEILE")) g<DialogState>().esca = false;
    g<OrderCapture>().actapos = vortext2t(g<OrderCapture>().bestnrdf);
    return true;
}

// Works on whatever area is selected, as it does not select the order lines itself.
bool mkeyW() {
    setzeMark(" ");
    return true;
}

bool mkeyS() {
    DialogState& ds = g<DialogState>();
    double such = 0;
    ds.wnr = xb::padr(g<OrderCapture>().vwnr12, xb::len(g<OrderCapture>().vwnr12) + 5);
    ds.titelzeile = "Suche Zeile";
    ui::GetList gl;
    gl.text(3, 5, " Suche: ");
    gl.get(3, 15, ui::anchor(such, "suchstring"), "999999");
    ds.lStatus = ReadGui(gl, ds.titelzeile);
    // An abandoned entry ends here, before the search number is stored or the cursor moved.
    if (!ds.lStatus) return true;
    g<Session>().suchstring = xb::Value(such, 0);
    zeileSuchen(dbf::workspace().current(), g<OrderCapture>().bestnrdf, such, true);
    return true;
}

}  // namespace veq
