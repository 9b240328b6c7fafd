// The articles of an installation made before the prices had one unit: the upgrade reads
// each as the older unit gives it and stores it as today's writer does, once; a new
// installation's articles are today's and stay.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dbf/workspace.h"
#include "frame/install.h"
#include "frame_support.h"
#include "support/fieldpass.h"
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

}  // namespace
}  // namespace veq
