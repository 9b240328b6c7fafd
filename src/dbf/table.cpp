#include "dbf/table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dbf/bytes.h"
#include "dbf/fieldguard.h"
#include "dbf/fieldview.h"
#include "dbf/fileops.h"
#include "dbf/fixednumber.h"
#include "dbf/journal.h"
#include "dbf/limits.h"
#include "dbf/memo.h"
#include "dbf/rewritebatch.h"
#include "dbf/storednumber.h"
#include "os/enteredfolder.h"
#include "os/listing.h"
#include "os/workfile.h"
#include "xb/codepage.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace dbf {

namespace {

constexpr std::size_t readAheadBytes = 256 * 1024;
constexpr std::size_t pendingBytes = 1024 * 1024;
constexpr char eofByte = 0x1A;

void stampDate(unsigned char* head) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    head[1] = static_cast<unsigned char>(tm.tm_year);
    head[2] = static_cast<unsigned char>(tm.tm_mon + 1);
    head[3] = static_cast<unsigned char>(tm.tm_mday);
}

int twoDigits(const char* p) {
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return -1;
    return (p[0] - '0') * 10 + (p[1] - '0');
}

xb::Date parseDate(const char* p) {
    int c = twoDigits(p), y = twoDigits(p + 2), m = twoDigits(p + 4), d = twoDigits(p + 6);
    if (c < 0 || y < 0 || m < 0 || d < 0) return {};
    return xb::Date::fromYmd(c * 100 + y, m, d);
}

bool isAscii(std::string_view s) {
    std::size_t i = 0;
    std::uint64_t acc = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        acc |= w;
    }
    for (; i < s.size(); ++i) acc |= static_cast<unsigned char>(s[i]);
    return (acc & 0x8080808080808080ULL) == 0;
}

// The UTF-8 form of each code page 850 byte, made once from the runtime's own table.
struct Utf8Of850 {
    unsigned char len;
    char bytes[3];
};
const std::array<Utf8Of850, 256>& utf8Of850() {
    static const std::array<Utf8Of850, 256> table = [] {
        std::array<Utf8Of850, 256> t{};
        for (int c = 0; c < 256; ++c) {
            std::string u = c < 0x80 ? std::string(1, char(c)) : xb::toUtf8(std::string(1, char(c)), xb::CodePage::CP850);
            t[c].len = static_cast<unsigned char>(std::min<std::size_t>(u.size(), 3));
            std::memcpy(t[c].bytes, u.data(), t[c].len);
        }
        return t;
    }();
    return table;
}

// A text with bytes above ASCII: runs of ASCII are copied as they are, the others
// looked up.
[[gnu::noinline]] void toTextSlow(std::string_view bytes, std::string& out) {
    const auto& table = utf8Of850();
    const std::size_t n = bytes.size();
    out.resize(3 * n + 8);
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    char* dst = out.data();
    std::size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, src + i, 8);
            if ((w & 0x8080808080808080ULL) == 0) {
                std::memcpy(dst, &w, 8);
                dst += 8;
                i += 8;
                continue;
            }
        }
        const Utf8Of850& e = table[src[i++]];
        std::memcpy(dst, e.bytes, 3);
        dst += e.len;
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
}

// Code page 850 to UTF-8 into `out`, reusing its storage. Fields are mostly ASCII:
// their bytes are copied as they are (a word at a time) while they are checked, and
// converted only when some byte is not ASCII.
void toText(std::string_view bytes, std::string& out) {
    const std::size_t n = bytes.size();
    if (out.size() != n) out.resize(n);
    const char* src = bytes.data();
    char* dst = out.data();
    std::uint64_t any = 0;
    if (n >= 8) {
        auto copyWord = [&](std::size_t at) {
            std::uint64_t w;
            std::memcpy(&w, src + at, 8);
            std::memcpy(dst + at, &w, 8);
            any |= w;
        };
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) copyWord(i);
        if (i < n) copyWord(n - 8);  // the last word overlaps the one before
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            dst[i] = src[i];
            any |= static_cast<unsigned char>(src[i]);
        }
    }
    if (any & 0x8080808080808080ULL) toTextSlow(bytes, out);
}

// Dates, logicals and memos, out of the way of the texts and numbers.
[[gnu::noinline]] void getOtherField(std::string_view raw, const FieldDef& def, const MemoFile* memo,
                                     const std::string& path, xb::Value& out) {
    switch (def.type) {
    case 'D':
        out = xb::Value(def.len == 8 ? parseDate(raw.data()) : xb::Date());
        break;
    case 'L':
        out = xb::Value(raw[0] == 'T' || raw[0] == 't' || raw[0] == 'Y' || raw[0] == 'y');
        break;
    case 'M': {
        // A block number no memo file can have (negative, past 32 bits) is a damaged
        // record; converting it to a block number would be undefined.
        double number = storedNumber(raw);
        if (!(number >= 0 && number <= UINT32_MAX))
            throw Error(path, "the memo pointer of field " + def.name + " is damaged");
        auto block = static_cast<std::uint32_t>(number);
        std::string text = block && memo ? xb::toUtf8(memo->read(block), xb::CodePage::CP850) : std::string();
        out = xb::Value(std::move(text));
        break;
    }
    }
}

std::string fieldLabel(const Field& f) { return "field " + f.def.name; }

}  // namespace

Table::~Table() {
    unmapWindows();
    try {
        flush();
        if (exclusive() && journal_) journal_->removeFile();
        else if (mode_ == OpenMode::Shared && journal_) journal_->removeIfLast();
    } catch (...) {
        // Destructors must not throw; flush() is called explicitly on close.
    }
}

const std::string& Table::memoPath() const {
    static const std::string none;
    return memo_ ? memo_->path() : none;
}

void Table::validate(const std::string& path, const Structure& s) {
    if (s.empty()) throw Error(path, "a table needs at least one field");
    limits::checkStructure(path, s.size(), 1);
    std::uint64_t total = 1;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const FieldDef& f = s[i];
        std::string name = xb::upper(f.name);
        if (name.empty() || name.size() > 10)
            throw Error(path, "field name \"" + f.name + "\" must have 1 to 10 characters");
        for (char c : name)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
                throw Error(path, "field name \"" + f.name + "\" holds an invalid character");
        for (std::size_t j = 0; j < i; ++j)
            if (xb::upper(s[j].name) == name) throw Error(path, "field " + name + " appears twice");
        bool ok = false;
        switch (f.type) {
        case 'C': ok = f.len >= 1 && f.len <= int(limits::maxRecordBytes); break;
        case 'N': ok = f.len >= 1 && f.len <= 19 && f.dec >= 0 && (f.dec == 0 || f.dec <= f.len - 2); break;
        case 'D':
        case 'L':
        case 'M': ok = true; break;  // their widths are fixed: see normalized()
        default:
            throw Error(path, "field " + name + " has the unknown type \"" + std::string(1, f.type) + "\"");
        }
        if (!ok)
            throw Error(path, "field " + name + " of type " + std::string(1, f.type) + " can't be " +
                                  std::to_string(f.len) + "," + std::to_string(f.dec));
        total += std::uint64_t(f.len);
    }
    limits::checkStructure(path, s.size(), total);
}

