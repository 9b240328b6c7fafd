#include "os/mounts.h"

#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

#include "os/filetools.h"

namespace os {

namespace testing {
std::string mountTableFile = "/proc/self/mounts";
}

namespace {

// The mount table writes blanks and the like in a path as octal escapes ("\040").
std::string unescaped(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool octal = s[i] == '\\' && i + 3 < s.size() &&
                           s.substr(i + 1, 3).find_first_not_of("01234567") == std::string::npos;
        if (octal) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool hasOption(const std::string& options, std::string_view want) {
    std::stringstream in(options);
    for (std::string o; std::getline(in, o, ',');)
        if (o == want) return true;
    return false;
}

bool keepsLocksLocal(const std::string& type, const std::string& options) {
    // FUSE mounts (sshfs, a FUSE mount of glusterfs …), the shares of a virtual machine's
    // host (9p, virtiofs, VirtualBox's vboxsf) and glusterfs: their locks are the
    // computer's own, or none.
    if (type == "fuse" || type.rfind("fuse.", 0) == 0 || type == "fuseblk") return true;
    if (type == "9p" || type == "virtiofs" || type == "vboxsf" || type == "glusterfs") return true;
    if (type == "nfs" || type == "nfs4")
        return hasOption(options, "nolock") || hasOption(options, "local_lock=all") ||
               hasOption(options, "local_lock=posix");
    // SMB mounted with "nobrl" sends no byte-range lock to the server.
    if (type == "cifs" || type == "smb3" || type == "smbfs") return hasOption(options, "nobrl");
    // The cluster file systems keep them on each node where mounted with "localflocks".
    if (type == "gfs2" || type == "ocfs2") return hasOption(options, "localflocks");
    return false;
}

// Whether the type is one of a file system of one computer: every program on it sees
// every lock taken there, a folder's flock among them.
bool oneComputersType(const std::string& type) {
    static const std::set<std::string> ofOneComputer = {
        "ext2", "ext3", "ext4", "xfs", "btrfs", "zfs", "f2fs", "jfs", "reiserfs", "bcachefs", "nilfs2", "tmpfs",
        "ramfs", "overlay", "vfat", "exfat", "ntfs", "ntfs3", "hfsplus", "ecryptfs"};
    return ofOneComputer.count(type) > 0;
}

// Whether the type is one whose byte-range locks this program knows: a file system of one
// computer, or a share whose locks each of its computers sees (as mounted:
// keepsLocksLocal tells the exceptions).
bool knownType(const std::string& type) {
    static const std::set<std::string> shares = {"nfs", "nfs4", "cifs",  "smb3", "smbfs", "ceph",     "gfs2",
                                                 "ocfs2", "fuse", "fuseblk", "9p", "virtiofs", "vboxsf", "glusterfs"};
    return oneComputersType(type) || shares.count(type) > 0 || type.rfind("fuse.", 0) == 0;
}

bool listed(const std::string& type, const std::string& types) {
    std::stringstream in(types);
    for (std::string t; std::getline(in, t, ',');) {
        const auto first = t.find_first_not_of(' '), last = t.find_last_not_of(' ');
        if (first != std::string::npos && t.substr(first, last - first + 1) == type) return true;
    }
    return false;
}

bool within(const std::string& path, const std::string& mountPoint) {
    if (mountPoint == "/") return true;
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

struct Mount {
    std::string point, type, options;
};

// The mount `path` lies on by the mount table's text: the last mount over the path's
// deepest mount point. None (an empty point) where the table names none.
Mount mountOf(const std::string& path, std::string_view mountTable) {
    std::error_code ec;
    std::string real = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec).string();
    if (ec || real.empty()) real = path;
    while (real.size() > 1 && real.back() == '/') real.pop_back();
    Mount best;
    std::stringstream in{std::string(mountTable)};
    for (std::string line; std::getline(in, line);) {
        std::stringstream fields(line);
        std::string device, point, t, o;
        if (!(fields >> device >> point >> t >> o)) continue;
        point = unescaped(point);
        if (!within(real, point) || point.size() < best.point.size()) continue;
        best = {point, t, o};
    }
    return best;
}

}  // namespace

LockMount lockMountOf(const std::string& path, std::string_view mountTable, const std::string& sharedLockTypes) {
    const Mount m = mountOf(path, mountTable);
    if (m.point.empty()) return {};
    // The mount's own options come first: a share mounted to keep its locks on each
    // computer keeps them so whatever the firm names; a type the firm names only makes
    // one this program does not know a share with working locks.
    if (keepsLocksLocal(m.type, m.options)) return {m.type, m.point, LockMount::Local};
    if (!knownType(m.type) && !listed(m.type, sharedLockTypes)) return {m.type, m.point, LockMount::Unknown};
    return {};
}

bool onOneComputer(const std::string& path) { return oneComputersType(mountOf(path, mountTable()).type); }

std::string localLockMount(const std::string& path, std::string_view mountTable) {
    const LockMount m = lockMountOf(path, mountTable, {});
    return m.kind == LockMount::Local ? m.type + " auf " + m.point : std::string();
}

std::string mountTable() {
    return readWholeFile(testing::mountTableFile).value_or("");
}

std::string localLockMount(const std::string& path) { return localLockMount(path, mountTable()); }

}  // namespace os
