// The lock files and logs of the shared folders as two plain users of the office's group
// meet them, one after the other under the usual umask 022, in the office's folders and
// in sticky ones: what the first made, the second opens (its backup is named, its
// reorganisation runs, its list folder is its own, it archives, its failures are
// logged); a file the second may not open is refused, named with its owner, and never
// taken for a workstation that holds it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "data/backupmark.h"
#include "data/listfolder.h"
#include "dbf/error.h"
#include "frame/menuframe.h"
#include "maintenance/archivetree.h"
#include "maintenance/reorg_fixture.h"
#include "maintenance/runjournal.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "support/filerights.h"
#include "support/officeusers.h"

namespace veq::test {
namespace {

using testsupport::kUserA;
using testsupport::kUserB;
using testsupport::runAs;

class SharedLocks : public ReorgTest {
protected:
    void SetUp() override {
        if (const std::string why = testsupport::whyNoOfficeUsers(inst.root()); !why.empty()) GTEST_SKIP() << why;
        dbf::workspace().closeAll();
        testsupport::shareWithOffice(inst.root());
        for (const char* id : {"H3004", "H31599", "H9016", "H3110"}) script.tolerateMessages(id);
    }

public:
    ui::headless::Script& front() { return script; }
    // The lines of every message shown, one a line.
    std::string messages() const {
        std::string out;
        for (const auto& seen : script.record())
            if (seen.kind == ui::headless::SeenKind::Message)
                for (const std::string& line : seen.lines) out += line + "\n";
        return out;
    }
    // The reorganisation called and left at its questions: "asked" where it took its
    // lock and asked them.
    std::string reorganise() {
        script.dialog("H3000").press("Abbruch");
        run();
        return script.done() ? "asked" : "not asked";
    }
};

struct Case {
    const char* what;
    std::function<std::string()> file;  // native
    std::function<std::string(SharedLocks&)> use;  // what the user's action came to
    const char* done;                   // what it comes to where the file opens
    // What the first user does, where it is not `use`.
    std::function<std::string(SharedLocks&)> first = {};
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all{
        {"the backup's mark", [] { return os::native(g<Folders>().stpfad + "SICHLAUF.LCK"); },
         [](SharedLocks&) {
             g<DialogState>().wnr = "H3110";
             const BackupMark mark("Stammdatensicherung");
             return runningBackups().size() == 1 ? std::string("named") : std::string("unnamed");
         },
         "named"},
        {"the reorganisation's journal", [] { return os::native(g<Folders>().stpfad + "reorg.log"); },
         [](SharedLocks& t) { return t.reorganise(); }, "asked",
         // A run that started and ended: its journal names its workstation.
         [](SharedLocks&) {
             RunJournal journal(g<Folders>().stpfad);
             std::string holder;
             if (!journal.take(holder)) return std::string("not taken");
             journal.begin("voll", "PLATZA");
             return std::string("asked");
         }},
        {"the list folders' lock",
         [] { return os::native(g<Folders>().korvalpfad + "VEQLISTE.LCK"); },
         [](SharedLocks&) {
             listenordnerFreigeben();  // the slot the test's own program holds
             const std::string own = eigenerListenordner(g<Folders>().korvalpfad);
             if (own == g<Folders>().korvalpfad) return std::string("shared folder");
             return ::access(os::native(own).c_str(), W_OK) == 0 ? std::string("own folder") : "own folder not writable";
         },
         "own folder",
         // The first user makes the folder of the slot too.
         [](SharedLocks&) {
             listenordnerFreigeben();
             std::filesystem::remove_all(os::native(g<Folders>().korvalpfad + "AP01"));
             const std::string own = eigenerListenordner(g<Folders>().korvalpfad);
             return own == g<Folders>().korvalpfad + "AP01\\" ? std::string("own folder") : own;
         }},
        {"the archive's lock",
         [] { return os::native(ArchiveFolders::current().stamm + "ARCHIV.LCK"); },
         [](SharedLocks&) {
             const ArchiveLock lock(ArchiveFolders::current());
             return lock.held() ? std::string("archives") : std::string("refused");
         },
         "archives"},
        {"the error log", [] { return os::native(errorLogName()); },
         [](SharedLocks& t) {
             t.front().message("H9999");
             runFramed("fehler", [] { throw dbf::Error("F:\\VEQ\\ARTIKEL.DBF", "Satz 17 beschädigt"); });
             return std::string("shown");
         },
         "shown"},
    };
    return all;
}

// The file made anew by the first user.
void madeByFirstUser(SharedLocks& t, const Case& c, const std::string& file) {
    ::unlink(file.c_str());
    ASSERT_EQ(runAs(kUserA, [&] { return (c.first ? c.first : c.use)(t); }), c.done);
    struct stat st {};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0) << file;
    EXPECT_EQ(st.st_uid, kUserA.uid);
}

// What the second user's action came to, with the messages it showed.
std::string asSecondUser(SharedLocks& t, const Case& c) {
    return runAs(kUserB, [&] {
        const std::string came = c.use(t);
        return came + "\n" + t.messages();
    });
}

// In the office's folders (2770) and in those where nobody may clear another's files
// (sticky, 3770) alike: only a folder everybody writes keeps the group from writing.
TEST_F(SharedLocks, WhatTheFirstUserMadeTheSecondOpens) {
    for (const mode_t folderMode : {mode_t(02770), mode_t(03770)}) {
        testsupport::shareWithOffice(inst.root(), folderMode);
        for (const Case& c : cases()) {
            SCOPED_TRACE(std::string(c.what) + " in folders of " + testsupport::octal(folderMode));
            const std::string file = c.file();
            madeByFirstUser(*this, c, file);
            if (HasFatalFailure()) return;
            EXPECT_EQ(testsupport::permissionsOf(file), mode_t(0660)) << "the folder's rights, not the umask's";
            const std::string second = asSecondUser(*this, c);
            EXPECT_EQ(second.substr(0, second.find('\n')), c.done) << second;
            EXPECT_EQ(second.find("lässt sich nicht"), std::string::npos) << second;
            if (std::string(c.what) == "the error log") {
                EXPECT_NE(second.find("Eintrag im Fehlerprotokoll " + errorLogName()), std::string::npos) << second;
            }
        }
    }
}

// A file of the first user's that the second may not open, as the program made them
// before they took their folder's rights: named with its owner, never passed over.
TEST_F(SharedLocks, AFileTheSecondMayNotOpenIsNamedWithItsOwner) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        const std::string file = c.file();
        madeByFirstUser(*this, c, file);
        if (HasFatalFailure()) return;
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
        const std::string second = asSecondUser(*this, c);
        EXPECT_NE(second.find("Die Datei " + os::systemName(file) + " lässt sich nicht öffnen: keine Berechtigung"),
                  std::string::npos)
            << second;
        EXPECT_NE(second.find("Sie gehört dem Benutzer " + testsupport::loginOf(kUserA.uid)), std::string::npos)
            << second;
        EXPECT_EQ(second.find("läuft bereits"), std::string::npos) << second;
        EXPECT_EQ(second.find("gerade an Arbeitsplatz"), std::string::npos) << second;
        ::unlink(file.c_str());
    }
}

