/*
 * Takes the settings of a material order in a dialog, checks them and makes one list per supplier,
 * with a UGL file for each list if wanted. Both forms of bestell fill a BestellVars and hand it to
 * lauf, which prepares the tables once and then repeats proposals, dialog, check and output. The
 * BestellVars carries all entries through these steps, while print names, window numbers and job
 * data travel in the global state objects. bestellListen relies on bestellVorbereiten having
 * opened LIEFDAT and the UGL buffer. A false from the preparation or from bestellListen ends the
 * run.
 */
#include "purchasing/bestell.h"

#include <optional>

#include "common/dialogkit.h"
#include "common/docnumbers.h"
#include "common/format.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "lookup/detail.h"
#include "lookup/numsuch.h"
#include "os/filetools.h"
#include "common/printoutnames.h"
#include "print/printkit.h"
#include "purchasing/adressfeld.h"
#include "purchasing/bestell1.h"
#include "purchasing/bestellmeldung.h"
#include "purchasing/bestellregeln.h"
#include "purchasing/bestellvars.h"
#include "purchasing/bestnummer.h"
#include "purchasing/lkzsuchx.h"
#include "purchasing/ugl.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// A table the run needs, opened shared into `area` unless it is open there. A missing
// or damaged table is told and ends the run, never the program.
bool tabelle(int area, const char* name, const std::string& folder, const std::vector<std::string>& indexes = {}) {
    // netopen is given no area, so this selection decides where the table lands. An area already
    // in use is accepted as it is, before the folder is looked at.
    dbf::WorkArea& a = selectArea(area);
    if (a.used()) return true;
    if (!os::isFile(netpath(name, folder) + ".DBF")) {
        bestellMeldung("Die Tabelle " + xb::upper(name) + " fehlt in " + folder, "Die Materialbestellung wird beendet");
        return false;
    }
    // The index count is taken from the list itself, so number and names cannot drift apart. A
    // false from netopen is passed on; only a thrown dbf::Error is told here.
    try {
        return netopen(name, "S", static_cast<int>(indexes.size()), g<Network>().netdf, folder, indexes) && a.used();
    } catch (const dbf::Error& e) {
        // Closing matters for the next call: an area left in use after the error would pass the
        // used() test above as a good table.
        a.close();
        bestellMeldung("Die Tabelle " + xb::upper(name) + " ist beschädigt: " + e.what(), "Die Materialbestellung wird beendet");
        return false;
    }
}

}  // namespace

// Gives code outside this unit the same opening rules and messages as the file-local helper.
bool bestelltabelle(int area, const char* name, const std::string& folder, const std::vector<std::string>& indexes) {
    return tabelle(area, name, folder, indexes);
}

