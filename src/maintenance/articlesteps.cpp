/*
 * Turns the answers of a run into its article steps and, at the end of the run, writes the article
 * search files. The steps are only queued here, in a fixed order, and do their work when the run
 * calls them. Each reorganisation step closes the tables and turns its result into a report entry
 * and a StepResult. The search files are written one after another from a single opening of
 * ARTIKEL.
 */
#include "maintenance/articlesteps.h"

#include "data/catalogueorders.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "lookup/arrsuche.h"
#include "lookup/artindex.h"
#include "maintenance/jobfiles.h"
#include "maintenance/reorgdialogs.h"
#include "maintenance/rgfehler.h"
#include "masters/reorge.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/folders.h"
#include "tables/catalogue.h"
#include "xb/codepage.h"
#include "xb/text.h"

namespace veq {

namespace {

// One of the article reorganisations as a step of the run.
RunStep reorganisation(const char* name, ReorgeResult (*fn)(const ReorgeOptions&), bool doppel) {
    // Function and flag are captured by value because the step runs after this function has
    // returned.
    return taskStep(name, [fn, doppel](StepContext&, RunReport& report) {
        ReorgeOptions o;
        o.doppel = doppel;
        o.searchFiles = false;  // the closing steps write them
        const ReorgeResult r = fn(o);
        // Comes before the result is looked at, so the next step starts with no table open even
        // after a failure.
        dbf::workspace().closeAll();
        TableReport& t = report.add(r.table);
        if (!r.done) {
            t.skipped = r.failure;
            // A missing table only skips this step, while any other failure stops; the reason
            // stands in the report either way.
            return r.missing ? StepResult::Skipped : StepResult::Stopped;
        }
        t.before = r.before;
        t.after = r.after;
        t.indexes = r.indexes;
        if (doppel) t.repairs.emplace_back("doppelte Sätze gelöscht", r.duplicates);
        return StepResult::Done;
    });
}

}  // namespace

void articleSteps(const RunAnswers& answers, std::vector<RunStep>& out) {
    const bool doppel = answers.doppel == "J";
    // The wish to drop duplicates is enough by itself: aantwort "N" with doppel "J" still queues
    // both tables. The texts below need their own "J", and doppel then only changes how they are
    // run.
    if (answers.aantwort == "J" || doppel) {
        out.push_back(reorganisation("ARTIKEL", artreorge, doppel));
        out.push_back(reorganisation("ARTIKELB", artbreorge, doppel));
    }
    if (answers.dantwort == "J") {
        out.push_back(reorganisation("LANGTEXT", langreorge, doppel));
        out.push_back(reorganisation("DIMTEXT", dimreorge, doppel));
    }
    if (answers.rantwort == "J")
        out.push_back(taskStep("RABATTGRUPPEN", [](StepContext& ctx, RunReport& report) { return rgfehler(ctx, report); }));
    if (answers.aufantwort == "J")
        out.push_back(taskStep("AUFTRAGSDATEIEN", [answers](StepContext& ctx, RunReport& report) {
            return jobFilesStage(answers, ctx, report);
        }));
}

bool writeArtvoll() {
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    if (!art.used()) return false;
    art.setOrder(1);
    std::string content;
    for (art.goTop(); !art.eof(); art.skip(1)) {
        const std::string line = xb::upper(art.fieldGet("ARTSCH").text() + art.fieldGet("LIEFERER").text() +
                                           xb::padr(xb::left(art.fieldGet("ARTTEXT1").text(), 40), 40) +
                                           xb::padr(xb::left(art.fieldGet("ARTTEXT2").text(), 40), 40));
        // Padded before the conversion, while a character still counts as one; in CP850 each takes
        // one byte. No line break is added, so the third article starts at byte 194.
        content += xb::fromUtf8(xb::padr(line, 97), xb::CodePage::CP850);
    }
    return os::writeWholeSharedFileCode(os::native(g<Folders>().veqpfad + "artvoll.txt"), content) ==
           os::code::kOk;
}

void writeSearchFiles(StepContext& ctx, RunReport& report) {
    dbf::Workspace& ws = dbf::workspace();
    ws.closeAll();
    const TableDef* def = findTable("ARTIKEL");
    const std::string folder = folderOf(def->folder);
    dbf::WorkArea& art = ws.select(area::ARTIKEL);
    // Without sole use none of the three files is written; the report says so and the caller gets
    // no error.
    if (!netopenAlone("ARTIKEL", folder, ctx.tries)) {
        art.close();
        report.add("ARTIKELSUCHDATEIEN").skipped = "ARTIKEL von einer anderen Anwendung im Netz gesperrt";
        return;
    }
    // writeArtvoll reads in order 1, so the indexes must be open before it is called.
    openWantedIndexes(art, catalogueIndexes(*def, art, "ARTIKEL", folder, {}, ctx.matchCodes));
    // A file that fails is noted and the next one is still tried.
    if (!writeArtvoll()) report.partly("artvoll.txt nicht geschrieben");
    if (!artschreibe()) report.partly("Suchindex ARTIKEL.WRT nicht aufgebaut");
    if (!writeArtikelText()) report.partly("artikel.txt nicht geschrieben");
    ws.closeAll();
}

}  // namespace veq
