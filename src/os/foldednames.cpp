#include "os/foldednames.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <stdexcept>

namespace os {

void foldBytes(char* begin, char* end) {
    for (char* p = begin; p < end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 'A' && c <= 'Z') {
            *p = static_cast<char>(c + ('a' - 'A'));
        } else if (c == 0xC3 && p + 1 < end) {
            // À..Þ (without ×) to à..þ: the second byte of their UTF-8 moved by 0x20.
            const unsigned char d = static_cast<unsigned char>(p[1]);
            if (d >= 0x80 && d <= 0x9E && d != 0x97) p[1] = static_cast<char>(d + 0x20);
            ++p;
        }
    }
}

namespace {

// The first eight bytes of `s` as one number, the first the highest, a shorter text
// filled with zeros: numbers in the order of the texts' beginnings (a name holds no NUL).
std::uint64_t headOf(std::string_view s) {
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < 8; ++i)
        head = head << 8 | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0u);
    return head;
}

}  // namespace

FoldedNames::FoldedNames(std::string names) : text_(std::move(names)), folded_(text_) {
    if (text_.size() > UINT32_MAX) throw std::length_error("a folder's names beyond four gigabytes");
    entries_.reserve(static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\0')));
    for (std::size_t at = 0; at < text_.size();) {
        const std::size_t end = text_.find('\0', at);
        if (end == std::string::npos) throw std::logic_error("a folder's names not ended by NUL");
        foldBytes(folded_.data() + at, folded_.data() + end);
        entries_.push_back(entryOf(at, end - at));
        at = end + 1;
    }
    std::vector<Entry> spare(entries_.size());
    order(0, entries_.size(), 0, spare);
    entries_.erase(std::unique(entries_.begin(), entries_.end(),
                               [this](const Entry& a, const Entry& b) { return !less(a, b) && !less(b, a); }),
                   entries_.end());
}

namespace {

// `entries` ordered by `key` (the bytes of the key from the highest), by their bytes
// from the lowest: a pass for each byte but one all keys share, each in the place its
// byte's count gives it.
template <typename Entry, typename Key>
void orderByKey(Entry* entries, std::size_t count, Entry* spare, Key key) {
    std::size_t counts[8][256] = {};
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t k = key(entries[i]);
        for (int b = 0; b < 8; ++b) ++counts[b][k >> (8 * b) & 0xFF];
    }
    Entry* from = entries;
    Entry* to = spare;
    for (int b = 0; b < 8; ++b) {
        std::size_t* c = counts[b];
        if (std::find(c, c + 256, count) != c + 256) continue;
        std::size_t place = 0;
        for (int v = 0; v < 256; ++v) place += std::exchange(c[v], place);
        for (std::size_t i = 0; i < count; ++i) to[c[key(from[i]) >> (8 * b) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != entries) std::copy(from, from + count, entries);
}

}  // namespace

void FoldedNames::order(std::size_t begin, std::size_t end, std::size_t depth, std::vector<Entry>& spare) {
    // The eight bytes of the folded form from `depth`, as the head holds the first eight.
    const auto key = [this, depth](const Entry& e) {
        return depth == 0 ? e.head : headOf(folded(e).substr(std::min<std::size_t>(depth, e.size)));
    };
    orderByKey(entries_.data() + begin, end - begin, spare.data() + begin, key);
    // Of one key: names that end within it fold alike (a name holds no NUL) and are
    // ordered by themselves; the others by their next eight bytes.
    for (std::size_t run = begin; run < end;) {
        std::size_t next = run + 1;
        while (next < end && key(entries_[next]) == key(entries_[run])) ++next;
        if (next - run > 1) {
            if (entries_[run].size <= depth + 8)
                std::sort(entries_.begin() + static_cast<std::ptrdiff_t>(run),
                          entries_.begin() + static_cast<std::ptrdiff_t>(next),
                          [this](const Entry& a, const Entry& b) { return name(a) < name(b); });
            else
                order(run, next, depth + 8, spare);
        }
        run = next;
    }
}

FoldedNames::Entry FoldedNames::entryOf(std::size_t at, std::size_t size) const {
    return {headOf(std::string_view(folded_).substr(at, size)), static_cast<std::uint32_t>(at),
            static_cast<std::uint32_t>(size)};
}

bool FoldedNames::less(const Entry& a, const Entry& b) const {
    if (a.head != b.head) return a.head < b.head;
    if (const int c = folded(a).compare(folded(b)); c != 0) return c < 0;
    return name(a) < name(b);
}

std::vector<FoldedNames::Entry>::const_iterator FoldedNames::from(std::string_view folded,
                                                                  std::string_view name) const {
    const std::uint64_t head = headOf(folded);
    return std::partition_point(entries_.begin(), entries_.end(), [&](const Entry& e) {
        if (e.head != head) return e.head < head;
        if (const int c = this->folded(e).compare(folded); c != 0) return c < 0;
        return this->name(e) < name;
    });
}

void FoldedNames::append(std::string_view name) {
    if (text_.size() + name.size() + 1 > UINT32_MAX) throw std::length_error("a folder's names beyond four gigabytes");
    text_.append(name);
    text_.push_back('\0');
    folded_.append(name);
    folded_.push_back('\0');
    foldBytes(folded_.data() + folded_.size() - name.size() - 1, folded_.data() + folded_.size() - 1);
}

void FoldedNames::add(std::string_view name) {
    std::string key(name);
    foldBytes(key.data(), key.data() + key.size());
    const auto at = from(key, name);
    if (at != entries_.end() && this->name(*at) == name) return;
    const std::size_t place = static_cast<std::size_t>(at - entries_.begin());
    append(name);
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(place), entryOf(text_.size() - name.size() - 1, name.size()));
}

void FoldedNames::remove(std::string_view name) {
    std::string key(name);
    foldBytes(key.data(), key.data() + key.size());
    const auto at = from(key, name);
    if (at != entries_.end() && this->name(*at) == name) entries_.erase(at);
}

std::string_view FoldedNames::firstFoldedAs(std::string_view folded) const {
    const auto at = from(folded, {});
    return at != entries_.end() && this->folded(*at) == folded ? name(*at) : std::string_view();
}

std::vector<std::string_view> FoldedNames::beginningWith(std::string_view folded) const {
    std::vector<std::string_view> out;
    for (auto at = from(folded, {}); at != entries_.end() && this->folded(*at).substr(0, folded.size()) == folded; ++at)
        out.push_back(name(*at));
    return out;
}

}  // namespace os
