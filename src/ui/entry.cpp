#include "ui/entry.h"

#include <algorithm>

#include "xb/date.h"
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

// Text fields of no fixed width grow as they are typed into; so does a number, whose
// typing may be longer than it shows ("1.234,50" in "9999.99"), and is read whole.
bool unlimited(const Item& it) {
    const char t = typeOf(it);
    // A date's year may be typed with four digits where the field shows two.
    if (t == 'M' || t == 'N' || t == 'D') return true;
    return t == 'C' && it.anchor && it.anchor->width() == 0 && xb::Picture::parse(it.picture).mask.empty();
}

// A number's text under its picture as the field shows it: with the decimal comma and
// points between thousands, as it is typed. A template without a point shows no
// thousands points, as its whole numbers are shown elsewhere ("12345").
std::string germanNumber(std::string s, const xb::Picture& pic) {
    if (!pic.european)
        for (char& c : s) c = c == '.' ? ',' : c == ',' ? '.' : c;
    if (pic.mask.find('.') == std::string::npos && s.find('.') != std::string::npos) {
        const std::size_t width = s.size();
        s.erase(std::remove(s.begin(), s.end(), '.'), s.end());
        s.insert(0, width - s.size(), ' ');
    }
    return s;
}

// A number, a date and a field that shows a proposal ("@K") take a new typing from the
// first key: what they show is replaced, never typed into digit by digit.
bool replacedByFirstKey(const Item& it) {
    const xb::Picture pic = xb::Picture::parse(it.picture);
    const char t = typeOf(it);
    return pic.clearOnFirstKey || t == 'N' || t == 'D' || (t == 'C' && pic.dateFormat);
}

std::string quoted(const std::string& typed) { return "\"" + xb::alltrim(typed) + "\""; }

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Whether the digits before `end` stand in thousands groups: one to three digits, then
// groups of three, each after a point, and at least one point.
bool groupedByPoints(const std::u32string& t, std::size_t end) {
    std::size_t group = 0, groups = 0;
    for (std::size_t i = 0; i <= end; ++i) {
        if (i < end && isDigit(t[i])) {
            ++group;
            continue;
        }
        if (i < end && t[i] != U'.') return false;
        if (groups == 0 ? group < 1 || group > 3 : group != 3) return false;
        group = 0;
        ++groups;
    }
    return groups > 1;
}

// Whether the points of a text without a comma group thousands ("1.500", "1.234.567"):
// every point followed by three digits, the first group a number of its own.
bool pointsGroupThousands(const std::u32string& t) {
    return t.find(U',') == std::u32string::npos && !t.empty() && t[0] != U'0' && groupedByPoints(t, t.size());
}

// Why a text is no number, before its places are counted.
std::string malformed(const std::u32string& t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char32_t c = t[i];
        if (isDigit(c) || c == U',' || c == U'.') continue;
        if (c == U' ') return "steht ein Leerzeichen in der Zahl";
        if (c == U'-' || c == U'+') return i == 0 ? "stehen zwei Vorzeichen" : "steht das Vorzeichen nicht vorn";
        return "steht \"" + fromU32(std::u32string(1, c)) + "\", das in keine Zahl gehört";
    }
    const auto commas = std::count(t.begin(), t.end(), U',');
    const auto points = std::count(t.begin(), t.end(), U'.');
    const std::size_t comma = t.find(U',');
    if (commas > 1 || (commas == 1 && t.find(U'.', comma) != std::u32string::npos))
        return "stehen zwei Dezimalzeichen";
    if (std::none_of(t.begin(), t.end(), isDigit)) return "steht keine Ziffer";
    const std::string misgrouped = "stehen die Tausenderpunkte nicht zwischen Gruppen von drei Ziffern";
    if (commas == 1 && points > 0 && !groupedByPoints(t, comma)) return misgrouped;
    if (commas == 0 && points > 0 && !pointsGroupThousands(t)) {
        if (points > 1) return misgrouped;
        // A point before three digits is how thousands are grouped; where the digits
        // before it are no first group ("0.500", "1234.567") it says neither clearly.
        const std::size_t point = t.find(U'.');
        if (t.size() - point - 1 == 3)
            return "ist der Punkt nicht eindeutig: vor drei Ziffern trennt er Tausender, Nachkommastellen stehen "
                   "nach dem Komma";
    }
    return {};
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
            if (!pic.mask.empty()) return germanNumber(xb::transform(xb::Value(n), it.picture), pic);
            const int w = it.anchor->width() > 0 ? it.anchor->width() : (dec > 0 ? 11 + dec : 10);
            return xb::strtran(xb::str(n.value, w, dec), ".", ",");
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
            const double x = readNumber(b, numberPlaces(it)).value;
            const int dec = it.anchor ? it.anchor->decimals() : 0;
            const int width = it.anchor ? it.anchor->width() : 0;
            return xb::Number{width > 0 ? xb::round(x, dec) : x, dec, width};
        }
        case 'D':
            return xb::readDate(b).value_or(xb::Date());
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

NumberPlaces storedPlaces(int width, int decimals) {
    if (width <= 0) return {10, decimals};
    return {width - decimals - (decimals > 0 ? 1 : 0), decimals};
}

