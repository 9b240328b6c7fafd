#include "common/ordercapturehold.h"

#include <fcntl.h>

#include <cstdint>
#include <filesystem>

#include "common/orderlinenames.h"
#include "dbf/filelock.h"
#include "dbf/table.h"
#include "os/workfile.h"

namespace veq {

namespace {

// The mark's byte in the table file: among the engine's regions of a table, after the
// change lock and before the record locks, where no lock of the engine lies.
constexpr std::uint64_t kCaptureMark = dbf::region::change + 1;
static_assert(kCaptureMark < dbf::region::records && kCaptureMark < dbf::region::ntxUpdate);

}  // namespace

void OrderCaptureMark::take(const dbf::Table& lines) {
    // Held alone here, the table is opened by no other program: nothing refuses the lock.
    if (lines.exclusive()) (void)lines.file().tryLock(kCaptureMark, 1, true);
}

bool heldByTheOrderCapture(const std::string& file) {
    if (!isOrderLinesOfYear(std::filesystem::path(file).stem().string())) return false;
    bool secondName = false;
    const dbf::FileHandle table(os::openRegular(file, O_RDONLY | O_CLOEXEC, secondName));
    return table && table.lockedElsewhere(kCaptureMark, 1);
}

}  // namespace veq
