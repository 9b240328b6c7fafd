// The immediate invoice: an invoice for a customer without a job's document, its lines
// typed into the work table SORECH in the position editor and printed at once, one per
// pass until the user wants no other.
#include "print/sorech.h"

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/numbercarriers.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/kdsuchn.h"
#include "os/filetools.h"
#include "print/belegbuch.h"
#include "print/belegdruck.h"
#include "print/offerprint.h"
#include "print/printkit.h"
#include "print/sofortdruck.h"
#include "print/sofortnummer.h"
#include "print/sorech3.h"
#include "print/vatchoice.h"
#include "state/actions.h"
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
#include "tables/neudat.h"
#include "ui/dialog.h"
#include "ui/entry.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

const char* const kSorechRedat = "SORECH";

// Lives through all passes of one call of sorech(), so whatever a pass must not inherit has to be
// set again at the top of the loop or in the dialog.
struct SofortVars {
    SofortParameter p;
    SofortBeleg beleg;
    std::string lpvkdf = "N", antwort = "J", antwort2 = "J", persnrsuch = "     ",
                auftrag = "-" + std::string(19, ' ');
    // An untouched copy of the firm's terms; each pass starts from it again, so terms altered for
    // one invoice do not carry over to the next.
    CashDiscount firmTerms;
};

// The action's context for the editor, the print engine and the hand-over.
void setSorechContext() {
    // `issorech` and `sof` mark the running action for other code and are taken back by endSorech;
    // the other values set here are not restored there.
    DocumentContext& d = g<DocumentContext>();
    d.issorech = d.sof = true;
    d.vor = "S";
    d.text1 = "Sofortrechnung ";
    d.hproc = "BS";
    d.f8ok = false;
    g<Session>().uverz = g<Folders>().veqpfad;
    g<Workstation>().w_rahmtext1 = "Erfassung und Ausdruck von Sofortrechnungen";
    g<Workstation>().w_rahmtext2 = "";
    d.wnr0 = "H1500   ", d.wnr1 = "H1001   ", d.wnr2 = "H1502   ", d.wnr3 = "H1503   ", d.wnr4 = "H1004   ",
    d.wnr5 = "H1006   ", d.wnr6 = "H1005   ", d.wnr7 = "H1007   ", d.wnr8 = "H1008   ";
    // Eight characters each: index 3 gives "H10-03" and two blanks.
    for (std::size_t n = 0; n < d.vwnr.size(); ++n) d.vwnr[n] = xb::padr("H10-" + xb::strzero(static_cast<double>(n), 2), 8);
    d.pmindf = d.pmin1df = d.pminfiko;
}

// The firm settings; false when a table could not be opened.
bool readSettings(SofortVars& v) {
    // The price switch comes back through the DocumentContext, not through `start`, so it is
    // fetched from there after the call. "E" is the first-page form for a firm that left it blank.
    SofortStart start;
    if (!sofortEinstellungen(v.p, v.beleg, start, "E")) return false;
    v.p.kurz = start.kurz;
    v.firmTerms = start.terms;
    v.lpvkdf = g<DocumentContext>().lpvkdf;
    v.p.xpform = "Rechnung" + std::string(22, ' ');
    return true;
}

