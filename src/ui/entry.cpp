#include "ui/entry.h"

#include <algorithm>

#include "xb/number.h"
#include "xb/picture.h"
#include "xb/text.h"

namespace ui::entry {

std::u32string toU32(const std::string& s) {
    std::u32string out;
    std::size_t pos = 0;
    while (pos < s.size()) out.push_back(xb::decode(s, pos));
    return out;
}

std::string fromU32(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) xb::append(out, c);
    return out;
}

namespace {

char typeOf(const Item& it) {
    if (it.kind == ItemKind::Memo || it.kind == ItemKind::ComboBox) return 'M';
    return it.anchor ? it.anchor->type() : 'C';
}

bool isTemplateChar(char32_t t) {
    switch (t) {
        case U'9': case U'#': case U'A': case U'N': case U'X': case U'!': case U'L': case U'Y':
            return true;
        default:
            return false;
    }
}

// Text fields of no fixed width grow as they are typed into.
bool unlimited(const Item& it) {
    const char t = typeOf(it);
    if (t == 'M') return true;
    return t == 'C' && it.anchor && it.anchor->width() == 0 && xb::Picture::parse(it.picture).mask.empty();
}

bool numberChar(char32_t c, const std::string& mask) {
    if (c >= U'0' && c <= U'9') return true;
    if (c == U'-' || c == U'+' || c == U' ') return true;
    if (c == U'.' || c == U',') return mask.empty() || mask.find_first_of(".,") != std::string::npos;
    return false;
}

}  // namespace

std::string format(const Item& it) {
    if (!it.anchor) return it.buffer;
    const xb::Value v = it.anchor->get();
    const xb::Picture pic = xb::Picture::parse(it.picture);
    switch (typeOf(it)) {
        case 'M':
            return v.isText() ? v.text() : std::string();
        case 'N': {
            xb::Number n = v.isNumber() ? v.num() : xb::Number{};
            const int dec = it.anchor->decimals() ? it.anchor->decimals() : n.scale;
            if (!pic.mask.empty()) return xb::transform(xb::Value(n), it.picture);
            const int w = it.anchor->width() > 0 ? it.anchor->width() : (dec > 0 ? 11 + dec : 10);
            const std::string s = xb::str(n.value, w, dec);
            return pic.european ? xb::strtran(s, ".", ",") : s;
        }
        case 'D': {
            // A picture may ask for the four-digit year ("99.99.9999") or the short one ("@E").
            const xb::Date d = v.isDate() ? v.date() : xb::Date();
            return it.picture.empty() ? xb::dtoc(d) : xb::transform(xb::Value(d), it.picture);
        }
        case 'L': {
            const bool on = v.isLogical() && v.logical();
            return pic.mask.find('Y') != std::string::npos ? (on ? "J" : "N") : (on ? "T" : "F");
        }
        default: {
            std::string s = v.isText() ? v.text() : std::string();
            if (!pic.mask.empty()) return xb::transform(xb::Value(s), it.picture);
            return pic.upper ? xb::upper(s) : s;
        }
    }
}

xb::Value parse(const Item& it) {
    const xb::Picture pic = xb::Picture::parse(it.picture);
    const std::string& b = it.buffer;
    switch (typeOf(it)) {
        case 'M':
            return b;
        case 'N': {
            std::string s;
            for (char c : b) {
                if (pic.european) {
                    if (c == '.') continue;
                    s.push_back(c == ',' ? '.' : c);
                } else if (c != ',') {
                    s.push_back(c);
                }
            }
            const double x = xb::val(s).value;
            const int dec = it.anchor ? it.anchor->decimals() : 0;
            const int width = it.anchor ? it.anchor->width() : 0;
            return xb::Number{width > 0 ? xb::round(x, dec) : x, dec, width};
        }
        case 'D':
            return xb::ctod(b);
        case 'L': {
            const std::string t = xb::upper(xb::alltrim(b));
            return !t.empty() && (t[0] == 'T' || t[0] == 'J' || t[0] == 'Y');
        }
        default: {
            std::string s = pic.upper ? xb::upper(b) : b;
            if (pic.insertLiterals) {
                // "@R": the template's literals are shown, not stored.
                const std::u32string mask = toU32(pic.mask), u = toU32(s);
                std::u32string kept;
                for (std::size_t i = 0; i < u.size(); ++i)
                    if (i >= mask.size() || isTemplateChar(mask[i])) kept.push_back(u[i]);
                s = fromU32(kept);
            }
            const int w = it.anchor ? it.anchor->width() : 0;
            if (w > 0 && static_cast<int>(xb::len(s)) < w) s = xb::padr(s, w);
            return s;
        }
    }
}

