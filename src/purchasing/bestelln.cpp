/*
 * Runs material order lists one after another: takes the entries, narrows the order table to one
 * order number, has its lists made and may then book that number. bestelln opens the tables first
 * and then loops; within each round the dialog and the completeness check repeat until the entries
 * can be used. The dialog writes into BestellVars and LieferKennung, which the later steps read.
 * `esca` in DialogState and `bs` in Messages carry a cancel from step to step, so each round
 * starts by clearing them.
 */
#include "purchasing/bestelln.h"

#include <optional>

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/printkit.h"
#include "purchasing/bestell.h"
#include "purchasing/bestellmeldung.h"
#include "purchasing/bestellregeln.h"
#include "purchasing/bestellvars.h"
#include "purchasing/bestnummer.h"
#include "purchasing/bestsuch.h"
#include "purchasing/bestzeile.h"
#include "purchasing/lkzsuchx.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/neudat.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

// The order register of the settings folder is open as BESTELL while a number is picked.
constexpr const char* kZeilenAlias = "BESTZEIL";

// The fields edit `v` and `k` in place, so after a refused check the dialog comes up again with
// what was entered. bestelln takes false as the user's wish to leave.
bool bestellungDialog(BestellVars& v, LieferKennung& k) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    const double hz = w.hz;
    ds.wnr = "H2750";
    ds.titelzeile = "Ausdruck Materialbestellung";
    w.w_rahmtext1 = "Ausdruck einer Bestell-Liste";
    w.w_rahmtext2 = "r";
    ui::GetList gl;
    frameTop(gl);
    gl.text(8, 5, "Bestell-Nummer");
    gl.get(8 + hz, 28, ui::anchor(v.bestnrdf, "bestnrdf")).withValid([&v] {
        bestsuch(v.bestnrdf);
        refreshRunning();
        return true;
    });
    gl.text(9.5, 5, "Kommission");
    gl.get(9.5 + hz, 28, ui::anchor(v.komm, "komm"), "@K");
    gl.text(11, 5, "Lieferer");
    // lkzsuchx works on `k`, while the read-only name field and the list use `v`; without the copy
    // both would keep the previous supplier.
    gl.get(11 + hz, 28, ui::anchor(k.lieferer, "lieferer"), "!!").withValid([&v, &k] {
        lkzsuchx(true, k);
        v.lieferer = k.lieferer;
        v.lieferername = k.lieferername;
        refreshRunning();
        return true;
    });
    gl.get(11 + hz, 40, ui::anchor(v.lieferername, "lieferername")).withFont(w.textfont1).withReadOnly();
    gl.text(12.5, 5, "Übergabe in UGL");
    gl.get(12.5 + hz, 28, ui::anchor(v.uglabfrage, "uglabfrage"), "!").withValid(oneOf(v.uglabfrage, "JN"));
    gl.text(14, 5, "Nur markierte Zeilen");
    gl.get(14, 28, ui::anchor(v.mark, "mark"), "!").withValid(oneOf(v.mark, "JN"));
    gl.text(15.5, 5, "Druck Titel");
    gl.get(15.5, 28, ui::anchor(v.dtitel, "dtitel"), "!").withValid(oneOf(v.dtitel, "JN"));
    // One copy at least: a list of no copies would book its number unprinted.
    gl.text(17, 5, "Druckanzahl");
    gl.get(17, 28, ui::anchor(v.kopiezahl, "druckdf"), "@U 9").withValid(within(v.kopiezahl, 1, 9));
    gl.text(18.5, 5, "Eigenartikel");
    // The rule returns true even for a wrong letter, because eka asks for a valid one in its own
    // window and writes the outcome into `v.eka`.
    gl.get(18.5, 28, ui::anchor(v.eka, "eka"), "!").withValid([&v] {
        eka(v, v.eka);
        refreshRunning();
        return true;
    });
    gl.text(20, 5, "Art der Liste B/A/S");
    gl.get(20, 28, ui::anchor(v.lanfrage, "lanfrage"), "!").withValid(oneOf(v.lanfrage, "BMPAS"));
    gl.text(21.5, 5, "Formular");
    gl.get(21.5, 28, ui::anchor(v.druckformdf, "druckformdf"));
    gl.text(23, 5, "Auf Wunsch Eingabe von max. vier Nachtextzeilen");
    // Rows 24.5, 26, 27.5 and 29, each plus `hz`, under the names ntdf1 to ntdf4.
    for (std::size_t n = 0; n < 4; ++n)
        gl.get(24.5 + 1.5 * static_cast<double>(n) + hz, 5, ui::anchor(v.ntdf[n], "ntdf" + std::to_string(n + 1)));
    frameButtons(gl);
    // Has to be a named object: it then lives until the read below has returned, where a temporary
    // would be gone before it.
    const DetailKey f9;
    return ReadGuiPGDNunfit(gl, ds.titelzeile);
}

