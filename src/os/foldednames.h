#pragma once
// The names of one folder in the order of their folded forms (os::foldCase) and then of
// the names themselves: the names that fold alike (two may differ only in case) lie
// together, the smallest first, and so do the names of one beginning.
//
// A folder of fifty thousand printouts is read into two texts (the names as they are and
// folded) and one array of places, ordered once: no allocation a name. A name added
// later (this process's own change) is put in its place in the array; one removed
// leaves its text until the names are read anew.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// The bytes from `begin` to `end` folded as os::foldCase folds a name.
void foldBytes(char* begin, char* end);

class FoldedNames {
public:
    FoldedNames() = default;
    // The names of `names`, each ended by a NUL byte, in any order; a name given twice
    // is held once.
    explicit FoldedNames(std::string names);

    // Adds `name` unless it is held; removes it where it is held.
    void add(std::string_view name);
    void remove(std::string_view name);

    // The smallest name that folds as `folded` (a folded form); empty where none.
    std::string_view firstFoldedAs(std::string_view folded) const;
    // The names whose folded form begins with `folded`, in order.
    std::vector<std::string_view> beginningWith(std::string_view folded) const;

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::uint64_t head;  // the folded form's first eight bytes, the first the highest
        std::uint32_t at;    // where the name stands in both texts
        std::uint32_t size;
    };
    Entry entryOf(std::size_t at, std::size_t size) const;
    std::string_view folded(const Entry& e) const { return {folded_.data() + e.at, e.size}; }
    std::string_view name(const Entry& e) const { return {text_.data() + e.at, e.size}; }
    bool less(const Entry& a, const Entry& b) const;
    // Orders entries_ from `begin` to `end`, whose folded forms share their first `depth`
    // bytes, by the bytes that follow; `spare` as large as entries_.
    void order(std::size_t begin, std::size_t end, std::size_t depth, std::vector<Entry>& spare);
    // The first entry not below (`folded`, `name`).
    std::vector<Entry>::const_iterator from(std::string_view folded, std::string_view name) const;
    void append(std::string_view name);

    std::string text_;    // the names as on disk, each ended by a NUL byte
    std::string folded_;  // the same folded, at the same places
    std::vector<Entry> entries_;
};

}  // namespace os
