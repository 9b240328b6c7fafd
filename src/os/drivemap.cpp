/*
 * Translates drive codes into native absolute folders through one table keyed by normalised code,
 * so "f" and "F" share an entry. Settings from text or single calls are resolved against the root
 * before they are stored, and a lookup that finds no entry falls back to that root. The process
 * keeps one shared map without a lock, so it has to be set before other threads use it.
 */
#include "os/drivemap.h"

#include <cctype>
#include <sstream>

#include "os/error.h"
#include "os/filetools.h"

namespace os {

namespace {

char driveCode(char drive) {
    if (!DriveMap::isDrive(drive))
        throw Error(std::string(1, drive), "not a drive letter");
    // The cast keeps toupper defined for char values that are negative.
    return drive == kNetworkDrive ? drive : static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
}

// The size test keeps "/" itself from becoming empty.
std::string withoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string trimmed(std::string_view s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace

DriveMap::DriveMap(std::string root) : root_(withoutTrailingSlash(std::move(root))) {
    if (root_.empty() || root_.front() != '/')
        throw Error(root_, "the installation's root folder must be an absolute path");
}

bool DriveMap::isDrive(char drive) {
    return drive == kNetworkDrive || std::isalpha(static_cast<unsigned char>(drive));
}

std::string DriveMap::absolute(const std::string& folder) const {
    if (folder.empty()) throw Error(folder, "empty folder in the drive map");
    if (folder.front() == '/') return withoutTrailingSlash(folder);
    // A root of "/" is joined separately to avoid "//daten"; with root "/srv/veq", "daten/"
    // becomes "/srv/veq/daten".
    return withoutTrailingSlash(root_ == "/" ? "/" + folder : root_ + "/" + folder);
}

void DriveMap::mapDrive(char drive, const std::string& folder) {
    folders_[driveCode(drive)] = absolute(folder);
}

void DriveMap::mapNetwork(const std::string& folder, std::string uncPrefix) {
    // An empty folder throws here, before the prefix is changed.
    folders_[kNetworkDrive] = absolute(folder);
    uncPrefix_ = std::move(uncPrefix);
}

std::string DriveMap::folder(char drive) const {
    auto it = folders_.find(driveCode(drive));
    return it == folders_.end() ? root_ : it->second;
}

void DriveMap::setCurrentDrive(char drive) { current_ = driveCode(drive); }

DriveMap DriveMap::parse(std::string_view text, std::string root, const std::string& origin) {
    DriveMap map(std::move(root));
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string entry = trimmed(line);
        if (entry.empty() || entry.front() == '#') continue;
        // Only the first "=" splits the line, so a folder name may contain one.
        auto eq = entry.find('=');
        std::string key = eq == std::string::npos ? std::string() : trimmed(entry.substr(0, eq));
        std::string value = eq == std::string::npos ? std::string() : trimmed(entry.substr(eq + 1));
        auto fail = [&](const std::string& why) {
            throw Error(origin, "line " + std::to_string(number) + ": " + why);
        };
        if (key.empty() || value.empty()) fail("expected `drive = folder`");
        // Tested before the drive check, which would refuse a key of three characters. The value
        // is kept as written, not resolved as a folder.
        if (key.size() == 3 && std::toupper(static_cast<unsigned char>(key[0])) == 'U' &&
            std::toupper(static_cast<unsigned char>(key[1])) == 'N' &&
            std::toupper(static_cast<unsigned char>(key[2])) == 'C') {
            map.uncPrefix_ = value;
            continue;
        }
        // "f:" is accepted as "f". A drive named twice keeps its last folder.
        if (key.size() == 2 && key[1] == ':') key.pop_back();
        if (key.size() != 1 || !isDrive(key[0])) fail("`" + key + "` is not a drive letter, \"+\" or UNC");
        map.folders_[driveCode(key[0])] = map.absolute(value);
    }
    return map;
}

DriveMap DriveMap::load(const std::string& file, std::string root) {
    const std::optional<std::string> text = readWholeFile(file);
    // An unreadable file or one that is not regular also ends here, without an error.
    if (!text) return DriveMap(std::move(root));
    return parse(*text, std::move(root), file);
}

namespace {
DriveMap& processMap() {
    static DriveMap map;
    return map;
}
}  // namespace

DriveMap& drives() { return processMap(); }
// Assigns into the same object, so references from drives() stay valid and see the new map.
void setDrives(DriveMap map) { processMap() = std::move(map); }

}  // namespace os
