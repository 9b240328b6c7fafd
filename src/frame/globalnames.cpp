#include "frame/globalnames.h"

#include <charconv>
#include <climits>
#include <functional>

#include "frame/globals.h"
#include "xb/text.h"

namespace veq {

namespace {

struct Entry {
    std::string_view name;
    std::function<GlobalRef(Globals&)> member;
};

template <typename T>
std::function<GlobalRef(Globals&)> m(T Globals::*p) {
    return [p](Globals& G) { return GlobalRef(&(G.*p)); };
}

const std::vector<Entry>& table() {
    static const std::vector<Entry> entries = {
        {"unc", m(&Globals::unc)},
        {"uncs", m(&Globals::uncs)},
        {"uncl", m(&Globals::uncl)},
        {"masktext1", m(&Globals::masktext1)},
        {"masktext2", m(&Globals::masktext2)},
        {"masktex11", m(&Globals::masktex11)},
        {"masktex12", m(&Globals::masktex12)},
        {"masktex21", m(&Globals::masktex21)},
        {"masktex22", m(&Globals::masktex22)},
        {"masktex23", m(&Globals::masktex23)},
        {"masktex24", m(&Globals::masktex24)},
        {"masktex25", m(&Globals::masktex25)},
        {"masktex26", m(&Globals::masktex26)},
        {"masktex27", m(&Globals::masktex27)},
        {"masktex31", m(&Globals::masktex31)},
        {"masktex32", m(&Globals::masktex32)},
        {"masktex33", m(&Globals::masktex33)},
        {"masktex34", m(&Globals::masktex34)},
        {"masktex35", m(&Globals::masktex35)},
        {"masktex36", m(&Globals::masktex36)},
        {"masktex37", m(&Globals::masktex37)},
        {"masktex38", m(&Globals::masktex38)},
        {"masktex39", m(&Globals::masktex39)},
        {"masktex31a", m(&Globals::masktex31a)},
        {"masktex32a", m(&Globals::masktex32a)},
        {"masktex33a", m(&Globals::masktex33a)},
        {"masktex34a", m(&Globals::masktex34a)},
        {"masktex35a", m(&Globals::masktex35a)},
        {"masktex36a", m(&Globals::masktex36a)},
        {"masktex37a", m(&Globals::masktex37a)},
        {"masktex38a", m(&Globals::masktex38a)},
        {"masktex39a", m(&Globals::masktex39a)},
        {"masktex40", m(&Globals::masktex40)},
        {"sliste", m(&Globals::sliste)},
        {"netz", m(&Globals::netz)},
        {"netdf", m(&Globals::netdf)},
        {"locktime", m(&Globals::locktime)},
        {"wnr0", m(&Globals::wnr0)},
        {"wnr1", m(&Globals::wnr1)},
        {"wnr2", m(&Globals::wnr2)},
        {"wnr3", m(&Globals::wnr3)},
        {"wnr4", m(&Globals::wnr4)},
        {"wnr5", m(&Globals::wnr5)},
        {"wnr6", m(&Globals::wnr6)},
        {"wnr7", m(&Globals::wnr7)},
        {"wnr8", m(&Globals::wnr8)},
        {"wnr9", m(&Globals::wnr9)},
        {"wnr10", m(&Globals::wnr10)},
    };
    return entries;
}

// "vwnr" followed by 0 to 36.
std::optional<int> vwnrNumber(std::string_view lower) {
    if (lower.size() < 5 || lower.substr(0, 4) != "vwnr") return std::nullopt;
    int n = -1;
    auto digits = lower.substr(4);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size() || n < 0 || n > 36) return std::nullopt;
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    return n;
}

}  // namespace

std::optional<GlobalRef> globalByName(std::string_view name) {
    const std::string lower = xb::lower(xb::alltrim(name));
    Globals& G = g();
    if (auto n = vwnrNumber(lower)) {
        if (G.vwnr.size() < 37) G.vwnr.resize(37, "VWNR");
        return GlobalRef(&G.vwnr[static_cast<std::size_t>(*n)]);
    }
    for (const auto& e : table())
        if (e.name == lower) return e.member(G);
    return std::nullopt;
}

std::vector<std::string> globalNames(std::string_view prefix) {
    const std::string p = xb::lower(prefix);
    std::vector<std::string> out;
    for (const auto& e : table())
        if (e.name.substr(0, p.size()) == p) out.emplace_back(e.name);
    for (int n = 0; n <= 36; ++n) {
        std::string name = "vwnr" + std::to_string(n);
        if (name.substr(0, p.size()) == p) out.push_back(name);
    }
    return out;
}

xb::Value globalValue(const GlobalRef& ref) {
    return std::visit(
        [](auto* p) -> xb::Value {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, std::string>) return xb::Value(*p);
            else if constexpr (std::is_same_v<T, bool>) return xb::Value(*p);
            else return xb::Value(static_cast<double>(*p), 0);
        },
        ref);
}

bool setGlobal(const GlobalRef& ref, const xb::Value& v) {
    return std::visit(
        [&v](auto* p) -> bool {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, std::string>) {
                if (!v.isText()) return false;
                *p = v.text();
            } else if constexpr (std::is_same_v<T, bool>) {
                if (!v.isLogical()) return false;
                *p = v.logical();
            } else {
                if (!v.isNumber()) return false;
                // A whole-number variable takes only what it can hold.
                if constexpr (std::is_same_v<T, int>)
                    if (!(v.number() > INT_MIN - 1.0 && v.number() < INT_MAX + 1.0)) return false;
                *p = static_cast<T>(v.number());
            }
            return true;
        },
        ref);
}

}  // namespace veq