// Dates, logicals and memos have one width whatever a structure asks (a structure
// change may carry a typed width of 10 for a date); their decimals are 0.
Structure Table::normalized(const Structure& in) {
    Structure s = in;
    for (FieldDef& f : s) {
        f.name = xb::upper(xb::alltrim(f.name));
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(f.type)));
        if (f.type == 'D') f.len = 8;
        if (f.type == 'L') f.len = 1;
        if (f.type == 'M') f.len = 10;
        if (f.type != 'N') f.dec = 0;
    }
    return s;
}

void Table::create(const std::string& path, const Structure& given, os::Entry* made) {
    const Structure s = normalized(given);
    validate(path, s);
    bool memo = std::any_of(s.begin(), s.end(), [](const FieldDef& f) { return f.type == 'M'; });
    std::size_t headerLen = 32 + 32 * s.size() + 1;
    std::vector<unsigned char> head(headerLen + 1, 0);
    head[0] = memo ? 0x83 : 0x03;
    stampDate(head.data());
    wr32(&head[4], 0);
    wr16(&head[8], static_cast<unsigned>(headerLen));
    unsigned recLen = 1;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char* d = &head[32 + 32 * i];
        std::string name = xb::upper(s[i].name);
        std::memcpy(d, name.data(), name.size());
        d[11] = static_cast<unsigned char>(s[i].type);
        if (s[i].type == 'C') {  // wide texts: the length runs on into the decimals byte
            wr16(&d[16], static_cast<std::uint32_t>(s[i].len));
        } else {
            d[16] = static_cast<unsigned char>(s[i].len);
            d[17] = static_cast<unsigned char>(s[i].dec);
        }
        recLen += s[i].len;
    }
    wr16(&head[10], recLen);
    head[headerLen - 1] = 0x0D;
    head[headerLen] = eofByte;

    std::string real = findFile(path);
    std::string tmp = siblingTemp(real);
    std::string memoTmp;
    try {
        int fd = os::createWorkFile(tmp, O_RDWR | O_CLOEXEC);
        if (fd < 0) throw Error(path, "cannot create the table file");
        FileHandle h(fd);
        h.pwrite(head.data(), head.size(), 0, path);
        struct stat st;
        if (made && ::fstat(h.fd(), &st) == 0) *made = os::Entry::of(st);
        h.close();
        if (memo) {
            memoTmp = siblingTemp(memoPathFor(real));
            MemoFile::create(memoTmp);
        }
        // A table made is written to by a change, which first makes it safe on the disk
        // with its name (fileMade): a work table thrown away after a run costs no sync.
        // An empty table in the place of another drops its records, writes no field.
        switchInFile(gate::Engine::pass(), real, tmp, NameSafe::Never);
        fileMade(real);
        if (memo) {
            switchInFile(memoPathFor(real), memoTmp, NameSafe::Never);
            fileMade(memoPathFor(real));
        }
    } catch (...) {
        os::removeOwnWork(tmp);
        if (!memoTmp.empty()) os::removeOwnWork(memoTmp);
        throw;
    }
}

std::unique_ptr<Table> Table::tryOpen(const std::string& path, OpenMode mode, bool scratch) {
    std::unique_ptr<Table> t(new Table);
    t->path_ = findFile(path);
    t->mode_ = mode;
    // Something else at the name (a fifo, a folder) is told by the open for what it is.
    if (!fileExists(t->path_) && !os::entryExists(t->path_)) {
        // A folder on the way this user may not enter hides the table: told as that.
        if (const std::string folder = os::folderNotEntered(t->path_); !folder.empty())
            throw Error(path, "the folder " + folder + " may not be entered by this user: the table can't be reached");
        throw Error(path, "table file not found");
    }
    t->fd_ = FileHandle::open(t->path_, mode != OpenMode::ReadOnly);
    if (!t->fd_.tryLock(region::open, 1, mode == OpenMode::Exclusive)) return nullptr;
    // A work file of this process, held alone, is a copy that a rename puts in place.
    const bool workCopy = mode == OpenMode::Exclusive && isOwnWorkFile(t->path_);
    scratch = scratch && mode == OpenMode::Exclusive;
    // A journal left from when the table was not yet opened as scratch never applies.
    if (scratch) Journal::settle(t->path_, false);
    t->journal_ = std::make_unique<Journal>(t->path_, t->fd_, mode != OpenMode::Exclusive, workCopy, scratch);
    if (t->journal_->recoverAtOpen(mode == OpenMode::Exclusive)) {
        // The rollback may have put a new file in the place of the one opened.
        t->fd_ = FileHandle::open(t->path_, mode != OpenMode::ReadOnly);
        if (!t->fd_.tryLock(region::open, 1, mode == OpenMode::Exclusive)) {
            t->journal_.reset();  // not ours to remove: another opener came first
            return nullptr;
        }
    }
    if (mode == OpenMode::Shared) t->journal_->holdOpen();
    if (mode == OpenMode::Exclusive) {
        // The work files of dead processes beside the table: its own, its memo file's,
        // the journals of dead work tables and those of the folder's index files, which
        // the area's orders then need not look for again.
        removeDeadWorkFilesBeside(t->path_);
    }
    // A work table or work copy is only ever written by its one opener: records past its
    // count are of a run that died, which nobody reads again.
    t->readHeader(!scratch && !workCopy);
    t->head_.map(t->fd_, mode != OpenMode::ReadOnly, 8);
    if (const GuardedFieldRule rule = guardedFieldRule())
        for (int i = 0; i < t->fieldCount(); ++i) {
            const FieldDef& f = t->fields_[static_cast<std::size_t>(i)].def;
            if (f.type != 'M' && rule(t->path_, f.name)) t->guarded_.push_back(i);
        }
    return t;
}

