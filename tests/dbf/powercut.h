#pragma once
// A power failure as a disk with a write cache makes it: the engine's writes since a
// file's last sync may reach the disk or not, whole, cut short (a prefix) or as zeros,
// each on its own. Installed in a writer's child process; at the chosen write the files
// of the folder are put in the state the disk would be found in, and the process ends.
// Renames and removals count as done when made (the engine syncs the folder after them).
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dbf/filelock.h"

namespace crashtest {

class PowerCut : public dbf::testing::FileWatch {
public:
    // Cuts the power before write number `at` (1-based). `seed` chooses what of each
    // unsynced write survives.
    PowerCut(std::string folder, int at, std::uint64_t seed) : folder_(std::move(folder)), left_(at), rng_(seed | 1) {
        mode_ = static_cast<int>(seed % 4);
    }

    // Counts every write, size change, rename and removal: the cut may come before any.
    static void arm(PowerCut& cut) {
        self_ = &cut;
        dbf::testing::watch = &cut;
        dbf::testing::beforeWrite = [] {
            if (--self_->left_ == 0) self_->cut();
        };
    }

    void write(int fd, std::uint64_t off, const void* bytes, std::size_t len) override {
        File& f = fileOf(fd);
        f.events.push_back({false, off, std::string(static_cast<const char*>(bytes), len)});
    }
    void resize(int fd, std::uint64_t size) override { fileOf(fd).events.push_back({true, size, {}}); }
    void synced(int fd) override {
        struct stat st{};
        if (::fstat(fd, &st) == 0) files_.erase(st.st_ino);
    }

private:
    struct Event {
        bool resize;
        std::uint64_t at;  // offset, or the new size
        std::string bytes;
    };
    struct File {
        std::string onDisk;  // as of the last sync
        std::vector<Event> events;
    };

    File& fileOf(int fd) {
        struct stat st{};
        if (::fstat(fd, &st) != 0) std::_Exit(93);
        auto it = files_.find(st.st_ino);
        if (it != files_.end()) return it->second;
        File f;
        f.onDisk.resize(static_cast<std::size_t>(st.st_size));
        if (st.st_size > 0 && ::pread(fd, f.onDisk.data(), f.onDisk.size(), 0) != ssize_t(f.onDisk.size()))
            std::_Exit(94);
        return files_.emplace(st.st_ino, std::move(f)).first->second;
    }

    std::uint64_t next() {
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 7;
        rng_ ^= rng_ << 17;
        return rng_;
    }

    // What of one unsynced write reaches the disk: by mode, all of them (as a kill
    // leaves it), none, or each by chance whole, lost, cut short or zeros.
    enum Fate { Whole, Lost, Prefix, Zeros };
    Fate fate() {
        switch (mode_) {
        case 0: return Whole;
        case 1: return Lost;
        default: return static_cast<Fate>(next() % 4);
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
            if (what == Prefix) n = n ? static_cast<std::size_t>(next() % n) : 0;
            if (d.size() < e.at + e.bytes.size() && what != Prefix) d.resize(e.at + e.bytes.size(), '\0');
            if (d.size() < e.at + n) d.resize(e.at + n, '\0');
            for (std::size_t i = 0; i < n; ++i) d[e.at + i] = what == Zeros ? '\0' : e.bytes[i];
        }
        return d;
    }

    [[noreturn]] void cut() {
        dbf::testing::watch = nullptr;
        dbf::testing::beforeWrite = nullptr;
        if (DIR* dir = ::opendir(folder_.c_str())) {
            while (dirent* e = ::readdir(dir)) {
                std::string path = folder_ + "/" + e->d_name;
                struct stat st{};
                if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
                auto it = files_.find(st.st_ino);
                if (it == files_.end()) continue;
                const std::string d = survivor(it->second);
                int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
                if (fd < 0 || ::write(fd, d.data(), d.size()) != ssize_t(d.size())) std::_Exit(95);
                ::close(fd);
            }
            ::closedir(dir);
        }
        ::kill(::getpid(), SIGKILL);
        std::_Exit(96);
    }

    static inline PowerCut* self_ = nullptr;
    std::string folder_;
    int left_;
    std::uint64_t rng_;
    int mode_;
    std::map<ino_t, File> files_;
};

}  // namespace crashtest
