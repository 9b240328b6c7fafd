/*
 * Opens a job's existing document in the editor and then carries out what was asked for there. An
 * entry for each kind fills the shared DocumentContext with kind, title and help ids, then calls
 * `vorsuch`. That clears leftovers of the last document, reads the firm's settings, asks for the
 * job, takes its prices and factors, and runs `vorerf1` and the editor `vormaske`. What the editor
 * notes in EditorRequests and the context leads `afterEditor` to one conversion or a printout.
 * Nearly everything passes through the shared g<...>() state, so the order of the steps matters.
 */
#include "jobs/vorsuch.h"

#include <array>

#include "common/dialogkit.h"
#include "common/docnumbers.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "editor/aufmass.h"
#include "editor/helpids.h"
#include "editor/lastchange.h"
#include "editor/requests.h"
#include "editor/vorerf1.h"
#include "editor/vormaske.h"
#include "jobs/aufcopy.h"
#include "jobs/jobvalues.h"
#include "lookup/cnumsuch.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/jobcontext.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/entry.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// What differs between the five entries; the rest of the setup in `entry` is common to them.
struct KindEntry {
    const char* vor;
    const char* text1;
    int digit;          // the kind's digit in its help ids
    bool resetAuswahl;  // the article search starts with method 1
};

void entry(const KindEntry& k) {
    DocumentContext& doc = g<DocumentContext>();
    doc.wnr1 = "H1001";
    std::string* ids[] = {&doc.wnr4, &doc.wnr5, &doc.wnr6, &doc.wnr7, &doc.wnr8, &g<DialogState>().wnr9};
    // Runs from `wnr4` with "H1004" to `wnr9` with "H1009"; these ids are the same for each kind.
    for (int n = 0; n < 6; ++n) *ids[n] = "H100" + std::to_string(n + 4);
    editorHelpIds();
    doc.einkopnr = 1;
    doc.kor = false;
    g<DialogState>().esca = false;
    doc.lwdf = g<Network>().plwdf;
    doc.fcopy = false;
    doc.vor = k.vor;
    doc.text1 = k.text1;
    // The digit selects the block of ids: the offer's 1 gives "H1100", "H1102" and "H1103", the
    // job list's 0 gives "H1000", "H1002" and "H1003".
    const std::string base = "H1" + std::to_string(k.digit);
    doc.wnr0 = base + "00";
    doc.wnr2 = base + "02";
    doc.wnr3 = base + "03";
    if (k.resetAuswahl) g<DialogState>().auswahl = 1;
    // `conversionSource` reads both flags after the editor has closed, so the job list must start
    // with neither left over from an earlier action.
    if (std::string(k.vor) == "V") doc.antorech = doc.vortorech = false;
    vorsuch();
    aufzu(area::DOCUMENT);
    // `afterEditor` leaves `fcopy` set after a printout. It is cleared here for the other kinds;
    // for the job list it stays as it was left.
    if (std::string(k.vor) != "V") doc.fcopy = false;
}

// The firm's minutes rule, read from FIKONST2 without holding it: other workstations
// keep opening documents meanwhile.
bool firmMinutesRule() {
    dbf::WorkArea& fiko = selectArea(area::FIKONST2);
    // Remembers whether this call has to open the table. A table that was already open is read and
    // left open; one opened here is closed again below.
    const bool opened = !fiko.used();
    // A missing settings table ends this action with its message, not the program.
    const std::string file = netpath("FIKONST2", g<Folders>().stpfad) + ".dbf";
    if (opened && !os::isFile(file)) {
        nbox(g<Messages>().wz, "H9006", 1, {"Datei " + file + " existiert nicht"});
        return false;
    }
    if (opened && !netopen("FIKONST2", "S", 0, g<Network>().netdf, g<Folders>().stpfad)) return false;
    dbf::WorkArea& f = dbf::workspace().area(area::FIKONST2);
    f.goTop();
    g<FirmSettings>().minschalter = fieldText(f, "FIKO9");
    if (opened) f.close();
    return true;
}

// Closes the area before opening it, so that the table is opened afresh with its index whatever
// the area held before.
bool openRabattgruppen() {
    selectArea(area::RG).close();
    return netopen("RG", "S", 1, g<Network>().netdf, g<Folders>().pfad, {"RG"});
}

