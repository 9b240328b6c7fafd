// The DATANORM run on a new installation through its dialogs: a file read whole or not
// at all, a malformed record named with nothing changed, a refused table, a kill during
// the writing, the hand-over to a stub program, and the protocol printed by kind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sys/statvfs.h>

#include "data/netfunkt.h"
#include "data/workstation.h"
#include "dbf/error.h"
#include "dbf/filelock.h"
#include "dbf/workspace.h"
#include "exchange/d4tein.h"
#include "exchange/datanormrun.h"
#include "exchange/datein.h"
#include "exchange/datprot.h"
#include "exchange/datanorm_fixture.h"
#include "dbf/ntx_walker.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/launcher.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/session.h"
#include "support/files.h"
#include "support/scopedhook.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

std::string header4() {
    std::string l = "V 010224EI Elektro Testdaten";
    l.resize(123, ' ');
    return l + "04EUR";
}

// A DATANORM 4 file of `n` article records, record `bad` (counting the header as 1)
// without its article number.
std::string file4(int n, int bad = 0) {
    std::string f = header4() + "\r\n";
    for (int i = 2; i <= n + 1; ++i)
        f += "A;N;" + (i == bad ? std::string() : "ART" + std::to_string(i)) + ";00;Artikel " + std::to_string(i) +
             ";Zweite Zeile;1;0;St;1250;RG1;WG1;\r\n";
    return f;
}

// The article writer as the tests see it: it checks the number and appends the article.
void recordingWriter() {
    RecordHandler h;
    h.fields = 20;
    h.check = [](const std::vector<std::string_view>& b) {
        return b[0].empty() ? FieldFault{"Artikelnummer fehlt", b[0]} : FieldFault{};
    };
    h.write = [](DatanormRun& run, const std::vector<std::string>& b) {
        dbf::WorkArea& a = dbf::workspace().current();
        a.appendBlank();
        a.fieldPut("ARTSCH", xb::Value(b[0]));
        a.fieldPut("LIEFERER", xb::Value(run.lkz));
        a.fieldPut("ARTTEXT1", xb::Value(b[2]));
        ++run.counts.artneu;
        ++run.counts.artersatz;
    };
    registerRecordHandler("d4tanorm", h);
}

class Import : public DatanormImport {
protected:
    Import() { recordingWriter(); }

    // The files of two states of the folder that differ.
    static std::vector<std::string> changed(const std::map<std::string, std::string>& a,
                                            const std::map<std::string, std::string>& b) {
        std::vector<std::string> out;
        // An index rolled back moves its change counter on (so that every opener drops
        // what it cached): its keys are compared, the tables' bytes.
        auto same = [](const std::string& name, const std::string& x, const std::string& y) {
            if (fs::path(name).extension() != ".NTX") return x == y;
            auto keys = [&](const std::string& bytes) {
                // One name a process: the tests of this file run side by side.
                const std::string file =
                    (fs::temp_directory_path() / ("veq_exchange_" + std::to_string(::getpid()) + "_" + name)).string();
                std::ofstream(file, std::ios::binary) << bytes;
                const ntxtest::Walk w = ntxtest::walk(file, true);
                fs::remove(file);
                return w.problems.empty() ? w.entries : decltype(w.entries){{"damaged", 0}};
            };
            return x.size() == y.size() && keys(x) == keys(y);
        };
        for (const auto& [name, bytes] : a)
            if (!b.count(name) || !same(name, bytes, b.at(name))) out.push_back(name);
        for (const auto& [name, bytes] : b)
            if (!a.count(name)) out.push_back(name);
        return out;
    }
    // Every file of the article data folder with its bytes.
    static std::map<std::string, std::string> articleFolder() {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(os::native(g<Folders>().veqpfad)))
            if (e.is_regular_file()) out[e.path().filename().string()] = testsupport::readFile(e.path().string());
        return out;
    }
};

