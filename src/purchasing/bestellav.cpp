/*
 * Copies material lines from a job's document into an order of the year file, list after list.
 * bestellav opens the tables, and each round then proposes an order number, repeats the dialog
 * until its entries are complete and calls uebernehmen. That gathers the lines with the same
 * selection the printed order lists use, and only afterwards writes them, together with the
 * order's total and the booking of its number, inside one ChangeGroup. The dialog fields are bound
 * to the BestellVars and LieferKennung of bestellav, so what was typed is still there when the
 * dialog comes back.
 */
#include "purchasing/bestellav.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/docnumbers.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/changegroup.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "lookup/numsuch.h"
#include "print/printkit.h"
#include "purchasing/bestellmeldung.h"
#include "purchasing/bestellregeln.h"
#include "purchasing/bestellvars.h"
#include "purchasing/bestellwahl.h"
#include "purchasing/bestelln.h"
#include "purchasing/bestnummer.h"
#include "purchasing/bestsuch.h"
#include "purchasing/bestzeile.h"
#include "purchasing/jahresdatei.h"
#include "purchasing/lkzsuchx.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The order lines the walk hands on, gathered before any is written.
struct Uebernahme : Zeilenziel {
    // Filled during the walk without touching the year file, so a walk stopped by Esc has nothing
    // to take back.
    std::vector<Quellzeile> zeilen;
    void titelanfang(const Quellzeile& z) override { zeilen.push_back(z); }
    void titelende(const Quellzeile& z) override { zeilen.push_back(z); }
    // Text lines do not become order lines.
    void textzeile(const Quellzeile&) override {}
    void artikel(const Quellzeile& z, double menge, bool, bool) override {
        Quellzeile a = z;
        a.menge = menge;  // a group's member for all its groups: the head is no order line
        zeilen.push_back(a);
    }
};

// What the current order line adds to its order's total: its net purchase price per
// price unit times its quantity, as the line holds them; nothing for a removed line.
double zeilenumsatz(const dbf::WorkArea& z) {
    // A "*" in field M marks the removed line.
    if (xb::alltrim(fieldText(z, "M")) == "*") return 0;
    return bestellbetrag(z);
}

// The total of the lines order `bestnr` holds in the year file.
double bestellumsatz(dbf::WorkArea& z, const std::string& bestnr) {
    double summe = 0;
    // The callback reads the record the area stands on, so the total depends on
    // zeilenDerBestellung moving `z` from line to line.
    zeilenDerBestellung(z, bestnr, [&summe, &z] { summe += zeilenumsatz(z); });
    return summe;
}

// The job field: the job's document of kind `vor` opened in area 8.
bool erfassungsAuftragPruefen(BestellVars& v) {
    g<DocumentContext>().vor = v.vor;
    uvsuch(v.vor);
    const JobPick p = numsuch(v.nummerdf);
    // A picked number replaces the typed one; without a pick the entry stays. The short name
    // follows the job context in both cases.
    if (p.chosen()) v.nummerdf = p.number;
    v.kurznamedf = g<JobContext>().kurznamedf;
    return p.fieldAccepts();
}