// A job master that is already open is used as it stands. The list of indexes fixes the order
// numbers: `setOrder(1)` elsewhere means the first name, "VORDAT", and the count 5 has to match
// the list.
bool openJobMaster() {
    if (selectArea(area::VORDAT).used()) return true;
    return netopen("VORDAT", "S", 5, g<Network>().netdf, g<Folders>().stpfad,
                   {"VORDAT", "VORDATA", "VORDATP", "VORDATD", "VORDATK"}, "N");
}

// The job field takes five characters. Number 0 stands for no proposal and gives five blanks;
// another number is brought to exactly five characters.
std::string proposal(double nummerdf) {
    return nummerdf == 0 ? std::string(5, ' ') : xb::padr(dokumentname("", nummerdf), 5);
}

// The job dialog; answers whether it ended confirmed with a job found.
bool searchJobDialog() {
    DialogState& d = g<DialogState>();
    JobContext& job = g<JobContext>();
    FirmSettings& firm = g<FirmSettings>();
    job.kurznamedf = std::string(15, ' ');
    job.projektdf = std::string(20, ' ');
    job.kundenname = "Eingabe Auftragsnummer/Suchbegriff";
    // The field below takes J, N or L. A firm setting of "A" is therefore offered as a blank.
    if (xb::alltrim(firm.minschalter) == "A") firm.minschalter = " ";
    d.wnr = g<DocumentContext>().wnr0;
    ui::GetList gl;
    frameTop(gl);
    gl.text(7, 5, "Auftragsnummer");
    // `cnumsuch` works on the field first, then `vdatsuch` reads the job number from the same
    // field. It runs even when the pick is then not accepted, and sets the list-price field anew,
    // so a J or N typed there earlier is replaced.
    gl.get(7, 30, ui::anchor(job.cnummerdf, "cnummerdf"), "!!!!!").withValid([] {
        const JobPick pick = cnumsuch(g<JobContext>().cnummerdf);
        vdatsuch();
        refreshRunning();
        return pick.fieldAccepts();
    });
    gl.get(7, 40, ui::anchor(job.kundenname, "kundenname")).withReadOnly();
    gl.text(8.5, 5, "Minuten einlesen J/N");
    gl.get(8.5, 30, ui::anchor(firm.minschalter, "minschalter"), "!").withValid(oneOf(firm.minschalter, "JNL"));
    gl.text(8.5, 40, "J = Einlesen aus Artikel    N = kein Einlesen    L = bei Bearbeitungsstart löschen");
    gl.text(10, 5, "Listenpreis als VK J/N");
    gl.get(10, 30, ui::anchor(g<DocumentContext>().lpvkdf, "lpvkdf"), "!")
        .withValid(oneOf(g<DocumentContext>().lpvkdf, "JN"));
    frameButtons(gl);
    return ReadGui1(gl, "Bearbeitung eines Auftrages") && !d.esca;
}

// The source the editor's conversion check noted (an offer, else the job list); the
// flags are cleared once they served, so that no later copy reads them.
EditorConversion conversionSource() {
    DocumentContext& doc = g<DocumentContext>();
    // Built before the flags are cleared, as it reads them. `antorech` gives "A" with `aufnummer`,
    // `vortorech` alone gives "V" with `aufnummer`, and neither gives "V" with the edited job.
    EditorConversion c{doc.antorech ? "A" : "V", doc.antorech || doc.vortorech ? doc.aufnummer : g<Session>().nummerdf};
    doc.vortorech = doc.antorech = false;
    return c;
}

// The conversion the editor asked for. The job's date of change the editor left
// (`lastChangeDue`) goes into the change that marks the new document on the job, when
// that is the edited job; a conversion that stopped before it leaves the date to be
// written afterwards.
void convert(const char* target, const char* text1, const char* rahmtext1, bool lastChangeDue) {
    DocumentContext& doc = g<DocumentContext>();
    EditorConversion source = conversionSource();
    const double edited = g<Session>().nummerdf;
    // With job 1200 edited and due, a conversion from 1200 takes the date along, while one from
    // 1150 does not touch job 1200, whose date is then written at once by the next line.
    source.datesJob = lastChangeDue && source.job == edited;
    if (lastChangeDue && !source.datesJob) writeLastChange(edited);
    g<Workstation>().w_rahmtext1 = rahmtext1;
    g<Workstation>().w_rahmtext2 = "Vorgangsdatei";
    doc.feld = doc.vor1 = target;
    doc.hproc = "BAK";
    doc.text1 = text1;
    doc.wnr1 = "H1011";
    aufcopy(source);
    if (source.datesJob) writeLastChange(edited);
}