// The entry dialog: the last invoice's lines, the list price, the circle, the customer,
// the job as typed and, when the firm leaves it open, the minutes rule.
bool entryDialog(SofortVars& v) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H1500";
    ds.titelzeile = xb::padr("Eingabe Sofortrechnung", 30);
    // takeCustomer later reads the chosen customer from here, so the number of the previous pass
    // must not remain.
    g<Session>().persnrdf = 0;
    g<Session>().faktart = "K";
    g<JobContext>().kundenname = "Eingabe Kundennummer/Suchbegriff" + std::string(40, ' ');
    v.persnrsuch = "     ";
    v.auftrag = "-" + std::string(19, ' ');
    // A reference to the firm setting itself: the user's answer goes straight into it. Blank or
    // "A" means the firm leaves the choice open; any other value is used without asking.
    std::string& minschalter = g<FirmSettings>().minschalter;
    const bool askMinutes = xb::alltrim(minschalter).empty() || minschalter == "A";
    if (askMinutes) minschalter = " ";
    // The field edits a double, so the circle is held in a local one and turned back into an int
    // after the dialog.
    double rkreis = v.p.rkreis;
    const double hz = g<Workstation>().hz;
    constexpr double c1 = 35, c2 = 50;
    ui::GetList gl;
    standardFrame(gl, g<Workstation>().w_rahmtext1, g<Workstation>().w_rahmtext2, g<Workstation>().w_rahmtext3, 2);
    auto letters = [&](double row, const char* caption, std::string& var, const char* name, const char* allowed) {
        gl.text(row, 5, caption);
        gl.get(row + hz, c1, ui::anchor(var, name), "!").withValid(oneOf(var, allowed));
    };
    letters(7, "Einlesen letzte Rechnung J/N", v.antwort2, "antwort2", "JN");
    letters(8.5, "Listenpreis als VK J/N", v.lpvkdf, "lpvkdf", "JN");
    gl.text(10, 5, "Rechnungskreis (1-3)");
    gl.get(10 + hz, c1, ui::anchor(rkreis, "rkreis"), "9").withValid([&rkreis] { return rkreis < 4; });
    gl.text(11.5, 5, "Kundennummer");
    // The validation serves to run the customer search as the field is left. It accepts any input
    // and then puts the name found into the running dialog, which is looked up anew because the
    // text item belongs to it.
    gl.get(11.5 + hz, c1, ui::anchor(v.persnrsuch, "persnrsuch"), "!!!!!").withValid([&v] {
        kdsuchn(v.persnrsuch, "Q", false);
        if (ui::Dialog* d = ui::runningDialog()) {
            if (ui::Item* name = d->item("kundenname")) name->caption = g<JobContext>().kundenname;
            d->refresh();
        }
        return true;
    });
    // The id is what the customer field's validation searches for; under another id the name shown
    // would no longer change.
    gl.text(11.5, c2, g<JobContext>().kundenname).id = "kundenname";
    gl.text(13, 5, "Auftrag");
    gl.get(13 + hz, c1, ui::anchor(v.auftrag, "auftrag"));
    if (askMinutes) letters(14.5, "Minuten einlesen J/N", minschalter, "minschalter", "JNL");
    frameButtons(gl);
    const bool confirmed = ReadGui(gl, ds.titelzeile);
    v.p.rkreis = static_cast<int>(rkreis);
    // Both ways of leaving the dialog end with `esca` set, so later code sees one sign of
    // cancelling.
    if (!confirmed || ds.esca) {
        ds.esca = true;
        return false;
    }
    return true;
}

// The customer's values, and the job only when the typed number names a job of this
// customer: another job's receivable and date are never touched.
void takeCustomer(SofortVars& v) {
    // Must run after the dialog, whose search sets the customer, and before the work table and
    // printing, which use the values in `v.beleg`.
    dbf::Workspace& ws = dbf::workspace();
    const double kunde = g<Session>().persnrdf;
    v.persnrsuch = xb::alltrim(xb::str(kunde, 5, 0));
    dbf::WorkArea& customer = ws.area(area::PERSDAT);
    bool known = false;
    if (customer.used()) {
        // The order is chosen before the search by number, since the area may still stand on
        // another index.
        customer.setOrder(1);
        known = recordOfNumber(customer, kCustomerNumber, kunde);
    }
    // An unknown customer gives an empty number and address; the rate further down then becomes 0
    // and VAT is switched off.
    v.beleg.kdnr = known ? fieldText(customer, "PERSNR") : "";
    v.beleg.al_adr1 = known ? fieldText(customer, "ADR1") : "";
    const std::string sk = known && customer.hasField("SK") ? fieldText(customer, "SK") : "";
    if (sk == "J" || sk == "N") v.p.skzeige = sk;
    const double ust = known && customer.hasField("USTZ") ? fieldNumber(customer, "USTZ") : 0;
    // The customer's own rate decides: 19 in USTZ gives "J" and 19, while 0 or a missing field
    // gives "N" and 0.
    v.p.mitust = ust > 0 ? "J" : "N";
    v.p.ustzdf = ust > 0 ? ust : 0;
    v.beleg.auftragText = xb::alltrim(v.auftrag);
    v.beleg.vorgang = 0;
    const double typed = ui::entry::typedWholeNumber(v.auftrag);
    dbf::WorkArea& job = ws.area(area::VORDAT);
    if (typed > 0 && job.used()) {
        job.setOrder(1);
        // Example: job 512 belongs to customer 120. Typed for customer 87 it stays as text in the
        // header, but `vorgang` remains 0 and the invoice is treated as one without a job.
        if (recordOfNumber(job, kJobNumber, typed) && wholeNumberIn(fieldText(job, "PERSNR")) == kunde) v.beleg.vorgang = typed;
    }
    g<DocumentContext>().lpvkdf = v.lpvkdf;
}

