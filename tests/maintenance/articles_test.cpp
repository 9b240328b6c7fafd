// The article reorganisations: duplicates, the indexes, the search files after a pack,
// and the discount-group check.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <map>

#include "data/workstation.h"
#include <fstream>
#include <sstream>

#include "dbf/filelock.h"
#include "lookup/arrsuche.h"
#include "lookup/artindex.h"
#include "maintenance/articlesteps.h"
#include "maintenance/reorg_fixture.h"
#include "maintenance/rgfehler.h"
#include "os/listing.h"
#include "masters/reorge.h"
#include "state/areas.h"
#include "state/network.h"
#include "state/reorganisation.h"
#include "tables/stamsatz.h"
#include "xb/codepage.h"
#include "support/filerights.h"
#include "support/files.h"
#include "support/scopedhook.h"
#include "support/tempdir.h"

namespace veq::test {
namespace {

using xb::Value;

Value day(int d) { return Value(xb::Date::fromYmd(2026, 5, d)); }

class ArticlesTest : public ReorgTest {
protected:
    static void emptyTable(const std::string& name) {
        dbf::WorkArea& a = dbf::workspace().select(0);
        ASSERT_TRUE(a.open(tablePath(name, "veqpfad"), name, dbf::OpenMode::Exclusive));
        a.zap();
        a.close();
    }
    static std::string fileBytes(const std::string& name) {
        std::ifstream in(os::native(g<Folders>().veqpfad + name), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The surviving records, by one field, in record order.
    static std::vector<std::string> kept(const std::string& table, const std::string& field) {
        std::vector<std::string> out;
        for (const auto& r : records(table, "veqpfad")) out.push_back(r.at(field));
        return out;
    }
};

// Of each group of equal records only the latest stays, wherever it stands; on equal
// dates the lowest record number; keys differing in case are not equal; what was marked
// deleted goes; the indexes agree with the packed table.
TEST_F(ArticlesTest, DuplicatesKeepTheLatestOfEachGroupInEveryTable) {
    struct Case {
        const char* table;
        std::vector<Row> rows;
        std::vector<bool> deleted;
        const char* field;                // the field that names each record
        std::vector<std::string> survive;  // in record order
        long duplicates;
    };
    auto art = [](const char* key, const char* supplier, int d, const char* name) {
        return Row{{"ARTSCH", Value(key)}, {"LIEFERER", Value(supplier)}, {"DATUM", day(d)}, {"ARTTEXT1", Value(name)}};
    };
    const std::vector<Case> cases = {
        {"ARTIKEL",
         {art("A1", "EI", 1, "a-alt"), art("A1", "EI", 3, "a-neu"),       // later second
          art("B1", "EI", 3, "b-neu"), art("B1", "EI", 1, "b-alt"),       // later first
          art("C1", "EI", 2, "c-erst"), art("C1", "EI", 2, "c-zweit"),    // equal dates
          art("D1", "EI", 5, "d-5"), art("D1", "EI", 3, "d-3"), art("D1", "EI", 4, "d-4"),
          art("e1", "EI", 1, "e-klein1"), art("E1", "EI", 9, "E-gross"), art("e1", "EI", 2, "e-klein2"),
          art("F1", "EI", 1, "f-ei"), art("F1", "GR", 1, "f-gr"),         // other supplier
          art("G1", "EI", 1, "g-da"), art("G1", "EI", 8, "g-geloescht")},
         {false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,
          true},
         "ARTTEXT1",
         {"a-neu", "b-neu", "c-erst", "d-5", "E-gross", "e-klein2", "f-ei", "f-gr", "g-da"},
         6},
        {"ARTIKELB",
         {{{"ARTSCH", Value("M1")}, {"LIEFERER", Value("GR")}, {"MATCH", Value("m1-gr")}},
          {{"ARTSCH", Value("M1")}, {"LIEFERER", Value("EI")}, {"MATCH", Value("m1-ei")}},
          {{"ARTSCH", Value("m1")}, {"LIEFERER", Value("EI")}, {"MATCH", Value("klein")}}},
         {},
         "MATCH",
         {"m1-gr", "klein"},  // across suppliers one survives; no date: the first
         1},
        {"LANGTEXT",
         {{{"LIEFERER", Value("EI")}, {"LTNR", Value("L1")}, {"ZNR", Value("01")}, {"DATUM", day(1)}, {"LTEXT", Value("alt")}},
          {{"LIEFERER", Value("EI")}, {"LTNR", Value("L1")}, {"ZNR", Value("01")}, {"DATUM", day(2)}, {"LTEXT", Value("neu")}},
          {{"LIEFERER", Value("EI")}, {"LTNR", Value("l1")}, {"ZNR", Value("01")}, {"DATUM", day(1)}, {"LTEXT", Value("klein")}}},
         {},
         "LTEXT",
         {"neu", "klein"},
         1},
        {"DIMTEXT",
         {{{"LIEFERER", Value("EI")}, {"ARTSCH", Value("D1")}, {"ZNR", Value("01")}, {"DATUM", day(4)}, {"ARTTEXT1", Value("neu")}},
          {{"LIEFERER", Value("EI")}, {"ARTSCH", Value("D1")}, {"ZNR", Value("01")}, {"DATUM", day(3)}, {"ARTTEXT1", Value("alt")}},
          {{"LIEFERER", Value("EI")}, {"ARTSCH", Value("D1")}, {"ZNR", Value("02")}, {"DATUM", day(3)}, {"ARTTEXT1", Value("zwei")}}},
         {},
         "ARTTEXT1",
         {"neu", "zwei"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        emptyTable(c.table);
        append(c.table, "veqpfad", c.rows, c.deleted);
        ReorgeOptions o;
        o.doppel = true;
        const std::string t = c.table;
        if (t == "ARTIKEL") script.window();  // the word index built anew
        const ReorgeResult r = t == "ARTIKEL" ? artreorge(o) : t == "ARTIKELB" ? artbreorge(o)
                             : t == "LANGTEXT" ? langreorge(o) : dimreorge(o);
        dbf::workspace().closeAll();
        EXPECT_TRUE(r.done) << r.failure;
        EXPECT_EQ(r.duplicates, c.duplicates);
        EXPECT_EQ(kept(c.table, c.field), c.survive);
        expectIndexesAgree(c.table, "veqpfad");
    }
}

// Without `doppel` equal records stay; only the deleted ones go.
TEST_F(ArticlesTest, WithoutDoppelOnlyTheDeletedGo) {
    emptyTable("ARTIKEL");
    append("ARTIKEL", "veqpfad",
           {{{"ARTSCH", Value("A1")}, {"LIEFERER", Value("EI")}}, {{"ARTSCH", Value("A1")}, {"LIEFERER", Value("EI")}},
            {{"ARTSCH", Value("A2")}, {"LIEFERER", Value("EI")}}},
           {false, false, true});
    script.window();
    const ReorgeResult r = artreorge();
    dbf::workspace().closeAll();
    EXPECT_EQ(r.before, 3u);
    EXPECT_EQ(r.after, 2u);
    EXPECT_EQ(r.duplicates, 0);
    expectIndexesAgree("ARTIKEL", "veqpfad");
}

// A table held by another workstation is left as it is; a full disk in the pack leaves
// the old table with its indexes, and the user is told each time.
TEST_F(ArticlesTest, AHeldTableAndAFullDiskLeaveTheTableOld) {
    emptyTable("ARTIKEL");
    append("ARTIKEL", "veqpfad",
           {{{"ARTSCH", Value("A1")}, {"LIEFERER", Value("EI")}}, {{"ARTSCH", Value("A2")}, {"LIEFERER", Value("EI")}}},
           {true, false});
    {
        OtherWorkstation other(OtherWorkstation::opens(tablePath("ARTIKEL", "veqpfad"), dbf::OpenMode::Shared));
        ASSERT_TRUE(other.held());
        // Waited for a moment, told once, and refused without asking again.
        const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
        script.message("H9010");
        script.message("H0225");
        const ReorgeResult r = artreorge();
        EXPECT_TRUE(script.done()) << script.transcript();
        EXPECT_TRUE(r.held);
        EXPECT_EQ(records("ARTIKEL", "veqpfad").size(), 2u);
    }
    struct FullDisk : dbf::testing::FileWatch {
        void write(int fd, std::uint64_t, const void*, std::size_t) override {
            char link[PATH_MAX] = {};
            const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
            const std::string file = xb::upper(n > 0 ? std::string(link, std::size_t(n)) : std::string());
            if (file.find("/ARTIKEL") != std::string::npos && file.find(".JNL") == std::string::npos)
                throw dbf::Error(file, "Auf dem Datenträger ist kein Platz mehr");
        }
        void resize(int, std::uint64_t) override {}
        void synced(int) override {}
    } full;
    script.message("H0225");
    const testsupport::ScopedHook watching(dbf::testing::watch, &full);
    const ReorgeResult r = artreorge();
    watching.restore();
    dbf::workspace().closeAll();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_FALSE(r.done);
    EXPECT_EQ(records("ARTIKEL", "veqpfad").size(), 2u);
    expectIndexesAgree("ARTIKEL", "veqpfad");
}

// The article text file: 95 bytes per article, each field at its place, upper case in
// code page 850.
TEST_F(ArticlesTest, TheArticleTextFileHasItsFixedRecords) {
    emptyTable("ARTIKEL");
    append("ARTIKEL", "veqpfad",
           {{{"ARTSCH", Value("abcd")}, {"LIEFERER", Value("EI")}, {"ARTTEXT1", Value("über")}, {"ARTTEXT2", Value("röhre")}},
            {{"ARTSCH", Value("B2")}, {"LIEFERER", Value("EI")}, {"ARTTEXT1", Value("kabel")}},
            {{"ARTSCH", Value("C3")}, {"LIEFERER", Value("EI")}, {"ARTTEXT2", Value("rohr")}}});
    dbf::workspace().select(area::ARTIKEL);
    ASSERT_TRUE(netopen("ARTIKEL", "E", 1, 0, g<Folders>().veqpfad, {"artikel"}));
    ASSERT_TRUE(writeArtikelText());
    dbf::workspace().closeAll();
    const std::string text = fileBytes("artikel.txt");
    ASSERT_EQ(text.size(), 285u);
    const auto rec = [](const std::string& a, const std::string& t1, const std::string& t2) {
        return xb::fromUtf8(xb::padr(a, 15) + xb::padr(t1, 40) + xb::padr(t2, 40), xb::CodePage::CP850);
    };
    EXPECT_EQ(text, rec("ABCD", "ÜBER", "RÖHRE") + rec("B2", "KABEL", "") + rec("C3", "", "ROHR"));
    EXPECT_EQ(static_cast<unsigned char>(text[15]), 0x9Au);  // Ü in 850
}

// Text lines wider than the record's 40 characters are cut at their place, so every
// record stays 95 bytes with its fields where the search looks for them.
TEST_F(ArticlesTest, WiderTextLinesAreCutToTheRecord) {
    dbf::Table::create(tablePath("ARTIKEL", "veqpfad"), *layoutStructure("artikelstruct", 50));
    append("ARTIKEL", "veqpfad",
           {{{"ARTSCH", Value("W1")}, {"ARTTEXT1", Value(std::string(45, 'a'))}, {"ARTTEXT2", Value("zwei")}}});
    dbf::workspace().select(area::ARTIKEL);
    ASSERT_TRUE(netopen("ARTIKEL", "E", 0, 0, g<Folders>().veqpfad));
    dbf::workspace().area(area::ARTIKEL).createIndex(os::native(g<Folders>().veqpfad + "artikel.ntx"),
                                                     "upper(artsch)+lieferer");
    ASSERT_TRUE(writeArtikelText());
    dbf::workspace().closeAll();
    const std::string text = fileBytes("artikel.txt");
    ASSERT_EQ(text.size(), 95u);
    EXPECT_EQ(text.substr(15, 40), std::string(40, 'A'));
    EXPECT_EQ(text.substr(55, 4), "ZWEI");
}

// The reorganisations called by name take `doppel` from their caller.
TEST_F(ArticlesTest, ByNameTheReorganisationsTakeDoppelFromTheCaller) {
    emptyTable("LANGTEXT");
    const Row line{{"LIEFERER", Value("EI")}, {"LTNR", Value("L1")}, {"ZNR", Value("01")}};
    append("LANGTEXT", "veqpfad", {line, line});
    ASSERT_TRUE(callAction("langreorge"));
    EXPECT_EQ(records("LANGTEXT", "veqpfad").size(), 2u);
    g<Reorganisation>().doppel = "J";
    ASSERT_TRUE(callAction("langreorge"));
    EXPECT_EQ(records("LANGTEXT", "veqpfad").size(), 1u);
}

// The word index and the text file of the article search follow the articles after a
// pack moved them.
TEST_F(ArticlesTest, TheSearchFilesStillFindEachArticleAfterAPack) {
    emptyTable("ARTIKEL");
    append("ARTIKEL", "veqpfad",
           {{{"ARTSCH", Value("WEG")}, {"LIEFERER", Value("EI")}, {"ARTTEXT1", Value("Weggeworfen")}},
            {{"ARTSCH", Value("KAB1")}, {"LIEFERER", Value("EI")}, {"ARTTEXT1", Value("Kabelbinder schwarz")}}},
           {true, false});
    dbf::workspace().select(area::ARTIKEL);
    ASSERT_TRUE(netopen("ARTIKEL", "S", 1, 0, g<Folders>().veqpfad, {"artikel"}));
    script.window();
    ASSERT_NE(articleIndex(), nullptr);
    ASSERT_TRUE(writeArtikelText());
    dbf::workspace().closeAll();
    script.window();
    const ReorgeResult r = artreorge();
    ASSERT_TRUE(r.done) << r.failure;
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(fillArttemp({"KABELBINDER"}, "  "), 1);
    EXPECT_EQ(xb::rtrim(dbf::workspace().area(area::ARTTEMP).fieldGet("ARTSCH").text()), "KAB1");
    EXPECT_EQ(fileBytes("artikel.txt").substr(0, 4), "KAB1");
    EXPECT_EQ(fileBytes("artikel.txt").size(), 95u);
}

// The discount-group check: "EI9999" made in both group tables, net prices from list
// price, factor and price unit, every missing group in one window and one protocol row
// each; blank groups counted; a list price of 0 keeps the net price; an article marked
// deleted is left alone; the article indexes still agree with the table.
TEST_F(ArticlesTest, TheDiscountGroupCheck) {
    emptyTable("RG");
    emptyTable("KG");
    emptyTable("ARTIKEL");
    append("RG", "veqpfad", {{{"RG", Value("R80")}, {"RGSATZ", Value(0.8, 4)}}});
    append("ARTIKEL", "veqpfad",
           {{{"ARTSCH", Value("A1")}, {"RG", Value("R80")}, {"PE", Value(100)}, {"LPREIS", Value(123.45, 2)}},
            {{"ARTSCH", Value("A2")}, {"RG", Value("R80")}, {"PE", Value(0)}, {"LPREIS", Value(10.0, 2)}},
            {{"ARTSCH", Value("A3")}, {"RG", Value("R80")}, {"LPREIS", Value(0.0, 2)}, {"NPREIS", Value(7.5, 2)}},
            {{"ARTSCH", Value("A4")}, {"RG", Value("zz1")}, {"NPREIS", Value(3.0, 2)}, {"LPREIS", Value(5.0, 2)}},
            {{"ARTSCH", Value("A5")}, {"RG", Value("")}, {"NPREIS", Value(4.0, 2)}, {"LPREIS", Value(5.0, 2)}},
            {{"ARTSCH", Value("A6")}, {"RG", Value("YY2")}, {"LPREIS", Value(5.0, 2)}},
            {{"ARTSCH", Value("A7")}, {"RG", Value("zz1")}},
            {{"ARTSCH", Value("A8")}, {"RG", Value("R80")}, {"LPREIS", Value(10.0, 2)}, {"NPREIS", Value(1.0, 2)}}},
           {false, false, false, false, false, false, false, true});
    dbf::Table::create(tablePath("DATPROT", "veqpfad"),
                       {{"DATUM", 'D', 8, 0}, {"VORBLOCK", 'C', 20, 0}, {"BLOCK", 'C', 30, 0}, {"PROTART", 'C', 1, 0}});
    script.message("H3003");
    RunReport report;
    EXPECT_EQ(rgfehler(StepContext{}, report), StepResult::Done);
    EXPECT_TRUE(script.done()) << script.transcript();
    const auto& shown = script.record().back().lines;
    std::string window;
    for (const auto& l : shown) window += l + "\n";
    EXPECT_NE(window.find("YY2 (1 Artikel), zz1 (2 Artikel)"), std::string::npos) << window;

    std::map<std::string, std::string> net;
    for (const auto& r : records("ARTIKEL", "veqpfad")) net[r.at("ARTSCH")] = r.at("NPREIS");
    EXPECT_EQ(net["A1"], "98.7600");  // 123.45 for 100 units at 0.8: the net price of the 100
    EXPECT_EQ(net["A2"], "8.0000");  // a price unit of 0 counts as 1
    EXPECT_EQ(net["A3"], "7.5000");  // no list price: kept
    EXPECT_EQ(net["A4"], "3.0000");  // group missing: kept
    EXPECT_EQ(net["A5"], "4.0000");  // blank group: kept
    EXPECT_EQ(net["A8"], "1.0000");  // marked deleted: left alone
    expectIndexesAgree("ARTIKEL", "veqpfad");
    const auto rows = records("DATPROT", "veqpfad");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("BLOCK"), "RG - YY2 fehlt - Rabattgruppen");  // cut to its width
    EXPECT_EQ(rows[1].at("BLOCK"), "RG - ZZ1 fehlt - Rabattgruppen");
    EXPECT_EQ(rows[1].at("PROTART"), "R");
    EXPECT_EQ(rows[1].at("VORBLOCK"), "RG-Prüfung");
    for (const char* t : {"RG", "KG"}) {
        const auto groups = records(t, "veqpfad");
        const auto own = std::find_if(groups.begin(), groups.end(), [t](const auto& r) { return r.at(t) == "EI9999"; });
        ASSERT_NE(own, groups.end()) << t;
        EXPECT_EQ(own->at(std::string(t) + "SATZ"), "1.0000");
        expectIndexesAgree(t, "veqpfad");
    }
    std::string lines;
    for (const auto& l : report.lines()) lines += l + "\n";
    EXPECT_NE(lines.find("Artikel ohne Rabattgruppe: 1"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Nettopreise aus den Rabattgruppen neu berechnet: 2"), std::string::npos) << lines;

    // A second check finds the own group and makes no second one.
    script.message("H3003");
    RunReport again;
    EXPECT_EQ(rgfehler(StepContext{}, again), StepResult::Done);
    EXPECT_EQ(records("RG", "veqpfad").size(), 2u);
    EXPECT_EQ(records("DATPROT", "veqpfad").size(), 4u);
}

}  // namespace
}  // namespace veq::test

namespace veq::test {
namespace {

// The reorganisation with the search files alone asked: its summary.
std::string searchFilesRun(ui::headless::Script& script) {
    std::string summary;
    script.tolerateMessages("H9016");  // a failed build says so
    script.dialog("H3000").type("antwort", "N").type("santwort", "J").press("OK");
    script.window();
    script.window();  // the word index built anew
    script.dialog("H3005").check([&summary](ui::Dialog& d) { summary = ui::headless::findItem(d, "bericht")->buffer; })
        .press("OK");
    script.message("H3002");
    callAction("reorg(.F.)");
    return script.done() ? summary : "not done: " + script.transcript();
}

// Every entry below `folder` (not following links) with its bytes.
std::map<std::string, std::string> contents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> out;
    for (auto it = std::filesystem::recursive_directory_iterator(folder); it != std::filesystem::recursive_directory_iterator();
         ++it) {
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream bytes;
        if (it->is_regular_file()) bytes << in.rdbuf();
        out[std::filesystem::relative(it->path(), folder).string()] = bytes.str();
    }
    return out;
}

class ArticleWordIndex : public ReorgTest {};

// The article word index lies in the main data folder, which every user of the office
// writes: links another user planted at its name and at the names its builds took, to a
// colleague's folder or dangling, are never written through; the index built is a folder
// of its own at its name.
TEST_F(ArticleWordIndex, TheReorganisationBuildsItWhateverLinksStandAtItsNames) {
    const testsupport::TempDir home;
    const std::filesystem::path colleague = home.path() / "kollege", absent = home.path() / "weg";
    std::filesystem::create_directories(colleague);
    testsupport::writeFile(colleague / "brief.txt", "unverändert");
    const std::string folder = os::native(g<Folders>().veqpfad);
    const std::filesystem::path index = std::filesystem::path(folder) / "artikel.WRT";
    std::filesystem::remove_all(index);
    testsupport::plantLink(colleague.string(), index.string());
    for (int n = 1; n <= 4; ++n) {
        const std::string pid = std::to_string(::getpid()) + "-" + std::to_string(n);
        testsupport::plantLink((n % 2 ? colleague : absent).string(), index.string() + ".new-" + pid);
        testsupport::plantLink(absent.string(), index.string() + ".old-" + pid);
    }
    append("ARTIKEL", "veqpfad", {{{"ARTSCH", Value("KAB1")}, {"LIEFERER", Value("EI")}, {"ARTTEXT1", Value("Kabelbinder")}}});
    const auto before = contents(colleague);
    const std::string summary = searchFilesRun(script);
    EXPECT_EQ(summary.find("nicht aufgebaut"), std::string::npos) << summary;
    EXPECT_EQ(contents(colleague), before);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(absent)));
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(index)));
    ASSERT_TRUE(datopen("S").ok);
    EXPECT_EQ(fillArttemp({"kabelbinder"}, "  "), 1);
}

// The search files' run with a build that fails (the disk takes no more): its summary.
// The limit holds for the library's writes alone: from the first change of a folder after
// artvoll.txt is there (the build's folder made) to the next (that folder taken away
// again); the soft limit only, so that it can be put back. `duringBuild` runs at that
// first change.
std::string failedBuildRun(ui::headless::Script& script, const std::function<void()>& duringBuild = {}) {
    dbf::workspace().closeAll();
    const std::string artvoll = os::native(g<Folders>().veqpfad) + "artvoll.txt";
    std::filesystem::remove(artvoll);
    rlimit before{};
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto signalBefore = ::signal(SIGXFSZ, SIG_IGN);
    int changes = 0;
    const testsupport::ScopedHook limit(os::testing::beforeOwnChange, [&] {
        if (!std::filesystem::exists(artvoll)) return;
        ++changes;
        const rlimit small{changes == 1 ? 4096 : before.rlim_cur, before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &small);
        if (changes == 1 && duringBuild) duringBuild();
    });
    std::string summary;
    try {
        summary = searchFilesRun(script);
    } catch (const std::exception& e) {
        summary = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, signalBefore);
    EXPECT_GE(changes, 2) << "the limit was lifted again";
    return summary;
}

// A build that fails is named in the summary.
TEST_F(ArticleWordIndex, AFailedBuildIsNamedInTheSummary) {
    const std::string summary = failedBuildRun(script);
    EXPECT_NE(summary.find("Suchindex ARTIKEL.WRT nicht aufgebaut"), std::string::npos) << summary;
}

// A build that fails removes the index that stood at its name before it, never another:
// a colleague's folder renamed to that name during the build stays, with what it holds.
TEST_F(ArticleWordIndex, AFailedBuildLeavesAColleaguesFolderAtTheIndexsName) {
    const std::filesystem::path folder = os::native(g<Folders>().veqpfad);
    const std::filesystem::path index = folder / "artikel.WRT", colleague = folder / "kollege";
    std::filesystem::create_directories(colleague);
    testsupport::writeFile(colleague / "brief.txt", "unverändert");
    bool planted = false;
    const std::string summary = failedBuildRun(script, [&] {
        std::error_code ec;
        std::filesystem::rename(index, folder / "alt.WRT", ec);  // the index before, where there is one
        std::filesystem::rename(colleague, index);
        planted = true;
    });
    EXPECT_NE(summary.find("Suchindex ARTIKEL.WRT nicht aufgebaut"), std::string::npos) << summary;
    ASSERT_TRUE(planted);
    ASSERT_TRUE(std::filesystem::exists(index / "brief.txt")) << "the colleague's folder was removed";
    EXPECT_EQ(testsupport::readFile(index / "brief.txt"), "unverändert");
}

}  // namespace
}  // namespace veq::test
