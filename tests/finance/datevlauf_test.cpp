// The hand-over's journal at its edges: a journal the parser refuses, links planted at
// the names it writes, the rights its files get, a second run at the same instant, and
// a run killed after its booking-off met by a workstation whose drives map elsewhere.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <memory>

#include "data/workstation.h"
#include "datev_fixture.h"
#include "dbf/fileops.h"
#include "dbf/filelock.h"
#include "extf_checker.h"
#include "finance/uebergabelauf.h"
#include "data/arbeitsplatzkennung.h"
#include "os/drivemap.h"
#include "os/sysinfo.h"
#include "support/filerights.h"
#include "state/messages.h"
#include "support/files.h"
#include "support/officeusers.h"
#include "support/fieldpass.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

class DatevLauf : public DatevTest {
protected:
    static fs::path fakt() { return fs::path(os::native(g<Folders>().faktpfad)); }
    static fs::path journal() { return fakt() / "datevlauf.txt"; }
    // The folder another workstation's drive D lies in.
    fs::path anders() const { return inst.root() / "anderer_arbeitsplatz"; }
    // This process as that other workstation, its drive D made.
    void andererArbeitsplatz() const {
        fs::create_directories(anders());
        os::DriveMap map = os::drives();
        map.mapDrive('D', anders().string());
        os::setDrives(map);
        os::forgetListings();
    }
    // This process as a workstation of its own: its own folder (where its id is kept),
    // its computer name and its drive map what they were.
    void eigenerOrdner(const std::string& name) const {
        const fs::path platte = inst.root() / name;
        fs::create_directories(platte / "VEQ");
        os::DriveMap map = os::drives();
        map.mapDrive('L', platte.string());
        os::setDrives(map);
        os::forgetListings();
        g<Folders>().localpfad = "L:\\VEQ\\";
    }
    static std::string kennung() { return testsupport::readFile(os::native(g<Folders>().localpfad + "ARBPLATZ.ID")); }
    // A run in a workstation of its own killed as its opos.txt is about to go in place:
    // whether it ended there.
    bool vorDerDateiGetoetet(const Antworten& a) {
        return imKind(
            [&] {
                dbf::testing::beforeReplace = [](const std::string& ziel) {
                    if (ziel.size() >= 8 && ziel.compare(ziel.size() - 8, 8, "opos.txt") == 0) ::kill(::getpid(), SIGKILL);
                };
                if (datopen("S")) lauf(a);
            },
            true);
    }
    // A run in a workstation of its own killed right after its marks, before its files
    // went in place: its rows "J", its work file beside the place.
    void nachDenMarkenGetoetet(const Antworten& a) {
        ASSERT_TRUE(vorDerDateiGetoetet(a));
        ASSERT_NE(marks().find("JJ"), std::string::npos);
    }
    // Every message line shown so far (from the `ab`th window seen on), one a line.
    std::string told(std::size_t ab = 0) const {
        std::string s;
        for (std::size_t i = ab; i < script.record().size(); ++i)
            if (script.record()[i].kind == ui::headless::SeenKind::Message)
                for (const std::string& l : script.record()[i].lines) s += l + "\n";
        return s;
    }
    // A journal's lines, each with its line end.
    static std::vector<std::string> zeilenVon(const std::string& text) {
        std::vector<std::string> out;
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t eol = text.find('\n', pos);
            out.push_back(text.substr(pos, eol == std::string::npos ? std::string::npos : eol + 1 - pos));
            pos = eol == std::string::npos ? text.size() : eol + 1;
        }
        return out;
    }
    // `body` in a child process (a workstation of its own), after the tables here are
    // closed; answers whether it ended by itself without a failed check.
    static bool imKind(const std::function<void()>& body, bool getoetet = false) {
        dbf::workspace().closeAll();
        const pid_t pid = ::fork();
        if (pid == 0) {
            body();
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(datopen("S"));
        if (getoetet) return WIFSIGNALED(status);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

// A journal the parser refuses is kept aside under a name that says so, told at once,
// and the run goes on: what it still names whole is settled first (the rows the damaged
// run marked are offered again), the work file it named is not put in place, and each
// booking reaches the new file once.
TEST_F(DatevLauf, ADamagedJournalIsKeptAsideAndTheRunGoesOn) {
    buchungen({{"R1", tag(2026, 3, 5), 100, 19, "AR", "X"}, {"R2", tag(2026, 3, 6), 200}});
    const std::string kopf = "Übergabe an DATEV am Arbeitsplatz " + os::computerName() + " (x), seit 01.03.2026\nPLATZ " +
                             os::computerName() + "\nDATEI 5 1 " + os::native("C:\\DATEV\\opos.txt") +
                             "\tC:\\DATEV\\opos.txt\nZEILE 1\n";
    const struct {
        const char* fall;
        std::string text, grund;
        bool geborgen = true;  // row 1 is still named: its run is told as dropped
        bool sofort = true;    // told when the journal is read, before the parameters
    } faelle[] = {
        {"a row that is no number", kopf + "ZEILE abc\nENDE\n", "Zeile 5 \"ZEILE abc\": keine Satznummer"},
        {"a row past 2^64", kopf + "ZEILE 18446744073709551616\nENDE\n", "keine Satznummer"},
        {"a row past 2^32", kopf + "ZEILE 4294967296\nENDE\n", "keine Satznummer"},
        {"a cut last line", kopf + "ZEILE ", "die letzte Zeile ist abgeschnitten"},
        {"a journal without its end", kopf, "das Ende fehlt"},
        {"a line after its end", kopf + "ENDE\nZEILE 2\n", "Zeile 6 \"ZEILE 2\" nach dem Ende"},
        {"a row beyond the table", kopf + "ZEILE 99\nENDE\n", "Satz 99 jenseits der 2 Sätze von DEBIT", true, false},
        {"a file line without its name", "x\nPLATZ a\nDATEI 5 1\nENDE\n", "keine Datei", false},
        {"an unknown line", "x\nZEILEN 1\nENDE\n", "unbekannt", false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        fs::remove(os::native("C:\\DATEV\\opos.txt"));
        for (const auto& e : fs::directory_iterator(fakt()))
            if (e.path().filename().string().rfind("datevlauf.beschaedigt", 0) == 0) fs::remove(e.path());
        {
            dbf::Workspace eigener;
            dbf::WorkArea& d = eigener.select(1);
            ASSERT_TRUE(d.open(os::native(g<Folders>().faktpfad + "DEBIT.DBF"), "DEBIT", dbf::OpenMode::Shared));
            for (long r : {1L, 2L}) {
                d.goTo(r);
                ASSERT_TRUE(d.lockRecord());
                d.fieldPut(testsupport::fieldPass(), "ERL", xb::Value(std::string(r == 1 ? "X" : " ")));
                d.unlock();
            }
        }
        fs::create_directories(os::native("C:\\DATEV\\"));
        testsupport::writeFile(os::native("C:\\DATEV\\opos.neu"), "fremd");
        testsupport::writeFile(journal(), f.text);
        const ui::headless::MessageExpectation* schaden = nullptr;
        if (f.sofort) schaden = &script.message("H3160");
        parameter({});
        if (!f.sofort) schaden = &script.message("H3160");
        const ui::headless::MessageExpectation* verworfen = f.geborgen ? &script.message("H3160") : nullptr;
        review({});
        datei();
        schluss({});
        callAction("datevaus");
        script.verify();
        const auto& m = *schaden;
        ASSERT_GE(m.lines().size(), 4u);
        EXPECT_EQ(m.lines().at(1).rfind("Das Protokoll der letzten Übergabe " + g<Folders>().faktpfad +
                                            "datevlauf.txt ist beschädigt (",
                                        0),
                  0u)
            << m.lines().at(1);
        EXPECT_NE(m.lines().at(1).find(f.grund), std::string::npos) << m.lines().at(1);
        EXPECT_EQ(m.lines().at(2).rfind("und liegt jetzt als " + g<Folders>().faktpfad + "datevlauf.beschaedigt.txt daneben", 0),
                  0u)
            << m.lines().at(2);
        if (verworfen) {
            ASSERT_GE(verworfen->lines().size(), 4u);
            EXPECT_EQ(verworfen->lines().at(3), "ihre 1 Buchungen werden erneut angeboten");
        }
        // What it named is kept: its last entry (a journal found whole first, then
        // refused, is kept as this run wrote it again).
        const std::string beiseite = testsupport::readFile(fakt() / "datevlauf.beschaedigt.txt");
        const std::string eintraege = f.text.substr(0, f.text.rfind("ENDE\n") + 5 == f.text.size() ? f.text.size() - 5 : f.text.size());
        EXPECT_NE(beiseite.find(eintraege.substr(eintraege.size() > 15 ? eintraege.size() - 15 : 0)), std::string::npos)
            << "what it named is kept: " << beiseite;
        EXPECT_EQ(marks(), "JJ");
        const std::string datei = file("C:\\DATEV\\opos.txt");
        EXPECT_NE(datei, "fremd");
        EXPECT_EQ(extfcheck::sums({datei}), (std::map<std::string, long long>{{"R1", 10000}, {"R2", 20000}}));
        EXPECT_EQ(testsupport::readFile(journal()).find("ZEILE"), std::string::npos) << testsupport::readFile(journal());
    }
}

// A link another user planted at a name the run writes in the invoicing folder, to a
// colleague's file or dangling: the colleague's file stays as it was, nothing is made
// outside the folder, and the name holds a file of the run's own, no link.
TEST_F(DatevLauf, ALinkPlantedAtTheJournalsNamesIsNeverWrittenThrough) {
    buchungen({{"R1", tag(2026, 3, 5), 100}});
    const fs::path kollege = inst.root() / "kollege";
    fs::create_directories(kollege);
    script.tolerateMessages("H3160");  // the link at the journal's name, kept aside
    int nr = 1;
    for (const char* name : {"datevlauf.txt", "datevlauf.neu", "datevlauf.lck"}) {
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(name) + (dangling ? ", dangling" : ", to a colleague's file"));
            const fs::path fremd = kollege / "fremd.txt";
            fs::remove(fremd);
            if (!dangling) testsupport::writeFile(fremd, "des Kollegen\n");
            fs::remove(fakt() / name);
            fs::create_symlink(fremd, fakt() / name);
            buchungen({{"R" + std::to_string(++nr), tag(2026, 3, 7), 10}});
            lauf();
            EXPECT_EQ(marks().find_first_not_of('J'), std::string::npos) << marks();
            if (dangling) EXPECT_FALSE(fs::exists(fs::symlink_status(fremd))) << "made outside the folder";
            else EXPECT_EQ(testsupport::readFile(fremd), "des Kollegen\n");
            EXPECT_FALSE(fs::is_symlink(fakt() / name));
            EXPECT_FALSE(fs::is_symlink(journal()));
            EXPECT_NE(testsupport::readFile(journal()).find("Übergabe an DATEV"), std::string::npos);
        }
    }
}

// The journal and the lock file get the invoicing folder's access rights, whatever the
// umask or an earlier journal had: no more readers or writers than the folder has, and
// the office's group writes them.
TEST_F(DatevLauf, TheJournalsFilesGetTheFoldersRights) {
    buchungen({{"R1", tag(2026, 3, 5), 100}});
    struct stat ordner;
    ASSERT_EQ(::stat(fakt().c_str(), &ordner), 0);
    testsupport::writeFile(journal(), "Übergabe an DATEV am Arbeitsplatz alt (x), seit 01.03.2026\n");
    ::chmod(journal().c_str(), 0666);
    const mode_t war = ::umask(022);
    ::chmod(fakt().c_str(), 0770);
    lauf();
    ::chmod(fakt().c_str(), ordner.st_mode & 07777);
    ::umask(war);
    for (const char* name : {"datevlauf.txt", "datevlauf.lck"}) {
        SCOPED_TRACE(name);
        struct stat st;
        ASSERT_EQ(::lstat((fakt() / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0660u);
    }
}

// A second run started while the first has its lock but not yet its line in the journal
// waits for the line and names the run that holds the hand-over.
TEST_F(DatevLauf, ASecondRunAtTheSameInstantNamesTheOneThatRuns) {
    buchungen({{"R1", tag(2026, 3, 5), 100}});
    int hoch[2], runter[2];
    ASSERT_EQ(::pipe(hoch), 0);
    ASSERT_EQ(::pipe(runter), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(hoch[0]);
        ::close(runter[1]);
        static int meldet;
        meldet = hoch[1];
        // At its first write the run holds the lock: told, then it takes its time.
        dbf::testing::beforeWrite = [] {
            if (meldet < 0) return;
            (void)!::write(meldet, "L", 1);
            meldet = -1;
            ::usleep(500 * 1000);
        };
        UebergabeLauf l("Übergabe an DATEV-Online");
        dbf::testing::beforeWrite = nullptr;
        char c;
        (void)!::read(runter[0], &c, 1);
        ::_exit(0);
    }
    ::close(hoch[1]);
    ::close(runter[0]);
    char c = 0;
    const bool gemeldet = ::read(hoch[0], &c, 1) == 1;
    ::close(hoch[0]);
    if (!gemeldet) {
        ::close(runter[1]);
        ::waitpid(pid, nullptr, 0);
        FAIL() << "the other run took no lock";
    }
    auto& m = script.message("H3160");
    callAction("datevaus");
    script.verify();
    ::close(runter[1]);
    ::waitpid(pid, nullptr, 0);
    ASSERT_EQ(m.lines().size(), 4u);
    EXPECT_EQ(m.lines().at(2).rfind("Übergabe an DATEV-Online am Arbeitsplatz " + os::computerName() + " (", 0), 0u)
        << m.lines().at(2);
    EXPECT_EQ(marks(), ".");
}

// A run killed after its booking-off, before its files were put in place: another
// workstation, whose drive D: maps elsewhere, leaves the journal as it is at each of the
// three hand-overs, says whose it is, where the bookings are and what to do, and names no
// file they are not in; the
// workstation that wrote the files then puts them in place, each booking once.
TEST_F(DatevLauf, ARunKilledAfterItsBookingOffIsSettledOnlyWhereItsFilesAre) {
    buchungen({{"R1", tag(2026, 3, 5), 100}, {"R2", tag(2026, 3, 6), 200}});
    Antworten a;
    a.lwziel = "D:\\DATEV\\";
    const fs::path hier = os::native("D:\\DATEV\\");
    ASSERT_TRUE(vorDerDateiGetoetet(a));
    ASSERT_EQ(marks(), "JJ");
    ASSERT_TRUE(fs::exists(hier / "opos.neu"));
    ASSERT_FALSE(fs::exists(hier / "opos.txt"));
    const std::string hinterlassen = testsupport::readFile(journal());

    EXPECT_TRUE(imKind([&] {
        andererArbeitsplatz();
        if (!datopen("S")) return;
        for (const char* action : {"datevaus", "datevonaus", "oposaus"}) {
            SCOPED_TRACE(action);
            if (std::string(action) == "oposaus") {
                script.dialog("H3160").type("lwziel", "C").press("OK");
            } else {
                Antworten b = a;
                b.online = std::string(action) == "datevonaus";
                parameter(b);
            }
            auto& m = script.message("H3160");
            callAction(action);
            script.verify();
            const std::string platz = os::computerName();
            ASSERT_EQ(m.lines().size(), 5u) << told();
            EXPECT_EQ(m.lines().at(1), "Eine Übergabe am Arbeitsplatz " + platz + " wurde nach dem Ausbuchen unterbrochen:");
            EXPECT_EQ(m.lines().at(2).rfind("ihre 2 Buchungen stehen dort in D:\\DATEV\\opos.neu", 0), 0u)
                << m.lines().at(2);
            EXPECT_EQ(m.lines().at(3).rfind("Bitte die Übergabe am Arbeitsplatz " + platz + " aufrufen", 0), 0u);
        }
        EXPECT_EQ(told().find("stehen in"), std::string::npos) << told();
    }));
    EXPECT_EQ(marks(), "JJ");
    EXPECT_FALSE(fs::exists(anders() / "DATEV" / "opos.txt"));
    EXPECT_TRUE(fs::exists(hier / "opos.neu")) << "the work file stays for its workstation";
    EXPECT_NE(testsupport::readFile(journal()).find("DATEI "), std::string::npos) << "the journal is left for its workstation";

    parameter(a);
    auto& m = script.message("H3160");
    review(a);
    script.message("H3161");
    callAction("datevaus");
    script.verify();
    ASSERT_GE(m.lines().size(), 3u);
    EXPECT_EQ(m.lines().at(2).rfind("ihre 2 Buchungen stehen in D:\\DATEV\\opos.txt", 0), 0u) << m.lines().at(2);
    EXPECT_FALSE(fs::exists(hier / "opos.neu"));
    const std::string datei = file("D:\\DATEV\\opos.txt");
    EXPECT_EQ(extfcheck::sums({datei}), (std::map<std::string, long long>{{"R1", 10000}, {"R2", 20000}}));
    EXPECT_EQ(testsupport::readFile(journal()).find("DATEI "), std::string::npos);
    EXPECT_NE(hinterlassen.find("PLATZ " + os::computerName()), std::string::npos) << hinterlassen;
}

// A run killed before its booking-off counted, met by another workstation: the run is
// dropped there, told with the workstation that ran it, and its rows go in that
// workstation's own file, each once.
TEST_F(DatevLauf, ARunKilledBeforeItsBookingOffIsDroppedAtAnotherWorkstation) {
    buchungen({{"R1", tag(2026, 3, 5), 100}, {"R2", tag(2026, 3, 6), 200}});
    Antworten a;
    a.lwziel = "D:\\DATEV\\";
    ASSERT_TRUE(imKind(
        [&] {
            // The journal's fourth write is the one made safe before the marks: killed there.
            static int geschrieben;
            geschrieben = 0;
            dbf::testing::beforeReplace = [](const std::string& ziel) {
                if (ziel.find("datevlauf.txt") != std::string::npos && ++geschrieben == 4) ::kill(::getpid(), SIGKILL);
            };
            if (datopen("S")) lauf(a);
        },
        true));
    ASSERT_EQ(marks(), "XX");
    EXPECT_TRUE(imKind([&] {
        andererArbeitsplatz();
        if (!datopen("S")) return;
        parameter(a);
        auto& m = script.message("H3160");
        review(a);
        datei();
        schluss(a);
        callAction("datevaus");
        script.verify();
        ASSERT_GE(m.lines().size(), 4u);
        EXPECT_EQ(m.lines().at(1), "Eine Übergabe am Arbeitsplatz " + os::computerName() +
                                       " wurde vor ihrem Ende unterbrochen und ist verworfen:");
        EXPECT_EQ(m.lines().at(3), "ihre 2 Buchungen werden erneut angeboten");
    }));
    EXPECT_EQ(marks(), "JJ");
    EXPECT_FALSE(fs::exists(os::native("D:\\DATEV\\opos.txt")));
    EXPECT_EQ(extfcheck::sums({testsupport::readFile(anders() / "DATEV" / "opos.txt")}),
              (std::map<std::string, long long>{{"R1", 10000}, {"R2", 20000}}));
}

// Killed after the files were put in place, before the journal let them go: the next run
// finds them where they belong and says so; a file neither beside nor in its place is
// told as missing, never as holding the bookings.
TEST_F(DatevLauf, FilesPutInPlaceBeforeTheKillAreToldAndAMissingOneIsNot) {
    buchungen({{"R1", tag(2026, 3, 5), 100}});
    for (const bool verloren : {false, true}) {
        SCOPED_TRACE(verloren ? "the file lost" : "the file in place");
        ASSERT_TRUE(imKind(
            [&] {
                // Killed at the journal's last write, after every file went in place.
                static int nach;
                nach = 0;
                dbf::testing::beforeReplace = [](const std::string& ziel) {
                    if (ziel.find("opos.txt") != std::string::npos) ++nach;
                    else if (nach == 2 && ziel.find("datevlauf.txt") != std::string::npos) ::kill(::getpid(), SIGKILL);
                };
                if (datopen("S")) lauf();
            },
            true));
        ASSERT_EQ(marks().back(), 'J');
        const std::string erste = file("C:\\DATEV\\opos.txt");
        if (verloren) fs::remove(os::native("C:\\DATEV\\opos.txt"));
        parameter({});
        auto& m = script.message("H3160");
        review({});
        script.message("H3161");
        callAction("datevaus");
        script.verify();
        ASSERT_GE(m.lines().size(), 3u);
        std::string gesagt;
        for (const std::string& l : m.lines()) gesagt += l + "\n";
        if (verloren) {
            EXPECT_EQ(gesagt.find("stehen in C:\\DATEV\\opos.txt"), std::string::npos) << gesagt;
            EXPECT_NE(gesagt.find("die Datei C:\\DATEV\\opos.txt fehlt"), std::string::npos) << gesagt;
        } else {
            EXPECT_EQ(m.lines().at(2).rfind("ihre 1 Buchungen stehen in C:\\DATEV\\opos.txt", 0), 0u) << m.lines().at(2);
            EXPECT_EQ(file("C:\\DATEV\\opos.txt"), erste);
        }
        buchungen({{"R" + std::to_string(marks().size() + 1), tag(2026, 3, 6), 50}});
    }
}

// A damaged journal of a run killed after its marks, before its file went in place:
// told at once when the journal is read, also where the run is then left at its
// parameters; what it still names is settled by the run that reaches its selection: the
// work file put in place, each booking once, none lost.
TEST_F(DatevLauf, ADamagedJournalOfARunKilledAfterItsMarksLosesNoBooking) {
    const struct {
        const char* fall;
        std::function<std::string(const std::string&)> schaden;
    } faelle[] = {
        {"a cut last line", [](const std::string& j) { return j.substr(0, j.size() - 3); }},
        {"a bad row", [](const std::string& j) { return j.substr(0, j.rfind("ENDE\n")) + "ZEILE x\nENDE\n"; }},
    };
    enum Erster { Keiner, Verlassen, Gesperrt, Getoetet };  // a first run that meets the damage first
    int nr = 0;
    for (const auto& f : faelle)
        for (const Erster erster : {Keiner, Verlassen, Gesperrt, Getoetet}) {
            SCOPED_TRACE(std::string(f.fall) + (erster == Verlassen  ? ", a first run left at its parameters"
                                                : erster == Gesperrt ? ", a first run ended by DEBIT held elsewhere"
                                                : erster == Getoetet ? ", a first run killed as it writes its journal anew"
                                                                     : ""));
            const bool verlassen = erster == Verlassen;
            const std::string a = "A" + std::to_string(++nr), b = "B" + std::to_string(nr);
            buchungen({{a, tag(2026, 3, 5), 100}, {b, tag(2026, 3, 6), 200}});
            fs::remove(os::native("C:\\DATEV\\opos.txt"));
            nachDenMarkenGetoetet({});
            ASSERT_TRUE(fs::exists(os::native("C:\\DATEV\\opos.neu")));
            testsupport::writeFile(journal(), f.schaden(testsupport::readFile(journal())));
            if (erster == Getoetet) {
                ASSERT_TRUE(imKind(
                    [&] {
                        dbf::testing::beforeReplace = [](const std::string& ziel) {
                            if (ziel.find("datevlauf.txt") != std::string::npos) ::kill(::getpid(), SIGKILL);
                        };
                        if (datopen("S")) callAction("datevaus");
                    },
                    true));
                EXPECT_TRUE(fs::exists(fakt() / "datevlauf.beschaedigt.txt"));
            }
            auto& schaden = script.message("H3160");
            if (verlassen) {
                script.dialog("H3160").key(ui::key::Esc);
                callAction("datevaus");
                script.verify();
                EXPECT_NE(testsupport::readFile(journal()).find("ZEILE"), std::string::npos)
                    << "what it names waits for the next run";
            }
            if (erster == Gesperrt) {
                dbf::workspace().area(area::DEBIT).close();
                OtherWorkstation other(
                    OtherWorkstation::opens(os::native(g<Folders>().faktpfad + "DEBIT.DBF"), dbf::OpenMode::Exclusive));
                ASSERT_TRUE(other.held());
                parameter({});
                gesperrtAufgegeben();
                auto& gesperrt = script.message("H3161");
                callAction("datevaus");
                script.verify();
                EXPECT_NE(gesperrt.lines().at(1).find("DEBIT.DBF fehlt oder ist gesperrt"), std::string::npos);
                EXPECT_NE(testsupport::readFile(journal()).find("ZEILE"), std::string::npos)
                    << "what it names waits for the next run";
            }
            parameter({});
            auto& m = script.message("H3160");
            review({});
            script.message("H3161");
            callAction("datevaus");
            script.verify();
            ASSERT_GE(schaden.lines().size(), 4u);
            EXPECT_NE(schaden.lines().at(1).find("ist beschädigt"), std::string::npos) << schaden.lines().at(1);
            ASSERT_GE(m.lines().size(), 3u);
            EXPECT_EQ(m.lines().at(2).rfind("ihre 2 Buchungen stehen in C:\\DATEV\\opos.txt", 0), 0u) << m.lines().at(2);
            EXPECT_EQ(extfcheck::sums({file("C:\\DATEV\\opos.txt")}),
                      (std::map<std::string, long long>{{a, 10000}, {b, 20000}}));
            EXPECT_FALSE(fs::exists(os::native("C:\\DATEV\\opos.neu")));
            EXPECT_EQ(marks().find_first_not_of('J'), std::string::npos) << marks();
            EXPECT_EQ(testsupport::readFile(journal()).find("ZEILE"), std::string::npos);
        }
}

// A damaged journal whose file lines are lost, of a run killed after its marks: where
// its bookings went can't be told, so they are named with their documents for the
// accountant, never offered a second time.
TEST_F(DatevLauf, ADamagedJournalWithoutItsFilesNamesItsBookedOffDocuments) {
    buchungen({{"R1", tag(2026, 3, 5), 100}, {"R2", tag(2026, 3, 6), 200}});
    nachDenMarkenGetoetet({});
    std::string j = testsupport::readFile(journal());
    for (std::size_t p = j.find("\nDATEI "); p != std::string::npos; p = j.find("\nDATEI ", p + 1)) j.replace(p, 7, "\nDATEI x");
    testsupport::writeFile(journal(), j);
    script.message("H3160");
    parameter({});
    auto& m = script.message("H3160");
    review({});
    script.message("H3161");
    callAction("datevaus");
    script.verify();
    ASSERT_GE(m.lines().size(), 4u);
    EXPECT_EQ(m.lines().at(2), "ihre 2 Buchungen sind ausgebucht (Beleg R1, R2);");
    EXPECT_EQ(m.lines().at(3), "bitte mit der Buchhaltung abgleichen");
    EXPECT_EQ(marks(), "JJ");
    EXPECT_EQ(testsupport::readFile(journal()).find("ZEILE"), std::string::npos);
}

// A workstation cloned from another (the same computer name and drive map, its own disk)
// meets the other's run killed after its marks: it is not its own (another id), its work
// file is not on this disk, so the journal is left as it is, told; the workstation that wrote it
// then puts its file in place, each booking once.
TEST_F(DatevLauf, AClonedWorkstationLeavesTheRunOfTheOther) {
    buchungen({{"R1", tag(2026, 3, 5), 100}, {"R2", tag(2026, 3, 6), 200}});
    Antworten a;
    a.lwziel = "D:\\DATEV\\";
    const std::string meine = kennung();
    ASSERT_EQ(meine.size(), 33u) << "the installation made this workstation's id";
    nachDenMarkenGetoetet(a);
    // The clone's own disk under the same drive map: D:\DATEV\ there lacks the work file.
    const fs::path arbeit = os::native("D:\\DATEV\\opos.neu"), beiA = inst.root() / "opos.neu der Platte von A";
    fs::rename(arbeit, beiA);
    EXPECT_TRUE(imKind([&] {
        eigenerOrdner("klon");
        if (!datopen("S")) return;
        Antworten b = a;
        parameter(b);
        auto& m = script.message("H3160");
        callAction("datevaus");
        script.verify();
        EXPECT_NE(kennung(), meine) << "an id of its own, made at its first need";
        EXPECT_EQ(kennung().size(), 33u);
        ASSERT_GE(m.lines().size(), 3u);
        EXPECT_EQ(m.lines().at(1), "Eine Übergabe am Arbeitsplatz " + os::computerName() +
                                       " wurde nach dem Ausbuchen unterbrochen:");
    }));
    fs::rename(beiA, arbeit);
    EXPECT_NE(testsupport::readFile(journal()).find("DATEI "), std::string::npos) << "the journal is left for its workstation";
    EXPECT_EQ(kennung(), meine);
    parameter(a);
    auto& m = script.message("H3160");
    review(a);
    script.message("H3161");
    callAction("datevaus");
    script.verify();
    ASSERT_GE(m.lines().size(), 3u);
    EXPECT_EQ(m.lines().at(2).rfind("ihre 2 Buchungen stehen in D:\\DATEV\\opos.txt", 0), 0u) << m.lines().at(2);
    EXPECT_EQ(extfcheck::sums({file("D:\\DATEV\\opos.txt")}), (std::map<std::string, long long>{{"R1", 10000}, {"R2", 20000}}));
}

// A run cut after its file went in place, met at another workstation that reaches the
// same share under another mount: decided from the file it sees there, the run is told
// as done, its bookings in the file, and the next run goes on.
TEST_F(DatevLauf, ARunCutAfterItsFileWentInPlaceIsToldAsDoneAtAnotherWorkstation) {
    buchungen({{"R1", tag(2026, 3, 5), 100}});
    const fs::path share = inst.root() / "server";
    fs::create_directories(share / "DATEV");
    os::DriveMap map = os::drives();
    map.mapDrive('F', share.string());
    os::setDrives(map);
    os::forgetListings();
    Antworten a;
    a.lwziel = "F:\\DATEV\\";
    ASSERT_TRUE(imKind(
        [&] {
            // Killed at the journal's last write, after the file went in place.
            static int nach;
            nach = 0;
            dbf::testing::beforeReplace = [](const std::string& ziel) {
                if (ziel.find("opos.txt") != std::string::npos) ++nach;
                else if (nach > 0 && ziel.find("datevlauf.txt") != std::string::npos) ::kill(::getpid(), SIGKILL);
            };
            if (datopen("S")) lauf(a);
        },
        true));
    ASSERT_EQ(marks(), "J");
    ASSERT_NE(testsupport::readFile(journal()).find("DATEI "), std::string::npos);
    const std::string erste = file("F:\\DATEV\\opos.txt");
    ASSERT_FALSE(erste.empty());
    EXPECT_TRUE(imKind([&] {
        eigenerOrdner("zweiter");
        const fs::path mount = inst.root() / "mnt_server";
        fs::create_directory_symlink(share, mount);
        os::DriveMap anders = os::drives();
        anders.mapDrive('F', mount.string());
        os::setDrives(anders);
        os::forgetListings();
        if (!datopen("S")) return;
        parameter(a);
        auto& m = script.message("H3160");
        review(a);
        script.message("H3161");
        callAction("datevaus");
        script.verify();
        std::string gesagt;
        for (const std::string& l : m.lines()) gesagt += l + "\n";
        EXPECT_NE(gesagt.find("ist jetzt abgeschlossen"), std::string::npos) << gesagt;
        EXPECT_NE(gesagt.find("ihre 1 Buchungen stehen in F:\\DATEV\\opos.txt"), std::string::npos) << gesagt;
        EXPECT_EQ(gesagt.find("noch nicht"), std::string::npos) << gesagt;
    }));
    EXPECT_EQ(testsupport::readFile(journal()).find("DATEI "), std::string::npos) << "settled";
    EXPECT_EQ(file("F:\\DATEV\\opos.txt"), erste);
}

// The workstation's id where a kill or someone else left its file: empty (killed before
// its write), cut, a link to a colleague's file. The run makes a whole id anew, the
// colleague's file stays as it was, and the run goes through.
TEST_F(DatevLauf, AnIdFileLeftEmptyCutOrLinkedIsMadeAnew) {
    const fs::path id = os::native(g<Folders>().localpfad + "ARBPLATZ.ID");
    const fs::path kollege = inst.root() / "kollege.txt";
    const struct {
        const char* fall;
        std::function<void()> hinterlassen;
    } faelle[] = {
        {"empty", [&] { testsupport::writeFile(id, ""); }},
        {"cut", [&] { testsupport::writeFile(id, "0123456789abcdef"); }},
        {"a link", [&] {
             testsupport::writeFile(kollege, "des Kollegen\n");
             fs::create_symlink(kollege, id);
         }},
    };
    int nr = 0;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        fs::remove(id);
        f.hinterlassen();
        buchungen({{"R" + std::to_string(++nr), tag(2026, 3, 5), 10}});
        lauf();
        EXPECT_EQ(marks().find_first_not_of('J'), std::string::npos) << marks();
        EXPECT_FALSE(fs::is_symlink(id));
        const std::string k = testsupport::readFile(id);
        ASSERT_EQ(k.size(), 33u) << k;
        EXPECT_EQ(k.find_first_not_of("0123456789abcdef"), 32u);
        if (fs::exists(kollege)) {
            EXPECT_EQ(testsupport::readFile(kollege), "des Kollegen\n");
        }
    }
}

// Any one line of the journal of a run killed between its marks and its file damaged:
// one byte changed (in the rows, a file's path, the workstation's name or id), the line
// lost or written twice, or the journal cut inside a line or at a line's end. The
// damage is told, nothing blocks the hand-over, and where one line alone is damaged
// (or the cut leaves the first copy whole) the work file is put in place: each booking
// stands in the file once. A cut in the first copy keeps what stands before it, told.
TEST_F(DatevLauf, AnyOneLineOfAJournalDamagedLosesNoBooking) {
    buchungen({{"R1", tag(2026, 3, 5), 100}, {"R2", tag(2026, 3, 6), 200}});
    nachDenMarkenGetoetet({});
    const std::string gesund = testsupport::readFile(journal());
    const fs::path neu = os::native("C:\\DATEV\\opos.neu"), ziel = os::native("C:\\DATEV\\opos.txt");
    const std::string arbeit = testsupport::readFile(neu);
    ASSERT_FALSE(fs::exists(ziel));
    const std::vector<std::string> zeilen = zeilenVon(gesund);
    // The line that closes the first copy: a cut after it leaves that copy whole.
    std::size_t ersteEnde = 0;
    while (ersteEnde < zeilen.size() && zeilen[ersteEnde].rfind("ENDE", 0) != 0) ++ersteEnde;
    ASSERT_LT(ersteEnde + 1, zeilen.size()) << gesund;
    const auto ohne = [&](std::size_t i, const std::string& statt) {
        std::string t;
        for (std::size_t j = 0; j < zeilen.size(); ++j) t += j == i ? statt : zeilen[j];
        return t;
    };
    const auto bis = [&](std::size_t i, std::size_t dazu) {
        std::string t;
        for (std::size_t j = 0; j < i; ++j) t += zeilen[j];
        return t + zeilen[i].substr(0, dazu);
    };
    struct Fall {
        std::string name, text;
        bool ganz;     // the work file must be put in place
        bool gesagt;   // the damage must be told
    };
    std::vector<Fall> faelle;
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        const std::string& z = zeilen[i];
        std::string geaendert = z;
        char& c = geaendert[geaendert.size() / 2];
        c = c == 'x' ? 'y' : 'x';
        const std::string nr = "line " + std::to_string(i + 1) + " ";
        // The first line only says what ran: a byte changed there changes nothing else.
        faelle.push_back({nr + "one byte changed", ohne(i, geaendert), true, i > 0});
        faelle.push_back({nr + "lost", ohne(i, ""), true, true});
        faelle.push_back({nr + "twice", ohne(i, z + z), true, true});
        faelle.push_back({nr + "cut inside", bis(i, z.size() / 2), i > ersteEnde, true});
        if (i + 1 < zeilen.size()) faelle.push_back({nr + "cut after it", bis(i + 1, 0), i >= ersteEnde, true});
    }
    // Beyond one line: the workstation's name or id damaged in both copies. Whose run it
    // was can't be told; it is settled here, never left to block every run.
    for (const char* art : {"PLATZ ", "KENNUNG "}) {
        std::string t;
        for (std::string z : zeilen) {
            if (z.rfind(art, 0) == 0) z[z.size() - 2] = z[z.size() - 2] == 'x' ? 'y' : 'x';
            t += z;
        }
        faelle.push_back({std::string(art) + "damaged in both copies", t, true, true});
    }
    script.tolerateMessages("H3160");
    // The tolerated messages are shown for no time: the many cases, not a user, read them.
    const double gezeigt = g<Messages>().wz;
    g<Messages>().wz = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name + ":\n" + f.text);
        fs::remove(ziel);
        testsupport::writeFile(neu, arbeit);
        for (const auto& e : fs::directory_iterator(fakt()))
            if (e.path().filename().string().rfind("datevlauf.beschaedigt", 0) == 0) fs::remove(e.path());
        testsupport::writeFile(journal(), f.text);
        const std::size_t ab = script.record().size();
        parameter({});
        review({});
        script.message("H3161");  // nothing new to hand over
        callAction("datevaus");
        script.verify();
        const std::string gesagt = told(ab);
        EXPECT_EQ(gesagt.find("Bis dahin geht hier keine Übergabe"), std::string::npos) << gesagt;
        if (f.gesagt) {
            EXPECT_NE(gesagt.find("ist beschädigt"), std::string::npos) << gesagt;
        }
        if (f.ganz) {
            EXPECT_EQ(testsupport::readFile(ziel), arbeit) << gesagt;
            EXPECT_FALSE(fs::exists(neu));
            EXPECT_NE(gesagt.find("ihre 2 Buchungen stehen in C:\\DATEV\\opos.txt"), std::string::npos) << gesagt;
            EXPECT_EQ(gesagt.find("fehlt oder wurde verändert"), std::string::npos) << gesagt;
        } else if (!fs::exists(ziel)) {
            EXPECT_EQ(gesagt.find("stehen in C:\\DATEV\\opos.txt"), std::string::npos) << gesagt;
        }
        EXPECT_EQ(marks(), "JJ");
        EXPECT_EQ(testsupport::readFile(journal()).find("ZEILE"), std::string::npos) << "settled";
    }
    g<Messages>().wz = gezeigt;
}

