// The archived customer 12 KUNDE12 with his job 10011; another customer 12 NEUKUNDE got
// his number since. With the index of either customer table damaged as an old copy leaves
// it (the customer's entry filed under its neighbour's key, the count kept), the take-out
// of 10011 still never joins the job to NEUKUNDE: its next invoice would go to him.
#include "maintenance/archive_fixture.h"

#include "maintenance/archivaus.h"
#include "support/damagedindex.h"

namespace veq::test {
namespace {

class ArchivedCustomerIndex : public ArchiveTest {
public:
    ArchivedCustomerIndex() {
        for (int nr = 1; nr <= 11; ++nr) customer(std::to_string(nr), "KUNDE" + std::to_string(nr));
        archivedJob(10011, "12", "KUNDE12");
        // The archived customers 7 .. 18, KUNDE12 the sixth record, in the middle.
        for (int nr = 7; nr <= 18; ++nr)
            archivedCustomer(std::to_string(nr), "KUNDE" + std::to_string(nr), "Kunde " + std::to_string(nr));
    }
    // Job 10011 taken out, the job master taken over and the archive's copy deleted;
    // `told`: a message the take-out shows before its summary.
    void takeOut(const char* told = nullptr) {
        script.dialog("H31531").type("cnummerdf", "10011").type("santwort", "J").type("rantwort", "J").key(ui::key::PgDn);
        if (told) script.message(told);
        script.message("H31598");
        script.dialog("H31599").type("antwort", "N").key(ui::key::Enter);
        archivaus();
        dbf::workspace().closeAll();
    }
    // The customer master's short name under `persnr` of each live job 10011.
    std::vector<std::string> customersOfJob10011() {
        std::vector<std::string> out;
        for (const Text& j : rows(g<Folders>().stpfad + "VORDAT")) {
            if (j.at("VORGANG") != "10011") continue;
            for (const Text& c : rows(g<Folders>().stpfad + "PERSDAT"))
                if (c.at("PERSNR") == j.at("PERSNR")) out.push_back(c.at("KURZNAME"));
        }
        return out;
    }
};

// The archive's index files KUNDE12 under 11's key: the take-out asks it alone whether the
// archive kept another customer under 12.
TEST_F(ArchivedCustomerIndex, ArchiveIndexDamagedTheTakeOutGivesTheJobToNoOtherCustomer) {
    customer("12", "NEUKUNDE", "Neu GmbH");
    testsupport::fileEntryUnder(file(av.stamm + "APERSDAT", ".NTX"), 6, 5);
    takeOut();
    for (const std::string& kurzname : customersOfJob10011())
        EXPECT_NE(kurzname, "NEUKUNDE") << "job 10011 of KUNDE12 joined to NEUKUNDE\n" << script.transcript();
}

// The customer master's index files NEUKUNDE under 11's key (customers 13 .. 18 behind
// him): the take-out reads "no other customer" from a number the index misses.
TEST_F(ArchivedCustomerIndex, MasterIndexDamagedTheTakeOutGivesTheJobToNoOtherCustomer) {
    customer("12", "NEUKUNDE", "Neu GmbH");
    for (int nr = 13; nr <= 18; ++nr) customer(std::to_string(nr), "KUNDE" + std::to_string(nr));
    testsupport::fileEntryUnder(file(g<Folders>().stpfad + "PERSDAT", ".NTX"), 12, 11);
    takeOut("H31539");  // the damage named: "Der Kunde wird nicht aus dem Archiv zurückgeholt."
    for (const std::string& kurzname : customersOfJob10011())
        EXPECT_NE(kurzname, "NEUKUNDE") << "job 10011 of KUNDE12 joined to NEUKUNDE\n" << script.transcript();
}

}  // namespace
}  // namespace veq::test
