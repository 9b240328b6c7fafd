/*
 * Asks for a job, has its invoice built from the job list with the measured quantities, and then
 * opens that invoice in the editor. The dialog fills `nummerdf`, `mark2` and `lfdnrdf`, which the
 * read-in picks up from the shared state. `massneu` decides between the read-in over all
 * measurements and the one for a single measurement number; it is changed here only for the
 * duration of the run.
 */
#include "jobs/auflese.h"

#include <string>

#include "common/dialogkit.h"
#include "common/docnumbers.h"
#include "common/nbox.h"
#include "data/readgui.h"
#include "jobs/aufmark1.h"
#include "jobs/vorsuch.h"
#include "lookup/numsuch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/jobcontext.h"
#include "state/network.h"
#include "state/session.h"
#include "ui/anchor.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

bool readInDialog(bool numbered) {
    DocumentContext& doc = g<DocumentContext>();
    JobContext& job = g<JobContext>();
    ui::GetList gl;
    frameTop(gl);
    gl.text(3, 5, "Auftrag");
    gl.get(3, 30, ui::anchor(g<Session>().nummerdf, "nummerdf"), "99999").withValid([] {
        const JobPick pick = numsuch(g<Session>().nummerdf);
        refreshRunning();
        return pick.fieldAccepts();
    });
    gl.get(3, 50, ui::anchor(job.kundenname, "kundenname")).withReadOnly();
    gl.text(4.5, 5, "Nur Sätze mit Aufmaß J/N");
    gl.get(4.5, 30, ui::anchor(doc.mark2, "mark2"), "!").withValid(oneOf(doc.mark2, "JN"));
    if (numbered) {
        gl.text(6, 5, "Aufmaßnummer");
        gl.get(6, 30, ui::anchor(job.lfdnrdf, "lfdnrdf"), "XX");
    }
    frameButtons(gl);
    return ReadGui(gl, g<DialogState>().titelzeile) && !g<DialogState>().esca;
}

}  // namespace

bool auflese() {
    DocumentContext& doc = g<DocumentContext>();
    DialogState& d = g<DialogState>();
    Session& s = g<Session>();
    JobContext& job = g<JobContext>();
    Network& net = g<Network>();
    net.massneu = g<FirmSettings>().massneu1;
    d.esca = false;
    s.nummerdf = doc.num ? doc.numdf : 0;
    uvsuch(doc.vor1);
    d.wnr = doc.wnr0 + std::string(5, ' ');
    job.kundenname = std::string(30, ' ');
    d.titelzeile = "Auftrag eingeben   ";
    const bool numbered = net.massneu;
    // Without numbered measurements the number field is not shown and "99", meaning all
    // measurements, stands.
    job.lfdnrdf = numbered ? "01" : "99";

    const bool confirmed = readInDialog(numbered);
    if (confirmed) {
        doc.numdf = s.nummerdf;
        doc.num = true;
        // Entering "99" in the number field switches to the sum over all numbers: `massneu` goes
        // off, and aufmark1 runs instead of aaufmark1.
        if (xb::rtrim(job.lfdnrdf) == "99") net.massneu = false;
        const bool read = net.massneu ? aaufmark1() : aufmark1();
        // After a refused read-in the editor is not opened; control goes on to the reset below.
        if (read) {
            doc.text1 = "Rechnung";
            endemsg();
            doc.fcopy = true;
            doc.vor = "R";
            job.vordf = s.nummerdf;
            vorsuch();
        }
    }
    // Undoes the switch made for "99"; it also runs after a cancelled dialog.
    net.massneu = g<FirmSettings>().massneu1;
    return true;
}

}  // namespace veq
