#include "report/layout.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <variant>

#include "report/error.h"
#include "report/measure.h"
#include "xb/expr.h"
#include "xb/number.h"
#include "xb/picture.h"
#include "xb/text.h"

namespace report {

std::string valueText(const xb::Value& v, const std::string& picture) {
    if (!picture.empty()) {
        std::string s = xb::transform(v, picture);
        return v.isNumber() ? xb::alltrim(s) : xb::rtrim(s);
    }
    switch (v.type()) {
    case xb::Type::Text: return xb::rtrim(v.text());
    case xb::Type::Number: return xb::plain(v.num());
    case xb::Type::Date: return xb::dtoc(v.date(), true);
    case xb::Type::Logical: return v.logical() ? "J" : "N";
    default: return {};
    }
}

namespace {

constexpr double kEps = 1e-6;
constexpr int kSlotBits = 12;

// The names a form's expressions see: the fields of the current line, of the header
// record and of the letterhead (plain or as ALIAS->FIELD), then the sums by name.
class DataResolver : public xb::Resolver {
public:
    struct Source {
        std::string alias, table;
        std::vector<std::string> fields;
        const std::vector<xb::Value>* row = nullptr;
        std::vector<xb::Value> blank;
    };
    Source sources[3];  // lines, header, letterhead
    std::vector<std::string> sumNames;
    const std::vector<xb::Value>* sums = nullptr;

    std::optional<int> bind(std::string_view alias, std::string_view name) override {
        for (int s = 0; s < 3; ++s) {
            const Source& src = sources[s];
            if (!alias.empty() && !sameName(alias, src.alias) && !sameName(alias, src.table)) continue;
            for (std::size_t i = 0; i < src.fields.size(); ++i)
                if (sameName(name, src.fields[i])) return (s << kSlotBits) | static_cast<int>(i);
        }
        if (alias.empty())
            for (std::size_t i = 0; i < sumNames.size(); ++i)
                if (sameName(name, sumNames[i])) return (3 << kSlotBits) | static_cast<int>(i);
        return std::nullopt;
    }

    void fetch(int slot, xb::Value& out) const override {
        int s = slot >> kSlotBits;
        std::size_t i = static_cast<std::size_t>(slot & ((1 << kSlotBits) - 1));
        if (s == 3) {
            out = (*sums)[i];
            return;
        }
        const Source& src = sources[s];
        out = src.row ? (*src.row)[i] : src.blank[i];
    }

    static bool sameName(std::string_view a, std::string_view b) {
        return xb::upper(xb::alltrim(a)) == xb::upper(xb::alltrim(b));
    }
};

struct Rows {
    std::string name;
    std::vector<std::string> fields;
    std::vector<std::vector<xb::Value>> rows;
    std::vector<xb::Value> blank;
};

Rows readAll(RowSource* src) {
    Rows r;
    if (!src) return r;
    r.name = src->name();
    r.fields = src->fieldNames();
    std::vector<xb::Value> row;
    while (src->next(row)) r.rows.push_back(row);
    // The empty value of each field, taken from the first row's types.
    for (std::size_t i = 0; i < r.fields.size(); ++i) {
        const xb::Value* sample = r.rows.empty() ? nullptr : &r.rows[0][i];
        if (sample && sample->isNumber()) r.blank.emplace_back(0.0, sample->scale());
        else if (sample && sample->isLogical()) r.blank.emplace_back(false);
        else if (sample && sample->isDate()) r.blank.emplace_back(xb::Date());
        else r.blank.emplace_back(std::string());
    }
    return r;
}

struct CElement {
    const Element* e;
    xb::Expr value, when;
};
struct CBand {
    const Band* b;
    std::vector<CElement> els;
    xb::Expr when, breakAfter;
};
struct CGroup {
    const Group* g;
    xb::Expr on;
    std::optional<CBand> header, footer;
};
struct CSum {
    const Sum* s;
    xb::Expr value, when;
    int group = -1;
};

// One item of a laid-out band, its y relative to the band's top.
struct Item {
    std::variant<TextRun, LineItem, BoxItem, ImageItem> v;
    std::string pageFormat;  // a page number, filled in when the page count is known
    double top() const;
    double bottom() const;
    void shift(double dy);
};

double Item::top() const {
    return std::visit([](const auto& i) -> double {
        if constexpr (std::is_same_v<std::decay_t<decltype(i)>, LineItem>) return std::min(i.y1, i.y2);
        else return i.y;
    }, v);
}
double Item::bottom() const {
    return std::visit([](const auto& i) -> double {
        if constexpr (std::is_same_v<std::decay_t<decltype(i)>, LineItem>) return std::max(i.y1, i.y2);
        else return i.y + i.h;
    }, v);
}
void Item::shift(double dy) {
    std::visit([dy](auto& i) {
        if constexpr (std::is_same_v<std::decay_t<decltype(i)>, LineItem>) {
            i.y1 += dy;
            i.y2 += dy;
        } else {
            i.y += dy;
        }
    }, v);
}

struct Laid {
    double height = 0;
    bool keep = false;
    std::vector<Item> items;
    std::vector<double> splits;  // where a wrapped text may continue on the next page
};

struct PageNumberRef {
    std::size_t page, run;
    std::string format;
};

class Layouter {
public:
    Layouter(const Form& f, DataSet& data) : form_(f), measure_(f.fonts) {
        lines_ = readAll(data.lines.get());
        header_ = readAll(data.header.get());
        letter_ = readAll(data.letterhead.get());
        setSource(0, form_.lines, lines_);
        setSource(1, form_.header, header_);
        setSource(2, form_.letterhead, letter_);
        if (!letter_.rows.empty()) res_.sources[2].row = &letter_.rows[0];
        for (const Sum& s : form_.sums) {
            res_.sumNames.push_back(s.name);
            sums_.emplace_back(0.0, 0);
        }
        res_.sums = &sums_;
        compileAll();
        doc_.title = std::filesystem::path(form_.name).stem().string();
        doc_.width = form_.pageWidth;
        doc_.height = form_.pageHeight;
        doc_.fonts = form_.fonts;
        contentRight_ = form_.pageWidth - form_.right;
        pageFooterHeight_ = reservedHeight(form_.pageFooter);
        bodyBottom_ = form_.pageHeight - form_.bottom - pageFooterHeight_ - reservedHeight(form_.carryFooter);
    }