TEST_F(Import, AFileIsReadAsOneChange) {
    const std::string name = put("DATANORM.001", file4(3));
    upToOptions(name);
    script.window();
    auto& summary = script.dialog("H4009");
    summary.type("antwort", "N").press("OK");
    if (fs::exists(os::native(g<Folders>().veqpfad + "artikel.wrt")))
        script.dialog("H4012").type("antwort", "N").press("OK");
    d4tein2();
    script.verify();
    EXPECT_EQ(articles(), (std::vector<std::string>{"ART2", "ART3", "ART4"}));
    EXPECT_NE(summary.seen().dump.find("Neue Artikel"), std::string::npos);
    EXPECT_NE(summary.seen().dump.find("      3"), std::string::npos) << summary.seen().dump;
    // The header lines of the pass are in the protocol, keyed by the date text.
    EXPECT_EQ(protocolKeys(), (std::vector<std::string>{"V010224", "VA010224", "VB010224"}));
}

// The ANSI option reads the text as Windows 1252, else as 850, for both versions; the
// tables hold 850 either way.
TEST_F(Import, UmlautsOfEitherCodePageStoredIn850) {
    for (const auto& [cansi, umlaut] : {std::pair{"J", "\xC4"}, {"N", "\x8E"}}) {
        const std::string name = put("DATANORM.001", header4() + "\r\nA;N;U" + cansi + ";00;M" + umlaut + "RZ;;1;0;St;1;;;\r\n");
        script.message("H4000");
        script.dialog("H4001").type("cFileName", name).press("OK");
        script.dialog("H4003").press("OK");
        script.dialog("H4005").type("lkz", "EI").type("cansi", cansi).press("OK");
        summaryAndEnd();
        d4tein2();
        script.verify();
    }
    dbf::workspace().closeAll();
    const std::string dbf = testsupport::readFile(os::native(netpath("ARTIKEL", g<Folders>().veqpfad) + ".DBF"));
    std::size_t found = 0;
    for (std::size_t at = 0; (at = dbf.find("M\x8ERZ", at)) != std::string::npos; ++at) ++found;
    EXPECT_EQ(found, 2u);  // "MÄRZ" in 850, once from each file
}

// The version 5 end record ends the reading: what follows it is neither checked nor read;
// its remark is shown in the summary.
TEST_F(Import, TheEndRecordEndsTheReading) {
    RecordHandler h;
    h.fields = 22;
    h.check = [](const std::vector<std::string_view>& b) { return b[0].empty() ? FieldFault{"leer", b[0]} : FieldFault{}; };
    h.write = [](DatanormRun& run, const std::vector<std::string>&) { ++run.counts.artneu; };
    registerRecordHandler("datanorm", h);
    const std::string name = put("DATANORM.002", "V;050;A;20240301;EUR;Artikel;(c);EI;;;;;;;\n"
                                                 "A;N;1;T\nA;N;2;T\nE;x;Hinweis abc\nA;N;;kaputt\n");
    upToOptions(name);
    script.window();
    auto& summary = script.dialog("H4009").type("antwort", "N").press("OK");
    if (fs::exists(os::native(g<Folders>().veqpfad + "artikel.wrt")))
        script.dialog("H4012").type("antwort", "N").press("OK");
    d4tein2();
    script.verify();
    EXPECT_NE(summary.seen().dump.find("Hinweis des Datenerstellers: Hinweis abc"), std::string::npos);
    EXPECT_NE(summary.seen().dump.find("      2"), std::string::npos) << summary.seen().dump;
}

// "Noch ein Einlesevorgang J": a second file in the same run, its counters from 0.
TEST_F(Import, ASecondPassInTheSameRun) {
    const std::string one = put("DATANORM.001", file4(2));
    const std::string two = put("DATANORM.002", file4(1));
    upToOptions(one);
    script.window();
    script.dialog("H4009").type("antwort", "J").press("OK");
    upToOptions(two);
    script.window();
    auto& second = script.dialog("H4009").type("antwort", "N").press("OK");
    if (fs::exists(os::native(g<Folders>().veqpfad + "artikel.wrt")))
        script.dialog("H4012").type("antwort", "N").press("OK");
    d4tein2();
    script.verify();
    EXPECT_EQ(articles().size(), 3u);
    EXPECT_NE(second.seen().dump.find("Neue Artikel\"\n  Text ITEM_9 @12,25 \"      1"), std::string::npos)
        << second.seen().dump;
}

