#include "jobs/eposdel.h"

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/vorerf1.h"
#include "editor/vornum.h"
#include "jobs/aufsuch.h"
#include "lookup/numsuch.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/jobcontext.h"
#include "state/messages.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kDeleteEntryLinesTitle = "Löschung aller Eingabepositionen (EPOS)";

bool jobDialog(double& picked) {
    g<DialogState>().wnr = g<DocumentContext>().wnr0;
    ui::GetList gl;
    standardFrame(gl, kDeleteEntryLinesTitle, " ", g<Workstation>().w_rahmtext3, 2);
    gl.text(10, 5, "Eingabe der Auftragsnummer");
    gl.get(10, 33, ui::anchor(g<Session>().nummerdf, "nummerdf"), "99999").withValid([&picked] {
        const JobPick pick = numsuch(g<Session>().nummerdf);
        picked = pick.picked() ? g<Session>().nummerdf : -1;
        return pick.fieldAccepts();
    });
    frameButtons(gl);
    return ReadGui(gl, std::string(kDeleteEntryLinesTitle) + "    ") && !g<DialogState>().esca;
}

}  // namespace

void eposdel() {
    DocumentContext& doc = g<DocumentContext>();
    DialogState& d = g<DialogState>();
    Session& s = g<Session>();
    Workstation& w = g<Workstation>();
    d.esca = false;
    w.w_rahmtext1 = kDeleteEntryLinesTitle;
    w.w_rahmtext2 = " ";
    vortit2();
    s.nummerdf = doc.num ? doc.numdf : 0;

    double picked = -1;
    if (!jobDialog(picked)) {
        d.esca = true;
        return;
    }
    if (s.nummerdf == 0) {
        aufsuch();
        if (d.esca) return;
        picked = s.nummerdf;
    }
    // Only the job's own document: a number confirmed without its check is checked now,
    // and a job whose document is not there changes nothing.
    if (picked != s.nummerdf && !numsuch(s.nummerdf).picked()) {
        d.esca = true;
        return;
    }
    dbf::WorkArea& document = selectArea(area::DOCUMENT);
    const std::string expected = xb::upper(dokumentname(doc.vor, s.nummerdf));
    if (!document.used() || xb::upper(document.alias()) != expected) {
        d.esca = true;
        return;
    }
    for (document.goTop(); !document.eof(); document.skip()) document.fieldPut("EPOS", xb::Value(std::string(7, ' ')));
    document.commit();
    document.goTop();
    doc.numdf = s.nummerdf;
    doc.num = true;
    d.wnr = doc.wnr1 + "   ";
    nbox(g<Messages>().wz, d.wnr, 1, {"Löschung aller Positionsnummer wurde durchgeführt     "});
}

}  // namespace veq
