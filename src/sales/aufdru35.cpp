/*
 * Hands customer or supplier addresses to an office program and writes those with an e-mail
 * address to a card file. aufdru35() shows the main window, puts the answers into the shared state
 * and goes on to einzeln() for one address or alle() for a selection. Both open the master table
 * through stammtabelle(), write the cards first and then call uebergabe(), with "E" or "M". A
 * window that is left sets esca; the return value is true either way.
 */
#include "sales/aufdru35.h"

#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/uebergabe.h"
#include "common/workareas.h"
#include "common/writefailure.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "lookup/kdsuchn.h"
#include "os/filetools.h"
#include "os/path.h"
#include "sales/vcfwrite.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kOfficeTitel = "Übergabe an ein Office-Programm";
constexpr const char* kKundenname = "Eingabe Kundennummer/Suchbegriff";

bool buchstabeOderZiffer(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A name the user types stays a file name in its folder: no folder, no drive, no
// wildcard. `mitPunkt`: it may carry its extension.
ui::Rule dateiname(const std::string& var, bool mitPunkt) {
    // The rule holds the field's variable by reference and reads it at each check, so the variable
    // must live as long as the input list.
    return [&var, mitPunkt] {
        const std::string t = xb::alltrim(var);
        if (t.empty()) return false;
        // Bytes from 0x80 up are let through, so umlauts are accepted. "brief.doc" passes only
        // with mitPunkt, "a/b" in neither case.
        for (char c : t)
            if (!buchstabeOderZiffer(c) && c != '_' && c != '-' && !(mitPunkt && c == '.') &&
                static_cast<unsigned char>(c) < 0x80)
                return false;
        return true;
    };
}

// An extension is one dot (put in front when missing) and letters or digits.
ui::Rule endungRegel(const std::string& var) {
    // Works on a copy, so the field keeps what was typed. "doc" and ".doc" both pass, "." alone
    // and ".a.b" do not; aufdru35() adds the missing dot later.
    return [&var] {
        std::string t = xb::alltrim(var);
        if (!t.empty() && t[0] == '.') t.erase(0, 1);
        if (t.empty()) return false;
        for (char c : t)
            if (!buchstabeOderZiffer(c)) return false;
        return true;
    };
}

// A postcode area goes into the table's filter: letters, digits, blanks and "-" only.
ui::Rule plzRegel(const std::string& var) {
    // An empty field passes and means all areas. auswahlFilter() puts the text between single
    // quotes, so a quote typed here would end the literal too early and spoil the filter
    // expression.
    return [&var] {
        for (char c : var)
            if (!buchstabeOderZiffer(c) && c != ' ' && c != '-') return false;
        return true;
    };
}

// zeilen must hold at least one line, as front() is taken without a test.
void meldeUnter(const std::string& wnr, const std::vector<std::string>& zeilen) {
    g<DialogState>().wnr = wnr;
    g<Messages>().msg1 = zeilen.front();
    nbox(g<Messages>().wz, wnr, static_cast<double>(zeilen.size()), zeilen);
}

// The master table of `foart` in its work area, opened shared when it is not open.
dbf::WorkArea* stammtabelle(const std::string& foart) {
    const bool lieferer = foart == "L";
    // The area is selected even if its table is already open, so callers can count on it when they
    // get a pointer. On failure the result is null and both callers stop without handing anything
    // over.
    dbf::WorkArea& a = dbf::workspace().select(lieferer ? area::LIEFDAT : area::PERSDAT);
    if (a.used()) return &a;
    const bool offen =
        lieferer ? netopen("liefdat", "S", 7, g<Network>().netdf, g<Folders>().stpfad,
                           {"liefdat", "liefkurz", "liefdat2", "lkz", "liefort", "liefadr1", "lieftel"})
                 : netopen("persdat", "S", 9, g<Network>().netdf, g<Folders>().stpfad,
                           {"persdat", "perskurz", "persdat2", "persplz", "persort", "persadr3", "perstel", "persnam",
                            "persvor"});
    return offen && a.used() ? &a : nullptr;
}

bool mitEmail(const dbf::WorkArea& a) {
    // The order of the tests matters: the field is read only when the table stands on a record and
    // has that field. An "@" anywhere in ADR4 counts as an e-mail address.
    return !a.eof() && a.hasField("ADR4") && fieldText(a, "ADR4").find('@') != std::string::npos;
}

// Writes the card file whole (beside it, then renamed over it); a failure is told and
// leaves the file as it was.
bool kartenSchreiben(const std::string& datei, const std::string& karten) {
    // An empty text is written too and replaces the cards of an earlier run. Callers show their
    // success message only on true.
    const int code = os::writeWholeSharedFileCode(datei, karten);
    if (code == os::code::kOk) return true;
    meldeUnter("H2936", {"Die Visitenkarten konnten nicht nach " + datei + " geschrieben werden", writeFailure(code),
                         "Eine vorhandene Datei bleibt unverändert"});
    return false;
}

// The main window; false when it was left.
bool hauptfenster(Aufdru35Werte& w) {
    // Fields and rules are bound to w, which belongs to aufdru35() and outlives the window. The
    // hand-over file is asked for without an ending, because adresstabelle() appends ".dbf"
    // itself.
    DialogState& ds = g<DialogState>();
    const double hz = g<Workstation>().hz;
    g<Workstation>().w_rahmtext1 = "Übergabe von Adressen an ein Office-Programm";
    g<Workstation>().w_rahmtext2 = "";
    ui::GetList gl;
    frameTop(gl);
    gl.text(5, 5, "Kunden (K) / Lieferanten (L)");
    gl.get(5 + hz, 40, ui::anchor(w.foart, "foart"), "!").withValid(oneOf(w.foart, "KL"));
    gl.text(6.5, 5, "Eine (E) oder alle (A)");
    gl.get(6.5 + hz, 40, ui::anchor(w.dokeiner, "dokeiner"), "!").withValid(oneOf(w.dokeiner, "EA"));
    gl.text(8, 5, "Übergabedatei");
    gl.get(8 + hz, 40, ui::anchor(w.dokdatei, "dokdatei"))
        .withValid(dateiname(w.dokdatei, false))
        .withMessage("Name der Adresstabelle: Buchstaben und Ziffern, ohne Verzeichnis und Endung");
    gl.text(9.5, 5, "Verbinden mit Dokument");
    gl.get(9.5 + hz, 40, ui::anchor(w.dokname, "dokname"))
        .withValid(dateiname(w.dokname, true))
        .withMessage("Name der Vorlage im Vorlagenverzeichnis, ohne Verzeichnis");
    gl.text(11, 5, "Dokumentendung");
    gl.get(11 + hz, 40, ui::anchor(w.endung, "endung"))
        .withValid(endungRegel(w.endung))
        .withMessage("Ein Punkt und Buchstaben oder Ziffern, z. B. .doc");
    gl.text(12.5, 5, "Umwandeln in ANSI (Unicode)");
    gl.get(12.5 + hz, 40, ui::anchor(w.ansi, "ansi"), "!").withValid(oneOf(w.ansi, "JN"));
    frameButtons(gl);
    return ReadGuiPGDN(gl, ds.titelzeile) && !ds.esca;
}

// One address: the number or search text looked up; false when the window was left.
bool eineAdresse(Aufdru35Werte& w, bool& gewaehlt) {
    DialogState& ds = g<DialogState>();
    const bool lieferer = w.foart == "L";
    const double hz = g<Workstation>().hz;
    ds.wnr = lieferer ? "H2931" : "H2932";
    g<DocumentContext>().wnr1 = "H2933";
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, lieferer ? "Lieferernummer" : "Kundennummer");
    gl.get(3 + hz, 25, ui::anchor(w.persnrsuch, "persnrsuch"), lieferer ? "!!!!!" : "").withValid([&w, &gewaehlt] {
        const Lookup l = kdsuche(w.persnrsuch, false);
        // Only these three results count as a choice. With any other the window can still be
        // confirmed, and einzeln() then deals with the missing choice.
        if (l == Lookup::Found || l == Lookup::ShortCode || l == Lookup::Picked) gewaehlt = true;
        if (ui::Dialog* d = ui::runningDialog())
            if (ui::Item* name = d->item("kundenname")) name->caption = g<JobContext>().kundenname;
        refreshRunning();
        return true;
    });
    gl.text(3, 35, g<JobContext>().kundenname).id = "kundenname";
    const bool ok = lieferer ? ReadGuiPGDN(gl, ds.titelzeile) : ReadGui(gl, ds.titelzeile);
    return ok && !ds.esca;
}

