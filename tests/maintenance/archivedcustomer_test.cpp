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
    EXPECT_TRUE(said(moved.lines(), "im Archiv: Kunde 12 KUNDE12 (Kunde Zwölf), jetzt: Kunde 12 NEUKUNDE (Neu GmbH, Berlin)"))
        << script.transcript();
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
    EXPECT_TRUE(said(takenOut.lines(), "im Archiv: Kunde 12 KUNDE12 (Kunde Zwölf), jetzt: Kunde 12 NEUKUNDE (Neu GmbH, Berlin)"))
        << script.transcript();
    for (const Text& j : rows(g<Folders>().stpfad + "VORDAT")) EXPECT_NE(j.at("VORGANG"), "10011") << "joined to NEUKUNDE";
    EXPECT_EQ(rows(av.stamm + "AVORDAT").size(), 1u) << "the archived job left the archive";
    ASSERT_EQ(customersNumbered("12").size(), 1u);
    EXPECT_EQ(customersNumbered("12").front().at("KURZNAME"), "NEUKUNDE");
}

// The archived customer 12 (with his job 10011) beside a live customer 12, case by case:
// the move of the live one's job 10012 through the menu replaces the archived record only
// where the live one is the same customer (his names and address, whatever else
// changed), asks where the same names stand at another address (he may have moved), and
// otherwise keeps the job live, both named; the take-out of the archived job 10011 then
// joins it to the live customer only where he is the one archived with it.
struct LikenessCase {
    const char* what;
    std::map<std::string, xb::Value> live;      // the live customer 12: the archived one's fields, these changed
    std::map<std::string, xb::Value> archived;  // the archived one's fields changed before
    const char* ask;    // the answer to "Derselbe Kunde J/N"; empty: not asked
    bool same;          // his job archived over the archived customer, whose job comes back to him
    const char* named;  // a part of the refusal naming both
};

std::vector<LikenessCase> likenessCases() {
    auto t = [](const char* s) { return xb::Value(std::string(s)); };
    return {
        {"the same short name, no name, another street",
         {{"ADR3", t("Bahnhofstr. 9")}}, {{"NAME", t("")}, {"VORNAME", t("")}}, "", false,
         "(im Archiv: Kunde 12 MEIER (Hauptstr. 1, 10115 Berlin), jetzt: Kunde 12 MEIER (Bahnhofstr. 9, 10115 Berlin))"},
        {"the same customer, his telephone, e-mail, bank, terms and title changed",
         {{"TELEFON", t("030 999")}, {"ADR4", t("meier@example.de")}, {"IBAN", t("DE02120300000000202051")},
          {"FALLZEIT", xb::Value(30.0, 0)}, {"ANREDE", t("Herrn")}, {"TITEL", t("Dr.")}},
         {}, "", true, ""},
        {"the same customer, his names written otherwise", {{"NAME", t(" MEIER")}, {"KURZNAME", t("meier")}}, {}, "", true, ""},
        {"another name at another street", {{"NAME", t("Meyer")}, {"ADR3", t("Bahnhofstr. 9")}}, {}, "", false,
         "(im Archiv: Kunde 12 MEIER (Hans Meier, Hauptstr. 1, 10115 Berlin), jetzt: Kunde 12 MEIER (Hans Meyer, "
         "Bahnhofstr. 9, 10115 Berlin))"},
        {"another short name in another town", {{"KURZNAME", t("MEIER2")}, {"ORT", t("Bonn")}}, {}, "", false,
         "jetzt: Kunde 12 MEIER2 ("},
        {"another first name at his address, the user says it is another", {{"VORNAME", t("Petra")}}, {}, "N", false,
         "jetzt: Kunde 12 MEIER (Petra Meier, Hauptstr. 1, 10115 Berlin)"},
        {"renamed at his address, the user says so", {{"ADR1", t("Meier & Sohn GmbH")}}, {}, "J", true, ""},
        {"another town, the user says he did not move", {{"ORT", t("Bonn")}, {"PLZ", t("53111")}}, {}, "N", false,
         "jetzt: Kunde 12 MEIER (Hans Meier, Hauptstr. 1, 53111 Bonn)"},
        {"he moved, the user says so", {{"ADR3", t("Bahnhofstr. 9")}}, {}, "J", true, ""},
        {"no name but the short name, another district", {{"TEILORT", t("Mitte")}}, {{"NAME", t("")}, {"VORNAME", t("")}},
         "", false, "jetzt: Kunde 12 MEIER ("},
        {"no street, another name in his town", {{"NAME", t("Schulz")}}, {{"ADR3", t("")}}, "", false,
         "jetzt: Kunde 12 MEIER (Hans Schulz, 10115 Berlin)"},
    };
}

