/*
 * Resolves a typed article key into an article for the document. artsuch first deals with the
 * special keys and a direct hit in the article master; failing these, it asks for a search method
 * and opens the browse, whose result takeOver carries into the shared search and document state.
 * Callers read the outcome there, in fields such as `artschdf`, `welief` and `esca`, since the
 * return value is false solely after a cancelled browse. The functions switch work areas freely,
 * so the area to return to is passed along or taken from `vorselect`.
 */
#include "lookup/artsuch.h"

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "lookup/akeyf7.h"
#include "lookup/artbrowse.h"
#include "lookup/buttonwahl.h"
#include "lookup/gleichli.h"
#include "lookup/xfsuche.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "state/wertmaske.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Both keys are 15 long because artsuch pads the typed text to 15 and compares whole strings; "KD"
// with another number of blanks would not match.
const std::string kBlankKey(15, ' ');
const std::string kCustomerKey = "KD" + std::string(13, ' ');

// Drops any filter of the area but the one that hides records marked deleted: clearing
// that would show deleted articles.
void onlyLiveRecords(dbf::WorkArea& area) {
    if (area.used()) area.setFilter(".not. dele()");
}

// The record type of the article where work area 1 stands.
void takeRecordType(dbf::WorkArea& art) {
    ArticleSearch& s = g<ArticleSearch>();
    s.tkz1df = s.ltkzdf = fieldText(art, "TKZ1");
}

// A closed group table or an unknown code gives 1, which leaves a price multiplied by it
// unchanged.
double groupFactor(int area, const char* factor, const std::string& code) {
    dbf::WorkArea& groups = dbf::workspace().area(area);
    if (!groups.used() || !groups.seek(xb::Value(code))) return 1;
    return fieldNumber(groups, factor);
}

// A customer-specific article: the line takes values only from a record the user picked.
bool customerArticle() {
    dbf::Workspace& ws = dbf::workspace();
    ArticleSearch& s = g<ArticleSearch>();
    DocumentContext& doc = g<DocumentContext>();
    DialogState& d = g<DialogState>();
    // The picker leaves `esca` alone only when KDSTAMM is not there: then nothing was picked.
    d.esca = true;
    const bool ran = callAction(kKdartsuch);
    dbf::WorkArea& kd = ws.area(area::KDSTAMM);
    // Without the action or the table nobody cancelled anything, so the flag set beforehand is
    // taken back.
    if (!ran || !kd.used()) d.esca = false;
    // Past this point `picked` guards each use of the customer record, which is not valid at the
    // end of the table.
    const bool picked = ran && kd.used() && !d.esca && !kd.eof();
    if (picked) {
        ws.select(area::KDSTAMM);
        s.rg = kd.hasField("RG") ? kd.fieldGet("RG").text() : std::string();
        s.kg = kd.hasField("RG") && kd.hasField("KG") ? kd.fieldGet("KG").text() : std::string();
        // The substitute code is looked up like any other; if the group table does not hold it,
        // groupFactor gives 1.
        if (xb::blank(s.rg)) s.rg = "KD9999";
        if (xb::blank(s.kg)) s.kg = "KD9999";
        s.rgdf = s.rg;
        s.kgdf = s.kg;
        s.rgsatzdf = groupFactor(area::RG, "RGSATZ", s.rg);
        // The reciprocal of the other factor, with 0 kept as 0 to avoid the division: 0.8 gives
        // 1.25. A hit in the group table below replaces it.
        s.kgsatz = s.rgsatzdf == 0 ? 0 : 1 / s.rgsatzdf;
        dbf::WorkArea& kgTable = ws.area(area::KG);
        if (kgTable.used() && kgTable.seek(xb::Value(s.kg)))
            s.kgsatzdf = doc.kg1df = s.kgsatz = fieldNumber(kgTable, "KGSATZ");
    }
    // Selected without a pick too, so that the caller is back in its own area. `kd` still refers
    // to the customer table afterwards.
    dbf::WorkArea& line = ws.select(static_cast<int>(doc.vorselect));
    doc.welief = "KD";
    // Values are written into a document line alone; any other calling area gets no more than the
    // name of the source table in `artikeldatei`.
    if (picked && doc.vorselect == area::DOCUMENT && line.used() && !line.eof()) {
        const double preis1 = fieldNumber(kd, "PREIS1");
        line.fieldPut("LIEFERER", xb::Value(std::string("KD")));
        for (const char* f : {"ARTSCH", "ARTTEXT1", "ARTTEXT2", "MIN", "LOHN"}) line.fieldPut(f, kd.fieldGet(f));
        // The net price is rounded to cents after the factor: 20.00 at 0.8 becomes 16.00, while
        // gross and list price stay at 20.00.
        line.fieldPut("NPREIS", xb::Value(xb::round(preis1 * s.rgsatzdf, 2), 2));
        line.fieldPut("BPREIS", xb::Value(preis1, 2));
        line.fieldPut("LPREIS", xb::Value(preis1, 2));
        line.fieldPut("ME", xb::Value(std::string("Stck")));
        s.artikeldatei = line.alias();
    } else if (doc.vorselect != area::DOCUMENT) {
        s.artikeldatei = "KDSTAMM";
    }
    return true;
}

