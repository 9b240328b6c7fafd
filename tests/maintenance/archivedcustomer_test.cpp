// A customer whose last job went into the archive with "Kundenstammdaten löschen J" and
// whose record the reorganisation then packed away lives on in the archive: his number
// is neither proposed nor taken typed for a new customer, and the take-out of his job
// brings him back with it.
#include "maintenance/archive_fixture.h"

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

}  // namespace
}  // namespace veq::test