NumberPlaces numberPlaces(const Item& it) {
    const xb::Picture pic = xb::Picture::parse(it.picture);
    const xb::TemplatePlaces t = xb::templatePlaces(pic.mask);
    const int width = it.anchor ? it.anchor->width() : 0;
    const NumberPlaces stored = storedPlaces(width, it.anchor ? it.anchor->decimals() : 0);
    if (!t.any()) return {stored.integers, stored.decimals, !pic.unsignedNumber};
    if (width <= 0) return {t.integers, t.decimals, !pic.unsignedNumber};
    return {std::min(t.integers, stored.integers), std::min(t.decimals, stored.decimals), !pic.unsignedNumber};
}

NumberReading readNumber(std::string_view typed, NumberPlaces places) {
    NumberReading r;
    const std::u32string t = toU32(xb::alltrim(typed));
    if (t.empty()) return r;
    const bool negative = t[0] == U'-';
    const std::u32string body = t[0] == U'-' || t[0] == U'+' ? t.substr(1) : t;
    if (std::string why = malformed(body); !why.empty()) {
        r.refusal = "In " + quoted(std::string(typed)) + " " + why;
        return r;
    }
    // The decimal mark: the comma, else a point standing alone that groups no thousands.
    std::size_t mark = body.find(U',');
    if (mark == std::u32string::npos && !pointsGroupThousands(body)) mark = body.find(U'.');
    std::string whole, fraction;
    for (std::size_t i = 0; i < body.size(); ++i)
        if (isDigit(body[i])) (mark != std::u32string::npos && i > mark ? fraction : whole).push_back(static_cast<char>(body[i]));
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    fraction.erase(fraction.find_last_not_of('0') + 1);
    const bool zero = whole.empty() && fraction.empty();
    if (negative && !places.signed_) {
        r.refusal = quoted(std::string(typed)) + " hat ein Minus, das hier nichts bedeutet: das Feld nimmt nur Zahlen ab 0";
        return r;
    }
    if (static_cast<int>(fraction.size()) > places.decimals) {
        r.refusal = quoted(std::string(typed)) + " hat mehr Nachkommastellen, als das Feld hält: " +
                    (places.decimals == 0 ? std::string("es nimmt nur ganze Zahlen")
                                          : "höchstens " + std::to_string(places.decimals));
        return r;
    }
    const int needed = static_cast<int>(whole.size()) + (negative && !zero ? 1 : 0);
    if (needed > places.integers) {
        r.refusal = quoted(std::string(typed)) + " hat mehr Stellen vor dem Komma, als das Feld hält: höchstens " +
                    std::to_string(places.integers) + (negative ? ", das Minus mitgezählt" : "");
        return r;
    }
    const xb::Number n = xb::val((negative ? "-" : "") + (whole.empty() ? std::string("0") : whole) + "." + fraction);
    r.value = zero ? 0.0 : n.value;
    return r;
}

double typedWholeNumber(std::string_view typed) {
    const NumberReading r = readNumber(typed, NumberPlaces{15, 0, false});
    return r.refusal.empty() ? r.value : xb::val(typed).value;
}

std::vector<std::string> refusalLines(const NumberReading& r) {
    if (r.refusal.empty()) return {};
    return {r.refusal, "Dezimalzeichen ist das Komma; Punkte vor dem Komma trennen die Tausender (1.234,56)",
            "Bitte die Zahl neu eingeben"};
}

std::vector<std::string> refusal(const Item& it) {
    if (!it.anchor || it.kind != ItemKind::Get) return {};
    const char t = typeOf(it);
    if (t == 'N') {
        return refusalLines(readNumber(it.buffer, numberPlaces(it)));
    }
    const bool date = t == 'D' || (t == 'C' && xb::Picture::parse(it.picture).dateFormat);
    if (!date || xb::readDate(it.buffer)) return {};
    // Named as typed: without the blanks of the places a short day or month left open.
    std::string typed = it.buffer;
    typed.erase(std::remove(typed.begin(), typed.end(), ' '), typed.end());
    return {"Das Datum " + quoted(typed) + " gibt es nicht",
            "Bitte einen Tag als TT.MM.JJ oder TT.MM.JJJJ eingeben oder das Feld leeren"};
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
    if (it.fresh && replacedByFirstKey(it)) {
        // The first key replaces the whole entry; a template's literals stay.
        for (std::size_t i = 0; i < u.size(); ++i)
            if (editable(it, static_cast<int>(i))) u[i] = U' ';
        it.buffer = fromU32(u);
        it.cursor = 0;
    }
    it.fresh = false;

    if (t == 'D' && c == U'.') {
        // The point ends the day or the month as typed ("1.1.27"): the cursor goes past
        // the field's next point. In the year there is none to go to.
        const std::size_t next = u.find(U'.', static_cast<std::size_t>(std::max(it.cursor, 0)));
        if (next == std::u32string::npos) return false;
        it.cursor = static_cast<int>(next) + 1;
        return true;
    }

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
            break;  // taken as typed: the reading refuses what is no number, and says why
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
    const char t = typeOf(it);
    const bool literals = t == 'D' || (t == 'C' && !xb::Picture::parse(it.picture).mask.empty());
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
    // Home goes back to the start of what the field showed: the next key still replaces it.
    it.fresh = how == -2 && (it.fresh || !it.changed);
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

void click(Item& it, int pos) {
    it.cursor = clicked(it, pos);
    // A click before what the field shows is a start as Home is; one inside it edits there.
    const int start = static_cast<int>(xb::len(it.buffer) - xb::len(xb::ltrim(it.buffer)));
    if (it.cursor <= start) it.fresh = it.fresh || !it.changed;
}

std::string shown(const Item& it) {
    if (!it.masked) return it.buffer;
    return std::string(toU32(xb::rtrim(it.buffer)).size(), '*');
}

}  // namespace ui::entry
