#include "common/numberrecords.h"

#include <algorithm>
#include <cstdint>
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
void paddedForms(const std::string& core, std::size_t width, std::vector<std::string>& out) {
    if (core.size() > width) return;
    const std::size_t spare = width - core.size();
    for (std::size_t before = 0; before <= spare; ++before)
        out.push_back(std::string(before, ' ') + core + std::string(spare - before, ' '));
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

// Hands `visit` the records of one stored form in the order's sequence, as they are
// met, until it answers false; answers false where it did.
template <typename Visit>
bool eachOfForm(dbf::WorkArea& area, int fieldPos, const std::string& form, Visit visit) {
    if (!area.seek(xb::Value(form))) return true;
    for (; !area.eof() && area.fieldView(fieldPos).text() == form; area.skip(1))
        if (!visit()) return false;
    return true;
}

// The records of several forms, each group in the order's sequence, as one sequence: by
// the key after the number's places, as the order holds them.
std::vector<std::uint32_t> mergedByRestOfKey(dbf::WorkArea& area, int order, std::size_t width,
                                             std::vector<std::vector<std::uint32_t>> groups) {
    if (groups.size() <= 1) return groups.empty() ? std::vector<std::uint32_t>() : std::move(groups.front());
    const dbf::OrderInfo info = area.orderInfo(order);
    const xb::Expr key = xb::Expr::compile(info.keyExpr, area);
    std::vector<std::pair<std::string, std::uint32_t>> keyed;
    for (const auto& records : groups)
        for (const std::uint32_t rec : records) {
            area.goTo(rec);
            keyed.emplace_back(xb::substr(key.eval(area).text(), static_cast<long>(width) + 1), rec);
        }
    std::stable_sort(keyed.begin(), keyed.end(), [&info](const auto& a, const auto& b) {
        return info.descending ? b.first < a.first : a.first < b.first;
    });
    std::vector<std::uint32_t> sequence;
    for (const auto& k : keyed) sequence.push_back(k.second);
    return sequence;
}

}  // namespace

std::vector<std::string> storedFormsOf(std::string_view number, std::size_t width) {
    const std::string core = xb::alltrim(number);
    std::vector<std::string> forms;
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
    std::sort(forms.begin(), forms.end());
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
    return forms;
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
    const auto width = static_cast<std::size_t>(area.table().fields()[static_cast<std::size_t>(pos - 1)].def.len);
    const std::vector<std::string> forms = storedFormsOf(number, width);
    if (forms.size() == 1) {
        // A number of as many places as the field has one form alone: its records are
        // handed over as they are met.
        eachOfForm(area, pos, forms.front(), [&] {
            ++handed;
            return each();
        });
        area.setOrder(before);
        return handed;
    }
    std::vector<std::vector<std::uint32_t>> found;
    for (const std::string& form : forms) {
        std::vector<std::uint32_t> records;
        eachOfForm(area, pos, form, [&] {
            records.push_back(static_cast<std::uint32_t>(area.recno()));
            return true;
        });
        if (!records.empty()) found.push_back(std::move(records));
    }
    const std::vector<std::uint32_t> sequence = mergedByRestOfKey(area, order, width, std::move(found));
    for (const std::uint32_t rec : sequence) {
        area.goTo(rec);
        ++handed;
        if (!each()) break;
    }
    area.setOrder(before);
    return handed;
}

}  // namespace veq
