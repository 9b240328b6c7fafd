// The shared folder while a colleague plants at its names, in every shape of folder the
// office may give it (2770, 2775, and one made by the program inside a 1777 folder of the
// office's group or of root's, or inside a 3770 folder, which the start refuses to work
// in itself): two users of the office's group, under umask 077 and 022,
// take and let go of a one-slot lock file, save records into a shared table (opened
// shared, a new record appended, a counter record locked and written), make files
// through the one maker (os::createNewFile, and a whole file through its work file,
// os::createWorkFile and os::replaceEntry), print one document into the folder through
// the printout's writer (report::WorkFile) and take the hand-over's run lock
// (dbf::RunLock), all in a loop, while the colleague plants links, fifos, hard links of
// the table and second names at the lock files' names, the table's journal's name, the
// names the makers make, the printout's name and the work files' names seen in the
// folder, and removes them again.
// However the rounds fall: the slot and the run never have two holders at once and every
// member takes each once the colleague is done, the counter record never has two writers
// and counts every write that committed, no step waits more than a few seconds, every
// file made is no wider than the folder's rule allows under its maker's umask, nothing
// is written through a link, every print is put in place or its printer told, the
// printout holds one that was put in place, and every record saved is there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cerrno>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dbf/error.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/folderrights.h"
#include "os/lockslot.h"
#include "os/workfile.h"
#include "dbf/runlock.h"
#include "report/error.h"
#include "report/workfile.h"
#include "support/filerights.h"
#include "support/files.h"
#include "support/officeusers.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using dbf::OpenMode;
using testsupport::kUserA;
using testsupport::kUserB;

constexpr int kTakers = 3;
constexpr int kRoundsPerTaker = 1500;
constexpr int kSavers = 2;
constexpr int kSavesPerSaver = 60;
constexpr int kMakers = 2;
constexpr int kMakesPerMaker = 60;
constexpr int kPrinters = 2;
constexpr int kPrintsPerPrinter = 60;
constexpr int kRunners = 3;
constexpr int kRunsPerRunner = 1500;
constexpr int kWorkers = kTakers + kSavers + kMakers + kPrinters + kRunners;
// The colleague stops once the others are done, or after these many plants at most.
constexpr int kMostPlants = 2000000;
// No single step (a take, a save, a file made) may take longer: a child still in one
// after it is ended by its alarm and gives no answer.
constexpr unsigned kStepSeconds = 10;

// What the children tell each other, in memory they share.
struct Board {
    std::atomic<int> holders{0};      // takers holding the slot now
    std::atomic<int> twoHolders{0};   // times a taker found another holding it too
    std::atomic<int> workersDone{0};
    std::atomic<int> refusedRights{0};  // takes refused for the file's rights
    std::atomic<int> planted{0};
    std::atomic<int> refusedOther{0};   // takes refused for any other failure of the open
    std::atomic<int> lastRefusal{0};    // its errno
    std::atomic<int> writers{0};        // savers holding the counter record now
    std::atomic<int> twoWriters{0};     // times a saver found another holding it too
    std::atomic<int> counted{0};        // writes of the counter record that committed
    std::atomic<char> saved[kSavers][kSavesPerSaver];  // 1: the save reported success
    std::atomic<char> made[kMakers][kMakesPerMaker];   // 1: made and written
    std::atomic<int> wholeIs[kMakers] = {-1, -1};
    char refusal[kSavers][240] = {};  // the engine's last reason for a save refused
    // 1: the print was put in place; 2: refused, and its printer told naming the file.
    std::atomic<char> printed[kPrinters][kPrintsPerPrinter];
    std::atomic<int> untold{0};        // prints refused with a message naming no file
    std::atomic<int> runHolders{0};    // runners holding the run now
    std::atomic<int> twoRunHolders{0}; // times a runner found another running too
    std::atomic<int> runs{0};          // runs taken
    std::atomic<int> runFileRefused{0};  // run lock files that could not be opened
    std::atomic<int> lastRunRefusal{0};  // its errno
};

const dbf::Structure kRecords = {{"ID", 'C', 12, 0}, {"N", 'N', 8, 0}};
constexpr const char* kLockName = "ARCHIV.LCK";
constexpr const char* kTableName = "T.DBF";
constexpr const char* kJournalName = "T.JNL";
constexpr const char* kRunLockName = "LAUF.LCK";
constexpr const char* kPrintoutName = "R1000.PDF";
// Where a link the colleague plants points: nothing of the program's may ever stand there.
constexpr const char* kLinkedTo = ".anders";

