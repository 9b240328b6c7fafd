/*
 * Puts one document table of an archived job into place as the V table of a live job. A dialog
 * collects source job, source kind and target job; its field checks fill an ArchivePick and a
 * JobPick, which are looked up again afterwards if still open. The table then goes through
 * stageCopy, syncStaged, commitStaged and syncFolders in that order. The job master is marked
 * last, so it carries no mark for a table that did not arrive.
 */
#include "maintenance/archivneu.h"

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "lookup/cnumsuch.h"
#include "maintenance/archivdialogs.h"
#include "maintenance/archivmove.h"
#include "maintenance/avlookup.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kUebergabeTitel = "Eingabe Übergabedaten";

// The target job's job list "V" := "J", under the record's lock.
void markJobList(double job) {
    dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
    jobs.setOrder(1);
    // Runs after the table is in place, so a record not found or not lockable only leaves out the
    // mark.
    if (!recordOfNumber(jobs, kJobNumber, job) || !jobs.lockRecord()) return;
    jobs.fieldPut("V", xb::Value(std::string("J")));
    jobs.unlock();
}

}  // namespace

void archivneu() {
    DialogState& ds = g<DialogState>();
    const double hz = g<Workstation>().hz;
    if (!openShared("VORDAT", area::VORDAT, g<Folders>().stpfad) || !archivstart()) return;
    ArchivePick source;
    source.vor = "N";  // the kind is chosen beside the job: checked after the dialog
    source.cnummerdf = "     ";
    std::string aartdf = "V";
    std::string znummerdf = "     ";
    JobPick target;
    ds.wnr = "H31340";
    g<DocumentContext>().vor = "V";

    ui::GetList gl;
    standardFrame(gl, "Übergabe eines Archivauftrags in einen neuen Auftrag", "", "", 2);
    gl.text(10, 5, "Quellauftrag");
    // The check accepts any entry, so the dialog can be left with a job that was not found;
    // source.settled has to be tested afterwards.
    gl.get(10 + hz, 30, ui::anchor(source.cnummerdf, "cnummerdf"), "!!!!!").withValid([&source] {
        archivedJobField(source);
        showText("cauftrag", source.cauftrag);
        return true;
    });
    gl.text(10, 50, source.cauftrag).withId("cauftrag").withFont(g<Workstation>().textfont1);
    gl.text(11.5, 5, "Auftragsart V/A/L/R/G");
    gl.get(11.5 + hz, 30, ui::anchor(aartdf, "aartdf"), "!").withValid(oneOf(aartdf, "VALRG"));
    gl.text(13, 5, "Zielauftrag");
    gl.get(13 + hz, 30, ui::anchor(znummerdf, "znummerdf"), "!!!!!").withValid([&znummerdf, &target] {
        target = cnumsuch(znummerdf);
        aufzu(area::DOCUMENT);  // the picker's search leaves the job's document open there
        // Writes the picked number back without padding: 1003 becomes " 1003" in five places, then
        // "1003".
        if (target.chosen()) znummerdf = xb::alltrim(xb::str(target.number, 5, 0));
        refreshRunning();
        return target.fieldAccepts();
    });
    gl.text(13, 50, "");
    frameButtons(gl);
    const bool confirmed = ReadGui(gl, kUebergabeTitel) && !ds.esca;
    // Runs before the answer is looked at, so it covers a cancelled dialog too.
    aufzu(area::DOCUMENT);
    if (!confirmed) {
        ds.esca = true;
        return;
    }
    if (!source.settled) {
        avcnumsuch(source, source.cnummerdf);
        if (!source.settled) {
            tell("H31598", {"Auftrag " + xb::alltrim(source.cnummerdf) + " nicht im Archiv"});
            return;
        }
    }
    if (!target.chosen()) {
        target = cnumsuch(znummerdf);
        aufzu(area::DOCUMENT);
        if (!target.chosen()) return;
    }
    const std::string quelle = aartdf + source.qnummerdf;
    const std::string sourceStem = source.documentStem(aartdf);
    if (!os::isFile(sourceStem + ".DBF")) {
        tell("H30502", {"Auftrag " + sourceStem + ".dbf nicht im Archiv vorhanden"});
        return;
    }
    // The target is a V table whatever kind was picked: an archived R document handed to job 1003
    // goes to V1003.
    const std::string zieln = "V" + xb::alltrim(xb::str(target.number, 5, 0));
    const std::string ziel = g<Folders>().vorpfad + zieln;
    // The question comes up only when the file exists, with N preset; a refusal ends here before
    // anything is written.
    if (os::isFile(ziel + ".DBF") &&
        !askArchiveYesNo("H31340", {"Der Auftrag " + zieln + " hat schon eine Vorgangsdatei."},
                         "Vorgangsdatei " + zieln + " ersetzen J/N", "N"))
        return;

    OpenedTables opened;
    dbf::WorkArea& src = opened.add(area::ARCHIVE_DOCUMENT);
    try {
        if (!src.open(os::native(sourceStem + ".DBF"), quelle, dbf::OpenMode::ReadOnly)) {
            tell("H30502", {"Auftrag " + quelle + " ist im Archiv gesperrt"});
            return;
        }
        // stageCopy reads in the controlling order, so the archive's index is attached first where
        // there is one.
        if (os::isFile(sourceStem + ".NTX")) src.addIndex(os::native(sourceStem + ".NTX"));
        const StagedTable staged = stageCopy(src, ziel);
        src.close();
        // From here the work files are this function's to remove. Their data must be on the disk
        // before the rename, or a power failure could leave the target's name on an incomplete
        // table; the outer handler reports the rethrown error.
        try {
            syncStaged({staged});
        } catch (...) {
            dropStaged(staged);
            throw;
        }
        // A target open elsewhere gets its own message here instead of the general one below.
        try {
            commitStaged(staged);
        } catch (const dbf::Error&) {
            dropStaged(staged);
            tell("H30502", {"Die Vorgangsdatei " + zieln + " wird an einem anderen Arbeitsplatz bearbeitet",
                            "Nichts übergeben"});
            return;
        }
        syncFolders({staged});
    } catch (const std::exception& e) {
        tell("H30502", {"Auftrag " + quelle + " konnte nicht übergeben werden", e.what()});
        return;
    }
    markJobList(target.number);
    tell("31541", {"Auftrag " + quelle + " an Auftrag " + zieln + " übergeben"});
}

}  // namespace veq
