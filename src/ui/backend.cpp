#include "ui/backend.h"

#include <stdexcept>

#include "ui/look.h"
#include "xb/text.h"

namespace ui {

namespace {
Backend*& current() {
    static Backend* b = nullptr;
    return b;
}

Backend::Size estimate(const std::string& text, const std::string& font) {
    // At 96 pixels to the inch a point is 4/3 pixels; an average character is about
    // half as wide as the font is high.
    const double px = parseFont(font).points * 4.0 / 3.0;
    return {static_cast<double>(xb::len(text)) * px * 0.55, px * 1.25};
}
}  // namespace

Backend::Size Backend::textSize(const std::string& text, const std::string& font) { return estimate(text, font); }

Backend::Size measureText(const std::string& text, const std::string& font) {
    return hasBackend() ? backend().textSize(text, font) : estimate(text, font);
}

Backend& backend() {
    if (!current()) throw std::logic_error("no dialog front end installed");
    return *current();
}

Backend* setBackend(Backend* b) {
    Backend* old = current();
    current() = b;
    return old;
}

bool hasBackend() { return current() != nullptr; }

}  // namespace ui
