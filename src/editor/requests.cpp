/*
 * Records what a button asked for, mostly as flags in the editor's requests or the document
 * context that other code acts on later. Several operations use whichever work area is selected,
 * so the document has to be current when they are called. Only the print preparation and the
 * protected empty line write to the document itself.
 */
#include "editor/requests.h"

#include <algorithm>

#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/session.h"
#include "state/workstation.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Lines whose MIN and LOHN carry other values than minutes and wage.
bool keepsMinutes(const dbf::WorkArea& line) {
    if (xb::eq(xb::rtrim(lineText(line, "GA")), "L")) return true;
    const std::string artsch = lineText(line, "ARTSCH");
    // Only the start of the number is compared, so "ZULAGE 2" keeps its minutes as well.
    return xb::left(artsch, 6) == "ZULAGE" || xb::left(artsch, 11) == "RESTZAHLUNG";
}

// Tells whether no line has the number `apos`. With an order active this is a seek, which is right
// only if that order runs by line number; without one, all lines are scanned. Both move the record
// pointer, so it is put back before the answer.
bool lineNumberFree(dbf::WorkArea& doc, double apos) {
    const auto here = static_cast<std::uint32_t>(doc.recno());
    bool taken = false;
    if (doc.orderCount() > 0) {
        taken = doc.seek(xb::Value(apos, 0));
    } else {
        for (doc.goTop(); !doc.eof() && !taken; doc.skip()) taken = lineNumber(doc, "APOS") == apos;
    }
    doc.goTo(here);
    return !taken;
}

}  // namespace

bool xcop() {
    g<DialogState>().esca = false;
    g<FrameState>().xcopex = true;
    g<DocumentContext>().num = true;
    g<DocumentContext>().numdf = g<Session>().nummerdf;
    return true;
}

// The alias "V12345" sets `vortorech` and job number 12345, "A12345" sets `antorech`. Both flags
// are cleared first, so an alias of another kind leaves neither set.
bool aufpruef() {
    g<DocumentContext>().vortorech = false;
    g<DocumentContext>().antorech = false;
    const std::string alias = dbf::workspace().current().alias();
    const std::string kind = xb::upper(xb::left(alias, 1));
    if (kind == "V") g<DocumentContext>().vortorech = true;
    else if (kind == "A") g<DocumentContext>().antorech = true;
    g<DocumentContext>().aufnummer = xb::val(xb::substr(alias, 2, 5)).value;
    return true;
}

namespace {

// Exactly one of the three conversion requests, with the source of the conversion.
bool conversion(EditorRequests& r, bool EditorRequests::*kind) {
    // Reads the alias of the current work area, so the document must still be selected when a
    // conversion is requested.
    aufpruef();
    r.vtoa = r.vtor = r.vtol = false;
    r.*kind = true;
    return true;
}

}  // namespace

bool vtoa(EditorRequests& r) { return conversion(r, &EditorRequests::vtoa); }
bool vtor(EditorRequests& r) { return conversion(r, &EditorRequests::vtor); }
bool vtol(EditorRequests& r) { return conversion(r, &EditorRequests::vtol); }

void markierteLoeschen() {
    dbf::WorkArea& doc = dbf::workspace().current();
    // Without the field M nothing happens at all: the minutes rule is not applied either.
    if (!doc.used() || !fieldex("M")) return;
    const bool zeroMinutes = xb::eq(xb::rtrim(g<FirmSettings>().minschalter), "L");
    for (doc.goTop(); !doc.eof(); doc.skip()) {
        if (xb::eq(xb::rtrim(lineText(doc, "M")), "*")) doc.deleteRecord();
        if (zeroMinutes && !keepsMinutes(doc)) {
            // MIN and LOHN are checked one by one, so a document with only one of the two fields
            // still has that one set to 0.
            if (doc.hasField("MIN")) doc.fieldPut("MIN", xb::Value(0));
            if (doc.hasField("LOHN")) doc.fieldPut("LOHN", xb::Value(0));
        }
    }
    doc.goTop();
}

bool vdruck() {
    // The marked lines go before the print is requested, so that they are not printed.
    markierteLoeschen();
    g<DocumentContext>().adruck = true;
    return true;
}

