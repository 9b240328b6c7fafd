#pragma once
// The byte layout of NTX files, shared by the reader, the builder and the updater.
// All numbers are little-endian.
//
// Header (page 0):
//   0 signature (6), 2 update counter, 4 root page, 8 first free page, 12 item size
//   (key size + 8), 14 key size, 16 key decimals, 18 maximum items, 20 half page,
//   22 key expression (NUL-terminated, 256 bytes), 278 unique flag, 280 descend flag,
//   282 condition expression (256 bytes), 538 order name (11 bytes), and in bytes other
//   readers leave alone: 1016 change number (64 bits), moved with the update counter by
//   every change of this engine, which a 16-bit counter alone can't tell apart after
//   65,536 changes.
// Page: 0 item count, 2 offset table of max_items+1 entries (offsets of the item slots
//   in order; the entry after the last item carries the rightmost child in its left
//   page field), then the item slots: 0 left page, 4 record number, 8 key.
// A free page starts with the offset of the next free page.
#include <cstdint>
#include <cstring>

#include "dbf/bytes.h"
#include "dbf/limits.h"

namespace dbf::ntx {

constexpr int kPageSize = 1024;
constexpr std::uint16_t kSignature = 6;
constexpr int kExprSize = 256;
constexpr int kMaxKeyLen = 256;
// Page offsets are 32 bits: no index file grows past 4 GB.
constexpr std::uint64_t kMaxFileSize = limits::maxIndexBytes;

namespace hdr {
constexpr int signature = 0, counter = 2, root = 4, freePage = 8, itemSize = 12, keySize = 14,
              keyDec = 16, maxItems = 18, halfPage = 20, keyExpr = 22, unique = 278,
              descend = 280, forExpr = 282, orderName = 538, orderNameSize = 11,
              changeNo = 1016;
}

// What tells an opener whether the index changed since it cached its pages.
struct Stamp {
    std::uint16_t counter = 0;
    std::uint32_t root = 0, freeList = 0;
    std::uint64_t changeNo = 0;
    bool operator==(const Stamp&) const = default;
};
// The stamp in a header page (the whole page, or at least up to changeNo + 8).
template <class Bytes>
Stamp stampOf(const Bytes* h) {
    auto byte = [&](int i) { return std::uint64_t(static_cast<unsigned char>(h[i])); };
    auto num = [&](int at, int n) {
        std::uint64_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = v << 8 | byte(at + i);
        return v;
    };
    return {std::uint16_t(num(hdr::counter, 2)), std::uint32_t(num(hdr::root, 4)), std::uint32_t(num(hdr::freePage, 4)),
            num(hdr::changeNo, 8)};
}

// Items a page holds for a key size: the offset table and the slots of max+1 entries
// must fit the page, and the maximum is kept even so that a split halves it.
inline int maxItemsFor(int keyLen) {
    int m = (kPageSize - 2) / (keyLen + 8 + 2) - 1;
    return m / 2 * 2;
}

// Reading and writing one page in place.
struct PageView {
    unsigned char* b;
    int itemSize;

    int count() const { return rd16(b); }
    void setCount(int n) { wr16(b, std::uint32_t(n)); }
    int slot(int i) const { return rd16(b + 2 + 2 * i); }
    void setSlot(int i, int off) { wr16(b + 2 + 2 * i, std::uint32_t(off)); }
    unsigned char* item(int i) const { return b + slot(i); }
    std::uint32_t left(int i) const { return rd32(item(i)); }
    void setLeft(int i, std::uint32_t v) { wr32(item(i), v); }
    std::uint32_t recno(int i) const { return rd32(item(i) + 4); }
    const unsigned char* key(int i) const { return item(i) + 8; }
    bool leaf() const { return left(0) == 0; }
};

// Lays out an empty page: the offset table points at the slots in their order.
inline void initPage(unsigned char* b, int maxItems, int itemSize) {
    std::memset(b, 0, kPageSize);
    int first = 2 + 2 * (maxItems + 1);
    for (int i = 0; i <= maxItems; ++i) wr16(b + 2 + 2 * i, std::uint32_t(first + i * itemSize));
}

}  // namespace dbf::ntx
