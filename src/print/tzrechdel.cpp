// Deleting recorded partial payments of a job, one question per payment. A partial
// invoice's reservation (printed, not handed over) is kept and named: its number is the
// job's, for the reprint that books it. A booked partial invoice's record goes, its
// booking keeps it deducted by the final invoice, which the closing message says.
#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "print/sorech.h"
#include "print/teilzahl.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Asks for a job number, then walks that job's TEILZAHL records and sorts each into reserved,
// declined or deleted. The number travels from the first dialog to the walk in Session::nummerdf,
// and each record gets a dialog of its own unless it is a reservation. Deletions are committed
// once after the walk, and one closing message reports the outcome.
const char* const kFrame = "Löschung von Teilzahlungen aus der Liste";

// The field edits Session::nummerdf in place, so the number needs no return value. A cancel shows
// both as false and as esca set, whichever of the two the read itself gave.
bool installmentJobDialog() {
    DialogState& ds = g<DialogState>();
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    standardFrame(gl, kFrame, "", g<Workstation>().w_rahmtext3, 2);
    gl.text(10, 5, "Teilzahlung zu Auftrag Nr.:");
    gl.get(10 + hz, 36, ui::anchor(g<Session>().nummerdf, "nummerdf"), "99999").withValid([] { return tzsuch(true); });
    gl.text(10, 53, g<JobContext>().kundenname).id = "kundenname";
    frameButtons(gl);
    if (!ReadGuiPGDN(gl, ds.titelzeile) || ds.esca) {
        ds.esca = true;
        return false;
    }
    return true;
}

// The question for one partial payment; false when cancelled.
bool askDeletion(const dbf::WorkArea& t, const std::string& job, std::string& tzdel) {
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    standardFrame(gl, kFrame, "", g<Workstation>().w_rahmtext3, 2);
    gl.text(10, 5, "Teilzahlung zu Auftrag Nr.:");
    gl.text(10, 33, job);
    gl.text(11.5, 5, "Datum");
    gl.text(11.5, 33, xb::dtoc(t.fieldGet("DATUM").date()));
    gl.text(13, 5, "Betrag");
    gl.text(13, 33, xb::alltrim(xb::str(fieldNumber(t, "BETRAG"), 12, 2)));
    gl.text(14.5, 5, "Ust");
    gl.text(14.5, 33, xb::alltrim(xb::str(fieldNumber(t, "UST"), 5, 1)));
    gl.text(16, 5, "Bemerkung");
    gl.text(16, 33, fieldText(t, "BEMERKUNG"));
    gl.text(17.5, 5, "Teilzahlung löschen J/N");
    // The field and its rule both work on the caller's `tzdel`, which therefore has to outlive the
    // dialog.
    gl.get(17.5 + hz, 33, ui::anchor(tzdel, "tzdel"), "!").withValid(oneOf(tzdel, "JN"));
    frameButtons(gl);
    return ReadGuiPGDN(gl, g<DialogState>().titelzeile);
}

}  // namespace

void tzrechdel() {
    DialogState& ds = g<DialogState>();
    // installmentJobDialog tests esca after its read, so a value left by an earlier dialog must
    // not reach it.
    ds.esca = false;
    g<Workstation>().w_rahmtext1 = kFrame;
    g<Workstation>().w_rahmtext2 = "";
    ds.titelzeile = kFrame;
    ds.wnr = "H1708";
    g<FirmSettings>().ustzdf = g<FirmSettings>().mustz;
    g<JobContext>().datumdf = g<Session>().arbdatum;
    g<Session>().faktart = "K";
    g<Session>().nummerdf = 0;
    g<JobContext>().kundenname = std::string(30, ' ');
    // Declared before `tables` and so destroyed after it, on every return below.
    const KeepSelected keep;
    OpenedTables tables;
    dbf::WorkArea& t = tables.add(area::TEILZAHL);
    const std::string& folder = g<Folders>().veqpfad;
    // A missing table is no error: the job is still asked for, the walk is left out and the
    // message reports no payments.
    const bool kept = os::isFile(folder + "teilzahl.dbf");
    if (kept && (!netopen("teilzahl", "S", 2, g<Network>().netdf, folder, {"teilzahl", "teilzahl2"}) || !t.used()))
        return;
    if (!installmentJobDialog()) return;
    ds.wnr = "H1708";
    const std::string job = wholeNumberRounded(g<Session>().nummerdf);
    int deleted = 0;
    bool any = false;
    std::vector<std::string> booked, reserved;
    if (kept) {
        // The walk stops at the first record of another job, so it relies on an order that keeps a
        // job's records together.
        t.setOrder(1);
        t.seek(xb::Value(job), true);
        // Only the records of exactly this job: those of job 120 are no records of job 12.
        for (; !t.eof() && xb::rtrim(fieldText(t, "VORGANG")) == job; t.skip()) {
            any = true;
            const std::string rnr = xb::alltrim(fieldText(t, "RNR"));
            if (teilzahlungsvormerkung(t)) {
                reserved.push_back(rnr);
                continue;
            }
            // Set anew for each record, so an "N" to one payment is not the proposal for the next.
            std::string tzdel = "J";
            // Cancelling ends the walk but undoes nothing: cancelled at the third question after
            // two "J", the message still counts 2. Reservations further on are then not named.
            if (!askDeletion(t, job, tzdel)) break;
            if (tzdel != "J") continue;
            // The lock is given no work area, so the table is selected again after the dialog.
            dbf::workspace().select(area::TEILZAHL);
            const RecordLock lock;
            // A record that can't be locked stays and is not counted; the walk goes on with the
            // next.
            if (!lock.held()) continue;
            t.deleteRecord();
            ++deleted;
            if (!rnr.empty() && belegGebucht(rnr)) booked.push_back(rnr);
        }
        t.commit();
    }
    // `any` counts records met, not deleted: a job with one reservation alone reads "0
    // Teilzahlung(en)", not "Keine".
    std::vector<std::string> lines{any ? std::to_string(deleted) + " Teilzahlung(en) aus Auftrag " + job + " gelöscht"
                                       : "Keine Teilzahlung(en) aus Auftrag " + job + " vorhanden"};
    for (const std::string& rnr : booked)
        lines.push_back("Teilrechnung " + rnr + " ist gebucht: die Schlussrechnung zieht sie über ihre Buchung weiter ab");
    for (const std::string& rnr : reserved)
        lines.push_back("Teilrechnung " + rnr + " ist gedruckt, aber nicht gebucht, und bleibt vermerkt: " +
                        "bitte unverändert unter derselben Nummer erneut drucken");
    // The height follows the lines: one booked and two reserved invoices make 4.
    nbox(g<Messages>().wz + 2, "H1708", static_cast<int>(lines.size()), lines);
}

}  // namespace veq
