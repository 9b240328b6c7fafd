#include "maintenance/jobfiles.h"

#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

#include "common/nbox.h"
#include "data/catalogueorders.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/numberrange.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/rewritebatch.h"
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

struct DocumentTable {
    const char* letter;
    const char* table;  // its entry in the catalogue
    std::string Folders::*folder;
};

constexpr DocumentTable kDocumentTables[] = {{"V", "V#", &Folders::vorpfad},
                                             {"A", "A#", &Folders::angpfad},
                                             {"R", "R#", &Folders::recpfad},
                                             {"L", "L#", &Folders::lvzpfad},
                                             {"G", "G#", &Folders::gutpfad}};

const TableDef& catalogueEntry(const DocumentTable& k) {
    for (const TableDef& t : catalogue())
        if (t.name == k.table) return t;
    throw std::logic_error(std::string("no catalogue entry ") + k.table);
}

// The measurement file's index built anew (the document opener's own rebuild).
void measurementIndex(long job) {
    g<DocumentContext>().mvor = "M" + std::to_string(job);
    amassex();
    dbf::workspace().area(area::MEASUREMENT).close();
}

// The records not marked deleted in the order of the area's first index (equal line
// numbers as they stood), and whether the file holds them so already: record n is the
// n-th, none marked deleted. One walk of the index.
struct LineOrder {
    std::vector<std::uint32_t> records;
    bool inPlace = true;
};

LineOrder lineOrder(dbf::WorkArea& a) {
    const AllRecords all(a);
    a.setOrder(1);
    LineOrder o;
    for (a.goTop(); !a.eof(); a.skip(1)) {
        if (a.deleted()) continue;
        const auto recno = static_cast<std::uint32_t>(a.recno());
        if (recno != o.records.size() + 1) o.inPlace = false;
        o.records.push_back(recno);
    }
    // A record marked deleted is one the walk left out.
    if (o.records.size() != a.recCount()) o.inPlace = false;
    return o;
}

// The stage rewrites the documents of several jobs as one batch, switched together: its
// syncs grow with the batches (three for each disk a batch writes on), not with the
// documents. A batch is switched once its new files hold about this much, or this many
// documents (each holds a few descriptors open meanwhile).
constexpr std::uint64_t kBatchRecords = 1500;
constexpr std::uint64_t kBatchBytes = 1 << 20;
constexpr std::size_t kBatchDocuments = 100;

bool batchFull(const dbf::RewriteBatch& b) {
    return b.records() >= kBatchRecords || b.bytes() >= kBatchBytes || b.tables() >= kBatchDocuments;
}

// reorgauf with the document's catalogue entry found by the caller; with `batch` the
// new files are switched by it, later.
Rewrite rewriteDocument(const TableDef& def, const std::string& uverz, const std::string& datei, std::string* why,
                        dbf::RewriteBatch* batch = nullptr) {
    dbf::Workspace& ws = dbf::workspace();
    // The folder listing is cached: a range of jobs looks up many absent documents.
    const std::string path = os::native(netpath(datei, uverz) + ".dbf");
    if (!dbf::fileExists(path)) {
        ws.select(1);
        return Rewrite::Absent;
    }
    dbf::WorkArea& a = ws.select(area::REORG_DOCUMENT);
    a.close();
    try {
        if (!netopenAlone(datei, uverz, g<Network>().netdf)) {
            a.close();
            if (why) *why = "von einer anderen Anwendung im Netz gesperrt";
            return Rewrite::Held;
        }
        openWantedIndexes(a, catalogueIndexes(def, a, datei, uverz, {}, true));
        // A document already packed and in line order, with its index standing, stays
        // as it is: a rewrite would give the same file. Otherwise its lines go in line
        // order into a new file with its index: old or new files, never a mix.
        const LineOrder order = lineOrder(a);
        if (!order.inPlace && batch) a.rewriteInto(*batch, order.records);
        else if (!order.inPlace) a.rewriteWith(order.records);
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

}  // namespace

Rewrite reorgauf(const std::string& uverz, const std::string& datei, std::string* why) {
    return rewriteDocument(*findTable(datei), uverz, datei, why);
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
    std::vector<const TableDef*> tables;
    for (const DocumentTable& k : kDocumentTables) tables.push_back(&catalogueEntry(k));
    long rewritten = 0, done = 0;
    std::vector<std::string> held;
    std::string stopped, failed;
    // The jobs whose documents wait in the batch count as finished once it is switched.
    dbf::RewriteBatch batch;
    std::vector<std::string> waiting;
    const auto switchBatch = [&] {
        try {
            batch.switchAll();
        } catch (const dbf::Error& e) {
            failed = e.what();
            g<DialogState>().wnr = "H3001";
            nbox(g<Messages>().wz, "H3001", 3,
                 {"Die Belegdateien von " + waiting.front() + " bis " + waiting.back() +
                      " konnten nicht umgestellt werden:",
                  e.what(), "Jede ist unverändert oder ganz neu geschrieben."});
            return false;
        }
        for (const std::string& name : waiting) ctx.finished(name);
        waiting.clear();
        return true;
    };
    for (NumberRange range(jobs, "VORGANG", static_cast<double>(first), static_cast<double>(last)); range.next();) {
        const long job = std::lround(range.number());
        const std::string name = "AUFTRAG " + std::to_string(job);
        if (ctx.finishedBefore(name)) continue;
        if (ctx.cancelled()) {
            stopped = name;
            break;
        }
        for (std::size_t n = 0; n < std::size(kDocumentTables); ++n) {
            const std::string datei = kDocumentTables[n].letter + std::to_string(job);
            std::string why;
            switch (rewriteDocument(*tables[n], g<Folders>().*kDocumentTables[n].folder, datei, &why, &batch)) {
            case Rewrite::Done: ++rewritten; break;
            case Rewrite::Absent: break;
            case Rewrite::Held:
            case Rewrite::Failed: held.push_back(datei + " (" + why + ")"); break;
            }
        }
        measurementIndex(job);
        ws.select(area::VORDAT);
        ++done;
        waiting.push_back(name);
        if (batchFull(batch) && !switchBatch()) break;
    }
    if (failed.empty()) switchBatch();
    jobs.close();
    rep.before = rep.after = static_cast<std::uint32_t>(done);
    rep.repairs.emplace_back("Aufträge " + std::to_string(first) + " bis " + std::to_string(last) +
                                 ": Belegdateien neu geschrieben",
                             rewritten);
    for (const std::string& h : held) report.partly("Auftragsdateien: " + h + " übersprungen");
    if (!failed.empty()) {
        report.stopped("Belegdateien nicht umgestellt (" + failed + ") - die nächste Reorganisation kann dort fortsetzen");
        return StepResult::Stopped;
    }
    if (!stopped.empty()) {
        report.stopped("vor " + stopped + " vom Benutzer angehalten - die nächste Reorganisation kann dort fortsetzen");
        return StepResult::Stopped;
    }
    return StepResult::Done;
}

}  // namespace veq
