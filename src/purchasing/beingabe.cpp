/*
 * Enters a new order line or corrects an existing one. beingabe sends a correction to bmaske4; for
 * a new line it adds the record first, so the dialogs edit a real record, and deletes it again
 * when one of them is cancelled. The article chosen in the first dialog fills the line; a group
 * article then gets its components as further lines, any other goes on to the second dialog.
 * Number, supplier and position travel through shared state, and after each dialog the code
 * returns to the line by its saved record number.
 */
#include "purchasing/beingabe.h"

#include <string>

#include "common/dialogkit.h"
#include "common/recordbuffer.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/liefsuch.h"
#include "purchasing/artsuchm.h"
#include "purchasing/bestzeile.h"
#include "state/areas.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/ordercapture.h"
#include "state/session.h"
#include "state/wertmaske.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The group record holds numbered fields for its components, ART1 to ART18 with MENGE1 to MENGE18
// and, where the table has them, LI1 to LI18.
constexpr int kGroupSlots = 18;

// A line without an article of the master: the number, no texts, no prices, "Stck".
void ohneArtikel(dbf::WorkArea& z, const std::string& artsch) {
    z.fieldPut("ARTSCH", xb::Value(artsch));
    z.fieldPut("ARTTEXT1", xb::Value(std::string()));
    z.fieldPut("ARTTEXT2", xb::Value(std::string()));
    z.fieldPut("BPREIS", xb::Value(0.0, 2));
    // Written through putIfField, as PE below, because not every table of order lines has to carry
    // these fields.
    putIfField(z, "LPREIS", xb::Value(0.0, 2));
    z.fieldPut("NPREIS", xb::Value(0.0, 2));
    putIfField(z, "PE", xb::Value(1.0, 0));
    z.fieldPut("ME", xb::Value(std::string("Stck")));
}

// The supplier field of the dialogs: the code looked up, the picker where none has it.
ui::Rule lieferercheck() {
    // The lookup works on a local structure, and its code and short name are then copied into
    // shared state at the fixed widths of 2 and 30. The check accepts every entry, so an unknown
    // code does not hold the user in the field.
    return [] {
        SupplierFields f;
        f.lkz = g<Session>().lkz;
        lkzsuch(f);
        g<Session>().lkz = xb::padr(f.lkz, 2);
        g<OrderCapture>().lieferername = xb::padr(f.kurzname, 30);
        refreshRunning();
        return true;
    };
}

// The session's supplier and the shown article text can change along with the number, hence the
// refresh of the running dialog. It never refuses an entry; what the number means is decided after
// the dialog.
ui::Rule artikelcheck() {
    return [] {
        artsuchm(g<DocumentContext>().artschdf);
        refreshRunning();
        return true;
    };
}

// Reads the record and not an entry buffer, because the quantity field is bound to the record.
// Zero and negative quantities are refused, so unlike the two checks above this one can hold the
// user.
ui::Rule mengePositiv(dbf::WorkArea& z) {
    return [&z] { return fieldNumber(z, "MENGE") > 0; };
}

// The first dialog: line, quantity and article number.
bool ersterDialog(dbf::WorkArea& z) {
    DocumentContext& d = g<DocumentContext>();
    DialogState& ds = g<DialogState>();
    const double hz = g<Workstation>().hz;
    ds.wnr = "H1906";
    ds.titelzeile = "Eingabe des Bestellartikels";
    // Blanked so that the text of the line entered before does not show beside the new number.
    g<OrderCapture>().artikeltext = std::string(40, ' ');
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Zeile");
    gl.get(10 + hz, 21, ui::anchor(d.aposdf, "aposdf"), "999999");
    gl.text(11.5, 5, "Menge");
    // Goes straight into the new record, while position and article number stay in shared state
    // until beingabe writes them.
    gl.get(11.5 + hz, 21, ui::fieldAnchor(z, "MENGE"), "9999.99").withValid(mengePositiv(z));
    gl.text(13, 5, "Artikelnummer");
    gl.get(13 + hz, 21, ui::anchor(d.artschdf, "artschdf"), "!!!!!!!!!!!!!!!").withValid(artikelcheck());
    gl.get(13 + hz, 50, ui::anchor(g<OrderCapture>().artikeltext, "artikeltext")).withReadOnly();
    return ReadGui(gl, ds.titelzeile);
}