bool erfassungDialog(BestellVars& v, LieferKennung& k) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    const double hz = w.hz;
    ds.wnr = "H1920";
    ds.titelzeile = "Erfassung Materialbestellung aus einem Auftrag";
    w.w_rahmtext1 = "Ausdruck einer Bestell-Liste für einen Auftrag und";
    w.w_rahmtext2 = "optional für einen ausgewählten Lieferer";
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Auftrag");
    gl.get(10 + hz, 28, ui::anchor(v.nummerdf, "nummerdf"), "99999").withValid([&v] {
        const bool ok = erfassungsAuftragPruefen(v);
        refreshRunning();
        return ok;
    });
    gl.get(10 + hz, 50, ui::anchor(v.kurznamedf, "kurznamedf")).withFont(w.textfont1).withReadOnly();
    gl.text(11.5, 5, "Bestell-Nummer");
    // Any entry may be left here, even a blank one; erfassungVollstaendig checks the number after
    // the dialog is confirmed.
    gl.get(11.5 + hz, 28, ui::anchor(v.bestnrdf, "bestnrdf")).withValid([&v] {
        bestsuch(v.bestnrdf);
        refreshRunning();
        return true;
    });
    gl.text(13, 5, "Kommission");
    gl.get(13 + hz, 28, ui::anchor(v.komm, "komm"), "@K");
    gl.text(14.5, 5, "Lieferer");
    gl.get(14.5 + hz, 28, ui::anchor(k.lieferer, "lieferer"), "!!").withValid([&v, &k] {
        lkzsuchx(false, k);  // a blank code left blank: every supplier's lines
        // The name field is bound to `v`, not to `k`, so the name found has to be copied before
        // the refresh.
        v.lieferername = k.lieferername;
        refreshRunning();
        return true;
    });
    gl.get(14.5 + hz, 40, ui::anchor(v.lieferername, "lieferername")).withFont(w.textfont1).withReadOnly();
    gl.text(16, 5, "Nur markierte Zeilen");
    gl.get(16 + hz, 28, ui::anchor(v.mark, "mark"), "!").withValid(oneOf(v.mark, "JN"));
    gl.text(17.5, 5, "Übergabe Titel");
    gl.get(17.5 + hz, 28, ui::anchor(v.dtitel, "dtitel"), "!").withValid(oneOf(v.dtitel, "JN"));
    gl.text(19, 5, "Eigenartikel");
    gl.get(19 + hz, 28, ui::anchor(v.eka, "eka"), "!").withValid([&v] {
        eka(v, v.eka);
        refreshRunning();
        return true;
    });
    frameButtons(gl);
    // Must live until the read below has returned.
    const DetailKey f9;
    return ReadGuiPGDN(gl, ds.titelzeile);
}

// What the confirmed dialog must hold before anything is captured; told when it does not.
bool erfassungVollstaendig(const BestellVars& v, const LieferKennung& k) {
    g<DialogState>().wnr = "H1920";
    if (!dbf::workspace().area(area::DOCUMENT).used()) {
        bestellMeldung("Das Dokument des Auftrags ist nicht geöffnet", "Bitte den Auftrag wählen");
        return false;
    }
    const std::string nummer = xb::alltrim(v.bestnrdf);
    if (nummer.empty()) {
        bestellMeldung("Bitte eine Bestell-Nummer eingeben");
        return false;
    }
    // Measured without padding, so a proposal filled up to 15 characters passes.
    if (xb::len(nummer) > 15) {
        bestellMeldung("Die Bestell-Nummer " + nummer + " ist länger als 15 Zeichen", "Bitte eine kürzere Nummer eingeben");
        return false;
    }
    // A blank code is allowed and means every supplier; a filled one must have been found.
    if (k.lieferer != "  " && !k.bekannt) {
        bestellMeldung("Der Lieferer " + xb::alltrim(k.lieferer) + " ist nicht angelegt", "Bitte einen Lieferer wählen");
        return false;
    }
    return true;
}

