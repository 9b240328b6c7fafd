// The product groups and the two group lists on a new installation: a group written only
// on OK, the deletion of a group's articles with their match codes and dimension texts
// (an article number of two suppliers), the packs after a large deletion, and the lists
// over their ranges read back from the PDF.
#include "masters/groups_fixture.h"

#include <filesystem>

#include "data/workstation.h"
#include "masters/rggroups.h"
#include "masters/wggroups.h"
#include "dbf/filelock.h"
#include "os/syncs.h"
#include "state/dialogstate.h"
#include "state/printoptions.h"
#include "support/pdftext.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;
using ProductGroups = GroupsTest;

long fileRecords(const char* table) {
    dbf::Workspace reader;
    dbf::WorkArea& a = reader.select(1);
    a.open(os::native(netpath(table, g<Folders>().pfad) + ".DBF"), table, dbf::OpenMode::ReadOnly);
    return static_cast<long>(a.recCount());
}

TEST(ProductGroupRanges, TheUpperBoundTakesKeysThatBeginWithIt) {
    struct Case { const char *lo, *hi; std::vector<const char*> in, out; };
    const std::vector<Case> cases = {
        {"", "", {"AB001", "ZZ999"}, {}},
        {"AB", "AB", {"AB001", "AB999"}, {"AA999", "AC001"}},
        {"AC", "AB", {"AB001", "AC999"}, {"AA999", "AD001"}},  // reversed: exchanged
        {"AB001", "AB001", {"AB001"}, {"AB002"}},
    };
    for (const Case& c : cases) {
        for (const char* k : c.in) EXPECT_TRUE(inWgRange(k, c.lo, c.hi)) << c.lo << ".." << c.hi << " " << k;
        for (const char* k : c.out) EXPECT_FALSE(inWgRange(k, c.lo, c.hi)) << c.lo << ".." << c.hi << " " << k;
    }
}

TEST_F(ProductGroups, ANewGroupIsWrittenOnlyOnOk) {
    const std::size_t before = rows("WG", "WG").size();
    script.dialog("H0200").type("wgdfs", "ei123").press("OK");
    script.dialog("H0201").type("wgbezdf", "Schalter").press("Abbruch");
    wgerf();
    script.verify();
    EXPECT_EQ(rows("WG", "WG").size(), before);
    EXPECT_EQ(fileRecords("WG"), static_cast<long>(before));

    script.dialog("H0200").type("wgdfs", "ei123").press("OK");
    script.dialog("H0201").type("wgbezdf", "Schalter").press("OK");
    script.dialog("H0202").type("antwort", "N").key(ui::key::Enter);
    wgerf();
    script.verify();
    const auto wg = rows("WG", "WG");
    ASSERT_TRUE(wg.contains("EI123"));
    EXPECT_EQ(xb::rtrim(wg.at("EI123").at("WGBEZ").text()), "Schalter");
    EXPECT_EQ(wg.at("EI123").at("LIEFERER").text(), "EI");
    EXPECT_EQ(wg.at("EI123").at("DATUM").date(), xb::Date::fromYmd(2026, 12, 19));
}

TEST_F(ProductGroups, MadeFromThePickerWithTheTypedKey) {
    script.dialog("H0200").type("wgdfs", "EI").press("OK");
    script.dialog("H0011").press("~Neu");
    script.dialog("H0201").type("wgdfs", "EI777").type("wgbezdf", "Leuchten").press("OK");
    script.dialog("H0201").check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("EI777"), std::string::npos); }).press("OK");
    script.dialog("H0202").type("antwort", "N").key(ui::key::Enter);
    wgerf();
    script.verify();
    EXPECT_EQ(xb::rtrim(rows("WG", "WG").at("EI777").at("WGBEZ").text()), "Leuchten");
}

// An article number two suppliers carry: only the deleted group's supplier loses it, with
// all its dimension-text lines and match codes; the group goes after its articles.
TEST_F(ProductGroups, DeletionTakesTheGroupsArticlesWithTheirTexts) {
    productGroup("AB001", "Kabel");
    productGroup("CD001", "Kabel");
    article({"X1", "AB", "AB0001", "AB0001", "001", 10, 5, 1});
    article({"X1", "CD", "CD0001", "CD0001", "001", 10, 5, 1});
    for (const char* li : {"AB", "AB", "CD"}) dimText(li, "X1");
    for (const char* li : {"AB", "CD"}) matchCode(li, "X1");
    script.dialog("H0220").type("wgdfs", "AB001").type("antwort2", "J").press("OK");
    script.message("H0222");
    script.dialog("H0224").type("antwort", "N").key(ui::key::Enter);
    wgdel();
    script.verify();
    EXPECT_FALSE(rows("WG", "WG").contains("AB001"));
    EXPECT_TRUE(rows("WG", "WG").contains("CD001"));
    const auto art = rows("ARTIKEL", "LIEFERER");
    EXPECT_FALSE(art.contains("AB"));
    EXPECT_TRUE(art.contains("CD"));
    EXPECT_EQ(rows("DIMTEXT", "LIEFERER").size(), 1u);
    EXPECT_TRUE(rows("DIMTEXT", "LIEFERER").contains("CD"));
    EXPECT_EQ(rows("ARTIKELB", "LIEFERER").size(), 1u);
    EXPECT_TRUE(rows("ARTIKELB", "LIEFERER").contains("CD"));
}

