#pragma once
// A throw-away installation for the tests of the system's own code: drive F: is
// <root>/f, the share "+" (\\SERVER\VEQ) is <root>/share, the current drive is F.
// Globals and work areas start fresh; at the end the tables are closed, the current
// folder and the globals put back and the folder removed.
#include <filesystem>
#include <string>

#include "dbf/workspace.h"
#include "os/drivemap.h"
#include "os/path.h"
#include "state/network.h"
#include "support/tempdir.h"

namespace veq::test {

class Installation {
public:
    Installation() : Installation(std::filesystem::temp_directory_path()) {}
    // Under `parent`: a test of what only a disk vouches for (dbf/matchedindexes.h) puts
    // its installation in a folder on a disk, wherever TMPDIR lies.
    explicit Installation(const std::filesystem::path& parent) : dir_(parent), cwd_(std::filesystem::current_path()) {
        std::filesystem::create_directories(root() / "f");
        std::filesystem::create_directories(root() / "share");
        os::DriveMap map(root().string());
        map.mapDrive('F', (root() / "f").string());
        map.mapNetwork((root() / "share").string(), "\\\\SERVER\\VEQ");
        map.setCurrentDrive('F');
        os::setDrives(map);
        os::forgetListings();
        resetGlobals();
        g<Network>().plwdf = "F";
        dbf::workspace().closeAll();
    }
    ~Installation() {
        dbf::workspace().closeAll();
        std::filesystem::current_path(cwd_);  // verz and the drive change move it
        resetGlobals();
    }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    // The native folder of a folder of drive F: ("VEQ\LOCAL" → <root>/f/VEQ/LOCAL), made.
    std::filesystem::path folder(const std::string& sub) const { return made(root() / "f", sub); }
    // The same folder made, by its name in the system's form ("STAMM" → "F:\STAMM\"),
    // for the folder variables.
    std::string driveFolder(const std::string& sub) const {
        folder(sub);
        return "F:\\" + sub + "\\";
    }
    // The native folder of a folder of the share, made.
    std::filesystem::path share(const std::string& sub) const { return made(root() / "share", sub); }
    const std::filesystem::path& root() const { return dir_.path(); }

private:
    static std::filesystem::path made(const std::filesystem::path& base, std::string sub) {
        for (char& c : sub)
            if (c == '\\') c = '/';
        const std::filesystem::path p = base / sub;
        std::filesystem::create_directories(p);
        return p;
    }

    testsupport::TempDir dir_;
    std::filesystem::path cwd_;
};

}  // namespace veq::test
