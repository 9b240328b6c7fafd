/*
 * Runs the entry of customers as a loop of passes over PERSDAT. pdaterf prepares the shared state,
 * reads the firm's defaults and opens the table; each pass then proposes a number, opens or claims
 * the record, lets the dialog edit copies of its fields and writes them back. The outcome of a
 * pass and the answer to the closing question together decide whether another follows. The current
 * number travels in the session's persnrdf, and bridge2 in the frame state tells a single entry
 * from a series.
 */
#include "masters/pdaterf.h"

#include <optional>

#include "common/firmsettings.h"
#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/newpersonnumber.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "masters/customerdialog.h"
#include "masters/customerfolder.h"
#include "masters/debtoraccounts.h"
#include "masters/masterentry.h"
#include "masters/postcodes.h"
#include "masters/sharedtable.h"
#include "os/filetools.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/jobcontext.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

const std::string kCustomerEntryTitle = "Erfassung und Korrektur von Kundenstammdaten";
// PERSDAT must stay first: startPass sets order 1 before it looks for a free number.
const std::vector<std::string> kCustomerIndexes = {"PERSDAT", "PERSKURZ", "PERSDAT2", "PERSPLZ", "PERSORT",
                                                   "PERSADR3", "PERSTEL", "PERSNAM", "PERSVOR"};

// What a new customer gets from the firm's settings.
struct FirmDefaults {
    // These values stand where the settings supply none; the price code, for one, stays a blank
    // when fikonst7 is empty or lacks V706.
    double sk1 = 0, sk2 = 0, sz1 = 0, fz = 0, ustz = 0;
    std::string ylpvkdf = " ";
};

// One settings table read in its area and closed again; false when it does not open.
template <typename Read>
bool readSettings(int areaNo, const char* name, Read read) {
    dbf::WorkArea& a = dbf::workspace().select(areaNo);
    // Whatever the area held is closed first, and the settings table is closed again afterwards,
    // so the area is empty on return. An empty table still counts as read: the result is true and
    // the reader is not called.
    a.close();
    const bool open = netopen(name, "S", 0, g<Network>().netdf, g<Folders>().stpfad, {}, "H");
    if (open) {
        a.goTop();
        if (!a.eof()) read(a);
    }
    a.close();
    return open;
}

bool firmDefaults(FirmDefaults& f) {
    if (!readSettings(area::FIKONST7, "fikonst7", [&f](dbf::WorkArea& a) {
            if (a.hasField("V706")) f.ylpvkdf = a.fieldGet("V706").text();
        }))
        return false;
    const std::string& fakt = g<Folders>().faktpfad;
    // A missing VEQBLZ file is accepted; one that is there but cannot be opened ends the entry.
    if (os::isFile(netpath("VEQBLZ", fakt) + ".DBF") && !sharedTable(area::VEQBLZ, "veqblz", fakt, {"veqblz"}, "H"))
        return false;
    const std::optional<FirmConstants> firm = storedFirmConstants();
    if (!firm) return false;
    f.sz1 = firm->sz1;
    f.sk1 = firm->sk1;
    f.sk2 = firm->sk2;
    f.fz = firm->fz;
    f.ustz = firm->ustz;
    return true;
}

// Handed to openOrClaim as the filler for a new record. The fields go straight into the record,
// from which loadCopies then takes the dialog's values; only the price code goes to the document
// context, and writeCopies stores it at the save.
void newCustomerDefaults(dbf::WorkArea& pers, const CustomerEntry& e, const FirmDefaults& f) {
    pers.fieldPut("ANREDE", xb::Value(e.anrededf));
    pers.fieldPut("SKZEIT1", xb::Value(f.sk1, 0));
    pers.fieldPut("SKZEIT2", xb::Value(f.sk2, 0));
    pers.fieldPut("SKSATZ1", xb::Value(f.sz1, 1));
    pers.fieldPut("USTZ", xb::Value(f.ustz, 1));
    pers.fieldPut("IKZ", xb::Value(std::string("D")));
    pers.fieldPut("SERIEN", xb::Value(std::string("N")));
    if (pers.hasField("SK")) pers.fieldPut("SK", xb::Value(g<FirmSettings>().skzeige));
    if (pers.hasField("KVERZ")) pers.fieldPut("KVERZ", xb::Value(std::string("N")));
    // A payment period of 0 in the settings becomes 30; any other value, such as 14, is taken as
    // it is.
    pers.fieldPut("FALLZEIT", xb::Value(f.fz == 0 ? 30.0 : f.fz, 0));
    g<DocumentContext>().lpvkdf = f.ylpvkdf;
}

std::string text(const dbf::WorkArea& a, const char* field) { return a.fieldGet(field).text(); }

