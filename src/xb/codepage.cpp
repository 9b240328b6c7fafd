#include "xb/codepage.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "xb/codepage_tables.h"
#include "xb/text.h"

namespace xb {
namespace {

// One code page in both directions: each byte's UTF-8 form (a "?" where the byte has
// no character), and the byte of each character of the Basic Multilingual Plane (0
// where there is none).
struct Page {
    struct Utf8 {
        char bytes[3];
        unsigned char size : 3;
        unsigned char missing : 1;
    };
    std::array<Utf8, 256> utf8{};
    std::array<unsigned char, 0x10000> byteOf{};

    explicit Page(const char16_t* high) {
        for (int b = 0; b < 256; ++b) {
            const char32_t c = b < 0x80 ? static_cast<char32_t>(b) : high[b - 0x80];
            const bool missing = b >= 0x80 && c == 0;
            std::string enc;
            append(enc, missing ? U'?' : c);
            Utf8& u = utf8[b];
            std::memcpy(u.bytes, enc.data(), enc.size());
            u.size = static_cast<unsigned char>(enc.size()) & 7;
            u.missing = missing;
            if (!missing && b >= 0x80) byteOf[c] = static_cast<unsigned char>(b);
        }
    }
};

const Page& page(CodePage cp) {
    static const std::array<std::unique_ptr<Page>, 5> pages = {
        std::make_unique<Page>(detail::kCp850),     std::make_unique<Page>(detail::kCp437),
        std::make_unique<Page>(detail::kCp1252),    std::make_unique<Page>(detail::kIso8859_1),
        std::make_unique<Page>(detail::kIso8859_15)};
    return *pages[static_cast<std::size_t>(cp)];
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

std::uint64_t word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The ASCII bytes before the first other one, given the high bits of a word (not all
// clear) in the order of memory.
std::size_t asciiBytes(std::uint64_t high) {
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(high) / 8;
    else return std::countl_zero(high) / 8;
}

// The length of the leading run of ASCII bytes, eight at a time.
std::size_t asciiPrefix(std::string_view s) {
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        if (const std::uint64_t x = word(s.data() + i) & kHighBits) return i + asciiBytes(x);
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}

bool isAscii(std::string_view s) { return asciiPrefix(s) == s.size(); }

// Converts `bytes` from position `i` on to `w`, which has room for three bytes a
// character; answers the end of what it wrote. ASCII is copied a word at a time, up to
// the next other byte, which goes through the table.
char* convertRest(const Page& p, std::string_view bytes, std::size_t i, char* w, std::size_t& replaced) {
    const char* src = bytes.data();
    const std::size_t n = bytes.size();
    auto one = [&](unsigned char b) {
        const Page::Utf8& u = p.utf8[b];
        std::memcpy(w, u.bytes, 3);
        w += u.size;
        replaced += u.missing;
    };
    while (i + 8 <= n) {
        const std::uint64_t x = word(src + i);
        std::memcpy(w, &x, 8);
        if ((x & kHighBits) == 0) {
            w += 8;
            i += 8;
            continue;
        }
        const std::size_t k = asciiBytes(x & kHighBits);
        w += k;
        i += k;
        one(static_cast<unsigned char>(src[i++]));
    }
    // The tail through the table (an ASCII byte stands for itself there).
    for (; i < n; ++i) one(static_cast<unsigned char>(src[i]));
    return w;
}

}  // namespace

void toUtf8Into(std::string_view bytes, CodePage cp, std::string& out, ConversionStats* stats) {
    const std::size_t i = asciiPrefix(bytes);
    const std::size_t n = bytes.size();
    if (i == n) {
        out.assign(bytes);
        return;
    }
    const Page& p = page(cp);
    std::size_t replaced = 0;
    constexpr std::size_t kShort = 256;
    if (n <= kShort) {
        // A field's text: convert on the stack, then one copy into `out`'s storage.
        char buf[kShort * 3];
        std::memcpy(buf, bytes.data(), i);
        char* end = convertRest(p, bytes, i, buf + i, replaced);
        out.assign(buf, static_cast<std::size_t>(end - buf));
    } else {
        out.resize(n * 3);
        std::memcpy(out.data(), bytes.data(), i);
        char* end = convertRest(p, bytes, i, out.data() + i, replaced);
        out.resize(static_cast<std::size_t>(end - out.data()));
    }
    if (stats) stats->replaced += replaced;
}

void fromUtf8Into(std::string_view text, CodePage cp, std::string& out, ConversionStats* stats) {
    if (isAscii(text)) {
        out.assign(text);
        return;
    }
    const Page& p = page(cp);
    out.resize(text.size());
    char* w = out.data();
    std::size_t replaced = 0;
    std::size_t pos = 0;
    const std::size_t n = text.size();
    while (pos < n) {
        const unsigned char b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            *w++ = static_cast<char>(b);
            ++pos;
            continue;
        }
        char32_t c;
        const unsigned char next = pos + 1 < n ? static_cast<unsigned char>(text[pos + 1]) : 0;
        if (b >= 0xC2 && b < 0xE0 && (next & 0xC0) == 0x80) {  // the common two-byte form
            c = (static_cast<char32_t>(b & 0x1F) << 6) | (next & 0x3F);
            pos += 2;
        } else {
            c = decode(text, pos);
        }
        const unsigned char mapped = c < 0x10000 ? p.byteOf[c] : 0;
        *w++ = mapped ? static_cast<char>(mapped) : '?';
        replaced += mapped == 0;
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
    if (stats) stats->replaced += replaced;
}

std::string toUtf8(std::string_view bytes, CodePage cp, ConversionStats* stats) {
    std::string out;
    toUtf8Into(bytes, cp, out, stats);
    return out;
}

std::string fromUtf8(std::string_view text, CodePage cp, ConversionStats* stats) {
    std::string out;
    fromUtf8Into(text, cp, out, stats);
    return out;
}

}  // namespace xb
