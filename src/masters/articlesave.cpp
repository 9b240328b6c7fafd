/*
 * Puts an edited article into ARTIKEL while keeping supplier code and article number unique. An
 * existing article under its old supplier goes straight into its record; a new or re-keyed one
 * passes through the table lock, a second key search, an append or reposition, and then the write.
 * The functions share ARTIKEL's current position, so a key search is followed by standing on the
 * entry's own record again. Price dates are stamped in the buffer first, to go out with the same
 * write.
 */
#include "masters/articlesave.h"

#include "common/nbox.h"
#include "data/netfunkt.h"
#include "data/stockbooking.h"
#include "dbf/workspace.h"
#include "masters/articlevalues.h"
#include "state/areas.h"
#include "state/messages.h"
#include "state/runstate.h"
#include "state/session.h"
#include "xb/text.h"

namespace veq {

namespace {

// ARTIKEL's order by supplier code and article number.
constexpr int kArticlesBySupplier = 3;

dbf::WorkArea& articles() {
    dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
    art.setOrder(kArticlesBySupplier);
    return art;
}

// Record 0 means no record: with 500 records the table goes to 501, its end.
void standOn(dbf::WorkArea& art, std::uint32_t recno) {
    art.goTo(recno != 0 ? recno : art.recCount() + 1);
}

bool sameKey(const dbf::WorkArea& art, const std::string& key) {
    return xb::upper(xb::padr(art.fieldGet("LIEFERER").text(), 2) + art.fieldGet("ARTSCH").text()) == key;
}

bool rekeyed(const ArticleValues& m) { return m.satz.changed("LIEFERER"); }

// The buffer into the record `art` stands on and holds: a stock typed over the one the
// entry read is booked as the change between them, the rest written as it stands.
void writeBuffer(ArticleValues& m, dbf::WorkArea& art) {
    // Noted before the restore, which takes the typed value out of the buffer so that the write
    // does not put it over the booked stock. With 10 read and 12 typed, +2 is booked; the reload
    // then brings the booked stock into the buffer.
    const bool stockTyped = m.satz.changed("BESTAND");
    if (stockTyped) {
        bookStockChange(art, m.satz.number("BESTAND") - m.satz.original("BESTAND").number());
        m.satz.restore("BESTAND");
    }
    m.satz.write(art);
    if (stockTyped) m.satz.load(art);
}

}  // namespace

// Both parts have fixed widths: "EI" and "AB1" give "EIAB1" and twelve blanks, 17 characters.
std::string articleKey(const std::string& lieferer, const std::string& artsch) {
    return xb::upper(xb::padr(lieferer, 2) + xb::padr(artsch, 15));
}

std::uint32_t articleRecord(const std::string& lieferer, const std::string& artsch) {
    dbf::WorkArea& art = articles();
    const std::string key = articleKey(lieferer, artsch);
    if (art.seek(xb::Value(key)) && sameKey(art, key)) return static_cast<std::uint32_t>(art.recno());
    standOn(art, 0);
    return 0;
}

bool keyTaken(const std::string& lieferer, const std::string& artsch, std::uint32_t ownRecord) {
    dbf::WorkArea& art = articles();
    const std::string key = articleKey(lieferer, artsch);
    bool taken = false;
    // The own record may come first among equal keys, so the search goes on past it.
    for (bool found = art.seek(xb::Value(key)); found && !art.eof(); art.skip(1)) {
        if (!sameKey(art, key)) break;
        if (static_cast<std::uint32_t>(art.recno()) != ownRecord) {
            taken = true;
            break;
        }
    }
    standOn(art, ownRecord);
    return taken;
}

void reportKeyTaken(const std::string& artsch) {
    Messages& msg = g<Messages>();
    msg.msg1 = "Artikelschlüssel " + xb::alltrim(artsch) + " existiert bereits";
    nbox(msg.wz, "H00-0025", 1, {msg.msg1});
}

void stampPriceDates(ArticleValues& m) {
    const xb::Date today = g<Session>().arbdatum;
    if (m.satz.changed("NPREIS")) m.satz.set("DATUM", today);
    if (m.satz.changed("SPREIS") && !m.satz.changed("SPREISDAT")) m.satz.set("SPREISDAT", today);
}

bool saveArticle(ArticleValues& m) {
    dbf::WorkArea& art = articles();
    const bool keyCheck = m.neusatz || rekeyed(m);
    if (!keyCheck) {
        standOn(art, m.recno);
        writeBuffer(m, art);
        return true;
    }
    // Seeking the key and writing it are one step under the table lock, so that no
    // second workstation takes the key in between.
    if (!fillock()) return false;
    const std::string lieferer = m.satz.text("LIEFERER"), artsch = m.satz.text("ARTSCH");
    if (keyTaken(lieferer, artsch, m.recno)) {
        art.unlock();
        standOn(art, m.recno);
        // The unlock also gave up the record lock the entry held, so an existing article is locked
        // again.
        if (m.recno != 0) reclock();
        reportKeyTaken(artsch);
        return false;
    }
    if (m.neusatz) {
        // Appended only after the key check, so a taken key leaves no empty record behind.
        if (!art.appendBlank()) {
            art.unlock();
            return false;
        }
        m.recno = static_cast<std::uint32_t>(art.recno());
    } else {
        standOn(art, m.recno);
    }
    writeBuffer(m, art);
    art.unlock();
    standOn(art, m.recno);
    return reclock();
}

bool saveConfirmedDialog(ArticleValues& m, bool pictureAsked) {
    // `bildanz` starts as "N" even where the question is not shown; without `pictureAsked` those
    // saves would overwrite BILD.
    if (pictureAsked && m.bildanz == "N") m.satz.set("BILD", std::string("---"));
    stampPriceDates(m);
    if (saveArticle(m)) return true;
    g<RunState>().artstamm = false;
    return false;
}

}  // namespace veq
