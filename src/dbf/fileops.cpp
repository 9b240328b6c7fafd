#include "dbf/fileops.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <signal.h>
#include <string_view>
#include <vector>
#include <mutex>
#include <set>
#include <map>
#include <functional>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dbf/error.h"
#include "dbf/filelock.h"
#include "dbf/guardedswitch.h"
#include "dbf/journal.h"
#include "os/listing.h"
#include "os/workclaim.h"
#include "os/workfile.h"
#include "os/syncs.h"
#include "xb/text.h"

namespace dbf {

namespace testing {
void (*beforeReplace)(const std::string& target) = nullptr;
}

namespace fs = std::filesystem;

bool fileExists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string findFile(const std::string& path) {
    // A work file this process named is never looked for in another case: nobody else
    // knows its name, and a listing of a large folder for each of them is what made
    // building many copies in one folder grow with the square of their number.
    if (fileExists(path) || isOwnWorkFile(path)) return path;
    fs::path p(path);
    const std::string onDisk = os::nameInFolder(p.has_parent_path() ? p.parent_path().string() : ".", p.filename().string());
    if (onDisk.empty()) return path;
    const std::string hit = p.has_parent_path() ? (p.parent_path() / onDisk).string() : onDisk;
    return fileExists(hit) ? hit : path;
}

std::string memoPathFor(const std::string& tablePath) {
    fs::path p(tablePath);
    std::string ext = p.extension().string();
    bool upperExt = !ext.empty() && ext == xb::upper(ext);
    p.replace_extension(upperExt ? ".DBT" : ".dbt");
    return findFile(p.string());
}

namespace {

std::string folderOfPath(const fs::path& p) { return p.has_parent_path() ? p.parent_path().string() : "."; }

// The folders holding names made since their last sync, and by folder the files made
// that no change has written to yet.
struct NamesMade {
    std::mutex m;
    std::set<std::string> folders;
    std::map<std::string, std::set<std::string>> files;  // folder → file names
};
NamesMade& namesMade() {
    static NamesMade n;
    return n;
}
void stillToSync(const std::string& dir) {
    NamesMade& n = namesMade();
    std::lock_guard lock(n.m);
    n.folders.insert(dir);
}

}  // namespace

void syncFolder(const std::string& dir) {
    if (!syncedChanges()) return;
    {
        NamesMade& n = namesMade();
        std::lock_guard lock(n.m);
        n.folders.erase(dir);
    }
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw Error(dir, std::string("cannot open the folder: ") + std::strerror(errno));
    FileHandle h(fd);
    if (os::fsyncFolderCounted(fd) != 0) {
        stillToSync(dir);
        throw Error(dir, std::string("cannot sync the folder: ") + std::strerror(errno));
    }
    if (testing::watch) testing::watch->synced(fd);
}

void syncFolderOf(const std::string& file) { syncFolder(folderOfPath(fs::path(file))); }

void nameMade(const std::string& path) { stillToSync(folderOfPath(fs::path(path))); }

void fileMade(const std::string& path) {
    NamesMade& n = namesMade();
    std::lock_guard lock(n.m);
    const fs::path p(path);
    n.files[folderOfPath(p)].insert(p.filename().string());
    n.folders.insert(folderOfPath(p));
}

bool isFileMade(const std::string& dir, const std::string& name) {
    NamesMade& n = namesMade();
    std::lock_guard lock(n.m);
    const auto it = n.files.find(dir);
    return it != n.files.end() && it->second.count(name);
}

void makeNamesSafeIn(const std::string& dir, const std::set<std::string>& keptWhole, bool folderToo) {
    {
        NamesMade& n = namesMade();
        std::lock_guard lock(n.m);
        folderToo = n.folders.erase(dir) > 0 || folderToo;
        if (const auto it = n.files.find(dir); it != n.files.end()) {
            for (const std::string& f : keptWhole) it->second.erase(f);
            if (it->second.empty()) n.files.erase(it);
        }
    }
    if (folderToo) syncFolder(dir);
}

void syncDisks(const std::vector<std::string>& files) {
    if (!syncedChanges()) return;
    std::set<dev_t> disks;
    std::vector<FileHandle> handles;
    std::vector<FileToSync> each;
    handles.reserve(files.size());
    for (const std::string& f : files) {
        struct stat st{};
        if (::stat(f.c_str(), &st) != 0) throw Error(f, "missing before its sync");
        if (!disks.insert(st.st_dev).second) continue;
        handles.push_back(FileHandle::open(f, false));
        each.push_back({&handles.back(), f});
    }
    syncTogether(each, true);
}

namespace {

// What a work name holds between its ".~" and its extension: "<letters>_<n>" of this
// version, the letters its maker's own (os::ownLetters), or "<pid>_<n>" of an earlier
// one, which named its maker by its process number.
enum class WorkMark { None, Letters, ProcessNumber };

WorkMark workMark(std::string_view mid) {
    const std::size_t bar = mid.find('_');
    if (bar == 0 || bar == std::string_view::npos || bar + 1 == mid.size() ||
        mid.find_first_not_of("0123456789", bar + 1) != std::string_view::npos)
        return WorkMark::None;
    const std::string_view maker = mid.substr(0, bar);
    if (bar <= 9 && maker.find_first_not_of("0123456789") == std::string_view::npos) return WorkMark::ProcessNumber;
    const bool letters = bar == os::ownLetters().size() &&
                         std::all_of(maker.begin(), maker.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    return letters ? WorkMark::Letters : WorkMark::None;
}

}  // namespace

std::string siblingTemp(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    fs::path p(path);
    std::string ext = p.extension().string();
    p.replace_extension();
    // A work file of a work file is named after the file itself, so that a dead
    // program's leftovers are all found beside it.
    std::string base = p.string();
    const std::size_t mark = base.rfind(".~");
    if (mark != std::string::npos && mark > base.find_last_of('/') + 1 &&
        workMark(std::string_view(base).substr(mark + 2)) != WorkMark::None)
        base.resize(mark);
    return base + ".~" + os::ownLetters() + "_" + std::to_string(counter++) + ext;
}

bool isOwnWorkFile(const std::string& path) {
    // <stem>.~<letters>_<n>[<ext>], the letters this program's
    const std::size_t slash = path.rfind('/');
    const std::size_t mark = path.rfind(".~");
    if (mark == std::string::npos || (slash != std::string::npos && mark < slash)) return false;
    const std::string own = ".~" + os::ownLetters() + "_";
    if (path.compare(mark, own.size(), own) != 0) return false;
    const std::size_t digits = mark + own.size();
    const std::size_t end = path.find_first_not_of("0123456789", digits);
    if (end == digits) return false;
    return end == std::string::npos || (path[end] == '.' && path.find('.', end + 1) == std::string::npos);
}

namespace {

void settleFolderJournals(const std::string& dir);

// The left work file `path` claimed exclusively for its removal; an empty claim where
// anybody holds it open, where it went meanwhile (another sweep removed it) or where this
// user may not open it so (another user's file): it is then left as it is, and the sweep
// goes on.
OpenClaim claimForRemoval(const std::string& path) {
    try {
        return OpenClaim::tryClaim(path, true);
    } catch (const Error&) {
        return {};
    }
}

// The work files in `dir` that `matches` names (by the upper-case name, answering the
// length of the part before the process number) whose process is gone and which nobody
// holds open. The names come from the folder's cached listing, which keeps up with this
// process's own changes: a sweep costs a look at the few work files there are, not a
// listing of the folder.
void removeDead(const std::string& dir, const std::vector<std::string>& names,
                const std::function<std::size_t(const std::string&)>& matches) {
    std::vector<std::pair<std::string, WorkMark>> dead;
    for (const std::string& onDisk : names) {
        std::string name = xb::upper(onDisk);
        const std::size_t from = matches(name);
        if (from == std::string::npos) continue;
        // <stem>.~<letters>_<n><ext>, of an earlier version <stem>.~<pid>_<n><ext>
        const std::size_t dot = name.find('.', from);
        const std::string mid = name.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        const WorkMark mark = workMark(mid);
        if (mark == WorkMark::None) continue;
        const std::string file = (fs::path(dir) / onDisk).string();
        if (mark == WorkMark::Letters) {
            // Its maker holds it while it lives, wherever it runs (os/workclaim.h).
            if (os::makerLives(file)) continue;
        } else {
            // An earlier version held nothing: its process is looked for on this computer.
            const pid_t pid = static_cast<pid_t>(std::stol(mid.substr(0, mid.find('_'))));
            if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        }
        dead.emplace_back(file, mark);
    }
    if (dead.empty()) return;
    // A dead process's switch of files whose journal counts it names work files of its
    // own that are still to be renamed in: its table is settled first, which puts them
    // in place, so that a sweep from another table's open never leaves a table with its
    // new file and its old index.
    // A folder that can't be read for them keeps its dead work files.
    try {
        settleFolderJournals(dir);
    } catch (const Error&) {
        return;
    }
    for (const auto& [f, mark] : dead) {
        if (!fileExists(f)) continue;
        // Taken from its gone maker for the removal: a maker that lives never lets it.
        const os::LeftWorkFile left = mark == WorkMark::Letters ? os::LeftWorkFile::take(f) : os::LeftWorkFile();
        if (mark == WorkMark::Letters && !left) continue;
        // Only the file looked at before the claim goes (os::removeSeen).
        const os::Entry seen = os::lookAt(f);
        if (const OpenClaim c = claimForRemoval(f)) os::removeSeen(f, seen);
    }
}

}  // namespace

void removeDeadWorkFiles(const std::string& path) {
    fs::path p(path);
    const std::string stem = xb::upper(p.stem().string()) + ".~";
    const std::string ext = xb::upper(p.extension().string());
    const std::string dir = folderOfPath(p);
    std::uint64_t generation = 0;
    removeDead(dir, os::namesWithTilde(dir, generation), [&](const std::string& name) {
        const bool ok = name.size() > stem.size() + ext.size() && name.compare(0, stem.size(), stem) == 0 &&
                        name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
        return ok ? stem.size() : std::string::npos;
    });
}

void removeDeadWorkFilesBeside(const std::string& path) {
    const std::string dir = folderOfPath(fs::path(path));
    // Once for each new listing of the folder: a process's work files appear in a folder
    // through a change of it, which this process did not make and which makes the
    // listing be read anew. This process's own changes keep the listing (and so need no
    // new sweep) however often it makes and renames work files there.
    std::uint64_t generation = 0;
    std::vector<std::string> names = os::namesWithTilde(dir, generation);
    static std::mutex guard;
    static std::map<std::string, std::uint64_t> swept;  // folder: the generation of its listing swept
    {
        std::lock_guard<std::mutex> lock(guard);
        auto it = swept.find(dir);
        if (generation == 0 || (it != swept.end() && it->second == generation)) return;
        swept[dir] = generation;
    }
    removeDead(dir, names, [](const std::string& name) {
        const std::size_t mark = name.rfind(".~");
        return mark == std::string::npos || mark == 0 ? std::string::npos : mark + 2;
    });
}

std::string withExtension(const std::string& path, const char* ext) {
    return fs::path(path).has_extension() ? path : path + ext;
}

namespace {

// Takes `path` exclusively or throws: nobody else may have it open.
OpenClaim claimExclusive(const std::string& path) {
    OpenClaim c = OpenClaim::tryClaim(path, true);
    if (!c) throw Error(path, "in use by another work area or workstation");
    return c;
}

// `from` renamed to `to`, given the rights of `replaced` first where one is given
// (os::replaceEntry).
void sysRename(const std::string& from, const std::string& to, NameSafe safe,
               const os::ReplacedFile* replaced = nullptr) {
    if (testing::beforeWrite) testing::beforeWrite();
    if ((replaced != nullptr ? os::replaceEntry(from, to, *replaced) : os::replaceEntry(from, to)) != 0)
        throw Error(to, std::string("rename failed: ") + std::strerror(errno));
    if (safe == NameSafe::Now) syncFolderOf(to);
    else if (safe == NameSafe::BeforeNextChange) nameMade(to);
}

}  // namespace

namespace {

// The file whose open lock guards `path`: a memo file is open while its table is.
std::string guardOf(const std::string& path) {
    std::string ext = xb::upper(fs::path(path).extension().string());
    if (ext != ".DBT") return path;
    fs::path p(path);
    for (const char* e : {".dbf", ".DBF"}) {
        std::string t = findFile(p.replace_extension(e).string());
        if (fileExists(t)) return t;
    }
    return path;
}

}  // namespace

bool inUse(const std::string& path) {
    std::string real = findFile(path);
    if (!fileExists(real)) return false;
    return !OpenClaim::tryClaim(guardOf(real), true);
}

namespace {
bool isTable(const std::string& path) { return xb::upper(fs::path(path).extension().string()) == ".DBF"; }
}  // namespace

void eraseFile(const std::string& path) {
    std::string real = findFile(path);
    if (!fileExists(real)) return;
    // What is erased is what was looked at before the claim (os::removeSeen): a file a
    // colleague renamed to the name since is not the one claimed and stays.
    const os::Entry seen = os::lookAt(real);
    OpenClaim c = claimExclusive(guardOf(real));
    if (isTable(real)) Journal::settle(real, false);
    if (os::removeSeen(real, seen) == 0) return;
    if (errno == EAGAIN) throw Error(real, "another file came to its name meanwhile and was left as it is");
    throw Error(real, std::string("erase failed: ") + std::strerror(errno));
}

void renameFile(const std::string& from, const std::string& to) {
    std::string real = findFile(from);
    if (!fileExists(real)) throw Error(from, "file not found");
    if (fileExists(findFile(to))) throw Error(to, "a file of that name exists");
    OpenClaim c = claimExclusive(guardOf(real));
    if (isTable(real)) Journal::settle(real, true);
    sysRename(real, to, NameSafe::Now);
}

namespace {

void switchIn(const std::string& target, const std::string& fresh, NameSafe safe, os::Rights rights, bool guard) {
    std::string real = findFile(target);
    // The rights `fresh` gets are those of the entry opened here, before it is claimed:
    // what a colleague puts at the name later gives none.
    const os::ReplacedFile replaced = os::ReplacedFile::openedAt(real);
    OpenClaim c;
    if (fileExists(real)) c = claimExclusive(real);
    if (guard) requireGuardedFieldsKept(fresh, real);
    if (testing::beforeReplace) testing::beforeReplace(real);
    sysRename(fresh, real, safe, rights == os::Rights::OfReplaced ? &replaced : nullptr);
    // A journal of the table replaced must never be applied to the new one.
    if (c && isTable(real)) Journal::settle(real, false);
}

}  // namespace

void switchInFile(const std::string& target, const std::string& fresh, NameSafe safe, os::Rights rights) {
    switchIn(target, fresh, safe, rights, true);
}

void switchInFile(const FieldWritePass&, const std::string& target, const std::string& fresh, NameSafe safe,
                  os::Rights rights) {
    switchIn(target, fresh, safe, rights, false);
}

SwitchInRefusal switchInRefusal(const std::string& target) {
    const std::string real = findFile(target);
    const std::string dir = folderOfPath(fs::path(real));
    struct stat folder{};
    if (::stat(dir.c_str(), &folder) != 0 || ::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return SwitchInRefusal::FolderNotWritable;
    struct stat st{};
    if (::lstat(real.c_str(), &st) != 0) return SwitchInRefusal::None;
    if (S_ISDIR(st.st_mode)) return SwitchInRefusal::NotAFile;
    // In a folder with the sticky bit only the owner of an entry (or of the folder)
    // renames over it.
    const uid_t self = ::geteuid();
    if ((folder.st_mode & S_ISVTX) && self != 0 && st.st_uid != self && folder.st_uid != self)
        return SwitchInRefusal::NotWritable;
    if (!fileExists(real)) return SwitchInRefusal::None;  // a link to nothing, replaced itself
    try {
        return OpenClaim::tryClaim(real, true) ? SwitchInRefusal::None : SwitchInRefusal::InUse;
    } catch (const Error&) {
        return SwitchInRefusal::NotWritable;  // what the claim must open to write
    }
}

void giveAccessRights(const std::string& work, const FileHandle& source) {
    const FileHandle made = FileHandle::open(work, false);
    if (const int error = os::takeAccessRightsOfSource(made.fd(), source.fd()))
        throw Error(work, std::string("cannot take the access rights of its source: ") + std::strerror(error));
}

namespace {

// Each table's journal settled, where nobody holds the table.
JournalCheck settleTables(std::vector<std::string> tables) {
    JournalCheck out;
    std::sort(tables.begin(), tables.end());
    for (const std::string& table : tables) {
        OpenClaim claim = OpenClaim::tryClaim(table, true);
        if (!claim) {
            out.inUse.push_back(table);
            continue;
        }
        try {
            Journal::settle(table, true);
            out.settled.push_back(table);
        } catch (const Error& e) {
            out.refused.push_back(e.what());
        }
    }
    return out;
}

// The tables of the journals in `folder`, walked by `Walk` (into its subfolders or not).
template <typename Walk>
std::vector<std::string> journalTables(const std::string& folder) {
    std::vector<std::string> tables;
    std::error_code ec;
    for (auto it = Walk(folder, ec); !ec && it != Walk(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || xb::upper(it->path().extension().string()) != ".JNL") continue;
        fs::path t = it->path();
        const bool lower = t.extension().string() == ".jnl";
        std::string table = findFile(t.replace_extension(lower ? ".dbf" : ".DBF").string());
        if (fileExists(table)) tables.push_back(table);
    }
    if (ec) throw Error(folder, "cannot read the folder: " + ec.message());
    return tables;
}

// The journals of one folder settled where nobody holds their tables; one that is
// refused is left to its table's opener, which reports it.
void settleFolderJournals(const std::string& dir) { settleTables(journalTables<fs::directory_iterator>(dir)); }

}  // namespace

JournalCheck settleJournals(const std::string& folder) {
    return settleTables(journalTables<fs::recursive_directory_iterator>(folder));
}

}  // namespace dbf
