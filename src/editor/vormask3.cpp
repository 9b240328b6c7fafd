// The value mask of a customer-specific article of the customer-service product: the
// texts of the customer article, the list price of the customer's price level, the
// customer's discount as the material sales price, and one dialog for unit, minutes,
// texts and sales price.
#include "common/nbox.h"
#include "common/format.h"
#include "common/priceunit.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "editor/vorein.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/wertmaske.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/picture.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The list price of the customer's price level ("1" to "3"); 0 for any other level.
double levelPrice(const dbf::WorkArea& kd, const std::string& preiskz) {
    // The field name is built from the level, so "2" reads PREIS2; the check beforehand keeps any
    // other content from forming a field name.
    const std::string level = xb::alltrim(preiskz);
    if (level == "1" || level == "2" || level == "3") return lineNumber(kd, "PREIS" + level);
    return 0;
}

std::string shown(double value, const char* picture) { return xb::transform(xb::Value(value, 2), picture); }

}  // namespace

// Prepares the line first, then shows the dialog and stores prices, minutes and wage after
// confirmation. The customer article and its customer link must already be the current records of
// their areas, as nothing is looked up here. The sales price lives in the shared Wertmaske, the
// minutes in a local variable.
void vormask3(Vormaske& v) {
    DocumentContext& dc = g<DocumentContext>();
    DialogState& ds = g<DialogState>();
    const Workstation& w = g<Workstation>();
    dbf::WorkArea& doc = dbf::workspace().select(area::DOCUMENT);
    const dbf::WorkArea& kd = dbf::workspace().area(area::KDSTAMM);
    const dbf::WorkArea& link = dbf::workspace().area(area::PERSKD);
    doc.fieldPut("ARTSCH", xb::Value(dc.artschdf));
    // The texts go into the line before the dialog because its text fields are bound directly to
    // the line's fields.
    doc.fieldPut("ARTTEXT1", xb::Value(lineText(kd, "ARTTEXT1")));
    doc.fieldPut("ARTTEXT2", xb::Value(lineText(kd, "ARTTEXT2")));
    // Clears the prices left in the line until the confirmed ones are written at the end.
    putLinePrices(doc, 1, 0, 0);  // a customer article is priced by the piece
    doc.fieldPut("MIN", xb::Value(0.0, 3));
    doc.fieldPut("ME", xb::Value("St"));
    // The factor is 0 while the line is unpriced and becomes 1 on confirmation. Documents with
    // `dateialt` set, or without the field, are left out both times.
    if (!dc.dateialt && doc.hasField("KF")) doc.fieldPut("KF", xb::Value(0.0, 4));
    double mindf = 0;
    melde();
    doc.fieldPut("TEIL", xb::Value(v.teildf));
    // A quantity of 0 would make the total shown below 0 as well, so it becomes 1.
    if (lineNumber(doc, "MENGE") == 0) doc.fieldPut("MENGE", xb::Value(1.0, 2));
    doc.commit();
    const double preisdf = levelPrice(kd, lineText(link, "PREISKZ"));
    double& bpreisdf = g<Wertmaske>().bpreisdf;
    // KDRABATT is used as a multiplier, not as a percentage to subtract: a list price of 50.00
    // with 0.8 proposes 40.00.
    bpreisdf = preisdf * lineNumber(link, "KDRABATT");
    const double wage = mindf * dc.pmindf;
    const double hz = w.hz;
    ui::GetList gl;
    gl.text(11, 5, "Liefereinheit");
    gl.get(11 + hz, 19, ui::fieldAnchor(doc, "ME"));
    gl.text(11, 27, "Menge/E.");
    gl.text(11, 36, wholeNumberRounded(lineNumber(kd, "PE"))).withFont(w.textfont1);
    gl.text(11, 45, "Mont. in min");
    gl.get(11 + hz, 60, ui::anchor(mindf, "mindf", 1), "9999.9");
    gl.text(15, 5, "Listenpreis");
    // Shown as plain text; of the amounts in this mask only the sales price can be edited.
    gl.text(15, 17, shown(preisdf, "999999.99")).withFont(w.textfont1);
    gl.text(15, 45, "Nettopr./St");
    gl.text(17, 5, "Text 1");
    gl.get(17 + hz, 20, ui::fieldAnchor(doc, "ARTTEXT1"));
    gl.text(18.5, 5, "Text 2");
    gl.get(18.5 + hz, 20, ui::fieldAnchor(doc, "ARTTEXT2"));
    gl.text(20, 5, std::string(72, '-'));
    gl.text(21.5, 5, "Mat.- VK");
    gl.get(21.5 + hz, 20, ui::anchor(bpreisdf, "bpreisdf", 2), "999999.99");
    gl.text(21.5, 30, "Mont.- VK");
    gl.text(21.5, 43, shown(wage, "9999.99")).withFont(w.textfont1);
    gl.text(21.5, 55, "Gesamt-VK");
    gl.text(21.5, 65, shown(bpreisdf + wage, "999999.99")).withFont(w.textfont1);
    gl.text(23, 55, "VK*Menge");
    // Uses the material sales price without the wage: 3 pieces at 40.00 show 120.00. The text is
    // formed before the dialog opens, from the proposed price.
    gl.text(23, 64, shown(lineNumber(doc, "MENGE") * bpreisdf, "9999999.99")).withFont(w.textfont1);
    if (!ReadGuiPGDN(gl, ds.titelzeile) || ds.esca) {
        // Both ways of leaving end with esca set, which is how the caller learns of the cancel.
        // The texts, unit, title and quantity committed above are already in the line.
        ds.esca = true;
        return;
    }
    doc.fieldPut("APOS", xb::Value(v.aposdf, 0));
    // A net price already in the Wertmaske takes precedence; without one the list price of the
    // customer's level serves as the net price.
    putLinePrices(doc, 1, g<Wertmaske>().npreisdf != 0 ? g<Wertmaske>().npreisdf : preisdf, bpreisdf);
    doc.fieldPut("MIN", xb::Value(mindf, 3));
    // Worked out again from the minutes just entered, because `wage` was computed before the
    // dialog.
    doc.fieldPut("LOHN", xb::Value(xb::round(mindf * dc.pmindf, 2), 2));
    if (!dc.dateialt && doc.hasField("KF")) doc.fieldPut("KF", xb::Value(1.0, 4));
    doc.commit();
    // Set on the confirmed path alone, after the line has been committed.
    v.satzneu = true;
}

}  // namespace veq