// Fills the parts of v that hold for the whole run, while neueListe sets those that start afresh
// with each list. v.bvor and, with it, v.lieferer must be set before the call.
bool bestellVorbereiten(BestellVars& v) {
    v.uglwaehrung = xb::left(g<Session>().waehrungdf, 3);
    // The firm table is optional: without it the sender fields become blanks of fixed width. A
    // table that exists but cannot be opened ends the preparation.
    if (os::isFile(netpath("efirma", g<Folders>().stpfad) + ".DBF")) {
        if (!tabelle(area::EFIRMA, "efirma", g<Folders>().stpfad)) return false;
        dbf::WorkArea& e = dbf::workspace().area(area::EFIRMA);
        e.goTop();
        // An empty table yields empty strings here instead of a read past the end, so the three
        // name lines below still come out as text.
        const auto f = [&e](const char* n) { return e.eof() ? std::string() : fieldText(e, n); };
        v.lnamedf = xb::padr(xb::left(f("FIRMA"), 30), 30);
        v.lname2df = xb::padr(xb::left(xb::alltrim(xb::alltrim(f("VORNAME")) + " " + xb::alltrim(f("NAME"))), 30), 30);
        // The ten added blanks widen a short field before the cut at 30: a field of 15 characters
        // gives 25, one of 20 or more gives 30.
        v.lname3df = xb::left(f("TELEFON") + std::string(10, ' '), 30);
        v.lstrassedf = f("STRASSE");
        v.llanddf = f("LAND");
        v.lplzdf = f("PLZ");
        v.lortdf = f("ORT");
    } else {
        v.lnamedf = v.lname2df = v.lname3df = v.lstrassedf = v.lortdf = std::string(30, ' ');
        v.lplzdf = std::string(6, ' ');
        v.llanddf = std::string(3, ' ');
    }
    {
        // The guard is told of the area before the opening, and its block ends before the other
        // tables are opened. Everything needed from FIKONST9 therefore has to be taken into v
        // inside this block.
        OpenedTables t;
        t.add(area::FIKONST9);
        if (!tabelle(area::FIKONST9, "fikonst9", g<Folders>().stpfad)) return false;
        dbf::WorkArea& k = dbf::workspace().area(area::FIKONST9);
        try {
            k.goTop();
            if (k.eof()) {
                bestellMeldung("Die Bestellparameter FIKONST9 haben keinen Satz", "Die Materialbestellung wird beendet");
                return false;
            }
            for (std::size_t n = 0; n < 4; ++n) v.ntdf[n] = xb::padr(fieldText(k, "NT" + std::to_string(n + 1)), 96);
            // A captured order keeps the number it came with. Otherwise the stored number is
            // proposed, or 1 when the field is blank, and bestnrVorschlag records that the user
            // has not chosen it; dialog clears the flag once the number is changed.
            if (!v.bvor) {
                const std::string stand = xb::alltrim(fieldText(k, "BESTNR"));
                v.bestnrdf = xb::padr(stand.empty() ? "1" : stand, 15);
                v.bestnrVorschlag = true;
            }
            // EKA stands for the whole group: only when this field exists are the four UGL and
            // address fields read too. Without it v keeps the values it had.
            if (k.hasField("EKA")) {
                // The article set the order parameters offer for every list of the call.
                const std::string eka = xb::upper(xb::alltrim(fieldText(k, "EKA")));
                // Any other content, blank included, leaves the proposal as it was.
                if (eka == "A" || eka == "E" || eka == "L") v.ekaVorschlag = eka;
                v.ugltext = xb::padr(fieldText(k, "UGLTEXT"), 1);
                v.uglabfrage = xb::padr(fieldText(k, "UGLABFRAGE"), 1);
                v.uglsach = xb::padr(fieldText(k, "UGLSACH"), 40);
                v.ladr = xb::padr(fieldText(k, "UGLADR"), 1);
            }
        } catch (const dbf::Error& e) {
            bestellMeldung("Die Bestellparameter FIKONST9 sind beschädigt: " + std::string(e.what()),
                           "Die Materialbestellung wird beendet");
            return false;
        }
    }
    if (!tabelle(area::FIKONST6, "fikonst6", g<Folders>().stpfad)) return false;
    dbf::WorkArea& k6 = dbf::workspace().area(area::FIKONST6);
    // A table without a record is no error here, unlike FIKONST9: the four text lines then become
    // 130 blanks each.
    k6.goTop();
    for (std::size_t n = 0; n < 4; ++n)
        v.ntdf1x[n] = xb::padr(k6.eof() ? std::string() : fieldText(k6, "NT" + std::to_string(n + 1)), 130);
    if (!uglPufferOeffnen()) return false;
    // The article table is not opened here; if it is already open, it is only set to its first
    // order.
    if (dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL); art.used()) art.setOrder(1);
    // The position in this index list is the order number used later: lkz stands fourth, so
    // setOrder(4) searches by supplier code. Inserting a name before it would send those searches
    // to another index.
    if (!tabelle(area::LIEFDAT, "liefdat", g<Folders>().stpfad,
                 {"liefdat", "liefkurz", "liefdat2", "lkz", "liefort", "liefadr1", "lieftel"}))
        return false;
    dbf::WorkArea& lief = dbf::workspace().area(area::LIEFDAT);
    // A captured order brings its supplier along, so the customer number can be proposed now. An
    // unknown code gives 15 blanks, and the table goes back to order 1 either way.
    if (v.bvor) {
        lief.setOrder(4);
        v.knummer = lief.seek(xb::Value(xb::padr(v.lieferer, 2))) ? fieldText(lief, "LNR") : std::string(15, ' ');
    }
    lief.setOrder(1);
    g<Session>().faktart = "L";
    if (g<PrintOptions>().druck == 0) g<PrintOptions>().druck = 1;
    return true;
}

