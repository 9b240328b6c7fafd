// Deleting customers: the checks that keep a customer, the confirmation asked afresh for
// each, and the deletion mark.
#include <gtest/gtest.h>

#include "data/recordofnumber.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "lookup/registration.h"
#include "masters/mastersactions.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/runstate.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "support/tables.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {
namespace {

// Builds a small installation of customers, jobs, a receivable and a customer link, then runs the
// "persdel" action against it. A test first queues the dialogs and messages it expects, with their
// answers, in the order the run will show them. It then calls the action, lets the script verify
// that they came, and looks in the customer table for who is left. Message texts and deletions can
// be read only after the action has run.
test::Row customer(const char* nr, const char* name) {
    return {{"PERSNR", xb::Value(std::string(nr))}, {"KURZNAME", xb::Value(std::string(name))},
            {"ADR1", xb::Value(std::string(name))}, {"ORT", xb::Value(std::string("Bonn"))}};
}
test::Row job(int nr, const char* persnr) {
    return {{"VORGANG", xb::Value(nr, 0)}, {"PERSNR", xb::Value(std::string(persnr))}};
}

// Members are initialised in the order they are declared, so inst must stay above the three paths,
// which call inst.folder().
class Persdel : public ::testing::Test {
protected:
    test::Installation inst;
    std::filesystem::path stamm = inst.folder("STAMM"), fakt = inst.folder("FAKT"), kd = inst.folder("KD");
    ui::headless::Script script;

