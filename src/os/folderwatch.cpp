/*
 * Keeps two maps in step over one inotify descriptor, from kernel watch to folder names and back,
 * and turns the queued records into one call for each changed folder name. watch() and unwatch()
 * change both maps together, and take() drops a folder's entries once the kernel has ended its
 * watch. expect() has to come before the change it announces, since take() strikes announcements
 * off against the records it reads and then discards the rest.
 */
#include "os/folderwatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "os/localfs.h"

namespace os {

namespace testing {
bool watchFolders = true;
}  // namespace testing

FolderWatch::~FolderWatch() {
    if (ours()) ::close(fd_);
}

bool FolderWatch::ours() { return fd_ >= 0 && pid_ == ::getpid(); }

bool FolderWatch::watch(const std::string& folder) {
    if (!testing::watchFolders || !onLocalFileSystem(folder)) return false;
    if (!ours()) {
        // A forked child's inherited descriptor is its parent's queue: left alone.
        folders_.clear();
        watchOf_.clear();
        expected_.clear();
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        pid_ = ::getpid();
        if (fd_ < 0) return false;
    }
    // A folder already watched, even under another path, gets the same number back. IN_ONLYDIR
    // makes the call fail for anything but a folder; IN_MODIFY is not asked for, so writing into
    // an existing file is not reported.
    const int wd = ::inotify_add_watch(fd_, folder.c_str(),
                                       IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                           IN_MOVE_SELF | IN_ONLYDIR);
    if (wd < 0) return false;
    // The name now names another folder: the one it named before is given up.
    if (const auto known = watchOf_.find(folder); known != watchOf_.end() && known->second != wd) unwatch(folder);
    std::vector<std::string>& names = folders_[wd];
    if (std::find(names.begin(), names.end(), folder) == names.end()) names.push_back(folder);
    watchOf_[folder] = wd;
    return true;
}

void FolderWatch::unwatch(const std::string& folder) {
    // A forked child shares the parent's queue, so removing a watch there would take it from the
    // parent too.
    if (!ours()) return;
    const auto at = watchOf_.find(folder);
    if (at == watchOf_.end()) return;
    const int wd = at->second;
    watchOf_.erase(at);
    auto it = folders_.find(wd);
    if (it == folders_.end()) return;
    std::erase(it->second, folder);
    if (it->second.empty()) {
        ::inotify_rm_watch(fd_, wd);
        folders_.erase(it);
    }
}

void FolderWatch::unwatchAll() {
    if (!ours()) return;
    for (const auto& [wd, names] : folders_) ::inotify_rm_watch(fd_, wd);
    folders_.clear();
    watchOf_.clear();
}

void FolderWatch::expect(const std::string& folder, const std::string& name) {
    if (!name.empty() && ours()) expected_.emplace_back(folder, name);
}

void FolderWatch::take(const std::function<void(const std::string&)>& changed, const std::function<void()>& lost) {
    if (fd_ >= 0 && !ours()) {
        // Forked off: the listings were read under the parent's watch.
        fd_ = -1;
        folders_.clear();
        watchOf_.clear();
        expected_.clear();
        lost();
        return;
    }
    if (fd_ < 0) return;
    // The folders reported are told once the queue is read: a callback that gives up a
    // watch changes what the reading goes through.
    std::vector<std::string> reported;
    bool overflowed = false;
    alignas(inotify_event) char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0) break;
        for (std::size_t at = 0; at < static_cast<std::size_t>(n);) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
            // Records vary in length: a 16-byte header, then len bytes for the name and its
            // padding, so len 16 moves on by 32. Moving on before the checks lets every continue
            // below reach the next record.
            at += sizeof(inotify_event) + e->len;
            if (e->mask & IN_Q_OVERFLOW) {
                overflowed = true;
                continue;
            }
            auto it = folders_.find(e->wd);
            // Records still queued for a watch already given up find no entry here and are passed
            // over.
            if (it == folders_.end()) continue;
            if (e->len > 0) {
                const std::string name = e->name;
                // One announcement cancels one record: with "a" expected once and reported twice,
                // the second counts as another's change. The folder may have been announced under
                // any name sharing this watch.
                auto own = std::find_if(expected_.begin(), expected_.end(), [&](const auto& x) {
                    return x.second == name && std::find(it->second.begin(), it->second.end(), x.first) != it->second.end();
                });
                if (own != expected_.end()) {
                    expected_.erase(own);
                    continue;
                }
            }
            // Copied now because the entry may be erased below. A record about the folder itself
            // carries no name, so it gets here without being compared with expected_.
            reported.insert(reported.end(), it->second.begin(), it->second.end());
            if (e->mask & IN_IGNORED) {  // the folder went
                for (const std::string& folder : it->second) watchOf_.erase(folder);
                folders_.erase(it);
            }
        }
    }
    expected_.clear();
    std::sort(reported.begin(), reported.end());
    reported.erase(std::unique(reported.begin(), reported.end()), reported.end());
    if (overflowed) lost();
    for (const std::string& folder : reported) changed(folder);
}

}  // namespace os
