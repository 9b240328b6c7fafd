/*
 * Copies the records to be printed into small work tables, sets the name and subject of the
 * printout, and then calls the print entry with a form name. `druckdetail` prints a job with its
 * customer, `persdruck` a customer or supplier, and `dsgvo` asks for a customer first and prints
 * the data protection sheet. The work tables are filled one after another in the same work area,
 * so each is closed before the next is opened and before the form is started. The functions answer
 * true even when nothing could be printed.
 */
#include "lookup/persdruck.h"

#include "common/printoutnames.h"
#include "common/dialogkit.h"
#include "common/format.h"
#include "common/drives.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/fields.h"
#include "lookup/kdsuchn.h"
#include "lookup/listprint.h"
#include "lookup/worktables.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

// Fills work table `t` with the current record of `source`; LINK "1" where it has one.
bool fill(const WorkTable& t, dbf::WorkArea& source) {
    // When the work table cannot be taken, false comes back before any field is copied, and
    // callers can drop the printout.
    if (!openWorkTable(t)) return false;
    copyFields(t, source);
    dbf::WorkArea& work = dbf::workspace().area(area::PRINT_THIRD);
    if (work.hasField("LINK")) work.fieldPut("LINK", xb::Value(std::string("1")));
    work.close();
    return true;
}

void setTarget(const std::string& target, const std::string& subject) {
    g<PrintOptions>().ctarget = target;
    g<PrintOptions>().cbetreff = subject;
}

// The job into PSSTAMM with its index on the customer number; false when the table
// could not be taken.
bool fillJob(dbf::WorkArea& job) {
    const WorkTable& t = psstamm();
    if (!openWorkTable(t)) return false;
    dbf::WorkArea& work = dbf::workspace().area(area::PRINT_THIRD);
    copyFields(t, job);
    // The copy gets LPVK in capitals; the job record itself is left unchanged.
    if (work.hasField("LPVK")) work.fieldPut("LPVK", xb::Value(xb::upper(work.fieldGet("LPVK").text())));
    // Built while the table is still open. The key is the numeric value of the customer number, so
    // "12" and "  12" fall on the same key.
    work.createIndex(os::native(netpath("psstamm", g<Folders>().alpfad) + ".ntx"), "val(persnr)");
    work.close();
    return true;
}

// The print entries of the printing folder; without them nothing is printed.
void print(const char* form) {
    // The print entry is a replaceable function and may be unset, in which case the call does
    // nothing.
    if (listPrint().rrdruck) listPrint().rrdruck(form, "R");
}

void listPrintout(const char* form) {
    if (listPrint().rrdruck1) listPrint().rrdruck1(form, "R");
}

}  // namespace

bool druckdetail(const std::string& druckdatei, double parentproc) {
    // A parent value of 1 asks for the person alone and uses the person area remembered in
    // `perskenn`, as an earlier call may have left it.
    if (parentproc == 1) return persdruck(g<LookupState>().perskenn);
    auto& ws = dbf::workspace();
    KeepSelected keep;
    // The job is whatever area the caller has selected, so it is taken before the customer's area
    // is selected below.
    dbf::WorkArea& job = ws.current();
    // Case and surrounding blanks do not matter: " vordat " also counts as the live job table.
    // Other names lead to the customers in APERSDAT and to the other form.
    const bool live = xb::upper(xb::alltrim(druckdatei)) == "VORDAT";
    const int perskenn = live ? area::PERSDAT : area::APERSDAT;
    g<LookupState>().perskenn = perskenn;
    const std::string vorpers = job.used() && !job.eof() ? job.fieldGet("PERSNR").text() : std::string();
    dbf::WorkArea& customer = ws.select(perskenn);
    if (customer.used()) recordOfNumber(customer, kCustomerNumber, valOf(vorpers));

    // Tested before the customer is copied, because without the job table there is no sheet to
    // print.
    if (!job.used() || !fillJob(job)) return true;
    if (customer.used()) fill(ppersdat(), customer);
    // Each job's sheet under a name of its own, carrying the job's number.
    const std::string target =
        jobPrintoutName(JobPrintout::DataSheet, wholeNumberRounded(job.fieldGet("VORGANG").number()));
    setTarget(target, target);
    print(live ? "persstamm" : "persstammav");
    return true;
}

