#include "report/layout.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <optional>
#include <unordered_map>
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
    case xb::Type::Number: {
        // German: a decimal comma. The digits are not grouped, so that numbers such as
        // customer and document numbers print as they were entered.
        std::string t = xb::plain(v.num());
        std::replace(t.begin(), t.end(), '.', ',');
        return t;
    }
    // An empty date prints nothing, not the points of its picture.
    case xb::Type::Date: return v.date().empty() ? std::string() : xb::dtoc(v.date(), true);
    case xb::Type::Logical: return v.logical() ? "J" : "N";
    default: return {};
    }
}

bool sameName(std::string_view a, std::string_view b) {
    // Names are ASCII as a rule, compared here in place: binding a form's names compares
    // each with every field of the tables. Any other goes through upper().
    const auto inner = [](std::string_view s) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return s;
    };
    const auto ascii = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    const std::string_view x = inner(a), y = inner(b);
    if (!ascii(x) || !ascii(y)) return xb::upper(x) == xb::upper(y);
    const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [&](char p, char q) { return up(p) == up(q); });
}

namespace {

constexpr double kEps = 1e-6;
constexpr int kSlotBits = 12;
constexpr int kSumSource = 0x7FFF;
constexpr int kPageSource = 0x7FFE;

// The page values a form's expressions name: the page number within its document, the
// document's page count, whether this is its last page, and whether a repeated heading
// is being printed on a continuation page; and in a section placed with a group of the
// lines, that group's key.
enum PageValue { kPageNo, kPageCount, kLastPage, kContinued, kGroupKey, kPageValues };
constexpr const char* kPageNames[kPageValues] = {"PAGENO", "PAGECOUNT", "LASTPAGE", "CONTINUED", "GROUPKEY"};

using Row = std::vector<xb::Value>;

struct Rows {
    std::string name;
    std::vector<std::string> fields;
    std::vector<Row> rows;
    Row blank;
};

Rows readAll(RowSource* src) {
    Rows r;
    if (!src) return r;
    r.name = src->name();
    r.fields = src->fieldNames();
    for (Row row; src->next(row); row = Row()) r.rows.push_back(std::move(row));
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

// A record's numbered fields (RBETRAG1 … RBETRAG20) as rows of one field each
// (RBETRAG), numbered in NR; the record's other fields stand in every row.
Rows unfold(const Rows& in, const Section& s) {
    constexpr std::size_t none = std::string::npos;
    const std::size_t names = s.numbered.size(), count = static_cast<std::size_t>(s.count);
    // Where field n of each numbered name stands in the record; the numbered names are
    // spelt out once, not for every field of the record.
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> numberedField;
    for (std::size_t k = names; k-- > 0;)
        for (std::size_t n = count; n >= 1; --n) numberedField[xb::upper(s.numbered[k]) + std::to_string(n)] = {k, n};
    std::vector<std::vector<std::size_t>> at(names, std::vector<std::size_t>(count + 1, none));
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < in.fields.size(); ++i) {
        const auto it = numberedField.find(xb::upper(xb::alltrim(in.fields[i])));
        if (it == numberedField.end()) kept.push_back(i);
        else at[it->second.first][it->second.second] = i;
    }
    Rows out;
    out.name = in.name;
    for (std::size_t i : kept) {
        out.fields.push_back(in.fields[i]);
        out.blank.push_back(in.blank[i]);
    }
    for (std::size_t k = 0; k < names; ++k) {
        out.fields.push_back(s.numbered[k]);
        const std::size_t first = at[k][1];
        out.blank.push_back(first == none ? xb::Value(std::string()) : in.blank[first]);
    }
    out.fields.push_back("NR");
    out.blank.emplace_back(0.0, 0);
    for (const Row& r : in.rows)
        for (std::size_t n = 1; n <= count; ++n) {
            Row row;
            for (std::size_t i : kept) row.push_back(r[i]);
            for (std::size_t k = 0; k < names; ++k)
                row.push_back(at[k][n] == none ? out.blank[kept.size() + k] : r[at[k][n]]);
            row.emplace_back(static_cast<double>(n), 0);
            out.rows.push_back(std::move(row));
        }
    return out;
}

// The tables of a report, read once for every pass over them. A section over a table
// the report reads already shares its rows.
struct Tables {
    Tables(const Form& form, DataSet& data);
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;

    Rows lines, header, letter;
    std::vector<const Rows*> sections;  // in the order of the form's sections

private:
    std::deque<Rows> own_;  // the sections' rows that no other table has
};

Tables::Tables(const Form& form, DataSet& data)
    : lines(readAll(data.lines.get())), header(readAll(data.header.get())), letter(readAll(data.letterhead.get())) {
    for (std::size_t i = 0; i < form.sections.size(); ++i) {
        const Section& s = form.sections[i];
        const Rows* rows = nullptr;
        if (i < data.sections.size() && data.sections[i]) {
            rows = &own_.emplace_back(readAll(data.sections[i].get()));
        } else {
            // Without rows of its own a section reads a table the report reads already.
            if (sameName(s.table.table, form.lines.table)) rows = &lines;
            else if (sameName(s.table.table, form.header.table)) rows = &header;
            for (std::size_t j = 0; j < i && !rows; ++j)
                if (sameName(s.table.table, form.sections[j].table.table) && form.sections[j].numbered.empty())
                    rows = sections[j];
            if (!rows) throw FormError(form.name, s.where, "no rows given for table " + s.table.table);
        }
        if (!s.numbered.empty()) rows = &own_.emplace_back(unfold(*rows, s));
        sections.push_back(rows);
    }
}

// The names a form's expressions see: the fields of a section's row (in its bands),
// of the current line, of the header record and of the letterhead (plain or as
// ALIAS->FIELD), then the sums and the page values by name.
class DataResolver : public xb::Resolver {
public:
    struct Source {
        std::string alias, table;
        std::vector<std::string> fields;
        const Row* row = nullptr;
        Row blank;
    };
    std::vector<Source> sources;  // lines, header, letterhead, then the sections' tables
    int primary = -1;             // the section whose bands are compiled
    std::vector<std::string> sumNames;
    const std::vector<xb::Value>* sums = nullptr;
    xb::Value page[kPageValues];
    bool pageCountUsed = false;   // the page count or the last page is asked for