namespace {

// The values proposed for every list.
void neueListe(BestellVars& v, const Erfassung* e) {
    // Runs at the start of each round in lauf, so the mark, list kind and article set of the
    // previous list do not carry over. The order number, the texts and the delivery date are not
    // touched.
    v.obnrdf = "   ";
    v.druckformdf = xb::padr(v.druckformular, 8);
    v.mark = "N";
    v.eka = v.ekaVorschlag;
    v.listenart = "Bestellung";
    v.allart = "N";
    v.lanfrage = "B";
    v.lanfragetyp = std::string(30, ' ');
    v.lnummer = std::string(10, ' ');
    v.c1 = 30, v.c2 = 65, v.c3 = 90, v.c4 = 130, v.c5 = 150, v.c3a = v.c3;
    v.ausgegeben = false;
    if (v.matvor) {
        // A job starts with no suppliers and the code for all of them; lieferlese supplies the
        // list once the job is known.
        v.lieferliste.clear();
        v.lieferer = "99";
        v.kurznamedf = std::string(60, ' ');
        v.lieferername = std::string(20, ' ');
        v.komm = std::string(35, ' ');
        // The job number field occupies column 90 (c3) on the same row, so the name beside it
        // moves to 100. For a captured order it stays at 90.
        v.c3a = 100;
    } else {
        // e is read without a test: it is null only when lauf comes from bestell(), which sets
        // matvor and so takes the other branch.
        v.lieferer = e->alieferer;
        v.lieferliste = e->lieferliste;
        v.kurznamedf = e->kurznamedf;
    }
}

// The job field: the job's document opened in area 8 and its suppliers read.
void auftragPruefen(BestellVars& v) {
    // The order counts: the document kind goes into the shared context before the lookups, and the
    // short name and supplier list are read after them, so that they belong to the job finally
    // chosen. If nothing is picked, the typed number stays.
    g<DocumentContext>().vor = v.vor;
    uvsuch(v.vor);
    const JobPick p = numsuch(v.nummerdf);
    if (p.chosen()) v.nummerdf = p.number;
    v.kurznamedf = g<JobContext>().kurznamedf;
    lieferlese(v);
}

// The order dialog. True when confirmed.
bool dialog(BestellVars& v, LieferKennung& k) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    const double hz = w.hz;
    ds.wnr = "H2750";
    ds.titelzeile = "Ausdruck Materialbestellung";
    w.w_rahmtext1 = "Ausdruck einer Bestell-Liste für den eingegebenen Lieferer";
    w.w_rahmtext2.clear();
    // The fields are anchored to members of v and k, so entries are written there directly. Where
    // a check changes other fields as well, it calls refreshRunning to show them.
    ui::GetList gl;
    frameTop(gl);
    // A captured order has no job to choose, and with vormbestell the job comes from the caller,
    // so both go without these two fields.
    const bool jobFelder = v.matvor && !v.vormbestell;
    if (jobFelder) {
        gl.text(8, 5, "Datei V/A/R");
        gl.get(8 + hz, v.c1, ui::anchor(v.vor, "vor"), "!").withValid(oneOf(v.vor, "VAR"));
        gl.text(8, v.c2, "Auftrags-Nummer");
        // This check accepts every number, so the user can leave the field; vollstaendig later
        // rejects a 0 or a document that is not open.
        gl.get(8 + hz, v.c3, ui::anchor(v.nummerdf, "nummerdf"), "99999").withValid([&v] {
            auftragPruefen(v);
            refreshRunning();
            return true;
        });
    }
    gl.get(8 + hz, v.c3a, ui::anchor(v.kurznamedf, "kurznamedf")).withFont(w.textfont1).withReadOnly();
    gl.text(9.5, 5, "Bestell-Nummer");
    gl.get(9.5 + hz, v.c1, ui::anchor(v.bestnrdf, "bestnrdf"), "@!").withReadOnly(v.bvor);
    gl.text(9.5, v.c2, "Bestell-LKZ");
    // The field edits k, not v: lkzsuchx completes k from the code, and the results are then
    // copied. Code that reads v.lieferer relies on this copy.
    gl.get(9.5 + hz, v.c3, ui::anchor(k.lieferer, "lieferer"), "!!").withValid([&v, &k] {
        lkzsuchx(true, k);
        v.lieferer = k.lieferer;
        v.lieferername = k.lieferername;
        // The numbers are taken over for one known supplier only. With 99 they differ from list to
        // list, and liefererSuchen sets them in each pass.
        if (k.bekannt && k.lieferer != "99") v.lnummer = k.lnummer, v.knummer = k.knummer;
        refreshRunning();
        return true;
    });
    gl.text(9.5, v.c3a, "(99 = alle Lieferer)");
    gl.get(11 + hz, v.c3, ui::anchor(v.lieferername, "lieferername")).withFont(w.textfont1).withReadOnly();
    gl.text(9.5, v.c4, "alle Artikel");
    gl.get(9.5 + hz, v.c5, ui::anchor(v.allart, "allart"), "!").withValid([&v] { return allart(v); });
    gl.text(11, 5, "Kommission");
    gl.get(11 + hz, v.c1, ui::anchor(v.komm, "komm"), "@K");
    gl.text(12.5, 5, "Lieferadresse B/K/O/S/L/N");
    gl.get(12.5 + hz, v.c1 + 8, ui::anchor(v.ladr, "ladr"), "!").withValid([&v] {
        ladr(v, v.ladr);
        refreshRunning();
        return true;
    });
    gl.get(12.5 + hz, v.c1 + 11, ui::anchor(v.p_adresse, "p_adresse")).withReadOnly();
    gl.text(12.5, v.c2, "KD-Nummer b. Lieferer");
    gl.get(12.5 + hz, v.c3, ui::anchor(v.knummer, "knummer"));
    gl.text(12.5, v.c4, "Übergabe an UGL");
    gl.get(12.5 + hz, v.c5, ui::anchor(v.uglabfrage, "uglabfrage"), "!").withValid(oneOf(v.uglabfrage, "JN"));
    gl.text(14, 5, "Nur markierte Zeilen");
    gl.get(14 + hz, v.c1, ui::anchor(v.mark, "mark"), "!").withValid(oneOf(v.mark, "JN"));
    gl.text(14, v.c2, "Gew. Lieferdatum");
    gl.get(14 + hz, v.c3, ui::anchor(v.gldatum, "gldatum"));

