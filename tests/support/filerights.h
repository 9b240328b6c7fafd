#pragma once
// The access rights of files, for tests of files put in place of others: a umask set
// for a scope, a file's permission bits and group, a second group to give, and a link
// planted at a name before the program makes its work file there.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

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

// Permissions as they are written, in octal ("02770").
inline std::string octal(mode_t mode) {
    std::string digits;
    for (mode_t m = mode; m != 0; m /= 8) digits.insert(digits.begin(), static_cast<char>('0' + m % 8));
    return "0" + digits;
}

// The permission bits of `path` (not following a link).
inline mode_t permissionsOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// The group of `path` (not following a link).
inline gid_t groupOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_gid : static_cast<gid_t>(-1);
}

// A group other than its own that this process may give its files: one it is a member
// of besides its own, or any for root; nothing where it belongs to one group alone.
inline std::optional<gid_t> secondGroup() {
    const gid_t own = ::getegid();
    if (::geteuid() == 0) return own == 0 ? 1 : 0;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0 && ::getgroups(count, groups.data()) == count)
        for (const gid_t g : groups)
            if (g != own) return g;
    return std::nullopt;
}

// A symbolic link at `name` to `target`, as another user of a shared folder may plant it.
inline void plantLink(const std::string& target, const std::string& name) {
    std::filesystem::create_symlink(target, name);
}

// What a colleague puts at a name of the shared folder between the program's look at it
// and its change: another file of this user's (its own rights, 0600 here), or a link to
// one.
enum class Plant { OwnFile, Link };
inline const char* plantName(Plant kind) { return kind == Plant::OwnFile ? "another file of this user's" : "a link"; }

// `kind` put at `name` in one step, as a colleague's rename does: a second name of the
// file `file` (which keeps its own name elsewhere, to be looked at afterwards), or a link
// to it.
inline void plantOver(const std::string& name, Plant kind, const std::string& file) {
    const std::string beside = name + ".plant";
    if (kind == Plant::OwnFile) std::filesystem::create_hard_link(file, beside);
    else std::filesystem::create_symlink(file, beside);
    std::filesystem::rename(beside, name);
}

}  // namespace testsupport
