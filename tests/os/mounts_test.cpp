// The file systems that keep byte-range locks on each computer or take none, read from a
// mount table: every kind of share without locks every workstation sees.
#include <gtest/gtest.h>

#include "os/mounts.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

const char* const kTable =
    "/dev/vda / ext4 rw,relatime 0 0\n"
    "proc /proc proc rw,nosuid 0 0\n"
    "server:/buero /mnt/nfs4 nfs4 rw,relatime,vers=4.2,hard,proto=tcp 0 0\n"
    "server:/alt /mnt/nolock nfs rw,vers=3,nolock 0 0\n"
    "server:/lokal /mnt/local nfs rw,vers=3,local_lock=all 0 0\n"
    "user@nas:/daten /mnt/ssh\\040buero fuse.sshfs rw,nosuid,user_id=1000 0 0\n"
    "//nas/veq /mnt/smb cifs rw,vers=3.0,cache=strict 0 0\n"
    "//nas/alt /mnt/nobrl cifs rw,vers=3.0,nobrl,cache=strict 0 0\n"
    "//nas/neu /mnt/smb3 smb3 rw,vers=3.1.1 0 0\n"
    "//nas/neu /mnt/smb3nobrl smb3 rw,nobrl,vers=3.1.1 0 0\n"
    "veq /mnt/9p 9p rw,trans=virtio,version=9p2000.L 0 0\n"
    "veq /mnt/virtio virtiofs rw,relatime 0 0\n"
    "veq /media/sf_veq vboxsf rw,nodev,relatime 0 0\n"
    "gluster:/veq /mnt/gluster glusterfs rw,relatime 0 0\n"
    "gluster:/veq /mnt/glusterfuse fuse.glusterfs rw,relatime,user_id=0 0 0\n"
    "/dev/vdb /mnt/ssh\\040buero/usb ext4 rw 0 0\n";

TEST(Mounts, LocksKeptLocalAreFoundAndSharedOnesNot) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/buero/veq", ""},
        {"/mnt/nfs4/veq", ""},
        {"/mnt/smb/veq/stamm", ""},
        {"/mnt/nolock/veq", "nfs auf /mnt/nolock"},
        {"/mnt/local", "nfs auf /mnt/local"},
        {"/mnt/ssh buero/veq", "fuse.sshfs auf /mnt/ssh buero"},
        {"/mnt/ssh buero/usb/veq", ""},  // a disk mounted inside the share
        {"/mnt/sshbuero/veq", ""},       // a name that only begins like the mount point
        {"/mnt/nobrl/veq", "cifs auf /mnt/nobrl"},
        {"/mnt/smb3/veq", ""},
        {"/mnt/smb3nobrl/veq", "smb3 auf /mnt/smb3nobrl"},
        {"/mnt/9p/veq", "9p auf /mnt/9p"},
        {"/mnt/virtio/veq", "virtiofs auf /mnt/virtio"},
        {"/media/sf_veq/stamm", "vboxsf auf /media/sf_veq"},
        {"/mnt/gluster/veq", "glusterfs auf /mnt/gluster"},
        {"/mnt/glusterfuse/veq", "fuse.glusterfs auf /mnt/glusterfuse"},
    };
    for (const auto& [path, want] : cases) EXPECT_EQ(os::localLockMount(path, kTable), want) << path;
}

// A type known neither for one computer nor for a share with shared locks counts as one
// without them until the firm's settings name it; a known one never does.
TEST(Mounts, AnUnknownTypeCountsAsWithoutSharedLocksUntilNamed) {
    const char* const table =
        "/dev/vda / ext4 rw 0 0\n"
        "lustre@tcp:/veq /mnt/lustre lustre rw 0 0\n"
        "/dev/sdb /mnt/gfs gfs2 rw,localflocks 0 0\n"
        "/dev/sdc /mnt/ocfs ocfs2 rw 0 0\n"
        "systemd-1 /mnt/auto autofs rw,fd=5 0 0\n"
        "ceph:/veq /mnt/ceph ceph rw 0 0\n";
    const struct {
        const char* path;
        const char* named;
        os::LockMount::Kind kind;
    } cases[] = {
        {"/home/veq", "", os::LockMount::None},          {"/mnt/lustre/veq", "", os::LockMount::Unknown},
        {"/mnt/lustre/veq", "afs,lustre", os::LockMount::None}, {"/mnt/auto/veq", "", os::LockMount::Unknown},
        {"/mnt/gfs/veq", "", os::LockMount::Local},      {"/mnt/ocfs/veq", "", os::LockMount::None},
        {"/mnt/ceph/veq", "", os::LockMount::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " named " + c.named);
        const os::LockMount m = os::lockMountOf(c.path, table, c.named);
        EXPECT_EQ(m.kind, c.kind);
        if (c.kind == os::LockMount::Unknown) {
            EXPECT_EQ(m.point, std::string(c.path).substr(0, std::string(c.path).rfind('/')));
        }
    }
}

// The firm's settings name a type as a share whose locks every workstation sees: a mount
// of that type whose options keep the locks on each computer (nolock, nobrl,
// localflocks) still counts as one without shared locks.
TEST(Mounts, ATypeTheFirmNamesKeepsLocksLocalWhereItsMountSaysSo) {
    const struct {
        const char* path;
        const char* named;
        const char* expected;
    } cases[] = {
        {"/mnt/nolock/veq", "nfs", "nfs auf /mnt/nolock"},
        {"/mnt/local/veq", "nfs,nfs4", "nfs auf /mnt/local"},
        {"/mnt/nobrl/veq", "cifs", "cifs auf /mnt/nobrl"},
        {"/mnt/ssh buero/veq", "fuse.sshfs", "fuse.sshfs auf /mnt/ssh buero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " named " + c.named);
        const os::LockMount m = os::lockMountOf(c.path, kTable, c.named);
        EXPECT_EQ(m.kind, os::LockMount::Local);
        EXPECT_EQ(m.type + " auf " + m.point, c.expected);
    }
}

// A folder's flock serialises the changes of its names for every workstation only on a
// file system of the computer itself: a share counts as one whose folder locks may be
// each workstation's own, and so does a mount of an unknown type or an unread table.
TEST(Mounts, OnlyAFileSystemOfTheComputerItselfIsOnOneComputer) {
    const testsupport::TempDir dir;
    const std::string table = dir.file("mounts");
    testsupport::writeFile(table, std::string(kTable) + "server:/flock /mnt/flock nfs4 rw,local_lock=flock 0 0\n" +
                                      "x /mnt/lustre lustre rw 0 0\n");
    os::testing::mountTableFile = table;
    const std::pair<const char*, bool> cases[] = {
        {"/home/buero/veq", true},        {"/mnt/ssh buero/usb/veq", true}, {"/mnt/nfs4/veq", false},
        {"/mnt/flock/veq", false},        {"/mnt/smb/veq", false},          {"/mnt/ssh buero/veq", false},
        {"/mnt/lustre/veq", false},       {"/proc/self", false},
    };
    for (const auto& [path, want] : cases) EXPECT_EQ(os::onOneComputer(path), want) << path;
    os::testing::mountTableFile = dir.file("fehlt");
    EXPECT_FALSE(os::onOneComputer("/home/buero/veq")) << "an unread table";
    os::testing::mountTableFile = "/proc/self/mounts";
}

}  // namespace
