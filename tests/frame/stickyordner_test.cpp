// A shared folder with the sticky bit that the office's group writes keeps one user from
// replacing what another made (a table packed, an index rebuilt, a printout): the start
// says so before anything is done, naming the folder and the command that sets it right,
// and ends; in the office's folders (2770, 2775) and in one everybody writes (1777) it
// goes on. Two plain users of the group meet the 3770 folder alike.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dbf/error.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "frame/alleinbetrieb.h"
#include "frame/buerogruppe.h"
#include "frame/frameactions.h"
#include "frame/stickyordner.h"
#include "frame_fixture.h"
#include "masters/customerfolder.h"
#include "os/filetools.h"
#include "os/path.h"
#include "os/workfile.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "support/filerights.h"
#include "support/officeusers.h"

namespace veq {
namespace {

class StickyFolders : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        g<Folders>().faktpfad = inst.driveFolder("FAKT");
        g<DialogState>().wnr = "H9999";
    }
    // What the start's look came to: "goes on", or the lines it showed (`told`: a message
    // is to come).
    std::string look(bool told) {
        front.clear();
        if (told) front.expectMessage("H9999");
        const bool on = ordnerOhneStickyBit();
        std::string shown;
        for (const auto& m : front.messages())
            for (const std::string& line : m.lines) shown += line + "\n";
        return on ? "goes on\n" + shown : shown;
    }
};

TEST_F(StickyFolders, TheStartSaysSoBeforeAnythingIsDoneAndEnds) {
    const std::string fakt = inst.folder("FAKT").string();
    const std::string told = "Im Ordner " + g<Folders>().faktpfad + " ist das Sticky-Bit gesetzt:\n" +
                             "dort ersetzt kein Benutzer die Dateien eines anderen (Packen, Indizes, Ausdrucke).\n" +
                             "Bitte so einstellen: chmod g+s,o-t " + os::native(g<Folders>().faktpfad) + "\n" +
                             "Programm wird beendet.\n";
    const std::string everybodyWrites =
        "goes on\nIm Ordner " + g<Folders>().faktpfad + " darf jeder schreiben (Sticky-Bit, wie /tmp):\n" +
        "dort schreibt und ersetzt jeder Benutzer nur die Tabellen und Dateien, die er selbst angelegt hat,\n" +
        "die anderen Benutzer werden abgewiesen.\n" +
        "Für mehrere Benutzer so einstellen (mit der Gruppe des Büros, chgrp): chmod 2770 " +
        os::native(g<Folders>().faktpfad) + "\n";
    const struct {
        mode_t mode;
        std::string seen;
    } folders[] = {{03770, told},          {03775, told},           {02770, "goes on\n"},
                   {02775, "goes on\n"}, {01777, everybodyWrites}, {0770, "goes on\n"}};
    for (const auto& f : folders) {
        SCOPED_TRACE(testsupport::octal(f.mode));
        ASSERT_EQ(::chmod(fakt.c_str(), f.mode), 0);
        EXPECT_EQ(look(f.seen != "goes on\n"), f.seen);
    }
}

// Every folder the program writes into is looked at: the forms (written at the
// installation), the help table, the UGL order files, the import's choice table, the
// DATANORM folder the installation makes.
TEST_F(StickyFolders, EveryFolderTheProgramWritesIsLookedAt) {
    const struct {
        const char* what;
        std::string* folder;
    } written[] = {
        {"forms", &g<PrintOptions>().rrwpfad}, {"help table", &g<Folders>().hilfenpfad},
        {"UGL files", &g<Folders>().uglpfad},  {"import choice table", &g<Folders>().impfad},
        {"DATANORM", &g<Folders>().datanormpfad},
    };
    ASSERT_EQ(::chmod(inst.folder("FAKT").string().c_str(), 02770), 0);
    for (const auto& w : written) {
        SCOPED_TRACE(w.what);
        const std::string sub = std::string("W") + std::to_string(&w - written);
        *w.folder = inst.driveFolder(sub);
        ASSERT_EQ(::chmod(inst.folder(sub).string().c_str(), 03770), 0);
        const std::string seen = look(true);
        EXPECT_EQ(seen.rfind("Im Ordner " + *w.folder + " ist das Sticky-Bit gesetzt:", 0), 0u) << seen;
        ASSERT_EQ(::chmod(inst.folder(sub).string().c_str(), 02770), 0);
    }
}