std::string saveId(int saver, int k) { return "S" + std::to_string(saver) + "_" + std::to_string(k); }
std::string wholeName(int maker) { return "W" + std::to_string(maker) + ".TXT"; }
std::string madeName(int maker, int k) { return "M" + std::to_string(maker) + "_" + std::to_string(k) + ".TXT"; }
std::string printedText(int printer, int k) { return "%PDF " + std::to_string(printer) + "_" + std::to_string(k); }

// Each worker begins once the colleague has planted: on a busy machine the workers may
// else be done before the colleague's process runs at all, and the race not be run.
void waitForTheColleague(const Board& board) {
    ::alarm(kStepSeconds);
    while (board.planted.load() == 0) ::usleep(1000);
}

std::string take(Board& board, const std::string& file) {
    waitForTheColleague(board);
    int held = 0;
    for (int round = 0; round < kRoundsPerTaker; ++round) {
        ::alarm(kStepSeconds);
        os::LockSlot slot;
        if (slot.take(file, 1)) {
            ++held;
            if (board.holders.fetch_add(1) != 0) ++board.twoHolders;
            for (int i = 0; i < 3; ++i) ::sched_yield();
            board.holders.fetch_sub(1);
        } else if (slot.refusal() == EACCES) {
            ++board.refusedRights;
        } else if (slot.refusal() != 0 && slot.refusal() != EEXIST) {
            // EEXIST: the name changed under the colleague's plants at every one of the
            // open's rounds; the taker is told, and holds nothing.
            ++board.refusedOther;
            board.lastRefusal = slot.refusal();
        }
    }
    ::alarm(0);
    ++board.workersDone;
    return std::to_string(held);
}

// The table at `path` made with its counter record (record 1, N 0).
std::string tableMadeAt(const std::string& path) {
    try {
        dbf::Table::create(path, kRecords);
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(path, "", OpenMode::Exclusive) || !a.appendBlank()) return "not made";
        a.fieldPut("ID", xb::Value("ZAEHLER"));
        a.fieldPut("N", xb::Value(0));
        a.commit();
        a.close();
        return "made";
    } catch (const dbf::Error& e) {
        return e.what();
    }
}

// Saves as a workstation does, each in an open of its own: a new record appended with
// this saver's id, and the counter record locked, counted up and written. A save the
// engine refuses (with its reason: something planted at the journal's name) is given up
// and not counted; the answer is how many records were saved.
std::string save(Board& board, const std::string& path, int saver) {
    waitForTheColleague(board);
    int saves = 0;
    for (int k = 0; k < kSavesPerSaver; ++k) {
        ::alarm(kStepSeconds);
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        try {
            if (!a.open(path, "", OpenMode::Shared)) continue;
            if (a.appendBlank()) {
                a.fieldPut("ID", xb::Value(saveId(saver, k)));
                a.commit();
                a.unlock();
                board.saved[saver][k] = 1;
                ++saves;
            }
            a.goTo(1);
            if (a.lockRecord()) {
                // Held till the write is done or refused.
                struct Writing {
                    std::atomic<int>& writers;
                    ~Writing() { writers.fetch_sub(1); }
                } writing{board.writers};
                if (board.writers.fetch_add(1) != 0) ++board.twoWriters;
                const double n = a.fieldGet(a.fieldPos("N")).number();
                for (int i = 0; i < 3; ++i) ::sched_yield();
                a.fieldPut("N", xb::Value(n + 1, 0));
                a.commit();
                ++board.counted;
            }
            a.unlock();
            a.close();
        } catch (const dbf::Error& e) {
            // Refused with its reason; what it saved before stays counted. What was
            // refused is never written later: the area's close below writes nothing.
            std::snprintf(board.refusal[saver], sizeof board.refusal[saver], "%s", e.what());
        }
    }
    ::alarm(0);
    ++board.workersDone;
    return std::to_string(saves);
}