    Document run() {
        std::vector<const std::vector<xb::Value>*> headers;
        for (const auto& h : header_.rows) headers.push_back(&h);
        if (headers.empty()) headers.push_back(nullptr);
        int headerLink = fieldIndex(header_, form_.link);
        int lineLink = fieldIndex(lines_, form_.link);
        for (std::size_t hi = 0; hi < headers.size(); ++hi) {
            res_.sources[1].row = headers[hi];
            for (xb::Value& s : sums_) s = xb::Value(0.0, 0);
            detailPlaced_ = false;
            std::vector<const std::vector<xb::Value>*> rows;
            for (const auto& r : lines_.rows) {
                if (headers[hi] && headerLink >= 0 && lineLink >= 0 &&
                    xb::alltrim(valueText(r[lineLink], "")) != xb::alltrim(valueText((*headers[hi])[headerLink], "")))
                    continue;
                rows.push_back(&r);
            }
            // Bands before the first line see that line, as the page headers do.
            res_.sources[0].row = rows.empty() ? nullptr : rows.front();
            if (hi > 0) finishPage();
            startPage();
            emit(reportHeader_);
            walk(rows);
            emit(reportFooter_);
        }
        finishPage();
        for (const PageNumberRef& p : pageNumbers_) {
            std::string t = xb::strtran(p.format, "{n}", std::to_string(p.page + 1));
            doc_.pages[p.page].texts[p.run].text = xb::strtran(t, "{m}", std::to_string(doc_.pages.size()));
        }
        return std::move(doc_);
    }

private:
    static int fieldIndex(const Rows& r, const std::string& name) {
        for (std::size_t i = 0; i < r.fields.size(); ++i)
            if (DataResolver::sameName(r.fields[i], name)) return static_cast<int>(i);
        return -1;
    }

    void setSource(int s, const TableRef& ref, const Rows& rows) {
        DataResolver::Source& src = res_.sources[s];
        src.alias = ref.alias;
        src.table = ref.table;
        src.fields = rows.fields;
        src.blank = rows.blank;
        if (!ref.table.empty() && !rows.name.empty() && rows.fields.empty())
            throw FormError(form_.name, "", "table " + rows.name + " has no fields");
    }

    // The room a band at the foot of the page takes: its height, or what its elements
    // without a print condition need.
    double reservedHeight(const std::optional<Band>& b) const {
        if (!b) return 0;
        double h = b->height;
        for (const Element& e : b->elements) {
            if (!e.when.empty()) continue;
            double bottom = e.y + e.h;
            if (e.kind == ElementKind::Line) bottom = std::max(e.y, e.y2);
            else if (e.h <= 0 && e.kind != ElementKind::Box && e.kind != ElementKind::Image)
                bottom = e.y + measure_.lineHeight(e.font);
            h = std::max(h, bottom);
        }
        return h;
    }

