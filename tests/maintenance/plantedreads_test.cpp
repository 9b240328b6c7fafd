// The readers of files in the shared folders meet a fifo a colleague planted at the
// name: each answers at once, as for a file that is not there or can't be read, and
// never waits for a writer that never comes. One case per kind of read: the whole file,
// its start (a table's header), piece by piece (a backup set's file), and the program's
// readers of each kind.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "dbf/limits.h"
#include "maintenance/backupset.h"
#include "maintenance/reorg_fixture.h"
#include "maintenance/runjournal.h"
#include "masters/netprices.h"
#include "os/drivemap.h"
#include "os/filetools.h"
#include "os/mounts.h"
#include "report/form.h"
#include "support/answersatonce.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;
using testsupport::answersAtOnce;

// Whether `read` answers as for a file that can't be read: a refusal it throws counts.
bool refused(const std::function<bool()>& read) {
    try {
        return read();
    } catch (const std::exception&) {
        return true;
    }
}

using PlantedReads = ReorgTest;

TEST_F(PlantedReads, AFifoAtASharedFileIsAnsweredAtOnce) {
    const std::string settings = os::native(g<Folders>().stpfad);
    const std::string work = os::native(g<Folders>().pfad);
    const std::string mounts = os::testing::mountTableFile;
    struct Case {
        const char* what;
        std::string name;
        std::function<bool()> read;  // true where answered as unreadable
    };
    const Case cases[] = {
        {"the whole file", settings + "GANZ.TXT", [&] { return !os::readWholeFile(settings + "GANZ.TXT"); }},
        {"the start of a file", settings + "KOPF.DBF",
         [&] { return !os::readFileStart(settings + "KOPF.DBF", 32); }},
        {"a file piece by piece", settings + "STUECK.DBF",
         [&] { return os::openRegularToRead(settings + "STUECK.DBF") < 0; }},
        {"a table's header for the near-limit note", settings + "KUNDEN.DBF",
         [&] { return !dbf::limits::used(settings + "KUNDEN.DBF"); }},
        {"the reorganisation's journal", settings + "reorg.log",
         [] { return !RunJournal(g<Folders>().stpfad).previous().exists; }},
        {"a backup set's file", settings + "SATZ.DBF",
         [&] {
             writeManifest(settings, Manifest{}, {"SATZ.DBF"});
             return false;
         }},
        {"a backup set's manifest", settings + kManifestName,
         [&] { return !readManifest(settings); }},
        {"a form file", settings + "FORM.RRW",
         [&] {
             (void)report::loadForm(settings + "FORM.RRW");
             return false;
         }},
        {"the net price run's note", os::native(runFileName()), [] { return !readRun(); }},
        {"the drive map", work + "LAUFWERK.TXT",
         [&] {
             (void)os::DriveMap::load(work + "LAUFWERK.TXT", work);
             return true;
         }},
        {"the mount table", settings + "MOUNTS",
         [&] {
             os::testing::mountTableFile = settings + "MOUNTS";
             return os::mountTable().empty();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::mkfifo(c.name.c_str(), 0666), 0) << c.name;
        EXPECT_TRUE(answersAtOnce([&] {
            if (!refused(c.read)) ::_exit(1);
        })) << "the read waited on the fifo at " << c.name << ", or took it for a file";
        fs::remove(c.name);
    }
    os::testing::mountTableFile = mounts;
}

}  // namespace
}  // namespace veq::test
