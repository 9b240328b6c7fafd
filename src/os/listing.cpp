#include "os/listing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <unordered_map>

#include "os/foldednames.h"
#include "os/foldernames.h"
#include "os/folderwatch.h"
#include "os/stamps.h"
#include "os/workclaim.h"

namespace os {

namespace testing {
std::function<void()> beforeOwnChange;
bool withoutNoReplace = false;
std::function<std::chrono::steady_clock::time_point()> listingClock;
}  // namespace testing

namespace {

bool operator==(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
bool operator<(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}
long long nanosBetween(const timespec& from, const timespec& to) {
    return (static_cast<long long>(to.tv_sec) - from.tv_sec) * 1000000000LL + (to.tv_nsec - from.tv_nsec);
}

// What changes whenever an entry of the folder is added, removed or renamed (and a
// folder put in the place of another), with the tick of the coarse clock it was taken
// in (tv_sec -1 when the clock ticked while it was taken).
struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec modified{};
    timespec tick{-1, 0};
    bool operator==(const Stamp& o) const { return dev == o.dev && ino == o.ino && modified == o.modified; }
    bool tickKnown() const { return tick.tv_sec >= 0; }
    // Whether the stamp was set in the tick it was taken in (a server's stamp ahead of
    // this clock counts as this tick's): a change later in the same tick may leave it as
    // it is on a file system that stamps changes with the coarse clock.
    bool ofItsTick() const { return !tickKnown() || !(modified < tick); }
};

bool stampOf(const std::string& folder, Stamp& out) {
    const timespec first = coarseClock();
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    const timespec last = coarseClock();
    out = {st.st_dev, st.st_ino, st.st_mtim, first == last ? first : timespec{-1, 0}};
    return true;
}

// Whether the folder's stamps, as this process's own change just moved them from
// `before` to `after`, show a file system that gives each change after a look at the
// stamp a stamp of its own: both were taken in one tick of the coarse clock, the first
// was set in that tick, and the change still moved it by less than a tick. (Such a file
// system stamps changes more finely than the clock ticks, or finely once the stamp was
// looked at; one that stamps with the coarse clock leaves a stamp of this tick as it is.)
bool showsStampsOfTheirOwn(const Stamp& before, const Stamp& after) {
    if (!before.tickKnown() || !(before.tick == after.tick) || !before.ofItsTick()) return false;
    if (!(before.dev == after.dev && before.ino == after.ino) || !(before.modified < after.modified)) return false;
    return nanosBetween(before.modified, after.modified) < clockTickNanos();
}

// The upper-case form of a name as foldCase compares it.
std::string upperCase(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (c < 0x80) {
            out[i] = static_cast<char>(std::toupper(c));
        } else if (c == 0xC3 && i + 1 < out.size()) {
            unsigned char d = static_cast<unsigned char>(out[i + 1]);
            if (d >= 0xA0 && d <= 0xBE && d != 0xB7) out[i + 1] = static_cast<char>(d - 0x20);
            ++i;
        }
    }
    return out;
}

std::string inFolder(const std::string& folder, std::string_view name) {
    std::string p = folder == "/" ? std::string() : folder;
    p += '/';
    p += name;
    return p;
}

// One cached folder listing.
struct Listing {
    Stamp stamp;
    std::chrono::steady_clock::time_point read;
    timespec readTick{-1, 0};  // the tick of the clock it was last read in
    // Whether every change after `stamp` was taken moves the stamp: its tick had ended,
    // or the folder's file system gives each change after a look a stamp of its own.
    bool settled = true;
    // Whether the kernel reports every change of the folder to this process (FolderWatch):
    // then another's change beside one of this process's own is known. Else (a share) an
    // own change may have hidden another's between the stamps around it, and the listing
    // is read anew for a name it lacks and for its names with a tilde.
    bool watched = false;
    bool ownSinceRead = false;
    std::uint64_t generation = 0;
    FoldedNames names;
    std::set<std::string> tilde;  // the names with a tilde

