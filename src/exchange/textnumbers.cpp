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

}  // namespace

void TextNumbers::clear() {
    width_ = count_ = 0;
    keys_.clear();
    slots_.clear();
    last_ = npos;
}

void TextNumbers::reserve(std::size_t count) {
    std::size_t slots = 16;
    while (slots < 2 * count) slots *= 2;
    if (slots > slots_.size()) grow(slots);
}

// The slot holding the number, or the free slot where it would go.
std::size_t TextNumbers::slotOf(std::string_view stored) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hashOf(stored) & mask;; s = (s + 1) & mask) {
        const std::uint32_t place = slots_[s];
        if (place == 0 || std::memcmp(keys_.data() + (place - 1) * width_, stored.data(), width_) == 0) return s;
    }
}

void TextNumbers::grow(std::size_t slots) {
    slots_.assign(slots, 0);
    for (std::size_t place = 0; place < count_; ++place) slots_[slotOf(at(place))] = static_cast<std::uint32_t>(place + 1);
}

void TextNumbers::insert(std::string_view stored) {
    if (count_ == 0) width_ = stored.size();
    else if (stored.size() != width_) throw std::invalid_argument("text numbers of one field have one width");
    if (last_ != npos && std::memcmp(keys_.data() + last_ * width_, stored.data(), width_) == 0) return;
    if (2 * (count_ + 1) > slots_.size()) grow(slots_.empty() ? 16 : 2 * slots_.size());
    const std::size_t s = slotOf(stored);
    if (slots_[s] == 0) {
        keys_.append(stored);
        slots_[s] = static_cast<std::uint32_t>(++count_);
    }
    last_ = slots_[s] - 1;
}

std::size_t TextNumbers::find(std::string_view stored) const {
    if (count_ == 0 || stored.size() != width_) return npos;
    const std::uint32_t place = slots_[slotOf(stored)];
    return place == 0 ? npos : place - 1;
}

}  // namespace veq