    std::optional<int> bind(std::string_view alias, std::string_view name) override {
        auto in = [&](int s) -> std::optional<int> {
            const Source& src = sources[static_cast<std::size_t>(s)];
            if (!alias.empty() && !sameName(alias, src.alias) && !sameName(alias, src.table)) return std::nullopt;
            for (std::size_t i = 0; i < src.fields.size(); ++i)
                if (sameName(name, src.fields[i])) return (s << kSlotBits) | static_cast<int>(i);
            return std::nullopt;
        };
        if (primary >= 0)
            if (auto b = in(primary)) return b;
        for (int s = 0; s < 3; ++s)
            if (auto b = in(s)) return b;
        if (!alias.empty()) return std::nullopt;
        for (std::size_t i = 0; i < sumNames.size(); ++i)
            if (sameName(name, sumNames[i])) return (kSumSource << kSlotBits) | static_cast<int>(i);
        for (int i = 0; i < kPageValues; ++i)
            if (sameName(name, kPageNames[i])) {
                if (i == kPageCount || i == kLastPage) pageCountUsed = true;
                return (kPageSource << kSlotBits) | i;
            }
        return std::nullopt;
    }

    void fetch(int slot, xb::Value& out) const override {
        const int s = slot >> kSlotBits;
        const std::size_t i = static_cast<std::size_t>(slot & ((1 << kSlotBits) - 1));
        if (s == kSumSource) out = (*sums)[i];
        else if (s == kPageSource) out = page[i];
        else {
            const Source& src = sources[static_cast<std::size_t>(s)];
            out = src.row ? (*src.row)[i] : src.blank[i];
        }
    }
};

struct CElement {
    const Element* e;
    xb::Expr value, when;
    std::vector<CElement> lines;  // an address block's
};
struct CBand {
    const Band* b;
    std::vector<CElement> els;
    xb::Expr when, breakAfter, until;
};
struct CGroup {
    const Group* g;
    std::string where;  // "<group NAME> on", for its errors
    xb::Expr on;
    std::optional<CBand> header, footer;
};
struct CSum {
    const Sum* s;
    xb::Expr value, when;
    int group = -1;
};
// Rows walked line by line: the lines of a document, or the rows of a section.
struct CBody {
    int source = 0;
    std::vector<CGroup> groups;
    std::vector<CBand> details;
    std::vector<std::size_t> sums;  // places in the run's list of sums
};
struct CSection {
    const Section* s;
    CBody body;
    std::optional<CBand> header, footer;
    xb::Expr filter, order;
    // Its rows, and by the text of their link field, gathered at the first pass.
    bool gathered = false;
    std::vector<const Row*> all{};
    std::unordered_map<std::string, std::vector<const Row*>> byLink{};
};

// One item of a laid-out band, its y relative to the band's top, unless it is placed
// from the page's edge.
struct Item {
    std::variant<TextRun, LineItem, BoxItem, ImageItem> v;
    std::string pageFormat;  // a page number, filled in when the page count is known
    bool absolute = false;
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
    bool keep = false, keepNext = false, keepPrevious = false;
    std::vector<Item> items;
    std::vector<double> splits;    // where a wrapped text may continue on the next page
    int opensGroup = -1;           // a group header: the group it opens once placed
    const CBand* heading = nullptr;  // a repeated detail line, with its row
    const Row* headingRow = nullptr;
};

struct PageNumberRef {
    std::size_t page, run;
    std::string format;
};

class Layouter {
public:
    Layouter(const Form& f, const Tables& t, const std::vector<int>* knownCounts, Measure& measure)
        : form_(f), t_(t), known_(knownCounts), measure_(measure) {
        res_.sources.resize(3 + f.sections.size());
        setSource(0, form_.lines, t_.lines);
        setSource(1, form_.header, t_.header);
        setSource(2, form_.letterhead, t_.letter);
        for (std::size_t i = 0; i < f.sections.size(); ++i)
            setSource(static_cast<int>(3 + i), f.sections[i].table, *t_.sections[i]);
        if (!t_.letter.rows.empty()) res_.sources[2].row = &t_.letter.rows[0];
        auto addSums = [this](const std::vector<Sum>& sums) {
            for (const Sum& s : sums) {
                res_.sumNames.push_back(s.name);
                sums_.emplace_back(0.0, 0);
            }
        };
        addSums(form_.sums);
        for (const Section& s : form_.sections) addSums(s.sums);
        res_.sums = &sums_;
        for (int i = 0; i < kPageValues; ++i) res_.page[i] = i >= kLastPage ? xb::Value(false) : xb::Value(0.0, 0);
        res_.page[kGroupKey] = xb::Value(std::string());
        compileAll();
        doc_.title = std::filesystem::path(form_.name).stem().string();
        doc_.width = form_.pageWidth;
        doc_.height = form_.pageHeight;
        doc_.fonts = form_.fonts;
        contentRight_ = form_.pageWidth - form_.right;
        pageFooterHeight_ = reservedHeight(form_.pageFooter);
        bodyBottom_ = form_.pageHeight - form_.bottom - pageFooterHeight_ - reservedHeight(form_.carryFooter);
    }

