#include "data/arbeitsplatzkennung.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "dbf/fileops.h"
#include "os/error.h"
#include "os/filetools.h"
#include "os/path.h"
#include "os/workfile.h"
#include "state/folders.h"

namespace veq {

namespace {

constexpr const char* kDatei = "ARBPLATZ.ID";
constexpr std::size_t kStellen = 32;

bool kennung(std::string_view s) {
    return s.size() == kStellen && s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The id kept at `pfad` (native), none when the file is missing or holds no id.
std::optional<std::string> lesen(const std::string& pfad) {
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char buf[kStellen + 2];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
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
    static const char ziffern[] = "0123456789abcdef";
    std::string k;
    for (unsigned char c : zufall) {
        k += ziffern[c >> 4];
        k += ziffern[c & 15];
    }
    return k;
}

// `inhalt` whole in the new file `fd` at `pfad`, on the disk with its name.
void schreiben(int fd, const std::string& pfad, const std::string& inhalt) {
    const bool ganz = ::write(fd, inhalt.data(), inhalt.size()) == static_cast<ssize_t>(inhalt.size()) && ::fsync(fd) == 0;
    const int fehler = errno;
    ::close(fd);
    if (!ganz) throw os::Error(pfad, std::strerror(fehler));
    dbf::syncDisks({pfad});
}

}  // namespace

std::string arbeitsplatzKennung() {
    const std::string& ordner = g<Folders>().localpfad;
    if (ordner.empty()) throw os::Error(kDatei, "kein Ordner des Arbeitsplatzes");
    const std::string pfad = os::native(ordner + kDatei);
    if (const auto k = lesen(pfad)) return *k;
    const std::string inhalt = neueKennung(pfad) + "\n";
    // Made only where nothing is: a second program of this workstation making it at the
    // same moment keeps the first one's.
    if (const int fd = os::createNewFile(pfad, O_WRONLY | O_CLOEXEC, 0644); fd >= 0) {
        schreiben(fd, pfad, inhalt);
    } else if (errno == EEXIST) {
        for (int versuch = 0; versuch < 50; ++versuch) {
            if (const auto k = lesen(pfad)) return *k;
            ::usleep(10 * 1000);  // the other program is writing it
        }
        // Damaged (a cut write, something else at the name): made anew beside it and
        // put in its place.
        if (os::writeWholeSharedFileCode(pfad, inhalt) != os::code::kOk) throw os::Error(pfad, "lässt sich nicht schreiben");
        dbf::syncDisks({pfad});
    } else {
        throw os::Error(pfad, std::strerror(errno));
    }
    if (const auto k = lesen(pfad)) return *k;
    throw os::Error(pfad, "die Kennung des Arbeitsplatzes lässt sich nicht lesen");
}

}  // namespace veq
