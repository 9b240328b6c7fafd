#include "editor/keycopper.h"

#include "common/dialogkit.h"
#include "data/readgui.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "editor/keys.h"
#include "editor/linefields.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

const char* const kCopperTitle = "Erfassung Kupferbasis";
const char* const kCopperText = "Preisbasis Kupfer: ";

bool startsWith(std::string_view text, std::string_view prefix) { return xb::left(text, static_cast<long>(xb::len(prefix))) == prefix; }

bool findCopperLine(dbf::WorkArea& doc) {
    for (doc.goTop(); !doc.eof(); doc.skip())
        if (startsWith(lineText(doc, "ARTSCH"), "KUPFERBASIS")) return true;
    return false;
}

bool runDialog(ui::GetList& gl) {
    DialogState& ds = g<DialogState>();
    const bool ok = ReadGui(gl, ds.titelzeile) && !ds.esca;
    ds.esca = false;
    return ok;
}

// The texts of the existing note, edited as copies and written when confirmed.
void editCopperTexts(dbf::WorkArea& doc) {
    const long width = g<Network>().artlaenge;
    std::string t1 = xb::padr(lineText(doc, "ARTTEXT1"), width), t2 = xb::padr(lineText(doc, "ARTTEXT2"), width);
    ui::GetList gl;
    gl.text(1, 60, g<DocumentContext>().wnr8);
    gl.text(3, 5, "Textzeilen");
    gl.get(4.5 + g<Workstation>().hz, 5, ui::anchor(t1, "arttext1"));
    gl.get(6 + g<Workstation>().hz, 5, ui::anchor(t2, "arttext2"));
    frameButtons(gl);
    if (!runDialog(gl)) return;
    doc.fieldPut("ARTTEXT1", xb::Value(xb::rtrim(t1)));
    doc.fieldPut("ARTTEXT2", xb::Value(xb::rtrim(t2)));
    doc.commit();
}

void appendLine(dbf::WorkArea& doc, double apos, const Vormaske& v, const char* artsch, const std::string& text1) {
    doc.appendBlank();
    doc.fieldPut("APOS", xb::Value(apos, 0));
    doc.fieldPut("TEIL", xb::Value(v.teildf));
    doc.fieldPut("GA", xb::Value(v.gadf));
    doc.fieldPut("ARTSCH", xb::Value(artsch));
    doc.fieldPut("ARTTEXT1", xb::Value(text1));
    doc.commit();
}

}  // namespace

bool keyC(Vormaske& v) {
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    if (!doc.used()) return true;
    const auto cursor = static_cast<std::uint32_t>(doc.recno());
    g<DialogState>().titelzeile = kCopperTitle;
    byLineNumber(doc);
    if (findCopperLine(doc)) {
        editCopperTexts(doc);
        v.satzneu = true;
        return true;
    }
    doc.goTo(cursor);
    const double apos = lineNumber(doc, "APOS");
    v.aposdf = apos + 2;
    v.teildf = lineText(doc, "TEIL");
    v.gadf = kindForNewLines(doc);

    // The price first: a cancelled question leaves the document as it was.
    double cupreis1 = g<Session>().cupreis;
    ui::GetList gl;
    gl.text(1, 60, g<DocumentContext>().wnr8);
    gl.text(3, 5, "Kupfernotiz für diesen Auftrag");
    gl.get(3 + g<Workstation>().hz, 38, ui::anchor(cupreis1, "cupreis1"), "9999.99");
    frameButtons(gl);
    if (!runDialog(gl)) return true;
    if (!numbersAccepted(doc, v.aposdf, v.aposdf + 1, kCopperTitle)) return true;
    const std::string cupreisdf = xb::alltrim(xb::str(cupreis1, 10, 2));
    appendLine(doc, v.aposdf, v, "KUPFERBASIS", kCopperText + cupreisdf);
    const auto copper = static_cast<std::uint32_t>(doc.recno());
    appendLine(doc, v.aposdf + 1, v, "TEXTZEILE", "");
    doc.goTo(copper);
    v.satzneu = true;
    return true;
}

bool keyX(Vormaske& v) {
    DialogState& ds = g<DialogState>();
    double aufmin = g<DocumentContext>().pmindf;
    ds.wnr = "H10-38";
    ds.titelzeile = "Anpassung Minutenfaktor";
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Minutenfaktor für diesen Auftrag");
    gl.get(3 + g<Workstation>().hz, 40, ui::anchor(aufmin, "aufmin"), "9.99");
    frameButtons(gl);
    if (!runDialog(gl)) return true;
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    if (!doc.used()) return true;
    byLineNumber(doc);
    // Marker lines use the wage field for something else: the surcharge range, the VAT
    // rate of an instalment, the fitter's hourly rate.
    const int artsch = doc.fieldPos("ARTSCH"), min = doc.fieldPos("MIN"), lohn = doc.fieldPos("LOHN");
    if (artsch == 0 || min == 0 || lohn == 0) return true;
    xb::Value key, minutes;
    // The wage is in no index key: the records are walked as stored, not by line number.
    // All lines change as one change of the document: one journal cycle, and another
    // workstation sees the old wages or all the new ones.
    doc.setOrder(0);
    {
        const dbf::TableChange change(doc);
        for (doc.goTop(); !doc.eof(); doc.skip()) {
            doc.fieldGet(artsch, key);
            const std::string& k = key.text();
            if (startsWith(k, "ZULAGE") || startsWith(k, "RESTZAHLUNG") || startsWith(k, "MONTEURSTUNDEN")) continue;
            doc.fieldGet(min, minutes);
            doc.fieldPut(lohn, xb::Value(xb::round(minutes.number() * aufmin, 2), 2));
        }
    }
    byLineNumber(doc);
    doc.goTop();
    v.satzneu = true;
    return true;
}

}  // namespace veq
