#include "os/sysinfo.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace os {

namespace testing {
std::string computerName;
}

std::string computerName() {
    if (!testing::computerName.empty()) return testing::computerName;
    std::vector<char> buf(256, '\0');
    if (::gethostname(buf.data(), buf.size() - 1) != 0) return {};
    return buf.data();
}

namespace {

// The login name of the user `uid`; empty where the system knows none.
std::string loginName(uid_t uid) {
    std::vector<char> buf(4096);
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name) return found->pw_name;
    return {};
}

}  // namespace

std::string userName() {
    if (std::string name = loginName(::geteuid()); !name.empty()) return name;
    for (const char* var : {"USER", "LOGNAME"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return {};
}

std::string ownerName(const std::string& nativePath) {
    struct stat st;
    if (::lstat(nativePath.c_str(), &st) != 0) return {};
    const std::string name = loginName(st.st_uid);
    return name.empty() ? std::to_string(st.st_uid) : name;
}

}  // namespace os