    gl.text(15.5, 5, "Druck Titel");
    gl.get(15.5 + hz, 30, ui::anchor(v.dtitel, "dtitel"), "!").withValid(oneOf(v.dtitel, "JN"));
    gl.text(15.5, 65, "Sachbearbeiter");
    gl.get(15.5 + hz, 90, ui::anchor(v.uglsach, "uglsach"));
    gl.text(17, 5, "Artikelart AEL");
    gl.get(17 + hz, 30, ui::anchor(v.eka, "eka"), "!").withValid([&v] {
        eka(v, v.eka);
        refreshRunning();
        return true;
    });
    gl.text(17, 65, "mit Textzeilen J/N/1");
    gl.get(17 + hz, 90, ui::anchor(v.ugltext, "ugltext"), "!").withValid(oneOf(v.ugltext, "JN1"));
    gl.text(18.5, 5, "Art der Liste B/A/S");
    gl.get(18.5 + hz, 30, ui::anchor(v.lanfrage, "lanfrage"), "!").withValid([&v] {
        lanfragetyps(v);
        refreshRunning();
        return true;
    });
    gl.get(18.5 + hz, 34, ui::anchor(v.lanfragetyp, "lanfragetyp")).withFont(w.textfont1).withReadOnly();
    gl.text(18.5, 65, "Formular (bei S)");
    gl.get(18.5 + hz, 90, ui::anchor(v.druckformdf, "druckformdf"));
    // Without printer selection the printer field is left out and the copies field moves to the
    // left of the row, from column 65 to 5.
    const bool drucker = g<PrintOptions>().dauswahl == "J";
    if (drucker) {
        gl.text(20, 5, "Drucker 1");
        gl.get(20 + hz, 30, ui::anchor(g<PrintOptions>().drucker1, "drucker1"), "!!!!!!!!");
    }
    gl.text(20, drucker ? 65 : 5, "Druckanzahl");
    // One copy at least: a list of no copies would spend its number unprinted.
    gl.get(20 + hz, drucker ? 80 : 20, ui::anchor(v.kopiezahl, "kopiezahl"), "@U 99").withValid(within(v.kopiezahl, 1, 99));
    gl.text(21.5, 5, "Auf Wunsch Eingabe von max. vier Bestellungsnachtextzeilen");
    for (std::size_t n = 0; n < 4; ++n)
        gl.get(23 + 1.5 * static_cast<double>(n) + hz, 5, ui::anchor(v.ntdf1x[n], "ntdf1" + std::to_string(n + 1)));
    gl.text(29, 5, "Auf Wunsch Eingabe von max. vier Nachtextenzeilen");
    for (std::size_t n = 0; n < 4; ++n)
        gl.get(30.5 + 1.5 * static_cast<double>(n) + hz, 5, ui::anchor(v.ntdf[n], "ntdf" + std::to_string(n + 1)));
    frameButtons(gl);
    const std::string vorschlag = v.bestnrdf;
    const DetailKey f9;
    const bool ok = ReadGuiPGDNunfit(gl, ds.titelzeile);
    // A number that differs from the one shown at the start is the user's own. bestellnummerZiehen
    // receives this flag together with the number.
    if (v.bestnrdf != vorschlag) v.bestnrVorschlag = false;
    return ok;
}