// "E": the current line of the document (not of a group article) becomes a free own
// article of supplier "EI".
bool ownArticle() {
    DocumentContext& doc = g<DocumentContext>();
    dbf::WorkArea& line = dbf::workspace().select(static_cast<int>(doc.vorselect));
    // The lock is asked for last, so no lock is tried where there is no line. A refused lock
    // leaves the line unchanged and still answers true.
    if (!line.used() || line.eof() || !reclock()) return true;
    // A group article skips the writes but not the unlock below, as its record has been locked by
    // now.
    if (xb::upper(line.alias()) != "GRUPPART") {
        line.fieldPut("ME", xb::Value(std::string("Stck")));
        line.fieldPut("APOS", xb::Value(doc.aposdf, 0));
        line.fieldPut("ARTTEXT1", xb::Value(std::string()));
        line.fieldPut("ARTTEXT2", xb::Value(std::string()));
        line.fieldPut("LIEFERER", xb::Value(std::string("EI")));
        line.fieldPut("GA", xb::Value(std::string("N")));
        line.fieldPut("NPREIS", xb::Value(0.0, 2));
        const xb::Date today = g<Session>().arbdatum;
        // fieldex takes no area and looks at the current one, so the line's area must stay
        // selected. It guards the fields that a line table may lack.
        if (fieldex("SPREIS")) line.fieldPut("SPREIS", xb::Value(0.0, 2));
        if (fieldex("SPREISBIS")) line.fieldPut("SPREISBIS", xb::Value(today));
        if (fieldex("WAEHRUNG")) line.fieldPut("WAEHRUNG", xb::Value(g<FirmSettings>().valuta));
        if (fieldex("DATUM")) line.fieldPut("DATUM", xb::Value(today));
    }
    line.unlock();
    return true;
}

// The method choice; false when it was cancelled.
bool chooseMethod(const std::string& key, int selealt) {
    DocumentContext& doc = g<DocumentContext>();
    DialogState& d = g<DialogState>();
    Workstation& w = g<Workstation>();
    // browsePath later takes this key as the point where the browse opens.
    doc.artschdf = key;
    w.w_rahmtext1 = "Suche eines Schlüsselbegriffs in verschiedenen Texten";
    w.w_rahmtext2 = " ";
    // Preset to the first method; browsePath falls back on it when `auswahl1` is still 0.
    d.auswahl = 1;
    dbf::workspace().select(selealt);
    g<Wertmaske>().auswahl2 = 0;
    g<Session>().lkz = "  ";
    buttonwahl();
    return !d.esca;
}

// The caption for the window title and the index order that goes with it.
struct Method {
    const char* sortierung;
    int order;
};

