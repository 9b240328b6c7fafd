/*
 * Runs the article entry as a chain of passes that share firm settings read once before the first.
 * In a pass the number field calls the article search, ARTIKEL is sought under the resulting
 * supplier and number, a fresh set of values is filled from the record or from defaults, and the
 * record type picks the dialog. The steps hand data on through shared state: the search reports
 * through its flags and the document context, and a wanted copy is left as a flag and a number
 * that the next pass takes up. Each pass answers whether another follows.
 */
#include "masters/artierf.h"

#include "common/dialogkit.h"
#include "common/firmsettings.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "masters/artierfa.h"
#include "masters/artierfl.h"
#include "masters/articlevalues.h"
#include "masters/articlesave.h"
#include "masters/masterkit.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/articleentry.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "tables/startvalues.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

// The help id of the article entry's own windows.
constexpr const char* kArticleEntryHelpId = "H0000";

constexpr const char* kSearch = "artsuch";
constexpr int kKeyRow = 9;

// The firm's minute price as stored; false when FIKONST1 cannot be read.
bool readMinutePrice(ArticleValues& m) {
    const std::optional<FirmConstants> firm = storedFirmConstants();
    if (firm) m.pmindfx = firm->pmin;
    return firm.has_value();
}

// The firm settings the entry reads once: picture option, copy offer, minute price and
// dimension-text switch. False when a table cannot be opened.
bool readSettings(ArticleValues& m) {
    const Folders& dirs = g<Folders>();
    FirmSettings& firm = g<FirmSettings>();
    const KeepSelected keep;
    auto read = [&dirs](int area, const char* name, auto take) {
        OpenedTables opened;
        opened.add(area);
        if (!netopen(name, "S", 0, g<Network>().netdf, dirs.stpfad)) return false;
        dbf::WorkArea& a = dbf::workspace().area(area);
        a.goTop();
        take(a);
        return true;
    };
    // The chain stops at the first table that cannot be opened, and `artierf` then runs no pass.
    // DT goes into the shared FirmSettings, where the material dialog reads it.
    return read(area::FIKONST7, "FIKONST7",
                [&](dbf::WorkArea& a) {
                    m.bildart = firm.bildart = fieldText(a, "V704");
                    // Only an "N" turns the copy offer off; a blank value or a table without V804
                    // leaves it on.
                    m.artikelkop = a.hasField("V804") && fieldText(a, "V804") == "N" ? "N" : "J";
                }) &&
           readMinutePrice(m) && read(area::FIKONST2, "FIKONST2", [&](dbf::WorkArea& a) { firm.dt = fieldText(a, "DT"); });
}

// The number entry; the search run as its check settles the supplier. False when the
// entry ends.
bool keyDialog() {
    DocumentContext& doc = g<DocumentContext>();
    DialogState& ds = g<DialogState>();
    ui::GetList list;
    frameTop(list);
    list.text(kKeyRow, 5, "Artikelnummer");
    // The check returns true whatever the search finds, so it never holds the field. The pass
    // judges the outcome afterwards by `volltextfehler`, `welief` and `artschdf`.
    list.get(kKeyRow + g<Workstation>().hz, 30, ui::anchor(doc.artschdf, "artschdf"), std::string(15, '!'))
        .withValid([] {
            ArticleSearch& search = g<ArticleSearch>();
            search.sartsuchdf = g<DocumentContext>().artschdf;
            search.keinleersuch = false;
            callAction(kSearch);
            refreshRunning();
            return true;
        });
    frameButtons(list);
    return ReadGui(list, ds.titelzeile) && !ds.esca;
}

// The defaults of a new own article.
void newArticle(ArticleValues& m, const std::string& artsch) {
    // Sets defaults over the blank values already loaded, so they count as changes to the buffer.
    // The supplier is the house code, whatever `welief` the search ran with, and TKZ1 "A" leads on
    // to the material dialog.
    RecordBuffer& s = m.satz;
    s.set("ARTSCH", artsch);
    s.set("WG", std::string(kOwnProductGroup));
    s.set("LIEFERER", std::string(kOwnSupplier));
    s.set("RG", std::string(kOwnGroup));
    s.set("KG", std::string(kOwnGroup));
    s.set("TKZ1", std::string("A"));
    s.set("ME", std::string("St"));
    s.set("PE", 1.0);
    s.set("PE2", 1.0);
    s.set("DATUM", g<Session>().arbdatum);
}

// Whether the article has a match-code record in ARTIKELB (left standing on it).
bool matchRecord(const ArticleValues& m) {
    const KeepSelected keep;
    dbf::WorkArea& b = dbf::workspace().select(area::ARTIKELB);
    if (!b.used() || b.orderCount() == 0) return false;
    b.setOrder(1);
    // ARTIKELB's key has the article number before the supplier code, the reverse of `articleKey`.
    // The material dialog later reads the match code from the position left here, so ARTIKELB must
    // not be moved in between.
    const std::string key = xb::upper(m.satz.text("ARTSCH")) + xb::padr(m.satz.text("LIEFERER"), 2);
    return b.seek(xb::Value(key)) && xb::upper(fieldText(b, "ARTSCH")) + fieldText(b, "LIEFERER") == key;
}