// The order is fixed: open the table, let the user choose, write the card, hand over. Leaving the
// window returns before a file is touched.
void einzeln(Aufdru35Werte& w) {
    DialogState& ds = g<DialogState>();
    w.persnrsuch = "     ";
    g<JobContext>().kundenname = kKundenname + std::string(40, ' ');
    dbf::WorkArea* tabelle = stammtabelle(w.foart);
    if (!tabelle) return;
    if (w.foart != "L") tabelle->setOrder(1);
    bool gewaehlt = false;
    if (!eineAdresse(w, gewaehlt)) {
        ds.esca = true;
        return;
    }
    // Selected again, since the lookup in the window may have changed the area.
    dbf::WorkArea& a = dbf::workspace().select(w.foart == "L" ? area::LIEFDAT : area::PERSDAT);
    // Without a choice the table would stand on whatever record it stood before.
    if (!gewaehlt && !a.eof()) a.goTo(a.recCount() + 1);
    std::string karten;
    const bool karte = mitEmail(a);
    if (karte) vcfwrite(karten);
    // The file is written even without a card, so that it doesn't keep the address of an earlier
    // run; the message appears only when there is a card.
    if (kartenSchreiben(vcfDatei(w.foart), karten) && karte)
        meldeUnter("H2936", {"1 Satz mit Email an Visitenkarte übergeben"});
    dbf::workspace().select(w.foart == "L" ? area::LIEFDAT : area::PERSDAT);
    ds.wnr = "H2937";
    Uebergabe u;
    u.dokdatei = xb::alltrim(w.dokdatei);
    u.endung = w.endung;
    u.skunden = w.skunden;
    uebergabe(xb::alltrim(w.dokname), "E", "H2937", u);
}

