#pragma once
// A browse over chosen records of a work area, the review of the accounting exports.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dbf/workspace.h"
#include "ui/browse.h"

namespace veq {

// The rows of a review: records of a table by number, in the order of the list; the
// work area stands on the row under the cursor.
class SelectionSource : public ui::BrowseSource {
public:
    SelectionSource(dbf::WorkArea& area, std::vector<std::uint32_t>& rows) : area_(area), rows_(rows) {}

    long skip(long n) override {
        if (rows_.empty()) return 0;
        const long last = static_cast<long>(rows_.size()) - 1;
        const long to = std::clamp(cur_ + n, 0L, last);
        const long moved = to - cur_;
        cur_ = to;
        return moved;
    }
    void goTop() override { cur_ = 0; }
    void goBottom() override { cur_ = rows_.empty() ? 0 : static_cast<long>(rows_.size()) - 1; }
    long phyPos() const override { return rows_.empty() ? 0 : static_cast<long>(rows_[static_cast<std::size_t>(cur_)]); }
    long pos() override { return cur_ + 1; }
    long lastPos() override { return static_cast<long>(rows_.size()); }
    bool atEnd() const override { return rows_.empty(); }

    // The field of the row under the cursor, read from the table as it stands now.
    xb::Value field(std::string_view name) {
        if (rows_.empty()) return {};
        const std::uint32_t recno = rows_[static_cast<std::size_t>(cur_)];
        if (static_cast<std::uint32_t>(area_.recno()) != recno) area_.goTo(recno);
        return area_.fieldGet(name);
    }
    // L: the row under the cursor is left out of the list; the table keeps it.
    void leaveOut() {
        if (rows_.empty()) return;
        rows_.erase(rows_.begin() + cur_);
        if (cur_ >= static_cast<long>(rows_.size()) && cur_ > 0) --cur_;
    }

private:
    dbf::WorkArea& area_;
    std::vector<std::uint32_t>& rows_;
    long cur_ = 0;
};

inline void spalte(SelectionSource& s, const std::shared_ptr<SelectionSource>& self, std::string header, const char* field,
            int width) {
    ui::Column c;
    c.header = std::move(header);
    c.width = width;
    c.value = [src = std::weak_ptr<SelectionSource>(self), field] {
        auto p = src.lock();
        return p ? p->field(field) : xb::Value();
    };
    s.columns.push_back(std::move(c));
}

}  // namespace veq
