#include "sales/bv.h"

#include <array>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "editor/helpids.h"
#include "editor/vormaske.h"
#include "lookup/kdsuchn.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/belegdatum.h"
#include "print/belegnummer.h"
#include "print/offerprint.h"
#include "print/printoptions.h"
#include "sales/bvbeleg.h"
#include "sales/bvdruck.h"
#include "sales/bvumsatztable.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/jobcontext.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/neudat.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/picture.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kTitel = "Barverkauf";

// The named values of one run: the firm's constants read once, and what the dialogs of
// a sale edit (the entries carry over to the next sale of the run).
struct BvLauf {
    std::string bvfiko1 = "N";
    std::array<std::string, 4> ntdf, bl;
    std::string nachtex;
    double bvnr = 1;          // the number of the header dialog
    double vorschlag = 1;     // the number it proposed: the counter + 1 when it opened
    xb::Date bvdatum;
    std::string uart = "1 ";  // turnover group
    std::string lz = "J";     // with wage
    std::string persnrsuch = "     ";
    std::string antwort = "J";
};

void meldeBarverkauf(const std::string& z1, const std::string& z2) {
    nbox(g<Messages>().wz, g<DialogState>().wnr, 2, {z1, z2});
}

std::string betrag(double x) { return xb::alltrim(xb::transform(xb::Value(x, 2), "@E 9,999,999.99")); }

// The closing lines joined into the one text of 254 characters.
std::string nachtext(const std::array<std::string, 4>& nt) {
    std::string s;
    for (const std::string& t : nt) s += (s.empty() ? "" : " ") + xb::alltrim(t);
    return xb::padr(xb::left(s, 254), 254);
}

// The editor's state for a cash sale: its kind, mode and the valuing of new lines.
void kontextSetzen() {
    DocumentContext& d = g<DocumentContext>();
    d.bvt = d.issorech = true;
    d.sof = false;
    d.vor = "BV";
    d.einkopnr = 1;
    d.kg1df = 0;
    d.pmindf = d.pmin1df = d.pminfiko;
    // The editor's line dialogs are those of the immediate invoice.
    d.wnr0 = "H1600", d.wnr1 = "H1602", d.wnr2 = "H1601", d.wnr3 = "H1605", d.wnr4 = "H1004", d.wnr5 = "H1006",
    d.wnr6 = "H1005", d.wnr7 = "H1007", d.wnr8 = "H1008";
    editorHelpIds();
    g<JobContext>().neusatz = false;
    g<Workstation>().w_rahmtext1 = "Erfassung und Ausdruck von Barverkäufen";
    g<Workstation>().w_rahmtext2 = "";
}

// The firm's settings of documents (FIKONST7), the printers (FIKONST8) and the
// receipt's constants (FIKONST4). False when one that is needed can't be read.
bool konstantenLesen(BvLauf& l) {
    const KeepSelected keep;
    PrintOptions& o = g<PrintOptions>();
    if (!openSettingsShared(area::FIKONST7, "FIKONST7")) return false;
    {
        dbf::WorkArea& k7 = dbf::workspace().area(area::FIKONST7);
        o.mitbild = xb::left(fieldText(k7, "V705"), 1);
        if (o.mitbild == "P") mitbildwahl(false);
        g<DocumentContext>().lpvkdf = fieldText(k7, "V706");
        zuneu(area::FIKONST7);
    }
    if (xb::alltrim(g<DocumentContext>().lpvkdf).empty()) {
        g<DocumentContext>().lpvkdf = "N";
        writeSettingsLocked(area::FIKONST7, "FIKONST7", [](dbf::WorkArea& a) { a.fieldPut("V706", xb::Value("N")); });
    }
    if (openSettingsShared(area::FIKONST8, "FIKONST8")) {
        const dbf::WorkArea& k8 = dbf::workspace().area(area::FIKONST8);
        o.drucker1r = fieldText(k8, "DRUCKER1");
        o.drucker2r = fieldText(k8, "DRUCKER2");
        o.drucker3r = fieldText(k8, "DRUCKER3");
        zuneu(area::FIKONST8);
    }
    if (!openSettingsShared(area::FIKONST4, "FIKONST4")) return false;
    const dbf::WorkArea& k4 = dbf::workspace().area(area::FIKONST4);
    l.bvfiko1 = fieldText(k4, "BVFIKO1");
    for (std::size_t n = 0; n < 4; ++n) {
        l.ntdf[n] = xb::padr(fieldText(k4, "NT" + std::to_string(n + 1)), 130);
        l.bl[n] = fieldText(k4, "BL" + std::to_string(n + 1));
    }
    zuneu(area::FIKONST4);
    return true;
}

