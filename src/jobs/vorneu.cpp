/*
 * Builds the document table of one job anew, after a question if the file exists, and opens it in
 * the editor mask. vorneu keeps a strict order: number dialog, check against VORDAT, overwrite
 * question, firm price, building under the job's lock, editing. The kind is not chosen here: vor,
 * suchpfad and the texts in DocumentContext must be set before the call. A cancelled dialog, a
 * refused lock or a failed build is reported through esca.
 */
#include "jobs/vorneu.h"

#include "common/dialogkit.h"
#include "common/firmsettings.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "editor/aufmass.h"
#include "editor/helpids.h"
#include "editor/vorerf1.h"
#include "editor/vormaske.h"
#include "jobs/documentbuild.h"
#include "jobs/jobvalues.h"
#include "lookup/numsuch.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Whether the job of the number field is in the job master (VORDAT left on it).
bool jobKnown() {
    dbf::WorkArea& vordat = dbf::workspace().area(area::VORDAT);
    // A number below 1, such as the 0 of an empty field, is turned away without a search.
    if (!vordat.used() || g<Session>().nummerdf < 1) return false;
    vordat.setOrder(1);
    return recordOfNumber(vordat, kJobNumber, g<Session>().nummerdf);
}

bool mainDialog(double& checked) {
    DocumentContext& doc = g<DocumentContext>();
    Session& s = g<Session>();
    FirmSettings& firm = g<FirmSettings>();
    JobContext& job = g<JobContext>();
    g<DialogState>().wnr = doc.wnr0;
    ui::GetList gl;
    standardFrame(gl, "Löschen und Wiederanlage eines " + doc.wiedertxt2 + std::string(6, ' '), "",
                  g<Workstation>().w_rahmtext3, 2);
    gl.text(10, 5, "Eingabe Auftragsnummer");
    gl.get(10, 33, ui::anchor(s.nummerdf, "nummerdf"), "99999").withValid([&checked] {
        const JobPick pick = numsuch(g<Session>().nummerdf);
        // Unlike a cancel, a refused number counts as checked; whether the job exists is decided
        // later by jobKnown.
        checked = pick.outcome == JobPick::Outcome::Cancelled ? -1 : g<Session>().nummerdf;
        // A document not yet made is what a new creation starts from: the picker's
        // refusal of it is no cancel here, only a job the job master lacks is.
        if (pick.outcome == JobPick::Outcome::Refused && jobKnown()) g<DialogState>().esca = false;
        refreshRunning();
        // The field can be left with whatever was entered, as the verdict falls after the dialog.
        return true;
    });
    gl.get(10, 48, ui::anchor(job.kurznamedf, "kurznamedf")).withReadOnly();
    gl.text(11.5, 5, "Minuten einlesen J/N");
    gl.get(11.5, 33, ui::anchor(firm.minschalter, "minschalter"), "!").withValid(oneOf(firm.minschalter, "JNL"));
    frameButtons(gl);
    return ReadGui(gl, "Neu-/Wiederanlage eines Auftrags") && !g<DialogState>().esca;
}

bool replaceConfirmed(const std::string& vorstr) {
    DocumentContext& doc = g<DocumentContext>();
    std::string antwort = "N";
    g<DialogState>().wnr = doc.wnr1 + std::string(7, ' ');
    const std::string xtext = "Soll " + doc.wiedertxt1 + vorstr + " überschrieben werden J/N ";
    ui::GetList gl;
    helpIdText(gl);
    gl.text(3, 5, xtext);
    // The column follows the length of the question: 40 characters from column 5 end in 44, and
    // the answer field stands in 48.
    gl.get(3, static_cast<double>(xb::len(xtext)) + 8, ui::anchor(antwort, "antwort"), "!").withValid(oneOf(antwort, "JN"));
    // The field edits the local variable, so the shared copy is set twice: to "N" before the
    // dialog and to the user's entry after it.
    doc.antwort = antwort;
    const bool ok = ReadGui(gl, "Auftrag überschreiben") && !g<DialogState>().esca;
    doc.antwort = antwort;
    return ok && antwort == "J";
}

// price is written only when firm constants are stored; otherwise it keeps the caller's value and
// the answer is false.
bool firmMinutePrice(double& price) {
    const std::optional<FirmConstants> firm = storedFirmConstants();
    if (firm) price = firm->pmin;
    return firm.has_value();
}

bool refused(const std::string& line) {
    nbox(g<Messages>().wz, g<DocumentContext>().wnr2, 1, {line});
    g<DialogState>().esca = true;
    return false;
}

}  // namespace