// The first failing check shows its message and ends the test, so the user mends one entry at a
// time. The help id is set again because bestellMeldung shows its text under it.
bool bestellungVollstaendig(const BestellVars& v, const LieferKennung& k) {
    g<DialogState>().wnr = "H2750";
    if (xb::alltrim(v.bestnrdf).empty()) {
        bestellMeldung("Bitte eine Bestell-Nummer eingeben");
        return false;
    }
    // bestelln builds its filter from this number and dereferences textKonstante's result
    // untested, so a number holding both quotes must be stopped here.
    if (!textKonstante(v.bestnrdf)) {
        bestellMeldung("Die Bestell-Nummer darf nicht beide Anführungszeichen enthalten");
        return false;
    }
    // "99" stands for all suppliers of the order and needs no record of its own; another code, a
    // blank one too, passes only when `k.bekannt` is set.
    if (v.lieferer != "99" && !k.bekannt) {
        bestellMeldung("Der Lieferer " + xb::alltrim(v.lieferer) + " ist nicht angelegt", "Bitte einen Lieferer wählen");
        return false;
    }
    if (v.lanfrage == "S" && xb::alltrim(v.druckformdf).empty()) {
        bestellMeldung("Für eine sonstige Liste bitte ein Formular angeben");
        return false;
    }
    return true;
}

}  // namespace

// Not to be nested: the destructor writes false, not the earlier value, so the end of an inner
// object would switch the mode off for the outer one.
Bestellmodus::Bestellmodus() { g<DocumentContext>().matbestellung = true; }
Bestellmodus::~Bestellmodus() { g<DocumentContext>().matbestellung = false; }

bool bestellArtikelOeffnen() {
    // Only this open's refusal counts, not a cancel an earlier action left.
    g<DialogState>().esca = false;
    dbf::WorkArea& art = selectArea(area::ARTIKEL);
    // A table already open in the area is taken over and only its order changes, to 1.
    if (!art.used() &&
        !netopen("artikel", "S", 6, g<Network>().netdf, g<Folders>().pfad,
                 {"artikel", "arttext", "artlief", "artwg", "arttext2", "artrg"}))
        return false;
    art.setOrder(1);
    // An open during which `esca` was set counts as refused, even if netopen returned true.
    return !g<DialogState>().esca;
}

// The steps build on each other: free the area, create the table if it is missing, open it
// exclusive, extend its fields, then attach the indexes. On each failure after the open the area
// is closed again, so no half-prepared table stays behind.
bool bestelltabelleOeffnen() {
    const std::string ordner = g<Folders>().veqpfad;
    dbf::WorkArea& z = selectArea(area::ORDER_LINES);
    z.close();
    const std::string name = netpath("BESTELL", ordner) + ".DBF";
    const std::string datei = os::native(name);
    try {
        if (!os::isFile(name)) {
            // neudat must leave the new table open in this area, which `used` checks; it is closed
            // so that the open below can take it exclusive under its alias, as with an existing
            // file.
            if (!neudat("BESTELL", ordner, "LKZ+BESTNR+APOSSTR", "veq28") || !z.used()) return false;
            z.close();
        }
        // A false result is read as the table being held elsewhere; damage arrives as dbf::Error
        // and is handled in the catch.
        if (!z.open(datei, kZeilenAlias, dbf::OpenMode::Exclusive)) {
            bestellMeldung("Die Bestelltabelle BESTELL ist an einem anderen Arbeitsplatz geöffnet",
                           "Bitte dort die Materialbestellung beenden");
            return false;
        }
        if (const std::string fehler = bestellzeilenErweitern(z); !fehler.empty()) {
            z.close();
            bestellMeldung(fehler);
            return false;
        }
        // The sequence counts: BESTELL1 becomes order 1, which bestellLieferer selects to seek by
        // order number.
        bestellindexe(z, ordner, {{"BESTELL1", "bestnr+aposstr"}, {"BESTELL2", "lkz+bestnr+aposstr"}});
        z.setOrder(1);
        return true;
    } catch (const dbf::Error& e) {
        z.close();
        bestellMeldung("Die Bestelltabelle BESTELL ist beschädigt: " + std::string(e.what()),
                       "Die Materialbestellung wird beendet");
        return false;
    }
}

