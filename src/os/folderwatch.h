#pragma once
// The changes of folders as the kernel reports them (inotify), whoever makes them: on a
// file system of this machine alone the kernel sees every change of a folder, so that
// another process's change is known at once, even one made in the same tick of the
// clock as this process's own, which a folder's time stamp can't tell apart.
//
// What it holds: one inotify descriptor of this process (opened at the first watch, a
// forked child's inherited one left to its parent); a kernel watch for each folder
// watched and not given up, with the names it was asked under (two names of one folder
// share a watch); and the own changes announced since the last reports were taken. A
// folder's watch lasts until unwatch() (its listing forgotten), the folder going, or
// unwatchAll(): the kernel's watches and queue are bounded by the folders asked about,
// never by every folder ever listed.
#include <functional>
#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace os {

class FolderWatch {
public:
    FolderWatch() = default;
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches `folder` from now on (to be asked before its listing is read, so that no
    // change during the reading goes unseen); false where it can't be watched: a share
    // (whose other machines' changes the kernel never sees), or no watch to be had.
    bool watch(const std::string& folder);
    // Gives up the watch of `folder` (the other names of its folder keep theirs): its
    // changes are reported no more.
    void unwatch(const std::string& folder);
    // Gives up every watch.
    void unwatchAll();
    // A change of `name` in `folder` this process is about to make: its report is no
    // other's change.
    void expect(const std::string& folder, const std::string& name);
    // Goes through every report since the last call: `changed` for each watched folder
    // that someone other than this process changed (or that went), `lost` where the
    // reports can't tell (too many, or a process forked off, which watches nothing yet).
    // Expected changes not reported by then were not made. The callbacks may unwatch.
    void take(const std::function<void(const std::string& folder)>& changed, const std::function<void()>& lost);

private:
    // The watch of this process (a forked child gets its parent's, which is not its own).
    bool ours();
    int fd_ = -1;
    pid_t pid_ = 0;
    std::unordered_map<int, std::vector<std::string>> folders_;  // watch -> the folders watched through it
    std::unordered_map<std::string, int> watchOf_;               // folder -> its watch
    std::vector<std::pair<std::string, std::string>> expected_;  // folder, name
};

namespace testing {
// Whether folders are watched; off: every folder is taken for a share's.
extern bool watchFolders;
}  // namespace testing

}  // namespace os
