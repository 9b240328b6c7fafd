/*
 * Copies a saved article to a new number under the same supplier, as a dialog that asks first and
 * writes last. copyArticle asks whether to copy, reads the new number with a check that depends on
 * CopyKind, then looks that number up under a table lock and either appends a record or, after a
 * second question, writes over the one found. The values come from the buffer m.satz, not from the
 * record in ARTIKEL. The number typed and the flag isartdoppel live in the shared ArticleEntry, so
 * both outlast the call.
 */
#include "masters/articlecopy.h"

#include <vector>

#include "common/dialogkit.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "masters/articlefields.h"
#include "masters/articlevalues.h"
#include "masters/articlesave.h"
#include "state/areas.h"
#include "state/articleentry.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "xb/text.h"

namespace veq {

namespace {

// The fields a copy takes from its source, in the order they are written; the new
// number goes into ARTSCH. The prices travel with their unit: PE, and PE2 with both
// second prices.
std::vector<std::string> copiedFields(CopyKind art) {
    // Both kinds share this list except for PE2, LPREIS2 and NPREIS2, which only a material copy
    // takes, and PMIN, which only a wage copy takes.
    std::vector<std::string> f = {"GA", "LIEFERER", "TKZ1", "TKZ2", "ARTTEXT1", "ARTTEXT2", "PKZ", "PE"};
    if (art == CopyKind::Material) f.push_back("PE2");
    f.insert(f.end(), {"ME", "LPREIS"});
    if (art == CopyKind::Material) f.insert(f.end(), {"LPREIS2", "NPREIS2"});
    f.insert(f.end(), {"SPREIS", "NPREIS", "SPREISDAT", "USTZ", "RG", "KG", "WG", "MIN"});
    if (art == CopyKind::Wage) f.push_back("PMIN");
    f.insert(f.end(), {"DATUM", "LTNR", "STAFFEL", "LSATZ", "WAEHRUNG", "BILD", "BILDTEXT"});
    return f;
}

// The answer is preset to "N", so confirming the dialog untouched copies nothing. "J" and "D" both
// count as yes here; the answer stays in m.antwort.
bool copyWanted(ArticleValues& m, CopyKind art) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H00013";
    m.antwort = "N";
    ui::GetList list;
    frameTop(list);
    list.text(6, 5, art == CopyKind::Material ? "Artikelsatz gespeichert" : "Lohnartikelsatz gespeichert");
    list.text(8, 5, art == CopyKind::Material ? "Artikelsatz kopieren J/N" : "Artikelsatz kopieren J/N/D");
    list.get(8 + g<Workstation>().hz, 40, ui::anchor(m.antwort, "antwort"), "!").withValid(oneOf(m.antwort, "JND"));
    ReadGuiTab(list, ds.titelzeile);
    return m.antwort == "J" || m.antwort == "D";
}

// The new number; false when the dialog was cancelled.
bool newKey(std::string& artschdoppel, ui::Rule check) {
    ui::GetList list;
    frameTop(list);
    list.text(8, 5, "Neuer Artikelschlüssel");
    list.get(8 + g<Workstation>().hz, 30, ui::anchor(artschdoppel, "artschdoppel"), std::string(15, '!'))
        .withValid(std::move(check));
    frameButtons(list);
    return ReadGui(list, g<DialogState>().titelzeile);
}

// The preset "N" keeps the existing article unless "J" is entered. The answer field starts two
// columns after the end of the question, whose length varies with the trimmed number.
bool overwriteWanted(const std::string& artschdoppel) {
    DialogState& ds = g<DialogState>();
    std::string antwort1 = "N";
    ds.titelzeile = " Inhalt überschreiben";
    ds.wnr = "H0008";
    const std::string antsatz = "Existierenden Satz " + xb::alltrim(artschdoppel) + " überschreiben J/N";
    ui::GetList list;
    list.text(1, 60, ds.wnr);
    list.text(3, 5, antsatz);
    list.get(3 + g<Workstation>().hz, 5 + xb::len(antsatz) + 2.0, ui::anchor(antwort1, "antwort1"), "!")
        .withValid(oneOf(antwort1, "JN"));
    frameButtons(list);
    ReadGui(list, ds.titelzeile);
    return antwort1 == "J";
}

void writeCopy(dbf::WorkArea& articles, RecordBuffer& source, const std::string& artsch, CopyKind art) {
    // The key is padded to 15 characters, the width of the entry field: "4711" is stored with
    // eleven blanks behind it.
    articles.fieldPut("ARTSCH", xb::Value(xb::padr(artsch, 15)));
    // A field that the table or the buffer lacks is passed over, so one list serves tables of
    // differing structure. When an existing article is overwritten, such fields and those not
    // listed keep their old contents.
    for (const std::string& f : copiedFields(art))
        if (articles.hasField(f) && source.has(f)) articles.fieldPut(f, source[f]);
    articles.commit();
}

}  // namespace

