/*
 * Finds the folder that blocks a path by testing each prefix from the top down, and words rights
 * and groups for messages.
 */
#include "os/enteredfolder.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace os {

std::string folderNotEntered(const std::string& nativePath) {
    std::filesystem::path way;
    for (const std::filesystem::path& part : std::filesystem::path(nativePath)) {
        way /= part;
        struct stat st{};
        if (::stat(way.c_str(), &st) != 0) return {};
        if (!S_ISDIR(st.st_mode)) return {};
        // AT_EACCESS tests the effective user and group, which decide real file access, instead of
        // the real ones.
        if (::faccessat(AT_FDCWD, way.c_str(), X_OK, AT_EACCESS) != 0) return way.string();
    }
    return {};
}

std::string rightsText(mode_t mode) {
    char text[8];
    // The mask leaves at most four octal digits, so the buffer suffices.
    std::snprintf(text, sizeof text, "%o", static_cast<unsigned>(mode & 07777));
    return text;
}

std::string groupName(gid_t group) {
    if (const struct group* g = ::getgrgid(group)) return g->gr_name;
    return std::to_string(group);
}

}  // namespace os