    bool pageCountUsed() const { return res_.pageCountUsed; }
    // The page count of each document of the last run.
    const std::vector<int>& documentPageCounts() const { return counts_; }

    Document run() {
        std::vector<const Row*> headers;
        for (const Row& h : t_.header.rows) headers.push_back(&h);
        if (headers.empty()) headers.push_back(nullptr);
        const int headerLink = fieldIndex(t_.header, form_.link);
        const int lineLink = fieldIndex(t_.lines, form_.link);
        int docField = -1;
        if (!form_.document.empty()) {
            docField = fieldIndex(t_.header, form_.document);
            if (docField < 0)
                throw FormError(form_.name, "<header> document",
                                "unknown field \"" + form_.document + "\" (tables: " + t_.header.name + ")");
        }
        std::string docKey;
        for (std::size_t hi = 0; hi < headers.size(); ++hi) {
            res_.sources[1].row = headers[hi];
            for (xb::Value& s : sums_) s = xb::Value(0.0, 0);
            detailPlaced_ = linesDone_ = false;
            const std::vector<const Row*> rows = linked(t_.lines, lineLink, headers[hi], headerLink);
            // Bands before the first line see that line, as the page headers do.
            res_.sources[0].row = rows.empty() ? nullptr : rows.front();
            std::string key = docField >= 0 && headers[hi] ? valueText((*headers[hi])[docField], "") : "";
            const bool newDocument = hi == 0 || docField < 0 || key != docKey;
            docKey = std::move(key);
            if (hi > 0) {
                flushPending();
                finishPage();
            }
            if (newDocument) docStarts_.push_back(doc_.pages.size());
            startPage(newDocument);
            emitBand(reportHeader_);
            sections(Section::Place::BeforeLines, headers[hi]);
            walk(main_, rows);
            linesDone_ = true;
            sections(Section::Place::AfterLines, headers[hi]);
            emitBand(reportFooter_);
            sections(Section::Place::AfterFooter, headers[hi]);
        }
        flushPending();
        finishPage();
        for (std::size_t d = 0; d < docStarts_.size(); ++d) counts_.push_back(pagesOfDocument(d));
        for (const PageNumberRef& p : pageNumbers_) {
            const std::size_t d = documentOf(p.page);
            const std::size_t n = p.page - docStarts_[d] + 1;
            std::string t = xb::strtran(p.format, "{n}", std::to_string(n));
            doc_.pages[p.page].texts[p.run].text = xb::strtran(t, "{m}", std::to_string(counts_[d]));
        }
        return std::move(doc_);
    }

private:
    static int fieldIndex(const Rows& r, const std::string& name) {
        for (std::size_t i = 0; i < r.fields.size(); ++i)
            if (sameName(r.fields[i], name)) return static_cast<int>(i);
        return -1;
    }

    // The rows of `rows` that belong to the header record: those whose link field holds
    // the header's text; all of them when either side has no such field.
    static std::vector<const Row*> linked(const Rows& rows, int link, const Row* header, int headerLink) {
        std::vector<const Row*> out;
        const bool filter = header && link >= 0 && headerLink >= 0;
        const std::string key = filter ? xb::alltrim(valueText((*header)[headerLink], "")) : "";
        for (const Row& r : rows.rows)
            if (!filter || xb::alltrim(valueText(r[link], "")) == key) out.push_back(&r);
        return out;
    }

    // The rows of section `s` that belong to the record `owner` (of `owners`): those
    // whose link field holds the owner's text; all of them when either side has no such
    // field. The rows are sorted by their link once, not searched for every owner.
    static const std::vector<const Row*>& sectionRows(CSection& s, const Rows& rows, const Row* owner, const Rows& owners) {
        static const std::vector<const Row*> none;
        const int link = fieldIndex(rows, s.s->link);
        if (!s.gathered) {
            for (const Row& r : rows.rows) {
                s.all.push_back(&r);
                if (link >= 0) s.byLink[xb::alltrim(valueText(r[link], ""))].push_back(&r);
            }
            s.gathered = true;
        }
        const int ownerLink = fieldIndex(owners, s.s->link);
        if (!owner || link < 0 || ownerLink < 0) return s.all;
        const auto it = s.byLink.find(xb::alltrim(valueText((*owner)[ownerLink], "")));
        return it == s.byLink.end() ? none : it->second;
    }

    std::size_t documentOf(std::size_t page) const {
        return static_cast<std::size_t>(std::upper_bound(docStarts_.begin(), docStarts_.end(), page) -
                                        docStarts_.begin()) - 1;
    }
    int pagesOfDocument(std::size_t d) const {
        const std::size_t end = d + 1 < docStarts_.size() ? docStarts_[d + 1] : doc_.pages.size();
        return static_cast<int>(end - docStarts_[d]);
    }