// The search index of the articles is rebuilt in the main data folder on request.
TEST_F(Import, TheSearchIndexRebuiltOnRequest) {
    const std::string wrt = os::native(g<Folders>().veqpfad) + "artikel.wrt";
    std::ofstream(wrt) << "";
    const auto before = fs::last_write_time(wrt);
    const std::string name = put("DATANORM.001", file4(2));
    upToOptions(name);
    script.window();
    script.dialog("H4009").type("antwort", "N").press("OK");
    script.dialog("H4012").type("antwort", "J").press("OK");
    script.window();  // the wait window, kept while the index is built
    auto& done = script.message("H4013");
    d4tein2();
    script.verify();
    EXPECT_EQ(done.lines().at(1), "Neuaufbau der Indexdatei abgeschlossen");
    EXPECT_NE(fs::last_write_time(wrt), before);
}

TEST_F(Import, AMalformedRecordChangesNothing) {
    const std::string name = put("DATANORM.001", file4(9, 7));  // line 7 of 10
    const auto before = articleFolder();
    upToOptions(name);
    auto& refused = script.message("H4008");
    d4tein2();
    script.verify();
    ASSERT_FALSE(refused.lines().empty());
    EXPECT_EQ(refused.lines().at(1), "Fehlerhafter Satz in Zeile 7, Spalte 5 der Datei DATANORM.001");
    EXPECT_EQ(refused.lines().at(2), "A;N;;00;Artikel 7;Zweite Zeile;1;0;St;1250;RG1;WG1;");
    EXPECT_EQ(changed(articleFolder(), before), std::vector<std::string>{});
}

TEST_F(Import, RefusedFiles) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"LEER.001", ""}, {"TEXT.001", "Kein Datanorm\r\n"}, {"V5.001", "V;040;A;20240201;EUR\r\n"}};
    for (const auto& [file, bytes] : cases) {
        put(file, bytes);
        script.message("H4000");
        script.dialog("H4001").type("cFileName", file).press("OK");
        auto& m = script.message(file == "V5.001" ? "H4005" : "H4007");
        d4tein2();
        script.verify();
        EXPECT_EQ(m.lines().at(1), file == "V5.001" ? "kein DATANORM 5 - Datenträger" : "Kein DATANORM Datenträger");
    }
}

TEST_F(Import, ATypedNameStaysInTheDatanormFolder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"DATEI.001", "DATEI.001"}, {"C:\\ANDERS\\DATEI.001", "DATEI.001"}, {"..\\..\\DATEI.001", "DATEI.001"}};
    for (const auto& [typed, plain] : cases) {
        script.dialog("H4001").type("cFileName", typed).press("OK");
        const std::string got = popfile1();
        script.verify();
        EXPECT_TRUE(g<DialogState>().lStatus);
        EXPECT_EQ(got, g<Folders>().datanormpfad + plain) << typed;
    }
    script.dialog("H4001").type("cFileName", "   ").press("OK");
    popfile1();
    EXPECT_FALSE(g<DialogState>().lStatus);
    script.dialog("H4001").type("cFileName", "X.001").press("Abbruch");
    popfile1();
    EXPECT_FALSE(g<DialogState>().lStatus);
}

// Killed at chosen writes of the apply and of the group's commit: the next opener finds
// every table as it was or every table with the whole file.
TEST_F(Import, KilledWhileWritingLeavesAllOrNothing) {
    const std::string name = put("DATANORM.001", file4(40));
    bool sawNone = false, sawAll = false;
    std::size_t before = 0;  // a whole import adds its 40 articles to those of the one before
    for (int n : {1, 5, 20, 60, 120, 200, 400, 100000}) {
        dbf::workspace().closeAll();  // a child's exclusive opens meet no lock of ours
        pid_t pid = ::fork();
        if (pid == 0) {
            static int left;
            left = n;
            dbf::testing::beforeWrite = [] {
                if (--left == 0) ::kill(::getpid(), SIGKILL);
            };
            upToOptions(name);
            summaryAndEnd();
            try {
                d4tein2();
                script.verify();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "writer: %s\n", e.what());
                std::_Exit(1);
            }
            std::_Exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        dbf::workspace().closeAll();
        const std::vector<std::string> got = articles();  // the opener settles the journal
        EXPECT_TRUE(got.size() == before || got.size() == before + 40) << "killed at write " << n << ": " << got.size();
        sawNone |= got.size() == before;
        sawAll |= got.size() == before + 40;
        before = got.size();
        datopen("S");
    }
    EXPECT_TRUE(sawNone);
    EXPECT_TRUE(sawAll);
}