// The second dialog over the new line: supplier, texts, prices, unit and customer.
bool zweiterDialog(dbf::WorkArea& z) {
    DocumentContext& d = g<DocumentContext>();
    DialogState& ds = g<DialogState>();
    OrderCapture& o = g<OrderCapture>();
    const double hz = g<Workstation>().hz;
    ds.wnr = "H1908";
    ds.titelzeile = "Materialbestellung";
    o.lieferliste = std::string(40, ' ');
    o.lieferername = std::string(30, ' ');
    // Position and quantity were settled in the first dialog and are shown here as read-only text.
    std::string apos = xb::alltrim(xb::str(fieldNumber(z, "APOS"), 6, 0));
    std::string menge = xb::alltrim(xb::str(fieldNumber(z, "MENGE"), 7, 2));
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Zeile");
    gl.get(10 + hz, 25, ui::anchor(apos, "apos")).withReadOnly();
    gl.text(11.5, 5, "Menge");
    gl.get(11.5 + hz, 25, ui::anchor(menge, "menge")).withReadOnly();
    gl.text(13, 5, "Artikelnummer");
    gl.get(13 + hz, 25, ui::anchor(d.artschdf, "artschdf")).withReadOnly();
    gl.text(14.5, 5, "Liefererkürzel");
    gl.get(14.5 + hz, 25, ui::anchor(g<Session>().lkz, "lkz"), "!!").withValid(lieferercheck());
    gl.get(14.5 + hz, 50, ui::anchor(o.lieferername, "lieferername")).withReadOnly();
    gl.get(14.5 + hz, 80, ui::anchor(o.lieferliste, "lieferliste")).withReadOnly();
    gl.text(16, 5, "Artikeltext 1");
    // The texts, prices and unit are bound to the record and change it while typing. Supplier and
    // customer number are held outside it and are written by beingabe after OK.
    gl.get(16 + hz, 25, ui::fieldAnchor(z, "ARTTEXT1"));
    gl.text(17.5, 5, "Artikeltext 2");
    gl.get(17.5 + hz, 25, ui::fieldAnchor(z, "ARTTEXT2"));
    gl.text(19, 5, "Listenpreis");
    gl.get(19 + hz, 25, ui::fieldAnchor(z, "BPREIS"));
    gl.text(20.5, 5, "Nettopreis");
    gl.get(20.5 + hz, 25, ui::fieldAnchor(z, "NPREIS"));
    // Both prices are those of the line's price unit, named where it is more than one.
    if (const double pe = preiseinheit(z); pe > 1) {
        // A price unit of 100 with the unit "Stck" reads "je 100 Stck" beside both prices.
        const std::string je = "je " + xb::alltrim(xb::str(pe, 6, 0)) + " " + xb::alltrim(fieldText(z, "ME"));
        gl.text(19, 45, je).withId("listenpreisje");
        gl.text(20.5, 45, je).withId("nettopreisje");
    }
    gl.text(22, 5, "Mengeneinheit");
    gl.get(22 + hz, 25, ui::fieldAnchor(z, "ME"));
    gl.text(23.5, 5, "für Kundennummer");
    gl.get(23.5 + hz, 25, ui::anchor(o.kdnr, "kdnr"), "XXXXX");
    frameButtons(gl);
    return ReadGuiPGDN(gl, ds.titelzeile);
}

// A new line given up: deleted, and the cursor back on the line it stood on (`vorher`,
// 0 for none).
void entferne(dbf::WorkArea& z, std::uint32_t vorher) {
    {
        // The lock has a block of its own so that it is released before the cursor moves away from
        // the record.
        const RecordLock lock;
        if (lock.held()) z.deleteRecord();
    }
    if (vorher != 0) z.goTo(vorher);
    else z.goBottom();
}