    void setSource(int s, const TableRef& ref, const Rows& rows) {
        DataResolver::Source& src = res_.sources[static_cast<std::size_t>(s)];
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
            if (!e.when.empty() || e.fromPage) continue;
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

    CElement compileElement(const Element& e) {
        CElement ce{&e, {}, compile(e.when, e.where + " when"), {}};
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
        for (const Element& line : e.lines) ce.lines.push_back(compileElement(line));
        return ce;
    }

    CBand compileBand(const Band& b) {
        CBand c{&b, {}, compile(b.when, b.where + " when"), compile(b.breakAfter, b.where + " breakafter"),
                compile(b.until, b.where + " until")};
        for (const Element& e : b.elements) c.els.push_back(compileElement(e));
        return c;
    }

    void one(const std::optional<Band>& b, std::optional<CBand>& out) {
        if (b) out = compileBand(*b);
    }

    CBody compileBody(int source, const std::vector<Group>& groups, const std::vector<Band>& details,
                      const std::vector<Sum>& sums, std::size_t firstSum) {
        CBody body;
        body.source = source;
        for (const Group& g : groups) {
            const std::string where = "<group " + g.name + "> on";
            CGroup cg{&g, where, compile(g.on, where), {}, {}};
            one(g.header, cg.header);
            one(g.footer, cg.footer);
            body.groups.push_back(std::move(cg));
        }
        for (const Band& d : details) body.details.push_back(compileBand(d));
        for (std::size_t i = 0; i < sums.size(); ++i) {
            const Sum& s = sums[i];
            CSum cs{&s, compile(s.value, s.where), compile(s.when, s.where + " when"), -1};
            for (std::size_t g = 0; g < groups.size(); ++g)
                if (groups[g].name == s.reset) cs.group = static_cast<int>(g);
            csums_.push_back(std::move(cs));
            body.sums.push_back(firstSum + i);
        }
        return body;
    }

    void compileAll() {
        one(form_.firstPageHeader, firstPageHeader_);
        one(form_.pageHeader, pageHeader_);
        one(form_.carryHeader, carryHeader_);
        one(form_.reportHeader, reportHeader_);
        one(form_.carryFooter, carryFooter_);
        one(form_.reportFooter, reportFooter_);
        one(form_.pageFooter, pageFooter_);
        main_ = compileBody(0, form_.groups, form_.details, form_.sums, 0);
        std::size_t firstSum = form_.sums.size();
        for (std::size_t i = 0; i < form_.sections.size(); ++i) {
            const Section& s = form_.sections[i];
            res_.primary = static_cast<int>(3 + i);
            CSection cs{&s, compileBody(res_.primary, s.groups, s.details, s.sums, firstSum), {}, {},
                        compile(s.filter, s.where + " filter"), compile(s.order, s.where + " order")};
            one(s.header, cs.header);
            one(s.footer, cs.footer);
            sections_.push_back(std::move(cs));
            firstSum += s.sums.size();
            res_.primary = -1;
        }
    }

    // --- evaluating ------------------------------------------------------------------
    // An error names the element where it was met and what of it (" when", " order"
    // ...): the name is put together only then, not for every row.
    template <typename F>
    auto guarded(const std::string& where, const char* what, F&& f) -> decltype(f()) {
        try {
            return f();
        } catch (const xb::EvalError& e) {
            throw FormError(form_.name, where + what, e.what());
        } catch (const xb::TypeError& e) {
            throw FormError(form_.name, where + what, e.what());
        }
    }

    bool holds(const xb::Expr& cond, const std::string& where, const char* what) {
        if (!cond.valid()) return true;
        return guarded(where, what, [&] { return cond.test(res_); });
    }
    bool holds(const CBand& b) { return holds(b.when, b.b->where, " when"); }

    xb::Value eval(const xb::Expr& e, const std::string& where, const char* what = "") {
        return guarded(where, what, [&] { return e.eval(res_); });
    }

    void accumulate(const CBody& body) {
        for (std::size_t i : body.sums) {
            const CSum& s = csums_[i];
            if (!holds(s.when, s.s->where, " when")) continue;
            xb::Value v = eval(s.value, s.s->where);
            if (!v.isNumber())
                throw FormError(form_.name, s.s->where, "the value of a sum must be a number");
            int scale = std::max(sums_[i].scale(), v.scale());
            sums_[i] = xb::Value(xb::round(sums_[i].number() + v.number(), scale), scale);
        }
    }

    // --- bands -------------------------------------------------------------------------
    TextRun run(const Element& e, double y, double h, std::string text) const {
        TextRun t;
        t.x = e.fromPage ? e.x : form_.left + e.x;
        t.y = y;
        const double right = e.fromPage ? form_.pageWidth : contentRight_;
        t.w = e.w > 0 ? e.w : std::max(0.0, right - t.x);
        t.h = h;
        t.font = e.font;
        t.align = e.align;
        t.text = std::move(text);
        return t;
    }

    // The longest start of `text` no wider than `width`.
    std::string clip(int font, const std::string& text, double width) const {
        std::size_t lo = 0, hi = xb::len(text);
        while (lo < hi) {
            const std::size_t mid = (lo + hi + 1) / 2;
            if (measure_.width(font, xb::left(text, mid)) <= width + kEps) lo = mid;
            else hi = mid - 1;
        }
        return xb::rtrim(xb::left(text, lo));
    }

    // A one-line text in its box by the element's overflow rule. A number never loses
    // digits: one too wide for its box is shrunk until it fits, as is a text whose rule
    // is to fit (a position number).
    void textRuns(Laid& lb, const Element& e, double y, std::string text, bool number) {
        const double lh = e.h > 0 ? e.h : measure_.lineHeight(e.font);
        TextRun t = run(e, y, lh, {});
        const double width = measure_.width(e.font, text);
        auto push = [&](TextRun r) { lb.items.push_back({std::move(r), {}, e.fromPage}); };
        if (width <= t.w + kEps) {
            t.text = std::move(text);
            return push(std::move(t));
        }
        const double size = form_.fonts[static_cast<std::size_t>(e.font)].size;
        auto fitted = [&] {
            t.size = size * t.w / width;
            t.text = std::move(text);
            push(std::move(t));
        };
        if (number) return fitted();
        switch (e.overflow) {
        case Overflow::Fit:
            return fitted();
        case Overflow::Shrink: {
            const double shrunk = std::min(size, std::max(e.minSize, size * t.w / width));
            if (shrunk < size) t.size = shrunk;
            t.text = clip(e.font, text, t.w * size / shrunk);
            return push(std::move(t));
        }
        case Overflow::Wrap: {
            const double step = measure_.lineHeight(e.font);
            const std::vector<std::string> lines = measure_.wrap(e.font, text, t.w);
            std::size_t most = lines.size();
            if (e.h > 0) most = std::min(most, static_cast<std::size_t>(std::max(1.0, std::floor(e.h / step + kEps))));
            for (std::size_t i = 0; i < most; ++i) {
                TextRun r = t;
                r.y = y + static_cast<double>(i) * step;
                r.h = step;
                r.text = clip(e.font, lines[i], t.w);
                push(std::move(r));
            }
            return;
        }
        case Overflow::Clip:
            t.text = clip(e.font, text, t.w);
            return push(std::move(t));
        }
    }

    // An address block: its lines one under the other, the empty ones closed up; a line
    // too wide for the window goes on in the next, broken at a word, never cut in one.
    void address(Laid& lb, const CElement& ce) {
        const Element& e = *ce.e;
        double y = e.y;
        for (const CElement& line : ce.lines) {
            const Element& le = *line.e;
            if (!holds(line.when, le.where, " when")) continue;
            xb::Value v = le.kind == ElementKind::Text ? xb::Value(le.text) : eval(line.value, le.where);
            std::string text = le.kind == ElementKind::Text ? le.text : valueText(v, le.picture);
            if (xb::alltrim(text).empty()) continue;
            Element box = le;
            box.x = e.x + le.x;
            box.w = le.w > 0 ? le.w : e.w;
            box.fromPage = e.fromPage;
            const double step = le.h > 0 ? le.h : measure_.lineHeight(le.font);
            std::vector<std::string> parts = {std::move(text)};
            if (!v.isNumber() && box.w > 0 && measure_.width(le.font, parts[0]) > box.w + kEps)
                parts = measure_.wrap(le.font, parts[0], box.w);
            for (std::string& part : parts) {
                textRuns(lb, box, y, std::move(part), v.isNumber());
                y += step;
            }
        }
    }

    Laid build(const CBand& cb) {
        Laid lb;
        lb.height = cb.b->height;
        lb.keep = cb.b->keep;
        lb.keepNext = cb.b->keepNext;
        lb.keepPrevious = cb.b->keepPrevious;
        for (const CElement& ce : cb.els) {
            const Element& e = *ce.e;
            if (!holds(ce.when, e.where, " when")) continue;
            const double lh = e.h > 0 ? e.h : measure_.lineHeight(e.font);
            const double x = e.fromPage ? e.x : form_.left + e.x;
            auto push = [&](auto item, std::string format = {}) {
                lb.items.push_back({std::move(item), std::move(format), e.fromPage});
            };
            switch (e.kind) {
            case ElementKind::Text:
                textRuns(lb, e, e.y, e.text, false);
                break;
            case ElementKind::Field:
            case ElementKind::Expr: {
                const xb::Value v = eval(ce.value, e.where);
                std::string text = valueText(v, e.picture);
                if (!text.empty()) textRuns(lb, e, e.y, std::move(text), v.isNumber());
                break;
            }
            case ElementKind::Address:
                address(lb, ce);
                break;
            case ElementKind::Memo: {
                std::string text = valueText(eval(ce.value, e.where), e.picture);
                if (xb::alltrim(text).empty()) break;
                const double step = measure_.lineHeight(e.font);
                std::vector<std::string> lines = measure_.wrap(e.font, text, e.w);
                // A long text breaks only where two of its lines stay on either side.
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    const double y = e.y + static_cast<double>(i) * step;
                    if (i >= 2 && lines.size() - i >= 2) lb.splits.push_back(y);
                    push(run(e, y, step, std::move(lines[i])));
                }
                break;
            }
            case ElementKind::PageNumber:
                push(run(e, e.y, lh, e.text), e.text);
                break;
            case ElementKind::Line:
                push(LineItem{x, e.y, e.fromPage ? e.x2 : form_.left + e.x2, e.y2, e.pen});
                break;
            case ElementKind::Box:
                push(BoxItem{x, e.y, e.w, e.h, e.pen, e.fill});
                break;
            case ElementKind::Image: {
                std::string file = e.text;
                if (ce.value.valid()) file = xb::alltrim(valueText(eval(ce.value, e.where), ""));
                if (file.empty()) break;
                std::filesystem::path p(file);
                if (p.is_relative() && !form_.path.empty())
                    p = std::filesystem::path(form_.path).parent_path() / p;
                push(ImageItem{x, e.y, e.w, e.h, p.string()});
                break;
            }
            }
        }
        for (const Item& it : lb.items)
            if (!it.absolute) lb.height = std::max(lb.height, it.bottom());
        return lb;
    }

