/*
 * Runs a loop that deletes one supplier per pass until the user cancels, answers N to another
 * round, or a record lock is not held. Each pass goes from the key entry, which leaves the number
 * in the session's `persnrdf`, through the confirmation and the search for references to the short
 * code, to the deletion under a lock. Step::Next leads to the question about another deletion,
 * Step::End skips it and leaves. The passes work on LIEFDAT, which must be opened before the first
 * one.
 */
#include "masters/liefdel.h"

#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "masters/masterentry.h"
#include "masters/masterkit.h"
#include "masters/sharedtable.h"
#include "masters/supplierrefs.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

const std::string kSupplierDeleteTitle = "Löschung eines Lieferers";

std::string supplierLine(const dbf::WorkArea& lief) {
    return xb::alltrim(lief.fieldGet("ADR1").text()) + "  " + xb::alltrim(lief.fieldGet("ADR2").text()) + "  " +
           xb::alltrim(lief.fieldGet("ORT").text());
}

Step deleteSupplier() {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H0620";
    g<DocumentContext>().wnr1 = "H0623";
    g<LookupState>().foart = "L";
    ds.titelzeile = kSupplierDeleteTitle;
    // Cleared so that a number left by an earlier supplier is not taken for this one; 0 after the
    // entry counts as not found.
    g<Session>().persnrdf = 0;
    std::string persnrsuch(5, ' ');
    if (keyEntry(persnrsuch, {"Eingabe Lieferernummer", "Eingabe Lieferernummer/Suchbegriff", 10, false}) !=
        KeyEntry::Confirmed)
        return Step::End;
    dbf::WorkArea& lief = dbf::workspace().select(area::LIEFDAT);
    lief.setOrder(1);
    const double number = g<Session>().persnrdf;
    if (number == 0 || !recordOfNumber(lief, kSupplierNumber, number)) {
        ds.wnr = "H0624";
        nbox(g<Messages>().wz, "H0624", 1, {"Lieferernummer nicht vorhanden"});
        return Step::Next;
    }
    const std::string ganzzeile = supplierLine(lief);
    // Every supplier is asked afresh: a J taken over from the one before would delete on
    // a single key.
    std::string antwort2 = "N";
    ds.wnr = "H0621";
    // Leaving the question ends the whole action, while an N only ends this supplier and still
    // offers the next.
    if (!deletionConfirmed("Lieferernummer", xb::alltrim(lief.fieldGet("PERSNR").text()), ganzzeile,
                           "Soll dieser Lieferersatz gelöscht werden J/N", antwort2))
        return Step::End;
    if (antwort2 != "J") return Step::Next;
    const SupplierReferences refs = supplierReferences(lief.fieldGet("LI").text());
    // The reference search may have moved the selection or the record, so area, order and supplier
    // are set up again before anything is deleted. A supplier no longer found ends the pass
    // without a message.
    dbf::workspace().select(area::LIEFDAT);
    lief.setOrder(1);
    if (!recordOfNumber(lief, kSupplierNumber, number)) return Step::Next;
    // Tested before any(), so a table that could not be read refuses the deletion even when no
    // reference turned up elsewhere.
    if (!refs.unreadable.empty()) {
        // Articles that can't be seen may still carry the code: they would be orphaned.
        ds.wnr = "H0625";
        nbox(g<Messages>().wz1, "H0625", 2, {"Lieferer " + ganzzeile, "Löschung abgelehnt - " + refs.reason()});
        return Step::Next;
    }
    if (refs.any()) {
        const std::string li = lief.fieldGet("LI").text();
        // Asked a second time only for the wording of the message; the first result has already
        // decided the refusal.
        const SupplierReferences counted = supplierReferences(li, ReferenceReach::Counted);
        dbf::workspace().select(area::LIEFDAT);
        std::vector<std::string> lines{
            "Lieferer " + ganzzeile,
            "Löschung abgelehnt - das Kürzel " + xb::alltrim(li) + " ist noch vergeben an: " + counted.reason(),
            "Erst die Artikel herausnehmen: ~Stammdaten > ~Artikel > ~Herausnahme Liefersortiment"};
        if (const std::string missed = refs.missTold(li); !missed.empty()) lines.push_back(missed);
        ds.wnr = "H0625";
        nbox(g<Messages>().wz1, "H0625", static_cast<int>(lines.size()), lines);
        return Step::Next;
    }
    // Lives until the function returns and so spans the deletion.
    const RecordLock lock;
    if (!lock.held()) return Step::End;
    lief.deleteRecord();
    return Step::Next;
}

}  // namespace

void liefdel() {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    RunState& run = g<RunState>();
    // The destructor resets `parentproc` on every way out, including the early return when the
    // table does not open.
    struct AtEnd {
        ~AtEnd() { g<RunState>().parentproc = 0; }
    } atEnd;
    run.parentproc = 1;
    w.w_rahmtext1 = "Löschen von Liefererstammdaten";
    w.w_rahmtext2.clear();
    g<Session>().faktart = "L";
    if (!sharedTable(area::LIEFDAT, "LIEFDAT", g<Folders>().stpfad,
                     {"LIEFDAT", "LIEFKURZ", "LIEFDAT2", "LKZ", "LIEFORT", "LIEFADR1", "LIEFTEL"}, "H"))
        return;
    g<FrameState>().bridge2 = false;
    std::string antwort = "J";
    while (antwort == "J" && deleteSupplier() == Step::Next) {
        ds.wnr = "H0623";
        ds.titelzeile = kSupplierDeleteTitle;
        if (!askAgain(antwort, "Noch eine Löschung J/N", 3 + w.hz, 29, ds.titelzeile)) break;
    }
}

}  // namespace veq
