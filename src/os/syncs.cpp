#include "os/syncs.h"

#include <unistd.h>

#include <atomic>

namespace os {

namespace {
std::atomic<std::uint64_t> syncs{0};
std::atomic<std::uint64_t> folderSyncs{0};

int counted(int result) {
    syncs.fetch_add(1, std::memory_order_relaxed);
    return result;
}
}  // namespace

int fsyncCounted(int fd) { return counted(::fsync(fd)); }
int fdatasyncCounted(int fd) { return counted(::fdatasync(fd)); }
int syncfsCounted(int fd) { return counted(::syncfs(fd)); }
int fsyncFolderCounted(int fd) {
    folderSyncs.fetch_add(1, std::memory_order_relaxed);
    return counted(::fsync(fd));
}

std::uint64_t syncCount() { return syncs.load(std::memory_order_relaxed); }
std::uint64_t folderSyncCount() { return folderSyncs.load(std::memory_order_relaxed); }

}  // namespace os
