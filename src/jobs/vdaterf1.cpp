/*
 * Runs the entry of one job in two dialogs: customerDialog finds the customer, mainDialog edits
 * the job's data. vdaterf1 finds and locks the record of job vordf, loads it into the buffer of
 * the one shared JobDialog and copies some fields into loose working values. takeCustomer carries
 * the chosen customer into the buffer between the dialogs, and takeWorkingValues puts the loose
 * values back just before auftragsmaskeSchreiben gets buffer and table. JobContext's neusatz tells
 * a new job, which takes defaults from firm and customer, from an existing one, which keeps its
 * own. A cancel in either dialog reaches the caller as esca.
 */
#include "jobs/vdaterf1.h"

#include "common/firmsettings.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/recordofnumber.h"
#include "state/areas.h"
#include "data/guards.h"
#include "data/myhandler.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "state/actions.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "common/dialogkit.h"
#include "jobs/jobdialogs.h"
#include "jobs/jobnumberwriter.h"
#include "state/jobcontext.h"
#include "jobs/jobtexts.h"
#include "os/filetools.h"
#include "tables/neudat.h"
#include "ui/anchor.h"
#include "ui/entry.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// What the firm constants give a job.
struct FirmDefaults {
    std::string ylpvkdf;   // list price as sales price (V706)
    std::string einhkalk;  // uniform-factor switch (V700; "00" counts as "N")
    double kgvordf = 0;    // uniform calculation factor (KG of FIKONST1)
};

// Reads one field of a table's top record as text. Whatever was open in the area is closed first,
// so pass only an area nobody needs at that moment. A table that does not open or lacks the field
// gives an empty string.
std::string fieldOf(int areaNo, const char* table, const char* field) {
    const KeepSelected keep;
    dbf::WorkArea& a = dbf::workspace().select(areaNo);
    a.close();
    std::string value;
    if (netopen(table, "S", 0, g<Network>().netdf, g<Folders>().stpfad, {}, "H")) {
        a.goTop();
        // A number comes back ten wide with four decimals: 12.5 becomes "12.5000" behind three
        // blanks.
        if (a.hasField(field)) value = a.fieldGet(field).isNumber() ? xb::str(a.fieldGet(field).number(), 10, 4)
                                                                     : fieldText(a, field);
        a.close();
    }
    return value;
}

// When FIKONST7 does not open, the list price letter is a blank and the switch is empty; without
// firm constants the factor is 0. The entry goes on with these values.
FirmDefaults firmDefaults() {
    FirmDefaults f;
    f.ylpvkdf = xb::padr(fieldOf(area::FIKONST7, "FIKONST7", "V706"), 1);
    f.einhkalk = xb::rtrim(fieldOf(area::FIKONST7, "FIKONST7", "V700"));
    if (f.einhkalk == "00" || f.einhkalk == "0") f.einhkalk = "N";  // "00" as a one-letter field holds it
    const std::optional<FirmConstants> firm = storedFirmConstants();
    f.kgvordf = firm ? firm->kg : 0;
    return f;
}

// A table already open is taken with the indexes it has. Otherwise the index names count as orders
// in the sequence given here, so setOrder(1) in the lookups below depends on the first name
// keeping its place.
bool customersOpen() {
    const KeepSelected keep;
    dbf::Workspace& ws = dbf::workspace();
    ws.select(area::PERSDAT);
    return ws.current().used() ||
                    netopen("PERSDAT", "S", 9, g<Network>().netdf, g<Folders>().stpfad,
                            {"PERSDAT", "PERSKURZ", "PERSDAT2", "PERSPLZ", "PERSORT", "PERSADR3", "PERSTEL", "PERSNAM",
                             "PERSVOR"});
}

