/*
 * Takes a reorganisation from the first question to the summary. `reorg` closes the work areas,
 * takes the journal so that one workstation runs at a time, and turns the answers into a list of
 * steps. The steps share one StepContext and one RunReport, and a finished step is noted in the
 * journal by name, which lets a later run of the same kind skip it. The search files follow the
 * steps, and only when nothing stopped the run. Two guards put the retry budget and the master set
 * back on every return.
 */
#include "maintenance/reorg.h"

#include <exception>
#include <string>

#include "common/nbox.h"
#include "common/progress.h"
#include "data/netfunkt.h"
#include "data/unopenedfile.h"
#include "dbf/workspace.h"
#include "maintenance/articlesteps.h"
#include "maintenance/jobnumber.h"
#include "maintenance/reorgdialogs.h"
#include "maintenance/runjournal.h"
#include "maintenance/runsteps.h"
#include "os/sysinfo.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"

namespace veq {

namespace {

// The run's retry budget, and the caller's back on every way out.
class RunBudget {
public:
    RunBudget() : kept_(g<Network>().netdf) { g<Network>().netdf = 2; }
    ~RunBudget() { g<Network>().netdf = kept_; }
    RunBudget(const RunBudget&) = delete;
    RunBudget& operator=(const RunBudget&) = delete;

private:
    int kept_;
};

// The master set open again after the run, on every way out.
class MastersAfter {
public:
    // Closed before the journal is taken and the questions are asked, so a refused or cancelled
    // run also passes through the reopening below.
    MastersAfter() { dbf::workspace().closeAll(); }
    ~MastersAfter() {
        dbf::workspace().closeAll();
        // An exception leaving a destructor would end the program, so a failed opening is
        // swallowed here.
        try {
            datopen("S");
        } catch (const std::exception&) {
        }
    }
    MastersAfter(const MastersAfter&) = delete;
    MastersAfter& operator=(const MastersAfter&) = delete;
};

// "PC 04" becomes "PC_04"; an empty computer name becomes "unbekannt".
std::string station() {
    std::string s = os::computerName();
    for (char& c : s)
        if (c == ' ') c = '_';
    return s.empty() ? std::string("unbekannt") : s;
}

// Whether to go on from where the last run stopped.
bool resumeAsked(const RunJournal::Previous& p, const std::string& kind) {
    // Only an unfinished run of the same kind with at least one finished step is offered, so a
    // short run never continues a full one. Where no stopping point was noted, the question gives
    // the count instead, such as "nach 3 Schritten".
    if (!p.exists || p.ended || p.kind != kind || p.done.empty()) return false;
    const std::string where = p.stoppedAt.empty() ? std::string("nach ") + std::to_string(p.done.size()) + " Schritten"
                                                  : "bei " + p.stoppedAt;
    return askYesNo("H3006", {"Die letzte Reorganisation wurde " + where + " unterbrochen."},
                    "An dieser Stelle fortsetzen J/N", "J");
}

}  // namespace

void reorg(bool isnorm) {
    // The order of these two matters: `budget` is destroyed first, so the master set is reopened
    // with the caller's retry budget and not with the run's 2.
    MastersAfter masters;
    RunBudget budget;
    Messages& m = g<Messages>();
    // Stays false on every early return; only a run that reaches its end can set it.
    g<Network>().netstatus = false;
    RunJournal journal(g<Folders>().stpfad);
    std::string holder;
    if (!journal.take(holder)) {
        // A refusal code means the journal file itself could not be opened; zero means another
        // workstation holds it.
        if (journal.refusal() != 0) {
            tellUnopenedFile("H3004", journal.path(), journal.refusal(), "Die Reorganisation wird nicht begonnen");
            return;
        }
        nbox(m.wz, "H3004", 2,
             {"Die Reorganisation läuft bereits an Arbeitsplatz " + (holder.empty() ? std::string("?") : holder),
              "Bitte warten Sie, bis sie beendet ist."});
        return;
    }
    RunAnswers answers;
    if (!askRunQuestions(isnorm, answers)) return;  // cancelled: nothing touched

    const std::string kind = isnorm ? "kurz" : "voll";
    const RunJournal::Previous previous = journal.previous();
    const bool resume = resumeAsked(previous, kind);
    if (resume) journal.resume(station());
    else journal.begin(kind, station());

    StepContext ctx;
    ctx.tries = g<Network>().netdf;
    ctx.matchCodes = g<Network>().match == "J";
    ctx.jobsByUpdate = jobsByUpdate();
    ctx.confirm = [](const std::string& question) {
        return askYesNo("H3007", {"Diese Reparatur überschreibt Eingaben."}, question, "N");
    };
    // Rebuilt article files renumber the articles: their search files are written anew.
    if (answers.doppel == "J" || answers.aantwort == "J") answers.santwort = "J";
    RunReport report;
    // Built from this run's answers on a resume too; the loop then drops by name what the earlier
    // run finished.
    const std::vector<RunStep> steps = runSteps(!isnorm, answers);
    const auto total = static_cast<double>(steps.size());
    const char* title = "Reorganisation - Bitte etwas Geduld";
    ProgressBar(0, 0, total, title, true);
    int counter = 0;
    // A look at the window within a long step: the bar shown again takes the user's click.
    ctx.cancelled = [&] {
        ProgressBar(1, counter, total, title);
        return ProgressCancelled();
    };
    ctx.finished = [&](const std::string& what) { journal.partDone(what); };
    // Parts of a step are looked up in the same set of names as whole steps, and only when the
    // user chose to go on.
    ctx.finishedBefore = [&](const std::string& what) { return resume && previous.done.count(what) > 0; };
    bool stopped = false;
    for (const RunStep& s : steps) {
        // Skipped steps are counted too: with the first 4 steps done before, the first one run
        // shows as number 5.
        ProgressBar(1, ++counter, total, title);
        if (resume && previous.done.count(s.name())) continue;
        // "Abbruch" stops between two steps: every table is whole, the next run goes on here.
        if (ProgressCancelled()) {
            journal.stoppedAt(s.name(), "Abbruch");
            report.stopped("vor " + s.name() + " vom Benutzer angehalten - die nächste Reorganisation kann dort fortsetzen");
            stopped = true;
            break;
        }
        const StepResult r = s.task ? s.task(ctx, report) : runTableStep(s.table, ctx, report);
        // A step that answers Stopped without `stopsRun` falls through: it is noted as done and
        // the run goes on.
        if (r == StepResult::Stopped && s.stopsRun) {
            const std::string why = report.tables().empty() ? std::string() : report.tables().back().skipped;
            journal.stoppedAt(s.name(), why.empty() ? std::string("Abbruch") : why);
            if (report.stoppedWhy().empty())
                report.stopped("bei " + s.name() + " - die nächste Reorganisation kann dort fortsetzen");
            stopped = true;
            break;
        }
        journal.stepDone(s.name());
    }
    ProgressBar(2);
    dbf::workspace().closeAll();
    if (!stopped && answers.santwort == "J") writeSearchFiles(ctx, report);
    for (const std::string& line : report.lines()) journal.note(line);
    // A stopped run gets no end mark, since `resumeAsked` offers only runs that have not ended.
    if (!stopped) journal.end();
    // Released before the summary, so a window left open does not keep other workstations from
    // starting a run.
    journal.release();
    showSummary(report.lines());
    g<Network>().netstatus = report.nothingSkipped();
    if (report.nothingSkipped()) {
        m.msg1 = "Alle Reorganisationsaufgaben durchgeführt ";
        nbox(2, "H3002", 1, {m.msg1});
    }
}

}  // namespace veq