void copyArticle(ArticleValues& m, CopyKind art) {
    ArticleEntry& entry = g<ArticleEntry>();
    DialogState& ds = g<DialogState>();
    if (m.artikelkop != "J" || !copyWanted(m, art)) {
        entry.isartdoppel = false;
        return;
    }
    entry.isartdoppel = true;
    ds.wnr = "H0009";
    g<Workstation>().w_rahmtext1 = "Einlesen der Artikelstammdaten in einen neuen Artikel";
    ds.titelzeile = "Einlesen Artikelstammdaten";
    const std::string artschdf = m.satz.text("ARTSCH"), lieferer = m.satz.text("LIEFERER");
    std::string& artschdoppel = entry.artschdoppel;
    // The entry starts from the source's own number, and because artschdoppel is a reference, each
    // change to it goes straight into ArticleEntry.
    artschdoppel = artschdf;
    bool confirmed = false;
    if (art == CopyKind::Material) {
        bool artexist = true;
        // The check accepts the field even when the number is taken; artexist then stays true and
        // the loop opens the dialog again with that number still in it. A cancel sets confirmed to
        // false and ends the loop.
        while (artexist && (confirmed = newKey(artschdoppel, [&] {
                                if (keyTaken(lieferer, artschdoppel, 0)) reportKeyTaken(artschdoppel);
                                else artexist = false;
                                // The lookup is followed by a return to record m.recno, so that
                                // ARTIKEL stands on the source article again.
                                dbf::workspace().area(area::ARTIKEL).goTo(m.recno);
                                return true;
                            }))) {
        }
    } else {
        // Here only the source's own number is refused. Another number that exists already passes,
        // and leads to the overwrite question below.
        confirmed = newKey(artschdoppel, [&] { return artpruef(artschdoppel, artschdf); });
    }
    if (!confirmed) {
        // A cancelled new number copies nothing and opens nothing.
        ds.esca = false;
        entry.isartdoppel = false;
        return;
    }
    // artpruef clears this flag when it refuses a number, so it is set again once a number is
    // confirmed.
    entry.isartdoppel = true;
    g<DocumentContext>().welief = lieferer;
    dbf::WorkArea& articles = dbf::workspace().select(area::ARTIKEL);
    // The key is sought and the copy appended in one step under the table lock.
    if (!fillock()) return;
    // 0 means that this supplier has no article of that number; otherwise it is the record number
    // that goTo needs later.
    const std::uint32_t target = articleRecord(lieferer, artschdoppel);
    if (target == 0) {
        if (articles.appendBlank()) writeCopy(articles, m.satz, artschdoppel, art);
        articles.unlock();
    } else {
        // The table lock is given up before the question, so that other stations are not held up
        // while the dialog waits for an answer. The write that follows needs only the lock on the
        // one record.
        articles.unlock();
        if (!overwriteWanted(artschdoppel)) return;
        articles.goTo(target);
        if (!reclock()) return;
        writeCopy(articles, m.satz, artschdoppel, art);
    }
    if (art == CopyKind::Wage) g<ArticleSearch>().tkz1df = articles.fieldGet("TKZ1").text();
}

}  // namespace veq
