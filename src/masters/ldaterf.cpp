/*
 * Enters and corrects supplier master records in a loop of passes. Each pass proposes a free
 * number, opens the supplier entered or claims a new record, loads the fields into a
 * `SupplierEntry`, runs the dialog on these copies and writes them back once it is confirmed. A
 * cancelled dialog restores the existing record or deletes the new one. `ldaterf` prepares the
 * shared state and the tables first, then repeats passes according to the `EntryPass` each one
 * returns.
 */
#include "masters/ldaterf.h"

#include <optional>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/newpersonnumber.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "masters/masterentry.h"
#include "masters/postcodes.h"
#include "masters/sharedtable.h"
#include "masters/supplierdialog.h"
#include "os/filetools.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/jobcontext.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

const std::string kSupplierEntryTitle = "Erfassung und Korrektur von Liefererstammdaten";
const std::vector<std::string> kSupplierIndexes = {"LIEFDAT", "LIEFKURZ", "LIEFDAT2", "LKZ",
                                                   "LIEFORT", "LIEFADR1", "LIEFTEL"};

// The proposal of the supplier's key entry, as the customer's (masters/pdaterf.cpp).
std::optional<std::string> startSupplierPass(dbf::WorkArea& lief) {
    // Has three outcomes: nothing ends the entry, five blanks mean that no number is free but an
    // existing supplier can still be entered, and otherwise the proposed number comes back as
    // field text.
    DialogState& ds = g<DialogState>();
    ds.wnr = "H0600";
    g<DocumentContext>().wnr1 = "H0603";
    g<JobContext>().kurznamedf.clear();
    g<LookupState>().foart = "L";
    ds.titelzeile = kSupplierEntryTitle;
    lief.setOrder(1);
    // A number a deleted supplier's notes or printouts carry is not given again.
    const std::optional<double> next = nextFreeNumber(lief, freeForNewSupplier());
    if (!next) return std::nullopt;
    g<Session>().persnrdf = *next;
    if (*next == 0) {
        nbox(g<Messages>().wz, ds.wnr, 1, {"Keine freie Lieferernummer"});
        return std::string(5, ' ');
    }
    return numberField(*next);
}

