#include "maintenance/jobfiles.h"

#include <cmath>
#include <string>

#include "common/nbox.h"
#include "data/catalogueorders.h"
#include "data/netfunkt.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "editor/aufmass.h"
#include "maintenance/reorgdialogs.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "tables/catalogue.h"
#include "xb/text.h"

namespace veq {

namespace {

void tellNoJobs(const std::string& line) {
    g<DialogState>().wnr = "H3004";
    g<Messages>().msg1 = line;
    nbox(g<Messages>().wz, "H3004", 1, {line});
}

struct Kind {
    const char* letter;
    std::string Folders::*folder;
};

constexpr Kind kKinds[] = {{"V", &Folders::vorpfad},
                           {"A", &Folders::angpfad},
                           {"R", &Folders::recpfad},
                           {"L", &Folders::lvzpfad},
                           {"G", &Folders::gutpfad}};

// The measurement file's index built anew (the document opener's own rebuild).
void measurementIndex(long job) {
    g<DocumentContext>().mvor = "M" + std::to_string(job);
    amassex();
    dbf::workspace().area(area::MEASUREMENT).close();
}

// Whether the table holds no record marked deleted and its records stand in the order
// of its index: record n is the n-th of the index.
bool inLineOrder(dbf::WorkArea& a) {
    dbf::Workspace& ws = dbf::workspace();
    const bool hidden = ws.hideDeleted();
    ws.setHideDeleted(false);
    a.clearFilter();
    a.setOrder(1);
    std::uint32_t n = 0;
    bool ordered = true;
    for (a.goTop(); ordered && !a.eof(); a.skip(1)) ordered = !a.deleted() && a.recno() == ++n;
    ws.setHideDeleted(hidden);
    return ordered && n == a.recCount();
}

}  // namespace

Rewrite reorgauf(const std::string& uverz, const std::string& datei, std::string* why) {
    dbf::Workspace& ws = dbf::workspace();
    // The folder listing is cached: a range of jobs looks up many absent documents.
    const std::string path = os::native(netpath(datei, uverz) + ".dbf");
    if (!dbf::fileExists(path)) {
        ws.select(1);
        return Rewrite::Absent;
    }
    const TableDef* def = findTable(datei);
    dbf::WorkArea& a = ws.select(area::REORG_DOCUMENT);
    a.close();
    try {
        if (!netopen(datei, "E", 0, g<Network>().netdf, uverz, {}, "H")) {
            a.close();
            if (why) *why = "von einer anderen Anwendung im Netz gesperrt";
            return Rewrite::Held;
        }
        openWantedIndexes(a, catalogueIndexes(*def, a, datei, uverz, {}, true));
        // A document already packed and in line order, with its index standing, stays
        // as it is: a rewrite would give the same file.
        if (!inLineOrder(a)) {
            a.setOrder(1);
            // Lines not marked deleted, in line order (equal numbers as they stood), into
            // a new file with its index: old or new files, never a mix.
            a.sortInPlace();
        }
        a.close();
    } catch (const dbf::Error& e) {
        a.discardChanges();
        a.close();
        if (why) *why = e.what();
        g<DialogState>().wnr = "H3001";
        nbox(g<Messages>().wz, "H3001", 3,
             {"Die Datei " + os::systemName(path) + " konnte nicht neu geschrieben werden:", e.what(),
              "Sie ist unverändert."});
        return Rewrite::Failed;
    }
    ws.select(1);
    return Rewrite::Done;
}

StepResult jobFilesStage(const RunAnswers& answers, StepContext& ctx, RunReport& report) {
    double datei1 = 0, datei2 = 0;
    if (!askJobRange(answers, datei1, datei2)) {
        report.note("Auftragsdateien: Auswahl abgebrochen, keine Datei geändert");
        return StepResult::Done;
    }
    long first = std::lround(datei1), last = std::lround(datei2);
    if (first > last) last = first;
    if (first + last == 0) {
        tellNoJobs("Keine Aufträge ausgewählt     ");
        report.note("Auftragsdateien: keine Aufträge ausgewählt");
        return StepResult::Done;
    }
    if (last == 0) {
        tellNoJobs("Keine Aufträge ausgewählt trotz Auswahl Auftragsdateien    ");
        report.note("Auftragsdateien: keine Aufträge ausgewählt");
        return StepResult::Done;
    }
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& jobs = ws.select(area::VORDAT);
    if (!jobs.used() && !netopen("VORDAT", "S", 1, ctx.tries, g<Folders>().stpfad, {"vordat"}, "A")) {
        jobs.close();
        report.add("AUFTRAGSDATEIEN").skipped = "VORDAT von einer anderen Anwendung im Netz gesperrt";
        return StepResult::Stopped;
    }
    jobs.setOrder(1);
    TableReport& rep = report.add("AUFTRAGSDATEIEN");
    long rewritten = 0, done = 0;
    std::vector<std::string> held;
    std::string stopped;
    jobs.seek(xb::Value(static_cast<double>(first), 0), true);
    for (; !jobs.eof(); jobs.skip(1)) {
        const long job = std::lround(jobs.fieldGet("VORGANG").number());
        if (job > last) break;
        if (job < first) continue;
        const std::string name = "AUFTRAG " + std::to_string(job);
        if (ctx.finishedBefore(name)) continue;
        if (ctx.cancelled()) {
            stopped = name;
            break;
        }
        for (const Kind& k : kKinds) {
            const std::string datei = k.letter + std::to_string(job);
            std::string why;
            switch (reorgauf(g<Folders>().*k.folder, datei, &why)) {
            case Rewrite::Done: ++rewritten; break;
            case Rewrite::Absent: break;
            case Rewrite::Held:
            case Rewrite::Failed: held.push_back(datei + " (" + why + ")"); break;
            }
        }
        measurementIndex(job);
        ws.select(area::VORDAT);
        ++done;
        ctx.finished(name);
    }
    jobs.close();
    rep.before = rep.after = static_cast<std::uint32_t>(done);
    rep.repairs.emplace_back("Aufträge " + std::to_string(first) + " bis " + std::to_string(last) +
                                 ": Belegdateien neu geschrieben",
                             rewritten);
    for (const std::string& h : held) report.partly("Auftragsdateien: " + h + " übersprungen");
    if (!stopped.empty()) {
        report.stopped("vor " + stopped + " vom Benutzer angehalten - die nächste Reorganisation kann dort fortsetzen");
        return StepResult::Stopped;
    }
    return StepResult::Done;
}

}  // namespace veq
