#pragma once
// Where byte-range locks stay on one computer: file systems that keep them local (read
// from the mount table), on which the workstations can't see each other's locks.
#include <string>
#include <string_view>

namespace os {

// The mount that `path` lies on when it keeps byte-range locks on each computer or takes
// none (sshfs and other FUSE mounts, the shares of a virtual machine's host: 9p,
// virtiofs, vboxsf; glusterfs; NFS mounted with "nolock" or local locks; SMB mounted with
// "nobrl"), as "fuse.sshfs auf /mnt/buero"; empty where locks are shared or the mount
// table can't be read.
std::string localLockMount(const std::string& path);
// The same from the text of a mount table (lines of /proc/self/mounts).
std::string localLockMount(const std::string& path, std::string_view mountTable);

// The mount a path lies on where the workstations may not see each other's locks there:
// one that keeps them on each computer (Local, as localLockMount), or one of a type this
// program does not know for either (Unknown: lustre, afs, davfs, an autofs point not yet
// mounted …), which counts as one without them until the firm's settings name its type.
struct LockMount {
    enum Kind { None, Local, Unknown };
    std::string type, point;
    Kind kind = None;
};
// `sharedLockTypes`: the types, separated by commas, the firm's settings name as shares
// whose locks every workstation sees (FIKONST1's SPERRFS); a mount of such a type is
// taken for one unless its own options keep the locks on each computer ("nolock",
// "local_lock=all", "nobrl" …): those always make it Local.
LockMount lockMountOf(const std::string& path, std::string_view mountTable, const std::string& sharedLockTypes);
// The text of this process's mount table; empty where it can't be read.
std::string mountTable();

// Whether `path` lies on a file system of this one computer (ext4, xfs, tmpfs …), where
// every program sees each lock another takes there, a folder's flock among them; false
// on a share, whose folder locks may be each workstation's own (NFS mounted with
// local_lock=flock), on a mount of a type this program does not know, and where the
// mount table can't be read.
bool onOneComputer(const std::string& path);

namespace testing {
// The mount table read (/proc/self/mounts).
extern std::string mountTableFile;
}

}  // namespace os
