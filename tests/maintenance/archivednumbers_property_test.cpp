// The numbered masters over random days of the archive: customers claimed as the entry
// claims them, each with a job; jobs archived (with their customer, who is deleted with
// his last job or kept), archived jobs taken out; and customers that got an archived
// customer's number from before the claim (as the job import wrote them), each with a
// job of his own. After each step: no number names two live customers nor two archived
// ones, an archived customer is never replaced by another, no live job stands under
// another customer than its own, and the number the entry proposes is carried by
// nothing. Each seed draws its own day, so that a failure repeats.
#include <random>
#include <set>

#include "common/newpersonnumber.h"
#include "maintenance/archiv.h"
#include "maintenance/archivaus.h"
#include "maintenance/archive_fixture.h"
#include "masters/masterentry.h"
#include "state/areas.h"

namespace veq::test {
namespace {

constexpr int kSeeds = 30;
constexpr int kSteps = 20;

class NumberedMastersProperty : public ArchiveTest, public ::testing::WithParamInterface<int> {
protected:
    std::mt19937 rng{static_cast<std::mt19937::result_type>(GetParam()) * 7919u + 17u};
    double nextJob = 1000;
    std::map<std::string, std::string> archivedAs;  // an archived customer's number: his short name
    std::vector<std::string> done;                  // the steps so far, for a failure's message

    int draw(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng); }

    std::vector<Text> live(const char* table) const { return rows(g<Folders>().stpfad + table); }
    std::vector<Text> archived(const char* table) const { return rows(av.stamm + table); }
    static std::set<std::string> numbers(const std::vector<Text>& records, const char* field) {
        std::set<std::string> out;
        for (const Text& r : records) out.insert(r.at(field));
        return out;
    }

    // A job of the customer `persnr` under the next job number, with an offer.
    void jobOf(const std::string& persnr, const std::string& kurzname) {
        dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
        ASSERT_TRUE(jobs.appendBlank());
        jobs.fieldPut("VORGANG", n(nextJob));
        jobs.fieldPut("PERSNR", t(persnr));
        jobs.fieldPut("KURZNAME", t(kurzname));
        jobs.fieldPut("DATUM", xb::Value(xb::Date::fromYmd(2020, 5, 4)));
        for (const char* kind : {"A", "R", "L", "G"}) jobs.fieldPut(kind, t("N"));
        jobs.fieldPut("V", t("J"));
        jobs.unlock();
        document("V", nextJob, 1, false);
        ++nextJob;
    }

    // --- the archive's steps -----------------------------------------------------------

    // A new customer under the number the entry proposes, claimed as the entry claims it,
    // and a job of his.
    void claimedCustomer() {
        dbf::WorkArea& customers = dbf::workspace().select(area::PERSDAT);
        const CarriedBeside beside = freeForNewCustomer();
        double number = nextFreeNumber(customers, beside);
        const std::string kurzname = "K" + std::to_string(done.size());
        ASSERT_EQ(claimNumber(customers, number, true, "Kundennummer",
                              [&kurzname](dbf::WorkArea& a) { a.fieldPut("KURZNAME", xb::Value(kurzname)); }, beside),
                  Claim::Appended);
        customers.unlock();
        const std::string persnr = xb::alltrim(xb::str(number, 5, 0));
        jobOf(persnr, kurzname);
        done.push_back("Kunde " + persnr + " " + kurzname + " angelegt");
    }

    // A customer written under the number of an archived customer no longer live, as the
    // job import wrote one before it claimed the number, and a job of his.
    void customerFromBeforeTheClaim() {
        const std::set<std::string> onFile = numbers(live("PERSDAT"), "PERSNR");
        std::vector<std::string> free;
        for (const auto& [persnr, kurzname] : archivedAs)
            if (!onFile.count(persnr)) free.push_back(persnr);
        if (free.empty()) return;
        const std::string persnr = free[static_cast<std::size_t>(draw(static_cast<int>(free.size())))];
        const std::string kurzname = "ANDERER" + std::to_string(done.size());
        dbf::WorkArea& customers = dbf::workspace().select(area::PERSDAT);
        ASSERT_TRUE(customers.appendBlank());
        customers.fieldPut("PERSNR", t(persnr));
        customers.fieldPut("KURZNAME", t(kurzname));
        customers.unlock();
        jobOf(persnr, kurzname);
        done.push_back("Kunde " + persnr + " " + kurzname + " von früher");
    }

