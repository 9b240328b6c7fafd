// The start's readers of files in the shared folders (the password file, the saved
// settings files) meet a fifo a colleague planted at the name: each answers at once, as
// a file that is not there or can't be read, and never waits for a writer that never
// comes (the start of every workstation would hang on it).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "common/savedvars.h"
#include "frame/passwerf.h"
#include "frame_support.h"
#include "os/path.h"
#include "state/network.h"
#include "support/answersatonce.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::FrameInstallation;
using testsupport::answersAtOnce;

TEST(PlantedReads, AFifoAtASharedSettingsFileIsAnsweredAtOnce) {
    FrameInstallation inst(false);
    fs::create_directories(inst.root() / "VEQ" / "VEQ");
    g<Network>().plwdf = "C";
    struct Case {
        const char* what;
        std::function<std::string()> name;
        std::function<void()> read;
    };
    const Case cases[] = {
        {"the password file", [] { return os::native(passwortDatei()); }, [] { (void)pwLesen(); }},
        {"a saved settings file (the mask texts)", [&] { return (inst.root() / "MASKTEXT.XBM").string(); },
         [] { (void)restoreVariables("MASKTEXT.XBM", [](std::string_view) { return true; }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::mkfifo(c.name().c_str(), 0666), 0);
        EXPECT_TRUE(answersAtOnce(c.read)) << "the read waited on the fifo at " << c.name();
        fs::remove(c.name());
    }
}

}  // namespace
}  // namespace veq