void Table::readHeader(bool uncountedAreDamage) {
    std::uint64_t size = fd_.size(path_);
    if (size < 32) throw Error(path_, "the table header is truncated");
    unsigned char head[32];
    fd_.pread(head, 32, 0, path_);
    version_ = head[0];
    if ((version_ & 0x07) != 3)
        throw Error(path_, "not a dBASE III table (version byte " + std::to_string(version_) + ")");
    std::uint32_t count = rd32(&head[4]);
    // The size again, after the count: another workstation's append writes its record
    // before the count, so a size taken earlier may miss a record the count holds.
    size = fd_.size(path_);
    headerLen_ = rd16(&head[8]);
    recordLen_ = rd16(&head[10]);
    if (headerLen_ < 33 || static_cast<std::uint64_t>(headerLen_) > size)
        throw Error(path_, "the table header is truncated or its length is wrong");
    if (recordLen_ < 2) throw Error(path_, "the record length in the header is wrong");

    std::vector<unsigned char> desc(headerLen_ - 32);
    fd_.pread(desc.data(), desc.size(), 32, path_);
    fields_.clear();
    int offset = 1;
    bool memoFields = false;
    for (std::size_t p = 0; p + 32 <= desc.size() && desc[p] != 0x0D; p += 32) {
        const unsigned char* d = &desc[p];
        Field f;
        std::size_t nameLen = 0;
        while (nameLen < 11 && d[nameLen] != 0) ++nameLen;
        if (std::any_of(d, d + nameLen, [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
            throw Error(path_, "the name of field " + std::to_string(fields_.size() + 1) + " holds control characters");
        f.def.name = xb::upper(std::string(reinterpret_cast<const char*>(d), nameLen));
        f.def.type = static_cast<char>(std::toupper(d[11]));
        f.def.len = d[16];
        f.def.dec = d[17];
        if (f.def.type == 'C') {
            f.def.len = rd16(&d[16]);
            f.def.dec = 0;
        }
        // find, not strchr: strchr would take a type byte 0 for its terminator.
        if (f.def.name.empty() || f.def.len == 0 || std::string_view("CNDLMF").find(f.def.type) == std::string_view::npos)
            throw Error(path_, "field descriptor " + std::to_string(fields_.size() + 1) +
                                   " is damaged or of an unsupported type");
        if (f.def.type == 'F') f.def.type = 'N';
        if (f.def.type == 'N' && f.def.dec > 0 && f.def.dec >= f.def.len)
            throw Error(path_, "field " + f.def.name + " has " + std::to_string(f.def.dec) + " decimals in a width of " +
                                   std::to_string(f.def.len));
        if (f.def.type == 'M') memoFields = true;
        f.offset = offset;
        offset += f.def.len;
        fields_.push_back(std::move(f));
    }
    if (fields_.empty()) throw Error(path_, "the table has no field descriptors");
    if (offset != recordLen_)
        throw Error(path_, "the field descriptors don't add up to the record length (" +
                               std::to_string(offset) + " against " + std::to_string(recordLen_) + ")");

    std::uint64_t complete = (size - headerLen_) / recordLen_;
    std::uint64_t rest = (size - headerLen_) % recordLen_;
    if (count > complete) {
        // A last record cut off (a crash while appending) leaves the others readable; a
        // count further beyond the data means the header itself is wrong.
        bool cutOff = count == complete + 1 && rest > 1;
        if (!cutOff)
            throw Error(path_, "the header counts " + std::to_string(count) +
                                   " records but the file holds " + std::to_string(complete));
        count = static_cast<std::uint32_t>(complete);
    }
    // Whole records past the count: committed records a header written wrong leaves out,
    // which an append would overwrite. Unless another workstation's change is under way
    // (an append writes its record before the count, both under the change lock).
    if (count < complete && uncountedAreDamage) {
        if (const auto settled = countWithoutChange(); settled && settled->first < settled->second)
            throw Error(path_, "the header counts " + std::to_string(settled->first) + " records but the file holds " +
                                   std::to_string(settled->second));
    }
    recCount_ = count;

    if (memoFields) {
        std::string mp = memoPathFor(path_);
        if (!fileExists(mp)) throw Error(path_, "the memo file " + mp + " is missing");
        memo_ = std::make_unique<MemoFile>(mp, path_, mode_ != OpenMode::ReadOnly);
        memo_->setJournal(journal_.get());
    }
}

std::optional<std::pair<std::uint32_t, std::uint64_t>> Table::countWithoutChange() {
    // A shared look at the change lock: refused while anyone runs a change of the table.
    // (An exclusive opener is alone; the journal was settled at its open.)
    const bool alone = mode_ == OpenMode::Exclusive;
    if (!alone && !fd_.tryLock(region::change, 1, false)) return std::nullopt;
    struct Unlock {
        const FileHandle& fd;
        bool held;
        ~Unlock() {
            if (held) fd.unlock(region::change, 1);
        }
    } unlock{fd_, !alone};
    // A change a process left behind that nobody has rolled back yet: its opener does.
    if (!alone && journal_->holdsChange()) return std::nullopt;
    unsigned char c[4];
    fd_.pread(c, 4, 4, path_);
    const std::uint64_t size = fd_.size(path_);
    const std::uint64_t complete = size > std::uint64_t(headerLen_) ? (size - headerLen_) / recordLen_ : 0;
    return std::pair{rd32(c), complete};
}

Structure Table::structure() const {
    Structure s;
    for (const Field& f : fields_) s.push_back(f.def);
    return s;
}

int Table::fieldIndex(std::string_view name) const {
    // Field names are ASCII: compare without regard to case, without allocating.
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const std::string& f = fields_[i].def.name;
        if (f.size() == name.size() &&
            std::equal(f.begin(), f.end(), name.begin(), [](char a, char b) {
                return a == (b >= 'a' && b <= 'z' ? static_cast<char>(b - 'a' + 'A') : b);
            }))
            return static_cast<int>(i);
    }
    return -1;
}

std::uint32_t Table::refresh() {
    followDrops();
    if (mode_ == OpenMode::Exclusive) return recCount_;
    return recCount_ = countOnFile();
}

std::uint32_t Table::countOnFile() {
    unsigned char c[4];
    head_.read(fd_, c, 4, 4, headerLen_, path_);
    journal_->patch(path_, 4, c, 4);
    std::uint32_t count = rd32(c);
    std::uint64_t size = journal_->sizeOf(path_, fd_);
    const std::uint64_t complete = size > std::uint64_t(headerLen_) ? (size - headerLen_) / recordLen_ : 0;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(count, complete));
}

// What this opener knows of the file beyond its header may be of a change whose writes
// the journal dropped (its commit failed, and it was rolled back): the read-ahead block,
// the mappings (the file may have been cut back), and an exclusive opener's count and
// appends not yet written.
void Table::followDrops() {
    if (journal_->drops() == dropsSeen_) return;
    dropsSeen_ = journal_->drops();
    blockCount_ = 0;
    unmapWindows();
    if (mode_ != OpenMode::Exclusive) return;
    forgetUnwritten();
}

void Table::forgetUnwritten() {
    ++recordChanges_;
    pending_.clear();
    dirtyHeader_ = false;
    blockCount_ = 0;
    unmapWindows();
    recCount_ = countOnFile();
}

bool Table::scratch() const { return journal_->scratch(); }

void Table::blankRecord(char* buf) const { std::memset(buf, ' ', recordLen_); }

const char* Table::mapped(Window& w, std::uint32_t recno, bool whole) {
    constexpr std::uint64_t kWindow = 16 << 20, kTail = 64 << 10, kPage = 4096;
    const std::uint64_t off = headerLen_ + static_cast<std::uint64_t>(recno - 1) * recordLen_;
    if (off >= w.off && off + recordLen_ <= w.off + w.len) return w.base + (off - w.off);
    if (mappable_ < 0) mappable_ = fd_.onLocalFileSystem();
    if (!mappable_) return nullptr;
    // In the tail of the records known: each of them is read without a look at the size.
    const std::uint64_t known = headerLen_ + static_cast<std::uint64_t>(recCount_) * recordLen_ + 1;
    if (off + recordLen_ + kTail > known) return nullptr;
    const std::uint64_t size = fd_.size(path_);
    if (size < kTail) return nullptr;
    const std::uint64_t start = whole ? 0 : off / kPage * kPage;
    const std::uint64_t end = std::min((size - kTail) / kPage * kPage, whole ? size : start + kWindow);
    if (end < off + recordLen_) return nullptr;  // in the tail: the window stays for the records before
    unmap(w);
    const FileHandle view = fd_.reopen(O_RDONLY);  // keeps none of fd_'s locks alive (reopen)
    if (!view) return nullptr;
    void* m = ::mmap(nullptr, end - start, PROT_READ, MAP_SHARED, view.fd(), static_cast<off_t>(start));
    if (m == MAP_FAILED) return nullptr;
    if (!whole) ::madvise(m, end - start, MADV_SEQUENTIAL);
    w.base = static_cast<const char*>(m);
    w.off = start;
    w.len = end - start;
    return w.base + (off - w.off);
}

void Table::unmap(Window& w) {
    if (w.base) ::munmap(const_cast<char*>(w.base), w.len);
    w = Window{};
}

void Table::unmapWindows() {
    unmap(inPlace_);
    unmap(copied_);
    unmap(random_);
}

const char* Table::recordsInPlace(std::uint32_t recno, std::uint32_t& following) {
    following = 0;
    followDrops();
    if (recno == 0 || recno > recCount_ || (!pending_.empty() && recno >= pendingFirst_)) return nullptr;
    const char* rec = mapped(inPlace_, recno);
    if (!rec) return nullptr;
    // Appends held back start after the records on disk, beyond every window; so do the
    // records a running change holds.
    std::uint64_t inWindow = (inPlace_.base + inPlace_.len - rec) / recordLen_;
    if (journal_->holding()) {
        const std::uint64_t off = headerLen_ + static_cast<std::uint64_t>(recno - 1) * recordLen_;
        const std::uint64_t held = journal_->heldFrom(path_, off);
        if (held != UINT64_MAX) inWindow = std::min<std::uint64_t>(inWindow, (held - off) / recordLen_);
        if (inWindow == 0) return nullptr;
    }
    following = static_cast<std::uint32_t>(std::min<std::uint64_t>(inWindow, recCount_ - recno + 1) - 1);
    return rec;
}

bool Table::readRecord(std::uint32_t recno, char* buf, Read how) {
    followDrops();
    if (recno == 0 || recno > recCount_) return false;
    if (how == Read::Sequential && (pending_.empty() || recno < pendingFirst_)) {
        if (const char* at = mapped(copied_, recno)) {
            std::memcpy(buf, at, recordLen_);
            journal_->patch(path_, headerLen_ + static_cast<std::uint64_t>(recno - 1) * recordLen_, buf, recordLen_);
            return true;
        }
    }
    // The step of a scan: the record is in the read-ahead block (appends held back
    // start after the block, which was read from the file before them).
    if (how == Read::Sequential && recno - blockFirst_ < blockCount_ && pending_.empty()) {
        std::memcpy(buf, &block_[static_cast<std::size_t>(recno - blockFirst_) * recordLen_], recordLen_);
        return true;
    }
    if (!pending_.empty() && recno >= pendingFirst_) {
        std::memcpy(buf, &pending_[static_cast<std::size_t>(recno - pendingFirst_) * recordLen_], recordLen_);
        return true;
    }
    bool fromBlock = how == Read::Sequential || (how == Read::Random && exclusive());
    if (fromBlock && recno >= blockFirst_ && recno < blockFirst_ + blockCount_) {
        std::memcpy(buf, &block_[static_cast<std::size_t>(recno - blockFirst_) * recordLen_], recordLen_);
        return true;
    }
    std::uint64_t off = headerLen_ + static_cast<std::uint64_t>(recno - 1) * recordLen_;
    if (how == Read::Sequential) {
        std::uint32_t lastOnDisk = pending_.empty() ? recCount_ : pendingFirst_ - 1;
        std::uint32_t want = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(readAheadBytes / recordLen_));
        want = std::min(want, lastOnDisk - recno + 1);
        block_.resize(static_cast<std::size_t>(want) * recordLen_);
        std::size_t got = journal_->readSome(path_, fd_, block_.data(), block_.size(), off);
        blockFirst_ = recno;
        blockCount_ = static_cast<std::uint32_t>(got / recordLen_);
        if (blockCount_ == 0) throw Error(path_, "record " + std::to_string(recno) + " is cut off");
        std::memcpy(buf, block_.data(), recordLen_);
        return true;
    }
    // A record read at random: from the mapping of the whole file (less its tail), which
    // shows every process's writes as a read from the file does, without a system call.
    if (const char* at = mapped(random_, recno, true)) {
        std::memcpy(buf, at, recordLen_);
        journal_->patch(path_, off, buf, recordLen_);
    } else {
        journal_->read(path_, fd_, buf, recordLen_, off);
    }
    return true;
}