    // Adds a laid band to the current page with its top at `top`.
    void add(const Laid& lb, double top) {
        Page& page = doc_.pages.back();
        for (const Item& it : lb.items) {
            Item moved = it;
            if (!moved.absolute) moved.shift(top);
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
        if (lb.opensGroup >= 0) openGroups_[static_cast<std::size_t>(lb.opensGroup)] = true;
        if (lb.heading) running_ = {lb.heading, lb.headingRow};
    }

    // The lowest place at or above `avail` where the band may be cut: between the
    // lines of a wrapped text, with nothing else reaching across.
    static double bestSplit(const Laid& lb, double avail) {
        double best = 0;
        for (double s : lb.splits) {
            if (s > avail + kEps || s <= best) continue;
            bool clean = std::none_of(lb.items.begin(), lb.items.end(), [s](const Item& it) {
                return !it.absolute && it.top() < s - kEps && it.bottom() > s + kEps;
            });
            if (clean) best = s;
        }
        return best;
    }

    // What must fit at the foot of a page for a band to start there.
    static double firstPart(const Laid& lb) {
        return lb.keep || lb.splits.empty() ? lb.height : lb.splits.front();
    }

    // A band as it was placed whole, to be taken back when the total after it moves on.
    struct Placed {
        std::size_t page, texts, lines, boxes, images, numbers;
        double top;
        Laid laid;
        std::vector<xb::Value> sumsBefore;
        bool detail;
    };
    struct Pending {
        Laid laid;
        std::vector<xb::Value> sumsBefore;
        bool detail;
    };

    void takeBack(const Placed& p) {
        Page& page = doc_.pages.back();
        page.texts.resize(p.texts);
        page.lines.resize(p.lines);
        page.boxes.resize(p.boxes);
        page.images.resize(p.images);
        pageNumbers_.resize(p.numbers);
        y_ = p.top;
        // A heading taken back opens its part again where it is placed anew.
        if (p.laid.opensGroup >= 0) openGroups_[static_cast<std::size_t>(p.laid.opensGroup)] = false;
        if (p.laid.heading) running_.reset();
    }

    // Places a band, keeping headings with what follows them and totals with the line
    // before them.
    void place(Laid lb, const std::vector<xb::Value>& sumsBefore, bool detail) {
        if (lb.keepNext) {
            pending_.push_back({std::move(lb), sumsBefore, detail});
            return;
        }
        const bool fresh = y_ <= bodyTop_ + kEps;
        if (!pending_.empty()) {
            double need = firstPart(lb);
            for (const Pending& p : pending_) need += p.laid.height;
            if (need > bodyBottom_ - y_ + kEps && !fresh)
                pageBreak(pending_.front().sumsBefore, pending_.front().detail);
            flushPending();
        } else if (lb.keepPrevious && lastPlaced_ && lastPlaced_->page + 1 == doc_.pages.size() &&
                   lastPlaced_->top > bodyTop_ + kEps && lb.height > bodyBottom_ - y_ + kEps) {
            Placed last = std::move(*lastPlaced_);
            takeBack(last);
            pageBreak(last.sumsBefore, last.detail);
            placeNow(std::move(last.laid), last.sumsBefore, last.detail);
        }
        placeNow(std::move(lb), sumsBefore, detail);
    }

    void flushPending() {
        std::vector<Pending> pending = std::move(pending_);
        pending_.clear();
        for (Pending& p : pending) placeNow(std::move(p.laid), p.sumsBefore, p.detail);
    }

    void placeNow(Laid lb, const std::vector<xb::Value>& sumsBefore, bool detail) {
        while (true) {
            const double avail = bodyBottom_ - y_;
            const bool fresh = y_ <= bodyTop_ + kEps;
            // Whole where it fits; a band taller than a whole page runs over the margin.
            if (lb.height <= avail + kEps || (fresh && (lb.keep || bestSplit(lb, avail) <= 0))) {
                const Page& page = doc_.pages.back();
                Placed placed{doc_.pages.size() - 1, page.texts.size(), page.lines.size(), page.boxes.size(),
                              page.images.size(), pageNumbers_.size(), y_, {}, sumsBefore, detail};
                add(lb, y_);
                y_ += lb.height;
                detailPlaced_ = detailPlaced_ || detail;
                placed.laid = std::move(lb);
                lastPlaced_ = std::move(placed);
                return;
            }
            const double cut = lb.keep ? 0 : bestSplit(lb, avail);
            if (cut <= 0) {
                pageBreak(sumsBefore, detail);
                continue;
            }
            Laid head, rest;
            for (Item& it : lb.items)
                (it.absolute || it.top() < cut - kEps ? head : rest).items.push_back(std::move(it));
            head.opensGroup = lb.opensGroup;
            head.heading = lb.heading;
            head.headingRow = lb.headingRow;
            add(head, y_);
            y_ += cut;
            detailPlaced_ = detailPlaced_ || detail;
            lastPlaced_.reset();
            pageBreak(sums_, detail);
            rest.keep = lb.keep;
            rest.height = lb.height - cut;
            for (Item& it : rest.items) it.shift(-cut);
            for (double s : lb.splits)
                if (s > cut + kEps) rest.splits.push_back(s - cut);
            lb = std::move(rest);
        }
    }

    void startPage(bool first) {
        doc_.pages.emplace_back();
        y_ = form_.top;
        lastPlaced_.reset();
        const int pageNo = static_cast<int>(doc_.pages.size() - docStarts_.back());
        res_.page[kPageNo] = xb::Value(static_cast<double>(pageNo), 0);
        if (known_) {
            const int count = (*known_)[docStarts_.size() - 1];
            res_.page[kPageCount] = xb::Value(static_cast<double>(count), 0);
            res_.page[kLastPage] = xb::Value(pageNo == count);
        }
        const std::optional<CBand>& header = first && firstPageHeader_ ? firstPageHeader_ : pageHeader_;
        if (header && holds(*header)) {
            Laid lb = build(*header);
            add(lb, y_);
            y_ += lb.height;
        }
        bodyTop_ = y_;
    }

    void finishPage() {
        if (pageFooter_ && holds(*pageFooter_))
            add(build(*pageFooter_), form_.pageHeight - form_.bottom - pageFooterHeight_);
    }

    // A new page inside the report: the carry-over sums (as they stood before the line
    // that did not fit) close this page and open the next, followed by the headings of
    // the parts that continue there. Once the lines are done, only a line that moves to
    // the new page is carried over to: totals and closing texts carry nothing.
    void pageBreak(const std::vector<xb::Value>& carry, bool movesLine) {
        const bool showCarry = detailPlaced_ && (!linesDone_ || movesLine);
        std::vector<xb::Value> now = sums_;
        sums_ = carry;
        if (showCarry && carryFooter_ && holds(*carryFooter_)) add(build(*carryFooter_), y_);
        finishPage();
        startPage(false);
        if (showCarry && carryHeader_ && holds(*carryHeader_)) {
            Laid lb = build(*carryHeader_);
            add(lb, y_);
            y_ += lb.height;
        }
        sums_ = std::move(now);
        repeatHeadings();
        bodyTop_ = y_;
    }

    void repeatHeadings() {
        if (!active_) return;
        res_.page[kContinued] = xb::Value(true);
        for (std::size_t g = 0; g < active_->groups.size(); ++g) {
            const std::optional<CBand>& h = active_->groups[g].header;
            if (!openGroups_[g] || !h || !h->b->repeat || !holds(*h)) continue;
            Laid lb = build(*h);
            add(lb, y_);
            y_ += lb.height;
        }
        if (running_) {
            DataResolver::Source& src = res_.sources[static_cast<std::size_t>(active_->source)];
            const Row* current = src.row;
            src.row = running_->row;
            Laid lb = build(*running_->band);
            src.row = current;
            add(lb, y_);
            y_ += lb.height;
        }
        res_.page[kContinued] = xb::Value(false);
    }

    void emitBand(const std::optional<CBand>& band, int opensGroup = -1) {
        if (!band || !holds(*band)) return;
        Laid lb = build(*band);
        lb.opensGroup = opensGroup;
        place(std::move(lb), sums_, false);
    }

    void sections(Section::Place place, const Row* header) {
        for (CSection& s : sections_)
            if (s.s->place == place) section(s, header, t_.header);
    }

    // The sections placed with group `g` of the lines, while its line is current: they
    // see the group's key as GROUPKEY and the current line by its alias.
    void groupSections(const CBody& body, Section::Place place, std::size_t g, const xb::Value& key) {
        if (&body != &main_) return;
        const std::string& name = body.groups[g].g->name;
        for (CSection& s : sections_) {
            if (s.s->place != place || s.s->group != name) continue;
            // The lines' walk goes on after the section: what it keeps is kept aside.
            const CBody* active = active_;
            const std::vector<bool> open = openGroups_;
            const std::optional<Running> running = running_;
            res_.page[kGroupKey] = key;
            section(s, res_.sources[0].row, t_.lines);
            res_.page[kGroupKey] = xb::Value(std::string());
            active_ = active;
            openGroups_ = open;
            running_ = running;
        }
    }

    // A section of the document: its rows of this header record that pass its filter,
    // in the order it asks for, under its header and over its footer; nothing when it
    // has no rows.
    void section(CSection& s, const Row* header, const Rows& headers) {
        const std::size_t index = static_cast<std::size_t>(s.body.source - 3);
        const Rows& rows = *t_.sections[index];
        DataResolver::Source& src = res_.sources[static_cast<std::size_t>(s.body.source)];
        std::vector<std::pair<xb::Value, const Row*>> chosen;
        for (const Row* r : sectionRows(s, rows, header, headers)) {
            src.row = r;
            if (!holds(s.filter, s.s->where, " filter")) continue;
            chosen.emplace_back(s.order.valid() ? eval(s.order, s.s->where, " order") : xb::Value(), r);
        }
        src.row = nullptr;
        if (chosen.empty()) return;
        if (s.order.valid())
            std::stable_sort(chosen.begin(), chosen.end(),
                             [](const auto& a, const auto& b) { return before(a.first, b.first); });
        std::vector<const Row*> ordered;
        for (const auto& c : chosen) ordered.push_back(c.second);
        for (std::size_t i : s.body.sums) sums_[i] = xb::Value(0.0, 0);
        src.row = ordered.front();
        emitBand(s.header);
        walk(s.body, ordered);
        emitBand(s.footer);
        src.row = nullptr;
    }

    // The order of a section's rows: numbers by value, dates by day, all else as printed.
    static bool before(const xb::Value& a, const xb::Value& b) {
        if (a.isNumber() && b.isNumber()) return a.number() < b.number();
        if (a.isDate() && b.isDate()) return xb::dtos(a.date()) < xb::dtos(b.date());
        return valueText(a, "") < valueText(b, "");
    }

    void walk(const CBody& body, const std::vector<const Row*>& rows) {
        active_ = &body;
        openGroups_.assign(body.groups.size(), false);
        running_.reset();
        DataResolver::Source& src = res_.sources[static_cast<std::size_t>(body.source)];
        const std::size_t groupCount = body.groups.size();
        std::vector<xb::Value> keys(groupCount), prev(groupCount);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            src.row = rows[i];
            for (std::size_t g = 0; g < groupCount; ++g)
                keys[g] = eval(body.groups[g].on, body.groups[g].where);
            std::size_t changed = 0;
            if (i > 0) {
                while (changed < groupCount && keys[changed] == prev[changed]) ++changed;
                src.row = rows[i - 1];
                for (std::size_t g = groupCount; g-- > changed;) closeGroup(body, g, prev[g]);
                src.row = rows[i];
            }
            for (std::size_t g = changed; g < groupCount; ++g) {
                for (std::size_t s : body.sums)
                    if (csums_[s].group >= static_cast<int>(g)) sums_[s] = xb::Value(0.0, 0);
                emitBand(body.groups[g].header, static_cast<int>(g));
                groupSections(body, Section::Place::GroupHeader, g, keys[g]);
            }
            prev = keys;

            const CBand* variant = nullptr;
            for (const CBand& d : body.details)
                if (holds(d)) {
                    variant = &d;
                    break;
                }
            if (!variant) continue;
            std::vector<xb::Value> before = sums_;
            accumulate(body);
            Laid lb = build(*variant);
            if (variant->b->repeat) {
                lb.heading = variant;
                lb.headingRow = rows[i];
            }
            const std::optional<Running> heading = running_;
            place(std::move(lb), before, true);
            if (!variant->b->repeat && heading && running_ && running_->band == heading->band &&
                heading->band->until.valid() && holds(heading->band->until, heading->band->b->where, " until"))
                running_.reset();
            if (variant->breakAfter.valid() && i + 1 < rows.size() &&
                holds(variant->breakAfter, variant->b->where, " breakafter")) {
                flushPending();
                pageBreak(sums_, true);
            }
        }
        if (!rows.empty())
            for (std::size_t g = groupCount; g-- > 0;) closeGroup(body, g, keys[g]);
        flushPending();
        active_ = nullptr;
        running_.reset();
    }