    // --- compiling -------------------------------------------------------------------
    xb::Expr compile(const std::string& text, const std::string& where) {
        if (text.empty()) return {};
        try {
            return xb::Expr::compile(text, res_);
        } catch (const xb::ExprError& e) {
            throw FormError(form_.name, where, e.what());
        }
    }

    std::string sourceList() const {
        std::string names;
        for (const auto& s : res_.sources)
            if (!s.table.empty()) names += (names.empty() ? "" : ", ") + s.table;
        return names;
    }

    CBand compileBand(const Band& b) {
        CBand c{&b, {}, compile(b.when, b.where + " when"), compile(b.breakAfter, b.where + " breakafter")};
        for (const Element& e : b.elements) {
            CElement ce{&e, {}, compile(e.when, e.where + " when")};
            if (e.kind == ElementKind::Field) {
                std::string name = e.value;
                std::string alias;
                if (std::size_t arrow = name.find("->"); arrow != std::string::npos) {
                    alias = name.substr(0, arrow);
                    name = name.substr(arrow + 2);
                }
                if (!res_.bind(alias, name))
                    throw FormError(form_.name, e.where, "unknown field \"" + e.value + "\" (tables: " +
                                                            sourceList() + ")");
            }
            if (e.kind == ElementKind::Field || e.kind == ElementKind::Expr || e.kind == ElementKind::Memo ||
                (e.kind == ElementKind::Image && !e.value.empty()))
                ce.value = compile(e.value, e.where);
            c.els.push_back(std::move(ce));
        }
        return c;
    }

    void compileAll() {
        auto one = [this](const std::optional<Band>& b, std::optional<CBand>& out) {
            if (b) out = compileBand(*b);
        };
        one(form_.firstPageHeader, firstPageHeader_);
        one(form_.pageHeader, pageHeader_);
        one(form_.carryHeader, carryHeader_);
        one(form_.reportHeader, reportHeader_);
        one(form_.carryFooter, carryFooter_);
        one(form_.reportFooter, reportFooter_);
        one(form_.pageFooter, pageFooter_);
        for (const Group& g : form_.groups) {
            CGroup cg{&g, compile(g.on, "<group " + g.name + "> on"), {}, {}};
            one(g.header, cg.header);
            one(g.footer, cg.footer);
            groups_.push_back(std::move(cg));
        }
        for (const Band& d : form_.details) details_.push_back(compileBand(d));
        for (const Sum& s : form_.sums) {
            CSum cs{&s, compile(s.value, s.where), compile(s.when, s.where + " when"), -1};
            for (std::size_t g = 0; g < form_.groups.size(); ++g)
                if (form_.groups[g].name == s.reset) cs.group = static_cast<int>(g);
            csums_.push_back(std::move(cs));
        }
    }

    // --- evaluating ------------------------------------------------------------------
    template <typename F>
    auto guarded(const std::string& where, F&& f) -> decltype(f()) {
        try {
            return f();
        } catch (const xb::EvalError& e) {
            throw FormError(form_.name, where, e.what());
        } catch (const xb::TypeError& e) {
            throw FormError(form_.name, where, e.what());
        }
    }

    bool holds(const xb::Expr& cond, const std::string& where) {
        if (!cond.valid()) return true;
        return guarded(where, [&] { return cond.test(res_); });
    }

    xb::Value eval(const xb::Expr& e, const std::string& where) {
        return guarded(where, [&] { return e.eval(res_); });
    }

    void accumulate() {
        for (std::size_t i = 0; i < csums_.size(); ++i) {
            const CSum& s = csums_[i];
            if (!holds(s.when, s.s->where + " when")) continue;
            xb::Value v = eval(s.value, s.s->where);
            if (!v.isNumber())
                throw FormError(form_.name, s.s->where, "the value of a sum must be a number");
            int scale = std::max(sums_[i].scale(), v.scale());
            sums_[i] = xb::Value(xb::round(sums_[i].number() + v.number(), scale), scale);
        }
    }

    // --- bands -------------------------------------------------------------------------
    TextRun run(const Element& e, double y, double h, std::string text) {
        TextRun t;
        t.x = form_.left + e.x;
        t.y = y;
        t.w = e.w > 0 ? e.w : std::max(0.0, contentRight_ - t.x);
        t.h = h;
        t.font = e.font;
        t.align = e.align;
        t.text = std::move(text);
        return t;
    }