// A program with this workstation's id under another computer's name: the workstation
// renamed by the office, or a clone that kept the id. It settles the run killed after
// its marks only where it sees that run's work file whole; on a clone's own disk it
// leaves the journal, says whose it is, and the workstation that wrote it then puts the
// file in place. Each booking once.
TEST_F(DatevLauf, TheSameIdUnderAnotherNameSettlesOnlyTheRunWhoseFilesItSees) {
    Antworten a;
    a.lwziel = "D:\\DATEV\\";
    const std::string hier = os::computerName();
    int nr = 0;
    for (const bool sieht : {false, true}) {
        SCOPED_TRACE(sieht ? "renamed: it sees the work file" : "a clone with the id: its own disk");
        const std::string r1 = "R" + std::to_string(++nr), r2 = "R" + std::to_string(++nr);
        buchungen({{r1, tag(2026, 3, 5), 100}, {r2, tag(2026, 3, 6), 200}});
        const fs::path ziel = os::native("D:\\DATEV\\opos.txt"), arbeit = os::native("D:\\DATEV\\opos.neu");
        fs::remove(ziel);
        nachDenMarkenGetoetet(a);
        const fs::path beiA = inst.root() / "opos.neu der Platte von A";
        if (!sieht) fs::rename(arbeit, beiA);
        EXPECT_TRUE(imKind([&] {
            os::testing::computerName = "umbenannt";
            if (!datopen("S")) return;
            parameter(a);
            auto& m = script.message("H3160");
            if (sieht) {
                review(a);
                script.message("H3161");
            }
            callAction("datevaus");
            script.verify();
            ASSERT_GE(m.lines().size(), 3u);
            if (sieht) {
                EXPECT_EQ(m.lines().at(2).rfind("ihre 2 Buchungen stehen in D:\\DATEV\\opos.txt", 0), 0u) << m.lines().at(2);
            } else {
                EXPECT_EQ(m.lines().at(1), "Eine Übergabe am Arbeitsplatz " + hier + " wurde nach dem Ausbuchen unterbrochen:");
                EXPECT_NE(m.lines().at(3).find("Bitte die Übergabe am Arbeitsplatz " + hier + " aufrufen"), std::string::npos);
            }
        }));
        if (!sieht) {
            EXPECT_FALSE(fs::exists(ziel));
            EXPECT_NE(testsupport::readFile(journal()).find("DATEI "), std::string::npos) << "left for its workstation";
            fs::rename(beiA, arbeit);
            parameter(a);
            auto& m = script.message("H3160");
            review(a);
            script.message("H3161");
            callAction("datevaus");
            script.verify();
            ASSERT_GE(m.lines().size(), 3u);
            EXPECT_EQ(m.lines().at(2).rfind("ihre 2 Buchungen stehen in D:\\DATEV\\opos.txt", 0), 0u) << m.lines().at(2);
        }
        EXPECT_EQ(testsupport::readFile(journal()).find("DATEI "), std::string::npos) << "settled";
        EXPECT_FALSE(fs::exists(arbeit));
        EXPECT_EQ(extfcheck::sums({file("D:\\DATEV\\opos.txt")}), (std::map<std::string, long long>{{r1, 10000}, {r2, 20000}}));
    }
}

