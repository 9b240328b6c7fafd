// The articles of an installation made before the prices had one unit: the upgrade reads
// each as the older unit gives it and stores it as today's writer does, once; a new
// installation's articles are today's and stay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dbf/workspace.h"
#include "frame/install.h"
#include "frame_support.h"
#include "support/fieldpass.h"
#include "support/files.h"
#include "support/killpoints.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using Fields = std::map<std::string, xb::Value>;

fs::path upgradeFile(const fs::path& root, const std::string& name) {
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (xb::upper(e.path().filename().string()) == name) return e.path();
    return {};
}

void appendOlder(const fs::path& table, const char* alias, const std::vector<Fields>& records) {
    dbf::Workspace w;
    dbf::WorkArea& a = w.select(1);
    ASSERT_TRUE(a.open(table.string(), alias, dbf::OpenMode::Exclusive));
    for (const Fields& r : records) {
        ASSERT_TRUE(a.appendBlank());
        for (const auto& [f, v] : r) a.fieldPut(testsupport::fieldPass(), f, v);
    }
    a.commit();
}

std::map<std::string, std::map<std::string, double>> upgradedPrices(const fs::path& table) {
    std::map<std::string, std::map<std::string, double>> out;
    dbf::Workspace w;
    dbf::WorkArea& a = w.select(1);
    EXPECT_TRUE(a.open(table.string(), "ARTIKEL", dbf::OpenMode::ReadOnly));
    for (a.goTop(); !a.eof(); a.skip(1))
        for (const char* f : {"PE", "PE2", "LPREIS", "NPREIS", "LPREIS2", "NPREIS2"})
            out[xb::rtrim(a.fieldGet("ARTSCH").text())][f] = a.fieldGet(f).number();
    return out;
}

xb::Value olderNumber(double v, int decimals = 2) { return xb::Value(v, decimals); }

TEST(ArticlePriceUpgrade, ArticlesOfTheOlderUnitAreConvertedOnce) {
    test::FrameInstallation inst;
    const fs::path articles = upgradeFile(inst.root(), "ARTIKEL.DBF"), groups = upgradeFile(inst.root(), "RG.DBF");
    ASSERT_FALSE(articles.empty());
    ASSERT_FALSE(groups.empty());
    const fs::path mark = articles.parent_path() / (articles.stem().string() + ".PE");
    ASSERT_TRUE(fs::exists(mark)) << "a new installation's articles are today's";
    EXPECT_TRUE(upgradeInstallation(inst.root().string()).ok);
    fs::remove(mark);  // an installation of the earlier version

    appendOlder(groups, "RG", {{{"RG", xb::Value("SORG1")}, {"RGSATZ", olderNumber(0.7, 4)}}});
    const auto older = [](const char* number, Fields f) {
        f["ARTSCH"] = xb::Value(number);
        f["LIEFERER"] = xb::Value("SO");
        f["TKZ1"] = xb::Value("0");
        f["RG"] = xb::Value("SORG1");
        return f;
    };
    appendOlder(articles, "ARTIKEL",
           {// 85,00 per 100 m, 30 % off: the net price of one metre was stored.
            older("KABEL", {{"PE", olderNumber(100, 0)}, {"LPREIS", olderNumber(85)}, {"NPREIS", olderNumber(0.6)}}),
            // A net price per 1000: the cent of one piece.
            older("SCHRAUBE", {{"PE", olderNumber(1000, 0)}, {"PKZ", xb::Value("2")}, {"NPREIS", olderNumber(0.03)}}),
            // The second price unit: NPREIS2 beside a list price was the net price of one.
            older("LEITUNG", {{"PE", olderNumber(1, 0)}, {"PE2", olderNumber(100)}, {"LPREIS", olderNumber(0.85)}, {"NPREIS", olderNumber(0.6)},
                              {"LPREIS2", olderNumber(85)}, {"NPREIS2", olderNumber(0.6)}}),
            older("DOSE", {{"PE", olderNumber(1, 0)}, {"LPREIS", olderNumber(10)}, {"NPREIS", olderNumber(7)}})});

    const InstallResult r = upgradeInstallation(inst.root().string());
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(fs::exists(mark));
    const auto today = upgradedPrices(articles);
    using P = std::map<std::string, double>;
    EXPECT_EQ(today.at("KABEL"), (P{{"PE", 100}, {"PE2", 0}, {"LPREIS", 85}, {"NPREIS", 59.5}, {"LPREIS2", 0},
                                    {"NPREIS2", 0}}));
    EXPECT_EQ(today.at("SCHRAUBE"), (P{{"PE", 1000}, {"PE2", 0}, {"LPREIS", 0}, {"NPREIS", 30}, {"LPREIS2", 0},
                                       {"NPREIS2", 0}}));
    EXPECT_EQ(today.at("LEITUNG"), (P{{"PE", 1}, {"PE2", 100}, {"LPREIS", 0.85}, {"NPREIS", 0.6}, {"LPREIS2", 85},
                                      {"NPREIS2", 59.5}}));
    EXPECT_EQ(today.at("DOSE"), (P{{"PE", 1}, {"PE2", 0}, {"LPREIS", 10}, {"NPREIS", 7}, {"LPREIS2", 0},
                                   {"NPREIS2", 0}}));

    EXPECT_TRUE(upgradeInstallation(inst.root().string()).ok);
    EXPECT_EQ(upgradedPrices(articles), today) << "converted once";
}