// Lines with the codes AB, blank, ab and CD give "|AB|CD|--|": "ab" is raised to "AB" and found,
// the blank only sets `ohne`. An order without lines, or with removed ones ("*") only, gives
// "|--|", so the list is never without a code.
std::string bestellLieferer(dbf::WorkArea& zeilen, const std::string& bestnr) {
    std::string liste = "|";
    bool ohne = false;
    const int order = zeilen.order();
    zeilen.setOrder(1);
    // Padded to 15 because the loop compares it with the whole field; the lines of one number
    // stand together in order 1, so the first different number ends the walk.
    const std::string nummer = xb::padr(bestnr, 15);
    zeilen.seek(xb::Value(nummer), true);
    for (; !zeilen.eof() && fieldText(zeilen, "BESTNR") == nummer; zeilen.skip()) {
        if (xb::alltrim(fieldText(zeilen, "M")) == "*") continue;
        const std::string lkz = xb::upper(xb::padr(fieldText(zeilen, "LKZ"), 2));
        if (lkz == "  ") ohne = true;
        else if (liste.find("|" + lkz + "|") == std::string::npos) liste += lkz + "|";
    }
    // Only the order is put back; the record position is not.
    zeilen.setOrder(order);
    return ohne || liste == "|" ? liste + "--|" : liste;
}

// The quote not found in the text encloses it, as nothing is escaped: 12"A becomes '12"A'.
std::optional<std::string> textKonstante(const std::string& text) {
    if (text.find('"') == std::string::npos) return "\"" + text + "\"";
    if (text.find('\'') == std::string::npos) return "'" + text + "'";
    return std::nullopt;
}

// The three guards end in reverse order at whichever return is taken, `tabellen` first and `keep`
// last.
void bestelln() {
    const KeepSelected keep;
    const Bestellmodus modus;
    OpenedTables tabellen;
    for (int a : {area::BESTELL, area::UGL, area::ORDER_LINES}) tabellen.add(a);
    DialogState& ds = g<DialogState>();
    BestellVars v;
    v.matvor = false;
    v.bvor = false;
    v.bestelltabelle = true;
    v.lieferer = "  ";
    v.ladr = "N";
    if (!bestellVorbereiten(v)) return;
    // The closing texts of these lists are the firm's after-texts, edited in the dialog.
    for (std::size_t n = 0; n < 4; ++n) {
        v.ntdf[n] = v.ntdf1x[n];
        v.ntdf1x[n] = std::string(130, ' ');
    }
    // Set once before the loop, so what the user enters here is offered again for the next list;
    // the values set inside the loop start afresh.
    v.ladr = "N";
    v.dtitel = "N";
    v.eka = "L";
    v.uglabfrage = "N";
    v.kopiezahl = 1;
    if (!bestellArtikelOeffnen() || !bestelltabelleOeffnen()) return;
    // Carries the supplier of one list over as the proposal for the next; blank for the first.
    std::string lkz = "  ";
    v.antwort = "J";
    while (v.antwort == "J") {
        // A cancel left by the previous list would otherwise end this one after printing or keep
        // its number from being booked.
        ds.esca = false;
        g<Messages>().bs = false;
        v.druckformdf = xb::padr(v.druckformular, 8);
        v.mark = "N";
        v.listenart = "Bestellung";
        v.lanfrage = "B";
        v.komm = std::string(35, ' ');
        v.lieferername.clear();
        LieferKennung k;
        k.lieferer = lkz;
        v.lieferer = lkz;
        bool bestaetigt = false;
        while (!bestaetigt) {
            if (!bestellungDialog(v, k)) {
                ds.esca = true;
                return;
            }
            bestaetigt = bestellungVollstaendig(v, k);
        }
        lkz = v.lieferer;
        v.druckformdf = xb::alltrim(v.druckformdf);
        dbf::WorkArea& zeilen = selectArea(area::ORDER_LINES);
        v.lieferliste = bestellLieferer(zeilen, v.bestnrdf);
        // For the number 4711 the filter reads bestnr == "4711", with 11 blanks before the closing
        // quote.
        zeilen.setFilter("bestnr == " + *textKonstante(xb::padr(v.bestnrdf, 15)));
        v.bvor = true;  // the order's number is its own: booked once it was put out
        const bool weiter = bestellListen(v, k);
        // Undone before the cancel test, so it happens on that way out too; with the filter left
        // on, bestellLieferer would miss the lines of the next order.
        zeilen.clearFilter();
        zeilen.setOrder(1);
        if (!weiter || ds.esca) return;
        if (v.ausgegeben && g<FirmSettings>().bn == "J" && !g<Messages>().bs)
            bestellnummerVerbuchen(xb::alltrim(v.bestnrdf), v.lieferer, v.komm);
        ds.wnr = "H2751";
        // Proposes no, so merely confirming the question ends the loop.
        v.antwort = "N";
        if (!askAgain(v.antwort, "Noch eine Materialliste J/N", 3 + g<Workstation>().hz, 34, ds.titelzeile)) {
            ds.esca = true;
            return;
        }
    }
}

}  // namespace veq
