#include "os/madefolders.h"

#include <string_view>

namespace os {

namespace {

// One folder's name as the program gives one: not hidden (the program makes no folder
// whose name begins with a dot, the system's in /tmp begin so: ".X11-unix").
bool isOneName(std::string_view name) {
    return !name.empty() && !name.starts_with('.') && name.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace

std::string madeFolderIn(const std::string& folder, const std::string& name) {
    return isOneName(name) ? folder + name : std::string();
}

bool isMadeFolderIn(const std::string& folder, const std::string& path) {
    std::string_view inside = folder;
    while (inside.size() > 1 && inside.ends_with('/')) inside.remove_suffix(1);
    std::string_view rest = path;
    if (!rest.starts_with(inside)) return false;
    rest.remove_prefix(inside.size());
    if (!inside.ends_with('/')) {
        if (!rest.starts_with('/')) return false;
        rest.remove_prefix(1);
    }
    while (rest.ends_with('/')) rest.remove_suffix(1);
    return isOneName(rest);
}

}  // namespace os
