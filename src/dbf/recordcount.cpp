#include "dbf/recordcount.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <vector>

#include "dbf/bytes.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/filelock.h"
#include "dbf/journal.h"
#include "os/listing.h"
#include "os/workfile.h"

namespace dbf {

std::optional<MendedCount> mendRecordCount(const std::string& path) {
    // Held alone from the look to the rename: nobody appends to the file meanwhile.
    OpenClaim claim = OpenClaim::tryClaim(path, true);
    if (!claim) throw Error(path, "in use by another work area or workstation");
    Journal::settle(path, true);

    const FileHandle in = FileHandle::open(path, false);
    const std::uint64_t size = in.size(path);
    unsigned char head[32];
    if (size < sizeof head) return std::nullopt;
    in.pread(head, sizeof head, 0, path);
    const std::uint32_t counted = rd32(&head[4]);
    const std::uint16_t headerLen = rd16(&head[8]);
    const std::uint16_t recordLen = rd16(&head[10]);
    if ((head[0] & 0x07) != 3 || headerLen < 33 || headerLen > size || recordLen < 2) return std::nullopt;
    const std::uint64_t held = (size - headerLen) / recordLen;
    if (counted == held) return std::nullopt;

    std::vector<unsigned char> bytes(static_cast<std::size_t>(headerLen + held * recordLen));
    in.pread(bytes.data(), bytes.size(), 0, path);
    wr32(bytes.data() + 4, static_cast<std::uint32_t>(held));
    bytes.push_back(0x1A);  // the end-of-file mark after the last record
    const std::string fresh = siblingTemp(path);
    try {
        const int fd = os::createWorkFile(fresh, O_WRONLY | O_CLOEXEC);
        if (fd < 0) throw Error(fresh, std::string("cannot create the work file ") + fresh);
        FileHandle out(fd);
        // The table's rights go to the work file made here, by its descriptor: at its name
        // may stand another file by the rename (a colleague's rename of another file of
        // this user's there), which keeps its own.
        if (const int error = os::takeAccessRightsOfReplaced(out.fd(), os::ReplacedFile::heldAs(in.fd()), path))
            throw Error(fresh, std::string("cannot give the work file the table's rights: ") + std::strerror(error));
        out.pwrite(bytes.data(), bytes.size(), 0, fresh);
        out.syncIfDurable(fresh);
        out.close();
        if (testing::beforeReplace) testing::beforeReplace(path);
        if (os::replaceEntry(fresh, path) != 0)
            throw Error(path, std::string("rename failed: ") + std::strerror(errno));
    } catch (...) {
        os::removeOwnWork(fresh);
        throw;
    }
    syncFolderOf(path);
    return MendedCount{counted, static_cast<std::uint32_t>(held)};
}

}  // namespace dbf
