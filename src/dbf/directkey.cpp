#include "dbf/directkey.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "xb/codepage.h"
#include "xb/text.h"

namespace dbf {

namespace {

// For each stored byte the key byte it becomes, as it is and upper-cased (-1 where it
// doesn't become one byte), made once by the conversions the evaluated key goes
// through: the field's text as a value (code page 850 to UTF-8), xb::upperInPlace, the
// key's bytes (back to code page 850).
struct ByteMap {
    std::array<std::int16_t, 256> plain;
    std::array<std::int16_t, 256> upper;
};

std::int16_t keyByte(const std::string& text) {
    const std::string b = xb::fromUtf8(text, xb::CodePage::CP850);
    return b.size() == 1 ? static_cast<unsigned char>(b[0]) : -1;
}

const ByteMap& byteMap() {
    static const ByteMap map = [] {
        ByteMap m{};
        for (int c = 0; c < 256; ++c) {
            const std::string stored(1, static_cast<char>(c));
            std::string text = c < 0x80 ? stored : xb::toUtf8(stored, xb::CodePage::CP850);
            if (xb::len(text) != 1) {
                m.plain[c] = m.upper[c] = -1;
                continue;
            }
            m.plain[c] = keyByte(text);
            xb::upperInPlace(text);
            m.upper[c] = xb::len(text) == 1 ? keyByte(text) : -1;
        }
        return m;
    }();
    return map;
}

}  // namespace

std::optional<DirectKey> DirectKey::of(const xb::Expr& key, const Table& table, int keyLen,
                                       const std::function<int(int)>& fieldOf) {
    const auto parts = key.textParts();
    if (!parts || keyLen < 1) return std::nullopt;
    DirectKey d;
    d.keyLen_ = keyLen;
    for (const xb::TextPart& p : *parts) {
        const int f = fieldOf(p.slot);
        if (f < 0 || f >= table.fieldCount()) return std::nullopt;
        const Field& field = table.fields()[f];
        if (field.def.type != 'C') return std::nullopt;
        // A field holds one character per byte, so LEFT()'s characters are its bytes.
        const std::uint32_t width = static_cast<std::uint32_t>(field.def.len);
        const std::uint32_t len = p.count < 0 ? width : std::min<std::uint32_t>(width, std::uint32_t(p.count));
        d.parts_.push_back({static_cast<std::uint32_t>(field.offset), len, p.upper});
    }
    return d;
}

bool DirectKey::make(const char* rec, char* out) const {
    const ByteMap& map = byteMap();
    const auto* bytes = reinterpret_cast<const unsigned char*>(rec);
    std::size_t pos = 0;
    const std::size_t end = static_cast<std::size_t>(keyLen_);
    for (const Part& p : parts_) {
        const auto& to = p.upper ? map.upper : map.plain;
        const std::size_t n = std::min<std::size_t>(p.len, end - pos);
        for (std::size_t i = 0; i < n; ++i) {
            const std::int16_t b = to[bytes[p.offset + i]];
            if (b < 0) return false;
            out[pos++] = static_cast<char>(b);
        }
        if (pos == end) return true;
    }
    std::fill(out + pos, out + end, ' ');
    return true;
}

bool DirectKey::sameIn(const char* a, const char* b) const {
    return std::all_of(parts_.begin(), parts_.end(),
                       [&](const Part& p) { return std::memcmp(a + p.offset, b + p.offset, p.len) == 0; });
}

}  // namespace dbf