// All suppliers with the article set of all suppliers: every list would order the whole
// job, the other suppliers' articles too. Asked before; true when the user wants it so.
bool alleArtikelJedemLieferer() {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H2756";
    bestellMeldung("Bei Bestell-LKZ 99 (alle Lieferer) und Artikelart A bestellt jede Liste alle Artikel des Auftrags",
                   "Artikelart L bestellt bei jedem Lieferer nur seine Artikel");
    // The answer is preset to N, and a cancelled question also counts as no, so only an explicit J
    // lets such lists through.
    std::string antwort = "N";
    const bool ja = askAgain(antwort, "Trotzdem so ausgeben J/N", 3 + g<Workstation>().hz, 34, ds.titelzeile) &&
                    antwort == "J";
    ds.wnr = "H2750";
    return ja;
}

// What the confirmed dialog must hold before a list is made; told when it does not.
bool vollstaendig(const BestellVars& v, const LieferKennung& k) {
    // Stops at the first entry that fails and tells only that one; lauf then shows the dialog
    // again with the entries kept.
    g<DialogState>().wnr = "H2750";
    if (v.matvor && v.nummerdf == 0) {
        bestellMeldung("Auftragsnummer darf nicht 0 sein");
        return false;
    }
    if (v.matvor && !dbf::workspace().area(area::DOCUMENT).used()) {
        bestellMeldung("Das Dokument des Auftrags " + wholeNumberRounded(v.nummerdf) + " ist nicht geöffnet", "Bitte den Auftrag wählen");
        return false;
    }
    // The list has one leading character and then three per supplier, two for the code and one
    // separator. Four characters are thus the least that can hold a supplier.
    if (v.lieferer == "99" && xb::len(v.lieferliste) < 4) {
        bestellMeldung("Im Auftrag stehen keine Artikel mit Lieferer", "Bitte ein Bestell-LKZ eingeben");
        return false;
    }
    // Only a job needs a supplier on file; a captured order may go out with an unknown code.
    if (v.lieferer != "99" && !k.bekannt && v.matvor) {
        bestellMeldung("Der Lieferer " + xb::alltrim(v.lieferer) + " ist nicht angelegt", "Bitte einen Lieferer wählen");
        return false;
    }
    // M and P pass as other letters for B and A; listenart turns them into these before any list
    // is made.
    const std::string l = v.lanfrage;
    if (l != "B" && l != "M" && l != "A" && l != "P" && l != "S") {
        bestellMeldung("Art der Liste: nur B (Bestellung), A (Anfrage) oder S (Sonstige Liste)");
        return false;
    }
    if (l == "S" && xb::alltrim(v.druckformdf).empty()) {
        bestellMeldung("Für eine sonstige Liste bitte ein Formular angeben");
        return false;
    }
    // The question comes last, so it is put only when all else is in order. Code 12 with A passes
    // unasked, as does 99 with L; only 99 with A asks.
    return v.lieferer != "99" || v.eka != "A" || alleArtikelJedemLieferer();
}

// The list kind as confirmed: its title and the UGL head's kind.
void listenart(BestellVars& v) {
    // After this lanfrage holds only B, A or S, given that vollstaendig passed it. An enquiry and
    // a sonstige Liste share the UGL kind AN.
    if (v.lanfrage == "M" || v.lanfrage == "B") v.lanfrage = "B", v.listenart = "Bestellung", v.uglart = "BE";
    else if (v.lanfrage == "A" || v.lanfrage == "P") v.lanfrage = "A", v.listenart = "Preisanfrage", v.uglart = "AN";
    else if (v.lanfrage == "S") v.listenart = "Sonstige Liste", v.uglart = "AN";
}