    Laid build(const CBand& cb) {
        Laid lb;
        lb.height = cb.b->height;
        lb.keep = cb.b->keep;
        for (const CElement& ce : cb.els) {
            const Element& e = *ce.e;
            if (!holds(ce.when, e.where + " when")) continue;
            const double lh = e.h > 0 ? e.h : measure_.lineHeight(e.font);
            switch (e.kind) {
            case ElementKind::Text:
                lb.items.push_back({run(e, e.y, lh, e.text), {}});
                break;
            case ElementKind::Field:
            case ElementKind::Expr: {
                std::string text = valueText(eval(ce.value, e.where), e.picture);
                if (!text.empty()) lb.items.push_back({run(e, e.y, lh, std::move(text)), {}});
                break;
            }
            case ElementKind::Memo: {
                std::string text = valueText(eval(ce.value, e.where), e.picture);
                if (xb::alltrim(text).empty()) break;
                const double step = measure_.lineHeight(e.font);
                double y = e.y;
                for (std::string& line : measure_.wrap(e.font, text, e.w)) {
                    if (y > e.y) lb.splits.push_back(y);
                    lb.items.push_back({run(e, y, step, std::move(line)), {}});
                    y += step;
                }
                break;
            }
            case ElementKind::PageNumber:
                lb.items.push_back({run(e, e.y, lh, e.text), e.text});
                break;
            case ElementKind::Line:
                lb.items.push_back({LineItem{form_.left + e.x, e.y, form_.left + e.x2, e.y2, e.pen}, {}});
                break;
            case ElementKind::Box:
                lb.items.push_back({BoxItem{form_.left + e.x, e.y, e.w, e.h, e.pen, e.fill}, {}});
                break;
            case ElementKind::Image: {
                std::string file = e.text;
                if (ce.value.valid()) file = xb::alltrim(valueText(eval(ce.value, e.where), ""));
                if (file.empty()) break;
                std::filesystem::path p(file);
                if (p.is_relative() && !form_.path.empty())
                    p = std::filesystem::path(form_.path).parent_path() / p;
                lb.items.push_back({ImageItem{form_.left + e.x, e.y, e.w, e.h, p.string()}, {}});
                break;
            }
            }
            if (!lb.items.empty()) lb.height = std::max(lb.height, lb.items.back().bottom());
        }
        return lb;
    }

    // Adds a laid band to the current page with its top at `top`.
    void add(const Laid& lb, double top) {
        Page& page = doc_.pages.back();
        for (const Item& it : lb.items) {
            Item moved = it;
            moved.shift(top);
            std::visit([&](auto& i) {
                using T = std::decay_t<decltype(i)>;
                if constexpr (std::is_same_v<T, TextRun>) {
                    if (!moved.pageFormat.empty())
                        pageNumbers_.push_back({doc_.pages.size() - 1, page.texts.size(), moved.pageFormat});
                    page.texts.push_back(std::move(i));
                } else if constexpr (std::is_same_v<T, LineItem>) {
                    page.lines.push_back(i);
                } else if constexpr (std::is_same_v<T, BoxItem>) {
                    page.boxes.push_back(i);
                } else {
                    page.images.push_back(std::move(i));
                }
            }, moved.v);
        }
    }

    // The lowest place at or above `avail` where the band may be cut: between the
    // lines of a wrapped text, with nothing else reaching across.
    static double bestSplit(const Laid& lb, double avail) {
        double best = 0;
        for (double s : lb.splits) {
            if (s > avail + kEps || s <= best) continue;
            bool clean = std::none_of(lb.items.begin(), lb.items.end(), [s](const Item& it) {
                return it.top() < s - kEps && it.bottom() > s + kEps;
            });
            if (clean) best = s;
        }
        return best;
    }

    void place(Laid lb, const std::vector<xb::Value>& sumsBefore, bool detail) {
        while (true) {
            const double avail = bodyBottom_ - y_;
            if (lb.height <= avail + kEps) {
                add(lb, y_);
                y_ += lb.height;
                detailPlaced_ = detailPlaced_ || detail;
                return;
            }
            const bool fresh = y_ <= bodyTop_ + kEps;
            const double cut = lb.keep ? 0 : bestSplit(lb, avail);
            if (cut > 0) {
                Laid head, rest;
                for (Item& it : lb.items) (it.top() < cut - kEps ? head : rest).items.push_back(std::move(it));
                add(head, y_);
                y_ += cut;
                detailPlaced_ = detailPlaced_ || detail;
                pageBreak(sums_);
                rest.keep = lb.keep;
                rest.height = lb.height - cut;
                for (Item& it : rest.items) it.shift(-cut);
                for (double s : lb.splits)
                    if (s > cut + kEps) rest.splits.push_back(s - cut);
                lb = std::move(rest);
                continue;
            }
            if (fresh) {  // taller than a whole page: it runs over the bottom margin
                add(lb, y_);
                y_ += lb.height;
                detailPlaced_ = detailPlaced_ || detail;
                return;
            }
            pageBreak(sumsBefore);
        }
    }