    // The actions are registered first because the tests start the deletion by its name, through
    // callAction("persdel").
    Persdel() {
        registerLookupActions(actionTable());
        registerMastersActions(actionTable());
        g<Folders>().stpfad = "F:\\STAMM\\";
        g<Folders>().faktpfad = "F:\\FAKT\\";
        g<Folders>().kdpfad = "F:\\KD\\";
        test::makeCatalogueTable(stamm, "PERSDAT",
                                 {customer("7", "MEIER"), customer("12", "SCHULZ"), customer("123", "KRAUSE"),
                                  customer("5", "BECKER")});
        // Customer 7 has two jobs, stored with the higher number first. The refusal is expected to
        // name 45, not the first stored 120.
        test::makeCatalogueTable(stamm, "VORDAT", {job(120, "7"), job(45, "7"), job(300, "123")});
        // Customer 5 has a receivable but neither job nor link, so H0527 is the single refusal
        // expected for him.
        test::makeCatalogueTable(fakt, "FORD", {{{"PERSNR", xb::Value(std::string("5"))}, {"RNR", xb::Value(std::string("R-9"))}}});
        testsupport::makeTableByName(kd / "perskd.dbf", {{"PERSNR", 'C', 5, 0}},
                                     {{{"PERSNR", xb::Value(std::string("123"))}}}, {{"perskd.ntx", "persnr"}});
    }
    void entry(const std::string& nr) { script.dialog("H0520").type("persnrsuch", nr).press("OK"); }
    ui::headless::DialogExpectation& confirmation(const std::string& answer) {
        return script.dialog("H0521").type("antwort2", answer).press("OK");
    }
    // "J" leads on to the next number entry, "N" ends the run; the last customer of a run that is
    // not cancelled therefore needs "N".
    void another(const std::string& answer) { script.dialog("H0525").type("antwort", answer).key(ui::key::Enter); }
    // Answers true when the number finds no record, which would also hold for a number that never
    // existed. Ask it only about customers the fixture created.
    bool deleted(const char* nr) {
        dbf::WorkArea& p = dbf::workspace().area(area::PERSDAT);
        return !recordOfNumber(p, kCustomerNumber, xb::val(nr).value);
    }
};

TEST_F(Persdel, JobsReceivablesAndLinksKeepACustomer) {
    struct Case { const char* nr; std::vector<std::pair<std::string, std::string>> refusals; };
    const std::vector<Case> cases = {
        {"7", {{"H0522", "Löschung abgelehnt - Kundendaten  mindestens in Auftrag:\u00A0   45\u00A0\u00A0\u00A0"}}},
        {"123", {{"H0522", "Löschung abgelehnt - Kundendaten  mindestens in Auftrag:\u00A0  300\u00A0\u00A0\u00A0"},
                 {"H0523", "Löschung abgelehnt - Kundendaten werden in KEST benötigt"}}},
        {"5", {{"H0527", "Löschung abgelehnt - für den Kunden bestehen noch Forderungen"}}},
    };
    // Holds the expected messages in the order they are queued: index 0 for customer 7, 1 and 2
    // for customer 123, 3 for customer 5.
    std::vector<ui::headless::MessageExpectation*> seen;
    for (const Case& c : cases) {
        entry(c.nr);
        confirmation("J");
        // The refusals come after the confirmation. Customer 123 gets both of his, so a job found
        // does not stop the check for links.
        for (const auto& r : c.refusals) seen.push_back(&script.message(r.first));
        another("J");
    }
    entry("12");  // customer 123's jobs and link do not keep customer 12
    confirmation("J");
    another("N");
    callAction("persdel");
    script.verify();
    std::size_t n = 0;
    for (const Case& c : cases) {
        EXPECT_FALSE(deleted(c.nr)) << c.nr;
        // The index n runs on across the cases, so this loop must visit cases and refusals in the
        // order in which they were queued.
        for (const auto& r : c.refusals) EXPECT_EQ(seen[n++]->lines().back(), r.second) << c.nr;
    }
    EXPECT_TRUE(deleted("12"));
    EXPECT_EQ(g<DialogState>().titelzeile, "Löschung Kundennummer");
}

// A job the archive keeps names its customer: where the archive has no copy of him (it
// moved the job while it could not read him), his deletion is refused, or the archived
// job would have no customer anywhere; where it keeps him, he may go.
TEST_F(Persdel, AnArchivedJobWithoutTheArchivesCopyOfItsCustomerKeepsHim) {
    // With this path set the deletion also looks at archived jobs. Customer 12 has no job in
    // VORDAT, so job 900 in the archive is what keeps him.
    g<Folders>().avstammpfad = inst.driveFolder("ARCHIV/STAMM");
    const std::filesystem::path archive = inst.folder("ARCHIV/STAMM");
    test::makeCatalogueTable(archive, "AVORDAT", {job(900, "12"), job(901, "5")});
    test::makeCatalogueTable(archive, "APERSDAT", {customer("7", "MEIER")});
    entry("12");
    confirmation("J");
    auto& refused = script.message("H0522");
    another("N");
    callAction("persdel");
    EXPECT_FALSE(deleted("12"));
    EXPECT_EQ(refused.lines().back(), "Löschung abgelehnt - Kundendaten  mindestens in archiviertem Auftrag:\u00A0  900, "
                                      "das Archiv hat keine Kopie des Kunden\u00A0\u00A0\u00A0");
    // The work areas are closed before APERSDAT is written again, so that the second run opens the
    // new table with customer 12 in it.
    dbf::workspace().closeAll();
    test::makeCatalogueTable(archive, "APERSDAT", {customer("7", "MEIER"), customer("12", "SCHULZ")});
    entry("12");
    confirmation("J");
    another("N");
    callAction("persdel");
    script.verify();
    EXPECT_TRUE(deleted("12"));
}

TEST_F(Persdel, EachCustomerIsAskedAfreshAndACancelEndsAtOnce) {
    // A value other than the default makes it visible at the end that the run leaves parentproc as
    // it found it.
    g<RunState>().parentproc = 4;
    entry("12");
    confirmation("J");
    another("J");
    // Customer 7 follows a "J" for customer 12. Leaving the answer as offered shows that the
    // earlier yes is not carried over.
    entry("7");
    script.dialog("H0521").press("OK");  // as offered: no, so no check runs and nothing is refused
    another("J");
    entry("5");
    script.dialog("H0521").press("Abbruch");  // no further question
    callAction("persdel");
    script.verify();
    EXPECT_TRUE(deleted("12"));
    EXPECT_FALSE(deleted("7"));
    EXPECT_FALSE(deleted("5"));
    EXPECT_EQ(g<RunState>().parentproc, 4);
}

TEST_F(Persdel, AnEntryLeftWithoutACustomerEndsTheRun) {
    entry("99");
    // No customer has the number 99, so H0502 appears. Cancelling it ends the run without the
    // H0525 question.
    script.dialog("H0502").press("Abbruch");
    callAction("persdel");
    script.verify();
    for (const char* nr : {"7", "12", "123", "5"}) EXPECT_FALSE(deleted(nr));
}

}  // namespace
}  // namespace veq