    void add(const std::string& name) {
        names.add(name);
        if (name.find('~') != std::string::npos) tilde.insert(name);
    }
    void remove(const std::string& name) {
        names.remove(name);
        tilde.erase(name);
    }
};

class ListingCache {
public:
    // The name on disk that differs from `name` only in case; empty when none.
    std::string find(const std::string& folder, std::string_view name) {
        std::lock_guard lock(mutex_);
        const std::string folded = foldCase(name);
        for (bool anew : {false, true}) {
            if (anew) forget(folder);
            const Listing* l = current(folder);
            if (!l) return {};
            const std::string_view hit = l->names.firstFoldedAs(folded);
            if (hit.empty()) {
                if (anew || !l->ownSinceRead) return {};
                continue;
            }
            // Of several, the smallest: the names are held in order. A name that is gone
            // tells of a removal the stamp did not show (tmpfs stamps the folder with the
            // removed file's time, which within a tick may be the folder's own): the
            // folder is read anew.
            if (entryExists(inFolder(folder, hit)) || anew) return std::string(hit);
        }
        return {};
    }

    // The names on disk whose folded form begins with one of the folded `prefixes`; read
    // anew as find() reads it for a name it lacks, and each name answered looked at by stat.
    std::vector<std::string> beginningWith(const std::string& folder, const std::vector<std::string>& prefixes) {
        std::lock_guard lock(mutex_);
        std::vector<std::string> folded;
        for (const std::string& p : prefixes) folded.push_back(foldCase(p));
        for (bool anew : {false, true}) {
            if (anew) forget(folder);
            const Listing* l = current(folder);
            if (!l) return {};
            std::vector<std::string> out;
            bool gone = false;
            for (const std::string& f : folded)
                for (const std::string_view name : l->names.beginningWith(f)) {
                    if (anew || entryExists(inFolder(folder, name))) out.emplace_back(name);
                    else gone = true;
                }
            if (anew || (!gone && (!out.empty() || !l->ownSinceRead))) return out;
        }
        return {};
    }

    std::vector<std::string> tilde(const std::string& folder, std::uint64_t& generation) {
        std::lock_guard lock(mutex_);
        const Listing* l = current(folder);
        if (l && l->ownSinceRead) {
            forget(folder);
            l = current(folder);
        }
        generation = l ? l->generation : 0;
        return l ? std::vector<std::string>(l->tilde.begin(), l->tilde.end()) : std::vector<std::string>();
    }

    // After this process changed `folder` itself: the listing takes the change when the
    // folder's stamp just before it was still the listing's, else it goes. The stamps
    // before and after the change also tell whether the file system gives every change a
    // stamp of its own; once it has shown so, a listing read or changed in the tick of its
    // stamp needs no new reading.
    // A change this process is about to make of `name` in `folder`.
    void expect(const std::string& folder, const std::string& name) {
        std::lock_guard lock(mutex_);
        watch_.expect(folder, name);
    }

    // `before`: null where the change was not made (or the folder could not be looked at).
    void note(const std::string& folder, const Stamp* before, const std::string& added, const std::string& removed) {
        std::lock_guard lock(mutex_);
        takeReports();
        if (!before) return;
        noteMade(folder, *before, added, removed);
    }

    void clear() {
        std::lock_guard lock(mutex_);
        forgetAll();
    }

private:
    void noteMade(const std::string& folder, const Stamp& before, const std::string& added, const std::string& removed) {
        auto it = listings_.find(folder);
        if (it == listings_.end() && ownStamps_.count(before.dev)) return;
        Stamp after;
        const bool stamped = stampOf(folder, after);
        if (stamped && showsStampsOfTheirOwn(before, after)) ownStamps_.insert(before.dev);
        if (it == listings_.end()) return;
        if (!(it->second.stamp == before) || !stamped) {
            forget(folder);
            return;
        }
        if (!removed.empty()) it->second.remove(removed);
        if (!added.empty()) it->second.add(added);
        it->second.stamp = after;
        it->second.settled = settles(after);
        it->second.ownSinceRead = !it->second.watched;
    }

