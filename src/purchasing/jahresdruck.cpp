/*
 * Prints one order out of a year's order-line file. A single `Jahresbestellung` carries the input:
 * `dialog` fills it, `vollstaendig` tests it, and the two alternate until the input passes or the
 * user cancels. Only then is the file opened and filtered to the order, and the values go on to
 * `bdruckd` in an `Erfassungsdruck`. The rules of the order number and supplier fields always let
 * the cursor pass, so refusals of these two come from `vollstaendig`.
 */
#include "purchasing/jahresdruck.h"

#include <string>

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "purchasing/bdruck.h"
#include "purchasing/bestell.h"
#include "purchasing/bestellmeldung.h"
#include "purchasing/bestelln.h"
#include "purchasing/bestellvars.h"
#include "purchasing/bestsuch.h"
#include "purchasing/jahresdatei.h"
#include "purchasing/lkzsuchx.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

// What the year file's order list is printed for.
struct Jahresbestellung {
    double jahr = 0;
    std::string bestnrdf = std::string(15, ' ');
    std::string komm = std::string(35, ' ');
    std::string afilter = "N";
    std::string lieferername = std::string(20, ' ');
    LieferKennung k;
};

bool dialog(Jahresbestellung& b) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    const double hz = w.hz;
    ds.wnr = "H1900   ";
    ds.titelzeile = "Materialbestellung    ";
    w.w_rahmtext1 = "Ausdruck einer Bestellung aus der Jahresbestelldatei";
    w.w_rahmtext2.clear();
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Jahr");
    gl.get(10 + hz, 35, ui::anchor(b.jahr, "jahr"), "9999");
    gl.text(11.5, 5, "Bestell-Nummer");
    // A blank number is picked from the order register.
    gl.get(11.5 + hz, 35, ui::anchor(b.bestnrdf, "bestnrdf"), "!!!!!!!!!!!!!!!").withValid([&b] {
        // `bestsuch` may put another number into the field, so upper case and the width of 15 are
        // restored after it, and the redraw brings the result to the screen.
        bestsuch(b.bestnrdf);
        b.bestnrdf = xb::padr(xb::upper(b.bestnrdf), 15);
        refreshRunning();
        return true;
    });
    gl.text(13, 5, "Liefererkürzel");
    gl.get(13 + hz, 35, ui::anchor(b.k.lieferer, "lieferer"), "!!").withValid([&b] {
        // The name beside the code is a copy in `b` and has to follow each new code. An unknown
        // code is not held back here; `vollstaendig` refuses it through `bekannt`.
        lkzsuchx(false, b.k);
        b.lieferername = b.k.lieferername;
        refreshRunning();
        return true;
    });
    gl.get(13 + hz, 45, ui::anchor(b.lieferername, "lieferername")).withFont(w.textfont1).withReadOnly();
    gl.text(14.5, 5, "Artikeldatei filtern J/N");
    gl.get(14.5 + hz, 35, ui::anchor(b.afilter, "afilter"), "!").withValid(oneOf(b.afilter, "JN"));
    gl.text(16, 5, "Kommissionsnummer");
    gl.get(16 + hz, 35, ui::anchor(b.komm, "komm"));
    frameButtons(gl);
    return ReadGuiPGDN(gl, ds.titelzeile);
}

int jahrDerDatei(const Jahresbestellung& b) { return static_cast<int>(b.jahr); }

// What the confirmed dialog must hold before the file is opened; told when it does not.
bool vollstaendig(const Jahresbestellung& b) {
    g<DialogState>().wnr = "H1900   ";
    const std::string datei = jahresdateiName(jahrDerDatei(b));
    // The file must exist beforehand because `jahresdateiOeffnen` makes a missing one: a mistyped
    // year would leave a new, empty file behind. For 2025 the file looked for is BESTEL25.DBF.
    if (b.jahr < 1 || !os::isFile(netpath(datei, g<Folders>().veqpfad) + ".DBF")) {
        bestellMeldung("Für das Jahr " + std::to_string(jahrDerDatei(b)) + " gibt es keine Bestelldatei " + datei,
                       "Bitte ein anderes Jahr eingeben");
        return false;
    }
    if (xb::alltrim(b.bestnrdf).empty()) {
        bestellMeldung("Bitte eine Bestell-Nummer eingeben");
        return false;
    }
    // The number becomes a quoted constant in the filter expression, which is impossible when it
    // holds both kinds of quote. The caller dereferences `textKonstante` on the strength of this
    // test.
    if (!textKonstante(b.bestnrdf)) {
        bestellMeldung("Die Bestell-Nummer darf nicht beide Anführungszeichen enthalten");
        return false;
    }
    // A blank supplier is allowed; a code that was entered must be a known one.
    if (b.k.lieferer != "  " && !b.k.bekannt) {
        bestellMeldung("Der Lieferer " + xb::alltrim(b.k.lieferer) + " ist nicht angelegt", "Bitte einen Lieferer wählen");
        return false;
    }
    return true;
}

}  // namespace

void jahresbestellungDrucken(const std::function<xb::Date()>& heute) {
    const KeepSelected keep;
    OpenedTables tabellen;
    for (int a : {area::BESTELL, area::UGL, area::ORDER_LINES}) tabellen.add(a);
    DialogState& ds = g<DialogState>();
    ds.esca = false;
    BestellVars v;
    v.bvor = true;
    if (!bestellVorbereiten(v) || !bestellArtikelOeffnen()) return;

    // Declared outside the loop, so that a dialog shown again after a refusal still holds what was
    // typed.
    Jahresbestellung b;
    b.jahr = heute().year();
    for (bool bestaetigt = false; !bestaetigt;) {
        if (!dialog(b)) {
            ds.esca = true;
            return;
        }
        bestaetigt = vollstaendig(b);
    }
    const int jahr = jahrDerDatei(b);
    if (!jahresdateiOeffnen(jahr)) return;
    dbf::WorkArea& zeilen = selectArea(area::ORDER_LINES);
    // Leading blanks go before the padding: " 4711" becomes "4711" and eleven blanks, again 15
    // characters for the comparison with `bestnr`.
    const std::string nummer = xb::padr(xb::upper(xb::alltrim(b.bestnrdf)), 15);
    zeilen.setFilter("bestnr == " + *textKonstante(nummer));
    zeilen.goTop();
    // With the filter set, end of file right after `goTop` means that no line carries this number.
    if (zeilen.eof()) {
        ds.wnr = "H1900   ";
        bestellMeldung("Die Bestellung " + xb::alltrim(nummer) + " steht nicht in der Bestelldatei " + jahresdateiName(jahr));
        return;
    }

    Erfassungsdruck e;
    e.lieferer = xb::padr(b.k.lieferer, 2);
    e.lieferername = b.k.lieferername;
    // Without a supplier there are no articles to narrow to, so a "J" typed in the dialog counts
    // as "N".
    e.afilter = e.lieferer == "  " ? "N" : b.afilter;
    e.jahr = std::to_string(jahr);
    e.bestnrdf = e.bestnr = xb::alltrim(nummer);
    e.komm = b.komm;
    e.mselect = area::ORDER_LINES;
    e.persnrdf = b.k.persnrdff;
    e.ntdf = v.ntdf;
    bdruckd(e);
}

}  // namespace veq
