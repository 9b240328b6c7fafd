#include "exchange/gaebtext.h"

#include "xb/text.h"

namespace veq::gaeb {

namespace {

std::string withoutTrailingPoint(std::string s) {
    s = xb::alltrim(s);
    if (s.ends_with('.')) s.pop_back();
    return s;
}

}  // namespace

Mask maskOf(std::string_view mask) {
    Mask m;
    for (char c : mask) {
        if (c >= '1' && c <= '9') ++m.level[static_cast<std::size_t>(c - '1')];
        else if (c == 'P') ++m.position;
    }
    return m;
}

std::string ordlese(std::string_view ordinal, const Mask& mask) {
    std::string out;
    long from = 1;
    for (int width : mask.level) {
        const std::string part = xb::alltrim(xb::substr(ordinal, from, width));
        from += width;
        if (!part.empty()) out += part + ".";
    }
    out += xb::alltrim(xb::substr(ordinal, from, mask.position));
    return out;
}

Split artteile(std::string_view text, long width) {
    if (static_cast<long>(xb::len(text)) <= width) return {std::string(text), {}};
    const std::string head = xb::left(text, width);
    const long blankAt = static_cast<long>(xb::rat(" ", head));
    if (blankAt > 0) return {xb::left(head, blankAt - 1), xb::substr(text, blankAt + 1, 80)};
    return {head, xb::substr(text, width + 1, 80)};
}

std::string titleNumber(std::string_view t) {
    std::string e = xb::rtrim(t);
    if (xb::len(e) > 2) e = xb::left(e, 2) + "." + xb::substr(e, xb::substr(e, 3, 1) == " " ? 4 : 3);
    const long last = static_cast<long>(xb::len(e)) - 1;
    for (long x = 2; x <= last; ++x)
        if (xb::substr(e, x, 1) == " ") e = xb::left(e, x - 1) + "." + xb::substr(e, x + 1, 10);
    return withoutTrailingPoint(e);
}

std::string titleDigits(std::string_view form) {
    std::string out;
    for (char c : xb::left(form, 9))
        if (c != ' ' && c != '.') out += c;
    return out;
}

PositionNumber positionNumber(std::string_view p, std::string_view q, int w) {
    PositionNumber n;
    const std::string qt = xb::alltrim(q);
    if (xb::blank(p)) {
        n.form = qt;
    } else if (w < 3) {
        n.form = std::string(p) + "." + qt;
    } else if (xb::substr(p, 3, 2) == "  ") {
        n.form = xb::alltrim(p) + (qt.empty() ? "" : "." + qt);
        n.titled = !qt.empty();
    } else {
        n.form = xb::alltrim(xb::left(p, 2)) + "." + xb::alltrim(xb::substr(p, 3, 2)) + (qt.empty() ? "" : "." + qt);
        n.titled = true;
    }
    for (int i = 0; i < 3; ++i) {
        const auto at = n.form.find(" .");
        if (at == std::string::npos) break;
        n.form.erase(at, 2);
    }
    n.form = withoutTrailingPoint(n.form);
    return n;
}

std::string titleEndNumber(std::string_view ordinal, const Mask& mask) {
    std::string out;
    bool first = true;
    long from = 1;
    for (std::size_t k = 0; k < 5; ++k) {
        const int width = mask.level[k];
        if (width <= 0) continue;
        const std::string part = xb::alltrim(xb::substr(ordinal, from, width));
        from += width;
        out += first ? part : "." + part;
        first = false;
    }
    return withoutTrailingPoint(out);
}

}  // namespace veq::gaeb