// A byte-order mark is passed over (the file reads as the same file without it), and so
// are blanks or tabs alone on a line or behind the last line end, as other unknown lines.
TEST_F(Import, AByteOrderMarkAndBlankLinesArePassedOver) {
    std::string blankInside = file4(3);
    blankInside.insert(blankInside.find("A;N;ART3"), "  \r\n\t \r\n");
    int n = 0;
    for (const std::string& bytes : {"\xEF\xBB\xBF" + file4(3), file4(3) + " ", file4(3) + "\t", blankInside}) {
        SCOPED_TRACE(++n);
        const std::size_t had = articles().size();
        const std::string name = put("DATANORM.001", bytes);
        upToOptions(name);
        script.window();
        script.dialog("H4009").type("antwort", "N").press("OK");
        if (fs::exists(os::native(g<Folders>().veqpfad + "artikel.wrt")))
            script.dialog("H4012").type("antwort", "N").press("OK");
        d4tein2();
        script.verify();
        const std::vector<std::string> all = articles();
        ASSERT_EQ(all.size(), had + 3);
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(had), all.end()),
                  (std::vector<std::string>{"ART2", "ART3", "ART4"}));
    }
}

// A memory failure while the file is written (its second record) ends in the message,
// every table as it was.
TEST_F(Import, AMemoryFailureChangesNothing) {
    RecordHandler h = *recordHandler("d4tanorm");
    const auto write = h.write;
    h.write = [write](DatanormRun& run, const std::vector<std::string>& b) {
        write(run, b);
        if (b[0] == "ART3") throw std::bad_alloc();
    };
    registerRecordHandler("d4tanorm", h);
    const std::string name = put("DATANORM.001", file4(3));
    const auto before = articleFolder();
    upToOptions(name);
    script.window();
    auto& told = script.message("H4008");
    d4tein2();
    script.verify();
    EXPECT_EQ(told.lines().at(1), "Für die Datei " + g<Folders>().datanormpfad + name +
                                      " reicht der freie Arbeitsspeicher nicht");
    dbf::workspace().closeAll();
    EXPECT_EQ(changed(articleFolder(), before), std::vector<std::string>{});
}

TEST_F(Import, ATableAnotherWorkstationHoldsIsNamedAndNothingChanges) {
    const std::string name = put("DATANORM.001", file4(3));
    const std::string file = os::native(netpath("ARTIKEL", g<Folders>().veqpfad) + ".DBF");
    dbf::workspace().closeAll();
    OtherWorkstation other(OtherWorkstation::opens(file, dbf::OpenMode::Shared));
    ASSERT_TRUE(other.held());
    ASSERT_TRUE(datopen("S"));
    const auto before = articleFolder();
    g<Network>().netdf = 1;
    auto& held = script.message("H9010");
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");
    script.message("H9010");  // the action given up
    d4tein2();
    script.verify();
    EXPECT_NE(held.lines().at(1).find("ARTIKEL"), std::string::npos) << held.lines().at(1);
    other.release();
    dbf::workspace().closeAll();
    EXPECT_EQ(changed(articleFolder(), before), std::vector<std::string>{});
}

// A file past the largest the article tables can take is refused before it is read,
// naming file and limit, every table as it was.
TEST_F(Import, AFilePastTheLimitIsRefusedBeforeItIsRead) {
    const std::uintmax_t size = (std::uintmax_t(2) << 30) + 1;
    const std::string name = put("DATANORM.001", file4(1));
    const std::string file = os::native(g<Folders>().datanormpfad) + name;
    struct statvfs vfs {};
    ASSERT_EQ(::statvfs(os::native(g<Folders>().veqpfad).c_str(), &vfs), 0);
    if (std::uintmax_t(vfs.f_bavail) * vfs.f_frsize < 2 * size + (8u << 20))
        GTEST_SKIP() << "the room check comes first and needs twice the file free on the disk";
    fs::resize_file(file, size);  // sparse: it takes no room itself
    const auto before = articleFolder();
    upToOptions(name);
    auto& told = script.message("H4008");
    d4tein2();
    script.verify();
    EXPECT_EQ(told.lines().at(1), "Die Datei " + g<Folders>().datanormpfad + name +
                                      " ist größer als 2 GB (2147483648 Bytes), mehr fassen die Artikeldateien nicht");
    fs::remove(file);
    dbf::workspace().closeAll();
    EXPECT_EQ(changed(articleFolder(), before), std::vector<std::string>{});
}