class ArchivedCustomerLikeness : public ArchiveTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ArchivedCustomerLikeness, TheArchiveTakesOnlyTheSameCustomerForTheArchivedOne) {
    const LikenessCase c = likenessCases().at(GetParam());
    SCOPED_TRACE(c.what);
    Row archived{{"PERSNR", t("12")}, {"KURZNAME", t("MEIER")}, {"NAME", t("Meier")}, {"VORNAME", t("Hans")},
                 {"ADR3", t("Hauptstr. 1")}, {"PLZ", t("10115")}, {"ORT", t("Berlin")}, {"TELEFON", t("030 111")}};
    for (const auto& [f, v] : c.archived) archived[f] = v;
    Row live = archived;
    for (const auto& [f, v] : c.live) live[f] = v;
    archivedJob(10011, "12", "MEIER");
    append("APERSDAT", av.stamm, {archived});
    append("PERSDAT", g<Folders>().stpfad, {live});
    job(10012, "12", "MEIER");
    const auto asked = [this, &c] {
        if (*c.ask)
            script.dialog("H31503").check([](ui::Dialog& d) {
                EXPECT_NE(d.dump().find("Derselbe Kunde J/N"), std::string::npos) << d.dump();
                EXPECT_NE(d.dump().find("im Archiv: Kunde 12 MEIER (Hans Meier, Hauptstr. 1, 10115 Berlin)"),
                          std::string::npos) << d.dump();
            }).type("antwort9", c.ask).press("OK");
    };

    script.dialog("H31500").type("filter", "A").press("OK");
    script.dialog("H31501").type("cnummerdf", "10012").type("cnummer1df", "10012").press("OK");
    asked();
    auto& moved = script.message("H31599");
    script.dialog("31502").type("antwort", "N").key(ui::key::Enter);
    ARCHIVERF();
    ASSERT_TRUE(script.done()) << script.transcript();
    const std::vector<Text> archivedCustomers = rows(av.stamm + "APERSDAT");
    ASSERT_EQ(archivedCustomers.size(), 1u) << "two archived customers under one number";
    const Row& kept = c.same ? live : archived;
    for (const char* f : {"KURZNAME", "ADR3", "TELEFON"})
        EXPECT_EQ(archivedCustomers.front().at(f), xb::alltrim(kept.at(f).text())) << f;
    EXPECT_EQ(exists(g<Folders>().vorpfad + "V10012"), !c.same) << script.transcript();
    if (!c.same) {
        EXPECT_TRUE(said(moved.lines(), "Kundennummer 12 ist im Archiv ein anderer Kunde")) << script.transcript();
        EXPECT_TRUE(said(moved.lines(), c.named)) << script.transcript();
    }
    dbf::workspace().closeAll();

    script.dialog("H31531").type("cnummerdf", "10011").type("santwort", "J").type("rantwort", "N").key(ui::key::PgDn);
    if (!c.same) asked();
    auto& takenOut = script.message("H31598");
    script.dialog("H31599").type("antwort", "N").key(ui::key::Enter);
    archivaus();
    ASSERT_TRUE(script.done()) << script.transcript();
    bool back = false;
    for (const Text& j : rows(g<Folders>().stpfad + "VORDAT")) back = back || j.at("VORGANG") == "10011";
    EXPECT_EQ(back, c.same) << script.transcript();
    if (!c.same) {
        EXPECT_TRUE(said(takenOut.lines(), "Kundennummer 12 ist jetzt ein anderer Kunde")) << script.transcript();
        EXPECT_TRUE(said(takenOut.lines(), c.named)) << script.transcript();
    }
    std::size_t live12 = 0;
    for (const Text& r : rows(g<Folders>().stpfad + "PERSDAT")) live12 += r.at("PERSNR") == "12";
    EXPECT_EQ(live12, 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArchivedCustomerLikeness, ::testing::Range<std::size_t>(0, likenessCases().size()));

}  // namespace
}  // namespace veq::test
