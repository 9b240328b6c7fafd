// The numbered masters over random days of the archive: customers claimed as the entry
// claims them, each with a job; jobs archived (with their customer, who is deleted with
// his last job or kept), archived jobs taken out; customers that got an archived
// customer's number from before the claim (as the job import wrote them), each with a
// job of his own; a customer's record changed (his telephone, his street, his name); a
// customer without a job deleted, his notes left; and a job exported through the menu
// and read in again at a later step, with or without its customer, whatever his number
// names by then: the same customer, another one, live or archived, a deleted one's
// notes, nothing. The customers share short names, names and streets as far as two of
// them still differ in one (two records alike in all of them are one customer). After
// each step: no number names two live customers nor two archived ones, an archived
// customer is never replaced by another, no job, live or archived, stands under
// another customer than its own, and the number the entry proposes is carried by
// nothing. Where the program asks whether two records are one customer, the answer is
// the truth. Each seed draws its own day, so that a failure repeats.
#include <filesystem>
#include <random>
#include <set>

#include "common/newpersonnumber.h"
#include "common/workareas.h"
#include "maintenance/archiv.h"
#include "maintenance/archivaus.h"
#include "maintenance/archive_fixture.h"
#include "maintenance/backupset.h"
#include "maintenance/import.h"
#include "masters/masterentry.h"
#include "os/drivemap.h"
#include "state/areas.h"
#include "state/firm.h"
#include "support/fieldpass.h"

namespace veq::test {
namespace {

constexpr int kSeeds = 30;
constexpr int kSteps = 24;

class NumberedMastersProperty : public ArchiveTest, public ::testing::WithParamInterface<int> {
protected:
    std::mt19937 rng{static_cast<std::mt19937::result_type>(GetParam()) * 7919u + 17u};
    double nextJob = 1000;
    int nextPerson = 1;
    std::set<std::string> identities;               // the short name, name and street of each customer made
    std::map<std::string, std::string> archivedAs;  // an archived customer's number: his person
    std::map<std::string, std::string> ownerOf;     // a job's number: the person it is of
    std::string exported;                           // the job the drive holds, none yet
    std::vector<std::string> done;                  // the steps so far, for a failure's message

    NumberedMastersProperty() {
        g<FirmSettings>().dlwdf = "E";
        std::filesystem::create_directories(stick());
        os::drives().mapDrive('E', stick().string());
        // Asked whether two records are one customer, the user knows: the person each
        // record is of (OBJEKTE, a field no function reads).
        script.tolerate("H31503").check([this](ui::Dialog& d) { answerTruly(d, false); }).press("OK");
        script.tolerate("H3506").check([this](ui::Dialog& d) { answerTruly(d, true); }).press("OK");
        script.tolerate("H3505").type("antwort", "J").press("OK");
        for (const char* id : {"H3502", "H3504", "H31599", "H31539"}) script.tolerateMessages(id);
    }
    std::filesystem::path stick() const { return inst.root() / "usb"; }

    int draw(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng); }
    template <typename T>
    const T& pick(const std::vector<T>& of) { return of[static_cast<std::size_t>(draw(static_cast<int>(of.size())))]; }

    std::vector<Text> live(const char* table) const { return rows(g<Folders>().stpfad + table); }
    std::vector<Text> archived(const char* table) const { return rows(av.stamm + table); }
    static std::set<std::string> numbers(const std::vector<Text>& records, const char* field) {
        std::set<std::string> out;
        for (const Text& r : records) out.insert(r.at(field));
        return out;
    }
    // The person of the customer `persnr` in `records`; empty where none is.
    static std::string personOf(const std::vector<Text>& records, const std::string& persnr) {
        for (const Text& r : records)
            if (r.at("PERSNR") == persnr) return r.at("OBJEKTE");
        return {};
    }

