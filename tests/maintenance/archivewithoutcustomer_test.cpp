// The customer master closed for damage as the menu frame leaves it (the user told at the
// open, the other tables open): the archive can't read the job's customer, so it moves no
// job of his without him, and says so; and the customer's deletion asks the archive, so
// that no archived job is left whose customer is nowhere.
#include "maintenance/archive_fixture.h"

#include "maintenance/archiv.h"
#include "support/damagedindex.h"

namespace veq::test {
namespace {

class ArchiveWithoutCustomer : public ArchiveTest {
public:
    // Customers 7 .. 18, MUSTER (12) the sixth record, in the middle of the table where a
    // shared open's look does not meet him; his job 1000.
    ArchiveWithoutCustomer() {
        for (int nr = 7; nr <= 18; ++nr)
            customer(std::to_string(nr), nr == 12 ? "MUSTER" : "KUNDE" + std::to_string(nr));
        job(1000, "12", "MUSTER", "V");
    }
    static bool onFile(const std::string& persnr) {
        for (const Text& c : rows(g<Folders>().stpfad + "PERSDAT"))
            if (c.at("PERSNR") == persnr) return true;
        return false;
    }
    // One pass through the menu: job 1000 chosen, both masters to be deleted, the message
    // that names a damage (`told`); the summary.
    ui::headless::MessageExpectation& pass(ui::headless::MessageExpectation*& told) {
        script.dialog("H31500").type("filter", "A").press("OK");
        script.dialog("H31501")
            .type("cnummerdf", "1000")
            .type("cnummer1df", "1000")
            .type("aufdele", "J")
            .type("persdele", "J")
            .press("OK");
        told = &script.message("H31599");
        auto& summary = script.message("H31599");
        script.dialog("31502").type("antwort", "N").key(ui::key::Enter);
        return summary;
    }
};

// The customer master's index files customer 12 under 11's key (an old copy, another
// program): the archive's look at the index would miss him and move his job without
// him. The table still holds him: the job stays, the damage is named, and the summary
// says which job stayed and why.
TEST_F(ArchiveWithoutCustomer, AJobWhoseCustomerTheIndexMissesStaysAndTheSummarySaysWhy) {
    testsupport::fileEntryUnder(file(g<Folders>().stpfad + "PERSDAT", ".NTX"), 6, 5);
    ui::headless::MessageExpectation* damage = nullptr;
    auto& summary = pass(damage);
    ARCHIVERF();
    script.verify();
    EXPECT_TRUE(said(damage->lines(), "Die Kundennummer 12 steht in PERSDAT.DBF")) << ::testing::PrintToString(damage->lines());
    EXPECT_TRUE(said(summary.lines(), "Übersprungen: Auftrag 1000: Kundennummer 12 nicht zu lesen: Index des "
                                      "Kundenstamms beschädigt"))
        << ::testing::PrintToString(summary.lines());
    EXPECT_EQ(rows(g<Folders>().stpfad + "VORDAT").size(), 1u) << "the job stays live";
    EXPECT_TRUE(rows(av.stamm + "AVORDAT").empty());
    EXPECT_TRUE(onFile("12")) << "the customer stays";
}

// The customer master left closed (as the frame leaves a table it found damaged): no job
// goes without the customer the archive could not read; a job whose customer is on file
// nowhere goes, and the summary says it went without him.
TEST_F(ArchiveWithoutCustomer, WithTheCustomerMasterClosedNoJobGoesWithoutItsCustomer) {
    job(1001, "77", "WEG", "V");  // customer 77 is on file nowhere
    openMasters();
    ArchivingAnswers both;
    both.persdele = "J";
    dbf::workspace().area(area::PERSDAT).close();
    const MoveSummary closed = archiveJobs({1000}, both, av);
    EXPECT_EQ(closed.jobs, 0);
    EXPECT_TRUE(said(closed.skipped, "Auftrag 1000: Kundennummer 12 nicht zu lesen: der Kundenstamm PERSDAT ist nicht "
                                     "geöffnet"))
        << ::testing::PrintToString(closed.skipped);
    openMasters();
    const MoveSummary open = archiveJobs({1001}, both, av);
    EXPECT_EQ(open.jobs, 1);
    EXPECT_TRUE(said(open.notes, "Auftrag 1001 ohne Kunden archiviert: Kundennummer 77 nicht im Kundenstamm"))
        << ::testing::PrintToString(open.notes);
    EXPECT_TRUE(onFile("12")) << "customer 12 stays";
}

// Customer 12 has a second live job whose PERSNR holds his number in another form its
// field takes ("   12", "00012"), which every reader of a customer's number reads as his:
// the archive's deletion of the customer with his job 1000 leaves him on file, since a
// live job still names him.
TEST_F(ArchiveWithoutCustomer, TheCustomerOfALiveJobStaysWhateverFormItsNumberHasThere) {
    for (const char* form : {"   12", "00012"}) {
        SCOPED_TRACE(form);
        job(form[0] == ' ' ? 1001 : 1002, form, "MUSTER", "V");
        openMasters();
        ArchivingAnswers both;
        both.aufdele = "J";
        both.persdele = "J";
        // The deletion's refusal names the live job.
        script.message("31503");
        const MoveSummary moved = archiveJobs({1000}, both, av);
        script.verify();
        EXPECT_TRUE(onFile("12")) << "customer 12 deleted while a live job names him: "
                                  << ::testing::PrintToString(moved.masters);
        dbf::workspace().closeAll();
        if (!onFile("12")) customer("12", "MUSTER");
        job(1000, "12", "MUSTER", "V");
    }
}

}  // namespace
}  // namespace veq::test