// The components of group article `kopf` as lines after the head line, each 100 above
// the one before, with the supplier the group names for it where it names one.
void komponenten(dbf::WorkArea& z, const std::string& kopf) {
    DocumentContext& d = g<DocumentContext>();
    OrderCapture& o = g<OrderCapture>();
    dbf::WorkArea& grupp = dbf::workspace().area(area::GRUPPART);
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    for (int n = 1; n <= kGroupSlots; ++n) {
        const std::string nr = std::to_string(n);
        const std::string artsch = fieldText(grupp, "ART" + nr);
        // An empty slot is skipped and does not end the loop, so a group may have gaps between its
        // components.
        if (xb::alltrim(artsch).empty()) continue;
        const std::string li = grupp.hasField("LI" + nr) ? fieldText(grupp, "LI" + nr) : std::string();
        art.setOrder(1);
        const std::string key = xb::upper(xb::padr(artsch, 15));
        // The key is the number at 15 characters followed by the supplier at 2, so this finds the
        // article of exactly that supplier.
        const bool found = !xb::alltrim(li).empty() && art.seek(xb::Value(key + xb::upper(xb::padr(li, 2))));
        // Without a supplier, or when that one does not carry the article, the number alone is
        // sought. A component the master does not hold is left out and uses up no position.
        if (!found && !art.seek(xb::Value(key))) continue;
        if (!z.appendBlank()) return;
        // Raised only once the record exists. With the head line at 500 the first component gets
        // 600 and the next 700.
        d.aposdf += 100;
        neueBestellzeile(z, o.bestnrdf);
        setzeApos(z, d.aposdf);
        artikelInZeile(z, art, true);
        z.fieldPut("MENGE", xb::Value(fieldNumber(grupp, "MENGE" + nr), 2));
        // The supplier comes from the master record that was found, so it can differ from the
        // supplier the group names and from that of the head line.
        z.fieldPut("LKZ", xb::Value(fieldText(art, "LIEFERER")));
        putIfField(z, "KOMMISSION", xb::Value(o.komm));
        putIfField(z, "GA", xb::Value(std::string("J")));
    }
    (void)kopf;
}

}  // namespace