// A file of the first user's made readable and writable by everybody, where its folder
// lets everybody neither: refused to the second, named with its rights, its owner and the
// command that gives it the folder's; never written, nor taken for a workstation that
// holds it.
TEST_F(SharedLocks, AFileWiderThanItsFolderAllowsIsNamedWithItsOwner) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        const std::string file = c.file();
        madeByFirstUser(*this, c, file);
        if (HasFatalFailure()) return;
        ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        const std::string second = asSecondUser(*this, c);
        EXPECT_NE(second.find("Die Datei " + os::systemName(file) +
                              " lässt sich nicht öffnen: sie ist weiter freigegeben (666), als ihr Ordner erlaubt\n" +
                              "Sie gehört dem Benutzer " + testsupport::loginOf(kUserA.uid) +
                              ", der sie so einstellen kann: chmod 660 " + file),
                  std::string::npos)
            << second;
        EXPECT_EQ(second.find("läuft bereits"), std::string::npos) << second;
        EXPECT_EQ(second.find("gerade an Arbeitsplatz"), std::string::npos) << second;
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_size, before.st_size) << "nothing written into it";
        EXPECT_EQ(after.st_ino, before.st_ino);
        ::unlink(file.c_str());
    }
}

// The error log's name a second name of a file somebody holds a lock in (a colleague's
// link to a lock file of the office): the failure's message names the log, its other name
// and whose it is, as a table's refusal does, not a failure of the system; nothing is
// written into the held file.
class SecondNamedLog : public ReorgTest {};

TEST_F(SecondNamedLog, ALogWithAHeldSecondNameIsNamedWithIt) {
    const std::string log = os::native(errorLogName());
    const std::string held = os::folderOf(log) + "/HALTER.LCK";
    const int fd = ::open(held.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
    ASSERT_GE(fd, 0) << held;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &whole), 0);
    ::unlink(log.c_str());
    ASSERT_EQ(::link(held.c_str(), log.c_str()), 0);
    script.message("H9999");
    runFramed("fehler", [] { throw dbf::Error("F:\\VEQ\\ARTIKEL.DBF", "Satz 17 beschädigt"); });
    std::string shown;
    for (const auto& seen : script.record())
        if (seen.kind == ui::headless::SeenKind::Message)
            for (const std::string& line : seen.lines) shown += line + "\n";
    EXPECT_NE(shown.find("Die Datei " + os::systemName(log) +
                         " lässt sich nicht öffnen: sie hat einen zweiten Namen (eine harte Verknüpfung), " +
                         os::systemName(held) + "\nSie gehört dem Benutzer "),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("Systemfehler"), std::string::npos) << shown;
    struct stat st {};
    ASSERT_EQ(::fstat(fd, &st), 0);
    EXPECT_EQ(st.st_size, 0) << "nothing written into the held file";
    EXPECT_EQ(st.st_nlink, 2u) << "neither name taken away";
    ::close(fd);
    ::unlink(log.c_str());
    ::unlink(held.c_str());
}

}  // namespace
}  // namespace veq::test
