/*
 * Makes one document kind of a job out of another, opens the result in the editor and prints it on
 * request. The source kind and job come from the menu dialog or from the editor's conversion; both
 * end up in one CopyRequest for COPYUP. Until the copy is done `vor` names the source and `vor1`
 * the target; afterwards `vor` takes the target kind, which the opener and the editor then work
 * on. `uverz` goes with the latest uvsuch call, so the order of those calls and the reads of
 * `uverz` matters.
 */
#include "jobs/aufcopy.h"

#include <map>

#include "common/dialogkit.h"
#include "common/docnumbers.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "editor/requests.h"
#include "editor/vorerf1.h"
#include "editor/helpids.h"
#include "editor/vormaske.h"
#include "jobs/copyup.h"
#include "jobs/jobvalues.h"
#include "jobs/vorgang.h"
#include "lookup/numsuch.h"
#include "print/walkroutines.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/framestate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string digits(double job) { return dokumentname("", job); }

// The dialog of the menu copies; answers whether it was confirmed with a job checked.
bool copyDialog(bool minutesRow) {
    DocumentContext& doc = g<DocumentContext>();
    Session& s = g<Session>();
    DialogState& d = g<DialogState>();
    d.wnr = "H1110";
    ui::GetList gl;
    frameTop(gl);
    double row = 10;
    const std::string target = xb::alltrim(doc.vor1);
    // Only invoices and bills of quantities let the user choose the source kind; for other targets
    // `vor` stays as it was set before the dialog.
    if (target == "R" || target == "L") {
        const bool fromInvoice = target == "L";
        gl.text(row, 5, fromInvoice ? "Einkopieren aus V/A/R" : "Einkopieren aus V/A");
        gl.get(row, 30, ui::anchor(doc.vor, "vor"), "!").withValid(oneOf(doc.vor, fromInvoice ? "AVR" : "AV"));
    }
    // The row advances even when no source kind was shown, which keeps the job field at the same
    // place for all target kinds.
    row += 1.5;
    if (minutesRow) {
        gl.text(row, 5, "Minuten einbeziehen J/N");
        gl.get(row, 30, ui::anchor(g<FirmSettings>().minschalter, "minschalter"), "!")
            .withValid(oneOf(g<FirmSettings>().minschalter, "JN"));
        row += 1.5;
    }
    gl.text(row, 5, "Einzukopierender Auftrag");
    gl.get(row, 30, ui::anchor(s.nummerdf, "nummerdf"), "99999").withValid([] {
        const JobPick pick = numsuch(g<Session>().nummerdf);
        refreshRunning();
        return pick.fieldAccepts();
    });
    frameButtons(gl);
    return ReadGui1(gl, "Kopiervorgang") && !d.esca;
}

// A credit note credits the lines it copies: the deduction lines of the partial invoices
// a final invoice carries (RESTZAHLUNG, as the print walk reads them) stay behind, or its
// printout would take the payments on account off the credit again. Marked deleted as
// one change; the opening of the document packs them away.
void ohneAbschlagszeilen(dbf::WorkArea& doc) {
    const dbf::TableChange change(doc);
    for (doc.goTop(); !doc.eof(); doc.skip())
        if (isKey(fieldText(doc, "ARTSCH"), "RESTZAHLUNG")) doc.deleteRecord();
}

}  // namespace

void printKind(const std::string& kind) {
    static const std::map<std::string, std::string> printouts = {
        {"A", "angebot"}, {"R", "rechnung"}, {"L", "lv"}, {"G", "gut"}};
    // A kind that is neither "V" nor in the map prints nothing and raises no message.
    const std::string k = xb::alltrim(kind);
    if (k == "V") {
        vorgang();
        return;
    }
    auto it = printouts.find(k);
    if (it != printouts.end()) callAction(it->second);
}

