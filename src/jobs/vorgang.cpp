/*
 * Prints a job's document as a position list by copying its lines into the work table PVORGANG and
 * running the chosen form. vorgang repeats this per job: parameters fills a Pass, checkJob settles
 * the number, and printPass fills the table, prints and registers the list. Which lines are copied
 * is decided by listed, against the fixed-width key words from druckliste. The steps share
 * nummerdf, uverz and vor through Session and DocumentContext, and a cancel travels in esca.
 */
#include "jobs/vorgang.h"

#include <map>

#include "common/dialogkit.h"
#include "common/docnumbers.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "jobs/documentbuild.h"
#include "jobs/jobdialogs.h"
#include "jobs/jobtexts.h"
#include "lookup/detail.h"
#include "lookup/numsuch.h"
#include "os/filetools.h"
#include "common/printoutnames.h"
#include "print/pkorval.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "tables/neudat.h"
#include "ui/anchor.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kJobListTitle = "Ausdruck Vorgangsliste";
// Fields copied by name from document to PVORGANG. A document may lack some of them; only its side
// is tested.
constexpr const char* kFields[] = {"APOS", "EPOS",  "GA",   "ARTSCH", "ARTTEXT1", "ARTTEXT2", "LOHN", "MENGE", "MIN",
                                   "MIN2", "TEIL", "ME",   "BPREIS", "NPREIS",   "KF",       "PMIN"};

// Every word fills exactly 15 characters, so two words give 30 and the second begins at offset 15.
// listed relies on this step. padr also cuts, so a longer word would lose its end.
std::string slots(std::initializer_list<const char*> words) {
    std::string s;
    for (const char* w : words) s += xb::padr(w, 15);
    return s;
}

// The values of one pass of the dialog.
struct Pass {
    // Padded to 17 characters, the length of the picture its field is edited with.
    std::string drtext = xb::padr("Auftrag", 17);
    std::string vorgangform = xb::padr("Vorgang", 10);
    std::string mittext = "N";
    std::string mittitel = "J";
};

// The job check of the number field; remembers the number it accepted.
bool checkJob(double& checked) {
    const JobPick pick = numsuch(g<Session>().nummerdf);
    // A pick without a job stores -1, which cannot equal an entered job number, so vorgang notices
    // that the check is still open. Whether the field may be left is a separate answer of the same
    // pick.
    checked = pick.picked() ? g<Session>().nummerdf : -1;
    return pick.fieldAccepts();
}

// F10 shows the detail window of the job's customer and comes back to the dialog.
int customerDetailOnF10(const ui::Event& e, ui::Dialog&, ui::Item*) {
    if (e.kind != ui::KeyboardEvent || e.mp1 != ui::key::fn(10)) return 1;
    detail();
    return ui::Swallow;
}

bool parameters(Pass& p, double& checked) {
    DocumentContext& doc = g<DocumentContext>();
    Session& s = g<Session>();
    ui::GetList gl;
    standardFrame(gl, "Ausdruck eines Auftrags in Form einer Vorgangsliste", "", g<Workstation>().w_rahmtext3, 2);
    gl.text(7, 5, "Quelle V/A/R/G/L");
    gl.get(7, 30, ui::anchor(doc.vor, "vor"), "!").withValid(oneOf(doc.vor, "VARGL"));
    gl.text(8.5, 5, "Auftrags-Nummer");
    // checked belongs to vorgang and is captured by reference, so its value is still there after
    // the dialog has closed.
    gl.get(8.5, 30, ui::anchor(s.nummerdf, "nummerdf"), "99999").withValid([&checked] {
        const bool accepted = checkJob(checked);
        refreshRunning();
        return accepted;
    });
    gl.text(10, 5, "Vorgangstext");
    gl.get(10, 30, ui::anchor(p.drtext, "drtext"), std::string(17, 'X'));
    gl.text(11.5, 5, "Formular");
    gl.get(11.5, 30, ui::anchor(p.vorgangform, "vorgangform"), "XXXXXXXXXXXXXXX");
    gl.text(13, 5, "Druck Textzeilen J/N");
    gl.get(13, 30, ui::anchor(p.mittext, "mittext"), "!").withValid(oneOf(p.mittext, "JN"));
    gl.text(14.5, 5, "Druck Titel J/N");
    gl.get(14.5, 30, ui::anchor(p.mittitel, "mittitel"), "!").withValid(oneOf(p.mittitel, "JN"));
    frameButtons(gl);
    return ReadGui1(gl, kJobListTitle, customerDetailOnF10) && !g<DialogState>().esca;
}

