// The job backup, the list of job files and the supplier restore on a full-size
// installation (50,000 customers, 20,000 jobs each with a job list of 10 lines; 200,000
// articles of the supplier EI beside 300,000 of another; counts of jobs and of the
// supplier's articles from the arguments, and of the jobs the backup takes). Prints:
//   aufsich_20000 s      the job lists of every job copied with the folder's manifest (goal < 20)
//   dirlist_20000 ms     the 20,000 job lists listed, sorted and shown (goal < 200)
//   wgartsic_200000 s    the supplier's articles and texts saved with the manifest
//   wgartkop_200000 s    put back: the set checked, the tables built beside and switched,
//                        reorganised with their duplicates removed (goal < 30)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dbf/filelock.h"
#include "data/netfunkt.h"
#include "maintenance/aufsich.h"
#include "maintenance/dirlist.h"
#include "maintenance/wgartkop.h"
#include "maintenance/wgartsic.h"
#include "realistic_installation.h"
#include "registration.h"
#include "state/actions.h"
#include "state/firm.h"
#include "ui/headless/script.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double timed(F f) {
    const SyncsSince syncs;
    const auto t0 = Clock::now();
    f();
    const double took = std::chrono::duration<double>(Clock::now() - t0).count();
    lastStepSyncs() = syncs.count();
    return took;
}

void check(const ui::headless::Script& script) {
    if (!script.done()) std::fprintf(stderr, "%s\n", script.transcript().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace veq;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int jobs = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int supplier = argc > 2 ? std::atoi(argv[2]) : 200000;
    const int saved = argc > 3 ? std::atoi(argv[3]) : jobs;  // the jobs the backup takes
    // The setup's writes need not reach the disk; what is measured writes as always.
    dbf::setSyncedChanges(false);
    bench::RealisticInstallation inst({50000, jobs, 2000, 2000});
    actionTable() = programActions();
    g<FirmSettings>().dlwdf = "C";
    bench::RealisticInstallation::document("V1", g<Folders>().vorpfad, 10);
    const std::string first = os::native(netpath("V1", g<Folders>().vorpfad) + ".DBF");
    const std::filesystem::path folder = std::filesystem::path(first).parent_path();
    for (int n = 2; n <= jobs; ++n) std::filesystem::copy_file(first, folder / ("V" + std::to_string(n) + ".DBF"));
    bench::RealisticInstallation::fill("ARTIKEL", g<Folders>().veqpfad, supplier + 300000, [supplier](dbf::WorkArea& a, int n) {
        a.fieldPut("ARTSCH", xb::Value(std::to_string(n)));
        a.fieldPut("LIEFERER", xb::Value(std::string(n <= supplier ? "EI" : "GR")));
        a.fieldPut("ARTTEXT1", xb::Value("Artikel " + std::to_string(n % 9973)));
        a.fieldPut("DATUM", xb::Value(xb::Date::fromYmd(2024, 1, 1)));
    });
    dbf::workspace().closeAll();
    dbf::setSyncedChanges(true);

    {
        ui::headless::Script script;
        script.dialog("H3100").type("datei2", std::to_string(saved)).press("OK");
        script.message("H3103");
        script.dialog("H3102").type("antwort", "N").press("OK");
        std::printf("aufsich_%d %.2f s\n", saved, timed([] { aufsich(); }));
        printStepSyncs(("aufsich_" + std::to_string(saved)).c_str());
        check(script);
    }
    dbf::workspace().closeAll();
    {
        ui::headless::Script script;
        script.dialog("H3302").type("ausdruck", "N").press("OK");
        const std::string folder = os::native(netpath("", folderOf("vorpfad")));
        const double s = timed([&] { datzeige(folder, netpath("", folderOf("vorpfad")), "V", "C"); });
        std::printf("dirlist_%d %.0f ms\n", jobs, s * 1000);
        printStepSyncs(("dirlist_" + std::to_string(jobs)).c_str());
        check(script);
    }
    {
        datopen("S");
        ui::headless::Script script;
        script.dialog("H3130").type("lkz", "EI").press("OK");
        script.message("H3133");
        std::printf("wgartsic_%d %.2f s\n", supplier, timed([] { wgartsic(); }));
        printStepSyncs(("wgartsic_" + std::to_string(supplier)).c_str());
        check(script);
    }
    dbf::workspace().closeAll();
    {
        datopen("S");
        ui::headless::Script script;
        script.dialog("H3141").type("lkz", "EI").press("OK");
        script.dialog("H3144").type("antwort", "J").press("OK");
        script.window();
        script.message("H3145");
        std::printf("wgartkop_%d %.2f s\n", supplier, timed([] { wgartkop(); }));
        printStepSyncs(("wgartkop_" + std::to_string(supplier)).c_str());
        check(script);
    }
    return 0;
}
