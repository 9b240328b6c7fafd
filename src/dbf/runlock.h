#pragma once
// The lock of a run that one workstation at a time does over the shared folder (the
// hand-over to the accountant): a lock file there whose run region the run holds from its
// start to its end, and whose gate a holder keeps from its take until the line that says
// what runs is written, so that a second run, which passes the gate before it looks,
// always reads the holder's line.
#include <string>

#include "dbf/filelock.h"

namespace dbf {

class RunLock {
public:
    // The lock file at `path` (native) with its gate held: opened where it is, made where
    // missing with the folder's rights whatever the umask, never replaced while held (a
    // second opener must meet the same file's lock) and never reached through a link
    // (os::openSharedFile); the gate is held only in the file still at the name
    // (os::stillAt). Empty where the file can't be opened or made, errno telling why:
    // EBUSY where a second name of a file somebody holds stands at the name (held, as
    // the run is), EEXIST where the name changed under each of a few opens.
    static RunLock atGate(const std::string& path);

    explicit operator bool() const { return static_cast<bool>(file_); }
    // Takes the run, the gate held; false where another program runs it.
    bool take() const;
    // Lets the gate go: the holder's line is written.
    void passGate() const;
    // Ends the run; the file stays open until close() or the lock's end.
    void end() const;
    // Lets go of the gate and the run, and of the file.
    void close() { file_.close(); }

private:
    FileHandle file_;
};

}  // namespace dbf
