/*
 * Deletes articles from the article master, one per pass, with their match code and dimension
 * texts. artdel repeats onePass while the answer is "J"; a pass takes the key, lets the article
 * search settle key and supplier in the DocumentContext, looks the record up and then either
 * refuses or confirms and removes. The dialogs report an escape through esca in the DialogState,
 * so it is cleared before a step that reads it. Group articles are refused here.
 */
#include "masters/artdel.h"

#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "lookup/artsuch.h"
#include "masters/groupwrite.h"
#include "masters/masterkit.h"
#include "state/areas.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/messages.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

const char* const kArticleDeleteTitle = "Löschung Artikel   ";
const char* const kKeyTitle = "Eingabe Artikelschlüssel    ";

// The texts can be filled without found; artsch, lieferer and group are set just for a found
// article.
struct Chosen {
    std::string artsch, lieferer, text1, text2;
    bool found = false, group = false;
};

// The article of the key and supplier the search settled; without a supplier (the key
// was not found) none.
Chosen lookUp(const std::string& artsch, const std::string& welief) {
    dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
    art.setOrder(1);
    Chosen c;
    // The article order's key: the number in upper case at 15 characters, then two for the
    // supplier. "abc" of supplier "M1" gives "ABC", twelve blanks and "M1", 17 characters in all.
    const std::string key = xb::upper(xb::padr(artsch, 15)) + xb::padr(welief, 2);
    c.found = !xb::alltrim(welief).empty() && art.seek(xb::Value(key), true);
    // Read before found is looked at, since refuse shows these texts as well; at the end of the
    // table they stay empty.
    if (!art.eof()) {
        c.text1 = art.fieldGet("ARTTEXT1").text();
        c.text2 = art.fieldGet("ARTTEXT2").text();
    }
    if (!c.found) return c;
    c.artsch = art.fieldGet("ARTSCH").text();
    c.lieferer = art.fieldGet("LIEFERER").text();
    c.group = xb::rtrim(art.fieldGet("GA").text()) == "J";
    return c;
}

// The key dialog; the article search runs as the field's check. False when it ends.
bool articleDeletionKeyDialog() {
    DialogState& ds = g<DialogState>();
    DocumentContext& doc = g<DocumentContext>();
    ds.wnr = "H0020";
    ds.titelzeile = kKeyTitle;
    doc.artschdf = std::string(15, ' ');
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Eingabe Artikelschlüssel ");
    gl.get(10 + g<Workstation>().hz, 30, ui::anchor(doc.artschdf, "artschdf"), std::string(15, '!'))
        .withValid([] {
            // The search may put another key into artschdf, so the running dialog is redrawn
            // before the check answers.
            const bool answer = artsuch(g<DocumentContext>().artschdf, false);
            refreshRunning();
            return answer;
        });
    frameButtons(gl);
    return ReadGui1(gl, ds.titelzeile) && !ds.esca;
}

// The blank key or "A": the search's method choice and browse.
bool searchRoad() {
    DialogState& ds = g<DialogState>();
    DocumentContext& doc = g<DocumentContext>();
    // artsuch's return value is not used here: whether the user left the search is read from esca,
    // which must therefore start out false.
    ds.esca = false;
    doc.vorselect = area::ARTIKEL;
    artsuch(std::string(15, ' '), false);
    return !ds.esca;
}

bool confirm(const Chosen& c, std::string& antwort2) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H0021";
    ds.titelzeile = kArticleDeleteTitle;
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Artikelschlüssel " + c.artsch);
    gl.text(12, 5, c.text1 + " " + xb::left(c.text2, 32));
    gl.text(14, 5, "Soll Artikel gelöscht werden J/N ");
    gl.get(14 + g<Workstation>().hz, 39, ui::anchor(antwort2, "antwort2"), "!").withValid(oneOf(antwort2, "JN"));
    frameButtons(gl);
    return ReadGui1(gl, ds.titelzeile) && !ds.esca;
}

// "Artikel nicht gefunden" or the group article, with the follow-up question.
bool refuse(const std::string& typed, const Chosen& c, std::string& antwort) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H0022";
    ds.titelzeile = kKeyTitle;
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Artikelschlüssel " + typed);
    gl.text(12, 5, c.text1);
    gl.text(12, 52, xb::left(c.text2, 32));
    // Two refusals share this window: a found article gets here as a group article, otherwise
    // nothing was found.
    gl.text(14, 5, c.found ? "Gruppenartikel hier nicht löschbar" : "Artikel nicht gefunden ");
    gl.text(16, 5, "Noch eine Löschung J/N ");
    gl.get(16 + g<Workstation>().hz, 29, ui::anchor(antwort, "antwort"), "!").withValid(oneOf(antwort, "JN"));
    frameButtons(gl);
    return ReadGui1(gl, ds.titelzeile) && !ds.esca;
}

void stays(const Chosen& c, const std::string& what) {
    g<DialogState>().wnr = "H0021";
    nbox(g<Messages>().wz, "H0021", 2,
         {"Artikel " + xb::rtrim(c.artsch) + " des Lieferers " + c.lieferer + " wurde nicht gelöscht,",
          what + " von einer anderen Anwendung gesperrt; bitte die Löschung wiederholen."});
}