    // "Derselbe Kunde J/N" answered by the persons of the two records the window names:
    // the archived and the live one, or (the import) the one here and the drive's.
    void answerTruly(ui::Dialog& d, bool import) {
        std::string answer = "N";
        const std::string dump = d.dump();
        const std::size_t at = dump.find("Kundennummer ");
        if (dump.find("Derselbe Kunde J/N") != std::string::npos && at != std::string::npos) {
            const std::string persnr = dump.substr(at + 13, dump.find(':', at) - at - 13);
            const std::string liveOne = personOf(live("PERSDAT"), persnr);
            const std::string archivedOne = personOf(archived("APERSDAT"), persnr);
            const std::string kept = import && !liveOne.empty() ? liveOne : archivedOne;
            const std::string coming = import ? personOf(rows("E:\\PERSDATX"), persnr) : liveOne;
            if (!kept.empty() && kept == coming) answer = "J";
        }
        ui::Item* field = ui::headless::findItem(d, "antwort9");
        ASSERT_TRUE(field && d.setFocus(*field)) << dump;
        d.clearEntry();
        d.key(static_cast<int>(answer[0]));
    }

    // The short name, name and street of a new person: two persons differ in one of them.
    std::map<std::string, std::string> newIdentity() {
        static const char* const shortNames[] = {"MEIER", "SCHULZ"};
        static const char* const names[] = {"", "Meier"};
        static const char* const streets[] = {"Hauptstr. 1", "Ring 2"};
        std::map<std::string, std::string> id{{"KURZNAME", shortNames[draw(2)]}, {"NAME", names[draw(2)]},
                                              {"ADR3", streets[draw(2)]}};
        if (!identities.insert(id["KURZNAME"] + "|" + id["NAME"] + "|" + id["ADR3"]).second) {
            id["KURZNAME"] = "K" + std::to_string(nextPerson);
            identities.insert(id["KURZNAME"] + "|" + id["NAME"] + "|" + id["ADR3"]);
        }
        id["OBJEKTE"] = std::to_string(nextPerson++);
        return id;
    }
    static void write(dbf::WorkArea& a, const std::map<std::string, std::string>& fields) {
        for (const auto& [f, v] : fields)
            a.fieldPut(f, f == "OBJEKTE" ? xb::Value(xb::val(v).value, 0) : xb::Value(v));
    }

    // A job of the customer `persnr` (of `person`) under the next job number, with a job list.
    void jobOf(const std::string& persnr, const std::string& kurzname, const std::string& person) {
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
        ownerOf[xb::alltrim(xb::str(nextJob, 5, 0))] = person;
        ++nextJob;
    }

    // The customer master on the live record of `persnr`, locked (read in its physical
    // order, whatever its index holds); a closed area where that fails.
    dbf::WorkArea& customerLocked(const std::string& persnr) {
        dbf::WorkArea& a = dbf::workspace().select(area::PERSDAT);
        a.setOrder(0);
        for (a.goTop(); !a.eof(); a.skip())
            if (xb::alltrim(fieldText(a, "PERSNR")) == persnr) break;
        const bool found = !a.eof() && a.lockRecord();
        a.setOrder(1);
        return found ? a : dbf::workspace().area(0);
    }

    // --- the steps ---------------------------------------------------------------------

    // A new customer under the number the entry proposes, claimed as the entry claims it,
    // and a job of his.
    void claimedCustomer() {
        dbf::WorkArea& customers = dbf::workspace().select(area::PERSDAT);
        const CarriedBeside beside = freeForNewCustomer();
        double number = nextFreeNumber(customers, beside).value_or(0);
        const std::map<std::string, std::string> id = newIdentity();
        ASSERT_EQ(claimNumber(customers, number, true, "Kundennummer", [&id](dbf::WorkArea& a) { write(a, id); }, beside),
                  Claim::Appended);
        customers.unlock();
        const std::string persnr = xb::alltrim(xb::str(number, 5, 0));
        jobOf(persnr, id.at("KURZNAME"), id.at("OBJEKTE"));
        done.push_back("Kunde " + persnr + " " + id.at("KURZNAME") + "/" + id.at("NAME") + "/" + id.at("ADR3") + " angelegt");
    }

