// The long runs of the job master over a full job master (every number from 1 to
// 99999, about 100,000 jobs): the start-number proposal (the first gap lies near the
// end), the job master list filling PVORDAT with every job, and the reorganisation of
// the status letters with a document for one job in five, and the claim of the free
// number typed (the index finds no job under it, so the table itself is looked through
// before the number is reserved), and the proposal asked again warm over an archive of
// 100,000 jobs and a printout of each. Prints "jobnumber_proposal_ms <value> ms",
// "jobnumber_proposal_warm_ms <value> ms" (goal 1 ms),
// "jobmaster_list_ms <value> ms", "jobmaster_reorg_ms <value> ms" and
// "jobnumber_claim_ms <value> ms". Goals: under 50 ms, 1 s, 5 s and 50 ms.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "state/areas.h"
#include "data/netfunkt.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/printoptions.h"
#include "jobs/jobmaster.h"
#include "jobs/jobsactions.h"
#include "jobs/vdatlist.h"
#include "jobs/vdaterf.h"
#include "jobs/vdaterf2.h"
#include "print/pkorval.h"
#include "job_master_data.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "tables/catalogue.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

// Every number but one near the end is taken.
constexpr int kGap = 99990;

void makeJobs(const std::filesystem::path& dir, int count) {
    const xb::Date start = xb::Date::fromYmd(2015, 1, 1);
    bench::makeJobMaster(dir, count, [&](dbf::WorkArea& a, int n) {
        a.fieldPut("PERSNR", xb::Value(std::to_string(n % 4000)));
        a.fieldPut("KURZNAME", xb::Value("KUNDE" + std::to_string(n % 4000)));
        a.fieldPut("PROJEKT", xb::Value("Projekt " + std::to_string(n % 5000)));
        a.fieldPut("DATUM", xb::Value(start + n % 3650));
        for (const char* kind : {"V", "A", "R", "L", "G"}) a.fieldPut(kind, xb::Value(n % 5 == 0 ? "J" : "N"));
        return n != kGap;
    });
}