// The locks of the article the pass edits end with the pass.
class PassLocks {
public:
    ~PassLocks() {
        dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
        if (art.used()) art.unlock();
    }
};

Step onePass(ArticleValues& settings) {
    DocumentContext& doc = g<DocumentContext>();
    DialogState& ds = g<DialogState>();
    ArticleEntry& entry = g<ArticleEntry>();
    ArticleSearch& search = g<ArticleSearch>();
    RunState& run = g<RunState>();
    // Values are made new for each pass and only the settings are copied in, so nothing of the
    // previous article carries over.
    ArticleValues m;
    m.bildart = settings.bildart;
    m.artikelkop = settings.artikelkop;
    m.pmindfx = settings.pmindfx;
    m.pmindf = m.pmin1df = settings.pmindfx;
    search.volltextfehler = false;
    ds.titelzeile = "Artikelschlüssel eingeben";
    doc.artschdf = std::string(15, ' ');
    ds.wnr = kArticleEntryHelpId;
    run.artstamm = true;
    doc.voreinkor = false;
    doc.ueberartsuch = false;
    // A pending copy brings its number and skips the number dialog. `welief` is not reset here, so
    // the supplier code last set applies.
    if (entry.isartdoppel) {
        doc.artschdf = entry.artschdoppel;
    } else if (!keyDialog()) {
        return Step::End;
    }
    if (!search.volltextfehler) {
        // Cleared before the dialog runs, so that the flag found set after it can only mean a copy
        // asked for in this pass.
        entry.isartdoppel = false;
        // An article is never made without a number.
        if (xb::alltrim(doc.artschdf).empty()) return Step::End;
        dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
        // Lives to the end of this block: an early return gives up the locks too, and they are
        // gone before the question about another entry waits for the user.
        const PassLocks locks;
        if (articleRecord(doc.welief, doc.artschdf) == 0) {
            // With `xfleer` set, a number not found ends the entry instead of starting a new
            // article.
            if (run.xfleer) return Step::End;
            m.neusatz = true;
            // The failed search left ARTIKEL at its end, so this loads the blank values of no
            // record, against which the later entries count as changes.
            m.satz.load(art);
            newArticle(m, doc.artschdf);
        } else {
            m.voreinkor = doc.voreinkor = true;
            // The lock comes before the load, so that another workstation cannot change the record
            // between reading and saving.
            if (!reclock() || ds.esca) return Step::End;
            m.recno = static_cast<std::uint32_t>(art.recno());
            m.satz.load(art);
        }
        m.artbex = matchRecord(m);
        if (xb::rtrim(m.satz.text("TKZ1")) == "L") {
            artierfL(m);
        } else {
            // A division of 0 pieces is taken as 1 before the dialog shows it, and is saved as 1
            // when the dialog is confirmed.
            if (g<Network>().ispe2 && m.satz.number("PE2") == 0) m.satz.set("PE2", 1.0);
            artierfa(m);
        }
    }
    search.volltextfehler = false;
    // A copy opens at once, without the question about another entry.
    if (entry.isartdoppel) return Step::Next;
    std::string antwort6 = "J";
    // The document menus set `wnr6`; an entry from the master data menu has no help id
    // there and keeps its own.
    ds.wnr = xb::left(doc.wnr6, 1) == "H" ? doc.wnr6 : kArticleEntryHelpId;
    if (!askAgain(antwort6, "Noch eine Erfassung", 3 + g<Workstation>().hz, 29, "Erfassung Stammdaten Auftrag"))
        return Step::End;
    return antwort6 == "J" ? Step::Next : Step::End;
}

}  // namespace

void artierf() {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    DocumentContext& doc = g<DocumentContext>();
    ArticleEntry& entry = g<ArticleEntry>();
    RunState& run = g<RunState>();
    const LockGivesUp givingUp;  // a lock held elsewhere gives up the article
    w.w_rahmtext1 = "Bearbeitung der Artikelstammdaten";
    w.w_rahmtext2.clear();
    ds.esca = false;
    ds.wnr = kArticleEntryHelpId;
    doc.welief = "  ";
    run.xfleer = false;
    g<ArticleSearch>().tkz1df = "A";
    g<ArticleSearch>().ltkzdf = " ";
    entry.isartdoppel = false;
    ArticleValues settings;
    // Without the settings no pass runs, but `artstamm` is still cleared and ARTIKEL selected on
    // the way out.
    if (readSettings(settings)) {
        dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
        if (art.used()) {
            g<Network>().artzahl = art.recCount();
            art.goTop();
            while (onePass(settings) == Step::Next) {
            }
        }
    }
    run.artstamm = false;
    dbf::workspace().select(area::ARTIKEL);
}

}  // namespace veq