    // A customer written under the number of an archived customer no longer live, as the
    // job import wrote one before it claimed the number, and a job of his.
    void customerFromBeforeTheClaim() {
        const std::set<std::string> onFile = numbers(live("PERSDAT"), "PERSNR");
        std::vector<std::string> free;
        for (const auto& [persnr, person] : archivedAs)
            if (!onFile.count(persnr)) free.push_back(persnr);
        if (free.empty()) return;
        const std::string persnr = pick(free);
        const std::map<std::string, std::string> id = newIdentity();
        dbf::WorkArea& customers = dbf::workspace().select(area::PERSDAT);
        ASSERT_TRUE(customers.appendBlank());
        customers.fieldPut(testsupport::fieldPass(), "PERSNR", t(persnr));
        write(customers, id);
        customers.unlock();
        jobOf(persnr, id.at("KURZNAME"), id.at("OBJEKTE"));
        done.push_back("Kunde " + persnr + " " + id.at("KURZNAME") + "/" + id.at("NAME") + "/" + id.at("ADR3") +
                       " von früher");
    }

    // A live customer's record changed: his telephone, his street (he moved) or his name.
    void customerChanged() {
        const std::vector<Text> customers = live("PERSDAT");
        if (customers.empty()) return;
        const Text& c = pick(customers);
        const int how = draw(3);
        const std::string field = how == 0 ? "TELEFON" : how == 1 ? "ADR3" : "NAME";
        const std::string value = (how == 0 ? "030 " : how == 1 ? "Weg " : "Name ") + std::to_string(done.size());
        dbf::WorkArea& a = customerLocked(c.at("PERSNR"));
        ASSERT_TRUE(a.used());
        a.fieldPut(field, t(value));
        a.unlock();
        done.push_back("Kunde " + c.at("PERSNR") + " " + field + " " + value);
    }

    // A live customer without a live job deleted, a note of his left.
    void customerDeletedNotesLeft() {
        const std::set<std::string> withJobs = numbers(live("VORDAT"), "PERSNR");
        std::vector<std::string> free;
        for (const Text& c : live("PERSDAT"))
            if (!withJobs.count(c.at("PERSNR"))) free.push_back(c.at("PERSNR"));
        if (free.empty()) return;
        const std::string persnr = pick(free);
        dbf::WorkArea& a = customerLocked(persnr);
        ASSERT_TRUE(a.used());
        a.deleteRecord();
        a.unlock();
        append("KDMEMO", g<Folders>().kdpfad, {{{"PERSNR", t(persnr)}}});
        done.push_back("Kunde " + persnr + " gelöscht, Notiz bleibt");
    }

    // A live job archived; with his customer deleted where it was his last job, on a
    // draw, else kept; the job master deleted or kept on a draw.
    void archiveAJob() {
        const std::vector<Text> jobs = live("VORDAT");
        if (jobs.empty()) return;
        const Text& job = pick(jobs);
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
        const std::string job = pick(out);
        TakeOutAnswers answers;
        answers.santwort = "J";
        answers.rantwort = draw(2) ? "J" : "N";
        const MoveSummary s = srueberJob(xb::val(job).value, answers, av);
        done.push_back("Auftrag " + job + " herausgenommen: " + std::to_string(s.jobs) +
                       (s.skipped.empty() ? "" : " " + s.skipped.front()));
    }