// Both users of the office meet the 3770 folder: each start says so.
TEST_F(StickyFolders, EveryUserOfTheGroupIsToldAlike) {
    if (const std::string why = testsupport::whyNoOfficeUsers(inst.root()); !why.empty()) GTEST_SKIP() << why;
    testsupport::shareWithOffice(inst.root(), 02770);
    const std::string fakt = inst.folder("FAKT").string();
    ASSERT_EQ(::chmod(fakt.c_str(), 03770), 0);
    for (const auto& user : {testsupport::kUserA, testsupport::kUserB}) {
        const std::string seen = testsupport::runAs(user, [&] { return look(true); });
        EXPECT_EQ(seen.rfind("Im Ordner " + g<Folders>().faktpfad + " ist das Sticky-Bit gesetzt:", 0), 0u) << seen;
    }
}

// A shared folder everybody writes (1777): a table one member made there under umask 022
// the other never opens to write. The start tells each member so, naming the folder and
// the command that makes it the office's, and goes on.
TEST_F(StickyFolders, AFolderEverybodyWritesIsToldToEveryMemberWithWhatHeMeetsThere) {
    if (const std::string why = testsupport::whyNoOfficeUsers(inst.root()); !why.empty()) GTEST_SKIP() << why;
    testsupport::shareWithOffice(inst.root(), 02770);
    const std::string fakt = inst.folder("FAKT").string(), table = fakt + "/KUNDEN.DBF";
    ASSERT_EQ(::chmod(fakt.c_str(), 01777), 0);
    ASSERT_EQ(testsupport::runAs(testsupport::kUserA,
                                 [&] {
                                     dbf::Table::create(table, {{"NAME", 'C', 20, 0}});
                                     return std::string("made");
                                 }),
              "made");
    EXPECT_EQ(testsupport::runAs(testsupport::kUserB,
                                 [&] {
                                     try {
                                         dbf::Workspace ws;
                                         return std::string(ws.select(1).open(table, "", dbf::OpenMode::Shared)
                                                                ? "opened"
                                                                : "not opened");
                                     } catch (const dbf::Error&) {
                                         return std::string("refused");
                                     }
                                 }),
              "refused");
    for (const auto& user : {testsupport::kUserA, testsupport::kUserB}) {
        const std::string seen = testsupport::runAs(user, [&] { return look(true); });
        EXPECT_EQ(seen.rfind("goes on\nIm Ordner " + g<Folders>().faktpfad + " darf jeder schreiben (Sticky-Bit, wie /tmp):\n"
                             "dort schreibt und ersetzt jeder Benutzer nur die Tabellen und Dateien, die er selbst angelegt hat,\n",
                             0),
                  0u)
            << seen;
    }
}

// A job's folder below a configured folder is a folder the program writes into too: a
// sticky one the group writes is told, naming it.
TEST_F(StickyFolders, AJobsFolderBelowAConfiguredFolderIsLookedAt) {
    const std::string fakt = inst.folder("FAKT").string();
    ASSERT_EQ(::chmod(fakt.c_str(), 02770), 0);
    const std::string job = fakt + "/A10000";
    std::filesystem::create_directory(job);
    ASSERT_EQ(::chmod(job.c_str(), 03770), 0);
    const std::string seen = look(true);
    EXPECT_EQ(seen.rfind("Im Ordner " + job + " ist das Sticky-Bit gesetzt:", 0), 0u) << seen;
    ASSERT_EQ(::chmod(job.c_str(), 02770), 0);
    EXPECT_EQ(look(false), "goes on\n");
    // A folder everybody writes two below a configured folder is none the program makes
    // (it makes its own folders one below, a customer's or a job's, and no year's in
    // them): it writes nothing there, and a folder of the system's or a user's own there
    // is not told.
    const std::string year = job + "/2026";
    std::filesystem::create_directory(year);
    ASSERT_EQ(::chmod(year.c_str(), 01777), 0);
    EXPECT_EQ(look(false), "goes on\n");
}