// The values a new job starts from.
void newJobValues(JobDialog& d, double vordf, const FirmDefaults& f) {
    // Fills only the buffer. vdaterf1 reads EF's factor KG and the wage cost LKFIKO back from it
    // into the working values, so this has to run before those are set.
    FirmSettings& firmSet = g<FirmSettings>();
    JobRecord& r = d.rec;
    r.set("VORGANG", vordf);
    // V is left out on purpose of the loop's "N": vdaterf1 sets it to "J" once the job list table
    // exists.
    for (const char* kind : {"A", "R", "L", "G"}) r.set(kind, "N");
    // Job 12345 gets VNR "V-12345" here and ANR "A-12345" below; delivery, G and invoice numbers
    // begin empty.
    r.set("VNR", "V-" + wholeNumberRounded(vordf));
    r["VDAT"] = xb::Value(g<Session>().arbdatum);
    r.set("ANR", "A-" + wholeNumberRounded(vordf));
    for (const char* nr : {"LNR", "GNR", "RNR"}) r.set(nr, "");
    r["DATUM"] = xb::Value(g<StartUp>().datumdf);
    r.set("EF", f.einhkalk);
    r.set("KG", f.kgvordf);
    r.set("LKFIKO", firmSet.lkfiko);
    r.set("AMINS", firmSet.minschalter);
    r.set("MITBILD", "N");
    r.set("WAEHRUNG", "EUR");
}

// The customer field: a number names a customer directly; anything else goes to the
// customer search, when it is there.
bool customerCheck(JobDialog& d) {
    Session& ses = g<Session>();
    FirmSettings& firmSet = g<FirmSettings>();
    const KeepSelected keep;
    dbf::WorkArea& pers = dbf::workspace().area(area::PERSDAT);
    // 0 stands for "no number typed" and goes on to the search, as does a number without a
    // customer.
    const double typed = ui::entry::typedWholeNumber(d.persnrsuch);
    pers.setOrder(1);
    bool found = typed != 0 && recordOfNumber(pers, kCustomerNumber, typed);
    const char* search = "kdsuchn(persnrsuch,\"Q\",.F.)";
    if (!found && available(search)) {
        // The search works on the program-wide values of the customer field.
        const double firmUstz = firmSet.ustzdf;
        // The search may change the VAT rate of the firm settings. The dialog's rate is lent to
        // it, the result taken back into the dialog, and the firm's own rate restored, so that one
        // job's rate does not stay behind as the firm's.
        firmSet.ustzdf = d.ustzdf;
        g<DialogState>().persnrsuch = d.persnrsuch;
        ses.persnrdf = d.persnrdf;
        callAction(search);
        d.ustzdf = firmSet.ustzdf;
        firmSet.ustzdf = firmUstz;
        // The order is set again because the search may have left another one. The session's
        // number was preset with the customer assigned so far, so a search that leaves it alone
        // finds that customer again; 0 means there was none.
        pers.setOrder(1);
        found = ses.persnrdf != 0 && recordOfNumber(pers, kCustomerNumber, ses.persnrdf);
    }
    if (found) {
        d.persnrdf = xb::val(fieldText(pers, "PERSNR")).value;
        d.kundenname = fieldText(pers, "ADR1");
        // Only a new job whose rate is still 0 takes the customer's. With a customer at 19 the
        // rate becomes 19, and picking another customer afterwards leaves it at 19.
        if (d.ustzdf == 0 && g<JobContext>().neusatz && pers.fieldGet("USTZ").number() != 0)
            d.ustzdf = pers.fieldGet("USTZ").number();
    }
    if (ui::Dialog* dlg = ui::runningDialog()) {
        if (ui::Item* name = dlg->item("kundenname")) name->caption = d.kundenname;
        dlg->refresh();
        dlg->redraw();
    }
    // An entry that finds nobody does not hold the user in the field; number and name of the
    // customer assigned before stay.
    return true;
}

// Alt+F6 opens the job's note, when the notes windows are there.
ui::KeyHandler withJobNote(ui::KeyHandler next, double job, std::function<bool(int)> more = {}) {
    // The keys are tried in a fixed order: Alt+F6, then `more`, then `next`; a key taken by one of
    // the first two does not reach the next handler. Without `next` the dialog's default handling
    // applies. `job` is fixed when the handler is made.
    return [next = std::move(next), job, more = std::move(more)](const ui::Event& e, ui::Dialog& d, ui::Item* ref) {
        if (e.kind == ui::KeyboardEvent && e.mp1 == ui::key::alt(ui::key::fn(6)) && available("memozeig4(nummerdf)")) {
            // The action's text names nummerdf, so the job number has to stand there before the
            // call.
            g<Session>().nummerdf = job;
            callAction("memozeig4(nummerdf)");
            d.refresh();
            return ui::Swallow;
        }
        if (e.kind == ui::KeyboardEvent && more && more(e.mp1)) return ui::Swallow;
        return next ? next(e, d, ref) : ui::Default;
    };
}