// What the editor asked for when it closed.
void afterEditor(const EditorRequests& r) {
    DocumentContext& doc = g<DocumentContext>();
    aufzu(area::MEASUREMENT);
    selectArea(area::VORDAT);
    // At most one action is carried out, in this order: offer, invoice, bill of quantities,
    // printout. A conversion therefore wins over a printout asked for at the same time.
    if (r.vtoa) convert("A", "Angebot", "Erstellung  einer Angebotsdatei aus einer", r.lastChangeDue);
    else if (r.vtor) convert("R", "Rechnung", "Erstellung  einer Rechnungsdatei aus einer", r.lastChangeDue);
    else if (r.vtol) convert("L", "LV", "Erstellung  einer LV-datei aus einer", r.lastChangeDue);
    else if (doc.adruck) {
        // The edited document itself, whatever job an earlier action left proposed.
        doc.num = true;
        doc.numdf = g<Session>().nummerdf;
        doc.isaufcopy = true;
        printKind(doc.vor);
        doc.antwort = "N";
        doc.fcopy = true;
    }
    zuneu(area::KDOBJEKT, area::DOCUMENT, area::VORDAT);
    doc.isaufcopy = false;
    // Makes the edited job the proposal for the next call: `vorsuch` starts from `numdf` as long
    // as `num` is set.
    doc.num = true;
    doc.numdf = g<Session>().nummerdf;
    zuneu(area::MEASUREMENT);
    doc.artbild = "N";
}

// The context outlives a document, so the switches, the help id and the rates an earlier one
// changed go back to their starting values. This has to run before the settings and the dialog
// fill them again.
void resetContext() {
    DocumentContext& doc = g<DocumentContext>();
    doc.adruck = doc.issorech = doc.kor = doc.efdf = doc.bvt = doc.sof = doc.matbestellung = doc.isaufcopy = false;
    g<FrameState>().xdurchlauf = false;
    g<DialogState>().esca = false;
    doc.dateialt = true;
    g<Session>().lkz = "  ";
    aufmass().alfdnrdf = "01";
    doc.aufnummer = 0;
    g<DialogState>().auswahl = 1;
    doc.wnr10 = "H1010";
    doc.lwdf = g<Network>().plwdf;
    // Both minute rates begin at the firm's; the job's own values are taken later, once its record
    // has been found.
    doc.pmindf = doc.pmin1df = doc.pminfiko;
    // Every job starts from the firm's measurement scheme; an old table of an earlier job
    // lowered it for that job alone.
    g<Network>().massneu = g<FirmSettings>().massneu1;
}

}  // namespace

void vorsuchv() { entry({"V", "Vorgang", 0, false}); }
void vorsucha() { entry({"A", "Angebot", 1, true}); }
void vorsuchl() { entry({"L", "LVZ", 2, true}); }
void vorsuchr() { entry({"R", "Rechnung", 3, false}); }
void vorsuchg() { entry({"G", "Gutschr.", 4, true}); }

std::string vorarten(const std::string& text) {
    return xb::alltrim(g<DocumentContext>().vor) == "A" ? "Angebot" : text;
}