    // Drops the listings of the folders another process changed, as the kernel reported.
    void takeReports() {
        watch_.take([this](const std::string& folder) { forget(folder); }, [this] { forgetAll(); });
    }

    // A listing forgotten gives up its folder's watch: the kernel's watches and their
    // reports are those of the listings held, however many folders were ever listed.
    void forget(const std::string& folder) {
        listings_.erase(folder);
        watch_.unwatch(folder);
    }
    void forgetAll() {
        listings_.clear();
        watch_.unwatchAll();
    }

    static constexpr auto kFresh = std::chrono::seconds(2);
    static constexpr std::size_t kMaxFolders = 512;

    // Whether a listing as of `stamp` sees every later change by the stamp alone.
    bool settles(const Stamp& stamp) const {
        return testing::stampGranularityNanos == 0 || ownStamps_.count(stamp.dev) || !stamp.ofItsTick();
    }

    // The listing of `folder` as it is now, read anew when its stamp moved by a change
    // this process did not make; null for no folder. A listing not settled (a file
    // system that stamps with the coarse clock, read or changed in its stamp's tick) is
    // read anew in a later tick, at most once a tick: a change in the tick it was read in
    // waits for the next tick, as the stamps themselves make it.
    const Listing* current(const std::string& folder) {
        takeReports();
        Stamp now;
        if (!stampOf(folder, now)) return nullptr;
        const auto clock = testing::listingClock ? testing::listingClock() : std::chrono::steady_clock::now();
        auto it = listings_.find(folder);
        if (it == listings_.end() || !(it->second.stamp == now) ||
            (!it->second.settled && !(now.tickKnown() && now.tick == it->second.readTick)) ||
            clock - it->second.read > kFresh) {
            if (listings_.size() >= kMaxFolders) forgetAll();
            const bool watched = watch_.watch(folder);
            Listing listing = readListing(folder);
            listing.watched = watched;
            listing.stamp = now;
            listing.read = clock;
            listing.readTick = now.tick;
            listing.settled = settles(now);
            listing.generation = ++generations_;
            it = listings_.insert_or_assign(folder, std::move(listing)).first;
        }
        return &it->second;
    }

    // The folder's names read into one text and ordered once; the names with a tilde
    // picked from the text.
    static Listing readListing(const std::string& folder) {
        Listing listing;
        std::string names;
        if (!readFolderNames(folder, names)) return listing;
        for (std::size_t tilde = names.find('~'); tilde != std::string::npos;) {
            const std::size_t before = names.rfind('\0', tilde);
            const std::size_t begin = before == std::string::npos ? 0 : before + 1;
            const std::size_t end = names.find('\0', tilde);
            listing.tilde.insert(names.substr(begin, end - begin));
            tilde = names.find('~', end);
        }
        listing.names = FoldedNames(std::move(names));
        return listing;
    }

