#include "dbf/journal.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dbf/bytes.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/ntxformat.h"

namespace dbf {

namespace fs = std::filesystem;

namespace {

// The journal file: a header (magic, then the change's nonce), then entries of
//   kind (1), name length (1), name, offset (8), length (4), bytes, check (8)
// where the check covers the nonce and the entry, so that entries of an earlier change
// left behind a shorter later one never count. Kinds: original bytes, an index's
// header page, a file's size before the change (the offset field), and a rename of a
// work file (the name) over its target (the bytes), which recovery completes instead of
// undoing.
constexpr char kMagic[8] = {'V', 'E', 'Q', 'J', 'R', 'N', 'L', '1'};
constexpr std::size_t kHeaderSize = 16;
enum Kind : unsigned char { Bytes = 'P', IndexHeader = 'H', Size = 'S', Rename = 'R' };

void put64(std::vector<unsigned char>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
std::uint64_t get64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// A word at a time: pages pass through here on every change.
std::uint64_t check(std::uint64_t nonce, const unsigned char* p, std::size_t n) {
    std::uint64_t h = 0xcbf29ce484222325ULL ^ nonce;
    auto mix = [&](std::uint64_t w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
        h ^= h >> 29;
    };
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        mix(w);
    }
    std::uint64_t last = n;
    for (; i < n; ++i) last = last << 8 | p[i];
    mix(last);
    return h;
}

std::uint64_t freshNonce() {
    static std::uint64_t counter = 0;
    static const std::uint64_t pid = std::uint64_t(::getpid()) << 40;
    auto t = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return (t * 0x9E3779B97F4A7C15ULL) ^ pid ^ ++counter;
}

// The journal's first bytes are mapped: a change's entries mostly fit, and writing them
// or marking the journal empty then costs no system call. The mapping shares the page
// cache with every process's reads and writes of the file.
constexpr std::size_t kMapped = 64 * 1024;

std::string journalPathFor(const std::string& table) {
    fs::path p(table);
    std::string ext = p.extension().string();
    bool lower = !ext.empty() && std::any_of(ext.begin(), ext.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    p.replace_extension(lower ? ".jnl" : ".JNL");
    return p.string();
}

struct Entry {
    Kind kind;
    std::string name;
    std::uint64_t off;
    const unsigned char* bytes;
    std::size_t len;
};

// The entries of a journal file, up to the first that is incomplete or not of its change.
std::vector<Entry> parse(const std::vector<unsigned char>& f) {
    std::vector<Entry> out;
    if (f.size() < kHeaderSize || std::memcmp(f.data(), kMagic, 8) != 0) return out;
    const std::uint64_t nonce = get64(f.data() + 8);
    std::size_t at = kHeaderSize;
    while (at + 2 <= f.size()) {
        const std::size_t start = at;
        Kind kind = static_cast<Kind>(f[at]);
        std::size_t nameLen = f[at + 1];
        at += 2;
        if (at + nameLen + 12 > f.size()) break;
        std::string name(reinterpret_cast<const char*>(&f[at]), nameLen);
        at += nameLen;
        std::uint64_t off = get64(&f[at]);
        std::size_t len = rd32(&f[at + 8]);
        at += 12;
        if (at + len + 8 > f.size()) break;
        const unsigned char* bytes = &f[at];
        at += len;
        if (get64(&f[at]) != check(nonce, &f[start], at - start)) break;
        at += 8;
        if ((kind != Bytes && kind != IndexHeader && kind != Size && kind != Rename) || name.empty() ||
            name.find('/') != std::string::npos || name == "." || name == "..")
            break;
        out.push_back({kind, std::move(name), off, bytes, len});
    }
    return out;
}

}  // namespace

Journal::Journal(const std::string& tablePath, const FileHandle& lockFile, bool shared)
    : table_(tablePath), path_(journalPathFor(tablePath)), lockFile_(lockFile), shared_(shared), nonce_(freshNonce()) {
    fs::path p(path_);
    dir_ = p.has_parent_path() ? p.parent_path().string() : ".";
}

Journal::~Journal() {
    if (locked_) unlock();
    unmap();
}

void Journal::unmap() {
    if (map_) ::munmap(map_, kMapped);
    map_ = nullptr;
}

// --- a change -----------------------------------------------------------------------------

Journal::Scope::Scope(Journal& j) : j_(j), uncaught_(std::uncaught_exceptions()) { j_.begin(); }

Journal::Scope::~Scope() noexcept(false) {
    bool failed = std::uncaught_exceptions() > uncaught_;
    if (!failed) {
        j_.end(false);
        return;
    }
    try {
        j_.end(true);
    } catch (...) {
        // the failure being thrown is the one to report
    }
}

void Journal::begin() {
    if (depth_++ > 0 || !shared_) return;
    lock();
    try {
        // The last opener to close removes the file, under this lock and only while no
        // other opener holds the table: a file opened before we held the lock may have
        // gone just before we opened the table (a writer holding a removed one opens the
        // one in its place); once looked at under the lock, it stays while we are open.
        if (fd_ && !confirmed_) {
            struct stat st{};
            if (::fstat(fd_.fd(), &st) != 0 || st.st_nlink == 0) {
                unmap();
                fd_.close();
            }
            confirmed_ = true;
        }
        if (holdsChange()) rollback();  // its process died: we hold the lock it held
    } catch (...) {
        --depth_;
        unlock();
        throw;
    }
}

void Journal::end(bool failed) {
    if (depth_ == 0 || --depth_ > 0 || !shared_) return;
    struct Unlock {
        Journal& j;
        ~Unlock() { j.unlock(); }
    } unlock{*this};
    if (failed && end_ > 0) {
        pending_.clear();  // kept but not yet written: its overwrite never happened
        rollback();
        return;
    }
    commit();
}

void Journal::lock() {
    lockFile_.waitLock(region::change, 1, true);
    locked_ = true;
}

void Journal::unlock() {
    if (!locked_) return;
    lockFile_.unlock(region::change, 1);
    locked_ = false;
}

Journal::FileState& Journal::state(const std::string& file, const FileHandle& fd) { return state(file, &fd, 0); }

Journal::FileState& Journal::state(const std::string& file, const FileHandle* fd, std::uint64_t size) {
    std::string_view name = file;
    if (auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    for (FileState& s : files_)
        if (s.name == name) return s;
    if (name.size() > 255) throw Error(file, "the file name is too long for the journal");
    FileState s;
    s.name = name;
    s.size = fd ? fd->size(file) : size;
    addEntry(Size, s.name, s.size, nullptr, 0);
    files_.push_back(std::move(s));
    return files_.back();
}

void Journal::addEntry(unsigned char kind, const std::string& name, std::uint64_t off, const void* bytes,
                       std::size_t len) {
    std::size_t start = pending_.size();
    pending_.push_back(kind);
    pending_.push_back(static_cast<unsigned char>(name.size()));
    pending_.insert(pending_.end(), name.begin(), name.end());
    put64(pending_, off);
    for (int i = 0; i < 4; ++i) pending_.push_back(static_cast<unsigned char>(len >> (8 * i)));
    const auto* b = static_cast<const unsigned char*>(bytes);
    if (len) pending_.insert(pending_.end(), b, b + len);
    put64(pending_, check(nonce_, &pending_[start], pending_.size() - start));
}

void Journal::grows(const std::string& file, const FileHandle& fd) { state(file, fd); }

void Journal::knowSize(const std::string& file, std::uint64_t size) { state(file, nullptr, size); }

void Journal::keep(const std::string& file, const FileHandle& fd, std::uint64_t off, const void* original,
                   std::size_t len, bool indexHeader) {
    FileState& s = state(file, fd);
    if (off >= s.size) return;  // new bytes: cutting the file back undoes them
    len = static_cast<std::size_t>(std::min<std::uint64_t>(len, s.size - off));
    auto range = std::make_pair(off, len);
    if (!s.kept.insert(range).second) return;
    addEntry(indexHeader ? IndexHeader : Bytes, s.name, off, original, len);
}

void Journal::keepFromFile(const std::string& file, const FileHandle& fd, std::uint64_t off, std::size_t len) {
    FileState& s = state(file, fd);
    if (off >= s.size) return;
    len = static_cast<std::size_t>(std::min<std::uint64_t>(len, s.size - off));
    std::vector<unsigned char> buf(len);
    fd.pread(buf.data(), len, off, file);
    keep(file, fd, off, buf.data(), len);
}

bool Journal::openFile(bool create) {
    if (fd_) return true;
    int raw = ::open(path_.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
    if (raw < 0 && !create && errno == EACCES) raw = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (raw < 0) {
        if (!create && errno == ENOENT) return false;
        throw Error(path_, std::string("cannot open the journal: ") + std::strerror(errno));
    }
    fd_ = FileHandle(raw);
    confirmed_ = locked_;  // opened under the change lock: no remover can be under way
    int mode = ::fcntl(raw, F_GETFL) & O_ACCMODE;
    // The file only grows while anyone may hold it; only an exclusive opener removes it.
    if (mode == O_RDWR && fd_.size(path_) < kMapped && ::ftruncate(raw, kMapped) != 0)
        throw Error(path_, std::string("cannot size the journal: ") + std::strerror(errno));
    if (fd_.size(path_) >= kMapped) {
        void* m = ::mmap(nullptr, kMapped, mode == O_RDWR ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, raw, 0);
        if (m != MAP_FAILED) {
            map_ = static_cast<unsigned char*>(m);
            writableMap_ = mode == O_RDWR;
        }
    }
    return true;
}

void Journal::put(const void* bytes, std::size_t len, std::uint64_t off) {
    if (testing::beforeWrite) testing::beforeWrite();
    if (map_ && writableMap_ && off + len <= kMapped) std::memcpy(map_ + off, bytes, len);
    else fd_.pwrite(bytes, len, off, path_);
}

void Journal::write() {
    if (pending_.empty()) return;
    openFile(true);
    if (end_ == 0) {
        std::vector<unsigned char> head(kMagic, kMagic + 8);
        put64(head, nonce_);
        pending_.insert(pending_.begin(), head.begin(), head.end());
    }
    put(pending_.data(), pending_.size(), end_);
    end_ += pending_.size();
    pending_.clear();
}

void Journal::commit() {
    if (end_ > 0) markEmpty();
    reset();
}

void Journal::markEmpty() {
    static const unsigned char none[8] = {};
    put(none, sizeof none, 0);
}

void Journal::reset() {
    end_ = 0;
    pending_.clear();
    files_.clear();
    nonce_ = freshNonce();
}

void Journal::switchFiles(const std::vector<std::pair<std::string, std::string>>& renames) {
    if (testing::beforeReplace && !renames.empty()) testing::beforeReplace(renames.front().second);
    auto nameOf = [](const std::string& p) { return fs::path(p).filename().string(); };
    for (const auto& [work, target] : renames) {
        std::string w = nameOf(work), t = nameOf(target);
        if (w.size() > 255 || t.size() > 255) throw Error(target, "the file name is too long for the journal");
        addEntry(Rename, w, 0, t.data(), t.size());
    }
    write();
    for (const auto& [work, target] : renames) {
        if (testing::beforeWrite) testing::beforeWrite();
        if (::rename(work.c_str(), target.c_str()) != 0)
            throw Error(target, std::string("cannot put the new file in place: ") + std::strerror(errno));
    }
    commit();
}

// --- rolling back ---------------------------------------------------------------------------

bool Journal::holdsChange() {
    if (!fd_ && !openFile(false)) return false;
    if (map_) return std::memcmp(map_, kMagic, 8) == 0;
    unsigned char head[8];
    return fd_.preadSome(head, sizeof head, 0, path_) == sizeof head && std::memcmp(head, kMagic, 8) == 0;
}

void Journal::rollback() {
    std::vector<unsigned char> f(fd_.size(path_));
    fd_.pread(f.data(), f.size(), 0, path_);
    std::vector<Entry> entries = parse(f);
    if (!entries.empty() && entries.front().kind == Rename) {
        // A switch to new files: the renames not yet done are done now.
        for (const Entry& e : entries) {
            if (e.kind != Rename) continue;
            std::string work = (fs::path(dir_) / e.name).string();
            std::string targetName(reinterpret_cast<const char*>(e.bytes), e.len);
            if (targetName.empty() || targetName.find('/') != std::string::npos || targetName == "..") continue;
            std::string target = (fs::path(dir_) / targetName).string();
            struct stat st{};
            if (::stat(work.c_str(), &st) != 0) continue;
            if (testing::beforeWrite) testing::beforeWrite();
            if (::rename(work.c_str(), target.c_str()) != 0)
                throw Error(target, std::string("cannot put the new file in place: ") + std::strerror(errno));
        }
        markEmpty();
        reset();
        return;
    }
    std::map<std::string, FileHandle> files;
    auto fileOf = [&](const std::string& name) -> FileHandle& {
        auto it = files.find(name);
        if (it != files.end()) return it->second;
        std::string p = (fs::path(dir_) / name).string();
        return files.emplace(name, FileHandle::open(p, true)).first->second;
    };
    auto where = [&](const std::string& name) { return (fs::path(dir_) / name).string(); };
    // Indexes are restored under their update lock: their readers must not see a page
    // half way back.
    std::vector<FileHandle*> locked;
    struct Unlock {
        std::vector<FileHandle*>& l;
        ~Unlock() {
            for (FileHandle* fh : l) fh->unlock(region::ntxUpdate, 1);
        }
    } unlockAll{locked};
    for (const Entry& e : entries) {
        if (e.kind != IndexHeader) continue;
        FileHandle& fh = fileOf(e.name);
        if (std::find(locked.begin(), locked.end(), &fh) != locked.end()) continue;
        fh.waitLock(region::ntxUpdate, 1, true);
        locked.push_back(&fh);
    }
    // The earliest entry of a range holds its original: apply the latest first.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const Entry& e = *it;
        if (e.kind == Size) continue;
        FileHandle& fh = fileOf(e.name);
        if (e.kind == IndexHeader && e.len == std::size_t(ntx::kPageSize)) {
            // Counter and change number move past both the undone and the kept state.
            unsigned char now[ntx::kPageSize] = {};
            fh.preadSome(now, sizeof now, 0, where(e.name));
            ntx::Stamp was = ntx::stampOf(now), before = ntx::stampOf(e.bytes);
            unsigned char page[ntx::kPageSize];
            std::memcpy(page, e.bytes, sizeof page);
            wr16(page + ntx::hdr::counter, std::uint16_t(std::max(was.counter, before.counter) + 1));
            std::uint64_t no = std::max(was.changeNo, before.changeNo) + 1;
            wr32(page + ntx::hdr::changeNo, std::uint32_t(no));
            wr32(page + ntx::hdr::changeNo + 4, std::uint32_t(no >> 32));
            fh.pwrite(page, sizeof page, e.off, where(e.name));
            continue;
        }
        fh.pwrite(e.bytes, e.len, e.off, where(e.name));
    }
    for (const Entry& e : entries) {
        if (e.kind != Size) continue;
        FileHandle& fh = fileOf(e.name);
        if (fh.size(where(e.name)) > e.off) fh.truncate(e.off, where(e.name));
    }
    markEmpty();
    reset();
}

bool Journal::recoverAtOpen(bool exclusive) {
    if (exclusive) {
        if (!holdsChange()) return false;
        rollback();
        return true;
    }
    return recoverIfHot();
}

bool Journal::recoverIfHot() {
    // Our own change, running, is no dead one (an exclusive opener's runs between commits).
    if (!shared_ || depth_ > 0 || end_ > 0) return false;
    if (!holdsChange()) return false;
    // A change is running or its process died: the change lock tells which. The lock is
    // taken on a descriptor of our own, so that a read-only opener can roll back too.
    const std::string& table = table_;
    FileHandle t;
    try {
        t = FileHandle::open(table, true);
    } catch (const Error&) {
        throw Error(table, "an interrupted change must be rolled back, which needs write access to the table");
    }
    if (!t.tryLock(region::change, 1, true)) return false;  // it runs
    struct Unlock {
        FileHandle& t;
        ~Unlock() { t.unlock(region::change, 1); }
    } unlock{t};
    if (!holdsChange()) return false;  // its process finished it meanwhile
    rollback();
    return true;
}

void Journal::settle(const std::string& tablePath, bool keep) {
    struct stat st{};
    std::string path = journalPathFor(tablePath);
    if (::stat(path.c_str(), &st) != 0) return;
    if (keep) {
        FileHandle table = FileHandle::open(tablePath, true);
        Journal j(tablePath, table, false);
        j.recoverAtOpen(true);
        j.unmap();
        j.fd_.close();
    }
    if (testing::beforeWrite) testing::beforeWrite();
    ::unlink(path.c_str());
}

void Journal::holdOpen() {
    try {
        openFile(false);
    } catch (const Error&) {
        // Unreadable: each check tries again, and a change reports it.
    }
}

void Journal::removeIfLast() {
    if (!shared_ || !fd_) return;
    lock();
    struct Unlock {
        Journal& j;
        ~Unlock() { j.unlock(); }
    } unlock{*this};
    struct flock fl{};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(region::open);
    fl.l_len = 1;
    if (::fcntl(lockFile_.fd(), F_OFD_GETLK, &fl) != 0 || fl.l_type != F_UNLCK) return;  // others have it open
    removeFile();
}

void Journal::removeFile() {
    if (holdsChange()) return;
    unmap();
    fd_.close();
    ::unlink(path_.c_str());
}

}  // namespace dbf