// Also serves inside the check of the job field, where its result is not looked at; it answers
// true on both ways out. With `fcopy` set there is no dialog, and `lpvkdf` keeps its value.
bool vdatsuch() {
    DocumentContext& doc = g<DocumentContext>();
    if (doc.fcopy) return true;
    dbf::Workspace& ws = dbf::workspace();
    // This stays when the job master is closed, has no LPVK field or does not hold the typed
    // number.
    doc.lpvkdf = "N";
    dbf::WorkArea& vordat = selectArea(area::VORDAT);
    if (vordat.used() && vordat.hasField("LPVK")) {
        vordat.setOrder(1);
        if (recordOfNumber(vordat, kJobNumber, ui::entry::typedWholeNumber(g<JobContext>().cnummerdf))) {
            const std::string own = fieldText(vordat, "LPVK");
            if (!xb::alltrim(own).empty()) {
                doc.lpvkdf = xb::alltrim(own);
            } else {
                // A blank marks the question as still open: first the customer may answer it, then
                // the firm.
                doc.lpvkdf = " ";
                dbf::WorkArea& customer = ws.area(area::PERSDAT);
                if (customer.used() && customer.hasField("LPVK")) {
                    customer.setOrder(1);
                    // A customer who is not found gives "N", which ends the search, so the firm's
                    // default is not asked. A customer found with a blank LPVK leaves it open, and
                    // the firm decides.
                    doc.lpvkdf = recordOfNumber(customer, kCustomerNumber, xb::val(fieldText(vordat, "PERSNR")).value)
                                     ? xb::alltrim(fieldText(customer, "LPVK"))
                                     : "N";
                }
                if (xb::alltrim(doc.lpvkdf).empty()) {
                    dbf::WorkArea& fiko7 = selectArea(area::FIKONST7);
                    if (fiko7.used() || netopen("FIKONST7", "S", 0, g<Network>().netdf, g<Folders>().stpfad)) {
                        dbf::WorkArea& f = ws.area(area::FIKONST7);
                        f.goTop();
                        doc.lpvkdf = xb::upper(xb::alltrim(fieldText(f, "V706")));
                        doc.leistdat = xb::upper(fieldText(f, "V834"));
                        // FIKONST7 is closed after this read, also where it was open before the
                        // call.
                        f.close();
                    }
                    // The look into FIKONST7 changed the selected area, so the job master is
                    // selected again.
                    selectArea(area::VORDAT);
                }
            }
        }
    }
    // Catches what is still blank, for instance when FIKONST7 could not be opened or its field is
    // empty; the dialog then starts with "N".
    if (xb::alltrim(doc.lpvkdf).empty()) doc.lpvkdf = "N";
    aufzu(area::DOCUMENT);
    return true;
}

void vorsuch() {
    DocumentContext& doc = g<DocumentContext>();
    DialogState& d = g<DialogState>();
    Session& s = g<Session>();
    JobContext& job = g<JobContext>();
    Workstation& w = g<Workstation>();
    w.w_rahmtext1.clear();
    w.w_rahmtext2.clear();
    resetContext();

    // Must come before the dialog, which offers the minutes rule read here as the content of its
    // field. If a table cannot be opened, nothing further happens.
    if (!firmMinutesRule() || !openRabattgruppen()) return;
    vortitel();
    s.nummerdf = doc.num ? doc.numdf : 0;
    job.cnummerdf = proposal(s.nummerdf);
    uvsuch(doc.vor);

    // With `fcopy` the job is already fixed by `numdf` and the dialog is left out; `antwort` tells
    // the two ways apart.
    if (!doc.fcopy) {
        doc.antwort = "J";
        if (!searchJobDialog()) {
            d.esca = true;
            return;
        }
    } else {
        doc.antwort = "N";
    }
    job.vordf = s.nummerdf;

    if (!openJobMaster()) return;
    dbf::WorkArea& vordat = dbf::workspace().area(area::VORDAT);
    vordat.setOrder(1);
    // `takeJobValues` and the customer search further down read the current record of VORDAT, so
    // the master has to stand on the job before either runs.
    recordOfNumber(vordat, kJobNumber, s.nummerdf);
    takeJobValues(jobValues(doc.pminfiko, true, xb::alltrim(doc.lpvkdf) != "J"));

    vorerf1();
    if (d.esca) return;
    d.esca = false;
    dbf::WorkArea& document = selectArea(area::DOCUMENT);
    // A document table without the field NPREIS counts as one of the old layout.
    doc.dateialt = !document.hasField("NPREIS");
    // Cleared just before the editor runs, so that a printout in `afterEditor` can come only from
    // this session of the editor.
    doc.ancop = doc.rechcop = doc.lvzcop = doc.adruck = false;

    doc.mvor = "M" + dokumentname("", s.nummerdf);
    amassex();

    dbf::WorkArea& customer = selectArea(area::PERSDAT);
    if (customer.used()) {
        customer.setOrder(1);
        recordOfNumber(customer, kCustomerNumber, xb::val(fieldText(vordat, "PERSNR")).value);
        s.persnrdf = xb::val(fieldText(customer, "PERSNR")).value;
        // Order 1 is needed to find the customer by number; afterwards the third order is left
        // active where the table has one.
        if (customer.orderCount() >= 3) customer.setOrder(3);
    }
    minutesRule(selectArea(area::DOCUMENT));
    doc.vorselect = area::DOCUMENT;

    EditorRequests requests;
    // Tells the editor that a conversion takes care of the job's date of change. `convert`
    // therefore has to see to that date whenever `lastChangeDue` comes back set.
    requests.conversionDatesJob = true;
    vormaske(area::DOCUMENT, requests);
    afterEditor(requests);
}

}  // namespace veq
