// The supplier backup and restore on installations made by code: the set holds exactly
// the supplier's records and a manifest sha256sum agrees with; the restore replaces
// the supplier's records only, refuses a damaged set with the file named and nothing
// live changed, takes an older set without match codes, and killed at any write leaves
// each table old or new.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/netfunkt.h"
#include "maintenance/backupset.h"
#include "maintenance/wgartkop.h"
#include "maintenance/wgartsic.h"
#include "file_hashes.h"
#include "reorg_fixture.h"
#include "state/firm.h"
#include "support/pdftext.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

// Two suppliers share the live tables: EI is backed up and restored, XY must come through
// untouched. Each test queues the dialogs and messages it expects in `script`, then calls
// `wgartsic()` or `wgartkop()`, which meet them in that order, so an expectation has to be queued
// before the call. `script.done()` afterwards tells whether the run went the expected way. The
// helpers close every work area at the end, so that the next step can open the tables exclusively
// and hash or read them from disk.
class SupplierTest : public ReorgTest {
protected:
    SupplierTest() {
        g<FirmSettings>().dlwdf = "C";
        const xb::Date old = xb::Date::fromYmd(2026, 1, 5);
        // The flags belong to the rows by position: E3, the third, is marked deleted. The set must
        // leave it out, which is why the first test expects 2 articles of EI and not 3.
        append("ARTIKEL", "veqpfad",
               {article("EI", "E1", "Schalter", old), article("EI", "E2", "Dose", old), article("EI", "E3", "alt", old),
                article("XY", "X1", "Rohr", old), article("XY", "X2", "Bogen", old)},
               {false, false, true});
        append("ARTIKELB", "veqpfad", {{{"ARTSCH", xb::Value("E1")}, {"LIEFERER", xb::Value("EI")}},
                                       {{"ARTSCH", xb::Value("X1")}, {"LIEFERER", xb::Value("XY")}}});
        append("DIMTEXT", "veqpfad", {{{"ARTSCH", xb::Value("E1")}, {"LIEFERER", xb::Value("EI")}, {"ZNR", xb::Value("1")}}});
        // The only long text belongs to XY, so the set of EI gets an ARTL_EI.DBF without records,
        // and the tests cover an empty file too.
        append("LANGTEXT", "veqpfad", {{{"LTNR", xb::Value("L1")}, {"LIEFERER", xb::Value("XY")}, {"ZNR", xb::Value("1")}}});
    }

    static Row article(const std::string& lieferer, const std::string& artsch, const std::string& text, xb::Date datum) {
        return {{"LIEFERER", xb::Value(lieferer)}, {"ARTSCH", xb::Value(artsch)}, {"ARTTEXT1", xb::Value(text)},
                {"DATUM", xb::Value(datum)}};
    }
    fs::path setFolder() const { return inst.root() / "VEQ" / "SICH"; }

    void backUp(const std::string& lkz = "EI") {
        datopen("S");
        script.dialog("H3130").type("lkz", lkz).press("OK");
        script.message("H3133");
        wgartsic();
        dbf::workspace().closeAll();
    }
    // The restore up to its question, answered `answer`; the closing message when it
    // goes on.
    void restore(const std::string& answer = "J", bool withoutChecksums = false) {
        datopen("S");
        script.dialog("H3141").type("lkz", "EI").press("OK");
        if (withoutChecksums) script.dialog("H3121").type("pruefantw", "J").press("OK");
        script.dialog("H3144").type("antwort", answer).press("OK");
        if (answer == "J") {
            script.window();  // the article search files written anew over the packed articles
            script.message("H3145");
        }
        wgartkop();
        dbf::workspace().closeAll();
    }
    // The live articles not deleted, as "LIEFERER ARTSCH ARTTEXT1", sorted.
    static std::vector<std::string> articles(const std::string& table = "ARTIKEL") {
        std::vector<std::string> out;
        for (const auto& r : records(table, "veqpfad"))
            if (r.at("*").empty())
                out.push_back(r.at("LIEFERER") + " " + r.at("ARTSCH") + (table == "ARTIKEL" ? " " + r.at("ARTTEXT1") : ""));
        std::sort(out.begin(), out.end());
        return out;
    }
    // The hash of every table, memo and index file of the live folders.
    std::map<std::string, std::string> liveFiles() const { return testsupport::tableFileHashes(inst.root() / "VEQ", "SICH"); }
    // The live tables changed after the backup: an article of EI gone, one added, the
    // other supplier's changed.
    static void changeLive() {
        dbf::WorkArea& a = dbf::workspace().select(0);
        ASSERT_TRUE(a.open(tablePath("ARTIKEL", "veqpfad"), "ARTIKEL", dbf::OpenMode::Exclusive));
        for (a.goTop(); !a.eof(); a.skip(1))
            if (xb::alltrim(a.fieldGet("ARTSCH").text()) == "E2" || xb::alltrim(a.fieldGet("ARTSCH").text()) == "X2")
                a.deleteRecord();
        a.close();
        append("ARTIKEL", "veqpfad",
               {article("EI", "E9", "neu", xb::Date::fromYmd(2026, 1, 6)), article("XY", "X3", "Muffe", xb::Date::fromYmd(2026, 1, 6))});
    }
};

