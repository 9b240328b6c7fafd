// The job notes window and the customer-object notes window.
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "masters/sharedtable.h"
#include "masters/kmemodrck.h"
#include "masters/memozeig.h"
#include "masters/notes.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/jobcontext.h"
#include "state/network.h"
#include "state/pickers.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Answers the number in the form jobKey makes, 5 wide and right-aligned: 12 becomes three blanks
// and "12". No value means the dialog was cancelled. A confirmed 0 does come back and is turned
// away in memozeig4 by its test for a positive number.
std::optional<std::string> askedJob() {
    DialogState& ds = g<DialogState>();
    ds.titelzeile = "Notiz zu einem Auftrag";
    double job = 0;
    ui::GetList list;
    list.text(3, 5, "Auftragsnummer");
    list.get(3, 25, ui::anchor(job, "cnummerdf"), "99999");
    if (!ReadGui(list, ds.titelzeile)) return std::nullopt;
    return xb::str(job, 5, 0);
}

// The note of a job under any of the forms its callers wrote it in: right-aligned,
// with leading zeros, or trimmed. A note found under another form is kept under the key.
void bringToKey(dbf::WorkArea& notes, const std::string& key) {
    // The key's own form goes first, so a note already stored under it is left alone and the other
    // forms aren't looked at.
    if (seekNote(notes, "AUFNR", key)) return;
    const double n = xb::val(key).value;
    // For job 123 these are "00123" and "123", while the key is two blanks and "123".
    for (const std::string& other : {xb::strzero(n, 5, 0), xb::alltrim(key)}) {
        // With a refused lock the note keeps its old form and the next one is tried.
        if (!seekNote(notes, "AUFNR", other) || !lockEntry()) continue;
        notes.fieldPut("AUFNR", xb::Value(key));
        notes.unlock();
        return;
    }
}

}  // namespace

// Brings the callers' forms together: "00123", "123" and " 123 " all give two blanks and "123".
std::string jobKey(const std::string& job) { return xb::str(xb::val(xb::alltrim(job)).value, 5, 0); }

void memozeig4(std::optional<std::string> cvar) {
    dbf::Workspace& ws = dbf::workspace();
    // Only a missing number brings up the question. The question has a CallerPlace of its own,
    // which ends with this block before the one for the note begins.
    if (!cvar) {
        const CallerPlace asking;
        cvar = askedJob();
        if (!cvar) return;
    }
    const CallerPlace place;
    g<FrameState>().bridge2 = false;
    g<DocumentContext>().adruck = false;
    const std::string key = jobKey(*cvar);
    dbf::WorkArea& jobs = ws.area(area::VORDAT);
    if (!masterTableOpen(area::VORDAT, "VORDAT")) return;
    jobs.setOrder(1);
    // The job has to exist before the note table is touched, so no note arises for an unknown
    // number. Zero is sorted out first and never searched for.
    if (xb::val(key).value <= 0 || !recordOfNumber(jobs, kJobNumber, xb::val(key).value)) {
        tell("H9106", {"Auftragsnummer existiert nicht"});
        return;
    }
    JobContext& jc = g<JobContext>();
    jc.projektdf = fieldText(jobs, "PROJEKT");
    const std::string persnr = fieldText(jobs, "PERSNR");
    // The job's own customer: its short name for the heading and the printout.
    std::string kurzname;
    // A customer table that can't be opened isn't fatal: kurzname stays empty and the note opens
    // with a heading without the name.
    if (masterTableOpen(area::PERSDAT, "PERSDAT")) {
        dbf::WorkArea& pers = ws.area(area::PERSDAT);
        // The search needs order 1; the order found here is put back, as the table may be in use
        // elsewhere with another one.
        const int order = pers.order();
        pers.setOrder(1);
        if (recordOfNumber(pers, kCustomerNumber, xb::val(persnr).value)) kurzname = fieldText(pers, "KURZNAME");
        pers.setOrder(order);
    }
    if (!tableThere("AUFMEMO", g<Folders>().stpfad)) {
        tell("H9106", {"Datei AUFMEMO.DBF existiert nicht"});
        return;
    }
    if (!openNotes(area::AUFMEMO, "aufmemo", g<Folders>().stpfad)) return;
    dbf::WorkArea& notes = ws.area(area::AUFMEMO);
    // Has to come before editNote, which is given the key in this one form only and would miss a
    // note stored in another.
    bringToKey(notes, key);
    // Taken before the edit, so that the print question appears under this title whatever the
    // edit's own dialog sets.
    const std::string title = g<DialogState>().titelzeile;
    // The filler holds persnr by reference, so the request mustn't outlive this function.
    NoteRequest r{area::AUFMEMO, "AUFNR", key, "Notiz zum Auftrag " + xb::alltrim(key) + "  " + kurzname,
                  [&persnr](dbf::WorkArea& a) { a.fieldPut("PERSNR", xb::Value(persnr)); }};
    if (editNote(r) != NoteEdit::Saved) return;
    if (!printAsked("H9105", title)) return;
    NotePrint n;
    // Sought again because the table may have moved during the edit; without a hit, paper keeps
    // its default.
    if (seekNote(notes, "AUFNR", key)) n.paper = notes.fieldGet("PAPER").text();
    n.persnr = persnr;
    n.kurzname = kurzname;
    n.aufnr = xb::alltrim(key);
    n.projekt = jc.projektdf;
    n.titel = "Notiz zum Auftrag";
    kmemodrck(n, 'A');
}