// PVORGANG open exclusive and empty in work area 111, made from its layout when missing.
bool openJobListTable() {
    const std::string alpfad = g<Folders>().alpfad;
    // The area is freed first, because PVORGANG is to be opened in it exclusively.
    dbf::workspace().select(area::PRINT_LINES).close();
    if (!os::isFile(netpath("PVORGANG", alpfad) + ".DBF")) {
        neudat("PVORGANG", alpfad, "", "pvorgangstruct");
    } else {
        g<Network>().netstatus = netopen("PVORGANG", "E", 0, g<Network>().netdf, alpfad, {}, "H");
    }
    dbf::WorkArea& work = dbf::workspace().area(area::PRINT_LINES);
    // Judges both branches above, the new table as well as the opened one, by whether the area is
    // in use.
    if (!work.used()) return false;
    // Takes out the rows of the previous list, which would otherwise be printed with this job's.
    // Zapping needs the exclusive opening.
    work.zap();
    return true;
}

// The document's listed lines into PVORGANG (left open).
void fillWorkTable(dbf::WorkArea& doc, const Pass& p, const Headings& h) {
    dbf::WorkArea& work = dbf::workspace().area(area::PRINT_LINES);
    const bool noServiceDate = !doc.hasField("LSDATUM");
    for (doc.goTop(); !doc.eof(); doc.skip()) {
        // The continue still runs skip() in the loop head, so a line left out does not stop the
        // pass.
        if (!listed(fieldText(doc, "ARTSCH"), p.mittext, p.mittitel)) continue;
        // Switched only when a line is really listed; a document whose lines are all left out
        // keeps leistdat as it was.
        if (noServiceDate) g<DocumentContext>().leistdat = "N";
        work.appendBlank();
        for (const char* f : kFields)
            if (doc.hasField(f)) work.fieldPut(f, doc.fieldGet(f));
        // The headings were made once for the job, so all rows carry the same two texts.
        work.fieldPut("LISTE", xb::Value(h.liste));
        work.fieldPut("BILD", xb::Value(h.bild));
    }
}

// The job list's number and date, once the list exists; a job being edited elsewhere
// keeps them.
void registerJobList(double job) {
    // The lock object lives until the function ends and so spans both writes.
    const JobLock lock;
    if (!lock.held()) return;
    dbf::WorkArea& vordat = dbf::workspace().area(area::VORDAT);
    vordat.fieldPut("VDAT", xb::Value(g<JobContext>().datumdf));
    // Job 1234 gets the number "V1234", whatever kind of document was the source.
    vordat.fieldPut("VNR", xb::Value("V" + wholeNumberRounded(job)));
}

// One job's list; answers false when the pass ends without the closing question.
bool printPass(const Pass& p) {
    DocumentContext& doc = g<DocumentContext>();
    Session& s = g<Session>();
    // A copy, so that file name, headings and registration use the same number even if the
    // session's changes during printing.
    const double job = s.nummerdf;
    const std::string kind = xb::alltrim(doc.vor);
    const Headings h = headings(xb::alltrim(p.drtext), kind, job);

    PrintOptions& po = g<PrintOptions>();
    const std::string printout = jobPrintoutName(jobListPrintout(kind), wholeNumberRounded(job));
    po.dokname1 = printout;
    // Reads the record VORDAT stands on, so the job check must have run before this pass.
    po.persnrdff = xb::val(fieldText(dbf::workspace().area(area::VORDAT), "PERSNR")).value;

    dbf::WorkArea& document = selectArea(area::DOCUMENT);
    // Opened here only when the area is empty. For kind "R" and job 1234 the stem is "R1234", used
    // as table name and as the one entry of the list behind the folder.
    if (!document.used()) {
        uvsuch(kind);
        const std::string stem = kind + wholeNumberRounded(job);
        if (!netopen(stem, "E", 1, g<Network>().netdf, s.uverz, {stem}, "H")) {
            doc.adruck = false;
            return false;
        }
    }
    if (!openJobListTable()) return false;
    fillWorkTable(dbf::workspace().area(area::DOCUMENT), p, h);

    po.rkopie = "N";
    po.schacht = "N";
    po.ctarget = printout;
    po.cbetreff = po.ctarget;
    // An empty selection is said, not printed as an empty page.
    selectArea(area::PRINT_LINES);
    // Must be asked while PRINT_LINES is selected and before aufzu gets the area; the answer is
    // kept for the decision below.
    const bool any = leerpruefe();
    aufzu(area::PRINT_LINES);
    // Without lines the form is not run at all, and only a run that answers true writes number and
    // date to the job.
    if (any && rrdruck(xb::alltrim(p.vorgangform), "R")) registerJobList(job);
    aufzu(area::DOCUMENT);
    return true;
}

}  // namespace

