// The files the frame writes in the shared folders (the single-user lock file, the help
// documents): a link another user planted at a name before it is written, to a
// colleague's file or dangling, is never written through; the colleague's file stays as
// it was, and nothing is made where the dangling one points. A help document's name then
// holds the document; the lock file's, on the share this installation lies on, keeps the
// link, and the start is refused naming it (a share's folder lock can't keep two
// workstations from changing the name at once).
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "frame/alleinbetrieb.h"
#include "frame/helpdocs.h"
#include "frame_fixture.h"
#include "os/mounts.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "support/filerights.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace veq {
namespace {

class SharedWrites : public test::FrameTest {
protected:
    testsupport::TempDir home, tmp;
    std::string victim = home.file("brief.txt"), absent = home.file("neu.txt");
    std::string mounts = tmp.file("mounts");

    void SetUp() override {
        FrameTest::SetUp();
        testsupport::writeFile(victim, "x");
        fs::permissions(victim, fs::perms(0640));
        g<Folders>().stpfad = inst.driveFolder("STAMM");
        // The master folder on a mount that keeps its locks on each computer: the start
        // holds the installation by its lock file.
        testsupport::writeFile(mounts, "user@nas:/veq " + inst.root().string() + " fuse.sshfs rw,nosuid 0 0\n");
        os::testing::mountTableFile = mounts;
        g<DialogState>().wnr = "H9999";
    }
    void TearDown() override {
        os::testing::mountTableFile = "/proc/self/mounts";
        FrameTest::TearDown();
    }
};

TEST_F(SharedWrites, NoFileOfTheFrameIsWrittenThroughALinkPlantedAtItsName) {
    const std::string lock = (inst.folder("STAMM") / "VEQEIN.LCK").string();
    const std::string help = inst.folder("HILFE").string();
    const auto shown = std::find_if(helpFiles().begin(), helpFiles().end(), [](const HelpFile& f) { return f.name != "hilfen"; });
    ASSERT_NE(shown, helpFiles().end());
    const std::string document = help + "/" + std::string(shown->name) + ".pdf";
    const struct {
        const char* what;
        std::string planted, written;
        std::function<void()> write;
        bool madeThere;
    } writes[] = {
        {"the single-user lock file", lock, lock,
         [this] {
             front.expectMessage("H9999", 2);
             EXPECT_FALSE(alleinBetrieb());
             const auto m = front.messages();
             ASSERT_EQ(m.size(), 2u);
             EXPECT_NE(m[1].lines.at(0).find("VEQEIN.LCK lässt sich nicht öffnen: an ihrem Platz steht ein Verweis"),
                       std::string::npos);
         },
         false},
        {"a help document at its work name", os::sharedWorkName(document), document, [&] { writeHelpDocuments(help); },
         true},
        {"a help document at its own name", document, document, [&] { writeHelpDocuments(help); }, true},
    };
    for (const auto& w : writes) {
        for (const std::string& target : {victim, absent}) {
            SCOPED_TRACE(std::string(w.what) + (target == victim ? ", a link to a colleague's file" : ", a dangling link"));
            fs::remove(w.planted);
            fs::remove(w.written);
            testsupport::plantLink(target, w.planted);
            w.write();
            EXPECT_EQ(testsupport::readFile(victim), "x");
            EXPECT_EQ(testsupport::permissionsOf(victim), 0640u);
            EXPECT_FALSE(fs::exists(fs::symlink_status(absent))) << "made through a dangling link";
            EXPECT_EQ(fs::is_regular_file(fs::symlink_status(w.written)), w.madeThere);
            alleinBetriebEnde();
            front.clear();
        }
    }
}

}  // namespace
}  // namespace veq