// The lines of one confirmed dialog written after the order's last line, numbered in
// steps of 100, as one change with the number booked and the order registered: all of
// it, or, after a message, nothing. False when the capture ends.
bool uebernehmen(BestellVars& v, const LieferKennung& k, const std::string& jahresdatei) {
    dbf::WorkArea& dok = selectArea(area::DOCUMENT);
    // The selection gets its own variables, so the settings forced below do not reach the dialog's
    // values, which the next round shows again.
    BestellVars w;
    w.lkz = xb::padr(k.lieferer, 2);
    w.lieferer = w.lkz;
    w.bestlkz = v.eka;
    w.mark = v.mark;
    w.dtitel = v.dtitel;
    // The lines go into the year file only: no UGL text, and no taking of all articles regardless
    // of supplier.
    w.ugltext = "N";
    w.allart = "N";
    Uebernahme u;
    if (!bestellzeilenWaehlen(dok, w, u)) {
        g<DialogState>().esca = true;
        return false;
    }
    // Also true when nothing was gathered at all. Returning true keeps the capture going, so
    // another supplier can be tried.
    if (std::none_of(u.zeilen.begin(), u.zeilen.end(), [](const Quellzeile& z) { return z.menge != 0; })) {
        bestellMeldung("Keine Inhalte für diesen Lieferer: " + (w.lkz == "  " ? std::string("alle Lieferer") : xb::alltrim(v.lieferername)));
        return true;
    }
    const std::string nummer = xb::upper(xb::alltrim(v.bestnrdf));
    // Lines captured for every supplier get no supplier number.
    const std::string persnr = k.bekannt ? xb::alltrim(k.lnummer) : std::string();
    dbf::WorkArea& z = selectArea(area::ORDER_LINES);
    try {
        // Opened before the first new record: each way out that does not reach its commit drops
        // the lines written so far.
        dbf::ChangeGroup aenderung({&z});
        double apos = letzteZeile(z, nummer, 0);
        // The order's total: its earlier lines, read before, and each new line as written.
        double umsatz = bestellumsatz(z, nummer);
        for (const Quellzeile& q : u.zeilen) {
            // Thrown so that a failure halfway through also drops the lines already added.
            if (!z.appendBlank()) throw dbf::Error(jahresdatei, "keine neue Zeile möglich");
            neueBestellzeile(z, nummer);
            setzeApos(z, apos += 100);
            // A line without a supplier takes the code of the list; when that is blank too, it
            // stays blank.
            z.fieldPut("LKZ", xb::Value(q.lieferer != "  " ? q.lieferer : w.lkz));
            z.fieldPut("PERSNR", xb::Value(persnr));
            z.fieldPut("ARTSCH", xb::Value(q.artsch));
            z.fieldPut("ARTTEXT1", xb::Value(xb::rtrim(q.arttext1)));
            z.fieldPut("ARTTEXT2", xb::Value(xb::rtrim(q.arttext2)));
            z.fieldPut("MENGE", xb::Value(q.menge, 2));
            z.fieldPut("ME", xb::Value(q.me));
            z.fieldPut("BPREIS", xb::Value(q.bpreis, 2));
            z.fieldPut("NPREIS", xb::Value(q.npreis, 2));
            // These fields are written only where the year file has them.
            putIfField(z, "LPREIS", xb::Value(q.lpreis, 2));
            putIfField(z, "PE", xb::Value(q.pe, 0));
            putIfField(z, "KOMMISSION", xb::Value(v.komm));
            // Read back from the record after the fields are written, so the total adds up what is
            // stored, with prices and quantity at two decimals, and not the source's finer values.
            umsatz += zeilenumsatz(z);
        }
        z.commit();
        // Clears the tiny remainders that adding doubles leaves, such as 0.1 + 0.2.
        umsatz = xb::round(umsatz, 2);
        // The number is booked while the lines can still be dropped; a refusal therefore leaves no
        // lines without a registered order.
        const Bestellnummer b =
            bestellnummerVerbuchen(nummer, w.lkz, v.komm, umsatz, g<FirmSettings>().bn == "J");
        if (!b.ok) return true;  // told; the lines are taken back
        try {
            aenderung.commit();
        } catch (...) {
            // The booking is already done when the commit fails, so it is undone first. The error
            // then goes on to the outer handler, which tells the user and ends the capture.
            bestellnummerZurueckgeben(b);
            throw;
        }
    } catch (const dbf::Error& e) {
        bestellMeldung("Die Materialliste wurde nicht übernommen: " + std::string(e.what()),
                       "Die Bestelldatei " + jahresdatei + " bleibt, wie sie war");
        return false;
    }
    return true;
}

}  // namespace