// Reads two characters at index 1, 4, 7 and so on. With / as separator, "/12/--/" gives "12" and
// two blanks; at index 7 fewer than two characters remain and the loop ends. An empty list gives
// no codes.
std::vector<std::string> lieferercodes(const std::string& liste) {
    std::vector<std::string> codes;
    for (std::size_t at = 1; at + 2 <= liste.size(); at += 3) {
        const std::string code = liste.substr(at, 2);
        // Two dashes mark the lines without a supplier; as blanks they get a list of their own,
        // for which liefererSuchen looks up nothing.
        codes.push_back(code == "--" ? "  " : code);
    }
    return codes;
}

// The supplier of a pass on its record of LIEFDAT (order 4 by code, then 1 again).
bool liefererSuchen(BestellVars& v) {
    dbf::WorkArea& lief = dbf::workspace().area(area::LIEFDAT);
    if (!lief.used()) return false;
    lief.setOrder(4);
    const bool found = v.lkz != "  " && lief.seek(xb::Value(v.lkz));
    lief.setOrder(1);
    if (!found) {
        // Moves past the last record, so that no field of the previous supplier can be read for
        // this list. The code is blanked as well, which keeps an unknown one out of file and
        // folder names.
        lief.goTo(lief.recCount() + 1);
        v.lkz = "  ";
        v.lnummer = v.knummer = std::string(10, ' ');
        return false;
    }
    v.lieferername = fieldText(lief, "ADR1");
    v.lnummer = fieldText(lief, "PERSNR");
    v.knummer = fieldText(lief, "LNR");
    return true;
}

// Starts the UGL buffer anew for one list, so records of the previous supplier cannot slip into
// its file. The supplier numbers and the print header must already be set for this pass.
void kopfsaetze(BestellVars& v) {
    uglPufferLeeren(v.ugl);
    UglKopf k;
    k.knummer = v.knummer;
    k.lnummer = v.lnummer;
    k.art = v.uglart;
    k.lieferwunsch = v.gldatum;
    k.waehrung = v.uglwaehrung;
    k.version = v.uglversion;
    k.sachbearbeiter = v.uglsach;
    k.datum = g<Session>().arbdatum;
    uglSatz(uglKop(k));
    // Only these four letters give the file an address record. L prints an address through
    // adressfeld but adds none here.
    if (v.ladr != "B" && v.ladr != "K" && v.ladr != "O" && v.ladr != "S") return;
    const dbf::WorkArea& h = dbf::workspace().area(area::PRINT_HEADER);
    const auto f = [&h](const char* n) { return h.used() && !h.eof() ? fieldText(h, n) : std::string(); };
    uglSatz(uglAdr({f("LNAME"), f("LNAME2"), f("LNAME3"), f("LSTRASSE"), f("LLAND"), f("LPLZ"), f("LORT")}));
}

// The file of a pass: asked under the proposal; a cancel writes none.
void uglDatei(BestellVars& v) {
    // The folder from the settings has to end in a backslash, as names are simply appended to it.
    std::string ordner = g<Folders>().uglpfad;
    if (v.lkz != "  ") {
        ordner += xb::upper(xb::alltrim(v.lkz)) + "\\";
        if (!os::isFolder(ordner)) os::makeFolder(ordner);
    }
    // The padding leaves room to edit: behind a folder path of 20 characters the field is 60 wide.
    std::string datafile = xb::padr(ordner + "Bestellung_" + xb::alltrim(v.bestnrdf), static_cast<long>(xb::len(ordner)) + 40);
    DialogState& ds = g<DialogState>();
    ds.wnr = "H2752";
    ds.titelzeile = "Ausgabe als UGL-Datei";
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "UGL-Ausgabedatei");
    gl.get(3 + g<Workstation>().hz, 23, ui::anchor(datafile, "datafile"));
    if (!ReadGui(gl, ds.titelzeile)) return;
    uglAusgeben(uglDateiname(datafile, ordner), v.ugl);
}

// A drawn number given back on every way out of the run, unless a list went out with it.
class Nummer {
public:
    Bestellnummer n;
    bool behalten = false;
    // bestellListen has several early returns, and the destructor covers them all. When no number
    // was drawn, or behalten is set, nothing is given back.
    ~Nummer() {
        if (n.ok && !behalten) bestellnummerZurueckgeben(n);
    }
};

}  // namespace

