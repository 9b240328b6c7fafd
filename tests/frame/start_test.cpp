#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "data/frontend.h"
#include "data/workstation.h"
#include "dbf/filelock.h"
#include "dbf/workspace.h"
#include "frame/menubar.h"
#include "frame/menuframe.h"
#include "frame/passwerf.h"
#include "frame/startcount.h"
#include "frame/varinit.h"
#include "frame/veqmenu.h"
#include "frame_support.h"
#include "script_shell.h"
#include "os/launcher.h"
#include "os/mounts.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/session.h"
#include "support/files.h"
#include "support/officeusers.h"
#include "support/tables.h"
#include "support/tempdir.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {
namespace {

using test::ScriptShell;

// Another start of the program on this workstation: a process holding a slot of the
// workstation's lock file.
std::function<bool()> holdsAStartSlot(std::string lockFile) {
    return [lockFile] {
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0644);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = 5;
        fl.l_len = 1;
        return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
    };
}

class StartSequence : public ::testing::Test {
protected:
    test::FrameInstallation inst;
    test::Frontend front;
    ScriptShell shell;
    ActionTable saved = programActions();

    void SetUp() override {
        actionTable() = saved;
        resetMainWindow();
        releaseStartSlot();
    }
    void TearDown() override {
        releaseStartSlot();
        actionTable() = saved;
        resetMainWindow();
    }

    void confirmStartPage() {
        front.script().dialog("VEQ Auftragsbearbeitung - Startseite").key(ui::key::Enter);
    }
    // The start counter of the workstation as USER holds it now.
    double counter() {
        auto& a = dbf::workspace().select(0);
        a.open(os::native(xb::alltrim(g<Folders>().localpfad) + "user.dbf"), "UCHECK");
        a.goTop();
        const double n = a.fieldGet("USER").number();
        a.close();
        return n;
    }
    std::string lockFile() { return os::native(xb::alltrim(g<Folders>().localpfad) + "VEQRUN.LCK"); }
};

TEST_F(StartSequence, StartsToTheMenuAndEndsThroughBeenden) {
    confirmStartPage();
    shell.choose = {{"~Ende", "~Beenden"}};
    EXPECT_EQ(MAIN("", shell), 0);
    EXPECT_TRUE(shell.opened);
    EXPECT_TRUE(shell.looped);
    EXPECT_TRUE(shell.ended);
    EXPECT_EQ(endPath(), EndPath::Menu);
    EXPECT_EQ(g<FrameState>().kundenfirma, "KEINE");
    EXPECT_NE(shell.title.find("VEQ Auftragsbearbeitung"), std::string::npos);
    EXPECT_NE(shell.title.find("Version " + g<Session>().version), std::string::npos);
    EXPECT_EQ(shell.title.substr(0, 63), std::string(63, ' '));
    // The bar is there; of the desktop's programs the new installation lists the mail
    // program, the others serve their hand-overs only.
    EXPECT_FALSE(menuBar().mnStamm.empty());
    ASSERT_FALSE(menuBar().mnProg.empty());
    EXPECT_DOUBLE_EQ(g<FrameState>().satznummer, 1);
    EXPECT_EQ(xb::rtrim(g<FrameState>().programm[0]), "~E-Mail");
    for (int a = 1; a <= 255; ++a) EXPECT_FALSE(dbf::workspace().used(a)) << a;
    EXPECT_EQ(counter(), 0) << "the counter is back where it was";
}

// The firm switch SYNCAUS ("J") turns the syncs of every change off at the start; blank,
// as a new installation has it, every change is durable.
TEST_F(StartSequence, TheFirmSwitchSyncausTurnsTheSyncsOff) {
    for (const char* value : {" ", "J"}) {
        SCOPED_TRACE(value);
        std::string fikonst7;
        for (const auto& e : std::filesystem::recursive_directory_iterator(inst.root()))
            if (xb::upper(e.path().filename().string()) == "FIKONST7.DBF") fikonst7 = e.path().string();
        ASSERT_FALSE(fikonst7.empty());
        {
            dbf::Workspace ws;
            dbf::WorkArea& k7 = ws.select(1);
            ASSERT_TRUE(k7.open(fikonst7, "", dbf::OpenMode::Exclusive));
            k7.goTop();
            k7.fieldPut("SYNCAUS", xb::Value(std::string(value)));
        }
        dbf::setSyncedChanges(*value == ' ' ? false : true);  // the start decides, not what was before
        inst.startHere();
        confirmStartPage();
        shell.choose = {{"~Ende", "~Beenden"}};
        ASSERT_EQ(MAIN("", shell), 0);
        EXPECT_EQ(dbf::syncedChanges(), *value == ' ');
    }
    dbf::setSyncedChanges(true);
}