EntryPass onePass(SupplierEntry& e, bool oneOnly, std::string& antwort) {
    dbf::Workspace& ws = dbf::workspace();
    DialogState& ds = g<DialogState>();
    Session& ses = g<Session>();
    dbf::WorkArea& lief = ws.select(area::LIEFDAT);
    const std::optional<std::string> proposed = startSupplierPass(lief);
    if (!proposed) return EntryPass::End;
    const std::string& proposal = *proposed;
    std::string persnrsuch = proposal, typed;
    if (keyEntry(persnrsuch, {"Lieferernummer", "Eingabe Lieferernummer/Suchbegriff", 8, true}, &typed) != KeyEntry::Confirmed)
        return EntryPass::End;
    g<JobContext>().neusatz = false;
    double number = ses.persnrdf;
    // The key is a number of at most five digits; 0 or 100000, for example, starts the pass over
    // before any record is touched.
    if (number < 1 || number > 99999) return EntryPass::Again;
    // Whether the user kept the proposal or typed a number is passed on to the claim, together
    // with the same check for free numbers that made the proposal.
    const bool asProposed = confirmedAsProposed(typed, proposal);
    const Claim claim = openOrClaim(
        lief, number, asProposed, "Lieferernummer",
        [&e](dbf::WorkArea& a) { a.fieldPut("ANREDE", xb::Value(e.anrededf)); }, freeForNewSupplier());
    // A number taken meanwhile leads to a new pass with a fresh proposal, whereas a refusal ends
    // the entry.
    if (claim == Claim::Taken) return EntryPass::Again;
    if (claim == Claim::Refused) return EntryPass::End;
    const bool found = claim == Claim::Opened;
    ses.persnrdf = number;
    // Lives until the pass returns, so it covers every exit below, the cancelled and the failed
    // ones included.
    const Released released{lief};
    g<JobContext>().neusatz = !found;
    // Taken before the dialog and the note marker action run, so that a cancel can put an existing
    // record back as it was found.
    const RecordSnapshot before(lief);
    loadSupplierCopies(lief, e);
    e.m_blz.clear();  // the bank code of this supplier's IBAN only
    ds.wnr = "H0601";
    ds.titelzeile = kSupplierEntryTitle;
    if (available("kmemopruef(.F.)")) callAction("kmemopruef(.F.)");
    // The action may leave another area selected, so the supplier table is selected again before
    // the dialog, as it is after it.
    ws.select(area::LIEFDAT);
    if (!supplierDialog(e)) {
        ws.select(area::LIEFDAT);
        // A claimed record is already in the table, so a cancel must delete it or an empty
        // supplier would remain.
        if (found) before.restore(lief);
        else lief.deleteRecord();
        ses.persnrdf = 0;
        return EntryPass::End;
    }
    ws.select(area::LIEFDAT);
    // Checked before the first write: if it fails, the pass ends and the copies are not written.
    if (!reclockHeld()) return EntryPass::End;
    writeSupplierCopies(lief, e);
    paymentTerms(lief);
    // The commit follows both steps that change the record, the copies and the payment terms.
    lief.commit();
    plzerg(e.plzdf, e.ortdf, e.ikzdf);
    ses.persnrdf = xb::val(lief.fieldGet("PERSNR").text()).value;
    // Coming from the supplier list, the question about another entry is left out.
    if (oneOnly) return EntryPass::Saved;
    ds.wnr = "H0604";
    ds.titelzeile = "Lieferererfassung";
    antwort = "J";
    if (!askAgain(antwort, "Noch eine Erfassung J/N", 3 + g<Workstation>().hz, 30, ds.titelzeile)) return EntryPass::End;
    return EntryPass::Saved;
}

}  // namespace

void ldaterf() {
    FrameState& fs = g<FrameState>();
    RunState& run = g<RunState>();
    // Opened from the supplier list: one supplier, then back to the list.
    const bool fromList = fs.bridge3;
    // Opened from the list of an entry already running, the outer entry goes on as it was.
    struct AtEnd {
        // Initialised before `parentproc` is set to 1 below, so the outer value returns on the
        // early exits as well.
        double parentproc;
        ~AtEnd() { g<RunState>().parentproc = parentproc; }
    } atEnd{run.parentproc};
    g<JobContext>().neusatz = false;
    g<DialogState>().esca = false;
    fs.bridge2 = false;
    fs.capp = "L";
    fs.mzeigfeld = "   ";
    g<Workstation>().w_rahmtext1 = kSupplierEntryTitle;
    g<Workstation>().w_rahmtext2.clear();
    g<Session>().faktart = "L";
    // One entry object serves all passes, so whatever `loadSupplierCopies` does not overwrite
    // carries over to the next supplier; that is why a pass clears the bank code itself.
    SupplierEntry e;
    const std::string& fakt = g<Folders>().faktpfad;
    // The bank code table is optional: without its file the entry goes on, but a file that is
    // there and cannot be opened ends it.
    if (os::isFile(netpath("VEQBLZ", fakt) + ".DBF") && !sharedTable(area::VEQBLZ, "veqblz", fakt, {"veqblz"}, "H"))
        return;
    g<LookupState>().svoffice = "S";
    if (!sharedTable(area::LIEFDAT, "LIEFDAT", g<Folders>().stpfad, kSupplierIndexes, "H")) return;
    run.parentproc = 1;
    std::string antwort = "J";
    while (antwort == "J") {
        const EntryPass pass = onePass(e, fromList, antwort);
        // An answer other than "J" to the question in `onePass` ends the loop through its
        // condition; this line handles a cancel and the single entry from the list.
        if (pass == EntryPass::End || (pass == EntryPass::Saved && fromList)) break;
        if (pass == EntryPass::Again) antwort = "J";
    }
}

}  // namespace veq
