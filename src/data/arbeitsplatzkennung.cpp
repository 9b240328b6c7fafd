#include "data/arbeitsplatzkennung.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "os/error.h"
#include "os/filetools.h"
#include "os/path.h"
#include "os/workfile.h"
#include "state/folders.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kDatei = "ARBPLATZ.ID";
constexpr const char* kSperre = "ARBPLATZ.LCK";
constexpr std::size_t kStellen = 32;

bool kennung(std::string_view s) {
    return s.size() == kStellen && s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The id kept at `pfad` (native), none when the name holds none: nothing there, a link
// (never followed), a file that is cut or holds something else. Anything else at the
// name (a folder, a fifo) is never opened to wait on and refused, as a file that can't
// be read: throws os::Error.
std::optional<std::string> lesen(const std::string& pfad) {
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP) return std::nullopt;
        throw os::Error(pfad, std::strerror(errno));
    }
    const dbf::FileHandle f(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0) throw os::Error(pfad, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) throw os::Error(pfad, "an ihrem Platz steht keine Datei, sondern etwas anderes");
    char buf[kStellen + 2];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    if (n != static_cast<ssize_t>(kStellen + 1) || buf[kStellen] != '\n') return std::nullopt;
    const std::string k(buf, kStellen);
    return kennung(k) ? std::optional<std::string>(k) : std::nullopt;
}

std::string neueKennung(const std::string& pfad) {
    unsigned char zufall[kStellen / 2];
    for (std::size_t n = 0; n < sizeof zufall;) {
        const ssize_t r = ::getrandom(zufall + n, sizeof zufall - n, 0);
        if (r < 0 && errno != EINTR) throw os::Error(pfad, std::strerror(errno));
        if (r > 0) n += static_cast<std::size_t>(r);
    }
    return xb::hexDigits(std::string_view(reinterpret_cast<const char*>(zufall), sizeof zufall));
}

}  // namespace

std::string arbeitsplatzKennung() {
    const std::string& ordner = g<Folders>().localpfad;
    if (ordner.empty()) throw os::Error(kDatei, "kein Ordner des Arbeitsplatzes");
    const std::string pfad = os::native(ordner + kDatei);
    if (const auto k = lesen(pfad)) return *k;
    // Made under the lock of ARBPLATZ.LCK beside it, and always whole under its name
    // (written beside it, renamed over it): programs of this workstation that meet it
    // missing or damaged at one moment make it once, the later ones read the first's.
    // The lock counts only in the file still at the name once it is held (os::stillAt).
    const std::string sperrpfad = os::native(ordner + kSperre);
    dbf::FileHandle sperre;
    for (int runde = 0; runde < 3 && !sperre; ++runde) {
        const int fd = os::openSharedFile(sperrpfad, O_RDWR | O_CLOEXEC);
        if (fd < 0) throw os::Error(sperrpfad, std::strerror(errno));
        sperre = dbf::FileHandle(fd);
        sperre.waitLock(0, 1, true);
        if (!os::stillAt(sperre.fd(), sperrpfad)) sperre.close();
    }
    if (!sperre) throw os::Error(sperrpfad, "wird immer wieder ersetzt");
    if (const auto k = lesen(pfad)) return *k;
    if (os::writeWholeSharedFileCode(pfad, neueKennung(pfad) + "\n") != os::code::kOk)
        throw os::Error(pfad, "lässt sich nicht schreiben");
    dbf::syncDisks({pfad});
    if (const auto k = lesen(pfad)) return *k;
    throw os::Error(pfad, "die Kennung des Arbeitsplatzes lässt sich nicht lesen");
}

}  // namespace veq