TEST_F(SupplierTest, TheSetHoldsTheSuppliersRecordsAndItsManifestAgreesWithSha256sum) {
    backUp();
    ASSERT_TRUE(script.done());
    const auto& said = script.record().back().lines;
    EXPECT_NE(std::find(said.begin(), said.end(), "Es wurden 2 Artikel der Datei ART_EI.DBF gesichert"), said.end())
        << ::testing::PrintToString(said);
    EXPECT_EQ(said.back(), "Alle Sicherungen durchgeführt");
    // Another reader of dBASE tables reads each file of the set.
    struct Case {
        std::string file, records;
    };
    for (const Case& c : std::vector<Case>{{"ART_EI.DBF", "E1 E2 "}, {"ARTB_EI.DBF", "E1 "}, {"ARTD_EI.DBF", "E1 "},
                                            {"ARTL_EI.DBF", " "}}) {
        ASSERT_TRUE(fs::exists(setFolder() / c.file)) << c.file;
        // The records are joined by blanks and one blank is added at the end: two articles give
        // "E1 E2 ", an empty table gives " ". LTNR stands in where a table has no ARTSCH. Standard
        // error goes into the same output, so a reader that fails shows its message in the
        // comparison.
        const std::string out = testsupport::capture(
            "/usr/bin/python3 -c \"import dbfread; t = dbfread.DBF('" + (setFolder() / c.file).string() +
            "', encoding='cp850', load=True); print(' '.join(r['ARTSCH'] if 'ARTSCH' in r else r['LTNR'] for r in t.records) + ' ', end='')\" 2>&1");
        EXPECT_EQ(out, c.records) << c.file;
    }
    std::ifstream in(setFolder() / "SICHINFO.TXT", std::ios::binary);
    std::string line;
    int files = 0;
    // The lines end in CR LF; getline takes the LF and the CR must still be there. In
    // "DATEI;ART_EI.DBF;...;hash" the name starts at 6 and the next semicolon stands at 16, which
    // gives 10 characters. The hash is what follows the last semicolon, hence the CR is removed
    // first. sha256sum prints its 64 hex digits ahead of the file name.
    while (std::getline(in, line)) {
        ASSERT_EQ(line.back(), '\r');
        if (line.rfind("DATEI;", 0) != 0) continue;
        line.pop_back();
        const std::string file = line.substr(6, line.find(';', 6) - 6);
        EXPECT_EQ(testsupport::capture("sha256sum '" + (setFolder() / file).string() + "'").substr(0, 64),
                  line.substr(line.rfind(';') + 1))
            << file;
        ++files;
    }
    // The count includes the empty ARTL_EI.DBF, and it keeps the loop from passing on a manifest
    // that lists no files.
    EXPECT_EQ(files, 4);
}