    // A live job with its job list (the export takes no other) exported to the drive
    // through the menu, the drive's earlier set replaced; false where no job has one.
    bool exportAJob() {
        std::vector<std::string> jobs;
        for (const Text& j : live("VORDAT"))
            if (exists(g<Folders>().vorpfad + "V" + j.at("VORGANG"))) jobs.push_back(j.at("VORGANG"));
        if (jobs.empty()) return false;
        const std::string job = pick(jobs);
        std::filesystem::remove_all(stick());
        std::filesystem::create_directories(stick());
        script.dialog("H3500").type("exim", "E").type("lwziel", "E").press("OK");
        script.dialog("H3503").type("vordf", job).press("OK");
        menuAction(IMPORT);
        exported = job;
        done.push_back("Auftrag " + job + " exportiert");
        return true;
    }

    // A job of another installation on the drive: a job exported here, its records made
    // those of a new job of a customer there under a number drawn from those here: a live
    // customer's, an archived one's, a deleted one's whose note is left, or the next free
    // one; the customer there the same person as here (his telephone changed) or another.
    void foreignJobOnTheDrive() {
        if (!exportAJob() || rows("E:\\PERSDATX").empty()) return;
        const std::vector<Text> customers = live("PERSDAT"), archivedCustomers = archived("APERSDAT");
        std::vector<std::string> numbersHere;
        for (const std::vector<Text>& of : {customers, archivedCustomers, rows(g<Folders>().kdpfad + "KDMEMO")})
            for (const Text& r : of) numbersHere.push_back(r.at("PERSNR"));
        numbersHere.push_back(xb::alltrim(
            xb::str(nextFreeNumber(dbf::workspace().select(area::PERSDAT), freeForNewCustomer()).value_or(0), 5, 0)));
        const std::string persnr = pick(numbersHere);
        std::map<std::string, std::string> id;
        const std::vector<Text>& holder = personOf(customers, persnr).empty() ? archivedCustomers : customers;
        for (const Text& r : holder)
            if (r.at("PERSNR") == persnr && draw(2))
                for (const char* f : {"KURZNAME", "NAME", "VORNAME", "ADR1", "ADR2", "ADR3", "PLZ", "ORT", "TEILORT", "IKZ",
                                      "OBJEKTE"})
                    id[f] = r.at(f);
        if (id.empty()) id = newIdentity();
        id["TELEFON"] = "040 " + std::to_string(done.size());
        const std::string job = xb::alltrim(xb::str(nextJob++, 5, 0));
        rewriteOnTheDrive("VORDATX", {{"VORGANG", job}, {"PERSNR", persnr}, {"KURZNAME", id.at("KURZNAME")}});
        id["PERSNR"] = persnr;
        rewriteOnTheDrive("PERSDATX", id);
        std::filesystem::rename(stick() / ("V" + exported + ".DBF"), stick() / ("V" + job + ".DBF"));
        sealSet(stick().string(), "Auftragsübergabe", {});
        ownerOf[job] = id.at("OBJEKTE");
        exported = job;
        done.push_back("Auftrag " + job + " von Kunde " + persnr + " " + id.at("KURZNAME") + "/" + id.at("NAME") + "/" +
                       id.at("ADR3") + " (" + id.at("OBJEKTE") + ") aus einer anderen Installation");
    }
    // The one record of a table of the drive's set given `fields`.
    static void rewriteOnTheDrive(const char* table, const std::map<std::string, std::string>& fields) {
        dbf::WorkArea& a = dbf::workspace().select(0);
        ASSERT_TRUE(a.open(os::native(std::string("E:\\") + table + ".DBF"), table, dbf::OpenMode::Exclusive)) << table;
        a.goTop();
        ASSERT_FALSE(a.eof()) << table;
        for (const auto& [f, v] : fields)
            a.fieldPut(testsupport::fieldPass(), f,
                       f == "OBJEKTE" || f == "VORGANG" ? xb::Value(xb::val(v).value, 0) : xb::Value(v));
        a.close();
    }

