#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "data/frontend.h"
#include "data/guards.h"
#include "data/lockedchange.h"
#include "data/netfunkt.h"
#include "data/workstation.h"
#include "dbf/error.h"
#include "dbf/filelock.h"
#include "dbf/workspace.h"
#include "state/network.h"
#include "ui/read.h"
#include "xb/text.h"
#include "support/scopedhook.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

class Locks : public ::testing::Test {
protected:
    test::Installation inst;
    test::Frontend front;
    dbf::Workspace& ws = dbf::workspace();
    fs::path daten = inst.folder("DATEN");
    std::string path = (daten / "kunden.dbf").string();

    void SetUp() override {
        testing::lockWaitMillis = 1;
        dbf::Table::create(path, {{"PERSNR", 'C', 5, 0}});
        auto& a = ws.select(0);
        a.open(path, "K", dbf::OpenMode::Exclusive);
        a.appendBlank();
        a.appendBlank();
        a.close();
        ws.select(9);
        ASSERT_TRUE(netopen("kunden", "S", 0, 2, "F:\\DATEN\\"));
        ws.current().goTo(2);
    }
    void TearDown() override {
        testing::lockWaitMillis = 1000;
        ui::clearTypeAhead();
    }

    void expectRefusal(const std::string& what, const std::string& second) {
        ASSERT_GE(front.messages().size(), 1u);
        const auto m = front.messages().back();
        EXPECT_EQ(m.helpId, "H9010");
        EXPECT_EQ(m.lines, (std::vector<std::string>{
                               "Datei KUNDEN von einer anderen Anwendung im Netz gesperrt", second}));
        EXPECT_EQ(front.lastQuestion(), what + " von einer anderen Anwendung im Netz gesperrt");
    }
    // `other` holds what `take` needs and lets go after 300 ms: `take` gets it without a
    // question, at the release rather than at the next try (a `what` held for a moment).
    // The tries' doubling pauses (from about 8 ms for a record, 18 ms for a table) end
    // near 240 and 260 ms, and the next pauses not before about 490 ms: a take that only
    // tried at their ends would come some 200 ms after the release, one that watches
    // during them at once. The margin between the two is the machine's load to spare.
    void expectTakenAtRelease(test::OtherWorkstation& other, const std::function<bool()>& take, const std::string& what) {
        using Clock = std::chrono::steady_clock;
        ASSERT_TRUE(other.held());
        std::atomic<Clock::time_point> lettingGo{Clock::time_point::max()};
        const std::jthread letsGo([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            lettingGo = Clock::now();
            other.release();
        });
        EXPECT_TRUE(take());
        const auto taken = Clock::now();
        EXPECT_EQ(front.questions(), 0) << "a moment's " << what << " is no conflict to put to the user";
        EXPECT_LT(taken - lettingGo.load(), std::chrono::milliseconds(120)) << "taken at the release, not at the next try";
    }
};

TEST_F(Locks, RecordLockedElsewhereAsksAfterNineTriesEachRound) {
    test::OtherWorkstation other(test::OtherWorkstation::locksRecord(path, 2));
    ASSERT_TRUE(other.held());
    g<Network>().abbart = "H";
    front.answerRetry("J");
    front.answerRetry("N");
    front.expectMessage("H9010");
    EXPECT_FALSE(reclock());
    EXPECT_EQ(front.questions(), 2);
    expectRefusal("Satz in KUNDEN", "Zurück zum Grundmenü");
    // Another record is free.
    ws.current().goTo(1);
    EXPECT_TRUE(reclock());
}

TEST_F(Locks, RecordLockGrantedWhenTheOtherLetsGo) {
    test::OtherWorkstation other(test::OtherWorkstation::locksRecord(path, 2));
    ASSERT_TRUE(other.held());
    front.answerRetry("J", [&] { other.release(); });
    EXPECT_TRUE(reclock());
    EXPECT_EQ(front.questions(), 1);
}

// With the pauses as the program has them: a record another workstation writes for a
// moment is taken as soon as it is given back, not at the next try after a pause (given
// back after 300 ms, a pause that doubled to 250 ms would take it at about 490 ms); one
// that stays is put to the user after the tries' two seconds, as before.
TEST_F(Locks, ARecordHeldForAMomentIsTakenAtItsReleaseAndOneThatStaysIsPutToTheUserAfterTwoSeconds) {
    using Clock = std::chrono::steady_clock;
    testing::lockWaitMillis = 1000;
    {
        test::OtherWorkstation other(test::OtherWorkstation::locksRecord(path, 2));
        ASSERT_NO_FATAL_FAILURE(expectTakenAtRelease(other, [] { return reclock(); }, "lock"));
    }
    ws.current().unlock();
    test::OtherWorkstation stays(test::OtherWorkstation::locksRecord(path, 2));
    ASSERT_TRUE(stays.held());
    g<Network>().abbart = "H";
    const auto start = Clock::now();
    Clock::duration asked{};
    front.answerRetry("N", [&] { asked = Clock::now() - start; });
    front.expectMessage("H9010");
    EXPECT_FALSE(reclock());
    EXPECT_EQ(front.questions(), 1);
    EXPECT_GT(asked, std::chrono::milliseconds(1950)) << "the question after the whole wait";
}

