/*
 * Picks a job by number or from the browse and opens its document for work. numsuch notes the
 * caller's work area, opens the job master and settles on a record; jobpick::finish then checks
 * the measurement table, fills the job context, refuses jobs without a master entry or document
 * file, and opens the document exclusive. Exits after the note go through jobpick::answer, which
 * selects the caller's area again and sets `esca` unless a job was taken. customerOnFile relies on
 * the place finish gave the customer master, and aopen on the file names it stored.
 */
#include "lookup/numsuch.h"

#include <cstring>
#include <string>

#include "common/docnumbers.h"
#include "common/format.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "lookup/pickerservices.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

using Outcome = JobPick::Outcome;

using jobpick::answer;

// Whether the table file has a field of that name, read from its header alone, so that
// a table another workstation holds exclusive is judged by its layout all the same.
// Empty when the header cannot be read.
std::optional<bool> headerHasField(const std::string& nativePath, std::string_view field) {
    // A header is at most 64 KB long (its length is a 16-bit number).
    const std::optional<std::string> head = os::readFileStart(nativePath, std::size_t{1} << 16);
    // A dBase header starts with 32 fixed bytes; a shorter file cannot be judged.
    if (!head || head->size() < 32) return std::nullopt;
    std::size_t at = 32;
    // Field descriptors of 32 bytes follow until the byte 0D. With three fields they start at 32,
    // 64 and 96, and the end mark stands at 128.
    for (; at < head->size() && (*head)[at] != '\x0D'; at += 32) {
        if (head->size() - at < 32) return std::nullopt;
        // The name takes up to 11 bytes and is filled with zeros; the limit keeps the read inside
        // the descriptor.
        const std::string name(head->data() + at, strnlen(head->data() + at, 11));
        if (xb::upper(name) == xb::upper(xb::alltrim(field))) return true;
    }
    if (at >= head->size()) return std::nullopt;  // no end of the header
    return false;
}

// A job whose measurement table has no running numbers works with the old scheme. Each
// pick starts again from the firm's setting, so that an old table picked once does not
// decide for every later job.
void measurementCheck(double vordf) {
    Network& net = g<Network>();
    net.massneu = g<FirmSettings>().massneu1;
    g<DocumentContext>().mvor = "M" + wholeNumberCut(vordf);
    const std::string file = os::native(g<Folders>().masspfad + g<DocumentContext>().mvor + ".DBF");
    if (!os::isFile(g<Folders>().masspfad + g<DocumentContext>().mvor + ".DBF")) return;
    // Compared with false on purpose: an unreadable header gives an empty answer, which is not
    // equal to false, and the firm's setting stays.
    if (headerHasField(file, "LFDNR") == false) {
        net.massneu = false;
        g<JobContext>().lfdnrdf = "99";
    }
}

// Reads the record `vordat` stands on, so the job must have been sought before. `minschalter` is
// left alone when the table has no AMINS field.
void copyJobContext(const dbf::WorkArea& vordat, bool textField) {
    JobContext& job = g<JobContext>();
    g<Session>().persnrdf = xb::val(fieldText(vordat, "PERSNR")).value;
    job.al_persnr = g<Session>().persnrdf;
    job.kundenname = fieldText(vordat, "KURZNAME") + "   " + fieldText(vordat, "PROJEKT");
    g<DocumentContext>().lpvkdf = fieldText(vordat, "LPVK");
    job.datumdf = g<Session>().arbdatum;
    job.bsp = 5;
    g<DialogState>().titelzeile = "Auswahl Auftrag    ";
    if (textField && vordat.hasField("AMINS")) g<FirmSettings>().minschalter = fieldText(vordat, "AMINS");
}

// Puts the number in place of "#": kind "A" and 1234 missing from the master give "Angebot 1234
// nicht in Auftragsliste". Kind "L" has no line of its own for a missing job and keeps the general
// one. An unlisted kind without a document gives an empty line, and refusal then shows just the
// button.
std::string refusalLine(bool notInJobMaster, const std::string& kind, const std::string& n) {
    struct Lines {
        const char* kind;
        const char* missingJob;
        const char* missingDocument;
    };
    static const Lines lines[] = {
        {"V", "Vorgang # nicht in Auftragsliste   ", "Vorgangsdatei # noch nicht erstellt      "},
        {"A", "Angebot # nicht in Auftragsliste   ", "Angebotsdatei # noch nicht erstellt      "},
        {"R", "Rechnung # nicht in Auftragsliste  ", "Rechnungsdatei # noch nicht erstellt     "},
        {"G", "Gutschrift # nicht in Auftragsliste", "Gutschriftsdatei # noch nicht erstellt   "},
        {"L", "", "LVZ noch nicht erstellt          "},
    };
    std::string line = notInJobMaster ? "Auftrag # nicht in Auftragsliste   " : "";
    for (const Lines& l : lines)
        if (xb::eq(kind, l.kind)) line = notInJobMaster ? (*l.missingJob ? l.missingJob : line) : l.missingDocument;
    return xb::strtran(line, "#", n);
}

