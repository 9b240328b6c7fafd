#include "exchange/gaeb90records.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "exchange/itemindex.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::gaeb {

namespace {

// `text` cut or filled to `width`.
std::string cell(std::string_view text, long width) { return xb::padr(xb::left(text, width), width); }

std::string digits(std::uint64_t v, int width) {
    const std::string d = std::to_string(v);
    return static_cast<int>(d.size()) >= width ? d : std::string(static_cast<std::size_t>(width) - d.size(), '0') + d;
}

std::vector<std::string> parts(std::string_view oz) {
    std::vector<std::string> out;
    std::string part;
    for (char c : xb::rtrim(oz)) {
        if (c == '.') {
            out.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    out.push_back(part);
    return out;
}

std::string euros(double amount) { return xb::strtran(xb::alltrim(xb::str(amount, 20, 2)), ".", ","); }

}  // namespace

Scheme schemeOf(std::string_view number) {
    Scheme s;
    std::string e = xb::rtrim(number);
    const long lastDot = static_cast<long>(xb::rat(".", e));
    // A number without points is all position part.
    s.position = static_cast<int>(xb::len(e)) - (lastDot > 0 ? lastDot : 0);
    for (int& level : s.levels) {
        const long w = static_cast<long>(xb::at(".", e)) - 1;
        if (w <= 0) break;
        level = static_cast<int>(w);
        e = xb::substr(e, w + 2, 15);
    }
    return s;
}

Scheme widest(const Scheme& a, const Scheme& b) {
    Scheme s;
    for (std::size_t k = 0; k < s.levels.size(); ++k) s.levels[k] = std::max(a.levels[k], b.levels[k]);
    s.position = std::max(a.position, b.position);
    s.index = a.index || b.index;
    return s;
}

int ordinalWidth(const Scheme& s, bool index) {
    int w = s.position + (index ? 1 : 0);
    for (int level : s.levels) w += level;
    return w;
}

std::string widthsText(const Scheme& s, bool index) {
    std::string out;
    for (int level : s.levels)
        if (level > 0) out += std::to_string(level) + "+";
    out += std::to_string(s.position);
    return index ? out + "+Index" : out;
}

bool fitsGaeb90(const Scheme& s, bool index) { return s.levels[4] == 0 && ordinalWidth(s, index) <= kGaeb90Ordinal; }

std::string maskOf(const Scheme& s, bool index) {
    std::string m;
    for (int k = 0; k < 4; ++k) m += std::string(static_cast<std::size_t>(s.levels[static_cast<std::size_t>(k)]), static_cast<char>('1' + k));
    m += std::string(static_cast<std::size_t>(s.position), 'P');
    if (index) m += "I";
    if (m.size() < 9) m += std::string(9 - m.size(), '0');
    return m;
}

std::string ordinal(std::string_view oz, const Scheme& s, bool title) {
    const Indexed item = title ? Indexed{std::string(oz), {}} : indexed(oz);
    std::vector<std::string> p = parts(item.number);
    std::string position;
    if (!title) {
        position = p.back();
        p.pop_back();
    }
    if (p.size() > 4) throw NotWritable{"die Ordnungszahl " + xb::alltrim(oz) + " hat mehr Titelebenen als die vier einer GAEB-90-Datei"};
    // A part wider than its level would shift the parts behind it into other columns.
    const auto aligned = [&](const std::string& part, int w) {
        if (static_cast<int>(xb::len(part)) > w)
            throw NotWritable{"die Ordnungszahl " + xb::alltrim(oz) + " hat einen Teil \"" + part + "\", breiter als die " +
                              std::to_string(w) + " Stellen seiner Ebene"};
        return xb::padl(part, w);
    };
    std::string out;
    for (std::size_t k = 0; k < 4; ++k) {
        const int w = s.levels[k];
        if (w > 0) out += aligned(k < p.size() ? xb::alltrim(p[k]) : std::string(), w);
        else if (k < p.size() && !xb::alltrim(p[k]).empty()) out += aligned(xb::alltrim(p[k]), 0);
    }
    if (!title) out += aligned(xb::alltrim(position), s.position) + item.index;
    if (xb::len(out) > kGaeb90Ordinal)
        throw NotWritable{"die Ordnungszahl " + xb::alltrim(oz) + " hat mehr als " + std::to_string(kGaeb90Ordinal) +
                          " Stellen, die eine GAEB-90-Datei für sie hat"};
    return cell(out, kGaeb90Ordinal);
}

std::string hundredths(double amount, int width, std::string_view what) {
    const double cents = std::fabs(xb::round(amount * 100, 0));
    const std::string d = digits(static_cast<std::uint64_t>(cents), width);
    if (static_cast<int>(d.size()) > width)
        throw NotWritable{std::string(what) + " " + euros(amount) + " ist zu groß für " + std::to_string(width - 2) +
                          " Vorkommastellen"};
    return d;
}

std::string quantity(double q) {
    const auto thousandths = static_cast<std::uint64_t>(std::fabs(xb::round(q * 1000, 0)));
    const std::string whole = digits(thousandths / 1000, 7);
    if (whole.size() > 7) throw NotWritable{"die Menge " + euros(q) + " ist zu groß"};
    return whole + "." + digits(thousandths % 1000, 3);
}

std::string vatRate(double percent) { return digits(static_cast<std::uint64_t>(std::fabs(xb::round(percent * 100, 0))), 4); }

std::string count(long n) { return digits(static_cast<std::uint64_t>(n < 0 ? 0 : n), 5); }

std::string Records::numbered(std::string body) {
    ++next;
    return cell(body, 74) + digits(static_cast<std::uint64_t>(next), 6);
}

std::string Records::head00(std::string_view phase, std::string_view mask) {
    // The mask ends in column 71 whatever its length, the format version 90 behind it.
    const long from = 72 - static_cast<long>(xb::len(mask));
    return numbered(cell("00" + xb::space(8) + std::string(phase), from - 1) + std::string(mask) + "90 ");
}

std::string Records::head01(const xb::Date& date) {
    const std::string d = xb::dtoc(date);  // dd.mm.yyyy
    return numbered("01" + cell("Leistungsverzeichnis", 40) + xb::left(d, 6) + xb::right(d, 2) + xb::space(21) + "X");
}

std::string Records::head02(std::string_view project) { return numbered("02" + cell(project, 60)); }
std::string Records::head03(std::string_view client) { return numbered("03" + cell(client, 72)); }
std::string Records::head04(std::string_view bidder) { return numbered("04" + cell(bidder, 72)); }
std::string Records::head08() { return numbered("08EUR   Euro"); }

std::string Records::text(std::string_view type, std::string_view line) {
    return numbered(std::string(type) + cell(line, 72));
}

std::string Records::title11(std::string_view ord) { return numbered("11" + cell(ord, 9) + "N"); }

std::string Records::title31(std::string_view ord, bool withKind) {
    return numbered("31" + (withKind ? cell(ord, 10) + "N" : cell(ord, 9)));
}

std::string Records::block20() { return numbered("20"); }

std::string Records::block26(std::string_view line) {
    const std::string t = xb::alltrim(line);
    return numbered("26   " + cell(xb::upper(t) == "LEER" ? std::string() : t, 55));
}

std::string Records::position21(std::string_view ord, bool alternative, double qty, std::string_view unit) {
    // The quantity's sign stands in the blank column in front of it, where a reader of
    // phase 83 files looks for it.
    return numbered("21" + cell(ord, 9) + (alternative ? "ANNN" : "NNNN") + xb::space(7) + (qty < 0 ? "-" : " ") +
                    quantity(qty) + cell(unit, 40));
}

std::string Records::prices23(std::string_view ord, double ep, double gb, std::string_view what) {
    const std::string position = "Position " + xb::alltrim(what) + ": ";
    return numbered("23" + cell(ord, 9) + (ep < 0 ? "-" : " ") + hundredths(ep, 10, position + "der Einheitspreis") +
                    " " + (gb < 0 ? "-" : " ") + hundredths(gb, 12, position + "der Gesamtbetrag"));
}

std::string Records::end99(double sum, double vat, long n) {
    if (xb::round(sum, 2) < 0)
        throw NotWritable{"die Summe " + euros(sum) + " ist negativ: der Endesatz hat kein Vorzeichen"};
    return numbered("99" + hundredths(sum, 12, "die Summe") + xb::space(7) + vatRate(vat) + xb::space(44) + count(n));
}

}  // namespace veq::gaeb