bool editable(const Item& it, int pos) {
    const std::u32string u = toU32(it.buffer);
    if (pos < 0) return false;
    if (pos >= static_cast<int>(u.size())) return unlimited(it);
    switch (typeOf(it)) {
        case 'D':
            return u[static_cast<std::size_t>(pos)] != U'.';
        case 'L':
            return pos == 0;
        case 'C': {
            const std::u32string mask = toU32(xb::Picture::parse(it.picture).mask);
            if (mask.empty()) return true;
            return static_cast<std::size_t>(pos) < mask.size() && isTemplateChar(mask[static_cast<std::size_t>(pos)]);
        }
        default:
            return true;
    }
}

bool type(Item& it, char32_t c) {
    const xb::Picture pic = xb::Picture::parse(it.picture);
    const char t = typeOf(it);
    std::u32string u = toU32(it.buffer);
    if (it.fresh && (pic.clearOnFirstKey || t == 'N')) {
        // The first key replaces the whole entry; a template's literals stay.
        for (std::size_t i = 0; i < u.size(); ++i)
            if (editable(it, static_cast<int>(i))) u[i] = U' ';
        it.buffer = fromU32(u);
        it.cursor = 0;
    }
    it.fresh = false;

    if (t == 'M') {
        const auto pos = static_cast<std::size_t>(std::min<int>(it.cursor, static_cast<int>(u.size())));
        u.insert(pos, 1, c);
        it.cursor = static_cast<int>(pos) + 1;
        it.buffer = fromU32(u);
        it.changed = true;
        return true;
    }

    int pos = it.cursor;
    while (pos < static_cast<int>(u.size()) && !editable(it, pos)) ++pos;
    const bool append = pos >= static_cast<int>(u.size());
    if (append && !unlimited(it)) return false;

    switch (t) {
        case 'N':
            if (!numberChar(c, pic.mask)) return false;
            break;
        case 'D':
            if (c < U'0' || c > U'9') return false;
            break;
        case 'L': {
            c = xb::upperChar(c);
            if (c != U'T' && c != U'F' && c != U'J' && c != U'N' && c != U'Y') return false;
            break;
        }
        default: {
            const std::u32string mask = toU32(pic.mask);
            if (static_cast<std::size_t>(pos) < mask.size()) {
                const char32_t tc = mask[static_cast<std::size_t>(pos)];
                if (!xb::acceptsChar(tc, c)) return false;
                c = xb::applyTemplateChar(tc, c);
            }
        }
    }
    if (pic.upper) c = xb::upperChar(c);
    if (append)
        u.push_back(c);
    else
        u[static_cast<std::size_t>(pos)] = c;
    it.cursor = pos + 1;
    it.buffer = fromU32(u);
    it.changed = true;
    return true;
}

void erase(Item& it, bool before) {
    std::u32string u = toU32(it.buffer);
    int pos = before ? it.cursor - 1 : it.cursor;
    if (before)
        while (pos >= 0 && !editable(it, pos)) --pos;
    if (pos < 0 || pos >= static_cast<int>(u.size()) || !editable(it, pos)) return;
    it.fresh = false;
    const bool literals = typeOf(it) == 'D' || !xb::Picture::parse(it.picture).mask.empty();
    if (literals) {
        u[static_cast<std::size_t>(pos)] = U' ';
    } else {
        u.erase(static_cast<std::size_t>(pos), 1);
        if (!unlimited(it)) u.push_back(U' ');
    }
    if (before) it.cursor = pos;
    it.buffer = fromU32(u);
    it.changed = true;
}

void move(Item& it, int how) {
    it.fresh = false;
    const int size = static_cast<int>(toU32(it.buffer).size());
    if (how == -2) it.cursor = 0;
    else if (how == 2) it.cursor = static_cast<int>(xb::len(xb::rtrim(it.buffer)));
    else it.cursor += how;
    if (it.cursor < 0) it.cursor = 0;
    if (it.cursor > size) it.cursor = size;
}

int clicked(const Item& it, int pos) {
    const int end = static_cast<int>(xb::len(xb::rtrim(it.buffer)));
    return std::clamp(pos, 0, end);
}

std::string shown(const Item& it) {
    if (!it.masked) return it.buffer;
    return std::string(toU32(xb::rtrim(it.buffer)).size(), '*');
}

}  // namespace ui::entry
