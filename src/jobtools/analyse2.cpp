/*
 * Compares the material, wage and fitting time of a job's offer with those of its invoice, one job
 * after another. `analyse2` repeats `oneComparison` until the user declines or cancels. Both
 * documents use work area 8 in turn: the offer is costed to a small Side record, the area is
 * released, and the invoice is opened and costed by the same rules. The screen then works from the
 * two records alone.
 */
#include "jobtools/analyse2.h"

#include <cmath>

#include "common/dialogkit.h"
#include "common/docnumbers.h"
#include "common/format.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "editor/vorerf1.h"
#include "jobs/jobtexts.h"
#include "jobtools/analyse3.h"
#include "jobtools/analysisview.h"
#include "jobtools/repricing.h"
#include "lookup/numsuch.h"
#include "masters/groupwrite.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

const char* const kOfferInvoiceTitle = "Vergleich eines Angebotes mit der dazugehörenden Rechnung";

// Cuts and does not round, so 59.9 minutes appear as 59.
std::string whole(double v) { return xb::alltrim(xb::str(std::trunc(v), 12, 0)); }
std::string hoursText(const FittingTime& t) { return whole(t.hours) + " h   " + whole(t.minutes) + " m"; }

// The job of the offer, its offer open in area 8; false when the user ended.
bool comparedJobDialog() {
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    DocumentContext& dc = g<DocumentContext>();
    // Set again in each round, because `oneComparison` leaves the kind at "R" after it has gone on
    // to the invoice.
    dc.vor = "A";
    ds.wnr = dc.wnr0;
    bool checked = false;
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Auftragsnummer");
    gl.get(10 + g<Workstation>().hz, 30, ui::anchor(s.nummerdf, "nummerdf"), "99999").withValid([&checked] { return repricing::checkJobField(checked); });
    frameButtons(gl);
    ds.esca = false;
    if (!ReadGui(gl, kOfferInvoiceTitle) || ds.esca) return false;
    // A number confirmed before its check ran (or still 0) is checked, or chosen, now.
    if (checked && repricing::documentOfJob(s.nummerdf)) return true;
    return numsuch(s.nummerdf).picked() && repricing::documentOfJob(s.nummerdf);
}

// Costs whichever document is open in area 8. Offer and invoice both go through here, which keeps
// the rules alike; otherwise the differences would mean nothing.
CostingSums costed(const std::string& ausschluss) {
    CostingRules rules;
    rules.ausschluss = ausschluss;
    rules.lkfiko = g<FirmSettings>().lkfiko;
    return anamask1(dbf::workspace().select(area::DOCUMENT), rules);
}

// The job's invoice shared in area 8 (with its line index where it has one). Absent:
// the file is missing; false: it is there but could not be opened.
enum class Invoice { Open, Absent, Refused };
Invoice openInvoice(double job) {
    uvsuch("R");
    const std::string& folder = g<Session>().uverz;
    const std::string stem = dokumentname("R", job);
    // Looking for the file first separates an invoice that was not yet written, which is a normal
    // case with its own notice, from one that cannot be opened.
    if (!os::isFile(netpath(stem, folder) + ".DBF")) return Invoice::Absent;
    std::vector<std::string> indexes;
    // Without an index file the list stays empty and the table is opened with 0 indexes.
    if (os::isFile(netpath(stem, folder) + ".NTX")) indexes.push_back(stem);
    dbf::workspace().select(area::DOCUMENT);
    return netopen(stem, "S", static_cast<int>(indexes.size()), g<Network>().netdf, folder, indexes, "H")
               ? Invoice::Open
               : Invoice::Refused;
}

// Holds the results apart from the table, so that they remain after the area has passed to the
// other document.
struct Side {
    double mat = 0, lohn = 0, minutes = 0;
};
// The wage is the sum of both wage totals, `lohnsumme` and `slohnsumme`.
Side sideOf(const CostingSums& s) { return {s.matsumme, s.lohnsumme + s.slohnsumme, s.fittingMinutes()}; }