void loadCopies(const dbf::WorkArea& pers, CustomerEntry& e) {
    e.anrededf = text(pers, "ANREDE");
    e.kverzdf = pers.hasField("KVERZ") && !xb::alltrim(text(pers, "KVERZ")).empty() ? text(pers, "KVERZ") : "N";
    const std::string xr = pers.hasField("XRECHNUNG") ? xb::alltrim(text(pers, "XRECHNUNG")) : std::string();
    // Anything but a plain J or N, a blank included, is shown as N and saved as N.
    e.xrechnungdf = xr == "J" || xr == "N" ? xr : "N";
    e.ikzdf = text(pers, "IKZ");
    e.plzdf = text(pers, "PLZ");
    e.ortdf = text(pers, "ORT");
    e.ibandf = text(pers, "IBAN");
    e.bicdf = text(pers, "BIC");
    e.seriendf = text(pers, "SERIEN");
}

void writeCopies(dbf::WorkArea& pers, const CustomerEntry& e) {
    // Fields tested with hasField may be absent from a table; the ones in the list below are
    // written without a test and must exist.
    if (pers.hasField("LPVK")) pers.fieldPut("LPVK", xb::Value(g<DocumentContext>().lpvkdf));
    const std::pair<const char*, const std::string*> copies[] = {
        {"ANREDE", &e.anrededf}, {"PLZ", &e.plzdf}, {"IKZ", &e.ikzdf},  {"ORT", &e.ortdf},
        {"BIC", &e.bicdf},       {"IBAN", &e.ibandf}, {"SERIEN", &e.seriendf}};
    for (const auto& [field, value] : copies) pers.fieldPut(field, xb::Value(*value));
    paymentTerms(pers);
    if (pers.hasField("KVERZ")) pers.fieldPut("KVERZ", xb::Value(e.kverzdf));
    if (pers.hasField("XRECHNUNG")) pers.fieldPut("XRECHNUNG", xb::Value(e.xrechnungdf));
}

// The key entry's proposal and the values each pass starts from; nullopt where the user
// stopped waiting for a carrier table another workstation holds (told): the entry ends.
std::optional<std::string> startPass(dbf::WorkArea& pers) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H0500";
    g<DocumentContext>().wnr1 = "H0502";
    g<JobContext>().kurznamedf.clear();
    g<FirmSettings>().ustzdf = g<FirmSettings>().mustz;
    g<Session>().c1 = 30;
    g<LookupState>().foart = "K";
    ds.titelzeile = kCustomerEntryTitle;
    g<StartUp>().ovar = "ostatic1";
    pers.setOrder(1);
    // A number a deleted customer's printouts carry is not given again.
    const std::optional<double> next = nextFreeNumber(pers, freeForNewCustomer());
    // No value ends the entry, whereas 0 means that no number is free: the user is told and gets
    // an empty key field, in which an existing customer can still be looked up.
    if (!next) return std::nullopt;
    g<Session>().persnrdf = *next;
    if (*next == 0) {
        nbox(g<Messages>().wz, ds.wnr, 1, {"Keine freie Kundennummer"});
        return std::string(5, ' ');
    }
    return numberField(*next);
}