    // A live job archived; with his customer deleted where it was his last job, on a
    // draw, else kept; the job master deleted or kept on a draw.
    void archiveAJob() {
        const std::vector<Text> jobs = live("VORDAT");
        if (jobs.empty()) return;
        const Text& job = jobs[static_cast<std::size_t>(draw(static_cast<int>(jobs.size())))];
        int ofCustomer = 0;
        for (const Text& j : jobs) ofCustomer += j.at("PERSNR") == job.at("PERSNR");
        ArchivingAnswers answers;
        answers.aufdele = draw(2) ? "J" : "N";
        // A customer who keeps another job is told so: only the last job takes him along.
        answers.persdele = answers.aufdele == "J" && ofCustomer == 1 && draw(2) ? "J" : "N";
        const MoveSummary s = archiveJobs({xb::val(job.at("VORGANG")).value}, answers, av);
        done.push_back("Auftrag " + job.at("VORGANG") + " archiviert (" + answers.aufdele + answers.persdele +
                       "): " + std::to_string(s.jobs) + (s.skipped.empty() ? "" : " " + s.skipped.front()));
    }

    // An archived job that is not live taken out, left in the archive or not on a draw.
    void takeOutAJob() {
        const std::set<std::string> onFile = numbers(live("VORDAT"), "VORGANG");
        std::vector<std::string> out;
        for (const Text& j : archived("AVORDAT"))
            if (!onFile.count(j.at("VORGANG"))) out.push_back(j.at("VORGANG"));
        if (out.empty()) return;
        const std::string job = out[static_cast<std::size_t>(draw(static_cast<int>(out.size())))];
        TakeOutAnswers answers;
        answers.santwort = "J";
        answers.rantwort = draw(2) ? "J" : "N";
        const MoveSummary s = srueberJob(xb::val(job).value, answers, av);
        done.push_back("Auftrag " + job + " herausgenommen: " + std::to_string(s.jobs) +
                       (s.skipped.empty() ? "" : " " + s.skipped.front()));
    }

    // --- what holds after each step ----------------------------------------------------

    void holds() {
        const std::string trail = ::testing::PrintToString(done);
        const std::vector<Text> customers = live("PERSDAT"), archivedCustomers = archived("APERSDAT");
        EXPECT_EQ(numbers(customers, "PERSNR").size(), customers.size()) << "two live customers under one number " << trail;
        EXPECT_EQ(numbers(archivedCustomers, "PERSNR").size(), archivedCustomers.size())
            << "two archived customers under one number " << trail;
        for (const Text& c : archivedCustomers) {
            const auto [first, isNew] = archivedAs.emplace(c.at("PERSNR"), c.at("KURZNAME"));
            EXPECT_EQ(first->second, c.at("KURZNAME")) << "the archived customer " << c.at("PERSNR") << " replaced " << trail;
        }
        std::map<std::string, std::string> shortName;
        for (const Text& c : customers) shortName[c.at("PERSNR")] = c.at("KURZNAME");
        for (const Text& j : live("VORDAT")) {
            const auto c = shortName.find(j.at("PERSNR"));
            if (c == shortName.end()) continue;
            EXPECT_EQ(c->second, j.at("KURZNAME")) << "job " << j.at("VORGANG") << " under another customer " << trail;
        }
        const double proposed = nextFreeNumber(dbf::workspace().select(area::PERSDAT), freeForNewCustomer());
        const std::string p = xb::alltrim(xb::str(proposed, 5, 0));
        for (const auto& [records, field] : {std::pair{customers, "PERSNR"}, std::pair{archivedCustomers, "PERSNR"},
                                             std::pair{live("VORDAT"), "PERSNR"}, std::pair{archived("AVORDAT"), "PERSNR"}})
            EXPECT_EQ(numbers(records, field).count(p), 0u) << "proposed " << p << " while it is carried " << trail;
    }
};

TEST_P(NumberedMastersProperty, ArchiveMovesAndTakeOutsGiveNoNumberToTwoCustomers) {
    openMasters();
    for (int step = 0; step < kSteps && !HasFailure(); ++step) {
        switch (draw(step < 3 ? 1 : 4)) {
        case 0: claimedCustomer(); break;
        case 1: customerFromBeforeTheClaim(); break;
        case 2: archiveAJob(); break;
        default: takeOutAJob(); break;
        }
        holds();
    }
    EXPECT_TRUE(script.done()) << script.transcript();
}

INSTANTIATE_TEST_SUITE_P(Seeds, NumberedMastersProperty, ::testing::Range(0, kSeeds));

}  // namespace
}  // namespace veq::test
