#pragma once
// Every sync of a file or folder this process makes goes through here, so that tests and
// benchmarks can see what an action costs the disk: the number of syncs is the same on
// every machine, while their time depends on the disk and on who else uses it.
#include <cstdint>

namespace os {

// fsync(fd) / fdatasync(fd) / syncfs(fd), counted; answer as the system calls do (0 or -1
// with errno set).
int fsyncCounted(int fd);
int fdatasyncCounted(int fd);
int syncfsCounted(int fd);
// fsync(fd) of a folder, which makes the names made, renamed and removed in it survive a
// power failure: counted among the syncs, and on its own (folderSyncCount).
int fsyncFolderCounted(int fd);

// The syncs this process has made so far (all threads).
std::uint64_t syncCount();
// The folder syncs among them.
std::uint64_t folderSyncCount();

}  // namespace os
