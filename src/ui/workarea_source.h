#pragma once
// A browse over the table of a work area: its controlling order, a scope of keys and
// a filter of the browse's own. Rows are read only as the browse moves, so a browse
// over a million records opens at once.
#include <optional>
#include <string>

#include "ui/browse.h"
#include "xb/expr.h"

namespace dbf {
class WorkArea;
}

namespace ui {

struct WorkAreaScope {
    std::optional<xb::Value> top;     // first key shown (a text key: the keys beginning with at least it)
    std::optional<xb::Value> bottom;  // last key shown (a text key: compared over its length)
};

class WorkAreaSource : public BrowseSource {
public:
    // `order` -1 keeps the area's controlling order. `filter` is an expression over
    // the area's fields, empty for none. Nothing is read until the browse moves.
    explicit WorkAreaSource(dbf::WorkArea& area, int order = -1, WorkAreaScope scope = {},
                            std::string_view filter = {});

    long skip(long n) override;
    void goTop() override;
    void goBottom() override;
    long phyPos() const override;
    long pos() override;
    long lastPos() override;
    bool atEnd() const override;

    // A column showing a field of the current record; editable in place when `editable`.
    Column& addField(std::string header, std::string_view field, int width = 0, std::string picture = {},
                     bool editable = false);
    dbf::WorkArea& area() { return area_; }

private:
    bool accepted();      // the current record lies in the scope and passes the filter
    int inScope();        // -1 before the scope, 0 inside, 1 beyond it
    bool step(int dir);   // one accepted record further; false (pointer unchanged) at the end
    void landAt(const xb::Value& bound);  // at `bound` or the next key after it (eof when none)

    dbf::WorkArea& area_;
    WorkAreaScope scope_;
    xb::Expr filter_;
    xb::Expr key_;
    bool hasKey_ = false;
    bool empty_ = false;
};

}  // namespace ui