// Values other than 2 and 3 fall to the first article text. The order numbers are the ones that
// the F2, F3 and F6 buttons of the browse pass to a_order.
Method methodOf(double auswahl1) {
    if (auswahl1 == 2) return {"Artikeltext2", 5};
    if (auswahl1 == 3) return {"Artikelschlüssel", 1};
    return {"Artikeltext1", 2};
}

// After the browse: the F8 collection into the document, and the chosen article with
// its groups. A cancelled browse takes nothing: the collection is dropped (lines read
// in with F7 stay).
bool takeOver(bool confirmed) {
    dbf::Workspace& ws = dbf::workspace();
    ArticleSearch& s = g<ArticleSearch>();
    DocumentContext& doc = g<DocumentContext>();
    s.akeyf7del = true;
    if (!confirmed) {
        clearCollected();
        s.wahlf8 = false;
        // Lines read in with F7 survive the cancel, so the reading mark follows `f7used` instead
        // of being cleared.
        g<Wertmaske>().wahllese = s.f7used;
        g<DialogState>().esca = true;
        ws.select(static_cast<int>(doc.vorselect));
        doc.ueberartsuch = true;
        return false;
    }
    callAction(kArtlese);
    // The area that is current once the action has run, which is why artbrowse selects the browsed
    // one again before it returns.
    dbf::WorkArea& row = ws.current();
    onlyLiveRecords(row);
    // A window confirmed past the last row, possible after collecting with F8, has no article to
    // take; the key and supplier set before then stand.
    if (row.used() && !row.eof()) {
        g<DialogState>().artsuchdf = doc.artschdf = row.fieldGet("ARTSCH").text();
        doc.welief = row.fieldGet("LIEFERER").text();
    }
    dbf::WorkArea& art = ws.select(area::ARTIKEL);
    // The browse may have run in a text order, but the key can be sought in the key order alone.
    art.setOrder(1);
    if (art.seek(xb::Value(g<DialogState>().artsuchdf))) {
        s.rg = s.rgdf = fieldText(art, "RG");
        s.kg = s.kgdf = fieldText(art, "KG");
    } else {
        // An article missing from the master gets blank groups; `rg` and `kg` keep their earlier
        // values.
        s.rgdf = s.kgdf = std::string(4, ' ');
    }
    s.rgsatzdf = groupFactor(area::RG, "RGSATZ", s.rgdf);
    s.kgsatzdf = groupFactor(area::KG, "KGSATZ", s.kgdf);
    ws.select(area::ARTIKEL);
    g<Session>().lkz = doc.welief;
    takeRecordType(art);
    ws.select(static_cast<int>(doc.vorselect));
    doc.ueberartsuch = true;
    return true;
}

bool browsePath(int selealt) {
    dbf::Workspace& ws = dbf::workspace();
    ArticleSearch& s = g<ArticleSearch>();
    DialogState& d = g<DialogState>();
    DocumentContext& doc = g<DocumentContext>();
    // Quantity, position and type are noted from the document line now, before the article master
    // is selected.
    if (ws.selected() == area::DOCUMENT) {
        dbf::WorkArea& line = ws.current();
        if (line.used() && !line.eof()) {
            s.mengedf = fieldNumber(line, "MENGE");
            s.eposdf = fieldText(line, "EPOS");
            s.gadf = fieldText(line, "GA");
        }
    }
    dbf::WorkArea& art = ws.select(area::ARTIKEL);
    onlyLiveRecords(art);
    // No method was set by the choice, so the preset applies: 1 means the first article text.
    if (d.auswahl1 == 0) d.auswahl1 = d.auswahl;
    s.artauswahl = true;
    d.esca = false;

    if (d.auswahl1 == 4) {
        s.volltextfehler = false;
        if (!xfsuche()) {
            ws.select(selealt);
            return true;
        }
        s.sfindersuche = true;
        dbf::WorkArea& temp = ws.select(area::ARTTEMP);
        // A result table that could not be opened counts as no hits, whatever number is stored.
        const double hits = temp.used() ? s.volltexttreffer : 0;
        // Ends with the article master selected and `volltextfehler` set, which tells this case
        // from a cancelled search; the answer is true in both.
        if (hits == 0) {
            ws.select(area::ARTIKEL);
            nbox(g<Messages>().wz, "H9016", 1, {"keine dem Suchschema entsprechenden Sätze gefunden"});
            s.volltextfehler = true;
            return true;
        }
        temp.goTop();
        return takeOver(artbrowse(hits));
    }
    const Method m = methodOf(d.auswahl1);
    art.setOrder(m.order);
    d.artsuchdf = std::string(20, ' ');
    // Padding and case are removed from the term: "ab" with 13 blanks is sought as "AB".
    const std::string start = xb::upper(xb::alltrim(doc.artschdf));
    // Without a term the list opens at its first row.
    if (start.empty()) art.goTop();
    else art.seek(xb::Value(start), true);
    d.titelzeile = std::string("Artikelsuche ") + m.sortierung + "   ";
    return takeOver(artbrowse(g<Network>().artzahl));
}

}  // namespace