void memozeig1() {
    dbf::Workspace& ws = dbf::workspace();
    g<DocumentContext>().adruck = false;
    const Folders& f = g<Folders>();
    if (!tableThere("OBMEMO", f.kdpfad)) {
        tell("H9106", {"Datei OBMEMO.DBF existiert nicht"});
        return;
    }
    const CallerPlace place;
    dbf::WorkArea& pers = ws.area(area::PERSDAT);
    dbf::WorkArea& objects = ws.area(area::KDOBJEKT);
    // Both tables have to be open already; unlike the jobs, they aren't opened here, and the
    // window silently stays away without them.
    if (!pers.used() || !objects.used()) return;
    const std::string customer = xb::str(g<Session>().persnrdf, 5, 0);
    const int persOrder = pers.order(), objOrder = objects.order();
    pers.setOrder(1);
    recordOfNumber(pers, kCustomerNumber, g<Session>().persnrdf);
    pers.setOrder(persOrder);
    const std::string obnrdf = g<PickerState>().obnrdf;
    objects.setOrder(1);
    // The seek key is the customer number without its leading blanks, followed directly by the
    // object number. With a blank object number no seek is made, as the key would name only the
    // customer. The result is kept in found, so the order can be put back before it is looked at.
    const bool found = !xb::alltrim(obnrdf).empty() && objects.seek(xb::Value(xb::alltrim(customer) + obnrdf), false);
    objects.setOrder(objOrder);
    if (!found) {
        tell("H9106", {"Kein Kundenobjekt gewählt"});
        return;
    }
    if (!openNotes(area::OBMEMO, "obmemo", f.kdpfad)) return;
    // The note hangs on the object number as the record stores it, not on the picker's text.
    const std::string key = fieldText(objects, "OBNR");
    const std::string kurzname = xb::rtrim(fieldText(pers, "KURZNAME"));
    const std::string obbez = fieldText(objects, "OBBEZ");
    // The object's name is cut to 28 characters for the heading only; the printout gets all of it.
    // No further fields are filled, hence the nullptr.
    NoteRequest r{area::OBMEMO, "OBNR", key,
                  "KD-Objektnotiz zum KD-Objekt " + xb::rtrim(key) + "  " + kurzname + "  " + xb::rtrim(xb::left(obbez, 28)),
                  nullptr};
    if (editNote(r) != NoteEdit::Saved) return;
    if (!printAsked("H9105", g<DialogState>().titelzeile)) return;
    dbf::WorkArea& notes = ws.area(area::OBMEMO);
    NotePrint n;
    if (seekNote(notes, "OBNR", key)) n.paper = notes.fieldGet("PAPER").text();
    n.persnr = xb::alltrim(customer);
    n.kurzname = kurzname;
    obmemodrck(n, obnrdf, obbez);
}

}  // namespace veq
