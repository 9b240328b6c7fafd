#pragma once
// A power failure as a disk with a write cache makes it: the engine's writes since a
// file's last sync may reach the disk or not, whole, cut short (at a sector boundary: a
// disk writes a sector whole or not at all), as zeros, or some of its sectors and not the
// others, each on its own. Installed in a writer's child process; at the chosen write the files
// of the folder are put in the state the disk would be found in, and the process ends.
// Renames and removals count as done when made (the engine syncs the folder after them),
// except in a folder watched for its entries: there the names made, renamed over or
// removed since the folder's last sync are lost with the power or kept, as a whole.
// The engine syncs the files of a change from several threads at once: a sync reported
// from another thread than the writer's is told late (kSyncTold), so that a writer that
// went on before that sync had finished would meet the cut with the file unsynced.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dbf/filelock.h"

namespace crashtest {

class PowerCut : public dbf::testing::FileWatch {
public:
    // Cuts the power before write number `at` (1-based). `seed` chooses what of each
    // unsynced write survives.
    PowerCut(std::string folder, int at, std::uint64_t seed) : PowerCut({{std::move(folder), false}}, at, seed) {}

    // A folder the cut puts in the state the disk would be found in; with `entries`, its
    // names too are durable only once the folder is synced.
    struct Folder {
        std::string path;
        bool entries = false;
    };
    // The files of the names durable in a folder watched for its entries are held open
    // for the cut to put back: never by a second name, which no file of the engine's may
    // have.
    PowerCut(std::vector<Folder> folders, int at, std::uint64_t seed)
        : folders_(std::move(folders)), left_(at), rng_(seed | 1) {
        mode_ = static_cast<int>(seed % 5);
    }
    ~PowerCut() {
        for (const auto& [ino, fd] : kept_) ::close(fd);
    }
    PowerCut(const PowerCut&) = delete;
    PowerCut& operator=(const PowerCut&) = delete;

    // The syncs count too (`only`: they alone): the cut may come while one is under way
    // (it is never told, nor any after it), and ends the process at the next write.
    void cutAtSyncs(bool only = false) {
        atSyncs_ = true;
        syncsOnly_ = only;
    }

    // Counts every write, size change, rename and removal: the cut may come before any.
    static void arm(PowerCut& cut) {
        self_ = &cut;
        cut.writer_ = std::this_thread::get_id();
        for (const Folder& f : cut.folders_)
            if (f.entries) cut.remember(f.path);
        dbf::testing::watch = &cut;
        dbf::testing::beforeWrite = [] {
            if (self_->syncLost_ || (!self_->syncsOnly_ && --self_->left_ == 0)) self_->cut();
        };
    }

    void write(int fd, std::uint64_t off, const void* bytes, std::size_t len) override {
        std::lock_guard lock(m_);
        File& f = fileOf(fd);
        f.events.push_back({false, off, std::string(static_cast<const char*>(bytes), len)});
    }
    void resize(int fd, std::uint64_t size) override {
        std::lock_guard lock(m_);
        fileOf(fd).events.push_back({true, size, {}});
    }
    void synced(int fd) override {
        if (lostSync()) return;
        if (std::this_thread::get_id() != writer_) std::this_thread::sleep_for(kSyncTold);
        std::lock_guard lock(m_);
        struct stat st{};
        if (::fstat(fd, &st) != 0) return;
        if (!S_ISDIR(st.st_mode)) {
            files_.erase(st.st_ino);
            return;
        }
        for (const Folder& f : folders_) {
            struct stat dir{};
            if (f.entries && ::stat(f.path.c_str(), &dir) == 0 && dir.st_ino == st.st_ino) remember(f.path);
        }
    }

    // A sync of the whole file system: every file and every watched folder's names as
    // they stand are safe (the test's folders all lie on one disk).
    void syncedAll(int) override {
        if (lostSync()) return;
        if (std::this_thread::get_id() != writer_) std::this_thread::sleep_for(kSyncTold);
        std::lock_guard lock(m_);
        files_.clear();
        for (const Folder& f : folders_)
            if (f.entries) remember(f.path);
    }

private:
    static constexpr std::chrono::microseconds kSyncTold{1000};

