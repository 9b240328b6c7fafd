#pragma once
// The folder of an index held open while the full-text library works in it. The library
// opens its files by the folder's path, following whatever stands at the name: a link
// planted at the index's name (to a colleague's folder) would have it read and write
// there. So the folder is opened first, without following a link at its name, and the
// library is given the path of the folder held (/proc/self/fd/N), which names that
// folder and no other, whatever is renamed to the index's name meanwhile.
//
// Inside the folder the library would open its files by their names too, following a
// link there (its lock file "flintlock" it even cuts to nothing), and block on a fifo.
// The folder is one every user of the office's group writes, so anyone may put such a
// thing at one of those names: the library is never given an index's folder, only a
// view of its files (wordindex/indexview.h); before the view is made, whatever stands in
// the folder that is neither a file of one name nor a folder goes, and the lock file is
// made as a file of this program's own where it is missing. The library makes its files
// under the umask of the process; those of this user's are given the rights of the
// folder the index lies in, so that every user of the group reads and writes them.
#include <sys/stat.h>

#include <functional>
#include <string>

namespace wordindex {

// The names of the library's lock file and version file in an index's folder.
inline constexpr const char* kLockFile = "flintlock";
inline constexpr const char* kVersionFile = "iamglass";

// `visit(name, status)` for each entry of the folder `dir` ("." and ".." left out), its
// status not following a link; stops at the first errno it answers, which is answered.
int forEachEntry(int dir, const std::function<int(const char* name, const struct stat& st)>& visit);

class HeldFolder {
public:
    HeldFolder() = default;
    ~HeldFolder();
    HeldFolder(HeldFolder&& other) noexcept;
    HeldFolder& operator=(HeldFolder&& other) noexcept;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // The folder at `name` (native), held; false with errno where there is none or
    // anything else stands there (a link: ELOOP, a file: ENOTDIR).
    bool hold(const std::string& name);
    // The folder this process has just made at `name` (os::makeOwnFolder), held: false
    // with errno EEXIST where what stands there now is not an empty folder of this
    // user's that nobody else may enter (another was renamed to the name meanwhile).
    bool holdMade(const std::string& name);
    void release();
    bool held() const { return fd_ >= 0; }
    // The path the library is given: the held folder's, never its name's.
    const std::string& path() const { return path_; }
    // The descriptor of the folder held, for the entries looked up in it.
    int fd() const { return fd_; }
    // Whether `name` still names the held folder (no other was renamed to it since).
    bool standsAt(const std::string& name) const;

    // The folder made ready for the library: every entry that is neither a regular file
    // nor a folder removed (a link, never what it names; a fifo), and, `forChanges`,
    // the library's lock file made where it is missing. 0, else the errno of the
    // failure (ELOOP where something other than a file stands at the lock file's name
    // again at once).
    int readyForLibrary(bool forChanges) const;
    // The held folder and the regular files of this user's in it given the access rights
    // of the folder `folder` (native; os::giveFolderRights). 0, else the errno of the
    // first failure.
    int giveRightsOf(const std::string& folder) const;
    // Every entry of the held folder removed (a link as itself), the folder itself kept.
    void empty() const;

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace wordindex
