// The archive on a full-size installation (50,000 customers, 20,000 jobs; the archive
// widened to 20,000 jobs and 50,000 customers for the viewer's lookups). Prints:
//   archive_1000_jobs s          1,000 jobs of 3 documents of 50 lines into the archive (goal < 10)
//   archive_100_jobs_nosync s    100 more with the engine's syncs turned off, for the share
//                                the durable writes take
//   archivaus_job ms             one of them taken out again (goal < 200)
//   archivan_50000 ms            the statistics over every customer (goal < 2,000)
//   avcaufsuch_open_20000 ms     the archive's browse opened and sorted by F3 (goal < 50)
//   avkdsuchn_seek_50000 ms      an archived customer sought by number (goal < 5)
//   avrvormaske_open_5000 ms     a document of 5,000 lines opened in the line browse (goal < 50)
//   archive_index_build_5000 ms  its missing index built (goal < 100)
#include <chrono>
#include <cstdio>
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

int main() {
    using namespace veq;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::RealisticInstallation inst({50000, 20000, 20000, 50000});
    const ArchiveFolders av = ArchiveFolders::current();
    const std::string& vor = g<Folders>().vorpfad;
    std::vector<double> jobs;
    for (int n = 1; n <= 1100; ++n) {
        const std::string num = std::to_string(n);
        bench::RealisticInstallation::document("V" + num, vor, 50);
        bench::RealisticInstallation::document("A" + num, g<Folders>().angpfad, 50);
        bench::RealisticInstallation::document("R" + num, g<Folders>().recpfad, 50);
        if (n <= 1000) jobs.push_back(n);
    }
    if (!datopen("S").ok || !archivstart()) return 1;
    ui::headless::Script script;

    ArchivingAnswers keep;
    keep.aufdele = "N";
    MoveSummary moved;
    const SyncsSince archivingSyncs;
    const double archiving = timedMs([&] { moved = archiveJobs(jobs, keep, av); });
    if (moved.jobs != 1000) return 2;
    std::printf("archive_1000_jobs %.2f s\n", archiving / 1000);
    archivingSyncs.print("archive_1000_jobs");
    std::vector<double> more;
    for (int n = 1001; n <= 1100; ++n) more.push_back(n);
    dbf::setSyncedChanges(false);
    const SyncsSince nosyncSyncs;
    std::printf("archive_100_jobs_nosync %.2f s\n", timedMs([&] { archiveJobs(more, keep, av); }) / 1000);
    nosyncSyncs.print("archive_100_jobs_nosync");
    dbf::setSyncedChanges(true);

    TakeOutAnswers back;
    back.santwort = "J";
    const SyncsSince takeOutSyncs;
    std::printf("archivaus_job %.1f ms\n", timedMs([&] { srueberJob(500, back, av); }));
    takeOutSyncs.print("archivaus_job");

    const SyncsSince statisticsSyncs;
    std::printf("archivan_50000 %.1f ms\n", timedMs([] { fillStatistics({1991, 2030, false}); }));
    statisticsSyncs.print("archivan_50000");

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
    std::printf("avcaufsuch_open_20000 %.1f ms\n", browse);
    browseSyncs.print("avcaufsuch_open_20000");

    ArchivedCustomer c;
    const SyncsSince seekSyncs;
    std::printf("avkdsuchn_seek_50000 %.3f ms\n", timedMs([&] { avkdsuchn(c, "31415"); }));
    seekSyncs.print("avkdsuchn_seek_50000");
    if (!c.found) return 3;

    bench::RealisticInstallation::document("V99999", av.vor, 5000);
    dbf::eraseFile(dbf::findFile(os::native(av.vor + "V99999.NTX")));
    const SyncsSince buildSyncs;
    const double build = timedMs([&] { openArchivedDocument(av.vor, "V99999", area::ARCHIVE_DOCUMENT); });
    std::printf("archive_index_build_5000 %.1f ms\n", build);
    buildSyncs.print("archive_index_build_5000");
    script.dialog("H31523").check([](ui::Dialog& d) { firstPage(d, "rbrowse"); }).press("Ende");
    const SyncsSince linesSyncs;
    const double lines = timedMs([] { avrvormaske("V99999", "01.01.2020"); });
    std::printf("avrvormaske_open_5000 %.1f ms\n", lines);
    linesSyncs.print("avrvormaske_open_5000");
    return script.done() ? 0 : 4;
}