// The filter of the selection: the postcode area and, if asked, the serial-letter
// addresses, beside what the table's filter already holds.
std::string auswahlFilter(const dbf::WorkArea& a, const Aufdru35Werte& w, const std::string& vorher) {
    // The earlier filter is put in parentheses so that an .or. inside it stays together. With "a >
    // 1" before, area "80" and "J" the result is: (a > 1) .and. left(plz, 2) == '80' .and. serien
    // == 'J'. With no parts the text is empty.
    std::vector<std::string> teile;
    if (!xb::alltrim(vorher).empty()) teile.push_back("(" + vorher + ")");
    const std::string plz = xb::alltrim(w.plzbez);
    // Compares only as many places as were typed, so "80" takes in each postcode that begins with
    // it.
    if (!plz.empty()) teile.push_back("left(plz, " + std::to_string(xb::len(plz)) + ") == '" + plz + "'");
    if (w.skunden == "J" && a.hasField("SERIEN")) teile.push_back("serien == 'J'");
    std::string f;
    for (const std::string& t : teile) f += (f.empty() ? "" : " .and. ") + t;
    return f;
}

// The table's filter, order and place are put back on every way out.
class AuswahlZurueck {
public:
    // Reads filter and order when it is made, so it has to be made before the new filter is set.
    explicit AuswahlZurueck(dbf::WorkArea& a) : a_(a), filter_(a.filterText()), order_(a.order()) {}
    // goTop() comes last, so that the first record is found under the restored filter and order.
    ~AuswahlZurueck() {
        dbf::workspace().select(a_.number());
        a_.setFilter(filter_);
        a_.setOrder(order_);
        a_.goTop();
    }
    AuswahlZurueck(const AuswahlZurueck&) = delete;
    AuswahlZurueck& operator=(const AuswahlZurueck&) = delete;
    const std::string& filter() const { return filter_; }

private:
    dbf::WorkArea& a_;
    std::string filter_;
    int order_;
};