bool aufcopy(const std::optional<EditorConversion>& fromEditor) {
    DocumentContext& doc = g<DocumentContext>();
    Session& s = g<Session>();
    DialogState& d = g<DialogState>();
    Workstation& w = g<Workstation>();
    // Set for the whole run; each way out below has to clear it again.
    doc.isaufcopy = true;
    d.esca = false;
    s.nummerdf = doc.num ? doc.numdf : 0;

    uvsuch(doc.vor1);
    CopyRequest r;
    r.vor1 = xb::alltrim(doc.vor1);
    // The target folder is kept now, because the uvsuch call for the source kind further down
    // changes `uverz`.
    r.neupfad1 = s.uverz;
    w.w_rahmtext1 = "Einkopieren aus der Vorgangsdatei";
    w.w_rahmtext2 = "in den aktuellen Auftrag";
    // The editor names its own document; a flag of an earlier conversion never counts.
    if (fromEditor) {
        doc.vor = fromEditor->source;
        s.nummerdf = fromEditor->job;
        r.datesJob = fromEditor->datesJob;
        if (fromEditor->source == "A") w.w_rahmtext1 = "Einkopieren aus der Angebotssdatei";
    }
    doc.vortorech = doc.antorech = false;
    g<FrameState>().xcopex = false;

    const bool minutesRow = xb::alltrim(g<FirmSettings>().minschalter).empty();
    // A blank switch means the question is still open: the dialog offers it with "J" filled in,
    // and an editor conversion, which shows no dialog, goes ahead with "J".
    if (minutesRow) g<FirmSettings>().minschalter = "J";
    if (!fromEditor && !copyDialog(minutesRow)) {
        d.esca = false;
        doc.mark2 = "N";
        doc.isaufcopy = false;
        return true;
    }
    doc.mark2 = "N";

    // Called only here because the dialog may have changed `vor`. For source "A", target "R" and
    // job 12345, `datei3` becomes the source folder plus "A12345" and `dateiz` becomes "R12345".
    uvsuch(doc.vor);
    r.job = s.nummerdf;
    r.vor = xb::alltrim(doc.vor);
    r.datei3 = s.uverz + r.vor + digits(r.job);
    r.dateiz = r.vor1 + digits(r.job);

    dbf::WorkArea& vordat = dbf::workspace().area(area::VORDAT);
    if (vordat.used()) {
        // The search by job number needs order 1. If the job is not found, no job values are taken
        // over, but the copy is still tried.
        vordat.setOrder(1);
        if (recordOfNumber(vordat, kJobNumber, r.job)) takeJobValues(jobValues(doc.pminfiko, true, true));
    }
    if (!COPYUP(r)) {
        doc.isaufcopy = false;
        return true;
    }
    if (r.vor1 == "G") ohneAbschlagszeilen(dbf::workspace().area(area::DOCUMENT));

    doc.kor = true;
    vortitel();
    doc.vor = r.vor1;
    // Back to the target's folder before vorerf1 opens the new document; without this `uverz`
    // would still belong to the source kind.
    uvsuch(doc.vor);
    vorerf1();
    if (d.esca) {
        doc.isaufcopy = false;
        return true;
    }
    dbf::WorkArea& opened = selectArea(area::DOCUMENT);
    doc.dateialt = !opened.hasField("NPREIS");
    g<FrameState>().xdurchlauf = true;
    minutesRule(opened);

    // Cleared right before the editor starts, so that only a print key pressed in this session
    // leads to a printout.
    doc.adruck = false;
    editorHelpIds();
    vormaske(area::DOCUMENT);
    aufzu(area::MEASUREMENT);
    if (doc.adruck) {
        // The printout takes its job from `numdf` without asking, so both values must be set
        // before printKind. They are set again below for the path without a printout.
        doc.num = true;
        doc.numdf = s.nummerdf;
        printKind(r.vor1);
    }
    doc.numdf = s.nummerdf;
    doc.num = true;
    doc.isaufcopy = false;
    return true;
}

}  // namespace veq