// An installation on a mount that keeps locks on each computer is told at the start and
// held for this workstation by a lock file naming it, gone at the end; while another
// workstation holds it, the start ends.
TEST_F(StartSequence, AnInstallationWhereLocksStayLocalIsForOneWorkstation) {
    testsupport::TempDir tmp;
    const std::string table = tmp.file("mounts");
    testsupport::writeFile(table, "/dev/vda / ext4 rw 0 0\nuser@nas:/veq " + inst.root().string() +
                                      " fuse.sshfs rw,nosuid 0 0\n");
    os::testing::mountTableFile = table;
    struct Back {
        ~Back() { os::testing::mountTableFile = "/proc/self/mounts"; }
    } back;
    std::string lock;
    front.expectMessage("H9999");
    confirmStartPage();
    shell.choose = {{"~Ende", "~Beenden"}};
    ASSERT_EQ(MAIN("", shell), 0);
    EXPECT_TRUE(shell.looped);
    ASSERT_FALSE(front.messages().empty());
    EXPECT_EQ(front.messages()[0].lines.at(2), "Die Installation wird nur für einen Arbeitsplatz geöffnet.");
    lock = os::native(xb::alltrim(g<Folders>().stpfad) + "VEQEIN.LCK");
    EXPECT_FALSE(std::filesystem::exists(lock)) << "let go at the end";

    testsupport::writeFile(lock, "ANDERER\n4711\n");
    front.clear();
    inst.startHere();
    shell = ScriptShell();
    front.expectMessage("H9999", 2);
    EXPECT_EQ(MAIN("", shell), 0);
    EXPECT_FALSE(shell.looped);
    ASSERT_EQ(front.messages().size(), 2u);
    EXPECT_EQ(front.messages()[1].lines.at(0), "Die Installation ist am Arbeitsplatz ANDERER geöffnet.");
    EXPECT_TRUE(std::filesystem::exists(lock)) << "the other workstation's file stays";
}

// A shared folder everybody writes (1777) of a group this user is no member of (as one
// of root's is to a member of the office) where the office's group can't be known, since
// this user is no member of the master data folder's group either: a folder one member
// makes there would keep his own group, and the start says so once, naming the folder
// and the commands that give the master data folder the office's group, and goes on.
// With the master data folder of a group of this user's, or the folder everybody writes
// of one, nothing of the group is said (only what every user meets in a folder everybody
// writes, which each start tells).
TEST_F(StartSequence, AFolderEverybodyWritesWithoutTheOfficesGroupIsToldAtTheStart) {
    if (const std::string why = testsupport::whyNoOfficeUsers(inst.root()); !why.empty()) GTEST_SKIP() << why;
    varinit();
    const std::string stamm = xb::alltrim(g<Folders>().stpfad), fakt = xb::alltrim(g<Folders>().faktpfad);
    ASSERT_EQ(::chmod(os::native(fakt).c_str(), 01777), 0);
    const struct {
        bool known;
        gid_t everybodysGroup;
        bool told;
    } cases[] = {{true, testsupport::kStranger.group, false}, {false, ::getegid(), false}, {false, testsupport::kStranger.group, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.known ? "the office's group known" : "the office's group unknown") +
                     ", the folder everybody writes of group " + std::to_string(c.everybodysGroup));
        ASSERT_EQ(::chown(os::native(stamm).c_str(), static_cast<uid_t>(-1), c.known ? ::getegid() : testsupport::kOfficeGroup), 0);
        ASSERT_EQ(::chown(os::native(fakt).c_str(), 0, c.everybodysGroup), 0);
        inst.startHere();
        front.clear();
        shell = ScriptShell();
        front.expectMessage("H9999", c.told ? 2 : 1);
        confirmStartPage();
        shell.choose = {{"~Ende", "~Beenden"}};
        ASSERT_EQ(MAIN("", shell), 0);
        EXPECT_TRUE(shell.looped) << "the start goes on";
        std::vector<std::vector<std::string>> ofTheGroup;
        for (const auto& m : front.messages())
            if (!m.lines.empty() && m.lines[0].starts_with("Die Gruppe des Büros")) ofTheGroup.push_back(m.lines);
        if (!c.told) {
            EXPECT_TRUE(ofTheGroup.empty());
            continue;
        }
        ASSERT_EQ(ofTheGroup.size(), 1u) << "told once";
        const std::vector<std::string> lines = ofTheGroup[0];
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[0], "Die Gruppe des Büros ist nicht zu erkennen: der Stammdatenordner " + stamm +
                                " gehört keiner Gruppe dieses Benutzers");
        EXPECT_EQ(lines[1], "Im Ordner " + fakt + " darf jeder Benutzer schreiben: ein Ordner, den das Programm dort anlegt,");
        EXPECT_EQ(lines[2], "bekommt die eigene Gruppe seines Anlegers, und die Kollegen schreiben nicht hinein.");
        EXPECT_EQ(lines[3], "Bitte dem Stammdatenordner die Gruppe des Büros und das Set-Group-Bit geben:");
        EXPECT_EQ(lines[4], "chgrp GRUPPE " + os::native(stamm) + " und chmod g+s " + os::native(stamm) +
                                " (GRUPPE: die Gruppe des Büros)");
    }
}