bool Table::guarded(int field) const { return std::find(guarded_.begin(), guarded_.end(), field) != guarded_.end(); }

void Table::requireGateKept(int field, const char* rec, const char* now) const {
    if (!guarded(field)) return;
    const Field& f = fields_[static_cast<std::size_t>(field)];
    if (std::memcmp(rec + f.offset, now + f.offset, static_cast<std::size_t>(f.def.len)) == 0) return;
    throw Error(path_, "the field " + f.def.name + " is written only through its gate");
}

// Compared with the record as the file (and this opener's change) holds it, never with
// what a caller says it read: only a write with the pass gives a guarded field new bytes.
void Table::requireGuardedKept(std::uint32_t recno, const char* buf) {
    if (guarded_.empty() || recno == 0 || recno > recCount_) return;
    stored_.resize(static_cast<std::size_t>(recordLen_));
    readRecord(recno, stored_.data(), Read::Fresh);
    for (int i : guarded_) requireGateKept(i, buf, stored_.data());
}

void Table::writeRecord(std::uint32_t recno, const char* buf, const char* original) {
    requireGuardedKept(recno, buf);
    write(recno, buf, original);
}

void Table::writeRecord(const FieldWritePass&, std::uint32_t recno, const char* buf, const char* original) {
    write(recno, buf, original);
}