// The sale's position table BV in the program's own list folder, empty and ordered by
// line number in area 8. False after a message when it can't be made or taken.
bool positionstabelle() {
    const std::string folder = g<Folders>().alpfad;
    dbf::WorkArea& a = dbf::workspace().select(area::DOCUMENT);
    if (!os::isFile(netpath("BV", folder) + ".DBF")) {
        neudat("BV", folder, "APOS", "SATZAUF");
    } else {
        if (!netopen("BV", "E", 0, g<Network>().netdf, folder, {}, "H") || !a.used()) return false;
        a.zap();
        const std::string index = netpath("BV", folder) + ".NTX";
        a.clearIndexes();
        a.createIndex(os::native(index), "apos", false, false);
    }
    if (!a.used() || !os::isFile(netpath("BV", folder) + ".DBF")) {
        g<DialogState>().wnr = "H1604";
        nbox(g<Messages>().wz, "H1604", 1, {"Fehler bei der Dateierstellung BV"});
        return false;
    }
    g<DocumentContext>().vorselect = area::DOCUMENT;
    return true;
}

// The customer of the sale; false when the dialog was left.
bool kundendialog(BvLauf& l) {
    DialogState& ds = g<DialogState>();
    g<Session>().persnrdf = 0;
    g<Session>().nummerdf = 0;  // a cash sale belongs to no job
    ds.titelzeile = kTitel;
    ds.wnr = "H1600";
    g<DocumentContext>().wnr1 = "H1602";
    l.persnrsuch = "     ";
    g<JobContext>().kundenname = "Eingabe Kundennummer/Suchbegriff" + std::string(40, ' ');
    g<LookupState>().foart = "K";
    g<Session>().faktart = "K";
    g<FrameState>().bridge2 = true;
    ui::GetList gl;
    frameTop(gl);
    gl.text(7, 5, "Kundennummer");
    gl.get(7 + g<Workstation>().hz, 30, ui::anchor(l.persnrsuch, "persnrsuch"), "!!!!!").withValid([&l] {
        kdsuchn(l.persnrsuch, "Q", false);
        if (ui::Dialog* d = ui::runningDialog()) {
            if (ui::Item* name = d->item("kundenname")) name->caption = g<JobContext>().kundenname;
            d->refresh();
        }
        return true;
    });
    gl.text(7, 50, g<JobContext>().kundenname).id = "kundenname";
    frameButtons(gl);
    if (!ReadGuiPGDN(gl, ds.titelzeile) || ds.esca) {
        ds.esca = true;
        return false;
    }
    return true;
}

// The header and print dialog of the receipt; false when it was left.
bool kopfdialog(BvLauf& l) {
    DialogState& ds = g<DialogState>();
    PrintOptions& o = g<PrintOptions>();
    ds.esca = false;
    ds.wnr = "H1601";
    o.kopfbildmeldung = std::string(25, ' ');
    const double hz = g<Workstation>().hz;
    const dbf::WorkArea& kunde = dbf::workspace().area(area::PERSDAT);
    const bool bekannt = kunde.used() && !kunde.eof();
    ui::GetList gl;
    frameTop(gl);
    gl.text(7, 5, "Kundennummer");
    gl.text(7, 30, bekannt ? fieldText(kunde, "PERSNR") + "    " + fieldText(kunde, "KURZNAME") : std::string());
    gl.text(8.5, 5, "Barverkaufsnummer");
    gl.get(8.5 + hz, 30, ui::anchor(l.bvnr, "bvnr", 0), "9999999");
    gl.text(8.5, 52, "BV-Datum");
    gl.get(8.5 + hz, 65, ui::anchor(l.bvdatum, "bvdatum"));
    gl.text(10, 5, "Umsatzgruppe");
    gl.get(10 + hz, 30, ui::anchor(l.uart, "uart"));
    gl.text(11.5, 5, "mit Lohn");
    gl.get(11.5 + hz, 30, ui::anchor(l.lz, "lz"), "!").withValid(oneOf(l.lz, "JN"));
    gl.text(13, 5, "Druckanzahl");
    gl.get(13 + hz, 30, ui::anchor(o.kopiezahl, "kopiezahl"), "@U 99");
    gl.text(14.5, 5, "mit Kopfbild");
    gl.get(14.5 + hz, 30, ui::anchor(o.mitbild, "mitbild"), "!").withValid([] { return mitbildwahl(true); });
    gl.text(14.5, 40, o.kopfbildmeldung);
    gl.text(16, 5, "Listenpreis als VK J/N");
    gl.get(16 + hz, 30, ui::anchor(g<DocumentContext>().lpvkdf, "lpvkdf"), "!")
        .withValid(oneOf(g<DocumentContext>().lpvkdf, "JN"));
    printerFields(gl, 17.5, {5, 40, 75}, 10, false);
    gl.text(20, 5, "Auf Wunsch Eingabe von max. vier Nachtextzeilen (max. je 96 Z.)");
    for (std::size_t n = 0; n < 4; ++n)
        gl.get(21.5 + 1.5 * static_cast<double>(n) + hz, 5, ui::anchor(l.ntdf[n], "ntdf" + std::to_string(n + 1)));
    frameButtons(gl);
    // The editor's title line, whatever dialog the editor opened last (its discount's, say).
    if (!ReadGuiPGDNunfit(gl, kEditorTitel) || ds.esca) {
        ds.esca = true;
        return false;
    }
    return true;
}

