#pragma once
// The text numbers of the long-text lines a file collected, as the work table's field
// stores them (code page 850, blank-padded): a flat set without an allocation per
// number, which a pass over a table's stored lines asks by the bytes of their field.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veq {

class TextNumbers {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    void clear();
    void reserve(std::size_t count);
    // Adds a number; a text's lines come one after another, so the last one added is
    // recognised at once.
    void insert(std::string_view stored);
    // The place of a number (0 to size() - 1, in the order first added), npos when none.
    std::size_t find(std::string_view stored) const;
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The number at a place, as stored.
    std::string_view at(std::size_t place) const { return {keys_.data() + place * width_, width_}; }

private:
    std::size_t slotOf(std::string_view stored) const;
    void grow(std::size_t slots);

    std::size_t width_ = 0;            // every number of one field has its width
    std::size_t count_ = 0;
    std::string keys_;                 // the numbers one after the other
    std::vector<std::uint32_t> slots_;  // open addressing: place + 1, 0 for a free slot
    std::size_t last_ = npos;          // the place of the number added last
};

}  // namespace veq
