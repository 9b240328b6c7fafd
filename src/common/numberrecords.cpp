#include "common/numberrecords.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "common/numbercarriers.h"
#include "dbf/workspace.h"
#include "xb/expr.h"
#include "xb/text.h"

namespace veq {

namespace {

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// `core` between blanks, every split of the places it leaves.
void paddedForms(const std::string& core, std::size_t width, std::set<std::string>& out) {
    if (core.size() > width) return;
    const std::size_t spare = width - core.size();
    for (std::size_t before = 0; before <= spare; ++before)
        out.insert(std::string(before, ' ') + core + std::string(spare - before, ' '));
}

// Whether order `order` of `area` is keyed first by `field` ("PERSNR+RNR", "persnr").
bool keyedFirstBy(const dbf::WorkArea& area, int order, std::string_view field) {
    if (order < 1 || order > area.orderCount()) return false;
    const std::string key = xb::upper(xb::alltrim(area.orderInfo(order).keyExpr));
    const std::string name = xb::upper(field);
    if (key.compare(0, name.size(), name) != 0) return false;
    const std::string rest = xb::alltrim(key.substr(name.size()));
    return rest.empty() || rest.front() == '+';
}

// The records of one stored form, in the order's sequence.
std::vector<std::uint32_t> recordsOfForm(dbf::WorkArea& area, int fieldPos, const std::string& form) {
    std::vector<std::uint32_t> out;
    if (!area.seek(xb::Value(form))) return out;
    for (; !area.eof() && area.fieldView(fieldPos).text() == form; area.skip(1))
        out.push_back(static_cast<std::uint32_t>(area.recno()));
    return out;
}

}  // namespace

std::vector<std::string> storedFormsOf(std::string_view number, std::size_t width) {
    const std::string core = xb::alltrim(number);
    std::set<std::string> forms;
    if (core.empty()) return {};
    if (allDigits(core)) {
        // The digits without their leading zeros, then with as many as the field leaves.
        const std::size_t first = std::min(core.find_first_not_of('0'), core.size() - 1);
        const std::string digits = core.substr(first);
        for (std::size_t zeros = 0; digits.size() + zeros <= width; ++zeros)
            paddedForms(std::string(zeros, '0') + digits, width, forms);
    } else {
        paddedForms(core, width, forms);
    }
    return {forms.begin(), forms.end()};
}

std::size_t eachRecordOfNumber(dbf::WorkArea& area, int order, std::string_view field, std::string_view number,
                               const std::function<bool()>& each) {
    const int pos = area.fieldPos(field);
    if (pos == 0 || xb::alltrim(number).empty()) return 0;
    const int before = area.order();
    std::size_t handed = 0;
    if (!keyedFirstBy(area, order, field)) {
        area.setOrder(0);
        for (area.goTop(); !area.eof(); area.skip(1)) {
            if (!sameWholeNumber(area.fieldView(pos).text(), number)) continue;
            ++handed;
            if (!each()) break;
        }
        area.setOrder(before);
        return handed;
    }
    area.setOrder(order);
    const auto width = static_cast<std::size_t>(area.structure()[static_cast<std::size_t>(pos - 1)].len);
    std::vector<std::vector<std::uint32_t>> found;
    for (const std::string& form : storedFormsOf(number, width))
        if (std::vector<std::uint32_t> records = recordsOfForm(area, pos, form); !records.empty())
            found.push_back(std::move(records));
    std::vector<std::uint32_t> sequence;
    if (found.size() == 1) {
        sequence = std::move(found.front());
    } else if (!found.empty()) {
        // Each form's records lie apart in the order: merged by the key after the number.
        const dbf::OrderInfo info = area.orderInfo(order);
        const xb::Expr key = xb::Expr::compile(info.keyExpr, area);
        std::vector<std::pair<std::string, std::uint32_t>> keyed;
        for (const auto& records : found)
            for (const std::uint32_t rec : records) {
                area.goTo(rec);
                keyed.emplace_back(xb::substr(key.eval(area).text(), static_cast<long>(width) + 1), rec);
            }
        std::stable_sort(keyed.begin(), keyed.end(), [&info](const auto& a, const auto& b) {
            return info.descending ? b.first < a.first : a.first < b.first;
        });
        for (const auto& k : keyed) sequence.push_back(k.second);
    }
    bool stopped = false;
    for (const std::uint32_t rec : sequence) {
        area.goTo(rec);
        ++handed;
        if (!each()) {
            stopped = true;
            break;
        }
    }
    if (!stopped) area.goTo(static_cast<std::uint32_t>(area.recCount()) + 1);
    area.setOrder(before);
    return handed;
}

}  // namespace veq