// Files made through the one maker at this maker's names; a name the colleague took
// first is passed. The answer is how many were made, or why one could not be.
std::string make(Board& board, const fs::path& folder, int maker) {
    waitForTheColleague(board);
    int made = 0;
    std::string failure;
    for (int k = 0; k < kMakesPerMaker; ++k) {
        ::alarm(kStepSeconds);
        const std::string name = (folder / madeName(maker, k)).string();
        const int fd = os::createNewFile(name, O_WRONLY);
        if (fd < 0) {
            if (errno != EEXIST) failure = name + ": " + std::to_string(errno);
            continue;
        }
        const std::string content = madeName(maker, k);
        const bool whole = ::write(fd, content.data(), content.size()) == ssize_t(content.size());
        ::close(fd);
        if (!whole) {
            failure = name + ": not written";
            continue;
        }
        board.made[maker][k] = 1;
        ++made;
        // The maker's whole file written anew through its work file beside it, renamed
        // over it: the colleague sees the work file's name in the folder and plants there.
        const std::string target = (folder / wholeName(maker)).string();
        const std::string work = os::workNameBeside(target, ".new");
        const int wfd = os::createWorkFile(work, O_WRONLY);
        // A plant at the work name is taken away first; one the colleague put there anew
        // between the look and the removal stays (EAGAIN), as one made at once (EEXIST):
        // this round is not made.
        if (wfd < 0) {
            if (errno != EEXIST && errno != EAGAIN) failure = work + ": " + std::to_string(errno);
            continue;
        }
        const bool written = ::write(wfd, content.data(), content.size()) == ssize_t(content.size());
        ::close(wfd);
        if (!written) {
            failure = work + ": not written";
            continue;
        }
        // A member may remove any name of the folder, the work file's too (the colleague
        // removing his plant by its name may meet the work file made there since): the
        // replace then fails, is told so, and the file keeps the round it held.
        if (os::replaceEntry(work, target) != 0) continue;
        board.wholeIs[maker] = k;
    }
    ::alarm(0);
    ++board.workersDone;
    return failure.empty() ? std::to_string(made) : failure;
}

// Prints of one document into the folder, as a workstation's print writes its file: the
// printout's work file beside it, written, put in its place. A print refused is told
// with the printout's name.
std::string print(Board& board, const fs::path& folder, int printer) {
    waitForTheColleague(board);
    const std::string target = (folder / kPrintoutName).string();
    int placed = 0;
    for (int k = 0; k < kPrintsPerPrinter; ++k) {
        ::alarm(kStepSeconds);
        try {
            report::WorkFile work(target, ".part", "PDF-Datei nicht schreibbar: " + target);
            const std::string text = printedText(printer, k);
            const int fd = work.release();
            const bool whole = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
            if (::close(fd) != 0 || !whole) throw report::Error("PDF-Datei nicht schreibbar: " + target);
            work.putInPlace();
            board.printed[printer][k] = 1;
            ++placed;
        } catch (const report::Error& e) {
            if (std::string(e.what()).find(target) != std::string::npos) board.printed[printer][k] = 2;
            else ++board.untold;
        }
    }
    ::alarm(0);
    ++board.workersDone;
    return std::to_string(placed);
}

// Hand-over runs, each under the run lock: the file's gate passed, the run taken or
// refused; a runner holding it looks whether another does too.
std::string run(Board& board, const std::string& file) {
    waitForTheColleague(board);
    int runs = 0;
    for (int round = 0; round < kRunsPerRunner; ++round) {
        ::alarm(kStepSeconds);
        dbf::RunLock lock = dbf::RunLock::atGate(file);
        if (!lock) {
            // A second name of a held file at the name (the table's, planted), or the name
            // changed under the plants at each of the open's rounds: told, not run.
            if (errno != EBUSY && errno != EEXIST) {
                ++board.runFileRefused;
                board.lastRunRefusal = errno;
            }
            continue;
        }
        if (!lock.take()) continue;
        ++runs;
        ++board.runs;
        if (board.runHolders.fetch_add(1) != 0) ++board.twoRunHolders;
        lock.passGate();
        for (int i = 0; i < 3; ++i) ::sched_yield();
        board.runHolders.fetch_sub(1);
        lock.end();
    }
    ::alarm(0);
    ++board.workersDone;
    return std::to_string(runs);
}

// The colleague: at random names of the folder (the lock file's, the journal's, the
// makers', the printout's) a link, a fifo, a hard link of the table or a second name of
// what stands there, each removed again a moment later where it is still the one planted
// (at the lock files' names the takers and runners remove a link or fifo themselves).
// The fifo the colleague planted at `name` opened to everybody, where it still stands
// there: by the name alone the change could meet the lock file a taker put there since,
// which the colleague may own, and widen it.
void openToEverybody(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) ::fchmod(fd, 0666);
    ::close(fd);
}