// The run's file can't replace what stands at its name: a colleague's opos.txt (from
// their own run, 0644 under umask 022), a read-only link to it, a folder. The run says
// so before its marks, naming the owner, and marks nothing: no message says the rows
// were not booked off while they were, the rows are offered again, and once the place
// is free the next run hands them over, each once. (The superuser may write anything:
// there the run goes as another user, the colleague's file a third's.)
TEST_F(DatevLauf, AFileTheRunCantReplaceIsToldBeforeItsMarksNamingItsOwner) {
    const bool root = ::geteuid() == 0;
    // As root the run is played by another user, who must get through to the test's folders.
    if (const std::string why = testsupport::whyNoOfficeUsers(inst.root()); root && !why.empty()) GTEST_SKIP() << why;
    const uid_t kollege = 4242, benutzer = 4243;
    const fs::path ziel = os::native("C:\\DATEV\\opos.txt"), anderswo = inst.root() / "kollege" / "opos.txt";
    const std::string besitzer = root ? std::to_string(kollege) : os::userName();
    const auto kollegenDatei = [&](const fs::path& p) {
        fs::create_directories(p.parent_path());
        testsupport::writeFile(p, "des Kollegen\r\n");
        if (root) {
            ASSERT_EQ(::chown(p.c_str(), kollege, kollege), 0) << std::strerror(errno);
        }
        fs::permissions(p, fs::perms(root ? 0644 : 0444));
    };
    const struct {
        const char* fall;
        std::function<void()> hinstellen;
        std::string grund;
    } faelle[] = {
        {"a colleague's file", [&] { kollegenDatei(ziel); },
         "sie gehört dem Benutzer " + besitzer + " und ist für den Benutzer "},
        {"a read-only link", [&] {
             kollegenDatei(anderswo);
             fs::create_symlink(anderswo, ziel);
             if (root) {
                 ASSERT_EQ(::lchown(ziel.c_str(), kollege, kollege), 0);
             }
         },
         "sie gehört dem Benutzer " + besitzer + " und ist für den Benutzer "},
        {"a folder", [&] {
             fs::create_directory(ziel);
             if (root) {
                 ASSERT_EQ(::chown(ziel.c_str(), kollege, kollege), 0);
             }
         },
         "an ihrem Platz steht ein Verzeichnis des Benutzers " + besitzer},
    };
    int nr = 0;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        const std::string rnr = "R" + std::to_string(++nr);
        buchungen({{rnr, tag(2026, 3, 5), 100}});
        fs::create_directories(ziel.parent_path());
        fs::remove(ziel);
        f.hinstellen();
        EXPECT_TRUE(imKind([&] {
            if (root) {
                // The run's user owns the installation, as the office's users do.
                for (const auto& e : fs::recursive_directory_iterator(inst.root()))
                    if (e.path() != ziel && e.path() != anderswo && e.path() != anderswo.parent_path())
                        (void)::lchown(e.path().c_str(), benutzer, benutzer);
                (void)::chown(inst.root().c_str(), benutzer, benutzer);
                if (::setgid(benutzer) != 0 || ::setuid(benutzer) != 0) FAIL() << "no other user to run as";
            }
            if (!datopen("S")) return;
            parameter({});
            review({});
            datei();
            schluss({});
            auto& m = script.message("H3160");
            callAction("datevaus");
            script.verify();
            ASSERT_GE(m.lines().size(), 4u) << told();
            EXPECT_EQ(m.lines().at(1).rfind("Die Datei C:\\DATEV\\opos.txt lässt sich nicht ersetzen: " + f.grund, 0), 0u)
                << m.lines().at(1);
            EXPECT_EQ(m.lines().at(2), "Es wurde nichts ausgebucht; die Buchungen werden beim nächsten Aufruf erneut angeboten.");
            EXPECT_EQ(told().find("Keine Buchung wurde ausgebucht"), std::string::npos) << told();
        }));
        EXPECT_EQ(marks().back(), 'X') << marks();
        EXPECT_FALSE(fs::exists(os::native("C:\\DATEV\\opos.neu")));
        if (fs::is_regular_file(ziel)) {
            EXPECT_EQ(testsupport::readFile(ziel), "des Kollegen\r\n");
        }
        EXPECT_EQ(testsupport::readFile(journal()).find("ZEILE"), std::string::npos);
        // The colleague's thing taken away: the next run hands the row over.
        fs::remove(ziel);
        lauf();
        EXPECT_EQ(marks().find_first_not_of('J'), std::string::npos) << marks();
        EXPECT_EQ(extfcheck::sums({file("C:\\DATEV\\opos.txt")}), (std::map<std::string, long long>{{rnr, 10000}}));
    }
}

