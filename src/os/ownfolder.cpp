#include "os/ownfolder.h"

#include <sys/random.h>

#include <cerrno>

#include "os/listing.h"

namespace os {

namespace {

// Eight letters and digits drawn from the system's random source.
bool randomTail(std::string& out) {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[8];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return false;
    out.clear();
    for (unsigned char b : bytes) out += kChars[b % (sizeof kChars - 1)];
    return true;
}

}  // namespace

std::string makeOwnFolder(const std::string& beside, std::string_view tag) {
    // A name that someone made meanwhile (or a link planted there) is met with EEXIST;
    // a few draws more find a free one.
    for (int round = 0; round < 16; ++round) {
        std::string tail;
        if (!randomTail(tail)) return {};
        const std::string path = beside + "." + std::string(tag) + "-" + tail;
        if (makeFolderEntry(path, 0700) == 0) return path;
        if (errno != EEXIST) return {};
    }
    errno = EEXIST;
    return {};
}

}  // namespace os
