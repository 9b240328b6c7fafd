// A workstation killed at any write of a save while a colleague works on the same table:
// the colleague goes on without meeting a damaged page, and the next opener finds the
// table and every index whole and agreeing, as the independent walker reads them.
#include "crash_fixture.h"

#include <stdexcept>
#include <string>

#include "colleague.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"

namespace crashtest {
namespace {

struct ColleagueKill : CrashFixture {
    // The colleague's steps: seeks and skips in both orders, and now and then a record
    // of its own appended or one of the first twenty given a new name, each a change, or
    // the table opened again with its indexes, as each of the program's actions opens it.
    void colleagueStep(dbf::WorkArea& a, long n) {
        switch (n % 6) {
            case 5:
                a.close();
                if (!openIndexed(a, OpenMode::Shared)) throw std::runtime_error("open refused");
                return;
            case 0:
                if (!a.appendBlank()) return;
                a.fieldPut("NAME", xb::Value("C" + std::to_string(n)));
                a.fieldPut("CODE", xb::Value(codeOf(int(n))));
                a.unlock();
                return;
            case 3:
                a.setOrder(0);
                a.goTo(std::uint32_t(n % 20 + 1));
                if (!a.lockRecord()) return;
                a.fieldPut("NAME", xb::Value("D" + std::to_string(n)));
                a.unlock();
                return;
            default:
                a.setOrder(int(n % 2) + 1);
                a.seek(xb::Value(n % 2 ? nameOf(int(n % 40)) : codeOf(int(n))), true);
                for (int k = 0; k < 3 && !a.eof(); ++k) a.skip(1);
                a.goBottom();
                a.skip(-2);
                return;
        }
    }
};

// The save of an entry: the record claimed for its number, then filled, each a change
// of the shared table that moves both of its keys.
void saveOfAnEntry(CrashFixture& f, const Committed& committed) {
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    if (!f.openIndexed(a, OpenMode::Shared)) throw std::runtime_error("open refused");
    for (int k = 0; k < 2; ++k) {
        if (!a.appendBlank()) throw std::runtime_error("append refused");
        a.fieldPut("CODE", xb::Value(std::string("NEW")));
        const auto claimed = static_cast<std::uint32_t>(a.recno());
        a.unlock();
        a.setOrder(1);
        a.goTo(claimed);
        if (!a.lockRecord()) throw std::runtime_error("lock refused");
        {
            const dbf::TableChange change(a);
            a.fieldPut("NAME", xb::Value("SAVED" + std::to_string(k)));
            a.fieldPut("CODE", xb::Value(std::string("S") + std::to_string(k)));
        }
        a.unlock();
        committed("SAVED" + std::to_string(k));
    }
}

// The writer of `work` in a child process, stopped before its `at`-th write, as a
// workstation is at the moment it dies; 0 where the work ran through before it.
pid_t stoppedAtWrite(int at, const std::function<void()>& work) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        static int left;
        left = at;
        dbf::testing::beforeWrite = [] {
            if (--left == 0) ::kill(::getpid(), SIGSTOP);
        };
        try {
            work();
        } catch (...) {
            std::_Exit(1);
        }
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, WUNTRACED);
    return WIFSTOPPED(status) ? pid : 0;
}

void killStopped(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// The colleague has the table open (with its indexes or without) when the writer dies
// inside the save; then it opens the indexes it had not, seeks every record under each
// key and counts the keys: it meets no damage, and none is left.
TEST_F(ColleagueKill, AColleagueWhoseWriterDiesMidSaveReadsNoDamage) {
    for (const bool indexesFirst : {false, true}) {
        pid_t writer = 1;
        for (int k = 1; writer != 0 && k < 2000; ++k) {
            make(20);
            const std::string what = std::string(indexesFirst ? "indexes open, " : "table open, ") +
                                     "the writer dead before write " + std::to_string(k);
            std::string problem;
            {
                // Opened before the writer begins, or (the table alone) while it writes.
                dbf::Workspace ws;
                dbf::WorkArea& a = ws.select(1);
                if (indexesFirst) {
                    ASSERT_TRUE(openIndexed(a, OpenMode::Shared)) << what;
                }
                writer = stoppedAtWrite(k, [&] { saveOfAnEntry(*this, [](const std::string&) {}); });
                if (!indexesFirst) {
                    ASSERT_TRUE(a.open(table, "", OpenMode::Shared)) << what;
                }
                if (writer != 0) killStopped(writer);
                try {
                    if (!indexesFirst) addIndexes(a);
                    for (int order = 1; order <= 2; ++order) {
                        a.setOrder(order);
                        for (std::uint32_t r = 1; r <= a.recCount(); ++r) {
                            a.setOrder(0);
                            a.goTo(r);
                            const std::string key = a.fieldGet(order == 1 ? "NAME" : "CODE").text();
                            a.setOrder(order);
                            a.seek(xb::Value(key));
                        }
                        a.keyCount();
                    }
                } catch (const std::exception& e) {
                    problem = e.what();
                }
            }
            EXPECT_EQ(problem, "") << what;
            const std::vector<Record> recs = recoverAndRead(OpenMode::Shared);
            expectAgreement(recs, what);
            if (HasFailure()) return;
        }
        EXPECT_EQ(writer, 0) << "the save never ran through";
    }
}

TEST_F(ColleagueKill, KilledAtAnyWriteOfASaveBesideAWorkingColleagueEveryIndexIsWhole) {
    const Work save = [&](const Committed& committed) { saveOfAnEntry(*this, committed); };
    const auto open = [&](dbf::WorkArea& a) { return openIndexed(a, OpenMode::Shared); };
    const auto step = [&](dbf::WorkArea& a, long n) { colleagueStep(a, n); };
    bool ranThrough = false;
    for (int k = 1; !ranThrough && k < 2000; ++k) {
        make(20);
        WorkingColleague colleague(open, step);
        colleague.awaitSteps(6);
        const WriterRun run = runWriter(save, [k] { killAtWrite(k); });
        ranThrough = !run.killed;
        // The colleague meets what the killed writer left: its reads and its changes.
        colleague.awaitSteps(24);
        colleague.stop();
        const std::string what = "killed at write " + std::to_string(k);
        ASSERT_EQ(colleague.problem(), "") << what;
        const std::vector<Record> recs = recoverAndRead(OpenMode::Shared);
        expectAgreement(recs, what);
        expectCommitted(run, recs, what);
        if (HasFailure()) return;
    }
    EXPECT_TRUE(ranThrough);
}

}  // namespace
}  // namespace crashtest
