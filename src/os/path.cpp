#include "os/path.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "os/drivemap.h"
#include "os/error.h"
#include "os/listing.h"

namespace os {

namespace {

using Parts = std::vector<std::string>;

bool isSeparator(char c) { return c == '\\' || c == '/'; }

Parts splitParts(std::string_view s) {
    Parts parts;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSeparator(s[i])) ++i;
        std::size_t b = i;
        while (i < s.size() && !isSeparator(s[i])) ++i;
        if (i > b) {
            std::string part(s.substr(b, i - b));
            while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.pop_back();
            if (!part.empty()) parts.push_back(std::move(part));
        }
    }
    return parts;
}

std::string join(const Parts& parts, std::size_t count) {
    if (count == 0) return "/";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += "/" + parts[i];
    return out;
}

std::string trimmedName(std::string_view s) {
    auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

// The folder of `drive` that contains `path` (both lexically absolute), the
// longest winning; the order of `candidates` decides among equals.
struct DriveHit {
    char drive = 0;
    std::string folder;
};

bool holds(const std::string& folder, const std::string& path) {
    if (folder == "/") return true;
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

DriveHit driveHolding(const std::string& path) {
    const DriveMap& map = drives();
    std::string order;
    order += map.currentDrive();
    for (char c = 'C'; c <= 'Z'; ++c) order += c;
    order += "AB";
    order += kNetworkDrive;
    DriveHit best;
    for (char d : order) {
        std::string f = map.folder(d);
        if (holds(f, path) && (best.drive == 0 || f.size() > best.folder.size())) best = {d, f};
    }
    return best;
}

Parts lexical(const std::string& absolutePath) {
    Parts out;
    for (auto& p : splitParts(absolutePath)) {
        if (p == ".") continue;
        if (p == "..") {
            if (!out.empty()) out.pop_back();
            continue;
        }
        out.push_back(p);
    }
    return out;
}

}  // namespace

std::string folderOf(const std::string& nativePath) {
    std::string p = nativePath;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const auto slash = p.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

std::string currentFolder() {
    std::vector<char> buf(4096);
    while (!::getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) throw Error(".", std::string("cannot read the current folder: ") + std::strerror(errno));
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

std::string native(std::string_view name) {
    std::string s = trimmedName(name);
    if (s.empty()) return currentFolder();
    const DriveMap& map = drives();
    const bool trailing = s.size() > 1 && isSeparator(s.back());

    std::string base;        // native folder the name starts from
    std::string clamp;       // ".." never leads above this folder
    std::string_view rest;   // the name's parts below `base`
    auto fromCurrentFolder = [&](std::string_view r) {
        base = currentFolder();
        DriveHit hit = driveHolding(base);
        clamp = hit.drive ? hit.folder : "/";
        rest = r;
    };
    auto fromDrive = [&](char drive, std::string_view r) {
        base = clamp = map.folder(drive);
        rest = r;
    };

    if (s[0] == '/' && !(s.size() > 1 && isSeparator(s[1]))) {
        base = clamp = "/";
        rest = s;
    } else if (s.size() > 1 && isSeparator(s[0]) && isSeparator(s[1])) {
        Parts parts = splitParts(s);
        Parts prefix = splitParts(map.uncPrefix());
        std::size_t skip = prefix.empty() ? 2 : prefix.size();
        bool match = parts.size() >= skip;
        for (std::size_t i = 0; match && i < prefix.size(); ++i) match = foldCase(parts[i]) == foldCase(prefix[i]);
        if (!match) throw Error(s, "no folder of this machine is set for this network share");
        // Skip the prefix's parts in the text itself.
        std::size_t pos = 0, seen = 0;
        while (pos < s.size() && seen < skip) {
            while (pos < s.size() && isSeparator(s[pos])) ++pos;
            while (pos < s.size() && !isSeparator(s[pos])) ++pos;
            ++seen;
        }
        fromDrive(kNetworkDrive, std::string_view(s).substr(pos));
    } else if (s.size() > 1 && s[1] == ':' && DriveMap::isDrive(s[0])) {
        std::string_view r = std::string_view(s).substr(2);
        char drive = s[0] == kNetworkDrive ? s[0] : static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
        if ((r.empty() || !isSeparator(r[0])) && drive == map.currentDrive())
            fromCurrentFolder(r);
        else
            fromDrive(drive, r);
    } else if (s[0] == kNetworkDrive && (s.size() == 1 || isSeparator(s[1]))) {
        fromDrive(kNetworkDrive, std::string_view(s).substr(1));
    } else if (isSeparator(s[0])) {
        fromDrive(map.currentDrive(), s);
    } else {
        fromCurrentFolder(s);
    }

    Parts parts = lexical(base);
    const std::size_t lowest = lexical(clamp).size();
    std::size_t known = parts.size();  // parts taken as they are, without lookup
    for (auto& p : splitParts(rest)) {
        if (p == ".") continue;
        if (p == "..") {
            if (parts.size() > lowest) parts.pop_back();
            known = std::min(known, parts.size());
            continue;
        }
        parts.push_back(p);
    }

    std::string path = join(parts, parts.size());
    if (!entryExists(path)) {
        path = join(parts, known);
        std::size_t i = known;
        for (; i < parts.size(); ++i) {
            std::string folder = path;
            std::string onDisk = nameInFolder(folder, parts[i]);
            if (onDisk.empty()) break;
            path = (folder == "/" ? "" : folder) + "/" + onDisk;
        }
        for (; i < parts.size(); ++i) path = (path == "/" ? "" : path) + "/" + parts[i];
    }
    if (trailing && path != "/") path += '/';
    return path;
}

std::string systemName(std::string_view nativePath) {
    std::string p(nativePath);
    if (p.empty() || p.front() != '/') p = currentFolder() + "/" + p;
    const bool trailing = p.size() > 1 && p.back() == '/';
    Parts parts = lexical(p);
    std::string path = join(parts, parts.size());
    DriveHit hit = driveHolding(path);
    if (!hit.drive) return std::string(nativePath);

    std::string rest;
    for (std::size_t i = lexical(hit.folder).size(); i < parts.size(); ++i) rest += "\\" + parts[i];
    if (rest.empty() || trailing) rest += "\\";
    const DriveMap& map = drives();
    if (hit.drive == kNetworkDrive && !map.uncPrefix().empty()) {
        std::string prefix = map.uncPrefix();
        while (!prefix.empty() && isSeparator(prefix.back())) prefix.pop_back();
        return prefix + rest;
    }
    return std::string(1, hit.drive) + ":" + rest;
}

}  // namespace os