bool beingabe() {
    DocumentContext& d = g<DocumentContext>();
    OrderCapture& o = g<OrderCapture>();
    ArticleSearch& s = g<ArticleSearch>();
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Eingabe des Bestellartikels";
    w.w_rahmtext2.clear();
    // Flags an earlier article search may have left; they must not steer the one started from this
    // entry.
    s.artauswahl = s.f7lese = d.ueberartsuch = false;
    o.kdnr = std::string(5, ' ');
    dbf::WorkArea& z = erfassungsZeilen();
    d.artschdf = xb::padr((z.used() && !z.eof() ? fieldText(z, "ARTSCH") : std::string()), 15);
    d.aposdf = z.used() && !z.eof() ? fieldNumber(z, "APOS") : 0;
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    if (art.used()) {
        art.setOrder(1);
        art.goTop();
    }
    d.kor = false;
    if (!d.neuein) {
        // bmaske4 works on whatever area is selected, here the order lines selected above; they
        // are selected again after it.
        bmaske4();
        erfassungsZeilen();
        return true;
    }

    // Taken before the new record exists, so that a cancel can lead back to this line. 0 stands
    // for an empty table.
    const std::uint32_t unterCursor = z.eof() ? 0 : static_cast<std::uint32_t>(z.recno());
    // If the last line is at 300, the new one is proposed at 400; the user can still change it in
    // the first dialog.
    d.aposdf = letzteZeile(z, o.bestnrdf, d.aposdf) + 100;
    {
        // The only case that returns false: no new record could be had. The lock ends with this
        // block, so it is not held while the user types.
        const RecordLock neu(RecordLock::NewRecord);
        if (!neu.held()) return false;
        d.artschdf = std::string(15, ' ');
        neueBestellzeile(z, o.bestnrdf);
        // Starts at 1 so that the check for a positive quantity passes when the user leaves the
        // field as it is.
        z.fieldPut("MENGE", xb::Value(1.0, 2));
        putIfField(z, "KOMMISSION", xb::Value(o.komm));
    }
    const auto zeile = static_cast<std::uint32_t>(z.recno());
    if (!ersterDialog(z)) {
        erfassungsZeilen().goTo(zeile);
        entferne(z, unterCursor);
        d.aposdf -= 100;
        g<DialogState>().esca = true;
        return true;
    }

    // The article picked, a free line or the group's head.
    erfassungsZeilen().goTo(zeile);
    // artsuchm may have set this during the dialog; it is decided anew below from the line as
    // written.
    o.mgrupp = false;
    bool geschrieben = false;
    {
        const RecordLock lock;
        if (lock.held()) {
            geschrieben = true;
            setzeApos(z, d.aposdf);
            z.fieldPut("BESTNR", xb::Value(o.bestnrdf));
            // A line is free either through the choice 8 or through the free-line mark typed as
            // the number.
            const bool frei = g<Wertmaske>().auswahl2 == 8 || d.artschdf == kFreeLine;
            // The master's current record is trusted only when it carries the number of the line;
            // the search may have left it on another article.
            const bool gefunden = art.used() && !art.eof() && xb::eq(xb::upper(fieldText(art, "ARTSCH")), d.artschdf);
            if (frei) {
                // An empty number gets the free-line mark, so later tests recognise the line.
                if (xb::alltrim(d.artschdf).empty()) d.artschdf = kFreeLine;
                if (!d.voreinkor) ohneArtikel(z, d.artschdf);
            } else if (gefunden) {
                artikelInZeile(z, art, true);
            } else {
                // A number the master does not hold (its search left without a choice):
                // the number alone, the rest is the user's in the next dialog.
                ohneArtikel(z, d.artschdf);
            }
            // The capture's supplier for now. The second dialog replaces it with the code entered
            // there; the head of a group keeps it.
            z.fieldPut("LKZ", xb::Value(o.lieferer));
        }
    }
    // A group needs a line that was written, a number other than the free-line mark, and a
    // matching article with GA "J".
    o.mgrupp = geschrieben && d.artschdf != kFreeLine && art.used() && !art.eof() &&
               xb::eq(xb::upper(fieldText(art, "ARTSCH")), d.artschdf) && xb::eq(fieldText(art, "GA"), "J");
    if (o.mgrupp) {
        dbf::WorkArea& grupp = dbf::workspace().select(area::GRUPPART);
        const std::string kopf = fieldText(art, "ARTSCH");
        if (!grupp.used()) return true;
        grupp.setOrder(1);
        if (!grupp.seek(xb::Value(xb::upper(kopf)))) return true;
        erfassungsZeilen().goTo(zeile);
        // The head keeps the texts taken from the article but gives up its number for this fixed
        // word. Its GA "G" tells it from the component lines, which get "J".
        z.fieldPut("ARTSCH", xb::Value(std::string("GRUPPENARTIKEL")));
        putIfField(z, "GA", xb::Value(std::string("G")));
        komponenten(z, kopf);
        erfassungsZeilen();
        return true;
    }

    erfassungsZeilen().goTo(zeile);
    if (!zweiterDialog(z)) {
        erfassungsZeilen().goTo(zeile);
        entferne(z, unterCursor);
        g<DialogState>().esca = true;
        return true;
    }
    erfassungsZeilen().goTo(zeile);
    {
        const RecordLock lock;
        if (lock.held()) {
            // Number, commission, customer and supplier were held outside the record during the
            // dialog; the other fields are already in it.
            z.fieldPut("ARTSCH", xb::Value(d.artschdf));
            putIfField(z, "KOMMISSION", xb::Value(o.komm));
            z.fieldPut("PERSNR", xb::Value(o.kdnr));
            z.fieldPut("LKZ", xb::Value(g<Session>().lkz));
        }
    }
    erfassungsZeilen();
    return true;
}