// The serial-letter hand-over fills the address table of the workstation's folder; a new
// installation has none yet, so it is made empty in the master's layout.
void adresstabelle(const dbf::WorkArea& stamm, const std::string& dokdatei) {
    const std::string datei = netpath(dokdatei, g<Folders>().localpfad) + ".dbf";
    // An existing table is left as it is, whatever its layout; only a missing one is created,
    // without records.
    if (!os::isFile(datei)) dbf::Table::create(os::native(datei), stamm.structure());
}

void alle(Aufdru35Werte& w) {
    DialogState& ds = g<DialogState>();
    const double hz = g<Workstation>().hz;
    w.plzbez = "     ";
    w.skunden = "J";
    ds.wnr = "H2935";
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Postleitbezirk (leer=alle)");
    gl.get(3 + hz, 35, ui::anchor(w.plzbez, "plzbez")).withValid(plzRegel(w.plzbez));
    gl.text(4.5, 5, "Nur Serienbriefkunden J/N");
    gl.get(4.5 + hz, 35, ui::anchor(w.skunden, "skunden"), "!").withValid(oneOf(w.skunden, "JN"));
    // Asked before the table is opened, so leaving the window changes neither its filter nor its
    // place.
    if (!ReadGui(gl, ds.titelzeile) || ds.esca) {
        ds.esca = true;
        return;
    }
    dbf::WorkArea* tabelle = stammtabelle(w.foart);
    if (!tabelle) return;
    dbf::WorkArea& a = *tabelle;
    // Lives to the end of the function, so the selection is still in force while uebergabe() runs
    // and is lifted only after it.
    const AuswahlZurueck zurueck(a);
    a.setFilter(auswahlFilter(a, w, zurueck.filter()));
    std::string karten;
    long anzahl = 0;
    // Runs over the filtered records only. The cards are gathered in memory and written once, so
    // no half-filled file arises; without a match the file becomes empty and the message says 0.
    for (a.goTop(); !a.eof(); a.skip(1))
        if (mitEmail(a)) {
            vcfwrite(karten);
            ++anzahl;
        }
    if (kartenSchreiben(vcfDatei(w.foart), karten))
        meldeUnter("H2936", {std::to_string(anzahl) + " Sätze mit Email an Visitenkarte übergeben"});
    dbf::workspace().select(a.number());
    ds.wnr = "H2937";
    Uebergabe u;
    u.dokdatei = xb::alltrim(w.dokdatei);
    u.endung = w.endung;
    u.skunden = w.skunden;
    // Must come before uebergabe(), which is to find the address table in place.
    adresstabelle(a, u.dokdatei);
    uebergabe(xb::alltrim(w.dokname), "M", "H2937", u);
}

}  // namespace

std::string vcfDatei(const std::string& foart) {
    // The file name is appended directly, so expfad has to end with its separator. Anything but
    // "L" means customers.
    return g<Folders>().expfad + (foart == "L" ? "lieferer.vcf" : "kunden.vcf");
}

bool aufdru35() {
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    s.persnrdf = 0;
    s.nummerdf = 0;
    Aufdru35Werte w;
    // Padded to six places, which leaves room to type a longer ending than the one proposed.
    w.endung = xb::padr(xb::alltrim(s.progendung), 6);
    ds.wnr = "H2930";
    ds.titelzeile = kOfficeTitel;
    if (!hauptfenster(w)) {
        ds.esca = true;
        return true;
    }
    const std::string endung = xb::alltrim(w.endung);
    // "doc" becomes ".doc", and ".doc" stays. The rule in the window has already refused an empty
    // ending.
    w.endung = endung.starts_with(".") ? endung : "." + endung;
    s.ansi = w.ansi;
    g<LookupState>().foart = w.foart;
    // The window accepts only E or A here, so the else branch stands for A.
    if (w.dokeiner == "E") einzeln(w);
    else alle(w);
    return true;
}

}  // namespace veq
