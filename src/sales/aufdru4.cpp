#include "sales/aufdru4.h"

#include <array>
#include <string>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/numsuch.h"
#include "common/printoutnames.h"
#include "sales/kdformdialog.h"
#include "sales/kdformdruck.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/formfields.h"
#include "state/jobcontext.h"
#include "state/lookup.h"
#include "state/pickers.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// What stays from pass to pass: the form, the text lines and the answer.
struct Lauf {
    std::array<std::string, 5> texte;
    std::string antwort = "J";
    bool mitObjekten = false;
};

// The dialog of one printout; false when it was left or a check cancelled it.
bool dialog(KdFormWerte& w, bool mitObjekten) {
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    const double hz = g<Workstation>().hz;
    ds.titelzeile = kKdformTitel;
    ds.wnr = "H2910";
    g<DocumentContext>().wnr7 = "H2912";
    ui::GetList gl;
    frameTop(gl);
    gl.text(5, 5, "Auftrags-Nummer");
    // A job that can't be taken sets `esca`: the dialog goes on, its OK then ends the run.
    gl.get(5 + hz, 30, ui::anchor(s.nummerdf, "nummerdf", 0), "99999").withValid([] {
        const double kunde = g<Session>().persnrdf;
        numsuch(g<Session>().nummerdf);
        // The object number belongs to the customer of the job last taken.
        if (g<Session>().persnrdf != kunde) g<PickerState>().obnrdf = "999";
        if (ui::Dialog* d = ui::runningDialog())
            if (ui::Item* name = d->item("kundenname")) name->caption = g<JobContext>().kundenname;
        refreshRunning();
        return true;
    });
    gl.text(5, 45, g<JobContext>().kundenname).id = "kundenname";
    kdformFelder(gl, w, mitObjekten, 6.5, {});
    return ReadGuiPGDN(gl, kKdformTitel) && !ds.esca;
}

// One printout; false when the run ends after it.
bool einDruck(Lauf& lauf) {
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    PickerState& pk = g<PickerState>();
    PrintOptions& o = g<PrintOptions>();
    KdFormWerte w;
    w.kdaufdatum = s.arbdatum;
    w.texte = lauf.texte;
    if (!kdformTabellen("pdruck")) return false;
    kdformLesen();
    ds.esca = false;
    pk.obnrdf = "999";
    s.persnrdf = 0;
    s.nummerdf = 0;
    g<JobContext>().kundenname = "Suche mit 0" + std::string(50, ' ');
    const bool bestaetigt = dialog(w, lauf.mitObjekten);
    lauf.texte = w.texte;
    if (!bestaetigt) {
        ds.esca = true;
        return false;
    }
    dbf::WorkArea& kunde = dbf::workspace().select(area::PERSDAT);
    kunde.setOrder(1);
    recordOfNumber(kunde, kCustomerNumber, s.persnrdf);
    kdobjektSuchen(w, lauf.mitObjekten);
    dbf::workspace().select(area::PERSDAT);
    // The printout is named by its job, the mail's subject by job and working date.
    o.dokname1 = o.ctarget = jobPrintoutName(JobPrintout::ServiceJob, wholeNumberRounded(s.nummerdf));
    o.cbetreff = "KD-Auftrag " + wholeNumberRounded(s.nummerdf) + " vom: " + xb::dtoc(s.arbdatum);
    o.persnrdff = kunde.eof() ? 0 : xb::val(fieldText(kunde, "PERSNR")).value;
    kdformSichern();
    w.rrformname = xb::alltrim(g<FormFields>().kd_formular);
    clvmask1(w, s.nummerdf);
    return nochEineAusgabe(lauf.antwort, "H2915");
}

}  // namespace

void aufdru4() {
    const KdDaten daten = kddaten();
    if (daten == KdDaten::Halb) {
        kdmelde("H2911", "KD-Bausteine nicht installiert");
        return;
    }
    struct Ende {
        ~Ende() { zuneu(area::KDBAUST, area::PRINT_LINES, area::PRINT_HEADER); }
    } ende;
    Lauf lauf;
    lauf.mitObjekten = daten == KdDaten::Vorhanden;
    lauf.texte.fill(std::string(100, ' '));
    g<Workstation>().w_rahmtext1 = kKdformTitel;
    g<Workstation>().w_rahmtext2 = "";
    g<DocumentContext>().vor = "V";
    g<FormFields>().kd_formular = xb::padr("KD-FORM1", 10);
    g<LookupState>().foart = "K";
    g<PrintOptions>().durchlauf = 1;
    if (lauf.mitObjekten && !kdtabellenOeffnen(false)) return;
    dbf::workspace().select(area::PERSDAT).setOrder(1);
    while (einDruck(lauf)) {
    }
}

}  // namespace veq
