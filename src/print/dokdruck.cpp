/*
 * Drives a printout through state shared by way of g<>(): printDocuments puts the kind's frame,
 * folder, letter and proposed job there, and the steps' dialogs and print find them. documentPass
 * turns dialog answers into the PassVars of a walk, and balanceToTarget then amends such a
 * PassVars. The kind's values have to be in place before settings() runs, and settings() before
 * the first dialogs().
 */
#include "print/dokdruck.h"

#include <optional>

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "print/anmaske1.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/framestate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "xb/text.h"

namespace veq {

void printDocuments(const PrintoutKind& kind, PrintoutSteps& steps) {
    DialogState& ds = g<DialogState>();
    DocumentContext& d = g<DocumentContext>();
    ds.esca = false;
    g<Workstation>().w_rahmtext1 = kind.frame1;
    g<Workstation>().w_rahmtext2 = kind.frame2;
    g<Session>().uverz = g<Folders>().*kind.folder;
    if (kind.hproc) d.hproc = kind.hproc;
    d.vor = kind.vor;
    // Lives until the function returns, so it spans settings and each document of the loop,
    // whichever return is taken.
    const PrintOptionsGuard guard;
    std::optional<DetailKey> f9;
    if (kind.customerKey) f9.emplace();
    if (!steps.settings()) return;
    g<Session>().nummerdf = 0;
    if (kind.demoJob != 0 && xb::upper(g<FrameState>().kundenfirma) == "T") g<Session>().nummerdf = kind.demoJob;
    // Comes last so that a job handed over in numdf wins over both 0 and the demonstration job.
    if (d.num) g<Session>().nummerdf = d.numdf;
    std::string antwort = "J";
    while (antwort == "J") {
        // A false from dialogs() skips print(), yet the document area is still closed before go is
        // tested.
        const bool go = steps.dialogs() && steps.print();
        zuneu(area::DOCUMENT);
        if (!go) return;
        // A printout called from the editor prints that one document.
        if (d.isaufcopy) {
            antwort = "N";
        } else {
            ds.wnr = kind.questionHelp;
            if (!askAgain(antwort, kind.question, 3 + g<Workstation>().hz, kind.questionColumn, kind.questionTitle)) {
                ds.esca = true;
                return;
            }
        }
    }
    d.num = false;
    g<FrameState>().mfilter = "N";
}

PassVars documentPass(const char* vor, const DocumentOptions& o) {
    PassVars c = walkInput();
    // A print pass, not an analysis.
    c.vvar = "DR";
    c.kurz = o.kurz, c.lz = o.lz, c.oart = o.oart, c.mitlang = o.mitlang, c.seite1 = o.seite1;
    c.mfilter = g<FrameState>().mfilter = o.mfilter;
    c.mitust = o.mitust, c.ustzdf = o.ustzdf;
    c.skzeige = o.skzeige;
    c.sk1 = o.terms.sk1, c.sk2 = o.terms.sk2;
    c.skdat1 = o.terms.skdat1, c.skdat2 = o.terms.skdat2, c.fdat = o.terms.fdat;
    c.skminddf = o.skminddf;
    // Without a value here, c keeps the skgesamt that walkInput supplied.
    if (o.skgesamt) c.skgesamt = *o.skgesamt;
    // Only an offer's header carries a validity date: no other kind's may inherit one.
    c.al_skdat2 = o.validity;
    c.vor = vor;
    c.pheader = true;
    return c;
}

bool balanceToTarget(double sumsatz, PassVars& c) {
    // A sum of 0 means no target was set: nothing is checked, and the caller goes on.
    if (sumsatz == 0) return true;
    const Balancing b = anmaske30("xx", c);
    if (!b.vzielsumme) return false;
    c.m_diff = b.m_diff;
    c.sdopp = 2;
    return true;
}

}  // namespace veq