void vorneu() {
    DocumentContext& doc = g<DocumentContext>();
    DialogState& d = g<DialogState>();
    Session& s = g<Session>();
    JobContext& job = g<JobContext>();
    dbf::Workspace& ws = dbf::workspace();
    d.auswahl = 1;
    d.esca = false;
    doc.lwdf = g<Network>().plwdf;
    doc.einkopnr = 1;
    job.suche = false;
    s.nummerdf = doc.num ? doc.numdf : 0;
    job.kurznamedf = std::string(20, ' ');
    // "A" is not among the letters the field accepts, so the dialog starts with a blank instead.
    if (xb::alltrim(g<FirmSettings>().minschalter) == "A") g<FirmSettings>().minschalter = " ";

    // No job has this number, so a check that never ran is noticed after the dialog.
    double checked = -1;
    if (!mainDialog(checked)) {
        d.esca = true;
        return;
    }
    // The job must be one of the job master, checked for the number that stands.
    if (checked != s.nummerdf) {
        const JobPick pick = numsuch(s.nummerdf);
        // Only a cancel ends here. A refusal goes on to jobKnown, because a job without this
        // document is the normal case for a new one.
        if (pick.outcome == JobPick::Outcome::Cancelled) {
            d.esca = true;
            return;
        }
    }
    dbf::WorkArea& vordat = ws.area(area::VORDAT);
    if (!jobKnown()) {
        refused("Keine Auftragsnummer aus der Auftragsliste angegeben");
        return;
    }
    job.vordf = s.nummerdf;
    const std::string vorstr = dokumentname(doc.vor, s.nummerdf);
    const std::string vordatei = doc.suchpfad + vorstr + ".dbf";
    if (os::isFile(vordatei) && !replaceConfirmed(vorstr)) {
        d.esca = true;
        return;
    }

    zuneu(16);
    double firmPrice = 0;
    // Fetched before buildDocument runs, so that missing firm constants do not cost the user the
    // existing document.
    if (!firmMinutePrice(firmPrice)) return;
    vordat.setOrder(1);
    // Puts VORDAT back on the job before its fields are read; the answer is not tested, as
    // jobKnown has already found the record.
    recordOfNumber(vordat, kJobNumber, s.nummerdf);
    const JobValues v = jobValues(firmPrice, false, true);
    doc.pmindf = doc.pmin1df = v.pmindf;
    doc.kg1df = v.kg1df;

    // Copied now, so the customer search further down does not depend on where VORDAT stands by
    // then.
    const std::string persnr = fieldText(vordat, "PERSNR");
    {
        // The braces limit the lock to building and marking the document; it is not held while the
        // user works in the editor.
        const JobLock lock;
        if (!lock.held()) {
            d.esca = true;
            return;
        }
        if (!buildDocument(doc.suchpfad, vorstr, "", doc.wnr2 + std::string(7, ' '))) {
            d.esca = true;
            return;
        }
        // The kind's letter is itself the field name: kind "A" sets field A to "J". This follows
        // the build, so a failed one leaves the job's entry unchanged.
        vordat.fieldPut(xb::alltrim(doc.vor), xb::Value(std::string("J")));
        vordat.commit();
    }

    dbf::WorkArea& customer = ws.area(area::PERSDAT);
    // Stays 0 when the customer table is closed or lacks the number.
    s.persnrdf = 0;
    if (customer.used()) {
        customer.setOrder(1);
        if (recordOfNumber(customer, kCustomerNumber, xb::val(persnr).value)) s.persnrdf = xb::val(fieldText(customer, "PERSNR")).value;
    }
    doc.dateialt = false;

    dbf::WorkArea& document = selectArea(area::DOCUMENT);
    document.clearRelations();
    // Links each document line to its article through ARTSCH, but only if the article table is
    // open.
    if (dbf::WorkArea* artikel = ws.findAlias("artikel")) document.setRelation(*artikel, "ARTSCH");
    // Start values for the editor, to be set before vormaske is called.
    doc.aposdf = 0;
    doc.kor = false;
    doc.teildf = "1  ";
    d.esca = false;
    aufmass().alfdnrdf = "01";
    editorHelpIds();
    vormaske(area::DOCUMENT);

    selectArea(area::DIMTEXT).unlock();
    dbf::WorkArea& edited = selectArea(area::DOCUMENT);
    // Leaves the job as the current document; a later vorneu or vorgang offers this number first.
    doc.num = true;
    doc.numdf = s.nummerdf;
    // The table may have been closed during editing, so it is tested before its relations are
    // dropped.
    if (edited.used()) edited.clearRelations();
}

}  // namespace veq