bool persdruck(double perskenn) {
    auto& ws = dbf::workspace();
    KeepSelected keep;
    if (g<Session>().faktart == "K") {
        // Any value other than APERSDAT falls back to PERSDAT, so a `perskenn` never set still
        // leads to a customer table.
        dbf::WorkArea& source = ws.area(perskenn == area::APERSDAT ? area::APERSDAT : area::PERSDAT);
        if (!source.used()) return true;
        setTarget(customerPrintoutName(CustomerPrintout::CustomerData, fieldText(source, "PERSNR")), "Kundendaten");
        if (fill(ppersdat(), source)) listPrintout("ppersdat");
        return true;
    }
    // Kinds other than "K" are printed as suppliers, and `perskenn` plays no part for them.
    dbf::WorkArea& source = ws.area(area::LIEFDAT);
    if (!source.used() || !fill(pliefdat(), source)) return true;
    setTarget(supplierPrintoutName(SupplierPrintout::SupplierData, fieldText(source, "PERSNR")), "Liefererdaten");
    listPrintout("pliefdat");
    return true;
}

bool dsgvo() {
    LookupState& L = g<LookupState>();
    auto& ws = dbf::workspace();
    ws.select(area::PERSDAT);
    g<Session>().persnrdf = 0;
    // Padded to five characters to match the five places of the field's picture; an unpadded "0"
    // would leave no room to type.
    std::string entry = xb::padr("0", 5);
    g<DialogState>().wnr = "H0540";
    fhelp(g<DialogState>().wnr);
    g<JobContext>().kurznamedf.clear();
    g<FirmSettings>().ustzdf = g<FirmSettings>().mustz;
    const std::string prompt = "Eingabe Kundennummer/Suchbegriff" + std::string(40, ' ');
    g<JobContext>().kundenname = prompt;
    g<Session>().c1 = 30;
    L.foart = "K";
    g<DialogState>().titelzeile = "Ausgabe Informationsblatt gemäß DSGVO §13";

    // The customer the lookup took and whose name stands beside the field; the sheet is
    // printed for that one only, whatever a list left without a pick on the way set.
    double shown = 0;
    ui::GetList list;
    frameTop(list);
    list.text(8, 5, "Kundennummer");
    // Runs as the field's validation and holds references to `entry`, `shown` and `prompt`, which
    // live until the dialog has ended.
    auto lookup = [&entry, &shown, &prompt] {
        const Lookup r = kdsuche(entry, false);
        const bool taken = r == Lookup::Found || r == Lookup::Picked;
        // Reset to 0 on a failed lookup, so that a customer found earlier is not printed after a
        // later entry went wrong.
        shown = taken ? g<Session>().persnrdf : 0;
        // On success the field shows the number the lookup settled on, even if a search term was
        // typed; otherwise the prompt replaces the earlier customer's name.
        if (taken) entry = xb::padr(g<DialogState>().persnrsuch.text(), 5);
        else g<JobContext>().kundenname = prompt;
        refreshRunning();
        // The field can be left even without a customer; the test of `shown` after the dialog
        // catches that case.
        return true;
    };
    list.get(8 + g<Workstation>().hz, g<Session>().c1, ui::anchor(entry, "persnrsuch"), "!!!!!").withValid(lookup);
    list.get(8 + g<Workstation>().hz, 50, ui::anchor(g<JobContext>().kundenname, "kundenname")).withReadOnly();
    standardButtons(list);
    if (!ReadGui3(list, g<DialogState>().titelzeile) || shown == 0) return true;

    KeepSelected keep;
    dbf::WorkArea& customer = ws.select(area::PERSDAT);
    customer.setOrder(1);
    // The lookup may have left the table on another record or in another order, so the customer is
    // sought again by number before the copy.
    if (!recordOfNumber(customer, kCustomerNumber, shown)) return true;
    g<Session>().persnrdf = shown;
    setTarget(customerPrintoutName(CustomerPrintout::CustomerData, customer.fieldGet("PERSNR").text()), "Kundendaten");
    if (!fill(ppersdat(), customer)) return true;
    // Tested after the customer is copied and before the form is started; without the firm's table
    // the user gets a message instead of a sheet.
    if (!firmBeside()) {
        const std::string notReady = "Dateien sind noch nicht vorbereitet - Update EFIRMA und PPERSDAT notwendig";
        nbox(g<Messages>().wz, "9999", 1, {notReady});
        return true;
    }
    // Replaces the target name set above with that of the data protection sheet; the subject stays
    // "Kundendaten".
    g<PrintOptions>().ctarget = customerPrintoutName(CustomerPrintout::DataProtection, customer.fieldGet("PERSNR").text());
    listPrintout("pdsgvo");
    return true;
}

}  // namespace veq