// One order number serves all suppliers of the call. Each pass sets supplier, address, UGL head
// and file name before bestell1 makes the list, because the later steps read what the earlier ones
// left in v and in the open areas.
bool bestellListen(BestellVars& v, const LieferKennung& k) {
    v.aufname = v.vor + wholeNumberRounded(v.nummerdf);
    const std::string mlieferer = v.lieferer;
    v.xlieferer = mlieferer == "99" ? lieferercodes(v.lieferliste) : std::vector<std::string>{mlieferer};
    listenart(v);
    Nummer nummer;
    // Numbers are drawn only when the firm's setting asks for it and the order did not bring its
    // own. The drawn number replaces the one in the dialog, since it may differ from the proposal.
    const bool zaehlen = g<FirmSettings>().bn == "J" && !v.bvor;
    if (zaehlen) {
        nummer.n = bestellnummerZiehen(v.bestnrdf, v.bestnrVorschlag, mlieferer, v.komm);
        if (!nummer.n.ok) return false;
        v.bestnrdf = xb::padr(nummer.n.nummer, 15);
    }
    PrintOptions& po = g<PrintOptions>();
    for (v.cx = 0; v.cx < v.xlieferer.size(); ++v.cx) {
        v.lkz = v.xlieferer[v.cx];
        // A single supplier was already looked up for the dialog and is taken from k, which keeps
        // the data of an unknown code too. With 99 each code is looked up here.
        if (mlieferer != "99") {
            v.lieferername = k.lieferername;
            v.lnummer = k.lnummer;
            v.knummer = k.knummer;
            po.persnrdff = k.persnrdff;
        } else {
            liefererSuchen(v);
            po.persnrdff = xb::val(v.lnummer).value;
        }
        if (v.ladr == "B" || v.ladr == "K" || v.ladr == "O" || v.ladr == "L" || v.ladr == "S") {
            if (!adressfeld(v)) return false;
        } else {
            // Without an address the header table is closed, so neither this list nor kopfsaetze
            // can pick up the address of the pass before.
            dbf::workspace().area(area::PRINT_HEADER).close();
        }
        v.bestlkz = v.eka;
        kopfsaetze(v);
        const std::string code = xb::alltrim(v.lkz);
        // For order 4711 with suppliers AB and a blank code the names are Bestellung_4711-AB and
        // Bestellung_4711. A single supplier gets no suffix, as no second file could collide with
        // it.
        if (v.bestelltabelle) {
            // An order of the order table is named by its number, one file per supplier.
            po.ctarget = "Bestellung_" + xb::alltrim(v.bestnrdf) + (v.xlieferer.size() > 1 && !code.empty() ? "-" + code : "");
            po.cbetreff = v.listenart + " " + xb::alltrim(v.bestnrdf) + " vom: " + xb::dtoc(g<Session>().arbdatum, true);
        } else {
            po.ctarget = jobPrintoutName(JobPrintout::MaterialOrder, wholeNumberRounded(v.nummerdf), code);
            po.cbetreff = "Bestellung Auftrag" + wholeNumberRounded(v.nummerdf) + " vom: " + xb::dtoc(g<Session>().arbdatum, true);
        }
        po.dokname1 = po.ctarget;
        v.vorselect = v.matvor ? area::DOCUMENT : area::ORDER_LINES;
        if (!dbf::workspace().area(v.vorselect).used()) {
            bestellMeldung("Die Zeilen der Bestellung sind nicht geöffnet", "Die Materialbestellung wird beendet");
            return false;
        }
        const Listenlauf l = bestell1(v);
        // An error or a cancel ends all remaining suppliers too. Any other result goes on with the
        // next one, and only a list that went out gets a UGL file.
        if (l.ergebnis == Listenlauf::Ergebnis::Fehler || l.ergebnis == Listenlauf::Ergebnis::Abgebrochen) return false;
        if (l.ergebnis == Listenlauf::Ergebnis::Ausgegeben) {
            // A list went out with the number: it stays spent, however the run ends.
            v.ausgegeben = nummer.behalten = true;
            if (v.uglabfrage == "J") uglDatei(v);
        }
        // With all articles on one list, the first pass already holds everything; further passes
        // would repeat it.
        if (v.allart == "J") break;
    }
    // The number just used is spent, so a fresh one is proposed for another round in lauf. If none
    // can be had, the old number stays in the field.
    if (zaehlen && v.ausgegeben) {
        if (const auto next = bestellnummerVorschlag()) v.bestnrdf = xb::padr(*next, 15), v.bestnrVorschlag = true;
    }
    return true;
}