// The work table in area 8: the last invoice's lines kept when asked, else a new one.
bool openWorkTable(const SofortVars& v) {
    // Area 8 may still hold another table, so it is closed first. If the old table is not wanted,
    // is missing or does not open, control falls through to creating a new one.
    dbf::WorkArea& a = dbf::workspace().select(area::DOCUMENT);
    a.close();
    const std::string& folder = g<Folders>().veqpfad;
    // The file is looked for before the open is tried, so a first invoice without a SORECH table
    // goes straight to the new one. "E" asks for exclusive use.
    if (v.antwort2 == "J" && os::isFile(folder + kSorechRedat + ".DBF") &&
        netopen(kSorechRedat, "E", 1, g<Network>().netdf, folder, {kSorechRedat}) && a.used())
        return true;
    a.close();
    if (!neudat(kSorechRedat, folder, "APOS", "SATZAUF") || !a.used()) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Fehler bei der Dateierstellung"});
        return false;
    }
    return true;
}

// Called on every way out of sorech(), including failed settings; otherwise the flags would still
// mark an immediate invoice for the next action.
void endSorech() {
    g<DocumentContext>().issorech = false;
    g<DocumentContext>().sof = false;
    zuneu(area::FIKONST1, area::FORD, 16, 38, 39);
}

}  // namespace

// Settings are read once, then each pass runs dialog, customer, work table, editor, parameters and
// print in that order. A break leaves through the common clean-up after the loop.
void sorech() {
    DialogState& ds = g<DialogState>();
    ds.esca = false;
    setSorechContext();
    const PrintOptionsGuard guard;
    SofortVars v;
    v.beleg.trnr = "SR";
    v.beleg.vor = "S";
    v.beleg.projekt = "---";
    if (!readSettings(v)) {
        endSorech();
        return;
    }
    while (v.antwort == "J") {
        v.p.terms = v.firmTerms;
        v.p.rkreis = static_cast<int>(xb::val(g<FirmSettings>().lpzdf).value);
        v.p.datumdf = g<Session>().arbdatum;
        v.p.formular = std::string(8, ' ');
        // The entry field takes its length from the variable, so the blank number is as wide as a
        // document number can be.
        v.p.annummer = std::string(static_cast<std::size_t>(nummernBreite()), ' ');
        ds.esca = false;
        if (!entryDialog(v)) break;
        takeCustomer(v);
        // Uses the stored customer number, which takeCustomer has just filled in.
        v.p.kunde = v.beleg.kdnr + "    " + g<JobContext>().kurznamedf;
        if (!openWorkTable(v)) break;
        g<DocumentContext>().vorselect = area::DOCUMENT;
        ds.esca = false;
        callAction("vormaske(8)");
        dbf::workspace().select(area::DOCUMENT);
        // The editor may have closed the table. Then there is nothing to print, and the question
        // about another invoice follows directly.
        if (dbf::workspace().area(area::DOCUMENT).used()) {
            // The customer is made current first, because the VAT proposals that follow are made
            // for him.
            kundeDesBelegs(v.beleg.kdnr);
            v.p.revchargedf = proposedReverseCharge({});
            v.p.mitustBefore = noVatProposed(v.p.revchargedf, v.p.mitust);
            ds.wnr = "H2100";
            // The customer's immediate invoice that went out without its booking is printed again under its number.
            v.p.eigeneNummer = offeneSofortrechnung(v.beleg.kdnr, kundenkennung(v.beleg.kdnr));
            if (sorech1(v.p)) {
                const SofortErgebnis r = sofortDrucken(v.p, v.beleg);
                if (!r.weiter) break;
            }
        }
        // Released before the question, so SORECH is not held exclusively while the dialog waits
        // for an answer.
        zuneu(area::DOCUMENT);
        ds.wnr = "H1507";
        v.antwort = "J";
        if (!askAgain(v.antwort, "Noch eine Sofortrechnung", 3 + g<Workstation>().hz, 33, "Erfassung Sofortrechnung")) {
            ds.esca = true;
            break;
        }
        // The next pass proposes to take over the lines just printed, even if "N" was typed this
        // time.
        v.antwort2 = "J";
    }
    // Needed for the breaks that skip the release inside the loop.
    zuneu(area::DOCUMENT);
    endSorech();
}

}  // namespace veq