// A group's deletion waits for the disk by its batches of articles, not by its records:
// 1,200 articles with their match codes and dimension texts in two batches.
TEST_F(ProductGroups, ADeletionsSyncsDoNotGrowWithItsArticles) {
    productGroup("AB001", "Kabel");
    dbf::setSyncedChanges(false);  // the articles are made quickly, the deletion is measured
    for (int k = 0; k < 1200; ++k) {
        const std::string nr = "K" + std::to_string(k);
        article({nr, "AB", "AB0001", "AB0001", "001", 10, 5, 1});
        dimText("AB", nr);
        matchCode("AB", nr);
    }
    dbf::setSyncedChanges(true);
    script.dialog("H0220").type("wgdfs", "AB001").type("antwort2", "J").press("OK");
    script.message("H0222");
    script.dialog("H0224").key(ui::key::Esc);
    const std::uint64_t before = os::syncCount();
    wgdel();
    const std::uint64_t syncs = os::syncCount() - before;
    script.verify();
    EXPECT_LE(syncs, 10u + 3 * 1200 / 500) << "the articles, their match codes and dimension texts";
    EXPECT_EQ(rows("ARTIKEL", "ARTSCH").size(), 0u);
    EXPECT_EQ(rows("DIMTEXT", "LIEFERER").size(), 0u);
    EXPECT_EQ(rows("ARTIKELB", "LIEFERER").size(), 0u);
}

TEST_F(ProductGroups, MoreThanFiftyArticlesArePackedUnlessTheRunIsCancelled) {
    productGroup("AB001", "Kabel");
    productGroup("AB002", "Rohr");
    for (int k = 0; k < 101; ++k) article({"K" + std::to_string(k), "AB", "AB0001", "AB0001", k < 51 ? "001" : "002", 10, 5, 1});
    // 51 articles, then the follow-up question cancelled: deleted, not packed.
    script.dialog("H0220").type("wgdfs", "AB001").type("antwort2", "J").press("OK");
    script.message("H0222");
    script.dialog("H0224").key(ui::key::Esc);
    wgdel();
    script.verify();
    EXPECT_EQ(fileRecords("ARTIKEL"), 101);
    EXPECT_EQ(rows("ARTIKEL", "ARTSCH").size(), 50u);
    // 50 more and the run ended with N: 50 are not more than 50.
    datopen("S");
    script.dialog("H0220").type("wgdfs", "AB002").type("antwort2", "J").press("OK");
    script.message("H0222");
    script.dialog("H0224").type("antwort", "N").key(ui::key::Enter);
    wgdel();
    script.verify();
    EXPECT_EQ(fileRecords("ARTIKEL"), 101);
    EXPECT_EQ(rows("ARTIKEL", "ARTSCH").size(), 0u);
}

// 51 articles are packed away; a table another workstation holds open is left as it
// is, saying so, and the others are packed all the same.
TEST_F(ProductGroups, FiftyOneArticlesArePackedExceptWhereAnotherWorkstationHoldsTheTable) {
    productGroup("AB001", "Kabel");
    for (int k = 0; k < 51; ++k) {
        article({"K" + std::to_string(k), "AB", "AB0001", "AB0001", "001", 10, 5, 1});
        dimText("AB", "K" + std::to_string(k));
        matchCode("AB", "K" + std::to_string(k));
    }
    const std::string dim = os::native(netpath("DIMTEXT", g<Folders>().pfad) + ".DBF");
    // The other workstation is forked with no table open here, so that it shares none of
    // this one's open files.
    dbf::workspace().closeAll();
    OtherWorkstation other(OtherWorkstation::opens(dim, dbf::OpenMode::Shared));
    ASSERT_TRUE(other.held());
    ASSERT_TRUE(datopen("S"));
    g<Network>().netdf = 1;
    script.dialog("H0220").type("wgdfs", "AB001").type("antwort2", "J").press("OK");
    script.message("H0222");
    script.dialog("H0224").type("antwort", "N").key(ui::key::Enter);
    auto& told = script.message("H0225");
    script.window();  // the word index built anew over the packed articles
    script.message("H9010");  // the colleague's hold waited for as a lock, then the table passed over
    auto& skipped = script.message("H0225");
    wgdel();
    script.verify();
    EXPECT_EQ(told.lines().at(1), "Es wurden 51 Datensätze gelöscht");
    EXPECT_EQ(skipped.lines().at(1), "Die Dimensionstextdatei wurde nicht reorganisiert:");
    EXPECT_EQ(fileRecords("ARTIKEL"), 0);
    EXPECT_EQ(fileRecords("ARTIKELB"), 0);
    EXPECT_EQ(fileRecords("DIMTEXT"), 51);  // marked deleted, left for the next reorganisation
    other.release();
    ASSERT_TRUE(datopen("S"));
    EXPECT_EQ(area(area::ARTIKEL).orderCount(), 6);
}