// A customer's folder below a configured folder (the office's, 2770) that everybody
// writes (1777, made by hand or copied from elsewhere): the program writes the
// customer's printouts and tables into it, and there each member replaces only what he
// made himself, the colleague's next printout over it refused. The start tells of it as
// it tells of a configured folder everybody writes, naming it.
TEST_F(StickyFolders, ACustomersFolderEverybodyWritesBelowAConfiguredFolderIsTold) {
    const std::string fakt = inst.folder("FAKT").string();
    ASSERT_EQ(::chmod(fakt.c_str(), 02770), 0);
    const std::string customer = fakt + "/K00001";
    std::filesystem::create_directory(customer);
    ASSERT_EQ(::chmod(customer.c_str(), 01777), 0);
    const std::string seen = look(true);
    EXPECT_NE(seen.find(customer), std::string::npos) << "the folder is named\n" << seen;
    EXPECT_NE(seen.find("darf jeder schreiben"), std::string::npos) << seen;
}

// Below a configured folder (2770) the folders the program makes there, one below it,
// are told where everybody writes them, with the command for each; a folder deeper down
// and a hidden one (as /tmp holds the system's) are none it makes and are not told. A
// sticky folder the group writes is told at every depth.
TEST_F(StickyFolders, TheFoldersTheProgramMakesBelowAConfiguredFolderAreToldWhereEverybodyWritesThem) {
    const std::string fakt = inst.folder("FAKT").string();
    ASSERT_EQ(::chmod(fakt.c_str(), 02770), 0);
    const std::string jederSchreibt = "darf jeder schreiben (Sticky-Bit, wie /tmp):\n";
    const struct {
        const char* folder;
        mode_t mode;
        std::string seen;
    } cases[] = {
        {"K00001", 01777, "goes on\nIm Ordner " + fakt + "/K00001 " + jederSchreibt},
        {"A10000", 01777, "goes on\nIm Ordner " + fakt + "/A10000 " + jederSchreibt},
        {"A10000/2026", 01777, "goes on\n"},
        {".X11-unix", 01777, "goes on\n"},
        {"K00001", 02770, "goes on\n"},
        {"A10000/2026", 03770, "Im Ordner " + fakt + "/A10000/2026 ist das Sticky-Bit gesetzt:\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + testsupport::octal(c.mode));
        std::filesystem::remove_all(fakt + "/K00001");
        std::filesystem::remove_all(fakt + "/A10000");
        std::filesystem::remove_all(fakt + "/.X11-unix");
        const std::string folder = fakt + "/" + c.folder;
        std::filesystem::create_directories(folder);
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        const std::string seen = look(c.seen != "goes on\n");
        EXPECT_EQ(seen.substr(0, c.seen.size()), c.seen) << seen;
        if (c.seen != "goes on\n" && c.mode == 01777) {
            EXPECT_NE(seen.find("chmod 2770 " + folder + "\n"), std::string::npos) << seen;
        }
    }
}

// The customers' folder of the firm's scheme (its main folder with its subfolder), where
// the customers' folders are made, lies outside the configured folders: the start looks
// at it, and at the customers' folders in it, as at a configured folder. The office's
// folder (2770) is accepted.
TEST_F(StickyFolders, TheCustomersFolderOfTheSchemeIsLookedAtWhereverItLies) {
    registerFrameActions(actionTable());
    Folders& f = g<Folders>();
    f.kfeldhverz = inst.driveFolder("KUNDEN");
    f.kfelduverz = "MAIL\\";
    f.kfeld1 = "persnr";
    f.kfeld2 = f.kfeld3 = f.kfeld4 = "";
    ASSERT_TRUE(folderSchemeWriter()(folderSchemeFile()));
    f.kfeld1 = "kurzname";  // as the customer entry left it
    const std::string kunden = inst.folder("KUNDEN").string(), mail = kunden + "/MAIL", customer = mail + "/K00001";
    std::filesystem::create_directories(customer);
    ASSERT_EQ(::chmod(inst.folder("FAKT").string().c_str(), 02770), 0);
    const std::string sticky = " ist das Sticky-Bit gesetzt:\n", jeder = " darf jeder schreiben (Sticky-Bit, wie /tmp):\n";
    const struct {
        std::string folder;
        mode_t mode;
        std::string seen;
    } cases[] = {
        // The main folder holds the subfolder and nothing the program makes (it may be a
        // drive's root, other people's folders beside the subfolder): with a subfolder
        // set it is not looked at.
        {kunden, 03770, "goes on\n"},
        {kunden, 01777, "goes on\n"},
        {mail, 03770, "Im Ordner " + f.kfeldhverz + "MAIL\\" + sticky},
        {mail, 01777, "goes on\nIm Ordner " + f.kfeldhverz + "MAIL\\" + jeder},
        {customer, 03770, "Im Ordner " + customer + sticky},
        {customer, 01777, "goes on\nIm Ordner " + customer + jeder},
        {customer + "/2026", 01777, "goes on\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + " " + testsupport::octal(c.mode));
        for (const std::string& d : {kunden, mail, customer}) ASSERT_EQ(::chmod(d.c_str(), 02770), 0);
        std::filesystem::create_directories(c.folder);
        ASSERT_EQ(::chmod(c.folder.c_str(), c.mode), 0);
        const std::string seen = look(c.seen != "goes on\n");
        EXPECT_EQ(seen.substr(0, c.seen.size()), c.seen) << seen;
    }
    // The scheme's variables are as they were.
    EXPECT_EQ(f.kfeld1, "kurzname");
    // Without a subfolder the customers' folders are made in the main folder: it is looked at.
    f.kfelduverz = "";
    ASSERT_TRUE(folderSchemeWriter()(folderSchemeFile()));
    ASSERT_EQ(::chmod(kunden.c_str(), 03770), 0);
    EXPECT_EQ(look(true).rfind("Im Ordner " + f.kfeldhverz + sticky, 0), 0u);
}

// Below the configured folders the start reads so many folders, the nearer first, and
// no more: where there are more it says under which it stopped looking, and goes on.
TEST_F(StickyFolders, AHugeTreeIsLookedAtUpToTheBoundAndTheStartSaysWhereItStopped) {
    const std::string fakt = inst.folder("FAKT").string();
    ASSERT_EQ(::chmod(fakt.c_str(), 02770), 0);
    for (int k = 0; k < 2001; ++k) std::filesystem::create_directories(fakt + "/K" + std::to_string(k) + "/2026");
    const std::string seen = look(true);
    EXPECT_EQ(seen.rfind("goes on\nBeim Start wurden nicht alle Ordner unter den Ordnern des Programms auf das "
                         "Sticky-Bit geprüft\n",
                         0),
              0u)
        << seen;
    EXPECT_NE(seen.find("Namen): nicht mehr die unter " + fakt + "/K"), std::string::npos) << seen;
}

// The firm's scheme lies in the program folder, which every workstation of the office
// shares; one workstation names the customers' folder by the share's network name
// ("\\NAS\KUNDEN\"), which another workstation does not reach by that name (its drives
// map no such share). That workstation's start is not ended by it: the scheme's folder
// it can't reach is none it writes into, and it starts as before.
TEST_F(StickyFolders, ACustomersFolderOnAShareThisWorkstationDoesNotMapEndsNoStart) {
    registerFrameActions(actionTable());
    Folders& f = g<Folders>();
    ASSERT_EQ(::chmod(inst.folder("FAKT").string().c_str(), 02770), 0);
    f.kfeldhverz = "\\\\NAS\\KUNDEN\\";
    f.kfelduverz = "";
    f.kfeld1 = "persnr";
    f.kfeld2 = f.kfeld3 = f.kfeld4 = "";
    ASSERT_TRUE(folderSchemeWriter()(folderSchemeFile()));
    const std::string notReached = " ist von diesem Arbeitsplatz aus nicht zu erreichen (kein Laufwerk dieses "
                                   "Arbeitsplatzes führt zu seinem Netzwerknamen):\n";
    std::string seen;
    EXPECT_NO_THROW(seen = look(true)) << "the start of this workstation";
    EXPECT_EQ(seen, "goes on\nDer Kundenordner der Ordnerstruktur \\\\NAS\\KUNDEN\\" + notReached +
                        "er wurde beim Start nicht geprüft, und von hier aus werden keine Kundenordner angelegt.\n");
    // A shared folder under the same network name is told once, as the shared folder.
    f.kdpfad = f.kfeldhverz;
    EXPECT_NO_THROW(seen = look(true));
    EXPECT_EQ(seen, "goes on\nDer Ordner \\\\NAS\\KUNDEN\\" + notReached + "er wurde beim Start nicht geprüft.\n");
    // Nor do the start's other looks at the shared folders end on it: the office's group
    // and the locks of the mounts are asked of the folders it reaches.
    front.clear();
    EXPECT_NO_THROW(bueroGruppeAmStart());
    bool goesOn = false;
    EXPECT_NO_THROW(goesOn = alleinBetrieb());
    EXPECT_TRUE(goesOn);
    alleinBetriebEnde();
    EXPECT_TRUE(front.messages().empty());
    // The folders it reaches are looked at as ever; the subfolder is named with its main
    // folder, as saved.
    f.kdpfad.clear();
    f.kfelduverz = "MAIL\\";
    ASSERT_TRUE(folderSchemeWriter()(folderSchemeFile()));
    ASSERT_EQ(::chmod(inst.folder("FAKT").string().c_str(), 03770), 0);
    front.clear();
    front.expectMessage("H9999", 2);
    EXPECT_FALSE(ordnerOhneStickyBit());
    ASSERT_EQ(front.messages().size(), 2u);
    EXPECT_EQ(front.messages()[0].lines.at(0), "Der Kundenordner der Ordnerstruktur \\\\NAS\\KUNDEN\\MAIL\\" +
                                                   notReached.substr(0, notReached.size() - 1));
    EXPECT_EQ(front.messages()[1].lines.at(0), "Im Ordner " + f.faktpfad + " ist das Sticky-Bit gesetzt:");
}

// The scheme's main folder left empty, as its dialog takes it: the customers' folders lie
// in the subfolder of the drive's root ("\KUNDEN\"). The drive's other folders are none
// the program writes into: a colleague's sticky folder there (3770) or one everybody
// writes (1777, as a system's /tmp) neither ends the start nor is told as the program's.
TEST_F(StickyFolders, TheDrivesOtherFoldersBesideTheCustomersFolderAreNotThePrograms) {
    registerFrameActions(actionTable());
    Folders& f = g<Folders>();
    ASSERT_EQ(::chmod(inst.folder("FAKT").string().c_str(), 02770), 0);
    f.kfeldhverz = "\\";
    f.kfelduverz = "KUNDEN\\";
    f.kfeld1 = "persnr";
    f.kfeld2 = f.kfeld3 = f.kfeld4 = "";
    ASSERT_TRUE(folderSchemeWriter()(folderSchemeFile()));
    ASSERT_EQ(::chmod(inst.folder("KUNDEN").string().c_str(), 02770), 0);
    for (const auto& [name, mode] : {std::pair<const char*, mode_t>{"PRIVAT", 03770}, {"tmp", 01777}}) {
        SCOPED_TRACE(std::string(name) + " " + testsupport::octal(mode));
        const std::string other = inst.folder(name).string();
        ASSERT_EQ(::chmod(other.c_str(), mode), 0);
        std::string seen;
        EXPECT_NO_THROW(seen = look(false)) << "the start told of a folder not the program's";
        EXPECT_EQ(seen, "goes on\n");
        std::filesystem::remove_all(other);
    }
}

// A folder a member makes at run time inside a folder everybody writes (1777, of the
// office's group or of root's) is one the start accepts and the other member writes in,
// under umask 022 and 077: the group's, set-group, not sticky, nothing for everybody else.
TEST_F(StickyFolders, AFolderMadeWhereEverybodyWritesIsOneTheStartAcceptsAndEveryMemberWritesIn) {
    if (const std::string why = testsupport::whyNoOfficeUsers(inst.root()); !why.empty()) GTEST_SKIP() << why;
    testsupport::shareWithOffice(inst.root(), 02770);
    const std::string fakt = inst.folder("FAKT").string(), job = fakt + "/A10000";
    for (const gid_t group : {testsupport::kOfficeGroup, gid_t(0)})
        for (const mode_t umask : {mode_t(022), mode_t(077)}) {
            SCOPED_TRACE("group " + std::to_string(group) + " umask " + testsupport::octal(umask));
            std::filesystem::remove_all(job);
            ASSERT_EQ(::chown(fakt.c_str(), 0, group), 0);
            ASSERT_EQ(::chmod(fakt.c_str(), 01777), 0);
            ASSERT_EQ(testsupport::runAs(
                          testsupport::kUserA,
                          [&] { return std::to_string(os::makeFolder(job) == os::code::kOk); }, umask),
                      "1");
            struct stat st {};
            ASSERT_EQ(::stat(job.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, mode_t(02770)) << testsupport::octal(st.st_mode & 07777);
            EXPECT_EQ(st.st_gid, testsupport::kOfficeGroup);
            // The folder everybody writes is told, the one made in it not.
            const std::string seen = testsupport::runAs(testsupport::kUserB, [&] { return look(true); });
            EXPECT_EQ(seen.rfind("goes on\nIm Ordner " + g<Folders>().faktpfad + " darf jeder schreiben", 0), 0u)
                << seen;
            EXPECT_EQ(seen.find(job), std::string::npos) << seen;
            EXPECT_EQ(testsupport::runAs(testsupport::kUserB,
                                         [&] {
                                             const int fd = os::createNewFile(job + "/RE-10000.PDF", O_WRONLY | O_CLOEXEC);
                                             if (fd < 0) return std::string("nicht geschrieben");
                                             ::close(fd);
                                             return std::string("geschrieben");
                                         }, umask),
                      "geschrieben");
        }
}

// The start tells the file tools the office's group, the master data folder's: a job's
// folder a member whose own group is another makes inside a folder of root's everybody
// writes (1777) is the office's, and the other member prints into it.
TEST_F(StickyFolders, AFolderAMemberOfAGroupOfHisOwnMakesWhereEverybodyWritesIsTheOfficesAfterTheStart) {
    if (const std::string why = testsupport::whyNoOfficeUsers(inst.root()); !why.empty()) GTEST_SKIP() << why;
    testsupport::shareWithOffice(inst.root(), 02770);
    g<Folders>().stpfad = inst.driveFolder("STAMM");
    testsupport::shareWithOffice(inst.folder("STAMM"), 02770);
    const std::string fakt = inst.folder("FAKT").string(), job = fakt + "/A10000";
    ASSERT_EQ(::chown(fakt.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(fakt.c_str(), 01777), 0);
    ASSERT_EQ(testsupport::runAs(testsupport::kUserAOfOwnGroup,
                                 [&] {
                                     bueroGruppeAmStart();
                                     return std::to_string(os::makeFolder(job) == os::code::kOk);
                                 }),
              "1");
    struct stat st {};
    ASSERT_EQ(::stat(job.c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, testsupport::kOfficeGroup);
    EXPECT_EQ(st.st_mode & 07777, mode_t(02770)) << testsupport::octal(st.st_mode & 07777);
    EXPECT_EQ(testsupport::runAs(testsupport::kUserB,
                                 [&] {
                                     const int fd = os::createNewFile(job + "/RE-10000.PDF", O_WRONLY | O_CLOEXEC);
                                     if (fd < 0) return std::string("nicht geschrieben");
                                     ::close(fd);
                                     return std::string("geschrieben");
                                 }),
              "geschrieben");
}

}  // namespace
}  // namespace veq