bool artsuch(const std::string& typed, bool keinleersuch) {
    dbf::Workspace& ws = dbf::workspace();
    ArticleSearch& s = g<ArticleSearch>();
    DialogState& d = g<DialogState>();
    DocumentContext& doc = g<DocumentContext>();
    const std::string sartsuchdf = xb::padr(typed, 15);
    // The caller asked for no search on an empty key, so it gets `grende` and the rest of the
    // state stays untouched.
    if (sartsuchdf == kBlankKey && keinleersuch) {
        s.grende = true;
        return true;
    }
    // The flags outlive a search, so each one starts by clearing them; chooseMethod would
    // otherwise read an old `esca` as a cancel.
    d.esca = s.xfindersuche = s.wahlf8 = s.f7used = false;
    g<Wertmaske>().wahllese = g<Wertmaske>().wahlf7 = false;
    g<RunState>().escdel = false;
    clearCollected();
    d.auswahl1 = 0;
    s.wahlalt = std::string(15, ' ');
    s.walief = "  ";
    // The supplier question after a direct hit belongs to this search, whatever the last one did.
    doc.ueberartsuch = false;
    // Noted before the first select, since the paths below return to it.
    const int selealt = ws.selected();

    // Tested ahead of the article master, so "KD" alone is never looked up there.
    if (sartsuchdf == kCustomerKey) return customerArticle();

    dbf::WorkArea& art = ws.select(area::ARTIKEL);
    art.setOrder(1);
    g<Session>().stype = "C";
    const std::string key = xb::upper(sartsuchdf);
    const bool found = art.used() && art.seek(xb::Value(key), true);

    // In this mode the method choice is never offered for a typed key: a miss returns at once,
    // with the article master still selected.
    if (g<RunState>().artstamm && !xb::blank(key)) {
        if (found) {
            takeRecordType(art);
            doc.artschdf = key;
            gleichli();
            doc.welief = fieldText(art, "LIEFERER");
            ws.select(selealt);
        }
        return true;
    }
    // Here the record type is taken from where the seek left the master, hit or not.
    if (doc.voreinkor) {
        takeRecordType(art);
        ws.select(selealt);
        return true;
    }
    // The blank key is ruled out because it asks for the method choice and must not pass as a hit.
    if (found && !xb::blank(key)) {
        doc.welief = fieldText(art, "LIEFERER");
        takeRecordType(art);
        doc.artschdf = key;
        gleichli();
        // Noted after gleichli, so it is the record on which that call left the master.
        s.artrecno = art.recno();
        ws.select(selealt);
        return true;
    }
    // Reached after the lookup has failed, so an article that really bears this key comes first.
    if (key == kOwnArticle) return ownArticle();
    // The cancel is reported through `esca`; the answer stays true.
    if (!chooseMethod(key, selealt)) {
        ws.select(selealt);
        return true;
    }
    return browsePath(selealt);
}

}  // namespace veq