void Table::write(std::uint32_t recno, const char* buf, const char* original) {
    if (readOnly()) throw Error(path_, "the table is open read-only");
    if (recno == 0 || recno > recCount_) throw Error(path_, "record " + std::to_string(recno) + " doesn't exist");
    ++recordChanges_;
    if (!pending_.empty() && recno >= pendingFirst_) {
        std::memcpy(&pending_[static_cast<std::size_t>(recno - pendingFirst_) * recordLen_], buf, recordLen_);
        return;
    }
    Journal::Scope change(*journal_);
    const std::uint64_t off = headerLen_ + static_cast<std::uint64_t>(recno - 1) * recordLen_;
    const bool inBlock = recno >= blockFirst_ && recno < blockFirst_ + blockCount_;
    char* cached = inBlock ? &block_[static_cast<std::size_t>(recno - blockFirst_) * recordLen_] : nullptr;
    // An exclusive opener's block holds what the file holds; a shared one's may be older.
    if (!original && cached && exclusive()) original = cached;
    if (original) journal_->keep(path_, fd_, off, original, recordLen_);
    else journal_->keepFromFile(path_, fd_, off, recordLen_);
    journal_->overwrite(path_, fd_, off, buf, recordLen_);
    if (cached) std::memcpy(cached, buf, recordLen_);
    // A shared opener never writes the count from its own view: only appends do, under
    // the header lock.
    if (exclusive()) dirtyHeader_ = true;
}

// Reads the first bytes of the header and keeps them for the journal.
void Table::keepHeader(unsigned char* head) {
    head_.read(fd_, head, 8, 0, headerLen_, path_);
    journal_->patch(path_, 0, head, 8);
    journal_->keep(path_, fd_, 0, head, 8);
}

void Table::writeHeaderCount() {
    Journal::Scope change(*journal_);
    unsigned char head[8];
    keepHeader(head);
    stampDate(head);
    wr32(&head[4], recCount_);
    journal_->overwrite(path_, fd_, 0, head, 8, &head_, headerLen_);
    dirtyHeader_ = false;
}

void Table::setLanguageDriver(unsigned char id) {
    if (readOnly()) throw Error(path_, "the table is open read-only");
    constexpr std::uint64_t kLanguageDriverAt = 29;
    Journal::Scope change(*journal_);
    journal_->keepFromFile(path_, fd_, kLanguageDriverAt, 1);
    journal_->overwrite(path_, fd_, kLanguageDriverAt, &id, 1, &head_, headerLen_);
}

std::uint32_t Table::appendRecord(const char* buf, bool lock) {
    if (!guarded_.empty()) {
        stored_.assign(static_cast<std::size_t>(recordLen_), ' ');  // what a blank append holds
        for (int i : guarded_) requireGateKept(i, buf, stored_.data());
    }
    return append(buf, lock);
}

std::uint32_t Table::appendRecord(const FieldWritePass&, const char* buf, bool lock) { return append(buf, lock); }

std::uint32_t Table::append(const char* buf, bool lock) {
    if (readOnly()) throw Error(path_, "the table is open read-only");
    ++recordChanges_;
    if (mode_ == OpenMode::Exclusive) {
        // Alone on the file: gather appends and write them in large blocks.
        limits::checkTable(path_, headerLen_, recordLen_, std::uint64_t(recCount_) + 1);
        if (pending_.empty()) pendingFirst_ = recCount_ + 1;
        pending_.insert(pending_.end(), buf, buf + recordLen_);
        ++recCount_;
        // Written, not committed: the change runs to the commit, whole or not at all.
        if (pending_.size() >= pendingBytes) writePending();
        return recCount_;
    }
    // The change lock keeps other appenders out: one change of the table at a time.
    Journal::Scope change(*journal_);
    unsigned char head[8];
    head_.read(fd_, head, 8, 0, headerLen_, path_);
    journal_->patch(path_, 0, head, 8);
    const std::uint64_t size = journal_->sizeOf(path_, fd_);
    recCount_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(rd32(&head[4]), (size - headerLen_) / recordLen_));
    limits::checkTable(path_, headerLen_, recordLen_, std::uint64_t(recCount_) + 1);
    std::uint32_t recno = recCount_ + 1;
    if (!fd_.tryLock(region::records + recno, 1, true)) return 0;
    try {
        appendBuf_.assign(buf, buf + recordLen_);
        appendBuf_.push_back(eofByte);
        const std::uint64_t off = headerLen_ + static_cast<std::uint64_t>(recno - 1) * recordLen_;
        journal_->knowSize(path_, size);
        journal_->keep(path_, fd_, 0, head, 8);
        // The end-of-file byte: put back as the mark it should be.
        if (size == off + 1) journal_->keep(path_, fd_, off, &eofByte, 1);
        else journal_->keepFromFile(path_, fd_, off, appendBuf_.size());
        journal_->overwrite(path_, fd_, off, appendBuf_.data(), appendBuf_.size());
        recCount_ = recno;
        stampDate(head);
        wr32(&head[4], recCount_);
        journal_->overwrite(path_, fd_, 0, head, 8, &head_, headerLen_);
    } catch (...) {
        if (!tableLocked_) fd_.unlock(region::records + recno, 1);
        throw;
    }
    if (lock) lockedRecords_.add(recno);
    else if (!tableLocked_) fd_.unlock(region::records + recno, 1);
    return recno;
}

void Table::writePending() {
    if (pending_.empty()) return;
    Journal::Scope change(*journal_);
    pending_.push_back(eofByte);
    const std::uint64_t off = headerLen_ + static_cast<std::uint64_t>(pendingFirst_ - 1) * recordLen_;
    journal_->keepFromFile(path_, fd_, off, pending_.size());  // the end-of-file byte
    journal_->overwrite(path_, fd_, off, pending_.data(), pending_.size());
    pending_.clear();
    dirtyHeader_ = true;
}