// True only for a confirmed dialog without esca. The single field runs customerCheck, which leaves
// its result in `d`.
bool customerDialog(JobDialog& d) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    JobContext& js = g<JobContext>();
    ds.wnr = g<DocumentContext>().wnr2;
    ds.titelzeile = "Erfassung Auftragsstammdaten";
    g<StartUp>().ovar = "ostatic1";
    ui::GetList list;
    frameTop(list);
    list.text(7, 5, "Auftragsnummer");
    list.text(7, 25, xb::str(js.vordf, 10, 0) + nbsps(3));
    list.text(8.5, 5, "Kundennummer");
    list.get(8.5 + w.hz, 24, ui::anchor(d.persnrsuch, "persnrsuch"), "!!!!!").withValid([&d] { return customerCheck(d); });
    // customerCheck looks this text up by the id "kundenname" to show the new name; both places
    // must use the same id.
    list.text(8.5, 50, d.kundenname).withFont(w.textfont1).withColours(w.color1, w.color2).withId("kundenname");
    frameButtons(list);
    ui::ReadOptions o = dialogOptions();
    o.handler = withJobNote(nullptr, js.vordf);
    ds.wnr9 = ds.wnr;
    const bool ok = ui::read(list, ds.titelzeile, std::move(o));
    ds.lStatus = ok;
    return ok && !ds.esca;
}

// The customer's short name, its defaults, and their place in the job.
void takeCustomer(JobDialog& d, const FirmDefaults& f) {
    FirmSettings& firmSet = g<FirmSettings>();
    JobContext& js = g<JobContext>();
    dbf::WorkArea& pers = dbf::workspace().area(area::PERSDAT);
    // The search text gives way to the number of the customer found.
    d.persnrsuch = wholeNumberRounded(d.persnrdf);
    pers.setOrder(1);
    std::string xlpvkdf = f.ylpvkdf, skzeigep;
    if (recordOfNumber(pers, kCustomerNumber, d.persnrdf)) {
        d.al_kurz = fieldText(pers, "KURZNAME");
        if (pers.hasField("LPVK")) {
            const std::string c = xb::padr(fieldText(pers, "LPVK"), 1);
            // Only a clear "J" or "N" of the customer overrides the firm's letter; a blank or
            // another letter leaves the firm's.
            if (c == "J" || c == "N") xlpvkdf = c;
        }
        if (pers.hasField("SK")) skzeigep = xb::padr(fieldText(pers, "SK"), 1);
    }
    // takeWorkingValues stores PERSNR from this value, not from the dialog's.
    js.al_persnr = d.persnrdf;
    // vdaterf1 sets the letter of a new job to a blank, which marks it as still to be filled here.
    if (d.lpvkdf == " " && js.neusatz) d.lpvkdf = xlpvkdf;
    JobRecord& r = d.rec;
    if (r.has("AMINS") && xb::alltrim(r.text("AMINS")).empty()) r.set("AMINS", firmSet.minschalter);
    r.set("PERSNR", wholeNumberRounded(d.persnrdf));
    r.set("KURZNAME", d.al_kurz);
    if (js.neusatz) {
        // The customer's SK comes first and the firm's fills a blank one; an existing job keeps
        // its letter here.
        r.set("SK", skzeigep);
        if (xb::alltrim(r.text("SK")).empty()) r.set("SK", firmSet.skzeige);
    }
    d.datumdf = r["DATUM"].isDate() ? r["DATUM"].date() : g<StartUp>().datumdf;
}