// A folder made by hand (or by an older version) with the sticky bit the group writes,
// deeper than one below a shared folder: a customer's year below the customers' folder,
// and one below that. The start names each and ends before anything is done; a link to
// such a folder is not followed and a fifo beside them is not waited on. Once they are
// set right, the start goes on to the menu.
TEST_F(StartSequence, AStickyFolderTheGroupWritesAtAnyDepthBelowASharedFolderEndsTheStart) {
    confirmStartPage();
    shell.choose = {{"~Ende", "~Beenden"}};
    ASSERT_EQ(MAIN("", shell), 0);
    const std::filesystem::path stamm = os::native(xb::alltrim(g<Folders>().stpfad));
    const std::filesystem::path year = stamm / "KUNDEN" / "MEIER" / "2026", deeper = year / "RECHNUNGEN";
    std::filesystem::create_directories(deeper);
    testsupport::TempDir elsewhere;
    const std::filesystem::path outside = elsewhere.path() / "FREMD";
    std::filesystem::create_directory(outside);
    for (const auto& f : {year, deeper, outside}) ASSERT_EQ(::chmod(f.c_str(), 03770), 0);
    std::filesystem::create_directory_symlink(outside, stamm / "KUNDEN" / "VERWEIS");
    ASSERT_EQ(::mkfifo((stamm / "KUNDEN" / "MEIER" / "ROHR").c_str(), 0660), 0);

    front.clear();
    inst.startHere();
    shell = ScriptShell();
    front.expectMessage("H9999");
    const pid_t watched = ::getpid();
    std::atomic<bool> ended{false};
    std::thread watch([&] {
        for (int i = 0; i < 600 && !ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!ended) ::kill(watched, SIGABRT);  // still waiting then: on the fifo
    });
    EXPECT_EQ(MAIN("", shell), 0);
    ended = true;
    watch.join();
    EXPECT_FALSE(shell.looped) << "the start went on";
    ASSERT_EQ(front.messages().size(), 1u);
    EXPECT_EQ(front.messages()[0].lines,
              (std::vector<std::string>{"In 2 Ordnern ist das Sticky-Bit gesetzt:",
                                        "dort ersetzt kein Benutzer die Dateien eines anderen (Packen, Indizes, Ausdrucke).",
                                        "Bitte so einstellen:", "chmod g+s,o-t " + year.string(),
                                        "chmod g+s,o-t " + deeper.string(), "Programm wird beendet."}));

    for (const auto& f : {year, deeper}) ASSERT_EQ(::chmod(f.c_str(), 02770), 0);
    front.clear();
    inst.startHere();
    shell = ScriptShell();
    confirmStartPage();
    shell.choose = {{"~Ende", "~Beenden"}};
    EXPECT_EQ(MAIN("", shell), 0);
    EXPECT_TRUE(shell.looped);
    EXPECT_TRUE(front.messages().empty());
}