void Table::flush() {
    if (!fd_ || readOnly()) return;
    try {
        writePending();
        if (dirtyHeader_) writeHeaderCount();
        if (exclusive() && journal_) journal_->commitFlushed();
    } catch (...) {
        followDrops();
        throw;
    }
}

bool Table::memoPointerValid(const char* rec, int field) const {
    const Field& f = fields_[field];
    const double number = storedNumber(std::string_view(rec + f.offset, f.def.len));
    if (!(number >= 0 && number <= UINT32_MAX)) return false;
    return !memo_ || memo_->holds(static_cast<std::uint32_t>(number));
}

void Table::getField(const char* rec, int field, xb::Value& out) const {
    const Field& f = fields_[field];
    std::string_view raw(rec + f.offset, f.def.len);
    // Texts and numbers first and without a switch: a scan reads fields of changing
    // types, and a jump table mispredicts at each change.
    if (f.def.type == 'C') {
        if (!out.isText()) out = xb::Value(std::string());
        toText(raw, out.text());
        return;
    }
    if (f.def.type == 'N') {
        const double x = storedNumber(raw);
        // A field value carries the field's width, so that STR() of it is as wide as
        // the field, as keys written by other tools expect. Replacing a number in place
        // spares building a new variant.
        const xb::Number n{x, f.def.dec, f.def.len};
        if (out.isNumber()) {
            out.num() = n;
        } else {
            out = xb::Value(n);
        }
        return;
    }
    getOtherField(raw, f.def, memo_.get(), path_, out);
}

void FieldView::text(std::string& out) const { toText(raw(), out); }

std::string FieldView::text() const {
    std::string out;
    text(out);
    return out;
}

xb::Value FieldView::value() const { return table_->getField(rec_, field_); }

xb::Value Table::getField(const char* rec, int field) const {
    xb::Value v;
    getField(rec, field, v);
    return v;
}

void Table::putField(char* rec, int field, const xb::Value& v) {
    const Field& f = fields_[field];
    char* dst = rec + f.offset;
    const int len = f.def.len;
    if (v.isNil()) {
        std::memset(dst, ' ', len);
        return;
    }
    auto mismatch = [&] {
        return Error(path_, "type mismatch: " + fieldLabel(f) + " of type " + std::string(1, f.def.type) +
                                " can't take a value of type " + std::string(1, v.typeCode()));
    };
    switch (f.def.type) {
    case 'C': {
        if (!v.isText()) throw mismatch();
        const std::string& s = v.text();
        std::string_view bytes = s;
        if (!isAscii(s)) {
            xb::fromUtf8Into(s, xb::CodePage::CP850, scratch_);
            bytes = scratch_;
        }
        std::size_t n = std::min<std::size_t>(bytes.size(), len);
        std::memcpy(dst, bytes.data(), n);
        std::memset(dst + n, ' ', len - n);
        break;
    }
    case 'N': {
        if (!v.isNumber()) throw mismatch();
        char buf[64];
        const int n = numberText(buf, len, f.def.dec, v.number());
        // The old runtime stored stars, which read back as 0: refuse instead of losing it.
        if (n > len)
            throw Error(path_, "the number " + xb::alltrim(xb::str(v.number(), 30, f.def.dec)) +
                                   " doesn't fit " + fieldLabel(f) + " (N" + std::to_string(len) + "." +
                                   std::to_string(f.def.dec) + ")");
        std::memcpy(dst, buf, len);
        break;
    }
    case 'D': {
        if (!v.isDate()) throw mismatch();
        std::string s = xb::dtos(v.date());
        std::memcpy(dst, s.data(), std::min<std::size_t>(s.size(), len));
        break;
    }
    case 'L':
        if (!v.isLogical()) throw mismatch();
        dst[0] = v.logical() ? 'T' : 'F';
        break;
    case 'M': {
        if (!v.isText()) throw mismatch();
        if (!memo_) throw Error(path_, "the memo file is not open");
        if (readOnly()) throw Error(path_, "the table is open read-only");
        std::uint32_t block = memo_->write(xb::fromUtf8(v.text(), xb::CodePage::CP850));
        char buf[16];
        if (block) std::snprintf(buf, sizeof buf, "%10u", block);
        else std::memset(buf, ' ', 10);
        std::memcpy(dst, buf, 10);
        break;
    }
    }
}

// A scan's read-ahead block was read before the lock: the records it holds may have been
// changed since by their lock holders, and a locked record must not be served from it.
bool Table::lockRecord(std::uint32_t recno) {
    if (lockedRecords_.holds(recno)) {
        lockedRecords_.keep(recno);  // held for the change, and wanted again
        heldRanges_.lockedInRange(recno, giveBackStretch());
        lookForOpenerUnderTableLock();
        return true;
    }
    if (tableLocked_) {
        // Under the table lock the change took for its locks: still to be held after it.
        if (tableLockForChange_) {
            lockedRecords_.add(recno);
            lookForOpenerUnderTableLock();
        }
        return true;
    }
    if (heldRanges_.covers(recno)) {
        // Held since the range was taken, which no other opener's lock met.
        lockedRecords_.add(recno);
        heldRanges_.lockedInRange(recno, giveBackStretch());
        return true;
    }
    if (rangesForChange_ && holdDepth_ > 0) {
        const std::size_t ranges = heldRanges_.size();
        if (heldRanges_.lockAhead(recno, recCount_, otherLockAmong(), takeRecords(), giveBackStretch())) {
            lockedRecords_.add(recno);
            blockCount_ = 0;
            if (heldRanges_.size() > ranges && ++runsBesideRanges_ >= kRunsBeforeRanges) gatherLocksForChange();
            return true;
        }
    }
    if (!fd_.tryLock(region::records + recno, 1, true)) {
        // Refused: nothing held ahead keeps the holder waiting for this change in turn.
        heldRanges_.giveBackAhead(giveBackStretch());
        return false;
    }
    const std::size_t runs = lockedRecords_.runs();
    lockedRecords_.add(recno);
    blockCount_ = 0;
    if (holdDepth_ > 0) {
        heldRanges_.note(recno);
        if (lockedRecords_.runs() > runs) ++runsBesideRanges_;
        if (lockedRecords_.runs() >= nextTableLockTry_ ||
            (rangesForChange_ && runsBesideRanges_ >= kRunsBeforeRanges))
            gatherLocksForChange();
    }
    return true;
}

namespace {
constexpr std::uint64_t appendReservation = region::records + region::recordSpan - 1;
}  // namespace

