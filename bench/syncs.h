#pragma once
// The syncs a measured step makes, printed beside its time as `NAME_syncs N`: unlike the
// time, the count is the same on every machine, so it shows at once a step that waits
// for the disk once per record. The folder syncs among them (a new journal's or table's
// name made safe) follow as `NAME_folder_syncs N`: once for each journal file, never
// once for each change.
#include <cstdint>
#include <cstdio>

#include "os/syncs.h"

inline void printFolderSyncs(const char* name, std::uint64_t n) {
    std::printf("%s_folder_syncs %llu\n", name, static_cast<unsigned long long>(n));
}

class SyncsSince {
public:
    SyncsSince() : start_(os::syncCount()), folderStart_(os::folderSyncCount()) {}
    std::uint64_t count() const { return os::syncCount() - start_; }
    std::uint64_t folderCount() const { return os::folderSyncCount() - folderStart_; }
    void print(const char* name) const {
        std::printf("%s_syncs %llu\n", name, static_cast<unsigned long long>(count()));
        printFolderSyncs(name, folderCount());
    }

private:
    std::uint64_t start_, folderStart_;
};

// The syncs of the step a benchmark's timing helper (millis, timed) measured last, for
// the line after its figure: `NAME_syncs N`.
inline std::uint64_t& lastStepSyncs() {
    static std::uint64_t n = 0;
    return n;
}
inline void printStepSyncs(const char* name) {
    std::printf("%s_syncs %llu\n", name, static_cast<unsigned long long>(lastStepSyncs()));
}

// The syncs since the start of the step a benchmark times by hand (restarted where its
// clock is read at the start).
inline SyncsSince& stepSyncs() {
    static SyncsSince s;
    return s;
}
inline void restartStepSyncs() { stepSyncs() = SyncsSince(); }