// The report runs of the list are counted, not made.
class NoPrint : public veq::ReportRuntime {
public:
    char run(veq::RRREPORT&, const veq::ReportRun&) override { return 'N'; }
};

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 99999;
    veq::test::Installation inst;
    veq::registerJobsActions(veq::actionTable());
    const auto stamm = inst.folder("STAMM");
    makeJobs(stamm, count);
    veq::g<veq::Folders>().stpfad = veq::g<veq::Folders>().druckpfad = "F:\\STAMM\\";
    veq::g<veq::Folders>().alpfad = inst.driveFolder("LISTEN");
    veq::g<veq::PrintOptions>().rrwpfad = inst.driveFolder("FORMS");
    std::ofstream(inst.folder("FORMS") / "pvdatlis.rrw") << "<report/>";
    veq::test::makeCatalogueTable(stamm, "FIKONST8",
                                  {{{"DRUCKER1", xb::Value("HP1")}, {"SCHACHT", xb::Value("N")}, {"KOPIEZAHL", xb::Value(1)},
                                    {"VORSCHAU1", xb::Value("N")}, {"DAUSWAHL", xb::Value("N")}}});
    veq::test::makeCatalogueTable(stamm, "FIKONST1", {{{"VNR", xb::Value(static_cast<double>(count), 0)}}});
    veq::test::makeCatalogueTable(stamm, "DRUCKTAB", {{{"DRUCKNAME", xb::Value("HP1")}, {"EDR", xb::Value("laser-1")}}});
    veq::g<veq::PrintOptions>().drucker1 = veq::g<veq::PrintOptions>().drucker2 = veq::g<veq::PrintOptions>().drucker3 = "HP1";
    veq::g<veq::PrintOptions>().vvar = "ANA";
    NoPrint noPrint;
    veq::setReportRuntime(&noPrint);
    const char* kinds[] = {"VORGANG", "ANGEBOT", "RECHNUNG", "LV", "GUTSCHR"};
    std::string* folders[] = {&veq::g<veq::Folders>().vorpfad, &veq::g<veq::Folders>().angpfad, &veq::g<veq::Folders>().recpfad, &veq::g<veq::Folders>().lvzpfad, &veq::g<veq::Folders>().gutpfad};
    for (int k = 0; k < 5; ++k) *folders[k] = inst.driveFolder(kinds[k]);
    veq::g<veq::Folders>().archpfad = inst.driveFolder("ARCHIV");
    // The documents of every fifth job, in the folder of its first kind.
    for (int n = 5; n <= count; n += 5) std::ofstream(inst.folder("VORGANG") / ("V" + std::to_string(n) + ".dbf"));

    if (!veq::jobMasterOpen()) return 1;
    auto t0 = Clock::now();
    restartStepSyncs();
    const double proposal = veq::firstFreeJobNumber(1).value_or(0);
    const double proposalMs = Ms(Clock::now() - t0).count();
    const std::uint64_t proposalMsSyncs = stepSyncs().count();

    // Asked again over an archive of 100,000 jobs with a printout of each (the archive
    // holds every number the job master does), from the number before the gap, as the
    // next entry asks it warm: the carriers' whole reads kept, the folder's listing read.
    const auto archived = inst.folder("ASTAMM");
    veq::g<veq::Folders>().avstammpfad = inst.driveFolder("ASTAMM");
    veq::g<veq::PrintOptions>().pdfpfad = inst.driveFolder("PDF");
    {
        std::vector<veq::test::Row> rows;
        for (int n = 1; n <= 100000; ++n)
            if (n % 100000 != kGap) rows.push_back({{"VORGANG", xb::Value(static_cast<double>(n % 100000 == 0 ? 1 : n), 0)}});
        veq::test::makeCatalogueTable(archived, "AVORDAT", rows);
        for (int n = 1; n <= 100000; ++n)
            if (n != kGap) std::ofstream(inst.folder("PDF") / ("A" + std::to_string(n) + ".PDF")) << "%PDF-1.4\n";
    }
    veq::firstFreeJobNumber(kGap - 1);
    t0 = Clock::now();
    restartStepSyncs();
    const double warm = veq::firstFreeJobNumber(kGap - 1).value_or(0);
    const double warmMs = Ms(Clock::now() - t0).count();
    const std::uint64_t warmMsSyncs = stepSyncs().count();

    ui::headless::Script script;
    script.dialog("H0710").type("vordf1", "1").type("vordf2", std::to_string(count)).type("vorart", "N").press("OK");
    t0 = Clock::now();
    restartStepSyncs();
    veq::vdatlist();
    const double listMs = Ms(Clock::now() - t0).count();
    const std::uint64_t listMsSyncs = stepSyncs().count();

    script.dialog("H0730").press("OK");
    script.message("H0731");
    t0 = Clock::now();
    restartStepSyncs();
    veq::vdaterf2();
    const double reorgMs = Ms(Clock::now() - t0).count();
    const std::uint64_t reorgMsSyncs = stepSyncs().count();
    veq::g<veq::JobContext>().vordf = kGap;
    t0 = Clock::now();
    restartStepSyncs();
    veq::aufsuche();
    const double claimMs = Ms(Clock::now() - t0).count();
    const std::uint64_t claimMsSyncs = stepSyncs().count();
    const double claimed = veq::g<veq::JobContext>().reserved;
    script.verify();
    veq::setReportRuntime(nullptr);

    std::printf("jobnumber_proposal_ms %.1f ms (proposal %.0f)\n", proposalMs, proposal);
    std::printf("jobnumber_proposal_ms_syncs %llu\n", static_cast<unsigned long long>(proposalMsSyncs));
    std::printf("jobnumber_proposal_warm_ms %.3f ms (proposal %.0f)\n", warmMs, warm);
    std::printf("jobnumber_proposal_warm_ms_syncs %llu\n", static_cast<unsigned long long>(warmMsSyncs));
    std::printf("jobmaster_list_ms %.1f ms\n", listMs);
    std::printf("jobmaster_list_ms_syncs %llu\n", static_cast<unsigned long long>(listMsSyncs));
    std::printf("jobmaster_reorg_ms %.1f ms\n", reorgMs);
    std::printf("jobmaster_reorg_ms_syncs %llu\n", static_cast<unsigned long long>(reorgMsSyncs));
    std::printf("jobnumber_claim_ms %.1f ms (reserved %.0f)\n", claimMs, claimed);
    std::printf("jobnumber_claim_ms_syncs %llu\n", static_cast<unsigned long long>(claimMsSyncs));
    return 0;
}