bool vsumme(Vormaske& v) {
    v.f6summe = true;
    dbf::WorkArea& a = dbf::workspace().current();
    if (a.used()) a.goTop();
    return true;
}

bool vteilsumme(EditorRequests& r) {
    r.vteilsumme = true;
    return true;
}

bool vzielsumme(EditorRequests& r) {
    r.vzielsumme = true;
    g<DocumentContext>().f8ok = true;
    return true;
}

bool vueber(EditorRequests& r) {
    r.vueber = true;
    return true;
}

bool varteti(EditorRequests& r) {
    r.varteti = true;
    return true;
}

bool actaltL(Vormaske& v) {
    dbf::WorkArea& doc = dbf::workspace().current();
    if (!doc.used()) return true;
    // lineNumberFree seeks the bare line number, so the order by line number has to be active
    // before it is called.
    byLineNumber(doc);
    const double apos = lineNumber(doc, "APOS");
    v.teildf = lineText(doc, "TEIL");
    v.gadf = xb::alltrim(lineText(doc, "GA")).empty() ? "N" : lineText(doc, "GA");
    // A second line of the same number would make the order of the two lines a matter
    // of chance; a line number in between is taken when the next one is used.
    double target = apos + 2;
    if (!lineNumberFree(doc, target)) target = apos + 1;
    if (!lineNumberFree(doc, target)) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1,
             {"Keine freie Zeilennummer nach Zeile " + wholeNumberRounded(apos) + "   "});
        return true;
    }
    v.aposdf = target;
    // The new record becomes the current one, so number, TEIL and GA of the old line had to be
    // read before this.
    doc.appendBlank();
    doc.fieldPut("GA", xb::Value(v.gadf));
    doc.fieldPut("APOS", xb::Value(target, 0));
    doc.fieldPut("ARTSCH", xb::Value("LEERZEILE"));
    doc.fieldPut("TEIL", xb::Value(v.teildf));
    doc.commit();
    return true;
}

bool vortitel() {
    struct Frame {
        const char* vor;
        const char* text1;
        const char* text2;
    };
    static const Frame frames[] = {
        {"V", "Bearbeitung Vorgang    -   Anzeige Auftragsnummern ",
         "Auswahl des gewünschten Vorgangs durch Eingabeo der oder Auswahl    "},
        {"A", "Bearbeitung Angebot    -   Anzeige Auftragsnummern ",
         "Auswahl des gewünschten Angebotes durch Eingabe oder Auswahl  "},
        {"R", "Bearbeitung Rechnung   -   Anzeige Auftragsnummern ",
         "Auswahl der gewünschten Rechnung durch Eingabe oder Auswahl   "},
        {"G", "Bearbeitung Gutschrift -   Anzeige Auftragsnummern ",
         "Auswahl der gewünschten Gutschrift durch Eingabe oder Auswahl   "},
        {"L", "Bearbeitung Leistungsverzeichnis - Anzeige Auftragsnummern ",
         "Auswahl des gewünschten Leistungsverzeichnisses durch Eingabe oder Auswahl  "},
    };
    for (const Frame& f : frames)
        if (g<DocumentContext>().vor == f.vor) {
            g<Workstation>().w_rahmtext1 = std::string(f.text1) + "   ";
            g<Workstation>().w_rahmtext2 = f.text2;
        }
    return true;
}

void teiltrim(std::string& etitel) {
    // Each pass joins the text before the first blank with at most 8 characters after it: "1 2 3"
    // becomes "12 3", then "123", and the padding makes it "123  ". An empty text ends as five
    // blanks.
    for (int nx = 0; nx < 4; ++nx) {
        const std::size_t ntit = xb::at(" ", etitel);
        if (ntit == 0) break;
        etitel = xb::left(etitel, static_cast<long>(ntit) - 1) + xb::left(xb::substr(etitel, static_cast<long>(ntit) + 1), 8);
    }
    const long fill = 5 - static_cast<long>(xb::len(xb::alltrim(etitel)));
    etitel += xb::space(std::max(0L, fill));
    etitel = xb::left(etitel, 5);
}

int selecte(int area) {
    dbf::workspace().select(area);
    return area;
}

bool funkzeige() { return true; }
bool vorhelp() { return true; }

}  // namespace veq