    // The job on the drive read in through the menu with its job master, with its
    // customer or without on a draw; a job of its number here replaced.
    void importTheJob() {
        if (exported.empty()) return;
        const std::string lpers = draw(2) ? "J" : "N";
        script.dialog("H3500").type("exim", "I").type("lwziel", "E").press("OK");
        script.dialog("H3501").type("vordf", exported).type("lvor", "J").type("lpers", lpers).press("OK");
        const std::size_t seen = script.record().size();
        menuAction(IMPORT);
        std::string said;
        for (std::size_t i = seen; i < script.record().size(); ++i)
            if (!script.record()[i].lines.empty()) said = ::testing::PrintToString(script.record()[i].lines);
        done.push_back("Auftrag " + exported + " eingelesen (" + lpers + "): " + said);
    }

    // A menu action as the frame runs it: its masters found open, the workspace closed
    // after it and the masters opened again.
    void menuAction(void (*action)()) {
        action();
        EXPECT_TRUE(script.done()) << script.transcript();
        dbf::workspace().closeAll();
        openMasters();
    }

    // --- what holds after each step ----------------------------------------------------

    void holds() {
        const std::string trail = ::testing::PrintToString(done);
        const std::vector<Text> customers = live("PERSDAT"), archivedCustomers = archived("APERSDAT");
        EXPECT_EQ(numbers(customers, "PERSNR").size(), customers.size()) << "two live customers under one number " << trail;
        EXPECT_EQ(numbers(archivedCustomers, "PERSNR").size(), archivedCustomers.size())
            << "two archived customers under one number " << trail;
        for (const Text& c : archivedCustomers) {
            const auto [first, isNew] = archivedAs.emplace(c.at("PERSNR"), c.at("OBJEKTE"));
            EXPECT_EQ(first->second, c.at("OBJEKTE")) << "the archived customer " << c.at("PERSNR") << " replaced " << trail;
        }
        const auto ownCustomer = [&trail, this](const std::vector<Text>& jobs, const std::vector<Text>& people,
                                                const char* where) {
            for (const Text& j : jobs) {
                const std::string person = personOf(people, j.at("PERSNR"));
                if (person.empty()) continue;
                EXPECT_EQ(person, ownerOf.at(j.at("VORGANG")))
                    << where << " job " << j.at("VORGANG") << " under another customer " << trail;
            }
        };
        ownCustomer(live("VORDAT"), customers, "live");
        ownCustomer(archived("AVORDAT"), archivedCustomers, "archived");
        const double proposed = nextFreeNumber(dbf::workspace().select(area::PERSDAT), freeForNewCustomer()).value_or(0);
        const std::string p = xb::alltrim(xb::str(proposed, 5, 0));
        for (const auto& [records, field] :
             {std::pair{customers, "PERSNR"}, std::pair{archivedCustomers, "PERSNR"}, std::pair{live("VORDAT"), "PERSNR"},
              std::pair{archived("AVORDAT"), "PERSNR"}, std::pair{rows(g<Folders>().kdpfad + "KDMEMO"), "PERSNR"}})
            EXPECT_EQ(numbers(records, field).count(p), 0u) << "proposed " << p << " while it is carried " << trail;
    }
};

TEST_P(NumberedMastersProperty, ArchiveMovesTakeOutsAndImportsGiveNoNumberToTwoCustomers) {
    openMasters();
    for (int step = 0; step < kSteps && !HasFailure(); ++step) {
        switch (draw(step < 3 ? 1 : 9)) {
        case 0: claimedCustomer(); break;
        case 1: customerFromBeforeTheClaim(); break;
        case 2: archiveAJob(); break;
        case 3: takeOutAJob(); break;
        case 4: customerChanged(); break;
        case 5: customerDeletedNotesLeft(); break;
        case 6: exportAJob(); break;
        case 7: foreignJobOnTheDrive(); break;
        default: importTheJob(); break;
        }
        holds();
    }
    EXPECT_TRUE(script.done()) << script.transcript();
}

INSTANTIATE_TEST_SUITE_P(Seeds, NumberedMastersProperty, ::testing::Range(0, kSeeds));

}  // namespace
}  // namespace veq::test
