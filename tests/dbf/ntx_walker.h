/*
 * Decodes an index file into a Walk and renders a finished Walk as text lines. walk loads the
 * whole file, reads the header in the first 1024 bytes, descends from the root and then follows
 * the free list, with one set of visited offsets shared by both passes. What it finds wrong in the
 * bytes becomes text in problems instead of an exception, so a caller looks there before relying
 * on pages or entries. dumpLines works from the Walk alone.
 */
#pragma once
// A reader of NTX files for tests, written from the published layout and sharing no
// code with the engine: it walks every page from the root, checks the page layout and
// the order of the keys, and lists the pages the way an index dump does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"

namespace ntxtest {

struct Item {
    // Byte offset of the child page whose keys come before this one; 0 in a leaf.
    std::uint32_t left;
    std::uint32_t recno;
    std::string key;
};

struct Page {
    std::uint32_t offset;
    std::vector<Item> items;
    std::uint32_t right;  // rightmost child
};

struct Walk {
    int signature = 0, version = 0, itemSize = 0, keySize = 0, decimals = 0, maxItems = 0, halfPage = 0;
    std::uint32_t root = 0, freePage = 0;
    std::string keyExpr;
    bool unique = false, descend = false;
    std::vector<Page> pages;                                    // in dump order
    std::vector<std::pair<std::string, std::uint32_t>> entries;  // in index order
    std::vector<std::uint32_t> freePages;
    std::vector<std::string> problems;                          // empty when sound
};

// Low byte first: 34 12 (hex) gives 0x1234. The uint8_t casts keep bytes above 127 from turning
// negative. The caller sees to it that at + 1 lies inside f.
inline std::uint32_t u16(const std::string& f, std::size_t at) {
    return std::uint8_t(f[at]) | (std::uint8_t(f[at + 1]) << 8);
}
inline std::uint32_t u32(const std::string& f, std::size_t at) {
    return u16(f, at) | (u16(f, at + 2) << 16);
}

// `strict`: a file this engine wrote (full offset tables, equal keys in record order,
// every page either in the tree or on the free list).
inline Walk walk(const std::string& path, bool strict) {
    Walk w;
    std::string f = testsupport::readFile(path);
    auto bad = [&](const std::string& s) { w.problems.push_back(s); };
    if (f.size() < 1024 || f.size() % 1024 != 0) {
        bad("file size " + std::to_string(f.size()) + " is not a whole number of pages");
        if (f.size() < 1024) return w;
    }
    w.signature = int(u16(f, 0));
    w.version = int(u16(f, 2));
    w.root = u32(f, 4);
    w.freePage = u32(f, 8);
    w.itemSize = int(u16(f, 12));
    w.keySize = int(u16(f, 14));
    w.decimals = int(u16(f, 16));
    w.maxItems = int(u16(f, 18));
    w.halfPage = int(u16(f, 20));
    w.keyExpr = std::string(f.c_str() + 22);
    w.unique = f[278] != 0;
    w.descend = f[280] != 0;
    if (w.signature != 6 && w.signature != 3) bad("signature");
    if (w.itemSize != w.keySize + 8) bad("item size");
    if (w.halfPage * 2 != w.maxItems) bad("half page");
    // A page holds a 2-byte count, then maxItems + 1 offsets and as many slots; the extra slot
    // carries the right child. With 18-byte items, 50 fit: 2 + 51 * 20 = 1022.
    if (2 + (w.maxItems + 1) * (2 + w.itemSize) > 1024) bad("max items do not fit a page");
    // The walk divides by itemSize, which is at least 8 once these checks have passed.
    if (!w.problems.empty()) return w;

    const int first = 2 + 2 * (w.maxItems + 1);
    std::set<std::uint32_t> seen;
    int leafDepth = -1;
    auto validPage = [&](std::uint32_t off) { return off >= 1024 && off % 1024 == 0 && off + 1024 <= f.size(); };

    // Reads a page, then its children from left to right (the dump's order).
    auto visit = [&](auto& self, std::uint32_t off, int depth) -> void {
        if (!validPage(off)) return bad("page offset " + std::to_string(off) + " outside the file");
        // Also ends the recursion where child references form a loop.
        if (!seen.insert(off).second) return bad("page " + std::to_string(off) + " reached twice");
        Page pg{off, {}, 0};
        int n = int(u16(f, off));
        if (n > w.maxItems) return bad("page " + std::to_string(off) + " item count");
        std::set<std::uint32_t> usedSlots;
        int entries = strict ? w.maxItems + 1 : n + 1;
        for (int i = 0; i < entries; ++i) {
            std::uint32_t s = u16(f, off + 2 + 2 * i);
            // Slots start at whole items past the offset table: with first 104 and 18-byte items,
            // 104 and 122 pass, 130 does not. The lower bound is tested first because s - first is
            // unsigned and would wrap.
            if (s < std::uint32_t(first) || s + w.itemSize > 1024 || (s - first) % w.itemSize != 0 ||
                !usedSlots.insert(s).second)
                return bad("page " + std::to_string(off) + " offset table entry " + std::to_string(i));
        }
        // Runs to n inclusive: entry n adds no key, its left field is the right child.
        for (int i = 0; i <= n; ++i) {
            std::uint32_t s = off + u16(f, off + 2 + 2 * i);
            Item it{u32(f, s), u32(f, s + 4), f.substr(s + 8, w.keySize)};
            if (i < n) pg.items.push_back(it);
            else pg.right = it.left;
        }
        bool leaf = pg.right == 0;
        for (auto& it : pg.items)
            if ((it.left == 0) != leaf) return bad("page " + std::to_string(off) + " mixes leaf and branch items");
        if (leaf) {
            if (leafDepth < 0) leafDepth = depth;
            if (leafDepth != depth) bad("leaves at different depths");
        }
        // An empty index is a root without items, so the root is exempt.
        if (strict && off != w.root && n == 0) bad("empty page " + std::to_string(off) + " below the root");
        w.pages.push_back(pg);
        // Iterates the local pg, since the recursive calls grow w.pages and would invalidate a
        // reference into it. Pages are listed parent first, entries in key order.
        for (auto& it : pg.items) {
            if (!leaf) self(self, it.left, depth + 1);
            w.entries.emplace_back(it.key, it.recno);
        }
        if (!leaf) self(self, pg.right, depth + 1);
    };
    visit(visit, w.root, 0);

    for (std::size_t i = 1; i < w.entries.size(); ++i) {
        int c = w.entries[i - 1].first.compare(w.entries[i].first);
        if (w.descend) c = -c;
        // Equal keys in records 3, 7 pass under strict, 7, 3 fail, also in a descending index.
        if (c > 0 || (w.unique && c == 0) || (strict && c == 0 && w.entries[i - 1].second >= w.entries[i].second)) {
            bad("entries " + std::to_string(i - 1) + " and " + std::to_string(i) + " out of order");
            break;
        }
    }
    // Each free page begins with the offset of the next. Sharing seen catches a page that is also
    // in the tree, and a list that loops.
    for (std::uint32_t p = w.freePage; p != 0; p = u32(f, p)) {
        if (!validPage(p) || seen.count(p)) {
            bad("free page list");
            break;
        }
        seen.insert(p);
        w.freePages.push_back(p);
    }
    // The header page is not counted: 5120 bytes make 5 pages, of which 4 must have been seen.
    if (strict && seen.size() != f.size() / 1024 - 1) bad("pages neither in the tree nor free");
    return w;
}

inline std::string hex(const std::string& s) {
    static const char* d = "0123456789ABCDEF";
    std::string h;
    for (unsigned char c : s) {
        h += d[c >> 4];
        h += d[c & 15];
    }
    return h;
}

// The pages as the foreign tool's dump lists them.
inline std::vector<std::string> dumpLines(const Walk& w) {
    std::vector<std::string> out;
    char line[512];
    for (const Page& p : w.pages) {
        std::snprintf(line, sizeof line, "Page %u, # of keys: %zu", p.offset, p.items.size());
        out.push_back(line);
        for (std::size_t i = 0; i < p.items.size(); ++i) {
            const Item& it = p.items[i];
            // The text column stops at a NUL byte in the key, while the hex column shows every
            // byte.
            std::snprintf(line, sizeof line, "Item %2zu, Page %6u Record %4u : %s %s", i, it.left, it.recno,
                          hex(it.key).c_str(), it.key.c_str());
            out.push_back(line);
        }
        std::snprintf(line, sizeof line, "Right page reference %u", p.right);
        out.push_back(line);
    }
    return out;
}

}  // namespace ntxtest
