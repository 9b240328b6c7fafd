#pragma once
// The access rights of files, for tests of files put in place of others: a umask set
// for a scope, a file's permission bits and group, a second group of the user, and a
// link planted at a name before the program makes its work file there.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A group this user belongs to other than their primary one, as the office's group is
// for its members; none when the user has no second group.
inline std::optional<gid_t> secondGroup() {
    const int n = ::getgroups(0, nullptr);
    if (n <= 0) return std::nullopt;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    if (::getgroups(n, groups.data()) != n) return std::nullopt;
    for (gid_t g : groups)
        if (g != ::getegid()) return g;
    return std::nullopt;
}

// The group of `path` (not following a link).
inline gid_t groupOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_gid : static_cast<gid_t>(-1);
}

// Sets the process's umask while it lives.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : was_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(was_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t was_;
};

// The permission bits of `path` (not following a link).
inline mode_t permissionsOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// A symbolic link at `name` to `target`, as another user of a shared folder may plant it.
inline void plantLink(const std::string& target, const std::string& name) {
    std::filesystem::create_symlink(target, name);
}

}  // namespace testsupport
