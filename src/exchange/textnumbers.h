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
    // Adds a number. The numbers are only written down here; the first question after
    // sorts out the ones added twice, all in one go.
    void insert(std::string_view stored);
    // The place of a number (0 to size() - 1, in the order first added), npos when none.
    // Asked in the order the numbers were added (the stored lines of the texts a file
    // brings again), the next one is recognised without a look-up.
    std::size_t find(std::string_view stored) const;
    std::size_t size() const {
        settle();
        return count_;
    }
    bool empty() const { return size() == 0; }
    // The number at a place, as stored.
    std::string_view at(std::size_t place) const {
        settle();
        return {keys_.data() + place * width_, width_};
    }

private:
    // Open addressing: the place + 1 (0 for a free slot) and bits of the number's hash,
    // so that a probe past another number rarely reads that number.
    struct Slot {
        std::uint32_t place = 0;
        std::uint32_t tag = 0;
    };
    bool is(std::size_t place, std::string_view stored) const;
    std::size_t slotOf(std::string_view stored, std::size_t hash) const;
    void grow(std::size_t slots) const;
    // Takes the numbers added since into the set: each new one keeps its place, each one
    // known already goes.
    void settle() const;

    std::size_t width_ = 0;  // every number of one field has its width
    // The numbers one after the other: the set's first, then those added since.
    mutable std::string keys_;
    mutable std::size_t count_ = 0;
    mutable std::vector<Slot> slots_;
    mutable std::size_t found_ = npos;  // the place found last
};

}  // namespace veq
