#include "os/officegroup.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

namespace os {

namespace {

// -1 while none was told.
std::atomic<long long> told{-1};

}  // namespace

std::optional<gid_t> officeGroup() {
    const long long group = told.load();
    if (group < 0) return std::nullopt;
    return static_cast<gid_t>(group);
}

namespace {

// The groups this process is of besides its primary one.
std::vector<gid_t> otherGroups() {
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return {};
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    groups.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    std::erase(groups, ::getegid());
    return groups;
}

}  // namespace

bool memberOfGroup(gid_t group) {
    if (::getegid() == group) return true;
    for (const gid_t other : otherGroups())
        if (other == group) return true;
    return false;
}

bool ownGroupOfNobodyElse(gid_t group) {
    if (group != ::getegid() || otherGroups().empty()) return false;
    const uid_t self = ::geteuid();
    const passwd* me = ::getpwuid(self);
    const std::string login = me != nullptr ? me->pw_name : std::string();
    if (const struct group* entry = ::getgrgid(group); entry != nullptr && entry->gr_mem != nullptr)
        for (char** member = entry->gr_mem; *member != nullptr; ++member)
            if (login != *member) return false;
    bool another = false;
    ::setpwent();
    while (const passwd* account = ::getpwent())
        if (account->pw_gid == group && account->pw_uid != self) {
            another = true;
            break;
        }
    ::endpwent();
    return !another;
}

bool takeOfficeGroupOf(const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !memberOfGroup(st.st_gid)) return false;
    told.store(static_cast<long long>(st.st_gid));
    return true;
}

}  // namespace os
