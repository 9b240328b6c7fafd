/*
 * Turns a typed article number into a record of the article master and hands number, supplier and
 * text to the order-line dialogs through shared state. artsuchm tries an exact seek first and
 * opens the article search only when that fails and the entry is no free line. While the search is
 * open, matbestlese can write articles into the order line and set `f7used`, which artsuchm reads
 * afterwards to decide whose article counts.
 */
#include "purchasing/artsuchm.h"

#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "lookup/artsuch.h"
#include "lookup/gleichli.h"
#include "purchasing/bestzeile.h"
#include "state/areas.h"
#include "state/articlesearch.h"
#include "state/document.h"
#include "state/ordercapture.h"
#include "state/session.h"
#include "xb/text.h"

namespace veq {

namespace {

// What the lookup hands to the dialog: the number, the supplier and the first text.
void take(const std::string& artsch, const std::string& lieferer, const std::string& text1) {
    g<DocumentContext>().artschdf = xb::padr(artsch, 15);
    g<Session>().lkz = xb::padr(lieferer, 2);
    g<OrderCapture>().artikeltext = text1;
}

void takeArticle(const dbf::WorkArea& art) {
    const bool da = art.used() && !art.eof();
    take(da ? fieldText(art, "ARTSCH") : std::string(), da ? fieldText(art, "LIEFERER") : std::string(),
         da ? fieldText(art, "ARTTEXT1") : std::string());
}

// The supplier choice keeps its answer to itself: the caller's `welief` is put back.
class KeepWelief {
public:
    // Taken at construction and put back by the destructor, so every return of artsuchm restores
    // it.
    KeepWelief() : welief_(g<DocumentContext>().welief) {}
    ~KeepWelief() { g<DocumentContext>().welief = welief_; }
    KeepWelief(const KeepWelief&) = delete;
    KeepWelief& operator=(const KeepWelief&) = delete;

private:
    std::string welief_;
};

}  // namespace

bool artsuchm(const std::string& sartsuch) {
    const KeepSelected keep;
    const KeepWelief welief;
    DocumentContext& d = g<DocumentContext>();
    OrderCapture& o = g<OrderCapture>();
    o.mfound = false;
    // "ab12" becomes "AB12" and 11 blanks. From here on only this copy is used, because callers
    // pass `artschdf` itself, which is overwritten below.
    const std::string key = xb::upper(xb::padr(sartsuch, 15));
    dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
    if (art.used()) art.setOrder(1);
    if (art.used() && !xb::alltrim(key).empty() && art.seek(xb::Value(key))) {
        d.artschdf = key;
        // The supplier question belongs to this lookup, whatever a search before did.
        d.ueberartsuch = false;
        // Runs before the record is read, because the choice of supplier can decide which record
        // of the same number is current.
        gleichli();
        o.mfound = true;
        o.mgrupp = xb::eq(fieldText(art, "GA"), "J");
        takeArticle(art);
        return true;
    }
    // `mfound` is already false here; number, supplier and text stay untouched.
    if (key == kFreeLine) return true;

    ArticleSearch& s = g<ArticleSearch>();
    s.f7lese = true;
    // The search opens for a line being corrected too.
    const bool voreinkor = d.voreinkor;
    d.voreinkor = false;
    d.artschdf = key;
    // The search blanks the supplier code for its own method choice.
    const std::string lkz = g<Session>().lkz;
    const bool chosen = artsuch(key, false);
    d.voreinkor = voreinkor;
    if (chosen) {
        takeArticle(dbf::workspace().area(area::ARTIKEL));
    } else if (s.f7used) {
        const dbf::WorkArea& zeile = dbf::workspace().area(o.mselect);
        take(fieldText(zeile, "ARTSCH"), lkz, fieldText(zeile, "ARTTEXT1"));
    } else {
        // Neither a choice nor F7: the typed number stays and the supplier saved before the search
        // returns.
        d.artschdf = key;
        g<Session>().lkz = lkz;
    }
    return true;
}

bool matbestlese() {
    const KeepSelected keep;
    ArticleSearch& s = g<ArticleSearch>();
    DocumentContext& d = g<DocumentContext>();
    dbf::WorkArea& zeile = dbf::workspace().current();
    const dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    if (!zeile.used() || zeile.eof() || !art.used() || art.eof()) return true;
    const std::string artsch = fieldText(art, "ARTSCH");
    const std::string lieferer = fieldText(art, "LIEFERER");
    const bool nochmals = !xb::alltrim(s.wahlalt).empty() && s.wahlalt == artsch && s.walief == lieferer;
    // The first F7 gives 1, a second on the same article 2; another article starts at 1 again.
    const double menge = nochmals ? fieldNumber(zeile, "MENGE") + 1 : 1;
    s.wahlalt = artsch;
    s.walief = lieferer;
    // `aposdf` itself is not raised, so repeated F7 keeps the same position: with 300 it is 400
    // each time.
    setzeApos(zeile, d.aposdf + 100);
    zeile.fieldPut("BESTNR", xb::Value(g<OrderCapture>().bestnrdf));
    artikelInZeile(zeile, art, false);
    zeile.fieldPut("MENGE", xb::Value(menge, 2));
    s.f7used = true;
    return true;
}

}  // namespace veq
