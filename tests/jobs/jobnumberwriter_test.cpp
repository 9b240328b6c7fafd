// The writer of a job's document numbers: each of its ways keeps an invoice number that
// went out without its hand-over (no receivable, no booking carries it) and names it; a
// booked one goes with the job's record, but the job master dialog keeps it too.
#include <gtest/gtest.h>

#include <functional>

#include "job_fixture.h"
#include "jobs/jobdocuments.h"
#include "jobs/jobnumberwriter.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "support/seekpass.h"

namespace veq {
namespace {

using test::day;

// Runs functions that could take invoice number 10000 away from job 10000 and compares their
// result, the stored job and the message with what is expected. SetUp makes the job table, ledgers
// makes the receivables that decide whether the number counts as booked, and lockedJob hands over
// the record the functions work on. A message that a run should bring is put into the script
// before the run, and the script is verified once the record is unlocked.
class JobNumberWriter : public test::JobFixture {
protected:
    ui::headless::Script script;
    void SetUp() override {
        g<Folders>().faktpfad = inst.driveFolder("FAKT");
        makeJobs({{10000, "00001", "MEIER", "Neubau Meier", day(1, 2, 2026), "D", "J",
                   {{"RNR", xb::Value(std::string("10000"))}}}});
    }
    // The receivables and bookings: with `booked` the invoice's receivable among them.
    void ledgers(bool booked) {
        // Without a booking FORD is still made, just empty, so the lookup finds a readable table
        // with no row for the invoice.
        std::vector<test::Row> receivables;
        if (booked) receivables.push_back({{"VORGANG", xb::Value("10000")}, {"RNR", xb::Value("10000")}});
        test::makeCatalogueTable(inst.folder("FAKT"), "FORD", receivables);
        test::makeCatalogueTable(inst.folder("FAKT"), "DEBIT", {});
    }
    // Leaves order 1 active and the record locked; the caller has to unlock it. The checks are
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    dbf::WorkArea& lockedJob() {
        dbf::WorkArea& j = jobs();
        j.setOrder(1);
        EXPECT_TRUE(j.seek(testsupport::seekPass(), xb::Value(10000, 0)));
        EXPECT_TRUE(j.lockRecord());
        return j;
    }
    const DocumentKind& invoiceKind() {
        for (const DocumentKind& k : documentKinds())
            if (k.letter == "R") return k;
        throw std::logic_error("no invoice kind");
    }
};

TEST_F(JobNumberWriter, EachWayKeepsAnUnbookedInvoiceNumberAndOnlyTheDialogABookedOne) {
    struct Case {
        const char* way;
        const char* was;  // what the job is not, told
        std::function<bool(dbf::WorkArea&)> run;  // whether it changed the job
        std::function<bool()> numberKept;
        bool keepsBooked = false;  // a handed-over invoice's number stays too, told
    };
    // Seeks the job again through letter, so the reading does not depend on where the tested
    // function left the record pointer.
    const auto number = [this] { return xb::alltrim(letter(10000, "RNR")); };
    // The replacement has no stored trace to look at, so its numberKept is simply true and its
    // result and message carry the check.
    const Case cases[] = {
        {"the deletion", "gelöscht", [](dbf::WorkArea& j) { return auftragssatzLoeschen(j, "H1"); },
         [this] {
             jobs().setOrder(1);
             return jobs().seek(testsupport::seekPass(), xb::Value(10000, 0));
         }},
        {"the replacement", "ersetzt", [](dbf::WorkArea& j) { return auftragssatzErsetzbar(j, "H1"); }, [] { return true; }},
        {"the job master dialog", "in Rechnungs- oder Gutschriftnummer geändert",
         [](dbf::WorkArea& j) {
             // The number is emptied and the project changed in one record. The expected result is
             // false in both rounds, although PROJEKT is written, because RNR stays.
             JobRecord rec;
             rec.load(j);
             rec.set("RNR", "");
             rec.set("PROJEKT", "Umbau Meier");
             return auftragsmaskeSchreiben(rec, j, "H1");
         },
         // its other fields written beside the number it keeps
         [this, number] { return number() == "10000" && xb::alltrim(letter(10000, "PROJEKT")) == "Umbau Meier"; },
         true},
        {"the deletion of the invoice file", "gelöscht",
         [this](dbf::WorkArea& j) { return auftragsbelegLeeren(j, invoiceKind(), "H1"); },
         [number] { return number() == "10000"; }},
    };
    for (const Case& c : cases) {
        for (const bool booked : {false, true}) {
            SCOPED_TRACE(std::string(c.way) + (booked ? ", booked" : ", not booked"));
            // The round before may have deleted or changed the job, so the tables are closed and
            // made anew for each combination.
            ws.closeAll();
            makeJobs({{10000, "00001", "MEIER", "Neubau Meier", day(1, 2, 2026), "D", "J",
                       {{"RNR", xb::Value(std::string("10000"))}}}});
            ledgers(booked);
            // An unbooked number holds against every way, a booked one only where keepsBooked is
            // set. For the booked deletion this gives false, so the job must change and no message
            // is scripted.
            const bool kept = !booked || c.keepsBooked;
            const ui::headless::MessageExpectation* told = kept ? &script.message("H1") : nullptr;
            dbf::WorkArea& j = lockedJob();
            const bool changed = c.run(j);
            j.unlock();
            script.verify();
            EXPECT_EQ(changed, !kept);
            if (kept) {
                EXPECT_TRUE(c.numberKept());
                ASSERT_GE(told->lines().size(), 2u);
                EXPECT_EQ(told->lines().at(1),
                          booked ? "Rechnung 10000 ist als Forderung oder Buchung übergeben:"
                                 : "Auftrag 10000 wird nicht " + std::string(c.was) + ": er trägt Rechnung 10000,");
            }
        }
    }
}

TEST_F(JobNumberWriter, ReceivablesThatCannotBeReadKeepTheJob) {
    test::makeCatalogueTable(inst.folder("FAKT"), "FORD", {});
    // A DBF header takes at least 32 bytes, so ten bytes leave nothing that can be opened as a
    // table.
    std::filesystem::resize_file(os::native(g<Folders>().faktpfad + "FORD.DBF"), 10);  // its header cut
    const ui::headless::MessageExpectation& told = script.message("H1");
    dbf::WorkArea& j = lockedJob();
    EXPECT_FALSE(auftragssatzLoeschen(j, "H1"));
    j.unlock();
    script.verify();
    // The refusal must also show in the table: the job is sought again after the unlock.
    jobs().setOrder(1);
    EXPECT_TRUE(jobs().seek(testsupport::seekPass(), xb::Value(10000, 0)));
    ASSERT_GE(told.lines().size(), 2u);
    EXPECT_EQ(told.lines().at(1), "Die Forderungen sind nicht lesbar: Auftrag 10000 wird nicht gelöscht");
}

}  // namespace
}  // namespace veq
