// The line an entry works on: the line-number rule that turns the dialog to an existing
// line or to a new number, the new line appended once something is written into it,
// and the article master standing on the entered number.
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "editor/calls.h"
#include "editor/linefields.h"
#include "editor/vorein.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/document.h"
#include "state/runstate.h"
#include "state/wertmaske.h"
#include "xb/text.h"

namespace veq {

// Case and trailing blanks are ignored, so "k10" fits a master record "K10  ". A blank master
// number, as past the end of the table, fits nothing, not even a blank entry.
bool stehtAuf(const dbf::WorkArea& art, const std::string& artschdf) {
    const std::string nummer = xb::rtrim(lineText(art, "ARTSCH"));
    return !nummer.empty() && xb::upper(nummer) == xb::upper(xb::rtrim(artschdf));
}

// welief changes only when the article is newly found here. If the master already stands on it, or
// the number doesn't exist, the supplier set before remains.
void artikelPositionieren(const std::string& artschdf) {
    if (xb::alltrim(artschdf).empty()) return;
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    if (!art.used() || stehtAuf(art, artschdf)) return;
    art.setOrder(1);
    if (art.seek(xb::Value(xb::upper(xb::padr(artschdf, 15)))))
        g<DocumentContext>().welief = xb::padr(lineText(art, "LIEFERER"), 2);
}

// The number lives in the editor and in the shared document state; setting both here keeps them
// from drifting apart.
void aposSetzen(Vormaske& v, double apos) { v.aposdf = g<DocumentContext>().aposdf = apos; }

// vormask4 is called by name without arguments, so line number, title number and minute price have
// to be in the shared state beforehand. The document is selected again afterwards in case the mask
// left another area selected.
void wertmaskeRufen(Vormaske& v) {
    DocumentContext& dc = g<DocumentContext>();
    Wertmaske& m = g<Wertmaske>();
    dc.aposdf = v.aposdf;
    dc.teildf = v.teildf;
    m.pmindf = dc.pmindf;
    dbf::workspace().select(v.vorselect);
    callAction(cmd::vormask4);
    dbf::workspace().select(v.vorselect);
}

// Accepts every number; the outcome is in the entry's flags, and eingabezeile turns a failed
// append into a refusal.
bool apospruef(Eingabe& e) {
    Vormaske& v = e.editor;
    DocumentContext& dc = g<DocumentContext>();
    KeepSelected keep;
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    e.neukor = true;
    aposSetzen(v, v.aposdf);
    byLineNumber(doc);
    if (doc.seek(xb::Value(v.aposdf, 0))) {
        const auto found = static_cast<std::uint32_t>(doc.recno());
        if (e.angehaengt && found == e.actrecno) return true;  // its own new line again
        // The line appended for a number left again goes: a cancel or another number
        // leaves no empty line behind.
        if (e.angehaengt) zeileEntfernen(e);
        // The removal may have moved the document, so it goes back to the line found by the
        // search.
        doc.goTo(found);
        e.neueZeile = false;
        e.anhangFehler = false;
        e.actrecno = found;
        Wertmaske& m = g<Wertmaske>();
        m.epos1df = lineText(doc, "EPOS");
        m.menge1df = lineNumber(doc, "MENGE");
        m.ga1df = lineText(doc, "GA");
        dc.voreinkor = true;
        return true;
    }
    e.neueZeile = true;
    // A line already appended in this entry is renumbered instead of adding another: going from
    // 300 to an unused 350 changes APOS on the same record.
    if (e.angehaengt) {
        doc.goTo(e.actrecno);
    } else {
        RecordLock line(RecordLock::NewRecord);
        e.anhangFehler = !line.held();
        if (e.anhangFehler) return true;
        e.actrecno = static_cast<std::uint32_t>(doc.recno());
        e.angehaengt = true;
    }
    g<RunState>().voresc = true;
    doc.fieldPut("APOS", xb::Value(v.aposdf, 0));
    doc.fieldPut("GA", xb::Value(v.gruppga));
    doc.fieldPut("MENGE", xb::Value(1.0, 2));
    doc.commit();
    dc.artschdf = std::string(15, ' ');
    v.kor = false;
    v.mengedf = 1;
    dc.voreinkor = false;
    v.satzneu = true;
    return true;
}

// False when no line could be appended, no record is known yet or the record lies past the end;
// otherwise the document stands on the entry's line.
bool eingabezeile(Eingabe& e) {
    if (e.neueZeile && e.anhangFehler) return false;
    KeepSelected keep;
    dbf::WorkArea& doc = dbf::workspace().select(e.editor.vorselect);
    if (e.actrecno == 0) return false;
    doc.goTo(e.actrecno);
    return !doc.eof();
}

void zeileEntfernen(Eingabe& e) {
    KeepSelected keep;
    dbf::WorkArea& doc = dbf::workspace().select(e.editor.vorselect);
    doc.goTo(e.actrecno);
    if (doc.eof()) return;
    RecordLock lock;
    // If the lock is refused, the line stays and angehaengt stays set, so the entry still counts
    // it as its own.
    if (!lock.held()) return;
    doc.deleteRecord();
    doc.commit();
    e.angehaengt = false;
}

}  // namespace veq