TEST_F(Locks, AbortLetterOfTheGlobalDecidesWhatARefusalDoes) {
    test::OtherWorkstation other(test::OtherWorkstation::locksTable(path));
    ASSERT_TRUE(other.held());
    ASSERT_EQ(g<Network>().abbart, "X");  // as at start
    front.answerRetry("N");
    front.expectMessage("H9010");
    EXPECT_THROW(fillock(), ProgramEnd);
    expectRefusal("Datei KUNDEN", "Programmende wegen eines Zugriffskonfliktes");
    EXPECT_FALSE(ws.used(9));  // committed and closed on the way out

    ASSERT_TRUE(netopen("kunden", "S", 0, 2, "F:\\DATEN\\"));
    g<Network>().abbart = "A";
    front.clear();
    front.answerRetry("N");
    front.expectMessage("H9010");
    EXPECT_FALSE(fillock());
    expectRefusal("Datei KUNDEN", "Andere Auftragsnummer oder Auswahl");
}

TEST_F(Locks, AppendRefusedWhileAnotherWorkstationLocksTheTable) {
    test::OtherWorkstation other(test::OtherWorkstation::locksTable(path));
    ASSERT_TRUE(other.held());
    g<Network>().abbart = "H";
    const auto before = ws.current().recCount();
    front.answerRetry("N");
    front.expectMessage("H9010");
    EXPECT_FALSE(addrec());
    EXPECT_EQ(front.questions(), 1);
    expectRefusal("Neuer Satz in KUNDEN", "Zurück zum Grundmenü");
    EXPECT_EQ(ws.current().recCount(), before);

    front.clear();
    front.answerRetry("J", [&] { other.release(); });
    ASSERT_TRUE(addrec());
    EXPECT_EQ(ws.current().recCount(), before + 1);
    EXPECT_EQ(ws.current().recno(), before + 1);
    // The new record is this workstation's: nobody else can lock it.
    test::OtherWorkstation probe(test::OtherWorkstation::locksRecord(path, before + 1));
    EXPECT_FALSE(probe.held());
}

// An append refused while another workstation holds the table for a moment is made as
// soon as the table is given back (after 300 ms, not at the next try); a table
// that stays held is put to the user after the nine pauses' whole time, as before.
TEST_F(Locks, AnAppendBehindATableHeldForAMomentIsMadeAtItsReleaseAndOneThatStaysIsAskedAfterTheWholeWait) {
    using Clock = std::chrono::steady_clock;
    g<Network>().abbart = "H";
    testing::lockWaitMillis = 1000;
    {
        test::OtherWorkstation other(test::OtherWorkstation::locksTable(path));
        ASSERT_NO_FATAL_FAILURE(expectTakenAtRelease(other, [] { return addrec(); }, "hold"));
    }
    ws.current().unlock();
    testing::lockWaitMillis = 100;
    test::OtherWorkstation stays(test::OtherWorkstation::locksTable(path));
    ASSERT_TRUE(stays.held());
    const auto start = Clock::now();
    Clock::duration asked{};
    front.answerRetry("N", [&] { asked = Clock::now() - start; });
    front.expectMessage("H9010");
    EXPECT_FALSE(fillock());
    EXPECT_EQ(front.questions(), 1);
    EXPECT_GT(asked, std::chrono::milliseconds(880)) << "the question after nine times the wait, as with one-second pauses";
}

TEST_F(Locks, AKeyPressedDuringAWaitEndsThatWaitOnly) {
    test::OtherWorkstation other(test::OtherWorkstation::locksTable(path));
    ASSERT_TRUE(other.held());
    g<Network>().abbart = "H";
    testing::lockWaitMillis = 600000;  // only the keys can end these waits
    ui::keyboard(std::vector<int>(9, 'x'));
    front.answerRetry("N");
    front.expectMessage("H9010");
    EXPECT_FALSE(fillock());
    EXPECT_EQ(front.questions(), 1);  // the count went on: nine tries, then the question
    EXPECT_TRUE(ui::typeAheadEmpty());
}