bool mainDialog(JobDialog& d) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    ds.wnr = g<DocumentContext>().wnr3;
    ds.titelzeile = "Erfassung Auftragsstammdaten";
    // The postcodes are edited outside the buffer and return to it in takeWorkingValues.
    d.pplzdf = d.rec.text("PPLZ");
    d.bplzdf = d.rec.text("BPLZ");
    g<StartUp>().ovar = "ostatic1";
    ui::GetList list;
    frameTop(list);
    jobDataItems(list, d);
    documentRegisterItems(list, d);
    addressItems(list, d);
    standardButtons(list);
    const double row = w.wrow - 1 - w.vv;
    // Buttons stand button1 + 3 columns apart, these two at the third and fourth place: a width of
    // 12 puts them at columns 30 and 45.
    list.button(row, (w.button1 + 3) * 2, "F2 Aufträge ", [](ui::Dialog& dlg) {
        vauftraege();
        dlg.refresh();
    }, w.button1, 1).withFont(w.textfont1);
    list.button(row, (w.button1 + 3) * 3, "F5 Druck ", [](ui::Dialog&) {
        callAction("druckdetail(\"VORDAT\",0)");
    }, w.button1, 1).withFont(w.textfont1);
    closingText(list);
    ui::ReadOptions o = dialogOptions();
    // F2 does the same as its button; since the handler's `more` gets no dialog, the running one
    // is refreshed instead.
    o.handler = withJobNote(MyHandlerTAB, d.rec.number("VORGANG"), [](int key) {
        if (key != ui::key::fn(2)) return false;
        vauftraege();
        refreshRunning();
        return true;
    });
    const bool ok = ui::read(list, ds.titelzeile, std::move(o));
    ds.lStatus = ok;
    return ok && !ds.esca;
}

// The working values go into the record buffer; "euro" is stored as "EUR".
void takeWorkingValues(JobDialog& d) {
    // Overwrites the buffer's fields of the same meaning, so an edit made only in the buffer to
    // one of them would be lost. SK is tested again because the main dialog comes after
    // takeCustomer's test.
    JobRecord& r = d.rec;
    r.set("BPLZ", d.bplzdf);
    r.set("PPLZ", d.pplzdf);
    r.set("USTZ", d.ustzdf);
    if (xb::alltrim(r.text("SK")).empty()) r.set("SK", g<FirmSettings>().skzeige);
    if (xb::upper(xb::alltrim(r.text("WAEHRUNG"))) == "EURO") r.set("WAEHRUNG", "EUR");
    r.set("LKFIKO", d.lkfikodf);
    r.set("PMIN", d.pminfidf);
    r.set("LPVK", d.lpvkdf);
    r["DATUM"] = xb::Value(d.datumdf);
    r.set("PERSNR", wholeNumberRounded(g<JobContext>().al_persnr));
    r.set("KG", d.kgvordf);
    r.set("KURZNAME", d.al_kurz);
}

// The job's job list document, made when it is missing. True when it exists afterwards.
// The job of number `job` is no longer in the job master: the entry ends.
void goneFromTheMaster(double job) {
    DialogState& ds = g<DialogState>();
    nbox(g<Messages>().wz, ds.wnr, 2,
         {"Auftrag " + wholeNumberRounded(job) + " ist nicht mehr im Auftragsstamm",
          "Bitte den Auftrag neu erfassen"});
    ds.esca = true;
}

// Job 12345 has the table V12345.DBF in vorpfad. One already there is kept untouched, even for a
// new job, which only gets a notice.
bool jobListDocument(double job) {
    DialogState& ds = g<DialogState>();
    Folders& dirs = g<Folders>();
    Messages& msgs = g<Messages>();
    JobContext& js = g<JobContext>();
    const std::string vorstr = "V" + wholeNumberRounded(job);
    ds.wnr = g<DocumentContext>().wnr3;
    if (os::isFile(netpath(vorstr, dirs.vorpfad) + ".DBF")) {
        // A new job finds the job list an earlier job of its number left.
        if (js.neusatz) nbox(msgs.wz, ds.wnr, 2, {"Hinweis:", "Datei " + vorstr + " besteht bereits"});
        return true;
    }
    dbf::Workspace& ws = dbf::workspace();
    // neudat leaves the new table open in the selected area, as openWorkTable of the job list
    // relies on too. The document area is therefore selected first, and VORDAT again afterwards.
    ws.select(area::DOCUMENT);
    if (!js.neusatz) nbox(msgs.wz, ds.wnr, 2, {"Hinweis:", "Datei " + vorstr + " existiert nicht und wird angelegt"});
    neudat(vorstr, dirs.vorpfad, "APOS", "SATZAUF");
    ws.select(area::VORDAT);
    // netstatus carries neudat's outcome; nothing may change it in between.
    if (g<Network>().netstatus) return true;
    nbox(msgs.wz, ds.wnr, 2, {"Datei " + vorstr + " konnte nicht angelegt werden", "Der Auftrag bleibt ohne Vorgangsdatei"});
    return false;
}

}  // namespace

