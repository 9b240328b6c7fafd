// The file systems that keep byte-range locks on each computer, read from a mount table.
#include <gtest/gtest.h>

#include "os/mounts.h"

namespace {

const char* const kTable =
    "/dev/vda / ext4 rw,relatime 0 0\n"
    "proc /proc proc rw,nosuid 0 0\n"
    "server:/buero /mnt/nfs4 nfs4 rw,relatime,vers=4.2,hard,proto=tcp 0 0\n"
    "server:/alt /mnt/nolock nfs rw,vers=3,nolock 0 0\n"
    "server:/lokal /mnt/local nfs rw,vers=3,local_lock=all 0 0\n"
    "user@nas:/daten /mnt/ssh\\040buero fuse.sshfs rw,nosuid,user_id=1000 0 0\n"
    "//nas/veq /mnt/smb cifs rw,vers=3.0,cache=strict 0 0\n"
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
    };
    for (const auto& [path, want] : cases) EXPECT_EQ(os::localLockMount(path, kTable), want) << path;
}

}  // namespace