std::string plant(Board& board, const fs::path& folder, unsigned seed) {
    std::mt19937 random(seed);
    const std::string lock = (folder / kLockName).string();
    const std::string runLock = (folder / kRunLockName).string();
    const std::string table = (folder / kTableName).string();
    const std::string other = (folder / "ANDERS.ALT").string();
    std::set<std::string> workNames;
    for (int n = 0; n < kMostPlants && board.workersDone.load() < kWorkers; ++n) {
        // Now and then the colleague looks which work files the folder holds.
        if (n % 64 == 0) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(folder, error)) {
                const std::string seen = entry.path().string();
                for (const std::string kind : {".new", ".part"})
                    if (seen.size() > kind.size() && seen.compare(seen.size() - kind.size(), kind.size(), kind) == 0)
                        workNames.insert(seen);
            }
        }
        std::string name;
        switch (random() % 7) {
        case 0: name = lock; break;
        case 1: name = (folder / kJournalName).string(); break;
        case 4: name = runLock; break;
        case 5: name = (folder / kPrintoutName).string(); break;
        case 2:
            if (workNames.empty()) continue;
            name = *std::next(workNames.begin(), long(random() % workNames.size()));
            break;
        default:
            name = (folder / madeName(int(random() % kMakers), int(random() % kMakesPerMaker))).string();
            break;
        }
        int done = -1;
        switch (random() % 4) {
        case 0: done = ::symlink((name + kLinkedTo).c_str(), name.c_str()); break;
        case 1:
            done = ::mkfifo(name.c_str(), 0600);
            if (done == 0 && random() % 2) openToEverybody(name);
            break;
        case 2: done = ::link(table.c_str(), name.c_str()); break;
        default:
            // A second name of what stands there comes and goes a moment later.
            if (::link(name.c_str(), other.c_str()) == 0) {
                for (int i = 0; i < int(random() % 50); ++i) ::sched_yield();
                ::unlink(other.c_str());
            }
            continue;
        }
        if (done != 0) continue;
        ++board.planted;
        if (name == lock || name == runLock) continue;
        struct stat plantedAs {};
        if (::lstat(name.c_str(), &plantedAs) != 0) continue;
        for (int i = 0; i < int(random() % 50); ++i) ::sched_yield();
        struct stat now {};
        // The same entry, not one the program made since that got the freed inode again.
        if (::lstat(name.c_str(), &now) == 0 && now.st_ino == plantedAs.st_ino && now.st_dev == plantedAs.st_dev &&
            now.st_mode == plantedAs.st_mode && now.st_ctim.tv_sec == plantedAs.st_ctim.tv_sec &&
            now.st_ctim.tv_nsec == plantedAs.st_ctim.tv_nsec)
            ::unlink(name.c_str());
    }
    return "done";
}

// A shape of the office's shared folder: its permissions and group; the race runs in it,
// or, where it is sticky (1777, where everybody writes; 3770, which the start refuses),
// in the folder the program makes inside it.
struct Shape {
    const char* name;
    mode_t mode;
    gid_t group;
};

void PrintTo(const Shape& s, std::ostream* out) { *out << s.name; }

// The widest a file made in the folder of permissions `folder` under `umask` may be, as
// the README gives it: read and write for the office's group, and for everybody else no
// more than the folder and the umask let through, never a run or a set-id bit.
mode_t widestMadeIn(mode_t folder, mode_t umask) { return 0660 | (folder & ~umask & 06); }

class LockRace : public ::testing::TestWithParam<Shape> {};

// Races are short, and how their rounds fall differs from one to the next: several.
constexpr int kRaces = 3;

