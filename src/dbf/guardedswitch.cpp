/*
 * Compares the guarded fields of two table files record by record and throws at the first value
 * that differs. The check opens a RawTable on each file, picks the guarded fields from the old
 * table's descriptors, then walks both tables forward with next(), valueOf cutting out the fields
 * and sameValue judging them. It must run before the rename, while the old records still lie under
 * the target's name.
 */
#include "dbf/guardedswitch.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "dbf/bytes.h"
#include "dbf/error.h"
#include "dbf/fieldguard.h"
#include "dbf/fileops.h"
#include "dbf/filelock.h"
#include "dbf/storednumber.h"
#include "xb/text.h"

namespace dbf {

namespace {

namespace fs = std::filesystem;

struct StoredField {
    std::string name;
    char type = 'C';
    int offset = 0;
    int len = 0;
};

// A table file read as it lies, without its open lock (the switch's caller holds the
// table replaced alone) and without the engine's checks beyond what the pairing needs.
class RawTable {
public:
    explicit RawTable(const std::string& path) : path_(path), fd_(FileHandle::open(path, false)) {
        const std::uint64_t size = fd_.size(path_);
        unsigned char head[32];
        if (size < sizeof head) damaged();
        fd_.pread(head, sizeof head, 0, path_);
        headerLen_ = rd16(&head[8]);
        recordLen_ = rd16(&head[10]);
        // These bounds keep the arithmetic below from wrapping or dividing by zero.
        if (headerLen_ < 33 || headerLen_ > size || recordLen_ < 2) damaged();
        // The smaller of the header's count and the whole records that fit: with a 98-byte header,
        // 20-byte records and 498 bytes, a stated 25 becomes 20.
        count_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(rd32(&head[4]), (size - headerLen_) / recordLen_));
        std::vector<unsigned char> descriptors(headerLen_ - 32);
        fd_.pread(descriptors.data(), descriptors.size(), 32, path_);
        // Byte 0 of a record is its deletion mark, so fields start at 1.
        int offset = 1;
        for (std::size_t at = 0; at + 32 <= descriptors.size() && descriptors[at] != 0x0D; at += 32) {
            const unsigned char* d = &descriptors[at];
            StoredField f;
            const auto nameLen = static_cast<std::size_t>(std::find(d, d + 11, 0) - d);
            f.name = xb::upper(std::string(reinterpret_cast<const char*>(d), nameLen));
            f.type = static_cast<char>(std::toupper(d[11]));
            // A text field's length takes two bytes, which allows more than 255; other types use
            // one.
            f.len = f.type == 'C' ? rd16(&d[16]) : d[16];
            f.offset = offset;
            offset += f.len;
            fields_.push_back(std::move(f));
        }
        // Lengths of 10 and 8 need a record of 19. This equality keeps each field inside its
        // record, so valueOf checks no bounds.
        if (offset != static_cast<std::int64_t>(recordLen_)) damaged();
    }

    const std::string& path() const { return path_; }
    std::uint32_t count() const { return count_; }
    const std::vector<StoredField>& fields() const { return fields_; }
    const StoredField* field(std::string_view name) const {
        for (const StoredField& f : fields_)
            if (f.name == name) return &f;
        return nullptr;
    }

    // The records one after the other, from the first; nullptr past the last.
    const char* next() {
        if (at_ >= count_) return nullptr;
        // True on the first call too, as inBlock_ starts at 0. Loading a block overwrites the last
        // one, so a returned record is good only until the next call.
        if (at_ - first_ >= inBlock_) {
            constexpr std::uint32_t kBlock = 1 << 20;
            const std::uint32_t want = std::min(count_ - at_, std::max<std::uint32_t>(1, kBlock / recordLen_));
            block_.resize(static_cast<std::size_t>(want) * recordLen_);
            fd_.pread(block_.data(), block_.size(), headerLen_ + static_cast<std::uint64_t>(at_) * recordLen_, path_);
            first_ = at_;
            inBlock_ = want;
        }
        return &block_[static_cast<std::size_t>(at_++ - first_) * recordLen_];
    }

private:
    [[noreturn]] void damaged() const {
        throw Error(path_, "the table is damaged: its guarded fields can't be compared with the file put in its place");
    }
    std::string path_;
    FileHandle fd_;
    std::uint32_t headerLen_ = 0, recordLen_ = 0, count_ = 0;
    std::vector<StoredField> fields_;
    std::vector<char> block_;
    std::uint32_t at_ = 0, first_ = 0, inBlock_ = 0;
};

std::string_view valueOf(const char* rec, const StoredField* f) {
    // A missing record or field gives an empty view, which counts as blank.
    if (!rec || !f) return {};
    return {rec + f->offset, static_cast<std::size_t>(f->len)};
}

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// Whether two stored values read the same in their fields (of one type).
bool sameValue(char type, std::string_view a, std::string_view b) {
    if (a == b) return true;
    // An empty number field therefore differs from one holding 0.
    if (blank(a) || blank(b)) return blank(a) && blank(b);
    if (type == 'N' || type == 'F') return storedNumber(a) == storedNumber(b);
    const auto trimmed = [](std::string_view s) { return s.substr(0, s.find_last_not_of(' ') + 1); };
    return trimmed(a) == trimmed(b);
}

bool deleted(const char* rec) { return rec[0] == '*'; }

}  // namespace

void requireGuardedFieldsKept(const std::string& work, const std::string& target) {
    const GuardedFieldRule rule = guardedFieldRule();
    if (!rule || xb::upper(fs::path(target).extension().string()) != ".DBF" || !fileExists(target)) return;
    RawTable now(work);
    if (now.count() == 0) return;  // records dropped, none written
    RawTable stored(target);
    struct Pair {
        const StoredField* stored;
        const StoredField* now;
    };
    std::vector<Pair> guarded;
    // A field the new file lacks is paired with nullptr and passes only where the old values are
    // blank.
    for (const StoredField& f : stored.fields())
        if (f.type != 'M' && rule(target, f.name)) guarded.push_back({&f, now.field(f.name)});
    if (guarded.empty()) return;
    const char* old = nullptr;
    for (const char* rec = now.next(); rec; rec = now.next()) {
        // With old records A, B (deleted), C and new records A, C, the new C skips B. Past the
        // end, next() keeps answering nullptr.
        do old = stored.next();
        while (old && !deleted(rec) && deleted(old));
        for (const Pair& g : guarded)
            if (!sameValue(g.stored->type, valueOf(rec, g.now), valueOf(old, g.stored)))
                throw Error(target, "the field " + g.stored->name + " is written only through its gate");
    }
}

}  // namespace dbf