// A conversion ended at any of its writes (a kill, a power cut) and the upgrade run
// again: every article converted once, whether the change had reached its files or not
// and whether the mark said so or not (the auditor's case: the change done, its mark
// still saying the conversion runs).
TEST(ArticlePriceUpgrade, AConversionEndedAtAnyWriteConvertsEachArticleOnce) {
    for (int at = 1;; ++at) {
        SCOPED_TRACE(at);
        test::FrameInstallation inst;
        const fs::path articles = upgradeFile(inst.root(), "ARTIKEL.DBF"), groups = upgradeFile(inst.root(), "RG.DBF");
        const fs::path mark = articles.parent_path() / (articles.stem().string() + ".PE");
        fs::remove(mark);
        appendOlder(groups, "RG", {{{"RG", xb::Value("SORG1")}, {"RGSATZ", olderNumber(0.7, 4)}}});
        appendOlder(articles, "ARTIKEL",
                    {{{"ARTSCH", xb::Value("KABEL")}, {"LIEFERER", xb::Value("SO")}, {"TKZ1", xb::Value("0")},
                      {"RG", xb::Value("SORG1")}, {"PE", olderNumber(100, 0)}, {"LPREIS", olderNumber(85)},
                      {"NPREIS", olderNumber(0.6)}}});
        const bool ended = testsupport::endedAtWrite(at, [&] { upgradeInstallation(inst.root().string()); });
        EXPECT_TRUE(upgradeInstallation(inst.root().string()).ok);
        EXPECT_EQ(upgradedPrices(articles).at("KABEL").at("NPREIS"), 59.5);
        EXPECT_TRUE(fs::exists(mark));
        if (!ended) break;
    }
}

// The change stored, its mark left saying the conversion runs: the next run takes the
// table's prices for what the mark says it stored and converts nothing again.
TEST(ArticlePriceUpgrade, AMarkLeftSayingTheConversionRunsOverItsStoredPricesConvertsNothing) {
    test::FrameInstallation inst;
    const fs::path articles = upgradeFile(inst.root(), "ARTIKEL.DBF");
    const fs::path mark = articles.parent_path() / (articles.stem().string() + ".PE");
    fs::remove(mark);
    appendOlder(articles, "ARTIKEL",
                {{{"ARTSCH", xb::Value("KABEL")}, {"LIEFERER", xb::Value("SO")}, {"TKZ1", xb::Value("0")},
                  {"PE", olderNumber(100, 0)}, {"LPREIS", olderNumber(85)}, {"NPREIS", olderNumber(0.6)}}});
    // The conversion's own mark, caught as it stood before the change counted.
    static std::string converting;
    static fs::path watched;
    converting.clear();
    watched = mark;
    dbf::testing::beforeWrite = [] {
        if (converting.empty() && fs::exists(watched)) converting = testsupport::readFile(watched);
    };
    EXPECT_TRUE(upgradeInstallation(inst.root().string()).ok);
    dbf::testing::beforeWrite = nullptr;
    ASSERT_EQ(converting.rfind("Artikelpreise werden je Preiseinheit umgestellt: ", 0), 0u) << converting;
    const auto converted = upgradedPrices(articles);
    {
        std::ofstream out(mark, std::ios::trunc);
        out << converting;
    }
    EXPECT_TRUE(upgradeInstallation(inst.root().string()).ok);
    EXPECT_EQ(upgradedPrices(articles), converted);
    EXPECT_EQ(testsupport::readFile(mark.string()), "Artikelpreise je Preiseinheit\n");
}

}  // namespace
}  // namespace veq
