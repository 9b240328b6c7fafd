// Work files in a folder others write too: a link planted at a work file's name before
// the program makes it is never written through (the file it points at stays as it was),
// and a file put in place of another keeps that one's permissions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "os/filetools.h"
#include "os/workfile.h"
#include "support/filerights.h"
#include "support/files.h"
#include "temp_install.h"

namespace {

using testsupport::permissionsOf;
using testsupport::plantLink;

class WorkFiles : public TempInstall {
protected:
    // A colleague's file outside the shared folder, which a planted link points at.
    std::string victim;
    void SetUp() override {
        TempInstall::SetUp();
        folder("VEQ");
        victim = touch("home/kollege/brief.txt");
        fs::permissions(victim, fs::perms(0640));
    }
    void expectUntouched() const {
        EXPECT_EQ(testsupport::readFile(victim), "x");
        EXPECT_EQ(permissionsOf(victim), 0640u);
    }
};

TEST_F(WorkFiles, AWorkFileIsMadeNewWhereALinkWasPlanted) {
    const std::string work = at("VEQ/T.~1_0.DBF");
    plantLink(victim, work);
    const int fd = os::createWorkFile(work, O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "neu", 3), 3);
    ::close(fd);
    EXPECT_FALSE(fs::is_symlink(work));
    EXPECT_EQ(testsupport::readFile(work), "neu");
    expectUntouched();
}

// The whole-file writes (the start password, the backup's check file) and the copies
// (a restore) beside their target first: a link at ".new" or ".veqtmp" goes, the file
// is written fresh and put in place.
TEST_F(WorkFiles, AWholeFileWriteAndACopyGoThroughNoPlantedLink) {
    const std::string target = at("VEQ/VEQ.XPF");
    plantLink(victim, target + ".new");
    ASSERT_TRUE(os::replaceFile("C:\\VEQ\\VEQ.XPF", "pw"));
    EXPECT_EQ(testsupport::readFile(target), "pw");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_FALSE(fs::exists(target + ".new"));
    expectUntouched();

    const std::string source = touch("VEQ/SICH/PERSDAT.DBF");
    const std::string copy = at("VEQ/PERSDAT.DBF");
    plantLink(victim, copy + ".veqtmp");
    os::copyFile("C:\\VEQ\\SICH\\PERSDAT.DBF", "C:\\VEQ\\PERSDAT.DBF");
    EXPECT_EQ(testsupport::readFile(copy), testsupport::readFile(source));
    EXPECT_FALSE(fs::is_symlink(copy));
    expectUntouched();
}

// The office's group writes the shared tables (0660); a file written over one under the
// usual umask keeps 0660, a new one gets what the umask gives, a copy made new the
// source's permissions.
TEST_F(WorkFiles, AFileWrittenOverAnotherKeepsItsPermissions) {
    const testsupport::ScopedUmask mask(022);
    const std::string target = touch("VEQ/LIEFDAT.TXT");
    fs::permissions(target, fs::perms(0660));
    ASSERT_TRUE(os::replaceFile("C:\\VEQ\\LIEFDAT.TXT", "neu"));
    EXPECT_EQ(permissionsOf(target), 0660u);
    ASSERT_TRUE(os::replaceFile("C:\\VEQ\\NEU.TXT", "neu"));
    EXPECT_EQ(permissionsOf(at("VEQ/NEU.TXT")), 0644u);

    const std::string source = touch("VEQ/SICH/LIEFDAT.DBF");
    fs::permissions(source, fs::perms(0600));
    const std::string restored = touch("VEQ/LIEFDAT.DBF");
    fs::permissions(restored, fs::perms(0660));
    os::copyFile("C:\\VEQ\\SICH\\LIEFDAT.DBF", "C:\\VEQ\\LIEFDAT.DBF");
    EXPECT_EQ(permissionsOf(restored), 0660u) << "the restored file keeps the rights of the one it replaces";
    os::copyFile("C:\\VEQ\\SICH\\LIEFDAT.DBF", "C:\\VEQ\\KOPIE.DBF");
    EXPECT_EQ(permissionsOf(at("VEQ/KOPIE.DBF")), 0600u) << "a new copy has the source's";
}

// A file written over one of the office's group keeps that group, where this user may
// give it (a member of it besides their own group), rather than the user's own; so does
// a file restored over it.
TEST_F(WorkFiles, AFileWrittenOverAnotherKeepsItsGroup) {
    const std::optional<gid_t> group = testsupport::secondGroup();
    if (!group) GTEST_SKIP() << "this user belongs to no second group to give a file";
    const std::string target = touch("VEQ/LIEFDAT.TXT");
    ASSERT_EQ(::chown(target.c_str(), static_cast<uid_t>(-1), *group), 0);
    ASSERT_NE(testsupport::groupOf(at("VEQ")), *group) << "a new file of the folder would have the group anyway";
    ASSERT_TRUE(os::replaceFile("C:\\VEQ\\LIEFDAT.TXT", "neu"));
    EXPECT_EQ(testsupport::groupOf(target), *group);

    touch("VEQ/SICH/LIEFDAT.DBF");
    const std::string restored = touch("VEQ/LIEFDAT.DBF");
    ASSERT_EQ(::chown(restored.c_str(), static_cast<uid_t>(-1), *group), 0);
    os::copyFile("C:\\VEQ\\SICH\\LIEFDAT.DBF", "C:\\VEQ\\LIEFDAT.DBF");
    EXPECT_EQ(testsupport::groupOf(restored), *group) << "the restored file keeps the group of the one it replaces";
}

}  // namespace