TEST_P(LockRace, NothingIsLostWidenedOrHeldTwiceWhateverAColleaguePlants) {
    const Shape shape = GetParam();
    testsupport::TempDir dir;
    if (const std::string why = testsupport::whyNoOfficeUsers(dir.path()); !why.empty()) GTEST_SKIP() << why;
    ::chmod(dir.path().c_str(), 0711);
    void* shared = ::mmap(nullptr, sizeof(Board), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    for (int r = 0; r < kRaces; ++r) {
        SCOPED_TRACE("race " + std::to_string(r));
        const fs::path given = dir.path() / ("VEQ" + std::to_string(r));
        fs::create_directories(given);
        ASSERT_EQ(::chown(given.c_str(), 0, shape.group), 0);
        ASSERT_EQ(::chmod(given.c_str(), shape.mode), 0);
        fs::path folder = given;
        if (shape.mode & S_ISVTX) {
            folder = given / "DATEN";
            ASSERT_EQ(testsupport::runAs(kUserA, [&] { return std::to_string(os::makeFolderPath(folder.string())); }),
                      "0");
        }
        struct stat folderStat {};
        ASSERT_EQ(::stat(folder.c_str(), &folderStat), 0);
        if (folder != given) {
            // The office's own folder, whoever owns the one everybody writes.
            EXPECT_EQ(folderStat.st_mode & 07777, mode_t(02770)) << folder;
            EXPECT_EQ(folderStat.st_gid, testsupport::kOfficeGroup) << folder;
        }
        const std::string table = (folder / kTableName).string();
        ASSERT_EQ(testsupport::runAs(kUserA, [&] { return tableMadeAt(table); }, 077), "made");

        Board& board = *new (shared) Board;
        const auto taker = [&] { return take(board, (folder / kLockName).string()); };
        const std::vector<std::string> answers = testsupport::runTogetherAs({
            {kUserA, taker, 077},
            {kUserB, taker, 077},
            {kUserA, taker, 022},
            {kUserA, [&] { return save(board, table, 0); }, 077},
            {kUserB, [&] { return save(board, table, 1); }, 022},
            {kUserB, [&] { return make(board, folder, 0); }, 077},
            {kUserA, [&] { return make(board, folder, 1); }, 022},
            {kUserA, [&] { return print(board, folder, 0); }, 077},
            {kUserB, [&] { return print(board, folder, 1); }, 022},
            {kUserA, [&] { return run(board, (folder / kRunLockName).string()); }, 077},
            {kUserB, [&] { return run(board, (folder / kRunLockName).string()); }, 022},
            {kUserB, [&] { return run(board, (folder / kRunLockName).string()); }, 077},
            {kUserB, [&] { return plant(board, folder, 140u + unsigned(r)); }, 077},
        });
        const mode_t makerUmask[kMakers] = {077, 022};
        // A taker may never hold the slot in a race: a hard link of the table planted at
        // the lock file's name counts as held while any saver holds a lock in the table,
        // and stays till none does. Once the race is over, each member takes it.
        for (int t = 0; t < kTakers; ++t) EXPECT_NE(answers[t], "no answer") << "taker " << t << " was stuck";
        for (const testsupport::OfficeUser& user : {kUserA, kUserB}) {
            EXPECT_EQ(testsupport::runAs(user, [&] {
                          ::alarm(kStepSeconds);
                          os::LockSlot slot;
                          return std::string(slot.take((folder / kLockName).string(), 1) ? "held" : "not held");
                      }),
                      "held")
                << "user " << user.uid << " can't take the slot after the race";
        }
        // The same for the run: a runner may run nothing in a race, never two at once,
        // and each member runs once it is over.
        const int firstRunner = kTakers + kSavers + kMakers + kPrinters;
        for (int n = 0; n < kRunners; ++n)
            EXPECT_NE(answers[firstRunner + n], "no answer") << "runner " << n << " was stuck";
        EXPECT_EQ(board.twoRunHolders.load(), 0) << "the run had two holders";
        EXPECT_EQ(board.runFileRefused.load(), 0)
            << "the run lock file's open failed, last with errno " << board.lastRunRefusal;
        for (const testsupport::OfficeUser& user : {kUserA, kUserB}) {
            EXPECT_EQ(testsupport::runAs(user, [&] {
                          ::alarm(kStepSeconds);
                          const dbf::RunLock lock = dbf::RunLock::atGate((folder / kRunLockName).string());
                          return std::string(lock && lock.take() ? "running" : "not running");
                      }),
                      "running")
                << "user " << user.uid << " can't run after the race";
        }
        // While a colleague's plant stands at the journal's name (a link, a fifo, a second
        // name of another file) the table is refused, told: with plants in a loop a saver
        // may save nothing in a short race, but he is never stuck, and what he was told is
        // saved is there (below). A plant left when the race ended is taken away before
        // the records are read.
        const std::string journal = (folder / kJournalName).string();
        struct stat js {};
        const bool plantLeft =
            ::lstat(journal.c_str(), &js) == 0 && !(S_ISREG(js.st_mode) && js.st_nlink == 1);
        for (int s = 0; s < kSavers; ++s)
            EXPECT_NE(answers[kTakers + s], "no answer") << "saver " << s << " was stuck";
        if (plantLeft) ::unlink(journal.c_str());
        // So is a hard link of the table left at another name: with a second name the table
        // is neither read nor written.
        struct stat ts {};
        ASSERT_EQ(::lstat(table.c_str(), &ts), 0);
        for (const auto& entry : fs::directory_iterator(folder)) {
            struct stat es {};
            if (entry.path() != fs::path(table) && ::lstat(entry.path().c_str(), &es) == 0 && es.st_ino == ts.st_ino &&
                es.st_dev == ts.st_dev)
                fs::remove(entry.path());
        }
        for (int m = 0; m < kMakers; ++m) {
            const std::string& answer = answers[kTakers + kSavers + m];
            EXPECT_NE(answer, "no answer") << "maker " << m << " was stuck";
            EXPECT_TRUE(!answer.empty() && answer != "0" && std::isdigit(static_cast<unsigned char>(answer[0])))
                << "maker " << m << ": " << answer;
        }
        // Every print was put in place or its printer told, naming the printout; the
        // printout, where one stands, is one that was put in place, no wider than its
        // printer's umask lets it be, and each member prints over it once the race is over.
        const mode_t printerUmask[kPrinters] = {077, 022};
        for (int n = 0; n < kPrinters; ++n) {
            EXPECT_NE(answers[kTakers + kSavers + kMakers + n], "no answer") << "printer " << n << " was stuck";
            for (int k = 0; k < kPrintsPerPrinter; ++k)
                EXPECT_NE(board.printed[n][k].load(), 0) << "print " << k << " of printer " << n << " neither placed nor told";
        }
        EXPECT_EQ(board.untold.load(), 0) << "a print was refused with a message naming no file";
        const std::string printout = (folder / kPrintoutName).string();
        struct stat ps {};
        if (::lstat(printout.c_str(), &ps) == 0) {
            EXPECT_TRUE(S_ISREG(ps.st_mode) && ps.st_nlink == 1) << printout << " holds no printout of its own";
            const std::string text = testsupport::readFile(printout);
            int by = -1;
            for (int n = 0; n < kPrinters; ++n)
                for (int k = 0; k < kPrintsPerPrinter; ++k)
                    if (board.printed[n][k] == 1 && text == printedText(n, k)) by = n;
            ASSERT_GE(by, 0) << printout << " holds what no print put in place: " << text;
            EXPECT_EQ(ps.st_mode & 07777 & ~widestMadeIn(folderStat.st_mode, printerUmask[by]), 0u)
                << printout << " is wider than the rule";
        }
        for (const testsupport::OfficeUser& user : {kUserA, kUserB}) {
            const std::string mine = "%PDF " + std::to_string(user.uid);
            EXPECT_EQ(testsupport::runAs(user, [&] {
                          ::alarm(kStepSeconds);
                          try {
                              report::WorkFile work(printout, ".part", "PDF-Datei nicht schreibbar: " + printout);
                              const int fd = work.release();
                              const bool whole = ::write(fd, mine.data(), mine.size()) == ssize_t(mine.size());
                              if (::close(fd) != 0 || !whole) return std::string("not written");
                              work.putInPlace();
                              return std::string("printed");
                          } catch (const report::Error& e) {
                              return std::string(e.what());
                          }
                      }),
                      "printed")
                << "user " << user.uid << " can't print after the race";
            EXPECT_EQ(testsupport::readFile(printout), mine);
        }
        // Nothing was written through a link: nothing stands where one pointed.
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string seen = entry.path().filename().string();
            const std::string linked = kLinkedTo;
            EXPECT_FALSE(seen.size() > linked.size() &&
                         seen.compare(seen.size() - linked.size(), linked.size(), linked) == 0)
                << seen << " was written through a link";
        }
        EXPECT_EQ(answers[kWorkers], "done");
        EXPECT_GT(board.planted.load(), 0) << "nothing was planted: the race was not run";
        EXPECT_EQ(board.twoHolders.load(), 0) << "the slot had two holders";
        EXPECT_EQ(board.refusedRights.load(), 0) << "a lock file was refused for its rights";
        EXPECT_EQ(board.refusedOther.load(), 0) << "a lock file's open failed, last with errno " << board.lastRefusal;
        EXPECT_EQ(board.twoWriters.load(), 0) << "the counter record had two writers";

        // Every file the program made is no wider than the folder's rule under its
        // maker's umask, and is what its maker wrote.
        const std::string lock = (folder / kLockName).string();
        if (fs::is_regular_file(fs::symlink_status(lock))) {
            EXPECT_EQ(testsupport::permissionsOf(lock) & ~widestMadeIn(folderStat.st_mode, 022), 0u)
                << lock;
        }
        for (int m = 0; m < kMakers; ++m) {
            const mode_t rule = widestMadeIn(folderStat.st_mode, makerUmask[m]);
            for (int k = 0; k < kMakesPerMaker; ++k) {
                if (!board.made[m][k]) continue;
                const std::string name = (folder / madeName(m, k)).string();
                struct stat st {};
                ASSERT_EQ(::lstat(name.c_str(), &st), 0) << name << " is gone";
                EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
                EXPECT_EQ(st.st_mode & 07777 & ~rule, 0u) << name << " is wider than the rule";
                EXPECT_EQ(st.st_gid, testsupport::kOfficeGroup) << name;
                EXPECT_EQ(testsupport::readFile(name), madeName(m, k)) << name;
            }
        }
        for (int m = 0; m < kMakers; ++m) {
            ASSERT_GE(board.wholeIs[m], 0) << "maker " << m << " never wrote its whole file";
            const std::string name = (folder / wholeName(m)).string();
            struct stat st {};
            ASSERT_EQ(::lstat(name.c_str(), &st), 0) << name << " is gone";
            EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_nlink == 1) << name;
            EXPECT_EQ(st.st_mode & 07777 & ~widestMadeIn(folderStat.st_mode, makerUmask[m]), 0u)
                << name << " is wider than the rule";
            EXPECT_EQ(testsupport::readFile(name), madeName(m, board.wholeIs[m])) << name;
        }
        for (const char* name : {kTableName, kJournalName}) {
            const std::string path = (folder / name).string();
            if (fs::is_regular_file(fs::symlink_status(path))) {
                EXPECT_EQ(testsupport::permissionsOf(path) & ~widestMadeIn(folderStat.st_mode, 022), 0u)
                    << path;
            }
        }

        // Every record saved is there, once, and the counter counted every write of it.
        const std::string found = testsupport::runAs(kUserA, [&] {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            if (!a.open(table, "", OpenMode::Shared)) return std::string("not opened");
            std::string ids = "|";
            for (a.goTop(); !a.eof(); a.skip()) {
                std::string id = a.fieldGet(a.fieldPos("ID")).text();
                while (!id.empty() && id.back() == ' ') id.pop_back();
                if (a.recno() == 1) ids = std::to_string(long(a.fieldGet(a.fieldPos("N")).number())) + ids;
                else ids += id + "|";
            }
            return ids;
        });
        ASSERT_NE(found.find('|'), std::string::npos) << found;
        EXPECT_EQ(found.substr(0, found.find('|')), std::to_string(board.counted.load()))
            << "the counter record lost a write, or kept one refused: " << board.refusal[0] << " / "
            << board.refusal[1];
        const std::string ids = found.substr(found.find('|'));
        for (int s = 0; s < kSavers; ++s)
            for (int k = 0; k < kSavesPerSaver; ++k)
                if (board.saved[s][k]) {
                    EXPECT_NE(ids.find("|" + saveId(s, k) + "|"), std::string::npos) << saveId(s, k) << " was lost";
                }
    }
    ::munmap(shared, sizeof(Board));
}

INSTANTIATE_TEST_SUITE_P(EveryFolderShape, LockRace,
                         ::testing::Values(Shape{"2770", 02770, testsupport::kOfficeGroup},
                                           Shape{"2775", 02775, testsupport::kOfficeGroup},
                                           Shape{"1777OfTheGroup", 01777, testsupport::kOfficeGroup},
                                           Shape{"1777OfRoot", 01777, 0},
                                           Shape{"3770", 03770, testsupport::kOfficeGroup}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });
// A fifo a colleague put at a lock file's name between the look at its slots and the read
// of a holder's note: the note is read without waiting on it.
TEST(LockNote, IsNeverWaitedOnAtAFifo) {
    testsupport::TempDir dir;
    const std::string file = (dir.path() / "SICHER.LCK").string();
    ASSERT_EQ(::mkfifo(file.c_str(), 0660), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);  // still waiting then: ended by the signal
        (void)os::LockSlot::noteOf(file, 0);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the read of the note waited on the fifo";
}

}  // namespace
