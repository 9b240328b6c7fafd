// Power cuts while jobs move into the archive and back. What the disk had not made safe
// is lost, cut short or zeroed, and so are the names a target folder had not synced;
// after every cut each table of a job is whole in one place at least, every table found
// is whole, and its job master in the live master or in the archive's.
#include "maintenance/archive_fixture.h"

#include <cstdlib>
#include <functional>

#include "dbf/crash_fixture.h"
#include "dbf/error.h"
#include "dbf/powercut.h"
#include "maintenance/archiv.h"
#include "maintenance/archivaus.h"
#include "support/tempdir.h"

namespace veq::test {
namespace {

using crashtest::PowerCut;

class ArchivePowerCut : public ArchiveTest {
protected:
    // Each job with its kinds, each table of two lines.
    const std::map<double, std::string> jobs_ = {{1000, "VR"}, {1003, "VAM"}};

    ArchivePowerCut() {
        customer("12", "MUSTER", "Muster GmbH");
        customer("120", "HUNDERT", "Hundert KG");
        for (const auto& [number, kinds] : jobs_) job(number, number == 1000 ? "12" : "120", "KUNDE", kinds);
    }

    static std::string name(double job) { return xb::alltrim(xb::str(job, 10, 0)); }
    static void openMastersOrThrow() {
        if (!datopen("S").ok || !archivstart()) throw std::runtime_error("masters not opened");
    }

    // The folders a cut puts in the state the disk would be found in: the masters' and
    // every document folder, with the names of `targets` durable only once synced.
    std::vector<PowerCut::Folder> folders(bool archiveTargets) const {
        std::vector<PowerCut::Folder> out{{os::native(g<Folders>().stpfad), false}, {os::native(av.stamm), false}};
        for (const char* kind : {"V", "A", "R", "M"}) {
            out.push_back({os::native(documentFolder(kind)), !archiveTargets});
            out.push_back({os::native(av.ofKind(kind)), archiveTargets});
        }
        for (PowerCut::Folder& f : out)
            if (!f.path.empty() && f.path.back() == '/') f.path.pop_back();
        return out;
    }

    // A table of the job as the fixture made it: its two lines, in order.
    static bool whole(const std::string& stem) {
        const std::string path = file(stem);
        if (!dbf::fileExists(path)) return false;
        std::unique_ptr<dbf::Table> t;
        try {
            t = dbf::Table::tryOpen(path, dbf::OpenMode::ReadOnly);
        } catch (const dbf::Error&) {
            return false;  // damaged
        }
        if (!t || t->recCount() != 2) return false;
        std::vector<char> rec(static_cast<std::size_t>(t->recordLength()));
        const int apos = t->fieldIndex("APOS");
        if (apos < 0) return false;
        for (std::uint32_t r = 1; r <= 2; ++r)
            if (!t->readRecord(r, rec.data()) || dbf::Table::isDeleted(rec.data()) ||
                xb::alltrim(std::string(t->rawField(rec.data(), apos))) != std::to_string(r * 100))
                return false;
        return true;
    }

    // Whether the master (recovered as the next opener finds it) holds the job.
    static bool holds(const std::string& folder, const char* master, double job) {
        const std::string path = file(folder + master);
        {
            dbf::Workspace ws;
            if (!ws.select(1).open(path, master, dbf::OpenMode::Shared)) return false;
        }
        for (const Text& r : rows(folder + master))
            if (r.at("VORGANG") == name(job)) return true;
        return false;
    }

    void expectNothingLost(const std::string& what) {
        for (const auto& [job, kinds] : jobs_) {
            for (char k : kinds) {
                const std::string kind(1, k), stem = kind + name(job);
                const std::string live = documentFolder(kind) + stem, archived = av.ofKind(kind) + stem;
                EXPECT_TRUE(whole(live) || whole(archived)) << what << ": " << stem;
                // A copy is whole on the disk before its name is.
                for (const std::string& at : {live, archived})
                    EXPECT_TRUE(!dbf::fileExists(file(at)) || whole(at)) << what << ": " << at;
            }
            EXPECT_TRUE(holds(g<Folders>().stpfad, "VORDAT", job) || holds(av.stamm, "AVORDAT", job))
                << what << ": job master " << name(job);
        }
    }

    // The installation as it stands, put back before each cut.
    void keep() { fs::copy(inst.root(), saved_.path() / "i", fs::copy_options::recursive); }
    void putBack() {
        const fs::path here = fs::current_path();  // a folder below the root, made anew
        for (const auto& e : fs::directory_iterator(inst.root())) fs::remove_all(e.path());
        fs::copy(saved_.path() / "i", inst.root(), fs::copy_options::recursive);
        fs::current_path(here);
        os::forgetListings();
    }

    // `work` cut at writes spread over all it makes, each cut with its own choice of
    // what survives, and just after it ended, with each choice. VEQ_POWER_CUTS sets the
    // number of cuts spread.
    void cutEverywhere(bool archiveTargets, const std::function<void()>& work) {
        int spread = 40;
        if (const char* env = std::getenv("VEQ_POWER_CUTS")) spread = std::max(1, std::atoi(env));
        keep();
        const auto run = [&](const crashtest::Committed&) {
            openMastersOrThrow();
            work();
            if (dbf::testing::beforeWrite) dbf::testing::beforeWrite();  // the moment after the end
        };
        putBack();
        const crashtest::WriterRun full = crashtest::runWriter(run, {});
        ASSERT_FALSE(full.killed);
        ASSERT_GT(full.writes, 10);
        expectNothingLost("not cut");
        for (int i = 0; i < spread + 4 && !HasFailure(); ++i) {
            const bool atEnd = i >= spread;
            const int at = atEnd ? full.writes
                                 : 1 + static_cast<int>((std::uint64_t(i) * 7919 + 13) % std::uint64_t(full.writes));
            // The seed's last two bits choose how unsynced writes fare: at the end, each way once.
            const std::uint64_t seed = 0x5DEECE66DULL * std::uint64_t(i + 1) * 4 + (atEnd ? i - spread : i % 4);
            putBack();
            PowerCut cut(folders(archiveTargets), at, seed);
            const crashtest::WriterRun r = crashtest::runWriter(run, [&] { PowerCut::arm(cut); });
            const std::string what = "power cut at write " + std::to_string(at) + " of " +
                                     std::to_string(full.writes) + " (seed " + std::to_string(seed) + ")";
            ASSERT_TRUE(r.killed) << what;
            expectNothingLost(what);
        }
    }

private:
    testsupport::TempDir saved_;
};

TEST_F(ArchivePowerCut, ArchivingLosesNoJob) {
    cutEverywhere(true, [this] { archiveJobs({1000, 1003}, ArchivingAnswers{}, av); });
}

TEST_F(ArchivePowerCut, TakingOutLosesNoJob) {
    openMasters();
    ASSERT_EQ(archiveJobs({1000, 1003}, ArchivingAnswers{}, av).jobs, 2);
    dbf::workspace().closeAll();
    TakeOutAnswers back;
    back.santwort = "J";
    back.rantwort = "J";
    cutEverywhere(false, [&] {
        for (const auto& [job, kinds] : jobs_) srueberJob(job, back, av);
    });
}

}  // namespace
}  // namespace veq::test
