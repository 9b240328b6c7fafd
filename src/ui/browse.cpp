#include "ui/browse.h"

#include <algorithm>

#include "xb/number.h"
#include "xb/picture.h"
#include "xb/text.h"

namespace ui {

namespace {
std::string plainText(const xb::Value& v) {
    switch (v.type()) {
        case xb::Type::Text: return v.text();
        case xb::Type::Number: return v.num().width > 0 ? xb::str(v.num()) : xb::plain(v.num());
        case xb::Type::Date: return xb::dtoc(v.date());
        case xb::Type::Logical: return v.logical() ? "T" : "F";
        default: return {};
    }
}
}  // namespace

std::string Column::whole() const {
    if (!value) return {};
    const xb::Value v = value();
    return picture.empty() ? plainText(v) : xb::transform(v, picture);
}

std::string Column::text() const {
    if (!value) return xb::space(width);
    const xb::Value v = value();
    std::string s = picture.empty() ? plainText(v) : xb::transform(v, picture);
    if (width <= 0) return s;
    const auto columnWidth = static_cast<std::size_t>(width);
    if ((v.isNumber() || v.isDate()) && xb::len(s) > columnWidth) {
        // A number keeps its digits: the blanks of its format go first, then the
        // column's width.
        s = xb::ltrim(s);
        return xb::len(s) >= columnWidth ? s : xb::padl(s, width);
    }
    return xb::padr(s, width);
}

int Column::charsFor(const xb::Value& sample) const {
    const long own = static_cast<long>(xb::len(picture.empty() ? plainText(sample) : xb::transform(sample, picture)));
    if (sample.isNumber() || sample.isDate()) {
        const long mask = static_cast<long>(xb::len(xb::Picture::parse(picture).mask));
        return static_cast<int>(std::max<long>({width, mask > 0 ? mask : own, 1}));
    }
    return static_cast<int>(width > 0 ? width : std::max<long>(own, 1));
}

std::vector<std::string> BrowseSource::row(bool whole) const {
    std::vector<std::string> cells;
    cells.reserve(columns.size());
    for (const auto& c : columns) cells.push_back(whole ? c.whole() : c.text());
    return cells;
}

std::vector<std::vector<std::string>> BrowseSource::rows(int count, bool whole) {
    std::vector<std::vector<std::string>> out;
    if (atEnd() || count <= 0) return out;
    long moved = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (skip(1) != 1) break;
            ++moved;
        }
        out.push_back(row(whole));
    }
    if (moved) skip(-moved);
    return out;
}

long ArraySource::skip(long n) {
    if (rows_.empty()) return 0;
    const long last = static_cast<long>(rows_.size()) - 1;
    long target = static_cast<long>(cur_) + n;
    if (target < 0) target = 0;
    if (target > last) target = last;
    const long moved = target - static_cast<long>(cur_);
    cur_ = static_cast<std::size_t>(target);
    return moved;
}

Column& ArraySource::addColumn(std::string header, int k, int width, std::string picture) {
    Column c;
    c.header = std::move(header);
    c.width = width;
    c.picture = std::move(picture);
    c.value = [this, k]() { return cell(k); };
    c.put = [this, k](const xb::Value& v) {
        if (!rows_.empty() && k >= 1 && static_cast<std::size_t>(k) <= rows_[cur_].size()) rows_[cur_][k - 1] = v;
    };
    columns.push_back(std::move(c));
    return columns.back();
}

const xb::Value& ArraySource::cell(int k) const {
    static const xb::Value nil;
    if (rows_.empty() || k < 1 || static_cast<std::size_t>(k) > rows_[cur_].size()) return nil;
    return rows_[cur_][k - 1];
}

}  // namespace ui