// With "N" for both switches the list holds 6+2+2 words, which is 150 characters; with "J" for
// both only the first 90.
std::string druckliste(const std::string& mittext, const std::string& mittitel) {
    std::string list = slots({"RESTZAHLUNG", "SEITENUMBRUCH", "PROTEXT", "INSTEXT", "LEERZEILE", "NACHTEXT"});
    if (mittext == "N") list += slots({"TEXTZEILE", "DIMTEXT"});
    if (mittitel == "N") list += slots({"TITELANFANG", "TITELENDE"});
    return list;
}

bool listed(const std::string& artsch, const std::string& mittext, const std::string& mittitel) {
    // With both switches on, the skip list is not consulted, so page breaks and blank lines are
    // listed too. As soon as one is "N", the six basic key words are left out as well.
    if (mittext == "J" && mittitel == "J") return true;
    const std::string slot = xb::padr(artsch, 15);
    const std::string list = druckliste(mittext, mittitel);
    // Compares whole slots only. "TITEL" is filled with ten blanks first and so does not match the
    // beginning of "TITELANFANG".
    for (std::size_t at = 0; at + 15 <= list.size(); at += 15)
        if (list.compare(at, 15, slot) == 0) return false;
    return true;
}

Headings headings(const std::string& drtext, const std::string& vor, double job) {
    static const std::map<std::string, std::string> prefixes = {{"V", "Vorgangsliste - "},
                                                                {"A", "Angebotsliste - "},
                                                                {"R", "Rechnungsliste - "},
                                                                {"L", "LV-liste - "},
                                                                {"G", "Gutschriftsliste - "}};
    const dbf::WorkArea& vordat = dbf::workspace().area(area::VORDAT);
    const auto date = [&](const char* field) {
        // Without a current job record the date's place is filled with ten blanks and the field is
        // not read.
        return vordat.used() && !vordat.eof() ? dtoc4(vordat.fieldGet(field).date()) : std::string(10, ' ');
    };
    Headings h;
    // Text "Auftrag", kind "A" and job 1234 give "Auftrag A1234 vom: " and the date.
    h.bild = drtext + " " + vor + wholeNumberRounded(job) + " vom: " + date("DATUM");
    auto it = prefixes.find(vor);
    // A kind outside the map gets no prefix; the long heading then begins with the short one.
    const std::string prefix = it == prefixes.end() ? std::string() : it->second;
    h.liste = xb::alltrim(prefix + h.bild + " / letzte Änderung: " + date("UPDATE") + "  ");
    return h;
}

void vorgang() {
    DocumentContext& doc = g<DocumentContext>();
    DialogState& d = g<DialogState>();
    Session& s = g<Session>();
    g<Session>().uverz = g<Folders>().vorpfad;
    doc.hproc = "AV";
    doc.vor = "V";
    std::string antwort = "J";
    // A document handed over through num and numdf is offered as the first number; otherwise the
    // field starts at 0.
    s.nummerdf = doc.num ? doc.numdf : 0;

    while (antwort == "J") {
        // Made anew each round, so text, form and switches return to their defaults, while source
        // and number stay as last entered.
        Pass p;
        d.wnr = "H2500";
        d.esca = false;
        doc.wnr1 = "H2502";
        doc.wnr7 = "H2507";
        g<JobContext>().datumdf = s.arbdatum;
        d.titelzeile = kJobListTitle;
        selectArea(area::VORDAT);
        double checked = -1;
        if (!parameters(p, checked)) {
            d.esca = true;
            doc.adruck = false;
            return;
        }
        // A number confirmed without its check: the check runs now.
        if (checked != s.nummerdf || !dbf::workspace().used(area::DOCUMENT)) {
            // When the check picks no job, the loop starts over with the dialog, as antwort is
            // still "J".
            if (!checkJob(checked) || checked != s.nummerdf) continue;
        }
        d.titelzeile = kJobListTitle;
        if (!printPass(p)) return;

        d.wnr = "H2501";
        antwort = "J";
        if (!askJN({"Noch ein Auftrag J/N"}, antwort, d.titelzeile) || d.esca) {
            d.esca = true;
            return;
        }
        // The handed-over document counts for the first round only.
        doc.num = false;
        doc.adruck = false;
    }
}

}  // namespace veq