HeldRanges::OtherLock Table::otherLockAmong() const {
    return [this](std::uint32_t first, std::uint32_t last) -> std::optional<std::pair<std::uint32_t, std::uint32_t>> {
        const auto other = fd_.lockElsewhere(region::records + first, last - first + 1);
        if (!other) return std::nullopt;
        // In record numbers, cut to the stretch asked about.
        auto recno = [](std::uint64_t at) { return at - std::min(at, region::records); };
        return std::pair{static_cast<std::uint32_t>(std::max<std::uint64_t>(first, recno(other->first))),
                         static_cast<std::uint32_t>(std::min<std::uint64_t>(last, recno(other->second)))};
    };
}

HeldRanges::Take Table::takeRecords() const {
    return [this](std::uint32_t first, std::uint32_t last) {
        return fd_.tryLock(region::records + first, last - first + 1, true);
    };
}

// The records a stretch gives back but those this opener holds on its own (locked before
// the change, or outside its ranges), each gap between them in one call.
HeldRanges::GiveBack Table::giveBackStretch() const {
    return [this](std::uint32_t first, std::uint32_t last) {
        std::uint32_t from = first;
        for (std::uint32_t r = first; r <= last; ++r) {
            if (!lockedRecords_.holds(r)) continue;
            if (r > from) fd_.unlock(region::records + from, r - from);
            from = r + 1;
        }
        if (last >= from) fd_.unlock(region::records + from, last - from + 1);
    };
}

void Table::gatherLocksForChange() {
    runsBesideRanges_ = 0;
    if (mode_ != OpenMode::Shared) return;
    if (lockedRecords_.runs() >= nextTableLockTry_) {
        nextTableLockTry_ = lockedRecords_.runs() + kRunsBeforeTableLock;
        // A table lock beside another opener would refuse it every record and append.
        if (!openedElsewhere() && fd_.tryLock(region::records, region::recordSpan, true)) {
            tableLocked_ = tableLockForChange_ = true;
            heldRanges_.clear();
            return;
        }
        rangesForChange_ = true;
    }
    heldRanges_.gather(otherLockAmong(), takeRecords(), giveBackStretch());
}

bool Table::openedElsewhere() const { return fd_.lockedElsewhere(region::open, 1); }

// Every lock request of the change looks, a record new or held again and an append (one
// look at the open region, which takes no lock): a workstation that opened the table
// meanwhile waits for none of the records past the change's, nor for its append, longer
// than until the change's next request.
void Table::lookForOpenerUnderTableLock() {
    if (!tableLocked_ || !tableLockForChange_) return;
    if (openedElsewhere()) rangeInPlaceOfTableLock();
}

// Under the table lock no other opener holds a record lock: the records from the first
// held to the last form one range, taken within the lock held, and the lock around it
// goes (the reservation of an append under way kept, as shared as it was taken).
void Table::rangeInPlaceOfTableLock() {
    const auto [first, last] = lockedRecords_.span();
    tableLocked_ = tableLockForChange_ = false;
    rangesForChange_ = true;
    runsBesideRanges_ = 0;
    heldRanges_.clear();
    heldRanges_.note(first);
    heldRanges_.note(last);
    heldRanges_.gather(otherLockAmong(), takeRecords(), giveBackStretch());
    if (appendReserved_) fd_.tryLock(appendReservation, 1, false);  // ours alone: never refused
    fd_.unlock(region::records, first);
    fd_.unlock(region::records + last + 1, appendReservation - (region::records + last + 1));
    if (!appendReserved_) fd_.unlock(appendReservation, 1);
}

void Table::unlockRecord(std::uint32_t recno) {
    if (!lockedRecords_.holds(recno)) return;
    if (holdDepth_ > 0) {
        lockedRecords_.markDue(recno);
        return;
    }
    lockedRecords_.erase(recno);
    if (!tableLocked_) fd_.unlock(region::records + recno, 1);
}

void Table::releaseHeldLocks() {
    if (holdDepth_ == 0 || --holdDepth_ > 0) return;
    nextTableLockTry_ = kRunsBeforeTableLock;
    const bool ranges = !heldRanges_.empty();
    heldRanges_.clear();
    rangesForChange_ = false;
    runsBesideRanges_ = 0;
    if (std::exchange(tableUnlockDue_, false)) {
        unlockAll();
        return;
    }
    if (std::exchange(tableLockForChange_, false)) {
        tableLocked_ = false;
        releaseAllBut(lockedRecords_.wanted());
    } else if (tableLocked_) {
        lockedRecords_.releaseDue([](std::uint32_t, std::uint32_t) {});
    } else if (ranges || (lockedRecords_.size() > 0 && lockedRecords_.allDue())) {
        // The ranges' gaps go with the records due, in one call each.
        releaseAllBut(lockedRecords_.wanted());
    } else {
        lockedRecords_.releaseDue(
            [this](std::uint32_t first, std::uint32_t count) { fd_.unlock(region::records + first, count); });
    }
}

// One call for every gap between the records still wanted (the kernel lets go of what
// each gap holds in one walk); the reservation of an append under way kept.
void Table::releaseAllBut(const std::vector<std::uint32_t>& wanted) {
    if (appendReserved_) fd_.tryLock(appendReservation, 1, false);  // ours alone: never refused
    // (A length of 0 would reach to the end of every region: neighbours wanted leave no gap.)
    std::uint64_t from = region::records;
    for (std::uint32_t w : wanted) {
        if (region::records + w > from) fd_.unlock(from, region::records + w - from);
        from = region::records + w + 1;
    }
    if (appendReservation > from) fd_.unlock(from, appendReservation - from);
    lockedRecords_.releaseDue([](std::uint32_t, std::uint32_t) {});
}

bool Table::recordLocked(std::uint32_t recno) const { return tableLocked_ || lockedRecords_.holds(recno); }

bool Table::recordLockedElsewhere(std::uint32_t recno) const {
    return fd_.lockedElsewhere(region::records + recno, 1);
}

bool Table::lockTable() {
    tableUnlockDue_ = tableLockForChange_ = false;  // asked for: kept after the change
    if (tableLocked_) return true;
    if (!fd_.tryLock(region::records, region::recordSpan, true)) return false;
    tableLocked_ = true;
    blockCount_ = 0;  // as for a record lock
    return true;
}