// Whether the turnover table's field can hold the total: an older table has fewer places.
bool umsatzPasst(double brutto) {
    const dbf::WorkArea& bvu = dbf::workspace().area(area::BVUMSATZ);
    const int pos = bvu.fieldPos("UMSATZ");
    if (pos <= 0) return false;
    const dbf::FieldDef f = bvu.structure()[static_cast<std::size_t>(pos - 1)];
    return static_cast<long>(xb::len(xb::alltrim(xb::str(brutto, 20, f.dec)))) <= f.len;
}

// The sale's row, reserved pending under the counter's lock before anything is printed;
// false after a message naming the number and the amount when it can't be written.
bool umsatzReservieren(const std::string& nummer, const BvLauf& l, double brutto, std::uint32_t& zeile) {
    const KeepSelected keep;
    zeile = 0;
    try {
        zeile = umsatzVormerken({nummer, xb::alltrim(xb::str(g<Session>().persnrdf, 5, 0)), xb::alltrim(l.uart),
                                 brutto, l.bvdatum});
    } catch (const std::exception&) {
        zeile = 0;
    }
    if (zeile == 0)
        meldeBarverkauf("Barverkauf Nr. " + nummer + " über " + betrag(brutto) + " " + g<Session>().waehrungdf +
                            " konnte nicht in BVUMSATZ gespeichert werden",
                        "Der Barverkauf wird nicht gedruckt");
    return zeile != 0;
}

enum class Verkauf { Erfasst, Zurueck, Beendet };