// Every dimension-text line of the article (supplier and number), in one change under
// the table lock. False when the lock was refused: nothing of them went.
bool deleteDimensionTexts(const Chosen& c) {
    dbf::WorkArea& dim = dbf::workspace().select(area::DIMTEXT);
    // A table that is not open, or has no line for the article, counts as done, so the deletion
    // goes on to the match code.
    if (!dim.used()) return true;
    dim.setOrder(4);
    // Supplier first, then number: the reverse of the key used for the article and its match code.
    const std::string key = c.lieferer + c.artsch;
    // Sought before the lock, so an article without texts never has to wait for the table or fail
    // on it.
    if (!dim.seek(xb::Value(key))) return true;
    if (!fillock()) return false;
    {
        dbf::TableChange change(dim);
        // Sought again under the lock, as another workstation may have changed the lines since the
        // first look. The loop ends at the first line whose supplier and number differ from the
        // key.
        for (dim.seek(xb::Value(key)); !dim.eof() && dim.fieldGet("LIEFERER").text() + dim.fieldGet("ARTSCH").text() == key;
             dim.skip(1))
            dim.deleteRecord();
    }
    // After the block, so the change is closed while the table is still locked.
    dim.unlock();
    return true;
}

// The record of `area` found under `key` in its first order, locked and marked; false
// when its lock was refused.
bool deleteKeyed(int areaNo, const std::string& key) {
    dbf::WorkArea& a = dbf::workspace().select(areaNo);
    if (!a.used()) return true;
    a.setOrder(1);
    if (!a.seek(xb::Value(key))) return true;
    // Taken after the seek, for the record found there, and held until the function returns.
    RecordLock lock;
    if (!lock.held()) return false;
    a.deleteRecord();
    return true;
}

void remove(const Chosen& c) {
    const KeepSelected keep;
    // The article goes last. If a lock is refused on the way its record still stands, so it can be
    // found and the deletion repeated; parts already gone then count as done. The other way round,
    // texts and match code could stay behind without an article.
    if (!deleteDimensionTexts(c)) return stays(c, "die Dimensionstexte sind");
    if (!deleteKeyed(area::ARTIKELB, xb::upper(c.artsch) + c.lieferer)) return stays(c, "sein Matchcode ist");
    if (!deleteKeyed(area::ARTIKEL, xb::upper(c.artsch) + c.lieferer)) stays(c, "der Artikel ist");
}

Step onePass(std::string& antwort, std::string& antwort2) {
    DialogState& ds = g<DialogState>();
    DocumentContext& doc = g<DocumentContext>();
    ArticleSearch& s = g<ArticleSearch>();
    ds.esca = false;
    g<Session>().stype = "C";
    g<Session>().lkz = "  ";
    // A supplier left from the last pass would let lookUp find an article the search has not
    // settled this time.
    doc.welief = "  ";
    doc.kor = doc.voreinkor = false;
    s.artauswahl = false;
    if (!articleDeletionKeyDialog()) {
        ds.esca = true;
        return Step::End;
    }
    // Kept before searchRoad, which can replace artschdf: refuse shows what the user typed, while
    // lookUp takes what the search settled.
    const std::string typed = doc.artschdf;
    if (xb::alltrim(typed).empty() || xb::eq(typed, "A")) {
        if (!searchRoad()) {
            g<RunState>().artstamm = false;
            return Step::End;
        }
    }
    const Chosen c = lookUp(doc.artschdf, doc.welief);
    if (!c.found || c.group) {
        if (!refuse(typed, c, antwort)) return Step::End;
        // The answer to refuse's question is in antwort, so Next does not yet mean another pass:
        // artdel's loop ends on "N".
        return Step::Next;
    }
    if (!confirm(c, antwort2)) {
        ds.esca = true;
        return Step::End;
    }
    if (antwort2 == "J") remove(c);
    // Reached after a "N" to the deletion as well: declining one article still leads to the
    // question about another.
    ds.wnr = "H0023";
    if (!jnQuestion(antwort, "Noch eine Löschung J/N    ", 30, 60, kArticleDeleteTitle) || ds.esca) return Step::End;
    return Step::Next;
}

}  // namespace

void artdel() {
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Löschung von Artikeln aus der Artikelstammdatei";
    w.w_rahmtext2 = "Die dazugehörenden Dimensionstexte werden ebenfalls gelöscht";
    g<RunState>().artstamm = true;
    g<DocumentContext>().ueberartsuch = false;
    g<ArticleSearch>().f7lese = false;
    const LockGivesUp givesUp;
    dbf::workspace().select(area::ARTIKEL).setOrder(1);
    // Declared outside the loop because both are handed into each pass; antwort starts as "J" so
    // that the first pass runs.
    std::string antwort = "J", antwort2 = "N";
    while (antwort == "J")
        if (onePass(antwort, antwort2) == Step::End) return;
}

}  // namespace veq
