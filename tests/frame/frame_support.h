#pragma once
// Test support of the start-up state: a new installation made by the installation
// tool's library function in a temporary folder, the program started from its root.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "dbf/table.h"
#include "dbf/workspace.h"
#include "frame/install.h"
#include "os/drivemap.h"
#include "os/path.h"
#include "state/folders.h"
#include "state/g.h"
#include "support/tempdir.h"
#include "xb/text.h"

namespace veq::test {

namespace fs = std::filesystem;

class FrameInstallation {
public:
    // `firmNamed`: the firm's data were entered, so the start asks for them no more;
    // otherwise the start is a new office's first.
    explicit FrameInstallation(bool install = true, bool firmNamed = true) : cwd_(fs::current_path()) {
        dbf::workspace().closeAll();
        resetGlobals();
        if (install) {
            const InstallResult r = createInstallation(root().string());
            if (!r.ok) throw std::runtime_error("installation: " + r.message);
            if (firmNamed) nameFirm("Elektro Test GmbH");
        }
        startHere();
    }
    ~FrameInstallation() {
        dbf::workspace().closeAll();
        fs::current_path(cwd_);
        resetGlobals();
        xb::setExactSetting(true);
    }
    FrameInstallation(const FrameInstallation&) = delete;
    FrameInstallation& operator=(const FrameInstallation&) = delete;

    // Fresh globals and work areas, the drive map of the installation, drive C and the
    // installation's root as the folder the program starts in.
    void startHere() {
        dbf::workspace().closeAll();
        resetGlobals();
        os::setDrives(installationDrives(root().string()));
        os::drives().setCurrentDrive('C');
        fs::current_path(root());
        os::forgetListings();
    }

    const fs::path& root() const { return dir_.path(); }
    // The native path of a name in the system's form.
    static fs::path native(const std::string& name) { return os::native(name); }

private:
    // The firm's name in its one record of EFIRMA, as the firm's data dialog leaves it.
    static void nameFirm(const std::string& name) {
        auto t = dbf::Table::tryOpen(os::native(g<Folders>().stpfad + "EFIRMA.DBF"), dbf::OpenMode::Exclusive);
        if (!t || t->recCount() == 0) throw std::runtime_error("installation: no firm record");
        std::vector<char> rec(static_cast<std::size_t>(t->recordLength()));
        t->readRecord(1, rec.data());
        t->putField(rec.data(), t->fieldIndex("FIRMA"), xb::Value(name));
        t->writeRecord(1, rec.data());
        t->flush();
    }

    fs::path cwd_;
    testsupport::TempDir dir_;
};

}  // namespace veq::test