    // Whether the sync just made is lost with the power (see cutAtSyncsToo).
    bool lostSync() {
        if (atSyncs_ && !syncLost_ && --left_ == 0) syncLost_ = true;
        return syncLost_;
    }

    struct Event {
        bool resize;
        std::uint64_t at;  // offset, or the new size
        std::string bytes;
    };
    struct File {
        std::string onDisk;  // as of the last sync
        std::vector<Event> events;
    };

    using Listing = std::map<std::string, ino_t>;  // name → file

    static Listing listing(const std::string& folder) {
        Listing out;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (dirent* e = ::readdir(dir)) {
                struct stat st{};
                if (::stat((folder + "/" + e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
                    out[e->d_name] = st.st_ino;
            }
            ::closedir(dir);
        }
        return out;
    }

    // The names of `folder` as they are now are durable: kept, with their files.
    void remember(const std::string& folder) {
        Listing now = listing(folder);
        for (const auto& [name, ino] : now) {
            if (kept_.count(ino)) continue;
            const int fd = ::open((folder + "/" + name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0) std::_Exit(97);
            kept_.emplace(ino, fd);
        }
        durable_[folder] = std::move(now);
    }

    File& fileOf(int fd) {
        struct stat st{};
        if (::fstat(fd, &st) != 0) std::_Exit(93);
        auto it = files_.find(st.st_ino);
        if (it != files_.end()) return it->second;
        File f;
        f.onDisk.resize(static_cast<std::size_t>(st.st_size));
        // Read through a descriptor of its own: the engine's may bypass the page cache
        // (O_DIRECT), which takes no read into an unaligned buffer.
        const int own = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
        if (own < 0) std::_Exit(94);
        const bool read = st.st_size == 0 || ::pread(own, f.onDisk.data(), f.onDisk.size(), 0) == ssize_t(f.onDisk.size());
        ::close(own);
        if (!read) std::_Exit(94);
        return files_.emplace(st.st_ino, std::move(f)).first->second;
    }

    std::uint64_t next() {
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 7;
        rng_ ^= rng_ << 17;
        return rng_;
    }

    // What of one unsynced write reaches the disk: by mode, all of them (as a kill
    // leaves it), none, each by chance whole, lost, cut short, zeros, or each of its
    // sectors (kSector bytes of the file) whole or lost (a disk writes them in any order),
    // or every one with its odd sectors kept and its even ones lost.
    enum Fate { Whole, Lost, Prefix, Zeros, Sectors };
    static constexpr std::uint64_t kSector = 512;
    Fate fate() {
        switch (mode_) {
        case 0: return Whole;
        case 1: return Lost;
        case 4: return Sectors;
        default: return static_cast<Fate>(next() % 5);
        }
    }

    // Whether a folder's names since its last sync are lost with the power.
    bool entriesLost() {
        switch (mode_) {
        case 0: return false;
        case 1: return true;
        default: return next() % 2 == 0;
        }
    }

    std::string survivor(const File& f) {
        std::string d = f.onDisk;
        for (const Event& e : f.events) {
            const Fate what = fate();
            if (what == Lost) continue;
            if (e.resize) {
                d.resize(static_cast<std::size_t>(e.at), '\0');
                continue;
            }
            std::size_t n = e.bytes.size();
            if (what == Sectors) {
                if (d.size() < e.at + n) d.resize(e.at + n, '\0');
                for (std::uint64_t from = e.at, to; from < e.at + n; from = to) {
                    to = std::min<std::uint64_t>(e.at + n, (from / kSector + 1) * kSector);
                    if (mode_ == 4 ? (from / kSector) % 2 == 1 : next() % 2 == 1) std::copy_n(e.bytes.begin() + std::ptrdiff_t(from - e.at), to - from, d.begin() + std::ptrdiff_t(from));
                }
                continue;
            }
            if (what == Prefix) {
                // Up to a sector boundary of the file short of the write's end.
                const std::uint64_t cutAt = e.at + (n ? next() % n : 0);
                n = static_cast<std::size_t>(std::max(e.at, cutAt / kSector * kSector) - e.at);
            }
            if (d.size() < e.at + e.bytes.size() && what != Prefix) d.resize(e.at + e.bytes.size(), '\0');
            if (d.size() < e.at + n) d.resize(e.at + n, '\0');
            for (std::size_t i = 0; i < n; ++i) d[e.at + i] = what == Zeros ? '\0' : e.bytes[i];
        }
        return d;
    }

    // All that the open file `fd` holds now.
    static std::string whole(int fd) {
        struct stat st{};
        if (fd < 0 || ::fstat(fd, &st) != 0) std::_Exit(98);
        std::string d(static_cast<std::size_t>(st.st_size), '\0');
        if (!d.empty() && ::pread(fd, d.data(), d.size(), 0) != ssize_t(d.size())) std::_Exit(98);
        return d;
    }

    // What a file holds after the cut: what of its unsynced writes survives, or as it
    // stands (read through its name `path` in the folder, or the descriptor it is kept
    // by) when none were made since its last sync.
    const std::string& contentOf(ino_t ino, const std::string& path) {
        auto done = contents_.find(ino);
        if (done != contents_.end()) return done->second;
        std::string d;
        auto it = files_.find(ino);
        if (it != files_.end()) {
            d = survivor(it->second);
        } else if (auto keptFd = kept_.find(ino); keptFd != kept_.end()) {
            d = whole(keptFd->second);
        } else {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            d = whole(fd);
            ::close(fd);
        }
        return contents_.emplace(ino, std::move(d)).first->second;
    }

    [[noreturn]] void cut() {
        m_.lock();  // a sync of another thread told from now on is too late: never told
        dbf::testing::watch = nullptr;
        dbf::testing::beforeWrite = nullptr;
        struct Put {
            std::string path, bytes;
            bool fresh;  // a file of its own, not the one the name holds now
        };
        std::vector<Put> puts;
        std::vector<std::string> gone;
        for (const Folder& f : folders_) {
            const Listing now = listing(f.path);
            auto at = [&f](const std::string& name) { return f.path + "/" + name; };
            if (f.entries && entriesLost()) {
                const Listing& then = durable_[f.path];
                for (const auto& [name, ino] : now) {
                    auto was = then.find(name);
                    if (was == then.end() || was->second != ino) gone.push_back(at(name));
                }
                for (const auto& [name, ino] : then) {
                    auto is = now.find(name);
                    const bool same = is != now.end() && is->second == ino;
                    if (!same || files_.count(ino))
                        puts.push_back({at(name), contentOf(ino, {}), !same});
                }
                continue;
            }
            for (const auto& [name, ino] : now)
                if (files_.count(ino)) puts.push_back({at(name), contentOf(ino, at(name)), false});
        }
        for (const std::string& path : gone) ::unlink(path.c_str());
        for (const Put& p : puts) {
            if (p.fresh) ::unlink(p.path.c_str());
            int fd = ::open(p.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || ::write(fd, p.bytes.data(), p.bytes.size()) != ssize_t(p.bytes.size())) std::_Exit(95);
            ::close(fd);
        }
        ::kill(::getpid(), SIGKILL);
        std::_Exit(96);
    }

    static inline PowerCut* self_ = nullptr;
    std::vector<Folder> folders_;
    std::atomic<int> left_;
    bool atSyncs_ = false, syncsOnly_ = false;
    std::atomic<bool> syncLost_{false};
    std::uint64_t rng_;
    int mode_;
    std::map<ino_t, File> files_;
    std::map<std::string, Listing> durable_;  // per folder watched for its entries
    std::map<ino_t, int> kept_;               // the files of their durable names, open
    std::map<ino_t, std::string> contents_;
    std::thread::id writer_;
    std::mutex m_;
};

}  // namespace crashtest