    std::mutex mutex_;
    FolderWatch watch_;
    std::unordered_map<std::string, Listing> listings_;
    std::set<dev_t> ownStamps_;  // the devices whose file system gives each change a stamp of its own
    std::uint64_t generations_ = 0;
};

ListingCache& cache() {
    static ListingCache c;
    return c;
}

// A path's folder and name ("." for a name without folder); a folder named with a
// trailing slash is the name of its last part.
std::pair<std::string, std::string> split(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Runs one change of this process in a folder and tells the cache of it; errno as the
// change left it.
template <typename Change>
int ownChange(const std::string& folder, const std::string& added, const std::string& removed, Change change) {
    Stamp before;
    const bool known = stampOf(folder, before);
    cache().expect(folder, added);
    cache().expect(folder, removed);
    if (testing::beforeOwnChange) testing::beforeOwnChange();
    const int result = change();
    const int error = errno;
    cache().note(folder, known && result >= 0 ? &before : nullptr, added, removed);
    errno = error;
    return result;
}

}  // namespace

bool entryExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string foldCase(std::string_view s) {
    std::string out(s);
    foldBytes(out.data(), out.data() + out.size());
    return out;
}

std::string nameInFolder(const std::string& folder, std::string_view name) {
    // By stat first: most names are asked as they are stored, in upper or in lower case,
    // and a stat costs nothing like a listing of a large folder.
    for (const std::string& form : {std::string(name), upperCase(name), foldCase(name)})
        if (entryExists(inFolder(folder, form))) return form;
    return cache().find(folder, name);
}

std::vector<std::string> namesWithTilde(const std::string& folder, std::uint64_t& generation) {
    return cache().tilde(folder, generation);
}

std::vector<std::string> namesBeginningWith(const std::string& folder, const std::vector<std::string>& prefixes) {
    return cache().beginningWith(folder, prefixes);
}

int createEntry(const std::string& path, int flags, mode_t mode) {
    const auto [folder, name] = split(path);
    return ownChange(folder, name, {}, [&] { return ::open(path.c_str(), flags | O_CREAT, mode); });
}

int removeEntry(const std::string& path) {
    const auto [folder, name] = split(path);
    const MadeFile made = madeHere(path);
    const int result = ownChange(folder, {}, name, [&] { return ::unlink(path.c_str()); });
    if (result == 0) forgetMaker(made);
    return result;
}

namespace {

int renameTold(const std::string& from, const std::string& to) {
    const auto [fromFolder, fromName] = split(from);
    const auto [toFolder, toName] = split(to);
    if (fromFolder == toFolder)
        return ownChange(fromFolder, toName, fromName, [&] { return ::rename(from.c_str(), to.c_str()); });
    // Across folders: two changes, the target's folder told by hand.
    Stamp before;
    const bool known = stampOf(toFolder, before);
    cache().expect(toFolder, toName);
    const int result = ownChange(fromFolder, {}, fromName, [&] { return ::rename(from.c_str(), to.c_str()); });
    const int error = errno;
    cache().note(toFolder, known && result == 0 ? &before : nullptr, toName, {});
    errno = error;
    return result;
}

}  // namespace

int renameEntry(const std::string& from, const std::string& to) {
    // A work file renamed is a work file no more, unless to another work name of this
    // program's (a table made as a work table), and one renamed over is gone.
    const MadeFile renamed = madeHere(from), replaced = madeHere(to);
    const int result = renameTold(from, to);
    if (result == 0) {
        if (!carriesOwnLetters(to)) forgetMaker(renamed);
        if (!renamed.sameFile(replaced)) forgetMaker(replaced);
    }
    return result;
}

int placeEntry(const std::string& from, const std::string& to) {
    const auto [folder, name] = split(to);
    const MadeFile placed = madeHere(from);
    int result = ownChange(folder, name, split(from).second, [&] {
        if (testing::withoutNoReplace) {
            errno = EINVAL;
            return -1;
        }
        return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    });
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        result = ownChange(folder, name, {}, [&] { return ::link(from.c_str(), to.c_str()); });
        if (result == 0) ownChange(folder, {}, split(from).second, [&] { return ::unlink(from.c_str()); });
    }
    if (result == 0 && !carriesOwnLetters(to)) forgetMaker(placed);
    return result;
}

int exchangeEntries(const std::string& one, const std::string& other) {
    const auto [folder, name] = split(one);
    if (folder != split(other).first) {
        errno = EXDEV;
        return -1;
    }
    // Both names stay: the folder's listing keeps its names.
    return ownChange(folder, name, {}, [&] {
        return ::renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
    });
}

int makeFolderEntry(const std::string& path, mode_t mode) {
    const auto [folder, name] = split(path);
    return ownChange(folder, name, {}, [&] { return ::mkdir(path.c_str(), mode); });
}

int removeFolderEntry(const std::string& path) {
    const auto [folder, name] = split(path);
    return ownChange(folder, {}, name, [&] { return ::rmdir(path.c_str()); });
}

void forgetListings() { cache().clear(); }

}  // namespace os
