/*
 * Reads a journal whole, computes a check sum over bytes, and replaces a journal by way of a work
 * file. The writer fills the work file first and switches it to the final name only afterwards, so
 * the old journal stays in place until the new content is complete. The calls share no state. A
 * journal that can't be opened comes back as an empty optional, while a failed write is thrown.
 */
#include "finance/protokolldatei.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dbf/error.h"
#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "os/folderrights.h"
#include "os/listing.h"
#include "os/workfile.h"

namespace veq {

std::optional<std::string> protokollLesen(const std::string& pfad) {
    // O_NONBLOCK keeps the open from waiting on a pipe; what isn't a regular file is turned away
    // below.
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const dbf::FileHandle f(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0) return std::nullopt;
    if (!S_ISREG(st.st_mode)) {
        errno = ELOOP;
        return std::nullopt;
    }
    std::string inhalt(static_cast<std::size_t>(st.st_size), '\0');
    // Cut to the bytes really read, in case the file became shorter after fstat.
    inhalt.resize(f.preadSome(inhalt.data(), inhalt.size(), 0, pfad));
    return inhalt;
}

std::uint64_t pruefsumme(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
    return h;
}

void protokollSchreiben(const std::string& pfad, const std::string& arbeit, const std::string& ordner,
                        const std::string& inhalt, bool sicher) {
    const int fd = os::createWorkFile(arbeit, O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw dbf::Error(arbeit, std::strerror(errno));
    const dbf::FileHandle f(fd);
    try {
        f.pwrite(inhalt.data(), inhalt.size(), 0, arbeit);
        if (sicher) f.syncIfDurable(arbeit);
        dbf::switchInFile(pfad, arbeit, sicher ? dbf::NameSafe::Now : dbf::NameSafe::Never);
    } catch (const dbf::Error&) {
        // The work file is removed before the error goes on, so a failed write leaves none behind.
        os::removeOpened(f.fd(), arbeit);
        throw;
    }
    // The folder's rights, whatever the umask or an earlier journal gave.
    os::giveFolderRights(fd, ordner);
}

}  // namespace veq
