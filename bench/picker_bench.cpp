// The job field and the line browse on a large installation: a job master of JOBS jobs
// and a document of LINES lines. `numsuch` finds a job, opens its document exclusive and
// builds its line index; `suchdb` opens its window over the document (the scripted front
// end answers at once). Each is timed over a few runs; the best run is printed.
//   picker_bench JOBS LINES
// Prints `name value unit` lines.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lookup/numsuch.h"
#include "lookup/suchdb.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/pickers.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace veq;

double ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

template <class Fn>
double best(int runs, Fn fn) {
    double t = 1e300;
    for (int i = 0; i < runs; ++i) t = std::min(t, fn());
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: picker_bench JOBS LINES\n");
        return 2;
    }
    const int jobs = std::atoi(argv[1]);
    const int lines = std::atoi(argv[2]);
    test::Installation inst;
    const auto stamm = inst.folder("STAMM");
    const auto ang = inst.folder("ANG");
    g<Folders>().stpfad = inst.driveFolder("STAMM");
    g<Folders>().angpfad = inst.driveFolder("ANG");
    g<Folders>().masspfad = inst.driveFolder("MASS");
    g<DocumentContext>().vor = "A";
    g<DocumentContext>().lwdf = "F";

    std::vector<test::Row> rows;
    rows.reserve(static_cast<std::size_t>(jobs));
    // Job numbers have five digits: a master larger than that repeats the last one.
    for (int n = 1; n <= jobs; ++n)
        rows.push_back({{"VORGANG", xb::Value(std::min(n, 99999), 0)},
                        {"PERSNR", xb::Value(std::to_string(10000 + n % 5000))},
                        {"KURZNAME", xb::Value("KUNDE" + std::to_string(n % 5000))}});
    test::makeCatalogueTable(stamm, "VORDAT", rows);
    const int job = jobs / 2;
    std::vector<testsupport::NamedRow> doc;
    for (int i = lines; i >= 1; --i) doc.push_back({{"APOS", xb::Value(i * 10, 0)}, {"ARTSCH", xb::Value("ART")}});
    testsupport::makeTableByName(ang / ("A" + std::to_string(job) + ".dbf"), SATZAUF(40), doc);

    dbf::Workspace& ws = dbf::workspace();
    const double pick = best(5, [&] {
        ws.area(8).close();
        const auto t0 = Clock::now();
        restartStepSyncs();
        const JobPick p = numsuch(job);
        const double t = ms(t0);
        if (!p.picked()) std::exit(1);
        return t;
    });
    const std::uint64_t pickSyncs = stepSyncs().count();
    std::printf("numsuch_%d_jobs_%d_lines %.3f ms\n", jobs, lines, pick);
    std::printf("numsuch_%d_jobs_%d_lines_syncs %llu\n", jobs, lines, static_cast<unsigned long long>(pickSyncs));

    ui::headless::Script script;
    const double browse = best(5, [&] {
        script.dialog("Auswahl der Zeilennummer").press("OK");
        const auto t0 = Clock::now();
        restartStepSyncs();
        suchdb(lines * 5 + 5, 8);
        return ms(t0);
    });
    const std::uint64_t browseSyncs = stepSyncs().count();
    std::printf("suchdb_%d_lines_open %.3f ms\n", lines, browse);
    std::printf("suchdb_%d_lines_open_syncs %llu\n", lines, static_cast<unsigned long long>(browseSyncs));
    return 0;
}