TEST_F(SupplierTest, TheRestoreReplacesTheSuppliersRecordsAndLeavesTheOthers) {
    backUp();
    changeLive();
    restore();
    ASSERT_TRUE(script.done());
    EXPECT_EQ(articles(), (std::vector<std::string>{"EI E1 Schalter", "EI E2 Dose", "XY X1 Rohr", "XY X3 Muffe"}));
    EXPECT_EQ(script.record().back().lines.back(), "Alle Rücksicherungen durchgeführt");
    for (const char* t : {"ARTIKEL", "ARTIKELB", "DIMTEXT", "LANGTEXT"}) expectIndexesAgree(t, "veqpfad");
}

TEST_F(SupplierTest, ANewerLiveRecordIsNamedAndNothingIsProposed) {
    backUp();
    // Added after the backup and dated far ahead, so that E7 counts as newer than the set whenever
    // the test runs.
    append("ARTIKEL", "veqpfad", {article("EI", "E7", "später", xb::Date::fromYmd(2099, 1, 1))});
    const auto before = liveFiles();
    datopen("S");
    script.dialog("H3141").type("lkz", "EI").press("OK");
    // Scripted here and not through `restore()`, because the test needs the dialog itself: its
    // answer field before anything is typed, and its text afterwards.
    auto& question = script.dialog("H3144");
    question.check([](ui::Dialog& d) {
        EXPECT_EQ(ui::headless::findItem(d, "antwort")->buffer, " ") << "no answer proposed";
    }).type("antwort", "N").press("OK");
    wgartkop();
    dbf::workspace().closeAll();
    ASSERT_TRUE(script.done());
    EXPECT_NE(question.seen().dump.find("1 Sätze des Lieferers sind neuer als die Sicherung"), std::string::npos)
        << question.seen().dump;
    EXPECT_EQ(liveFiles(), before);
}

TEST_F(SupplierTest, ADamagedSetIsNamedAndEveryLiveTableStaysByteIdentical) {
    backUp();
    changeLive();
    const fs::path art = setFolder() / "ART_EI.DBF";
    struct Case {
        std::string what;
        std::function<void()> damage, mend;
        std::string named;
    };
    // Kept as base64, since the table's bytes are binary and have to pass through captured text
    // and a shell command on their way back.
    const std::string bytes = testsupport::capture("base64 -w0 < '" + art.string() + "'");
    for (const Case& c : std::vector<Case>{
             {"a byte changed",
              [&] {
                  // One byte is overwritten near the end, so the file keeps its length and only
                  // its content differs. The stream closes with the lambda, which puts the byte on
                  // disk before the restore reads the set.
                  std::fstream f(art, std::ios::in | std::ios::out | std::ios::binary);
                  f.seekp(-2, std::ios::end);
                  f.put('#');
              },
              [&] { testsupport::capture("echo " + bytes + " | base64 -d > '" + art.string() + "'"); },
              "Datei ART_EI.DBF ist seit der Sicherung verändert"},
             {"a file missing", [&] { fs::rename(setFolder() / "ARTD_EI.DBF", inst.root() / "D.DBF"); },
              [&] { fs::rename(inst.root() / "D.DBF", setFolder() / "ARTD_EI.DBF"); },
              "Datei ARTD_EI.DBF fehlt in der Sicherung"},
             {"a file added", [&] { fs::copy_file(art, setFolder() / "ARTB_EI.DBT"); },
              [&] { fs::remove(setFolder() / "ARTB_EI.DBT"); }, "Datei ARTB_EI.DBT gehört nicht zur Sicherung"},
         }) {
        c.damage();
        // Hashed after the damage and before the restore. As `changeLive()` has made the live
        // tables differ from the set, a restore that went ahead in spite of the damage would alter
        // these hashes.
        const auto before = liveFiles();
        datopen("S");
        script.dialog("H3141").type("lkz", "EI").press("OK");
        // H3121 is a plain message here, not the question an older set gets: with a manifest that
        // disagrees, the user is offered no way to go on.
        auto& refused = script.message("H3121");
        wgartkop();
        dbf::workspace().closeAll();
        ASSERT_TRUE(script.done()) << c.what;
        const auto& lines = refused.lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.named), lines.end()) << c.what << ::testing::PrintToString(lines);
        EXPECT_EQ(liveFiles(), before) << c.what;
        // Each case starts from an intact set, otherwise the next refusal could name the previous
        // case's damage.
        c.mend();
    }
}

