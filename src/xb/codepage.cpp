#include "xb/codepage.h"

#include <array>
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

bool isAscii(std::string_view s) {
    unsigned char any = 0;
    for (unsigned char b : s) any |= b;
    return any < 0x80;
}

}  // namespace

void toUtf8Into(std::string_view bytes, CodePage cp, std::string& out, ConversionStats* stats) {
    if (isAscii(bytes)) {
        out.assign(bytes);
        return;
    }
    const Page& p = page(cp);
    // Three bytes at most per character.
    out.resize(bytes.size() * 3);
    char* w = out.data();
    std::size_t replaced = 0;
    for (unsigned char b : bytes) {
        if (b < 0x80) {
            *w++ = static_cast<char>(b);
            continue;
        }
        const Page::Utf8& u = p.utf8[b];
        std::memcpy(w, u.bytes, 3);
        w += u.size;
        replaced += u.missing;
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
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