// The comparison (or, without an invoice, the notice that there is none); false when
// cancelled.
bool comparisonScreen(double job, const Side& offer, const Side* invoice) {
    DialogState& ds = g<DialogState>();
    ds.esca = false;
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Auftragsnummer");
    gl.text(10, 25, wholeNumberRounded(job));
    if (!invoice) {
        gl.text(12, 40, "Rechnungsdatei noch nicht erstellt").withId("fehlt");
    } else {
        gl.text(12, 5, "Vergleich der Lohn- und Materialkosten bei Angebot und Rechnung");
        gl.text(14, 5, std::string(27, ' ') + "A N G E B O T         R E C H N U N G           D I F F E R E N Z   ");
        // Builds the three cells of a row with ids from one stem: "mat" gives "mata", "matr" and
        // "matd".
        auto row = [&gl](double r, const char* label, const char* id, const std::string& a, const std::string& b,
                         const std::string& d) {
            gl.text(r, 5, label);
            gl.text(r, 20, a).withId(std::string(id) + "a");
            gl.text(r, 40, b).withId(std::string(id) + "r");
            gl.text(r, 60, d).withId(std::string(id) + "d");
        };
        row(16, "Mat.-anteil :", "mat", analysisAmount(offer.mat), analysisAmount(invoice->mat),
            analysisAmount(invoice->mat - offer.mat));
        row(18, "Lohnanteil  :", "lohn", analysisAmount(offer.lohn), analysisAmount(invoice->lohn),
            analysisAmount(invoice->lohn - offer.lohn));
        row(20, "Montagezeit :", "zeit", hoursText(fittingTime(offer.minutes)), hoursText(fittingTime(invoice->minutes)),
            hoursText(fittingDifference(invoice->minutes, offer.minutes)));
    }
    frameButtons(gl);
    ui::ReadOptions o = dialogOptions();
    o.handler = jobNote(job);
    return ui::read(gl, kOfferInvoiceTitle, std::move(o)) && !ds.esca;
}

bool anotherComparison(std::string& antwort) {
    g<DialogState>().wnr = g<DocumentContext>().wnr1 + "    ";
    return jnQuestion(antwort, "Noch eine Analyse J/N", 28, 60, "Vergleich Angebot -  Rechnung") &&
           !g<DialogState>().esca;
}

// One comparison; false when the user ended the procedure.
bool oneComparison(std::string& antwort) {
    Session& s = g<Session>();
    DocumentContext& dc = g<DocumentContext>();
    if (!comparedJobDialog()) return false;
    const double job = s.nummerdf;
    dbf::WorkArea& vordat = dbf::workspace().area(area::VORDAT);
    vordat.setOrder(1);
    if (recordOfNumber(vordat, kJobNumber, job)) {
        const std::string waehrung = xb::alltrim(lineText(vordat, "WAEHRUNG"));
        // A blank currency on the job leaves the session's as it was.
        if (!waehrung.empty()) s.waehrungdf = waehrung;
    }
    // The offer has to be costed before its area is given up for the invoice below.
    const Side offer = sideOf(costed(dc.ausschluss));
    dc.vor = "R";
    aufzu(area::DOCUMENT);
    const Invoice invoice = openInvoice(job);
    // An invoice that is there but cannot be opened ends the whole procedure; a missing one goes
    // on to the screen with its notice.
    if (invoice == Invoice::Refused) return false;
    Side billed;
    if (invoice == Invoice::Open) billed = sideOf(costed(dc.ausschluss));
    if (!comparisonScreen(job, offer, invoice == Invoice::Open ? &billed : nullptr)) return false;
    return anotherComparison(antwort);
}

}  // namespace

FittingTime fittingTime(double minutes) {
    FittingTime t;
    splitMinutes(minutes, t.hours, t.minutes);
    return t;
}

// An invoice of 100 minutes against an offer of 190 gives -90, split into -1 h and -30 m and shown
// as "-1 h 30 m". Against 130 it gives 0 h and -30 m; there the minutes keep the sign, as the
// hours cannot carry it.
FittingTime fittingDifference(double invoiceMinutes, double offerMinutes) {
    FittingTime d = fittingTime(invoiceMinutes - offerMinutes);
    if (d.hours < 0) d.minutes = -d.minutes;
    return d;
}

void analyse2() {
    DocumentContext& dc = g<DocumentContext>();
    Workstation& w = g<Workstation>();
    Session& s = g<Session>();
    DialogState& ds = g<DialogState>();
    // Set once for the whole run; `costed` gets this list for both documents in each round.
    dc.ausschluss = repricing::nonArticleList();
    w.w_rahmtext1 = "Vergleich eines Angebotes mit der dazugehörenden Rechnung ohne Zuschlag,";
    w.w_rahmtext2 = "Kupfer, Insgemeinkosten und Projektkosten ";
    // Proposes the job of the last action, or 0 when there is none.
    s.nummerdf = dc.num ? dc.numdf : 0;
    std::string antwort = "J";
    while (antwort == "J") {
        if (!oneComparison(antwort)) {
            ds.esca = true;
            return;
        }
    }
    // Reached only after "Noch eine Analyse" was declined. A cancelled run returns above and
    // leaves the earlier proposal untouched.
    dc.numdf = s.nummerdf;
    dc.num = true;
}

}  // namespace veq