    void startPage() {
        doc_.pages.emplace_back();
        y_ = form_.top;
        const std::optional<CBand>& header =
            doc_.pages.size() == 1 && firstPageHeader_ ? firstPageHeader_ : pageHeader_;
        if (header && holds(header->when, header->b->where + " when")) {
            Laid lb = build(*header);
            add(lb, y_);
            y_ += lb.height;
        }
        bodyTop_ = y_;
    }

    void finishPage() {
        if (pageFooter_ && holds(pageFooter_->when, pageFooter_->b->where + " when"))
            add(build(*pageFooter_), form_.pageHeight - form_.bottom - pageFooterHeight_);
    }

    // A new page inside the report: the carry-over sums (as they stood before the line
    // that did not fit) close this page and open the next.
    void pageBreak(const std::vector<xb::Value>& carry) {
        const bool showCarry = detailPlaced_;
        std::vector<xb::Value> now = sums_;
        sums_ = carry;
        if (showCarry && carryFooter_ && holds(carryFooter_->when, carryFooter_->b->where + " when")) {
            Laid lb = build(*carryFooter_);
            add(lb, y_);
        }
        finishPage();
        startPage();
        if (showCarry && carryHeader_ && holds(carryHeader_->when, carryHeader_->b->where + " when")) {
            Laid lb = build(*carryHeader_);
            add(lb, y_);
            y_ += lb.height;
            bodyTop_ = y_;
        }
        sums_ = std::move(now);
    }

    void emit(const std::optional<CBand>& band) {
        if (band && holds(band->when, band->b->where + " when")) place(build(*band), sums_, false);
    }

    void walk(const std::vector<const std::vector<xb::Value>*>& rows) {
        const std::size_t groupCount = groups_.size();
        std::vector<xb::Value> keys(groupCount), prev(groupCount);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            res_.sources[0].row = rows[i];
            for (std::size_t g = 0; g < groupCount; ++g)
                keys[g] = eval(groups_[g].on, "<group " + groups_[g].g->name + "> on");
            std::size_t changed = 0;
            if (i > 0) {
                while (changed < groupCount && keys[changed] == prev[changed]) ++changed;
                res_.sources[0].row = rows[i - 1];
                for (std::size_t g = groupCount; g-- > changed;) emit(groups_[g].footer);
                res_.sources[0].row = rows[i];
            }
            for (std::size_t g = changed; g < groupCount; ++g) {
                for (std::size_t s = 0; s < csums_.size(); ++s)
                    if (csums_[s].group >= static_cast<int>(g)) sums_[s] = xb::Value(0.0, 0);
                emit(groups_[g].header);
            }
            prev = keys;

            const CBand* variant = nullptr;
            for (const CBand& d : details_)
                if (holds(d.when, d.b->where + " when")) {
                    variant = &d;
                    break;
                }
            if (!variant) continue;
            std::vector<xb::Value> before = sums_;
            accumulate();
            place(build(*variant), before, true);
            if (variant->breakAfter.valid() && i + 1 < rows.size() &&
                holds(variant->breakAfter, variant->b->where + " breakafter"))
                pageBreak(sums_);
        }
        if (!rows.empty())
            for (std::size_t g = groupCount; g-- > 0;) emit(groups_[g].footer);
    }

    const Form& form_;
    Measure measure_;
    Rows lines_, header_, letter_;
    DataResolver res_;
    std::vector<xb::Value> sums_;
    std::optional<CBand> firstPageHeader_, pageHeader_, carryHeader_, reportHeader_, carryFooter_,
        reportFooter_, pageFooter_;
    std::vector<CGroup> groups_;
    std::vector<CBand> details_;
    std::vector<CSum> csums_;
    Document doc_;
    std::vector<PageNumberRef> pageNumbers_;
    double y_ = 0, bodyTop_ = 0, bodyBottom_ = 0, contentRight_ = 0, pageFooterHeight_ = 0;
    bool detailPlaced_ = false;
};

}  // namespace

Document layout(const Form& form, DataSet& data) {
    return Layouter(form, data).run();
}

}  // namespace report