// Too little room for the journals of a file that large: told before anything is read.
TEST_F(Import, TooLittleRoomIsToldFirst) {
    const std::string name = put("DATANORM.001", file4(1));
    const std::string file = os::native(g<Folders>().datanormpfad) + name;
    struct statvfs vfs {};
    ASSERT_EQ(::statvfs(file.c_str(), &vfs), 0);
    const std::uintmax_t free = std::uintmax_t(vfs.f_bavail) * vfs.f_frsize;
    fs::resize_file(file, free / 2 + (1u << 30));  // sparse: it takes no room itself
    const auto before = articleFolder();
    upToOptions(name);
    auto& told = script.message("H4008");
    d4tein2();
    script.verify();
    EXPECT_EQ(told.lines().at(1).rfind("Zu wenig freier Speicherplatz im Ordner ", 0), 0u) << told.lines().at(1);
    fs::remove(file);
    dbf::workspace().closeAll();
    EXPECT_EQ(changed(articleFolder(), before), std::vector<std::string>{});
}

// A disk that fills up at a chosen write of the reading (the write fails as a full disk
// fails it): up to the group's commit point, the message and every table as it was;
// after it, the file read whole and no failure told.
TEST_F(Import, AFullDiskChangesNothing) {
    const testsupport::ScopedHook writeHook(dbf::testing::beforeWrite, nullptr);  // armed by the runs below
    const std::string name = put("DATANORM.001", file4(40));
    static int written, failAt, commitAt;
    // The commit point: the rename that puts the group's marker, whole in its work file,
    // in place; the last write the work file waits for.
    auto markerWaits = [] {
        for (const auto& e : fs::directory_iterator(os::native(g<Folders>().veqpfad)))
            if (e.path().extension() == ".new") return true;
        return false;
    };
    static bool (*waits)() = +markerWaits;
    auto run = [&](int at) {
        dbf::workspace().closeAll();
        datopen("S");
        written = 0;
        failAt = at;
        upToOptions(name);
        // Armed once the reading starts: the set-up's own writes go through.
        script.window().check([](ui::Dialog&) {
            dbf::testing::beforeWrite = [] {
                ++written;
                if (waits()) commitAt = written;  // the last: its rename
                if (written == failAt) throw dbf::Error("ARTIKEL.DBF", "No space left on device");
            };
        });
    };
    // A first reading counts the writes up to the commit point; its files are put back.
    dbf::workspace().closeAll();
    const auto before = articleFolder();
    commitAt = 0;
    run(0);
    endAtSummary();
    d4tein2();
    dbf::testing::beforeWrite = nullptr;
    script.verify();
    dbf::workspace().closeAll();
    ASSERT_EQ(articles().size(), 40u);
    ASSERT_GT(commitAt, 12) << "the reading's writes";
    for (const auto& e : fs::directory_iterator(os::native(g<Folders>().veqpfad)))
        if (e.is_regular_file() && !before.count(e.path().filename().string())) fs::remove(e.path());
    for (const auto& [file, bytes] : before)
        std::ofstream(os::native(g<Folders>().veqpfad) + file, std::ios::binary) << bytes;
    const int counted = commitAt;
    for (int n : {1, 3, 12, counted}) {
        run(n);
        auto& failed = script.message("H4008");
        d4tein2();
        dbf::testing::beforeWrite = nullptr;
        script.verify();
        EXPECT_EQ(failed.lines().at(1), "Einlesen abgebrochen: ARTIKEL.DBF: No space left on device") << n;
        dbf::workspace().closeAll();
        EXPECT_EQ(changed(articleFolder(), before), std::vector<std::string>{}) << "failed at write " << n;
        EXPECT_TRUE(articles().empty());
    }
    run(counted + 1);
    endAtSummary();
    d4tein2();
    dbf::testing::beforeWrite = nullptr;
    script.verify();
    dbf::workspace().closeAll();
    EXPECT_EQ(articles().size(), 40u) << "failed just after the commit point";
    datopen("S");
}

