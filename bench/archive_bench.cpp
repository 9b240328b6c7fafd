// The archive on a full-size installation (50,000 customers, 20,000 jobs; the archive
// widened to 20,000 jobs and 50,000 customers for the viewer's lookups), or one made
// from the arguments: `archive_bench [JOBS [CUSTOMERS]]`, the jobs archived (1,000; the
// installation and the archive hold twenty times as many) and the customers. Prints
// (the names carry the sizes):
//   archive_1000_jobs s          1,000 jobs of 3 documents of 50 lines into the archive (goal < 10)
//   archive_100_jobs_nosync s    100 more with the engine's syncs turned off, for the share
//                                the durable writes take
//   archivaus_job ms             one of them taken out again (goal < 200)
//   archivan_50000 ms            the statistics over every customer (goal < 2,000)
//   avcaufsuch_open_20000 ms     the archive's browse opened and sorted by F3 (goal < 50)
//   avkdsuchn_seek_50000 ms      an archived customer sought by number (goal < 5)
//   avrvormaske_open_5000 ms     a document of 5,000 lines opened in the line browse (goal < 50)
//   archive_index_build_5000 ms  its missing index built (goal < 100)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/workareas.h"
#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "maintenance/archiv.h"
#include "maintenance/archivan.h"
#include "maintenance/archivaus.h"
#include "maintenance/avlookup.h"
#include "maintenance/avmaske.h"
#include "realistic_installation.h"
#include "syncs.h"
#include "state/areas.h"
#include "ui/browse.h"
#include "ui/headless/script.h"
#include "ui/keys.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

template <typename F>
double timedMs(F f) {
    const auto t0 = Clock::now();
    f();
    return Ms(Clock::now() - t0).count();
}

void firstPage(ui::Dialog& d, const char* browse) {
    if (ui::Item* b = d.item(browse); b && b->source) b->source->rows(30);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace veq;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int customers = argc > 2 ? std::atoi(argv[2]) : 50000;
    if (count < 10 || customers < 1) return 1;
    std::printf("# archive_bench at %d jobs archived of %d, %d customers\n", count, 20 * count, customers);
    bench::RealisticInstallation inst({customers, 20 * count, 20 * count, customers});
    const ArchiveFolders av = ArchiveFolders::current();
    const std::string& vor = g<Folders>().vorpfad;
    std::vector<double> jobs;
    const int extra = count / 10;
    for (int n = 1; n <= count + extra; ++n) {
        const std::string num = std::to_string(n);
        bench::RealisticInstallation::document("V" + num, vor, 50);
        bench::RealisticInstallation::document("A" + num, g<Folders>().angpfad, 50);
        bench::RealisticInstallation::document("R" + num, g<Folders>().recpfad, 50);
        if (n <= count) jobs.push_back(n);
    }
    if (!datopen("S").ok || !archivstart()) return 1;
    ui::headless::Script script;

    ArchivingAnswers keep;
    keep.aufdele = "N";
    MoveSummary moved;
    const SyncsSince archivingSyncs;
    const double archiving = timedMs([&] { moved = archiveJobs(jobs, keep, av); });
    if (moved.jobs != count) return 2;
    const std::string archived = "archive_" + std::to_string(count) + "_jobs";
    std::printf("%s %.2f s\n", archived.c_str(), archiving / 1000);
    archivingSyncs.print(archived.c_str());
    std::vector<double> more;
    for (int n = count + 1; n <= count + extra; ++n) more.push_back(n);
    dbf::setSyncedChanges(false);
    const SyncsSince nosyncSyncs;
    const std::string nosync = "archive_" + std::to_string(extra) + "_jobs_nosync";
    std::printf("%s %.2f s\n", nosync.c_str(), timedMs([&] { archiveJobs(more, keep, av); }) / 1000);
    nosyncSyncs.print(nosync.c_str());
    dbf::setSyncedChanges(true);

    TakeOutAnswers back;
    back.santwort = "J";
    const SyncsSince takeOutSyncs;
    std::printf("archivaus_job %.1f ms\n", timedMs([&] { srueberJob(count / 2, back, av); }));
    takeOutSyncs.print("archivaus_job");

    const SyncsSince statisticsSyncs;
    const std::string statistics = "archivan_" + std::to_string(customers);
    std::printf("%s %.1f ms\n", statistics.c_str(), timedMs([] { fillStatistics({1991, 2030, false}); }));
    statisticsSyncs.print(statistics.c_str());

    // The browse over the archive, opened where a text leaves it and sorted by F3.
    ArchivePick pick;
    script.dialog("H31524").check([](ui::Dialog& d) { firstPage(d, "obrowse2"); }).key(ui::key::fn(3)).check([](ui::Dialog& d) {
        firstPage(d, "obrowse2");
    }).press("Abbruch");
    const SyncsSince browseSyncs;
    const double browse = timedMs([&] {
        avcnumsuch(pick, "KUNDE");
        avcaufsuch(pick);
    });
    const std::string opened = "avcaufsuch_open_" + std::to_string(20 * count);
    std::printf("%s %.1f ms\n", opened.c_str(), browse);
    browseSyncs.print(opened.c_str());

    ArchivedCustomer c;
    const SyncsSince seekSyncs;
    // A customer well inside the archive (31,415 of 50,000).
    const std::string sought = std::to_string(std::max(1LL, static_cast<long long>(customers) * 31415 / 50000));
    const std::string seek = "avkdsuchn_seek_" + std::to_string(customers);
    std::printf("%s %.3f ms\n", seek.c_str(), timedMs([&] { avkdsuchn(c, sought); }));
    seekSyncs.print(seek.c_str());
    if (!c.found) return 3;

    bench::RealisticInstallation::document("V99999", av.vor, 5000);
    dbf::eraseFile(dbf::findFile(os::native(av.vor + "V99999.NTX")));
    const SyncsSince buildSyncs;
    const double build = timedMs([&] { openArchivedDocument(av.vor, "V99999", area::ARCHIVE_DOCUMENT); });
    std::printf("archive_index_build_5000 %.1f ms\n", build);
    buildSyncs.print("archive_index_build_5000");
    script.dialog("H31523").check([](ui::Dialog& d) { firstPage(d, "rbrowse"); }).press("Ende");
    const SyncsSince linesSyncs;
    const double lines = timedMs([] { avrvormaske("V99999", 99999, "01.01.2020"); });
    std::printf("avrvormaske_open_5000 %.1f ms\n", lines);
    linesSyncs.print("avrvormaske_open_5000");
    return script.done() ? 0 : 4;
}
