/*
 * Prints the customer-service form in a loop. aufdru2() finds out which service tables exist,
 * opens what is needed and calls einDruck() until that answers false. Each pass resets the shared
 * state, runs the dialog, places the customer table on the chosen record, sets the printout's
 * names and options and hands over to clvmask41(). The parts talk to each other largely through
 * the g<...>() state, so the order of the assignments matters.
 */
#include "sales/aufdru2.h"

#include <string>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/printoutnames.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/kdsuchn.h"
#include "lookup/obsuch1.h"
#include "masters/memozeig.h"
#include "sales/kdformdialog.h"
#include "sales/kdformdruck.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/formfields.h"
#include "state/framestate.h"
#include "state/jobcontext.h"
#include "state/lookup.h"
#include "state/network.h"
#include "state/pickers.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Made anew for each printout. The dialog's callbacks hold it by reference, so it must outlive the
// dialog.
struct Pass {
    std::string persnrsuch = "     ";
    KdFormWerte w;
};

void kundennameZeigen() {
    if (ui::Dialog* d = ui::runningDialog())
        if (ui::Item* name = d->item("kundenname")) name->caption = g<JobContext>().kundenname;
}

// The dialog of one printout; false when it was left or a check cancelled it.
bool dialog(Pass& p, bool mitObjekten) {
    DialogState& ds = g<DialogState>();
    const double hz = g<Workstation>().hz;
    ds.titelzeile = kKdformTitel;
    ds.wnr = "H2902";
    g<Workstation>().w_rahmtext1 = kKdformTitel;
    g<Workstation>().w_rahmtext2 = "";
    ui::GetList gl;
    frameTop(gl);
    gl.text(5, 5, "Kundennummer");
    // The check returns true whatever the lookup finds, so it never holds the user in the field;
    // it only brings the number and the name shown up to date.
    gl.get(5 + hz, 30, ui::anchor(p.persnrsuch, "persnrsuch"), "!!!!!").withValid([&p] {
        kdsuchn(p.persnrsuch, "Q", false);
        kundennameZeigen();
        refreshRunning();
        return true;
    });
    gl.text(5, 45, g<JobContext>().kundenname).id = "kundenname";
    // An object picked before any customer was entered brings its customer.
    kdformFelder(gl, p.w, mitObjekten, 6.5, [&p] {
        const dbf::WorkArea& kunde = dbf::workspace().area(area::PERSDAT);
        p.persnrsuch = xb::padr(fieldText(kunde, "PERSNR"), 5);
        g<JobContext>().kundenname = fieldText(kunde, "ADR1");
        kundennameZeigen();
    });
    // Both tests are needed: a check may set esca although the read itself ended normally.
    return ReadGuiPGDN(gl, kKdformTitel) && !ds.esca;
}

// One printout; false when the run ends after it.
bool einDruck(bool mitObjekten, std::string& antwort) {
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    PickerState& pk = g<PickerState>();
    PrintOptions& o = g<PrintOptions>();
    if (!kdformTabellen("pbrief")) return false;
    // From here to the dialog call the values of the previous pass are replaced, so that no
    // customer, object or text is carried over by them.
    ds.esca = false;
    Pass p;
    s.persnrdf = 0;
    s.nummerdf = 0;
    s.faktart = "K";
    g<LookupState>().foart = "K";
    p.w.kdaufdatum = s.arbdatum;
    g<JobContext>().kundenname = "Eingabe Kundennummer / Suchbegriff" + std::string(30, ' ');
    g<FormFields>().kd_formular = xb::padr("KD-FORM1", 10);
    for (std::string& t : p.w.texte) t = std::string(100, ' ');
    kdformLesen();
    pk.obnrdf = "999";
    if (!dialog(p, mitObjekten)) {
        ds.esca = true;
        return false;
    }
    kdobjektSuchen(p.w, mitObjekten);
    g<FrameState>().obnrex = p.w.obexist;
    kmemopruef(true);
    // The customer is looked up again by number, because the lines below read the table's current
    // record. If it stands at the end, persnrdff becomes 0.
    dbf::WorkArea& kunde = dbf::workspace().select(area::PERSDAT);
    kunde.setOrder(1);
    recordOfNumber(kunde, kCustomerNumber, s.persnrdf);
    // The form's file carries its customer and, where it names one, his object.
    o.dokname1 = o.ctarget = customerPrintoutName(CustomerPrintout::ServiceForm, wholeNumberRounded(s.persnrdf),
                                                  p.w.obexist ? pk.obnrdf : "");
    o.cbetreff = o.ctarget;
    o.persnrdff = kunde.eof() ? 0 : xb::val(fieldText(kunde, "PERSNR")).value;
    kdformSichern();
    // Only the copy in w is trimmed; kd_formular keeps its blanks.
    p.w.rrformname = xb::alltrim(g<FormFields>().kd_formular);
    clvmask41(p.w);
    return nochEineAusgabe(antwort, "H2905");
}

}  // namespace

// With all service tables present the form is printed with objects, with none of them without, and
// a partial set ends here with a message.
void aufdru2() {
    const KdDaten daten = kddaten();
    if (daten == KdDaten::Halb) {
        kdmelde("H2901", "KD-Bausteine nicht installiert");
        return;
    }
    const bool mitObjekten = daten == KdDaten::Vorhanden;
    // Its destructor runs on every return below, also when opening a table fails. The customer
    // table is not in the list.
    struct Ende {
        ~Ende() { zuneu(area::KDBAUST, area::PRINT_LINES, area::PRINT_HEADER, area::KDOBJEKT, area::MONTNAME); }
    } ende;
    dbf::WorkArea& kunden = dbf::workspace().select(area::PERSDAT);
    if (!kunden.used() && !netopen("persdat", "S", 9, static_cast<int>(g<Network>().netdf), g<Folders>().stpfad,
                                   {"persdat", "perskurz", "persdat2", "persplz", "persort", "persadr3", "perstel",
                                    "persnam", "persvor"}))
        return;
    PrintOptions& o = g<PrintOptions>();
    o.drucker1 = o.rdrucker1;
    if (mitObjekten && !kdtabellenOeffnen(true)) return;
    // Selected again, because opening the service tables may have left another area selected.
    dbf::workspace().select(area::PERSDAT);
    std::string antwort = "J";
    // The body is empty because einDruck() does all the work and also asks whether to go on.
    while (einDruck(mitObjekten, antwort)) {
    }
}

}  // namespace veq