// The window that tells why the job was refused; it only has an OK button.
void refusal(bool notInJobMaster, const std::string& shownNumber) {
    DialogState& d = g<DialogState>();
    const Workstation& w = g<Workstation>();
    d.esca = true;
    d.wnr = xb::left(g<DocumentContext>().wnr1, 5) + (notInJobMaster ? "1    " : "2    ");
    ui::GetList gl;
    gl.text(1, 60, d.wnr);
    const std::string line = refusalLine(notInJobMaster, g<DocumentContext>().vor, shownNumber);
    if (!line.empty()) gl.text(3, 5, line);
    gl.button(5, 0, "OK", ui::ends(ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    if (notInJobMaster) ReadGui(gl, d.titelzeile);
    else ReadGuiPGDN(gl, d.titelzeile);
    // Set again after the window, since reading the dialog may have changed it and the caller must
    // see the refusal.
    d.esca = true;
}

// The document opened exclusive in area 8, its line index built anew.
bool openDocument() {
    const JobContext& job = g<JobContext>();
    dbf::WorkArea& doc = selectArea(area::DOCUMENT);
    // Lets go of the document an earlier pick may have left open in this area before the new one
    // is opened there.
    doc.close();
    g<Network>().netstatus = netopen(job.datei, "E", 0, g<Network>().netdf, g<Session>().uverz, {}, "H");
    if (!g<Network>().netstatus) return false;
    g<DocumentContext>().vorselect = area::DOCUMENT;
    doc.createIndex(os::native(job.datei3 + ".ntx"), "APOS");
    doc.goTop();
    return true;
}

// The customer master, where it is open, on the job's customer, or on none (at eof)
// where the job has none or the master does not hold him: never on the next customer
// by key.
void customerOfJob(const dbf::WorkArea& vordat) {
    dbf::WorkArea& persdat = selectArea(area::PERSDAT);
    if (!persdat.used() || persdat.orderCount() == 0) return;
    persdat.setOrder(1);
    const std::string persnr = xb::alltrim(fieldText(vordat, "PERSNR"));
    // One past the last record is eof: with 250 records it goes to 251. customerOnFile tests for
    // this state.
    if (persnr.empty()) persdat.goTo(persdat.recCount() + 1);
    else recordOfNumber(persdat, kCustomerNumber, xb::val(persnr).value);
}

}  // namespace

namespace jobpick {

// Needs `selealt` to hold the caller's area already. It only ever sets `esca`; clearing it is left
// to the path that succeeds.
JobPick answer(Outcome outcome, double number) {
    dbf::workspace().select(static_cast<int>(g<JobContext>().selealt));
    if (!(outcome == Outcome::Picked || outcome == Outcome::Taken)) g<DialogState>().esca = true;
    return {outcome, number};
}

// Leaves the job master's area selected, even when opening fails. The place of a name in the index
// list is its order number, so numsuch's orders 1 and 2 depend on this sequence.
bool openJobMaster() {
    dbf::WorkArea& vordat = selectArea(area::VORDAT);
    if (vordat.used()) return true;
    g<Network>().netstatus = netopen("VORDAT", "S", 5, g<Network>().netdf, g<Folders>().stpfad,
                                     {"VORDAT", "VORDATA", "VORDATP", "VORDATD", "VORDATK"}, "A");
    return g<Network>().netstatus;
}

// Expects the job number in `vordf` and the caller's area in `selealt`. `textField` decides
// whether a refused number is written to `cnummerdf` and whether `minschalter` is taken from the
// job.
JobPick finish(bool textField) {
    JobContext& job = g<JobContext>();
    const double vordf = g<JobContext>().vordf;
    measurementCheck(vordf);

    dbf::WorkArea& vordat = selectArea(area::VORDAT);
    vordat.setOrder(1);
    const bool known = recordOfNumber(vordat, kJobNumber, vordf);
    copyJobContext(vordat, textField);
    const std::string shown = wholeNumberCut(vordf);
    // A job missing from the master is refused only while `lwdf` matches `plwdf`; otherwise the
    // document file below decides.
    if (!known && xb::eq(g<DocumentContext>().lwdf, g<Network>().plwdf)) {
        if (!textField) job.cnummerdf = shown;
        refusal(true, shown);
        return answer(Outcome::Refused);
    }

    // With `vor` = "A" and job 1234 the names are A1234 and A1234.ntx; `datei3` is A1234 with the
    // folder in front and no extension.
    job.datei = g<DocumentContext>().vor + shown;
    job.datei2 = job.datei + ".ntx";
    job.datei3 = g<Session>().uverz + job.datei;
    job.projektdf = fieldText(vordat, "PROJEKT");
    if (textField && vordat.hasField("AMINS")) g<FirmSettings>().minschalter = fieldText(vordat, "AMINS");
    if (!os::isFile(job.datei3 + ".dbf")) {
        if (!textField) job.cnummerdf = shown;
        refusal(false, shown);
        return answer(Outcome::Refused);
    }
    // Another workstation editing the document: netopen has said so; the pick is refused.
    if (!openDocument()) return answer(Outcome::Refused);
    g<DialogState>().esca = false;
    // This selects the customer area, but `vordat` is a reference to the job master, so the short
    // name below still comes from the job.
    customerOfJob(vordat);
    job.suche = job.gefunden = true;
    job.kurznamedf = fieldText(vordat, "KURZNAME");
    return answer(Outcome::Picked, vordf);
}

// To be called after finish, which puts the customer master at eof when the customer is missing.
// Tables that are not open, or a job without a customer number, raise no objection.
bool customerOnFile() {
    dbf::Workspace& ws = dbf::workspace();
    const dbf::WorkArea& vordat = ws.area(area::VORDAT);
    dbf::WorkArea& persdat = ws.area(area::PERSDAT);
    if (!vordat.used() || !persdat.used() || !persdat.eof()) return true;
    const std::string persnr = xb::alltrim(fieldText(vordat, "PERSNR"));
    if (persnr.empty()) return true;
    tellNotOnFile(persdat, kCustomerNumber, xb::val(persnr).value, xb::left(g<DocumentContext>().wnr1, 4) + "9",
                  "Auftrag " + wholeNumberCut(fieldNumber(vordat, "VORGANG")) + " wird nicht aufgerufen.");
    // Gives up the exclusive hold on the document that finish opened, since the job is not called
    // up after all.
    ws.area(area::DOCUMENT).close();
    return false;
}

}  // namespace jobpick

JobPick numsuch(double p_nummerdf) {
    DialogState& d = g<DialogState>();
    JobContext& job = g<JobContext>();
    // Has to be off at the start, because it is tested after the browse to recognise a cancel.
    d.esca = false;
    // Noted before openJobMaster selects another area; answer returns to this one.
    job.selealt = dbf::workspace().selected();
    uvsuch(g<DocumentContext>().vor);
    if (!jobpick::openJobMaster()) return answer(Outcome::Refused);

    dbf::WorkArea& vordat = dbf::workspace().area(area::VORDAT);
    const auto& browse = pickerServices().aufsuch;
    bool browsed = false;
    // Number 0 means no entry and opens the browse at the top of order 2; any other number is
    // looked up and opens the browse only when it is not found.
    if (p_nummerdf == 0) {
        vordat.setOrder(2);
        vordat.goTop();
        browsed = true;
    } else {
        vordat.setOrder(1);
        browsed = !positionBrowse(vordat, xb::Value(p_nummerdf, 0));
    }
    if (browsed) {
        if (browse) browse(p_nummerdf, true);
        else d.esca = true;
    }
    selectArea(area::VORDAT);
    // The number comes from the record the table stands on, since the browse may have moved to a
    // job other than the one typed.
    g<Session>().nummerdf = fieldNumber(vordat, "VORGANG");
    if (d.esca) return answer(Outcome::Cancelled);
    job.vordf = g<Session>().nummerdf;

    JobPick pick = jobpick::finish(false);
    if (pick.picked()) job.vorstr = wholeNumberCut(p_nummerdf);
    return pick;
}

// Makes the current job's document ready again, using the names finish stored. A document already
// open is kept, and an index file on disk is attached again instead of being rebuilt as in
// openDocument.
bool aopen() {
    const JobContext& job = g<JobContext>();
    dbf::WorkArea& doc = selectArea(area::DOCUMENT);
    if (!doc.used() && !netopen(job.datei, "E", 0, g<Network>().netdf, g<Session>().uverz, {}, "H")) return false;
    const std::string index = job.datei3 + ".ntx";
    // Detaches the indexes first, so that repeated calls do not attach the same one twice.
    doc.clearIndexes();
    if (os::isFile(index)) doc.addIndex(os::native(index));
    else doc.createIndex(os::native(index), "APOS");
    return true;
}

}  // namespace veq