// An index that misses a record (a workstation died between the record and its key)
// is rebuilt when the program next holds the table alone, and the user is told in German.
TEST_F(StartSequence, ARebuiltIndexIsToldInTheMessageWindow) {
    confirmStartPage();
    shell.choose = {{"~Ende", "~Beenden"}};
    ASSERT_EQ(MAIN("", shell), 0);
    front.clear();

    testsupport::TempDir dir;
    const std::string table = dir.file("LISTE.DBF"), index = dir.file("NR.NTX");
    dbf::Table::create(table, {{"NR", 'C', 5, 0}});
    dbf::WorkArea& a = dbf::workspace().select(1);
    ASSERT_TRUE(a.open(table, "", dbf::OpenMode::Exclusive));
    for (const char* nr : {"10", "20", "30"}) {
        a.appendBlank();
        a.fieldPut("NR", xb::Value(nr));
    }
    a.createIndex(index, "NR");
    ASSERT_TRUE(a.open(table));  // without its index: the key of the next record is missing
    a.appendBlank();
    a.fieldPut("NR", xb::Value("40"));
    a.unlock();
    EXPECT_TRUE(front.messages().empty());

    front.expectMessage("H9999");
    ASSERT_TRUE(a.open(table, "", dbf::OpenMode::Exclusive));
    a.addIndex(index);
    a.close();
    ASSERT_EQ(front.messages().size(), 1u);
    EXPECT_EQ(front.messages()[0].lines[0], "Indexdatei NR.NTX neu aufgebaut");
    EXPECT_EQ(front.messages()[0].lines[1],
              "Sie nannte nicht jeden Satz der Tabelle genau einmal unter seinem Schlüssel und wurde aus der Tabelle neu erstellt.")
        << "said in German";
}

TEST_F(StartSequence, ClosingTheWindowRunsTheEndSteps) {
    confirmStartPage();
    EXPECT_EQ(MAIN("T", shell), 0);
    EXPECT_EQ(g<FrameState>().kundenfirma, "T");
    EXPECT_EQ(endPath(), EndPath::None);
    EXPECT_EQ(counter(), 0);
}

TEST_F(StartSequence, EscOnTheStartPageEndsTheProgram) {
    front.script().dialog("VEQ Auftragsbearbeitung - Startseite").key(ui::key::Esc);
    front.expectMessage("H9015");
    EXPECT_EQ(MAIN("", shell), 0);
    EXPECT_FALSE(shell.looped);
    ASSERT_EQ(front.messages().size(), 1u);
    EXPECT_EQ(front.messages()[0].lines[0], "Das Programm wird beendet, Prozedur VEQMENU  Zeile 286    ");
    EXPECT_EQ(endPath(), EndPath::Abort);
}

TEST_F(StartSequence, ThePasswordIsAskedWhenOneIsSet) {
    // The password editor's file, set before the start.
    inst.startHere();
    ASSERT_TRUE(pwSchreiben(pwForm("Geheim")));
    inst.startHere();
    front.script().dialog("Eingabe Passwort").type("pass1", "falsch").key(ui::key::Enter);
    front.script().dialog("Eingabe Passwort").type("pass1", "  geheim ").key(ui::key::Enter);
    confirmStartPage();
    EXPECT_EQ(MAIN("", shell), 0);
    EXPECT_TRUE(shell.looped);
    EXPECT_EQ(g<FrameState>().passz, 2);
}

TEST_F(StartSequence, ThreeWrongPasswordsOrEscEndTheStart) {
    inst.startHere();
    ASSERT_TRUE(pwSchreiben(pwForm("Geheim")));
    inst.startHere();
    for (int i = 0; i < 3; ++i) front.script().dialog("Eingabe Passwort").type("pass1", "x").key(ui::key::Enter);
    front.expectMessage("H9015");
    EXPECT_EQ(MAIN("", shell), 0);
    EXPECT_FALSE(shell.looped);
    EXPECT_EQ(front.messages().back().lines[0], "Das Programm wird beendet, Prozedur VEQMENU  Zeile 1056    ");

    front.clear();
    inst.startHere();
    front.script().dialog("Eingabe Passwort").key(ui::key::Esc);
    EXPECT_EQ(MAIN("", shell), 0);
    EXPECT_FALSE(shell.looped);
    EXPECT_TRUE(front.messages().empty()) << "Esc ends without a message";
}

TEST_F(StartSequence, ASecondStartIsQuestionedAndARefusalKeepsTheRunningOneCounted) {
    // A first start and its end: the workstation's lock file is known then.
    confirmStartPage();
    shell.choose = {{"~Ende", "~Beenden"}};
    ASSERT_EQ(MAIN("", shell), 0);
    const std::string lock = lockFile();

    test::OtherWorkstation running(holdsAStartSlot(lock));
    ASSERT_TRUE(running.held());
    front.clear();
    inst.startHere();
    front.script().dialog("Mehrfachaufruf des Programms").check([](ui::Dialog& d) {
        bool shown = false;
        for (const auto& it : d.items())
            if (it.caption == "Das Programm wurde bereits 1 Mal aufgerufen - ") shown = true;
        EXPECT_TRUE(shown) << d.dump();
    }).type("userantwort", "N").key(ui::key::Enter);
    front.expectMessage("H9015");
    shell.looped = shell.ended = false;
    EXPECT_EQ(MAIN("", shell), 0);
    EXPECT_FALSE(shell.looped);
    EXPECT_EQ(front.messages().back().lines[0], "Das Programm wird beendet, Prozedur VEQMENU  Zeile 117    ");
    EXPECT_EQ(counter(), 1) << "the start that runs stays counted";

    front.clear();
    inst.startHere();
    front.script().dialog("Mehrfachaufruf des Programms").type("userantwort", "j").key(ui::key::Enter);
    confirmStartPage();
    shell.choose = {};
    shell.ended = false;
    EXPECT_EQ(MAIN("", shell), 0);
    EXPECT_TRUE(shell.looped);
    EXPECT_EQ(counter(), 1) << "after the end only the other start runs";
}