std::uint32_t Table::reserveAppend() {
    std::uint32_t next = refresh() + 1;
    limits::checkTable(path_, headerLen_, recordLen_, next);
    lookForOpenerUnderTableLock();
    if (mode_ != OpenMode::Shared || tableLocked_) return next;
    // The reservation keeps other workstations' table locks off until the record is
    // written under the change lock, where its number is locked.
    if (!fd_.tryLock(appendReservation, 1, false)) return 0;
    appendReserved_ = true;
    for (;;) {
        // Only looked at, not locked: a lock tried here, outside the change, would refuse
        // another workstation's append that is putting a record under this number now.
        if (!fd_.lockedElsewhere(region::records + next, 1)) return next;
        // Another workstation's append holds the number until its change commits: waited
        // for behind the change lock, the count read again. A number still held while the
        // count stays belongs to an append not written: refused, as the write would be.
        { Journal::Scope settled(*journal_); }
        const std::uint32_t now = refresh() + 1;
        if (now == next) break;
        limits::checkTable(path_, headerLen_, recordLen_, now);
        next = now;
    }
    releaseAppend();
    return 0;
}

void Table::releaseAppend() {
    if (!std::exchange(appendReserved_, false) || tableLocked_) return;
    fd_.unlock(appendReservation, 1);
}

void Table::unlockAll() {
    if (holdDepth_ > 0) {
        lockedRecords_.markAllDue();
        tableUnlockDue_ = tableUnlockDue_ || (tableLocked_ && !tableLockForChange_);
        return;
    }
    fd_.unlock(region::records, region::recordSpan);
    lockedRecords_.clear();
    tableLocked_ = appendReserved_ = false;
}

void Table::requireExclusive(const char* what) const {
    if (mode_ != OpenMode::Exclusive) throw Error(path_, std::string(what) + " needs the table opened exclusive");
}

void Table::zap() {
    requireExclusive("zap");
    rebuild(false, {}, {});
}

void Table::pack() {
    requireExclusive("pack");
    rebuild(true, {}, {});
}

// Writes the kept records into a new file beside the table, which takes the open lock,
// so the table stays held exclusively throughout. Memo block numbers stay valid: pack
// keeps the memo file (the blocks of removed records are wasted space, never a wrong
// text), zap puts an empty one in its place together with the table.
void Table::rebuild(bool keepRecords, const KeptRecord& kept, const NewFiles& newFiles) {
    static const std::vector<std::uint32_t> none;
    rewrite(keepRecords ? nullptr : &none, keepRecords ? "pack" : "zap", !keepRecords, kept, newFiles);
}

void Table::rebuildInOrder(const std::vector<std::uint32_t>& sequence, const KeptRecord& kept,
                           const NewFiles& newFiles, RewriteBatch* batch) {
    for (std::uint32_t r : sequence)
        if (r < 1 || r > recCount_) throw Error(path_, "no record " + std::to_string(r) + " to rewrite");
    rewrite(&sequence, "sort", false, kept, newFiles, batch);
}

// `sequence`: the records of the new table in their order; null: every record not
// marked deleted, in record order.
void Table::rewrite(const std::vector<std::uint32_t>* sequence, const char* change, bool newMemo,
                    const KeptRecord& kept, const NewFiles& newFiles, RewriteBatch* batch) {
    requireExclusive(change);
    flush();
    ++recordChanges_;
    removeDeadWorkFiles(path_);
    std::string tmp = siblingTemp(path_);
    std::string mtmp;
    std::vector<std::pair<std::string, std::string>> renames;
    auto dropWork = [&] {
        os::removeOwnWork(tmp);
        if (!mtmp.empty()) os::removeOwnWork(mtmp);
        for (auto& r : renames)
            if (r.first != tmp && r.first != mtmp) os::removeOwnWork(r.first);
    };
    FileHandle out;
    std::uint32_t count = 0;
    try {
        int rawFd = os::createWorkFile(tmp, O_RDWR | O_CLOEXEC);
        if (rawFd < 0) throw Error(path_, "cannot create the work file " + tmp);
        out = FileHandle(rawFd);
        if (!out.tryLock(region::open, 1, true)) throw Error(path_, "cannot lock the work file");
        std::vector<char> head(headerLen_);
        fd_.pread(head.data(), head.size(), 0, path_);
        std::vector<char> buf;
        std::uint64_t off = headerLen_;
        {
            std::vector<char> rec(recordLen_);
            const std::uint32_t n = sequence ? static_cast<std::uint32_t>(sequence->size()) : recCount_;
            for (std::uint32_t k = 0; k < n; ++k) {
                const std::uint32_t r = sequence ? (*sequence)[k] : k + 1;
                readRecord(r, rec.data(), sequence ? Read::Random : Read::Sequential);
                if (!sequence && isDeleted(rec.data())) continue;
                buf.insert(buf.end(), rec.begin(), rec.end());
                ++count;
                if (kept) kept(rec.data(), count);
                if (buf.size() >= pendingBytes) {
                    out.pwrite(buf.data(), buf.size(), off, tmp);
                    off += buf.size();
                    buf.clear();
                }
            }
        }
        buf.push_back(eofByte);
        out.pwrite(buf.data(), buf.size(), off, tmp);
        auto* h = reinterpret_cast<unsigned char*>(head.data());
        stampDate(h);
        wr32(h + 4, count);
        out.pwrite(head.data(), head.size(), 0, tmp);
        // Not synced here: the switch syncs each work file once, before the journal's
        // frame that names it.
        renames.emplace_back(tmp, path_);
        if (newMemo && memo_) {
            mtmp = siblingTemp(memo_->path());
            MemoFile::create(mtmp);
            renames.emplace_back(mtmp, memo_->path());
        }
        if (newFiles)
            for (auto& r : newFiles()) renames.push_back(std::move(r));
        if (batch) {
            // The batch holds the table's open lock through a descriptor of its own open.
            const int held = ::fcntl(fd_.fd(), F_DUPFD_CLOEXEC, 0);
            if (held < 0) throw Error(path_, std::string("cannot keep the table for its switch: ") + std::strerror(errno));
            batch->add(path_, std::move(renames), FileHandle(held), std::move(out), count, off + buf.size());
            return;
        }
        // The table's own records, dropped or put in another order: no field written.
        journal_->switchFiles(gate::Engine::pass(), renames);
    } catch (...) {
        dropWork();
        throw;
    }
    // The new file (and its lock) replaces the old descriptor; record locks are gone.
    unmapWindows();
    head_.unmap();
    fd_ = std::move(out);
    head_.map(fd_, true, 8);
    lockedRecords_.clear();
    tableLocked_ = false;
    recCount_ = count;
    block_.clear();
    blockCount_ = 0;
    dirtyHeader_ = false;
    if (!mtmp.empty()) {
        std::string mp = memo_->path();
        memo_ = std::make_unique<MemoFile>(mp, path_, true);
        memo_->setJournal(journal_.get());
    }
}

}  // namespace dbf