// The receipt of the confirmed header: totals from the lines, the table and the number
// checked and the turnover row reserved before anything is printed; the row booked
// once the receipt was put out, voided and the number given back when it was not.
// Zurueck: back to the header dialog, the lines kept.
Verkauf verbuchen(BvLauf& l) {
    DialogState& ds = g<DialogState>();
    PrintOptions& o = g<PrintOptions>();
    dbf::WorkArea& positionen = dbf::workspace().select(area::DOCUMENT);
    const BvBeleg beleg = bvBeleg(positionen, l.lz != "N", g<FirmSettings>().ustzdf);
    if (beleg.zeilen.empty()) {
        meldeBarverkauf("Der Barverkauf hat keine Zeilen", "Es wird nichts gedruckt und nichts erfasst");
        return Verkauf::Beendet;
    }
    if (o.kopiezahl < 1) {
        meldeBarverkauf("Die Druckanzahl ist 0", "Der Barverkauf wird nicht gedruckt");
        return Verkauf::Zurueck;
    }
    // A row without its day is in no month the monthly booking takes in.
    if (!belegdatumGueltig(l.bvdatum, "BV-Datum")) return Verkauf::Zurueck;
    if (!umsatzPasst(beleg.brutto)) {
        meldeBarverkauf("Der Betrag " + betrag(beleg.brutto) + " ist größer, als BVUMSATZ speichern kann",
                        "Der Barverkauf wird nicht gedruckt");
        return Verkauf::Zurueck;
    }
    // A proposal kept takes the next number as it stands now: another workstation may
    // have sold meanwhile.
    std::uint32_t zeile = 0;
    bool reserviert = true;
    const GezogeneNummer n =
        belegnummerZiehen(Belegart::Barverkauf, 1, xb::alltrim(xb::str(l.bvnr, 7, 0)), l.bvnr == l.vorschlag, 0, "BV",
                          [&](const std::string& nummer) {
                              return reserviert = umsatzReservieren(nummer, l, beleg.brutto, zeile);
                          });
    if (!n.ok) return reserviert ? Verkauf::Zurueck : Verkauf::Beendet;
    o.ctarget = bvBelegname(n.nummer);
    o.dokname1 = o.ctarget;
    o.cbetreff = "Barverkauf " + n.nummer;
    o.persnrdff = g<Session>().persnrdf;
    dbf::WorkArea& kunde = dbf::workspace().area(area::PERSDAT);
    if (kunde.used()) {
        kunde.setOrder(1);
        recordOfNumber(kunde, kCustomerNumber, g<Session>().persnrdf);
    }
    BvKopf k;
    k.bvnr = n.nummer;
    k.kdnr = kunde.used() && !kunde.eof() ? fieldText(kunde, "PERSNR") : std::string();
    k.bvdatum = l.bvdatum;
    k.bvfiko1 = l.bvfiko1;
    k.ntdf = l.ntdf;
    k.bl = l.bl;
    k.nachtex = nachtext(l.ntdf);
    // The row first: given back before it was voided, a kill between the two would leave
    // a pending row that the next opener books.
    const auto zuruecknehmen = [&] {
        umsatzVerwerfen(zeile);
        belegnummerZurueckgeben(n);
    };
    bool ausgegeben = false;
    try {
        ausgegeben = bvVorbereiten(k) && bv1(beleg);
    } catch (...) {
        zuruecknehmen();
        throw;
    }
    zuneu(area::PRINT_LINES, area::PRINT_HEADER);
    dbf::workspace().select(area::DOCUMENT);
    if (!ausgegeben) {
        zuruecknehmen();
        ds.esca = false;
        return Verkauf::Zurueck;
    }
    try {
        umsatzBuchen(zeile);
    } catch (const std::exception&) {
        meldeBarverkauf("Barverkauf Nr. " + n.nummer + " konnte nicht zu Ende gebucht werden",
                        "Er wird beim nächsten Öffnen gebucht, wenn sein PDF vorliegt, sonst storniert");
        return Verkauf::Beendet;
    }
    return Verkauf::Erfasst;
}

bool nochEinVerkauf(BvLauf& l) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H1603";
    l.antwort = "J";
    if (!askAgain(l.antwort, "Noch ein Barverkauf J/N", 3 + g<Workstation>().hz, 33, kTitel) || ds.esca) {
        ds.esca = true;
        return false;
    }
    return l.antwort == "J";
}

// One sale: false when the run ends after it.
bool einVerkauf(BvLauf& l) {
    DialogState& ds = g<DialogState>();
    if (!positionstabelle()) return false;
    if (!kundendialog(l)) {
        zuneu(area::DOCUMENT);
        return false;
    }
    l.persnrsuch = xb::alltrim(xb::str(g<Session>().persnrdf, 5, 0));
    g<DocumentContext>().wnr3 = "H1605";
    ds.esca = false;
    vormaske(area::DOCUMENT);
    if (ds.esca) return false;
    l.lz = "J";
    l.bvdatum = g<Session>().arbdatum;
    for (;;) {
        if (!barverkaufVorschlag(l.vorschlag)) return false;
        l.bvnr = l.vorschlag;
        if (!kopfdialog(l)) return false;
        const Verkauf v = verbuchen(l);
        if (v == Verkauf::Beendet) return false;
        if (v == Verkauf::Erfasst) break;
    }
    return nochEinVerkauf(l);
}

}  // namespace

void bv() {
    struct Ende {
        ~Ende() {
            DocumentContext& d = g<DocumentContext>();
            d.bvt = d.issorech = false;
        }
    } ende;
    g<DialogState>().esca = false;
    kontextSetzen();
    BvLauf l;
    if (!konstantenLesen(l)) return;
    if (!openBvumsatz()) return;
    while (einVerkauf(l)) {
    }
}

}  // namespace veq
