#include "exchange/textnumbers.h"

#include <cstring>
#include <stdexcept>

namespace veq {

namespace {

// The bytes eight at a time, each word mixed in by a multiply (a text number is one
// word, its field eight wide).
std::size_t hashOf(std::string_view s) {
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ s.size();
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 32;
    }
    if (i < s.size()) {
        std::uint64_t w = 0;
        std::memcpy(&w, s.data() + i, s.size() - i);
        h = (h ^ w) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 32;
    }
    return static_cast<std::size_t>(h);
}

std::uint32_t tagOf(std::size_t hash) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32); }

}  // namespace

void TextNumbers::clear() {
    width_ = count_ = 0;
    keys_.clear();
    slots_.clear();
    found_ = npos;
}

void TextNumbers::reserve(std::size_t count) {
    std::size_t slots = 16;
    while (slots < 2 * count) slots *= 2;
    if (slots > slots_.size()) grow(slots);
}

bool TextNumbers::is(std::size_t place, std::string_view stored) const {
    return std::memcmp(keys_.data() + place * width_, stored.data(), width_) == 0;
}

// The slot holding the number, or the free slot where it would go.
std::size_t TextNumbers::slotOf(std::string_view stored, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint32_t tag = tagOf(hash);
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
        const Slot& slot = slots_[s];
        if (slot.place == 0 || (slot.tag == tag && is(slot.place - 1, stored))) return s;
    }
}

void TextNumbers::grow(std::size_t slots) const {
    slots_.assign(slots, Slot{});
    for (std::size_t place = 0; place < count_; ++place) {
        const std::string_view key(keys_.data() + place * width_, width_);
        const std::size_t hash = hashOf(key);
        slots_[slotOf(key, hash)] = {static_cast<std::uint32_t>(place + 1), tagOf(hash)};
    }
}

void TextNumbers::insert(std::string_view stored) {
    if (keys_.empty()) width_ = stored.size();
    else if (stored.size() != width_) throw std::invalid_argument("text numbers of one field have one width");
    // A text's lines come one after another.
    if (!keys_.empty() && std::memcmp(keys_.data() + keys_.size() - width_, stored.data(), width_) == 0) return;
    keys_.append(stored);
}

// In one loop the look-ups of several numbers are under way at once: the slot of a
// number a few ahead is asked for while this one is taken.
void TextNumbers::settle() const {
    const std::size_t added = width_ == 0 ? 0 : keys_.size() / width_;
    if (added == count_) return;
    std::size_t slots = slots_.empty() ? 16 : slots_.size();
    while (slots < 2 * added) slots *= 2;
    if (slots > slots_.size()) grow(slots);
    constexpr std::size_t ahead = 8;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = count_; i < added; ++i) {
        if (i + ahead < added)
            __builtin_prefetch(&slots_[hashOf({keys_.data() + (i + ahead) * width_, width_}) & mask]);
        const std::string_view key(keys_.data() + i * width_, width_);
        const std::size_t hash = hashOf(key);
        Slot& slot = slots_[slotOf(key, hash)];
        if (slot.place != 0) continue;  // added twice
        if (i != count_) std::memmove(keys_.data() + count_ * width_, key.data(), width_);
        slot = {static_cast<std::uint32_t>(++count_), tagOf(hash)};
    }
    keys_.resize(count_ * width_);
}

std::size_t TextNumbers::find(std::string_view stored) const {
    settle();
    if (count_ == 0 || stored.size() != width_) return npos;
    if (found_ != npos) {
        if (is(found_, stored)) return found_;
        if (found_ + 1 < count_ && is(found_ + 1, stored)) return ++found_;
    }
    const Slot& slot = slots_[slotOf(stored, hashOf(stored))];
    if (slot.place == 0) return npos;
    return found_ = slot.place - 1;
}

}  // namespace veq
