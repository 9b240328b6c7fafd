/*
 * Works on whatever work area is selected when it is called, so the order lines have to be current
 * beforehand. Appended and re-stamped key-word lines go through one stamping helper, which takes
 * order number and commission from the capture state and the supplier from the session. The line
 * number is also left in the document context.
 */
#include "purchasing/bestellzeilen.h"

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "purchasing/bestzeile.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/ordercapture.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

void stempel(dbf::WorkArea& z, const char* wort, double apos) {
    const OrderCapture& o = g<OrderCapture>();
    setzeApos(z, apos);
    z.fieldPut("ARTSCH", xb::Value(std::string(wort)));
    z.fieldPut("BESTNR", xb::Value(o.bestnrdf));
    z.fieldPut("LKZ", xb::Value(g<Session>().lkz));
    putIfField(z, "KOMMISSION", xb::Value(o.komm));
}

}  // namespace

void schluesselzeile(const char* wort, double apos) {
    dbf::WorkArea& z = dbf::workspace().current();
    if (!z.used() || !z.appendBlank()) return;
    g<DocumentContext>().aposdf = apos;
    neueBestellzeile(z, g<OrderCapture>().bestnrdf);
    // Stamped after neueBestellzeile, so key word, number and supplier set here win over anything
    // that call filled in.
    stempel(z, wort, apos);
}

bool btextein() {
    DialogState& ds = g<DialogState>();
    dbf::WorkArea& z = dbf::workspace().current();
    if (!z.used() || z.eof()) return true;
    ds.wnr = "H1904    ";
    const auto zeile = static_cast<std::uint32_t>(z.recno());
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, ds.titelzeile);
    gl.text(5, 5, "Zeile");
    gl.get(5 + hz, 17, ui::fieldAnchor(z, "APOS"));
    gl.text(6.5, 5, "Textzeile 1");
    gl.get(6.5 + hz, 17, ui::fieldAnchor(z, "ARTTEXT1"));
    gl.text(8, 5, "Textzeile 2");
    gl.get(8 + hz, 17, ui::fieldAnchor(z, "ARTTEXT2"));
    gl.button(12, 5, "OK", ui::ends(ui::Confirmed), g<Workstation>().button1);
    const bool ok = ReadGuiPGDN(gl, ds.titelzeile);
    // Back to the edited record by its number before anything else, so that the code below does
    // not depend on where the dialog left the selection.
    dbf::workspace().select(z.number()).goTo(zeile);
    if (!ok) {
        ds.esca = true;
        return true;
    }
    setzeApos(z, fieldNumber(z, "APOS"));
    return true;
}

bool bumbruch() {
    dbf::WorkArea& z = dbf::workspace().current();
    if (!z.used() || z.eof()) return true;
    // Held until the return; when the lock is refused the line stays as it was and the answer is
    // still true.
    const RecordLock lock;
    if (!lock.held()) return true;
    g<DocumentContext>().aposdf = fieldNumber(z, "APOS");
    stempel(z, "SEITENUMBRUCH", g<DocumentContext>().aposdf);
    return true;
}

bool mAltL() {
    dbf::WorkArea& z = dbf::workspace().current();
    byLineNumber(z);
    schluesselzeile("LEERZEILE", lineNumber(z, "APOS") + 2);
    return true;
}

}  // namespace veq