// This workstation's id where something else than a file stands at its name (a fifo, a
// folder): the hand-over's start refuses it at once, without waiting on the fifo, says
// why, and begins nothing; the thing stays as it was.
TEST_F(DatevLauf, AnIdNameHoldingAFifoOrAFolderIsRefusedAtOnce) {
    buchungen({{"R1", tag(2026, 3, 5), 100}});
    const fs::path id = os::native(g<Folders>().localpfad + "ARBPLATZ.ID");
    const struct {
        const char* fall;
        std::function<void()> hinstellen;
        fs::file_type art;
    } faelle[] = {
        {"a fifo", [&] { ASSERT_EQ(::mkfifo(id.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"a folder", [&] { fs::create_directory(id); }, fs::file_type::directory},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        fs::remove(id);
        f.hinstellen();
        // In a child that a hang can't keep: it is ended after a minute, and fails.
        dbf::workspace().closeAll();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::alarm(60);
            if (!datopen("S")) ::_exit(2);
            auto& m = script.message("H3160");
            callAction("datevaus");
            script.verify();
            EXPECT_EQ(m.lines().at(1), "Die Kennung dieses Arbeitsplatzes lässt sich nicht lesen oder anlegen:");
            EXPECT_EQ(m.lines().back(), "Die Übergabe wurde nicht begonnen");
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(datopen("S"));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "hung or failed: " << status;
        EXPECT_EQ(fs::symlink_status(id).type(), f.art);
        EXPECT_EQ(marks(), ".");
    }
    fs::remove(id);
}

// Programs of one workstation that meet its id damaged at one moment (cut by a kill, or
// gone) make it once: every one of them runs with the same id, the one kept.
TEST_F(DatevLauf, ProgramsMeetingADamagedIdTogetherMakeOne) {
    const fs::path id = os::native(g<Folders>().localpfad + "ARBPLATZ.ID");
    constexpr int kProgramme = 6;
    for (int runde = 0; runde < 8; ++runde) {
        SCOPED_TRACE("round " + std::to_string(runde));
        fs::remove(id);
        if (runde % 2 == 0) testsupport::writeFile(id, "0123456789abcdef");  // cut
        int los[2], antwort[2];
        ASSERT_EQ(::pipe(los), 0);
        ASSERT_EQ(::pipe(antwort), 0);
        std::vector<pid_t> kinder;
        for (int k = 0; k < kProgramme; ++k) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(los[1]);
                ::close(antwort[0]);
                char c;
                (void)!::read(los[0], &c, 1);  // all at once
                std::string k;
                try {
                    k = arbeitsplatzKennung();
                } catch (const std::exception& e) {
                    k = std::string("Fehler ") + e.what();
                }
                k.resize(64, ' ');
                (void)!::write(antwort[1], k.data(), k.size());
                ::_exit(0);
            }
            kinder.push_back(pid);
        }
        ::close(los[0]);
        ::close(antwort[1]);
        ::close(los[1]);  // every child reads its end: off they go
        std::set<std::string> kennungen;
        char buf[64];
        for (int k = 0; k < kProgramme; ++k) {
            std::size_t n = 0;
            while (n < sizeof buf) {
                const ssize_t r = ::read(antwort[0], buf + n, sizeof buf - n);
                if (r <= 0) break;
                n += static_cast<std::size_t>(r);
            }
            kennungen.insert(xb::alltrim(std::string(buf, n)));
        }
        ::close(antwort[0]);
        for (pid_t pid : kinder) ::waitpid(pid, nullptr, 0);
        ASSERT_EQ(kennungen.size(), 1u) << *kennungen.begin() << " / " << *kennungen.rbegin();
        EXPECT_EQ(testsupport::readFile(id), *kennungen.begin() + "\n");
    }
}

}  // namespace
}  // namespace veq::test