EntryPass onePass(CustomerEntry& e, const FirmDefaults& firm, std::string& antwort) {
    dbf::Workspace& ws = dbf::workspace();
    DialogState& ds = g<DialogState>();
    Session& ses = g<Session>();
    dbf::WorkArea& pers = ws.select(area::PERSDAT);
    const std::optional<std::string> proposed = startPass(pers);
    if (!proposed) return EntryPass::End;
    const std::string& proposal = *proposed;
    std::string persnrsuch = proposal, typed;
    if (keyEntry(persnrsuch, {"Kundennummer", "Eingabe Kundennummer/Suchbegriff", 8, true}, &typed) != KeyEntry::Confirmed)
        return EntryPass::End;
    g<JobContext>().neusatz = false;
    double number = ses.persnrdf;
    // A search that found nobody names no number: nothing is made.
    if (number < 1 || number > 99999) return EntryPass::Again;
    // The claim is told whether the user confirmed the proposal untouched or typed something, so
    // both texts are kept apart up to here.
    const bool asProposed = confirmedAsProposed(typed, proposal);
    const Claim claim = openOrClaim(
        pers, number, asProposed, "Kundennummer", [&e, &firm](dbf::WorkArea& a) { newCustomerDefaults(a, e, firm); },
        freeForNewCustomer());
    // Taken starts another pass with a fresh proposal, Refused ends the whole entry.
    if (claim == Claim::Taken) return EntryPass::Again;
    if (claim == Claim::Refused) return EntryPass::End;
    const bool found = claim == Claim::Opened;
    // For an existing customer the price code comes from the record; a new one already has the
    // firm's from newCustomerDefaults.
    if (found && pers.hasField("LPVK")) g<DocumentContext>().lpvkdf = text(pers, "LPVK");
    ses.persnrdf = number;
    // Lives until the pass returns, so it spans the dialog, the undoing and the save.
    const Released released{pers};
    g<JobContext>().neusatz = !found;
    // Taken before the dialog opens, so that a cancelled edit of an existing customer can be put
    // back.
    const RecordSnapshot before(pers);
    loadCopies(pers, e);
    // The bank code and the account name belong to this customer, not to the one before.
    e.m_blz.clear();
    e.ktobezdf = std::string(40, ' ');
    if (available("kmemopruef(.F.)")) callAction("kmemopruef(.F.)");
    // The action may have selected another area, so the customer table is selected again.
    ws.select(area::PERSDAT);
    ds.wnr = "H0501";
    g<StartUp>().ovar = "ostatic1";
    if (!customerDialog(e)) {
        ws.select(area::PERSDAT);
        // Cancelling undoes according to origin: an existing customer gets the former values back,
        // a record made in this pass is deleted. The number goes to 0 so that the caller sees
        // nobody was saved.
        if (found) before.restore(pers);
        else pers.deleteRecord();
        ses.persnrdf = 0;
        return EntryPass::End;
    }
    if (g<FirmSettings>().debkrex == "J") debkonto1(e.ktobezdf);
    ws.select(area::PERSDAT);
    if (!reclockHeld()) return EntryPass::End;
    writeCopies(pers, e);
    // The record is committed before the postcode and folder steps, which work from the saved
    // values.
    pers.commit();
    plzerg(e.plzdf, e.ortdf, e.ikzdf);
    kfzneu(e.plzdf, pers);
    ses.persnrdf = xb::val(text(pers, "PERSNR")).value;
    if (e.kverzdf == "J") makeCustomerFolder(pers);
    // With bridge2 set the question is skipped, as the loop ends after the first save anyway.
    if (!g<FrameState>().bridge2) {
        ds.wnr = "H0503";
        // N is preset, so another customer needs a deliberate J. The pass still reports Saved
        // after an N; the loop stops on the answer.
        antwort = "N";
        if (!askAgain(antwort, "Noch eine Erfassung J/N", 3 + g<Workstation>().hz, 30, ds.titelzeile))
            return EntryPass::End;
    }
    return EntryPass::Saved;
}

}  // namespace

void pdaterf() {
    RunState& run = g<RunState>();
    FrameState& fs = g<FrameState>();
    // Opened from the list of an entry already running, the outer entry goes on as it was.
    struct AtEnd {
        // Holds the value from before the 1 set below and gives it back on every return, including
        // the early ones where a table does not open.
        double parentproc;
        ~AtEnd() {
            g<RunState>().parentproc = parentproc;
            g<FrameState>().bridge3 = false;
        }
    } atEnd{run.parentproc};
    g<JobContext>().neusatz = false;
    g<Session>().persnrdf = 0;
    run.parentproc = 1;
    g<DialogState>().esca = false;
    fs.capp = "K";
    g<DocumentContext>().vor = "N";
    fs.mzeigfeld = "   ";
    g<LookupState>().svoffice = "S";
    // One set of copies serves all passes, so values not loaded afresh carry over from one
    // customer to the next.
    CustomerEntry e;
    e.sk = g<FirmSettings>().skzeige;
    FirmDefaults firm;
    if (!firmDefaults(firm)) return;
    g<Workstation>().w_rahmtext1 = kCustomerEntryTitle;
    g<Workstation>().w_rahmtext2.clear();
    g<Session>().faktart = "K";
    if (!sharedTable(area::PERSDAT, "PERSDAT", g<Folders>().stpfad, kCustomerIndexes, "H")) return;
    // Only the starting salutation: later passes offer a new customer the one left in the copies.
    // After a customer saved as "Frau", the next new one starts with "Frau".
    e.anrededf = "Herrn" + std::string(15, ' ');
    std::string antwort = "J";
    while (antwort == "J") {
        const EntryPass pass = onePass(e, firm, antwort);
        fs.bridge3 = false;
        if (pass == EntryPass::End || (pass == EntryPass::Saved && fs.bridge2)) break;
        if (pass == EntryPass::Again) antwort = "J";
    }
}

void pdaterfneu() {
    FrameState& fs = g<FrameState>();
    // Cleared before the run so that the question for another customer is asked, and cleared again
    // after it together with bridge3.
    fs.bridge2 = false;
    pdaterf();
    fs.bridge2 = fs.bridge3 = false;
}

}  // namespace veq