// The outside article-data program, as a stub: it leaves its success flag and counts.
class StubProgram : public os::Launcher {
public:
    bool succeed = true;
    std::vector<std::string> started;
    std::string ddatei, derw;
    int start(const std::string& program, const std::vector<std::string>& args, bool) override {
        started.push_back(program);
        EXPECT_TRUE(args.empty());
        dbf::Workspace ws;
        dbf::WorkArea& t = ws.select(1);
        EXPECT_TRUE(t.open(os::native(g<Folders>().alpfad + "TELVIRA.DBF"), "TELVIRA", dbf::OpenMode::Exclusive));
        t.goTop();
        EXPECT_EQ(xb::rtrim(t.fieldGet("DLKZ").text()), "EI");
        ddatei = xb::rtrim(t.fieldGet("DDATEI").text());
        derw = xb::rtrim(t.fieldGet("DERW").text());
        t.fieldPut("ENDEOK", xb::Value(succeed));
        t.fieldPut("DARTNEU", xb::Value(2));
        t.fieldPut("DARTERSATZ", xb::Value(5));
        t.commit();
        return 0;
    }
};

TEST_F(Import, HandOverToTheOutsideProgram) {
    dbf::Table::create(os::native(g<Folders>().alpfad + "TELVIRA.DBF"),
                       {{"DLW", 'C', 1, 0}, {"DDATEI", 'C', 120, 0}, {"DERW", 'C', 3, 0}, {"DINTERVALL", 'N', 2, 0},
                        {"DANSI", 'C', 1, 0}, {"DKGSATZ", 'N', 5, 3}, {"DNEUWG", 'C', 1, 0}, {"DDT", 'C', 1, 0},
                        {"DLKZ", 'C', 2, 0}, {"DSPREIS", 'C', 1, 0}, {"ENDEOK", 'L', 1, 0}, {"DARTNEU", 'N', 7, 0},
                        {"DARTERSATZ", 'N', 7, 0}});
    const std::string exe = os::native(g<Session>().exepfad) + "TELVIRA.EXE";
    fs::create_directories(fs::path(exe).parent_path());
    std::ofstream(exe) << "stub";
    for (bool ok : {true, false}) {
        const std::size_t lines = protocolKeys().size();
        auto stub = std::make_unique<StubProgram>();
        stub->succeed = ok;
        StubProgram* seen = stub.get();
        auto previous = os::setLauncher(std::move(stub));
        const std::string name = put("DATANORM.001", file4(3));
        upToOptions(name);
        ui::headless::DialogExpectation *summary = nullptr, *failure = nullptr;
        if (ok) summary = &script.dialog("H4009").type("antwort", "N").press("OK");
        else failure = &script.dialog("H4009").press("OK");  // the failure window
        if (ok && fs::exists(os::native(g<Folders>().veqpfad + "artikel.wrt")))
            script.dialog("H4012").type("antwort", "N").press("OK");
        d4tein1();
        script.verify();
        EXPECT_EQ(seen->started.size(), 1u);
        if (summary) {
            EXPECT_NE(summary->seen().dump.find("      3"), std::string::npos) << summary->seen().dump;  // 5 - 2 updated
        }
        // The options went out; a failure shows its window and leaves no header lines.
        EXPECT_EQ(seen->ddatei, g<Folders>().datanormpfad + "DATANORM.001");
        EXPECT_EQ(seen->derw, "001");
        EXPECT_EQ(protocolKeys().size(), lines + (ok ? 3u : 0u));
        if (!ok) { EXPECT_NE(failure->seen().dump.find("Fehler beim Einlesen des Datenträgers"), std::string::npos); }
        EXPECT_TRUE(articles().empty());  // the program wrote them, not the system
        os::setLauncher(std::move(previous));
    }
}

}  // namespace
}  // namespace veq::test
