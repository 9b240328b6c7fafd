#include "ui/workarea_source.h"

#include <cstdint>

#include "dbf/workspace.h"
#include "xb/text.h"

// This gate's pass of a number order (its key: dbf/numberseek.h), made here alone.
auto dbf::seekgate::BrowseScope::pass() { return NumberSeekPass(); }

namespace ui {

WorkAreaSource::WorkAreaSource(dbf::WorkArea& area, int order, WorkAreaScope scope, std::string_view filter)
    : area_(area), scope_(std::move(scope)) {
    if (order >= 0) area_.setOrder(order);
    if (!xb::alltrim(filter).empty()) filter_ = xb::Expr::compile(filter, area_);
    if ((scope_.top || scope_.bottom) && area_.order() > 0) {
        key_ = xb::Expr::compile(area_.orderInfo(area_.order()).keyExpr, area_);
        hasKey_ = true;
    }
}

int WorkAreaSource::inScope() {
    if (!hasKey_ || area_.eof()) return 0;
    const xb::Value k = key_.eval(area_);
    auto cmp = [&](const xb::Value& bound) {
        if (k.isText() && bound.isText()) return xb::compare(k.text(), bound.text(), false);
        if (k.isNumber() && bound.isNumber()) return k.number() < bound.number() ? -1 : k.number() > bound.number();
        if (k.isDate() && bound.isDate()) return k.date() < bound.date() ? -1 : k.date() > bound.date() ? 1 : 0;
        return 0;
    };
    if (scope_.top && cmp(*scope_.top) < 0) return -1;
    if (scope_.bottom && cmp(*scope_.bottom) > 0) return 1;
    return 0;
}

bool WorkAreaSource::accepted() {
    if (area_.eof() || area_.bof()) return false;
    if (inScope() != 0) return false;
    return !filter_.valid() || filter_.test(area_);
}

bool WorkAreaSource::step(int dir) {
    const auto start = static_cast<std::uint32_t>(area_.recno());
    for (;;) {
        area_.skip(dir);
        if (area_.eof() || area_.bof() || (hasKey_ && inScope() == dir)) break;
        if (accepted()) return true;
    }
    area_.goTo(start);
    return false;
}

// The scope's bounds position the browse only: the landing is where it starts, each
// record it shows compared with the bounds (inScope), never taken as the record of the
// bound's key. So a scope passes a guarded number order as a browse's positioning does
// (dbf/numberseek.h), and lands only on a record that carries its entry's key.
void WorkAreaSource::landAt(const xb::Value& bound) { area_.seekLanding(dbf::seekgate::BrowseScope::pass(), bound); }

void WorkAreaSource::goTop() {
    if (hasKey_ && scope_.top)
        landAt(*scope_.top);
    else
        area_.goTop();
    empty_ = false;
    if (!area_.eof() && !accepted()) {
        if (!step(1)) empty_ = true;
    }
    if (area_.eof() || (hasKey_ && inScope() != 0)) empty_ = true;
}

void WorkAreaSource::goBottom() {
    if (hasKey_ && scope_.bottom) {
        // The last key in scope: seek the bound, walk over the keys it still covers.
        landAt(*scope_.bottom);
        if (area_.eof()) area_.goBottom();
        while (!area_.eof() && inScope() <= 0) area_.skip(1);
        area_.skip(-1);
    } else {
        area_.goBottom();
    }
    empty_ = false;
    if (!accepted()) {
        if (!step(-1)) empty_ = true;
    }
}

long WorkAreaSource::skip(long n) {
    if (atEnd()) return 0;
    long moved = 0;
    const int dir = n < 0 ? -1 : 1;
    while (moved != n && step(dir)) moved += dir;
    return moved;
}

long WorkAreaSource::phyPos() const { return static_cast<long>(area_.recno()); }
long WorkAreaSource::pos() { return static_cast<long>(area_.keyNo()); }
long WorkAreaSource::lastPos() { return static_cast<long>(area_.keyCount()); }
bool WorkAreaSource::atEnd() const { return empty_ || area_.eof(); }

Column& WorkAreaSource::addField(std::string header, std::string_view field, int width, std::string picture,
                                 bool editable) {
    Column c;
    c.header = std::move(header);
    c.width = width;
    c.picture = std::move(picture);
    const std::string name(field);
    // At the end of the table the field's blank value, of its type and length.
    c.value = [this, name]() { return area_.used() ? area_.fieldGet(name) : xb::Value(); };
    if (editable)
        c.put = [this, name](const xb::Value& v) {
            if (!area_.eof()) area_.fieldPut(name, v);
        };
    columns.push_back(std::move(c));
    return columns.back();
}

}  // namespace ui
