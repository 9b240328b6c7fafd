#include "os/officegroup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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

bool memberOfGroup(gid_t group) {
    if (::getegid() == group) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int k = 0; k < got; ++k)
        if (groups[static_cast<std::size_t>(k)] == group) return true;
    return false;
}

bool takeOfficeGroupOf(const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !memberOfGroup(st.st_gid)) return false;
    told.store(static_cast<long long>(st.st_gid));
    return true;
}

}  // namespace os