// One instance serves the whole program, and the dialog fields are anchored to its members. A new
// run therefore assigns fresh values into it.
JobDialog& jobDialog() {
    static JobDialog d;
    return d;
}

void vdaterf1() {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    Session& ses = g<Session>();
    DocumentContext& doc = g<DocumentContext>();
    FirmSettings& firmSet = g<FirmSettings>();
    JobContext& js = g<JobContext>();
    JobDialog& d = jobDialog();
    d = JobDialog{};
    w.w_rahmtext1 = "Erfassung Auftragsstammdaten";
    w.w_rahmtext2 = " ";
    doc.vor = "V";
    ses.faktart = "K";
    g<FrameState>().bridge2 = true;
    d.lkfikodf = firmSet.lkfiko;
    d.pminfidf = firmSet.minfaktor;
    const FirmDefaults firm = firmDefaults();
    if (!customersOpen()) return;

    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& jobs = ws.select(area::VORDAT);
    jobs.setOrder(1);
    g<StartUp>().datumdf = ses.arbdatum;
    // The job's record was claimed under its number before (vdaterf.h takeNumber): one
    // that is gone meanwhile is not made again here, past the claim.
    if (!recordOfNumber(jobs, kJobNumber, js.vordf)) {
        goneFromTheMaster(js.vordf);
        return;
    }
    // The lock comes before the load, so that the buffer shows the record as it stands under the
    // lock.
    if (!reclockOrSkip()) return;
    d.rec.load(jobs);
    if (js.neusatz) {
        newJobValues(d, js.vordf, firm);
        // The blank lets takeCustomer choose between the customer's and the firm's letter.
        d.lpvkdf = " ";
    } else {
        d.lpvkdf = xb::padr(d.rec.text("LPVK"), 1);
    }
    d.ustzdf = d.rec.number("USTZ");
    d.persnrdf = xb::val(d.rec.text("PERSNR")).value;
    d.kgvordf = d.rec.number("KG");
    d.lkfikodf = d.rec.number("LKFIKO");
    // A record without a minute price shows the document context's: PMIN 0 with pminfiko 0.75
    // gives 0.75.
    d.pminfidf = d.rec.number("PMIN") != 0 ? d.rec.number("PMIN") : doc.pminfiko;
    // Padded to the five places of the field's picture: customer 123 becomes "123" and two blanks.
    d.persnrsuch = xb::padr(wholeNumberRounded(d.persnrdf), 5);
    d.kundenname = "Eingabe Kundennummer/Suchbegriff" + blanks(40);

    // The customer search may change the document letter; it is put back whether the dialog was
    // confirmed or cancelled.
    const std::string vorx = doc.vor;
    const bool chosen = customerDialog(d);
    doc.vor = vorx;
    if (!chosen) {
        ds.esca = true;
        return;
    }
    ds.esca = false;
    takeCustomer(d, firm);
    ses.persnrdf = d.persnrdf;
    if (!mainDialog(d)) {
        ds.esca = true;
        return;
    }
    // The record is locked again for the write, but not loaded again: the buffer holds the user's
    // edits.
    if (!reclockOrSkip()) return;
    // A claim whose lock was let go in the dialog may have been taken back meanwhile as
    // one never filled (vdaterf.cpp): it is not saved into the deleted record.
    if (jobs.deleted()) {
        goneFromTheMaster(js.vordf);
        return;
    }
    takeWorkingValues(d);
    // The job list's letter says "there is a table": only once there is one.
    if (jobListDocument(js.vordf)) d.rec.set("V", "J");
    auftragsmaskeSchreiben(d.rec, jobs, g<DocumentContext>().wnr3.c_str());
    ui::clearTypeAhead();
    ws.select(1);
    if (ws.area(area::PERSDAT).used()) ws.select(area::PERSDAT).setOrder(1);
    ws.select(area::VORDAT);
}

}  // namespace veq