namespace {

// e is null for a job and set for a captured order; it is needed in every round, because neueListe
// takes the supplier from it again.
void lauf(BestellVars& v, const Erfassung* e) {
    const KeepSelected keep;
    DialogState& ds = g<DialogState>();
    if (!bestellVorbereiten(v)) return;
    v.antwort = "J";
    while (v.antwort == "J") {
        ds.esca = false;
        g<Messages>().bs = false;
        neueListe(v, e);
        LieferKennung k;
        k.lieferer = v.lieferer;
        if (v.matvor && v.nummerdf != 0) {
            // With vormbestell and an open document the job needs no lookup, only its name and
            // suppliers. In all other cases auftragPruefen chooses and opens it as the dialog
            // field would.
            if (v.vormbestell && dbf::workspace().area(area::DOCUMENT).used()) {
                v.kurznamedf = g<JobContext>().kurznamedf;
                lieferlese(v);
            } else {
                auftragPruefen(v);
            }
        }
        // The captured supplier is looked up before the dialog appears, so its name shows at once
        // and k is filled even if the field is never entered.
        if (!v.matvor) {
            lkzsuchx(true, k);
            v.lieferername = k.lieferername;
        }
        bool bestaetigt = false;
        while (!bestaetigt) {
            // A cancel leaves through esca, which tells the caller that the run was broken off; a
            // rejected entry only repeats the dialog.
            if (!dialog(v, k)) {
                ds.esca = true;
                return;
            }
            bestaetigt = vollstaendig(v, k);
        }
        if (!bestellListen(v, k)) return;
        if (v.matvor) {
            ds.wnr = "H2751";
            v.antwort = "N";
            // A cancelled question may leave any answer behind, so it is set to N to end the loop.
            if (!askAgain(v.antwort, "Noch eine Materialliste J/N", 3 + g<Workstation>().hz, 34, ds.titelzeile)) {
                v.antwort = "N";
            }
        } else {
            v.antwort = "N";
        }
        // The lines are closed after each round, except with vormbestell, where the next round
        // expects the document to be open still.
        if (!v.vormbestell) dbf::workspace().area(v.vorselect).close();
    }
    dbf::workspace().area(area::UGL).close();
}

}  // namespace

// An empty entry becomes temp.ugl in the given folder, and liste becomes liste.ugl there. An entry
// with a backslash or colon counts as a path and keeps its place; an ending .UGL in any case is
// not doubled.
std::string uglDateiname(const std::string& eingabe, const std::string& ordner) {
    std::string name = xb::alltrim(eingabe);
    if (name.empty()) name = "temp";
    if (xb::upper(xb::right(name, 4)) != ".UGL") name += ".ugl";
    if (name.find('\\') == std::string::npos && name.find(':') == std::string::npos) name = ordner + name;
    return name;
}

void bestell() {
    BestellVars v;
    const DocumentContext& d = g<DocumentContext>();
    v.matvor = true;
    v.bvor = false;
    v.vormbestell = d.vormbestell;
    // The document kind comes from the context only with vormbestell and when it is not blank;
    // otherwise A is proposed.
    v.vor = d.vormbestell && !xb::alltrim(d.vor).empty() ? xb::left(d.vor, 1) : "A";
    v.nummerdf = g<Session>().nummerdf;
    g<DocumentContext>().hproc = "AM";
    g<JobContext>().datumdf = g<Session>().arbdatum;
    lauf(v, nullptr);
}

// bvor is set before lauf so that the preparation keeps this order number and reads the customer
// number for the supplier. The fixed nummerdf starts no job lookup, as that happens only with
// matvor.
void bestell(const Erfassung& e) {
    BestellVars v;
    v.matvor = false;
    v.bvor = true;
    v.lieferer = e.alieferer;
    v.bestnrdf = e.bestnrdf;
    v.komm = xb::padr(e.komm, 35);
    v.nummerdf = 99999;
    lauf(v, &e);
}

}  // namespace veq