// An older set, written before the match codes were saved: no ARTB_ file, no manifest.
// The tables opened and counted, the user asked, the rest restored, and it says so.
TEST_F(SupplierTest, AnOlderSetWithoutMatchCodesRestoresTheRestAndSaysSo) {
    backUp();
    fs::remove(setFolder() / "ARTB_EI.DBF");
    fs::remove(setFolder() / "SICHINFO.TXT");
    changeLive();
    // Read before the restore, to show that a table whose file is absent from the set keeps its
    // records and is not emptied of the supplier's.
    const std::vector<std::string> matchCodes = articles("ARTIKELB");
    restore("J", true);
    ASSERT_TRUE(script.done());
    EXPECT_EQ(articles(), (std::vector<std::string>{"EI E1 Schalter", "EI E2 Dose", "XY X1 Rohr", "XY X3 Muffe"}));
    EXPECT_EQ(articles("ARTIKELB"), matchCodes);
    const auto& lines = script.record().back().lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ARTB_EI.DBF nicht in der Sicherung: ARTIKELB unverändert"),
              lines.end())
        << ::testing::PrintToString(lines);
}

TEST_F(SupplierTest, ARestoreKilledAtAnyWriteLeavesEachTableOldOrNew) {
    backUp();
    changeLive();
    const std::vector<std::string> current = articles();
    const std::vector<std::string> restored{"EI E1 Schalter", "EI E2 Dose", "XY X1 Rohr", "XY X3 Muffe"};
    bool completed = false;
    // Tries the writes 1, 8, 15 and so on up to 897, and stops at the first run that ends by
    // itself because it needed fewer than `n` writes.
    for (int n = 1; n < 900 && !completed; n += 7) {
        // The restore runs in a child, so the kill ends only that process. What the child queues
        // in its copy of `script` is gone with it, and the parent's script stays as it was.
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Static, so that the hook can use it without a capture. The hook is called before a
            // write: with `n` = 1 the child dies before it has written anything, with 8 after
            // seven writes.
            static int left;
            left = n;
            dbf::testing::beforeWrite = [] {
                if (--left == 0) ::kill(::getpid(), SIGKILL);
            };
            restore();
            // Leaves without destructors or exit handlers, so the child neither goes on with the
            // parent's tests nor clears away the installation the parent still uses.
            std::_Exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child that was not ended by a signal has got through the whole restore.
        completed = !WIFSIGNALED(status);
        dbf::workspace().closeAll();
        const std::vector<std::string> now = articles();
        EXPECT_TRUE(now == current || now == restored) << "killed at write " << n << ::testing::PrintToString(now);
        // The kill came after ARTIKEL was replaced but before the restore ended. Left so, later
        // runs would start from the restored articles, and old and new could no longer be told
        // apart.
        if (now == restored && !completed) {
            // The next run starts from the changed tables again.
            dbf::workspace().closeAll();
            dbf::WorkArea& a = openForWrite("ARTIKEL", "veqpfad");
            ASSERT_TRUE(a.used());
            a.zap();
            a.close();
            append("ARTIKEL", "veqpfad",
                   {article("EI", "E1", "Schalter", xb::Date::fromYmd(2026, 1, 5)), article("XY", "X1", "Rohr", xb::Date::fromYmd(2026, 1, 5)),
                    article("EI", "E9", "neu", xb::Date::fromYmd(2026, 1, 6)), article("XY", "X3", "Muffe", xb::Date::fromYmd(2026, 1, 6))});
        }
    }
    // Fails if even the last `n` tried was reached, as the writes towards the end of the restore
    // would then not have been covered.
    EXPECT_TRUE(completed);
    // Once more in the parent, over what the killed runs and the completed one left behind: the
    // result must be the same, with indexes that agree with their tables.
    restore();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(articles(), restored);
    for (const char* t : {"ARTIKEL", "ARTIKELB", "DIMTEXT", "LANGTEXT"}) expectIndexesAgree(t, "veqpfad");
}

}  // namespace
}  // namespace veq::test