void bestellv(const std::function<xb::Date()>& heute) {
    g<DocumentContext>().vor = "V";
    bestellav(heute);
}

void bestella(const std::function<xb::Date()>& heute) {
    g<DocumentContext>().vor = "A";
    bestellav(heute);
}

// Any kind in `vor` that does not begin with "V" is treated as an offer, "A". A job number is
// taken over only while the document context says it has one. Titles and article set get their
// defaults once, before the loop, so a choice made in one round holds for the next, while mark and
// commission start afresh each time.
void bestellav(const std::function<xb::Date()>& heute) {
    const KeepSelected keep;
    const Bestellmodus modus;
    OpenedTables tabellen;
    for (int a : {area::BESTELL, area::ORDER_LINES, area::DOCUMENT}) tabellen.add(a);
    DialogState& ds = g<DialogState>();
    const DocumentContext& d = g<DocumentContext>();
    BestellVars v;
    v.vor = xb::left(d.vor, 1) == "V" ? "V" : "A";
    v.nummerdf = d.num ? d.numdf : 0;
    v.dtitel = "N";
    v.eka = "L";
    if (!bestellArtikelOeffnen()) return;
    if (!dbf::workspace().area(area::LIEFDAT).used()) {
        selectArea(area::LIEFDAT);
        if (!netopen("liefdat", "S", 7, g<Network>().netdf, g<Folders>().stpfad,
                     {"liefdat", "liefkurz", "liefdat2", "lkz", "liefort", "liefadr1", "lieftel"}) ||
            ds.esca)
            return;
    }
    // The year of the system date names the file, whatever the processing date is.
    const int jahr = heute().year();
    const std::string jahresdatei = jahresdateiName(jahr);
    if (!jahresdateiOeffnen(jahr)) return;
    std::string lkz = "  ";
    v.antwort = "J";
    while (v.antwort == "J") {
        ds.esca = false;
        // With `bn` "J" each round gets a new proposal. Otherwise one is made only while the field
        // is blank, so the next list goes into the same order unless the user changes the number.
        if (g<FirmSettings>().bn == "J" || xb::alltrim(v.bestnrdf).empty()) {
            const auto vorschlag = bestellnummerVorschlag();
            if (!vorschlag) return;
            v.bestnrdf = xb::padr(*vorschlag, 15);
        }
        v.mark = "N";
        v.kurznamedf = std::string(20, ' ');
        v.lieferername.clear();
        v.komm = std::string(35, ' ');
        LieferKennung k;
        k.lieferer = lkz;
        // The supplier of the round before is looked up again, because `k` is new and its name and
        // number must be filled before the dialog shows.
        if (lkz != "  ") {
            lkzsuchx(false, k);
            v.lieferername = k.lieferername;
        }
        // The job is looked up afresh each round; one that is no longer accepted leaves the field
        // at 0.
        if (v.nummerdf != 0 && !erfassungsAuftragPruefen(v)) v.nummerdf = 0;
        bool bestaetigt = false;
        // Incomplete entries bring the dialog back with its values; leaving the dialog ends the
        // whole capture.
        while (!bestaetigt) {
            if (!erfassungDialog(v, k)) {
                ds.esca = true;
                return;
            }
            bestaetigt = erfassungVollstaendig(v, k);
        }
        lkz = xb::padr(k.lieferer, 2);
        // False means the walk was stopped or writing failed; a refused number or an empty list
        // comes back as true and reaches the question below.
        if (!uebernehmen(v, k, jahresdatei)) return;
        aufzu(area::DOCUMENT);
        ds.wnr = "H2751";
        // The preset answer is no, so merely confirming ends the loop.
        v.antwort = "N";
        if (!askAgain(v.antwort, "Noch eine Materialliste J/N", 3 + g<Workstation>().hz, 34, ds.titelzeile)) {
            ds.esca = true;
            return;
        }
    }
}

}  // namespace veq