class GroupLists : public GroupsTest {
protected:
    std::string printed(const char* ctarget) {
        const std::string pdf = (fs::path(os::native(g<PrintOptions>().pdfpfad)) / (std::string(ctarget) + ".PDF")).string();
        EXPECT_TRUE(fs::is_regular_file(pdf)) << script.transcript();
        return fs::is_regular_file(pdf) ? testsupport::pdfText(pdf) : std::string();
    }
    std::vector<std::string> listed(const char* table, const char* key) {
        std::vector<std::string> out;
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        a.open(os::native(netpath(table, g<Folders>().alpfad) + ".DBF"), table, dbf::OpenMode::ReadOnly);
        for (a.goTop(); !a.eof(); a.skip(1)) out.push_back(xb::rtrim(a.fieldGet(key).text()));
        return out;
    }
    void discountList(const std::string& from, const std::string& to, const char* ctarget = "Rabattgruppen") {
        script.dialog("H0310").type("rgdf1", from).type("rgdf2", to).press("OK");
        script.message("H9001");
        script.preview(ctarget).close();
        rgdru();
        script.verify();
    }
};

TEST_F(GroupLists, DiscountGroupsOfARange) {
    discountGroup("AB0010", 0.5, "Kabel");
    calculationGroup("AB0010", 1.25);
    discountGroup("AB2000", 0.6, "Rohr");
    discountGroup("AC0001", 0.75, "Schalter");
    discountGroup("AD0001", 0.8, "Leuchten");
    discountList("AB0010", "AC");
    EXPECT_EQ(listed("PRG", "RG"), (std::vector<std::string>{"AB0010", "AB2000", "AC0001"}));
    const std::string text = printed("Rabattgruppen");
    for (const char* s : {"Rabatt- und Kalkulationsgruppen", "Rabattgruppe AB0010 bis AC", "AB0010", "Kabel",
                          "0,5000", "1,2500", "AC0001", "Schalter", "0,7500", "Seite 1 von 1"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    // No calculation group: blank, neither 9.99 nor 0.
    EXPECT_EQ(text.find("9,99"), std::string::npos) << text;
    EXPECT_EQ(text.find("0,0000"), std::string::npos) << text;
    EXPECT_EQ(text.find("AD0001"), std::string::npos) << text;
    EXPECT_EQ(text.find(". ."), std::string::npos) << "a group without a date prints none\n" << text;

    discountList("AB", "AB");
    EXPECT_EQ(listed("PRG", "RG"), (std::vector<std::string>{"AB0010", "AB2000"}));
}

TEST_F(GroupLists, AnEmptyOrReversedRangePrintsNothing) {
    discountGroup("AB0010", 0.5, "Kabel");
    script.dialog("H0310").type("rgdf1", "AC").type("rgdf2", "AB").press("OK");
    script.message("H9014");
    rgdru();
    script.verify();
}

TEST_F(GroupLists, ProductGroupsOfARange) {
    productGroup("AB001", "Kabel");
    productGroup("AB002", "Rohr");
    productGroup("AC001", "Schalter");
    script.dialog("H0210").type("wgdf1", "AC").type("wgdf2", "AB").press("OK");
    script.message("H9001");
    script.preview("Warengruppen").close();
    wgdru([] { return false; });
    script.verify();
    EXPECT_EQ(listed("PWG", "WG"), (std::vector<std::string>{"AB001", "AB002", "AC001"}));
    const std::string text = printed("Warengruppen");
    for (const char* s : {"Warengruppen", "Warengruppe AB bis AC", "AB002", "Rohr", "Schalter", "Seite 1 von 1"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    EXPECT_EQ(text.find(". ."), std::string::npos) << "a group without a date prints none\n" << text;
}

}  // namespace
}  // namespace veq::test
