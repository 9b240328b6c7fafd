// A customer whose last job went into the archive with "Kundenstammdaten löschen J" and
// whose record the reorganisation then packed away lives on in the archive: his number
// is neither proposed nor taken typed for a new customer, and the take-out of his job
// brings him back with it.
#include "maintenance/archive_fixture.h"

#include "maintenance/archiv.h"
#include "maintenance/archivaus.h"
#include "masters/pdaterf.h"


namespace veq::test {
namespace {

class ArchivedCustomer : public ArchiveTest {
public:
    ArchivedCustomer() {
        for (int nr = 1; nr <= 11; ++nr) customer(std::to_string(nr), "KUNDE" + std::to_string(nr));
        archivedJob(10011, "12", "KUNDE12");
        archivedCustomer("12", "KUNDE12", "Kunde Zwölf");
    }
    // The customer master's records that carry `persnr`.
    static std::vector<Text> customersNumbered(const std::string& persnr) {
        std::vector<Text> out;
        for (const Text& r : rows(g<Folders>().stpfad + "PERSDAT"))
            if (r.at("PERSNR") == persnr) out.push_back(r);
        return out;
    }
};

TEST_F(ArchivedCustomer, HisNumberIsNeitherProposedNorTakenTyped) {
    std::string proposed;
    script.dialog("H0500").check([&proposed](ui::Dialog& d) {
        proposed = xb::rtrim(ui::headless::findItem(d, "persnrsuch")->buffer);
    }).type("persnrsuch", "12").press("OK");
    auto& refused = script.message("H0500");
    script.dialog("H0500").key(ui::key::Esc);
    pdaterfneu();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(proposed, "13");
    EXPECT_TRUE(said(refused.lines(), "Kundennummer 12 ist bereits vergeben")) << script.transcript();
    EXPECT_TRUE(customersNumbered("12").empty());
}

TEST_F(ArchivedCustomer, TheTakeOutBringsHimBackWithHisJob) {
    script.dialog("H31531").type("cnummerdf", "10011").type("santwort", "J").type("rantwort", "J").key(ui::key::PgDn);
    auto& summary = script.message("H31598");
    script.dialog("H31599").type("antwort", "N").key(ui::key::Enter);
    archivaus();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_TRUE(said(summary.lines(), "Kunde 12 aus dem Archiv zurückgeholt")) << script.transcript();
    const std::vector<Text> back = customersNumbered("12");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back.front().at("ADR1"), "Kunde Zwölf");
}

// Another customer got the archived customer's number since (from before the claim,
// from the job import): his job archived through the menu stays live, the run naming
// both, and the archived customer stays as he was; the take-out of the archived
// customer's job leaves it in the archive rather than give it, and its next invoice, to
// the other customer.
TEST_F(ArchivedCustomer, AnotherCustomerOfHisNumberNeitherReplacesHimNorGetsHisJob) {
    customer("12", "NEUKUNDE", "Neu GmbH");
    job(10012, "12", "NEUKUNDE");
    script.dialog("H31500").type("filter", "A").press("OK");
    script.dialog("H31501").type("cnummerdf", "10012").type("cnummer1df", "10012").press("OK");
    auto& moved = script.message("H31599");
    script.dialog("31502").type("antwort", "N").key(ui::key::Enter);
    ARCHIVERF();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_TRUE(said(moved.lines(), "Auftrag 10012")) << script.transcript();
    EXPECT_TRUE(said(moved.lines(), "im Archiv: Kunde 12 KUNDE12, jetzt: Kunde 12 NEUKUNDE")) << script.transcript();
    const std::vector<Text> archivedCustomers = rows(av.stamm + "APERSDAT", true);
    ASSERT_EQ(archivedCustomers.size(), 1u) << "the archived customer replaced";
    EXPECT_EQ(archivedCustomers.front().at("KURZNAME"), "KUNDE12");
    EXPECT_TRUE(exists(g<Folders>().vorpfad + "V10012")) << "the job left its folder";
    dbf::workspace().closeAll();

    script.dialog("H31531").type("cnummerdf", "10011").type("santwort", "J").type("rantwort", "J").key(ui::key::PgDn);
    auto& takenOut = script.message("H31598");
    script.dialog("H31599").type("antwort", "N").key(ui::key::Enter);
    archivaus();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_TRUE(said(takenOut.lines(), "im Archiv: Kunde 12 KUNDE12, jetzt: Kunde 12 NEUKUNDE")) << script.transcript();
    for (const Text& j : rows(g<Folders>().stpfad + "VORDAT")) EXPECT_NE(j.at("VORGANG"), "10011") << "joined to NEUKUNDE";
    EXPECT_EQ(rows(av.stamm + "AVORDAT").size(), 1u) << "the archived job left the archive";
    ASSERT_EQ(customersNumbered("12").size(), 1u);
    EXPECT_EQ(customersNumbered("12").front().at("KURZNAME"), "NEUKUNDE");
}

// The same customer, his address changed since, is archived over his earlier record and
// his job comes back to him.
TEST_F(ArchivedCustomer, TheSameCustomerWithANewAddressReplacesHisArchivedRecord) {
    customer("12", "KUNDE12", "Neue Straße 1");
    job(10012, "12", "KUNDE12");
    script.dialog("H31500").type("filter", "A").press("OK");
    script.dialog("H31501").type("cnummerdf", "10012").type("cnummer1df", "10012").press("OK");
    auto& moved = script.message("H31599");
    script.dialog("31502").type("antwort", "N").key(ui::key::Enter);
    ARCHIVERF();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_TRUE(said(moved.lines(), "1 Auftrag archiviert")) << script.transcript();
    const std::vector<Text> archivedCustomers = rows(av.stamm + "APERSDAT");
    ASSERT_EQ(archivedCustomers.size(), 1u);
    EXPECT_EQ(archivedCustomers.front().at("ADR1"), "Neue Straße 1");
}

}  // namespace
}  // namespace veq::test