    void closeGroup(const CBody& body, std::size_t g, const xb::Value& key) {
        openGroups_[g] = false;
        emitBand(body.groups[g].footer);
        groupSections(body, Section::Place::GroupFooter, g, key);
    }

    struct Running {
        const CBand* band;
        const Row* row;
    };

    const Form& form_;
    const Tables& t_;
    const std::vector<int>* known_;  // page counts of the documents, from a first pass
    Measure& measure_;
    DataResolver res_;
    std::vector<xb::Value> sums_;
    std::optional<CBand> firstPageHeader_, pageHeader_, carryHeader_, reportHeader_, carryFooter_,
        reportFooter_, pageFooter_;
    CBody main_;
    std::vector<CSection> sections_;
    std::vector<CSum> csums_;
    Document doc_;
    std::vector<PageNumberRef> pageNumbers_;
    std::vector<std::size_t> docStarts_;  // first page of each document
    std::vector<int> counts_;
    std::vector<Pending> pending_;
    std::optional<Placed> lastPlaced_;
    const CBody* active_ = nullptr;       // the rows being walked
    std::vector<bool> openGroups_;        // groups of those rows whose header stands
    std::optional<Running> running_;      // the repeated detail line of the part going on
    double y_ = 0, bodyTop_ = 0, bodyBottom_ = 0, contentRight_ = 0, pageFooterHeight_ = 0;
    bool detailPlaced_ = false;
    bool linesDone_ = false;  // the main lines of the current document are placed
};

}  // namespace

Document layout(const Form& form, DataSet& data) {
    const Tables tables(form, data);
    Measure measure(form.fonts);
    Layouter first(form, tables, nullptr, measure);
    Document doc = first.run();
    if (!first.pageCountUsed()) return doc;
    // The page count is known only once the pages are laid out: a second pass over the
    // same rows gives it to the expressions.
    const std::vector<int> counts = first.documentPageCounts();
    return Layouter(form, tables, &counts, measure).run();
}

}  // namespace report