TEST_F(Locks, WithoutNetworkNothingIsLocked) {
    test::OtherWorkstation other(test::OtherWorkstation::locksTable(path));
    ASSERT_TRUE(other.held());
    g<Network>().netz = false;
    EXPECT_TRUE(reclock());
    EXPECT_TRUE(fillock());
    EXPECT_EQ(front.questions(), 0);
    other.release();
    const auto before = ws.current().recCount();
    EXPECT_TRUE(addrec());
    EXPECT_EQ(ws.current().recCount(), before + 1);
}

TEST_F(Locks, GrantedLocksHoldAgainstOtherWorkstations) {
    ASSERT_TRUE(reclock());
    test::OtherWorkstation probe(test::OtherWorkstation::locksRecord(path, 2));
    EXPECT_FALSE(probe.held());
    probe.release();
    ws.current().unlock();
    ASSERT_TRUE(fillock());
    test::OtherWorkstation probe2(test::OtherWorkstation::locksRecord(path, 1));
    EXPECT_FALSE(probe2.held());
}

// A record lock whose write fails at its end (a full disk): the failure reaches the
// caller, or the one already on its way does; the lock goes in both cases, and the
// record keeps what the file holds.
TEST_F(Locks, ARecordLockWhoseWriteFailsLetsGoAndTellsTheCaller) {
    auto schreibe = [this](bool abbruch) {
        const RecordLock lock;
        ASSERT_TRUE(lock.held());
        ws.current().fieldPut("PERSNR", xb::Value(std::string("4711")));
        if (abbruch) throw std::runtime_error("abgebrochen");
    };
    const testsupport::ScopedHook writeHook(dbf::testing::beforeWrite, [] { throw dbf::Error("KUNDEN.DBF", "No space left on device"); });
    EXPECT_THROW(schreibe(false), dbf::Error);
    EXPECT_THROW(schreibe(true), std::runtime_error);
    writeHook.restore();
    test::OtherWorkstation probe(test::OtherWorkstation::locksRecord(path, 2));
    EXPECT_TRUE(probe.held()) << "the lock was let go";
    EXPECT_EQ(ws.current().fieldGet("PERSNR").text(), "     ");
}

// Records written as one change under their locks: a record another workstation holds is
// put to the user and, refused, left out; what `take` refuses stays; a failure inside
// takes the whole change back; no lock outlasts the call.
TEST_F(Locks, LockedRecordsAreWrittenAsOneChangeAndLetGo) {
    dbf::WorkArea& a = ws.current();
    const auto persnr = [&](std::uint32_t recno) {
        a.goTo(recno);
        return xb::rtrim(a.fieldGet("PERSNR").text());
    };
    const auto put = [&](const std::string& value) {
        return [&a, value](const std::vector<std::uint32_t>& held) {
            for (std::uint32_t recno : held) {
                a.goTo(recno);
                a.fieldPut("PERSNR", xb::Value(value));
            }
        };
    };
    const auto bothFree = [&] {
        test::OtherWorkstation first(test::OtherWorkstation::locksRecord(path, 1));
        test::OtherWorkstation second(test::OtherWorkstation::locksRecord(path, 2));
        return first.held() && second.held();
    };
    g<Network>().abbart = "H";
    {
        test::OtherWorkstation other(test::OtherWorkstation::locksRecord(path, 2));
        ASSERT_TRUE(other.held());
        front.answerRetry("N");
        front.expectMessage("H9010");
        EXPECT_EQ(changeLockedRecords(a, {1, 2}, {}, put("1")), std::vector<std::uint32_t>{1});
    }
    EXPECT_EQ(persnr(1) + "|" + persnr(2), "1|");
    EXPECT_TRUE(bothFree());

    const auto second = [](const dbf::WorkArea& r) { return r.recno() == 2; };
    EXPECT_EQ(changeLockedRecords(a, {1, 2}, second, put("2")), std::vector<std::uint32_t>{2});
    EXPECT_EQ(persnr(1) + "|" + persnr(2), "1|2");
    EXPECT_TRUE(bothFree());

    const auto failing = [&](const std::vector<std::uint32_t>& held) {
        put("3")(held);
        throw dbf::Error(path, "Auf dem Datenträger ist kein Platz mehr");
    };
    EXPECT_THROW(changeLockedRecords(a, {1, 2}, {}, failing), dbf::Error);
    EXPECT_EQ(persnr(1) + "|" + persnr(2), "1|2");
    EXPECT_TRUE(bothFree());
}

}  // namespace
}  // namespace veq