// The workstation's lock file turned into another user's, writable by everybody, while
// another start holds a slot in it: it counts no start (anybody could hold a slot in
// it), the user is told the file is refused, and the start goes on unquestioned.
TEST_F(StartSequence, AStartCountFileWiderThanItsFolderAllowsCountsNoStart) {
    if (const std::string why = testsupport::whyNoOfficeUsers(inst.root()); !why.empty()) GTEST_SKIP() << why;
    confirmStartPage();
    shell.choose = {{"~Ende", "~Beenden"}};
    ASSERT_EQ(MAIN("", shell), 0);
    const std::string lock = lockFile();
    ASSERT_EQ(::chown(lock.c_str(), testsupport::kUserA.uid, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(lock.c_str(), 0666), 0);
    test::OtherWorkstation running(holdsAStartSlot(lock));
    ASSERT_TRUE(running.held());
    front.clear();
    inst.startHere();
    front.expectMessage("H9999");
    confirmStartPage();
    shell = ScriptShell();
    shell.choose = {{"~Ende", "~Beenden"}};
    EXPECT_EQ(MAIN("", shell), 0);
    EXPECT_TRUE(shell.looped) << "no question of another start";
    ASSERT_EQ(front.messages().size(), 1u);
    const std::vector<std::string> lines = front.messages()[0].lines;
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Die Datei " + os::systemName(lock) +
                            " lässt sich nicht öffnen: sie ist weiter freigegeben (666), als ihr Ordner erlaubt");
    EXPECT_EQ(lines.back(), "Die Aufrufe des Programms an diesem Arbeitsplatz werden nicht gezählt");
}

TEST_F(StartSequence, TheResolutionToolRunsAtTheStartAndAtTheEnd) {
    // A first start learns the workstation folder; then its USER gains the switch field.
    confirmStartPage();
    shell.choose = {{"~Ende", "~Beenden"}};
    ASSERT_EQ(MAIN("", shell), 0);
    const std::string user = os::native(xb::alltrim(g<Folders>().localpfad) + "user.dbf");
    std::filesystem::remove(user);
    testsupport::makeTableByName(user, {{"USER", 'N', 2, 0}, {"XFACH", 'C', 1, 0}, {"VRES", 'C', 40, 0}},
                                 {{{"XFACH", "N"}, {"VRES", "j,1024 768, 1920 1080 "}}});
    std::ofstream(os::native("c:\\veq\\setres.exe")) << "#";

    os::ScopedRecordingLauncher launcher;
    front.clear();
    inst.startHere();
    confirmStartPage();
    shell.looped = shell.ended = false;
    ASSERT_EQ(MAIN("", shell), 0);
    ASSERT_EQ(launcher->calls().size(), 2u);
    EXPECT_EQ(launcher->calls()[0].args, (std::vector<std::string>{"1024", "768"}));
    EXPECT_EQ(launcher->calls()[1].args, (std::vector<std::string>{"1920", "1080"}));
    EXPECT_TRUE(launcher->calls()[0].wait);
}

TEST_F(StartSequence, AnUnreadablePasswordFileStillProtectsTheStart) {
    inst.startHere();
    ASSERT_TRUE(pwSchreiben(pwForm("Geheim")));
    std::ofstream(os::native(passwortDatei()), std::ios::trunc) << "\x01 kaputt";
    inst.startHere();
    for (int i = 0; i < 3; ++i) front.script().dialog("Eingabe Passwort").type("pass1", "").key(ui::key::Enter);
    front.expectMessage("H9015");
    EXPECT_EQ(MAIN("", shell), 0);
    EXPECT_FALSE(shell.looped);
}

}  // namespace
}  // namespace veq
