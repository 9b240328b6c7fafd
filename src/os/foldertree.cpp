#include "os/foldertree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace os {

namespace {

using Identity = std::pair<dev_t, ino_t>;

// A folder waiting to be read: its path, what it was when looked at, and whether it is
// one of the roots (reached through a link where its path names one).
struct Waiting {
    std::string path;
    Identity identity;
    bool root = false;
};

// The folder `path` opened to read its names, without waiting on anything but a folder;
// without following a link at its last name where `followLink` is false. -1 where it
// can't be opened, or is not (or no longer) the folder `identity` where one is given.
int openFolder(const std::string& path, bool followLink, const Identity* identity, struct stat& st) {
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0) return -1;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) &&
        (identity == nullptr || Identity(st.st_dev, st.st_ino) == *identity))
        return fd;
    ::close(fd);
    return -1;
}

std::string below(const std::string& folder, const char* name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

}  // namespace

std::string walkFoldersBelow(const std::vector<std::string>& roots, FolderWalkBound bound,
                             const std::function<void(const std::string& path, const struct stat& st)>& look) {
    std::set<Identity> seen;
    std::deque<Waiting> waiting;
    for (const std::string& root : roots) {
        struct stat st;
        const int fd = openFolder(root, true, nullptr, st);
        if (fd < 0) continue;
        ::close(fd);
        if (seen.insert({st.st_dev, st.st_ino}).second) waiting.push_back({root, {st.st_dev, st.st_ino}, true});
    }
    std::size_t folders = 0, names = 0;
    while (!waiting.empty()) {
        if (folders >= bound.folders || names >= bound.names) return waiting.front().path;
        const Waiting next = std::move(waiting.front());
        waiting.pop_front();
        struct stat st;
        const int fd = openFolder(next.path, next.root, &next.identity, st);
        if (fd < 0) continue;
        DIR* dir = ::fdopendir(fd);
        if (dir == nullptr) {
            ::close(fd);
            continue;
        }
        ++folders;
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
            if (names++ >= bound.names) {
                ::closedir(dir);
                return next.path;
            }
            if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN) continue;
            struct stat sub;
            if (::fstatat(::dirfd(dir), entry->d_name, &sub, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(sub.st_mode))
                continue;
            if (!seen.insert({sub.st_dev, sub.st_ino}).second) continue;
            const std::string path = below(next.path, entry->d_name);
            look(path, sub);
            waiting.push_back({path, {sub.st_dev, sub.st_ino}});
        }
        ::closedir(dir);
    }
    return {};
}

}  // namespace os