bool bmaske4() {
    DocumentContext& d = g<DocumentContext>();
    DialogState& ds = g<DialogState>();
    dbf::WorkArea& z = dbf::workspace().current();
    if (!z.used() || z.eof()) return false;
    d.kor = false;
    // Held until the method returns, so the line stays locked during the whole dialog, unlike in
    // the entry of a new line.
    const RecordLock lock;
    if (!lock.held()) return false;
    // This default and the quantity of 1 below go in before the copy for Abbruch is loaded, so
    // they remain after a cancel.
    if (fieldNumber(z, "APOS") == 0) setzeApos(z, 100);
    d.aposdf = fieldNumber(z, "APOS");
    d.voreinkor = true;
    if (fieldNumber(z, "MENGE") == 0) z.fieldPut("MENGE", xb::Value(1.0, 2));
    // A reference to the session's code: the supplier check and the article lookup change the same
    // string, and after OK it holds the last choice.
    std::string& lkz = g<Session>().lkz;
    lkz = xb::padr(fieldText(z, "LKZ"), 2);
    d.artschdf = xb::padr(fieldText(z, "ARTSCH"), 15);
    ds.wnr = "H1904    ";
    ds.titelzeile = "Eingabe/Änderung des Bestellartikels";
    const auto zeile = static_cast<std::uint32_t>(z.recno());
    const double hz = g<Workstation>().hz;
    // The line as the mask found it: Abbruch puts it back whole, also what a read-in F7
    // of the article search wrote into it meanwhile.
    RecordBuffer vorher;
    vorher.load(z);
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Zeile");
    gl.get(10 + hz, 25, ui::fieldAnchor(z, "APOS"));
    gl.text(11.5, 5, "Menge");
    gl.get(11.5 + hz, 25, ui::fieldAnchor(z, "MENGE"), "9999.99").withValid(mengePositiv(z));
    gl.text(13, 5, "Artikelnummer");
    gl.get(13 + hz, 25, ui::anchor(d.artschdf, "artschdf"), "!!!!!!!!!!!!!!!").withValid(artikelcheck());
    gl.text(14.5, 5, "Liefererkürzel");
    gl.get(14.5 + hz, 25, ui::anchor(lkz, "lkz"), "!!").withValid(lieferercheck());
    const char* felder[] = {"ARTTEXT1", "ARTTEXT2", "BPREIS", "NPREIS", "ME", "PERSNR"};
    const char* texte[] = {"Artikeltext 1", "Artikeltext 2", "Listenpreis", "Nettopreis", "Mengeneinheit",
                           "für Kundennummer"};
    // Label and field are paired by position, so both lists need the same order and six entries
    // each. The rows run from 16 to 23.5.
    for (int k = 0; k < 6; ++k) {
        gl.text(16 + 1.5 * k, 5, texte[k]);
        gl.get(16 + 1.5 * k + hz, 25, ui::fieldAnchor(z, felder[k]));
    }
    frameButtons(gl);
    const bool ok = ReadGuiPGDN(gl, ds.titelzeile);
    // The lookups may have selected another area or moved the cursor; without this the writes
    // below could hit another line.
    dbf::workspace().select(z.number()).goTo(zeile);
    if (!ok) {
        for (const auto& [name, wert] : vorher.fields())
            if (z.hasField(name)) z.fieldPut(name, vorher.original(name));
        ds.esca = true;
        return true;
    }
    // The position was edited directly in the record, so it is passed through setzeApos here, as
    // beingabe does with its positions.
    setzeApos(z, fieldNumber(z, "APOS"));
    // Number and supplier are the two entries not bound to the record, so only they have to be
    // written after OK.
    z.fieldPut("ARTSCH", xb::Value(d.artschdf));
    z.fieldPut("LKZ", xb::Value(lkz));
    return true;
}

}  // namespace veq
