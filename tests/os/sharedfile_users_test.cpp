// A lock file of a shared folder as two plain users of the office's group meet it: the
// one made by the first, under the usual umask, is opened by the second; one the second
// may not open is refused, never taken for a held slot.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "os/lockslot.h"
#include "os/workfile.h"
#include "support/filerights.h"
#include "support/officeusers.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::kUserA;
using testsupport::kUserB;
using testsupport::runAs;

// The slot taken as one would take it: "slot N", or why not.
std::string takeSlot(const std::string& file) {
    os::LockSlot slot;
    if (slot.take(file, 4)) return "slot " + std::to_string(slot.no());
    return slot.refusal() == 0 ? std::string("all held") : "refused " + std::to_string(slot.refusal());
}

class SharedFileUsers : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = testsupport::whyNoOfficeUsers(dir_.path()); !why.empty()) GTEST_SKIP() << why;
        ::chmod(dir_.path().c_str(), 0711);
        fs::create_directories(folder_);
    }
    testsupport::TempDir dir_;
    const fs::path folder_ = dir_.path() / "VEQ";
    const std::string file_ = (folder_ / "VEQLISTE.LCK").string();
};

// The file takes the folder's rights, whatever the umask of its maker: every member of
// the group opens it for its lock.
TEST_F(SharedFileUsers, TheFileTheFirstUserMadeIsLockedByTheSecond) {
    for (const mode_t folderMode : {mode_t(02770), mode_t(0770), mode_t(02775)}) {
        SCOPED_TRACE(std::to_string(folderMode));
        fs::remove(file_);
        ASSERT_EQ(::chown(folder_.c_str(), 0, testsupport::kOfficeGroup), 0);
        ASSERT_EQ(::chmod(folder_.c_str(), folderMode), 0);
        EXPECT_EQ(runAs(kUserA, [&] { return takeSlot(file_); }), "slot 0");
        EXPECT_EQ(testsupport::permissionsOf(file_), folderMode & 0666);
        EXPECT_EQ(testsupport::groupOf(file_), testsupport::kOfficeGroup);
        EXPECT_EQ(runAs(kUserB, [&] { return takeSlot(file_); }), "slot 0");
    }
}

// A file of the first user's that the second may not open (made so before files took
// their folder's rights) is refused with the reason, not taken for every slot held; its
// owner's next open gives it the folder's rights.
TEST_F(SharedFileUsers, AFileTheSecondMayNotOpenIsRefusedAndItsOwnerMendsIt) {
    ASSERT_EQ(::chown(folder_.c_str(), 0, testsupport::kOfficeGroup), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 02770), 0);
    ASSERT_EQ(runAs(kUserA, [&] { return takeSlot(file_); }), "slot 0");
    ASSERT_EQ(::chmod(file_.c_str(), 0644), 0);
    EXPECT_EQ(runAs(kUserB, [&] { return takeSlot(file_); }), "refused " + std::to_string(EACCES));
    // Reading who holds a slot needs no write.
    EXPECT_EQ(runAs(kUserB, [&] { return std::to_string(os::LockSlot().othersHeld(file_, 4)); }), "0");
    EXPECT_EQ(runAs(kUserA, [&] { return takeSlot(file_); }), "slot 0");
    EXPECT_EQ(testsupport::permissionsOf(file_), mode_t(0660));
    EXPECT_EQ(runAs(kUserB, [&] { return takeSlot(file_); }), "slot 0");
}

}  // namespace
