#pragma once
// File and drive tools of the system: deleting files, changing and making
// folders, the current drive and folder, drive kinds and free space. Names are in
// the system's form and go through os::native. The answers are the codes the
// system tests: 0 for success, a negative code for the failure.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace os {

struct Entry;  // os/workfile.h

namespace code {
inline constexpr int kOk = 0;
inline constexpr int kFailed = -1;           // any failure without a code of its own
inline constexpr int kFileNotFound = -2;     // the file or folder itself is missing
inline constexpr int kPathNotFound = -3;     // a folder on the way to it is missing
inline constexpr int kAccessDenied = -5;
inline constexpr int kInUse = -32;
inline constexpr int kDiskFull = -112;
inline constexpr int kAlreadyExists = -183;
}  // namespace code

// Deletes a file (never a folder): the entry looked at, where it still stands at the name
// (os::removeSeen), never another that came there meanwhile.
int deleteFile(const std::string& name);
// Writes `content` as the whole file `name`, which other workstations may write at the
// same moment (every file of the shared folders): into this program's own work file
// beside it (sharedWorkName), synced, then renamed over it, so that the name holds a
// whole file at every moment, this writer's or another's, and no writer removes, takes or
// renames another's work file. kOk when written, else the code of the failure (a full
// disk, a folder that cannot be written, a missing folder); a failure leaves the old file
// as it was and no work file behind. `placed`, where given, takes the file written (its
// device and inode), by which the writer removes it later (os::removeSeen).
int writeWholeSharedFileCode(const std::string& name, std::string_view content, Entry* placed = nullptr);
// The work file of this program (its own letters, workNameBeside) beside the file
// `name`, native.
std::string sharedWorkName(const std::string& name);
// Copies a file whole, into this program's own work file beside the target first
// (workNameBeside), renamed over the target without a sync: a power failure soon after
// may leave the old file, or the copy not whole. The copy has the source's access rights
// (os/workfile.h); throws os::Error on failure, and for a source with a second name
// (os::namesOf), of which nothing is read.
void copyFileUnsynced(const std::string& from, const std::string& to);
// The whole file at `nativePath`, read only where a regular file stands there (through a
// link, as reading the folder does): a fifo or device planted at the name is never waited
// on. Nullopt where it is missing, is no regular file or can't be read. `read`, where
// given, takes the file read (its device and inode).
std::optional<std::string> readWholeFile(const std::string& nativePath, Entry* read = nullptr);
// The first `bytes` bytes of the file at `nativePath` (fewer where it is shorter), read as
// readWholeFile reads: nullopt where it is missing, is no regular file or can't be read.
std::optional<std::string> readFileStart(const std::string& nativePath, std::size_t bytes);
// The file at `nativePath` opened to read (O_CLOEXEC) where a regular file stands there,
// for a reader that takes it piece by piece: never waited on, a fifo or device planted at
// the name is refused at once (errno EINVAL). -1 with errno else; the caller closes it.
int openRegularToRead(const std::string& nativePath);
// Makes a folder the current folder.
int changeFolder(const std::string& name);
// Makes one folder, with the access rights of the folder it lies in (os/folderrights.h);
// its parent must exist. kAlreadyExists when it is there.
int makeFolder(const std::string& name);
// Makes the folder `nativePath` (native) and every folder missing on the way to it,
// each as makeFolder makes one. 0 when a folder stands there at the end, else the errno
// of the failure.
int makeFolderPath(const std::string& nativePath);
// The current folder in the system's form without the drive ("\VEQ\DATEN"; "\"
// at the drive's root). A current folder outside every drive is answered as its
// path on this machine.
std::string folderName();

// Makes a drive (a letter or "+") the current drive; the current folder moves to
// the drive's folder unless it already lies in it. False for a code that names
// no drive or a drive whose folder is missing.
bool changeDrive(char drive);
char currentDrive();

// Drive kinds, numbered as the system numbers them: only 1 to 3 are drives it
// accepts as they are.
enum class DriveType : int {
    None = 0,       // no drive, or its folder is missing
    Removable = 2,  // a folder on a removable medium (mounted under /media or /run/media)
    Fixed = 3,      // a folder on a local disk
    Network = 4,    // a folder on a network file system (a mounted share)
};
// The kind of the folder of a drive: the first character of `drive` ("F", "f:",
// "+").
DriveType driveType(const std::string& drive);
// Free bytes for this user on the drive's folder, -1 when it cannot be told.
std::int64_t freeSpace(const std::string& drive);
// Free bytes for this user in a folder of this machine, -1 when it cannot be told.
std::int64_t freeSpaceAt(const std::string& nativeFolder);

// True only when the name is an existing folder, or an existing file.
bool isFolder(const std::string& name);
bool isFile(const std::string& name);

// Maps an errno value of a failed call on `nativePath` to the codes above.
int failureCode(int error, const std::string& nativePath);

}  // namespace os
