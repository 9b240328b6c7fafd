// Opens the job browse over a full job master (every number from 1 to 99999, about
// 100,000 jobs; one in ten with an offer, so
// the kind filter lets one job in ten through) in each of its five orders, and runs a
// search through its search box; each time until the first page of rows is read.
// Prints "jobbrowse_open_ms <value> ms" (the slowest order) and "jobbrowse_search_ms
// <value> ms". Goal: each under 50 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "state/areas.h"
#include "data/netfunkt.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/session.h"
#include "jobs/aufsuch.h"
#include "jobs/jobsactions.h"
#include "job_master_data.h"
#include "support/installation.h"
#include "tables/catalogue.h"
#include "tables/stamsatz.h"
#include "ui/browse.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/date.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;
constexpr int kPage = 30;

void makeJobs(const std::filesystem::path& dir, int count) {
    static const char* names[] = {"MEIER", "ABEL", "ZANDER", "BAUER", "KOCH", "SCHULZ", "WAGNER", "BECKER"};
    const xb::Date start = xb::Date::fromYmd(2015, 1, 1);
    bench::makeJobMaster(dir, count, [&](dbf::WorkArea& a, int n) {
        a.fieldPut("PERSNR", xb::Value(std::to_string(10000 + n % 4000).substr(1)));
        a.fieldPut("KURZNAME", xb::Value(std::string(names[n % 8]) + std::to_string(n % 1000)));
        a.fieldPut("PROJEKT", xb::Value("Projekt " + std::to_string(n % 5000)));
        a.fieldPut("DATUM", xb::Value(start + n % 3650));
        // Spread over the names and numbers alike, as real offers are.
        const unsigned spread = (static_cast<unsigned>(n) * 2654435761u) >> 8;
        a.fieldPut("A", xb::Value(spread % 10 == 0 ? "J" : "N"));
        return true;
    });
}

// Reads what the browse shows first: a page of rows from its current one.
void readPage(ui::Dialog& d) {
    if (ui::Item* b = d.item("obrowse2"); b && b->source) b->source->rows(kPage);
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 99999;
    veq::test::Installation inst;
    veq::registerJobsActions(veq::actionTable());
    const auto stamm = inst.folder("STAMM");
    makeJobs(stamm, count);
    veq::g<veq::Folders>().stpfad = "F:\\STAMM\\";
    veq::g<veq::Session>().uverz = veq::g<veq::Folders>().angpfad = inst.driveFolder("ANGEBOT");
    veq::g<veq::DocumentContext>().vor = "A";
    veq::g<veq::FirmSettings>().auffiltern = "J";
    dbf::Workspace& ws = dbf::workspace();
    ws.select(veq::area::VORDAT);
    if (!veq::netopen("VORDAT", "S", 5, 0, veq::g<veq::Folders>().stpfad, {"VORDAT", "VORDATA", "VORDATP", "VORDATD", "VORDATK"})) return 1;
    dbf::WorkArea& jobs = ws.area(veq::area::VORDAT);

    ui::headless::Script script;
    double open = 0, search = 0;
    std::uint64_t openSyncs = 0, searchSyncs = 0;
    for (int order = 1; order <= 5; ++order) {
        jobs.setOrder(order);
        jobs.goTop();
        const auto t0 = Clock::now();
        restartStepSyncs();
        script.dialog("Anzeige der Aufträge").check([&](ui::Dialog& d) {
            readPage(d);
            open = std::max(open, Ms(Clock::now() - t0).count());
            openSyncs = std::max(openSyncs, stepSyncs().count());
            if (std::getenv("VEQ_BENCH_VERBOSE")) std::printf("order %d: %.1f ms\n", order, Ms(Clock::now() - t0).count());
        }).key(ui::key::Esc);
        veq::aufsuch(std::nullopt, false);
    }

    jobs.setOrder(1);
    jobs.goTop();
    Clock::time_point t0;
    auto& w = script.dialog("Anzeige der Aufträge");
    w.check([&](ui::Dialog&) {
         t0 = Clock::now();
         restartStepSyncs();
     }).key('s');
    script.dialog("Suche nach Auftragsnummer (5 Ziffern)").type("suchstring", "54321").press("OK");
    w.check([&](ui::Dialog& d) {
        readPage(d);
        search = Ms(Clock::now() - t0).count();
        searchSyncs = stepSyncs().count();
    }).key(ui::key::Esc);
    veq::aufsuch(std::nullopt, false);
    script.verify();

    std::printf("jobbrowse_open_ms %.1f ms\n", open);
    std::printf("jobbrowse_open_ms_syncs %llu\n", static_cast<unsigned long long>(openSyncs));
    std::printf("jobbrowse_search_ms %.1f ms\n", search);
    std::printf("jobbrowse_search_ms_syncs %llu\n", static_cast<unsigned long long>(searchSyncs));
    return 0;
}
