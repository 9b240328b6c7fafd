/*
 * Turns a name formed at run time into a typed pointer to a member of one of the state structs,
 * then reads or writes through that pointer as an xb::Value. A name is resolved in two steps: the
 * numbered vwnr series is parsed and leads to an element of a container in the document context,
 * and other names are looked up in a fixed table. The GlobalRef that results goes to globalValue
 * or setGlobal, which choose their conversion by the pointer type it holds. The values stay in the
 * concerns, so a change made by name is seen at once by code that uses the member directly.
 */
#include "state/globalnames.h"

#include <charconv>
#include <climits>
#include <functional>

#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/formfields.h"
#include "state/labeltexts.h"
#include "state/network.h"
#include "xb/text.h"

namespace veq {

namespace {

// The name must be written in lower case, because globalByName lowers its argument and then
// compares for equality.
struct Entry {
    std::string_view name;
    std::function<GlobalRef()> member;
};

// Takes the concern from the member pointer itself: &DialogState::wnr9 leads to g<DialogState>(),
// although its neighbours live in DocumentContext. The member must be a string, double, int or
// bool, or the GlobalRef does not compile.
template <typename Concern, typename T>
std::function<GlobalRef()> m(T Concern::*p) {
    // The concern is fetched when the entry is called, so building the table does not create any
    // of the instances.
    return [p] { return GlobalRef(&(g<Concern>().*p)); };
}

const std::vector<Entry>& table() {
    // Built once, at the first call. The order of the rows is the order in which globalNames
    // returns them.
    static const std::vector<Entry> entries = {
        {"unc", m(&Network::unc)},
        {"formname1", m(&FormFields::formname1)},
        {"kfeldhverz", m(&Folders::kfeldhverz)},
        {"kfelduverz", m(&Folders::kfelduverz)},
        {"kfeld1", m(&Folders::kfeld1)},
        {"kfeld2", m(&Folders::kfeld2)},
        {"kfeld3", m(&Folders::kfeld3)},
        {"kfeld4", m(&Folders::kfeld4)},
        {"kfeld", m(&Folders::kfeld)},
        {"uncs", m(&Network::uncs)},
        {"uncl", m(&Network::uncl)},
        {"masktext1", m(&LabelTexts::masktext1)},
        {"masktext2", m(&LabelTexts::masktext2)},
        {"masktex11", m(&LabelTexts::masktex11)},
        {"masktex12", m(&LabelTexts::masktex12)},
        {"masktex21", m(&LabelTexts::masktex21)},
        {"masktex22", m(&LabelTexts::masktex22)},
        {"masktex23", m(&LabelTexts::masktex23)},
        {"masktex24", m(&LabelTexts::masktex24)},
        {"masktex25", m(&LabelTexts::masktex25)},
        {"masktex26", m(&LabelTexts::masktex26)},
        {"masktex27", m(&LabelTexts::masktex27)},
        {"masktex31", m(&LabelTexts::masktex31)},
        {"masktex32", m(&LabelTexts::masktex32)},
        {"masktex33", m(&LabelTexts::masktex33)},
        {"masktex34", m(&LabelTexts::masktex34)},
        {"masktex35", m(&LabelTexts::masktex35)},
        {"masktex36", m(&LabelTexts::masktex36)},
        {"masktex37", m(&LabelTexts::masktex37)},
        {"masktex38", m(&LabelTexts::masktex38)},
        {"masktex39", m(&LabelTexts::masktex39)},
        {"masktex31a", m(&LabelTexts::masktex31a)},
        {"masktex32a", m(&LabelTexts::masktex32a)},
        {"masktex33a", m(&LabelTexts::masktex33a)},
        {"masktex34a", m(&LabelTexts::masktex34a)},
        {"masktex35a", m(&LabelTexts::masktex35a)},
        {"masktex36a", m(&LabelTexts::masktex36a)},
        {"masktex37a", m(&LabelTexts::masktex37a)},
        {"masktex38a", m(&LabelTexts::masktex38a)},
        {"masktex39a", m(&LabelTexts::masktex39a)},
        {"masktex40", m(&LabelTexts::masktex40)},
        {"sliste", m(&LabelTexts::sliste)},
        {"netz", m(&Network::netz)},
        {"netdf", m(&Network::netdf)},
        {"locktime", m(&Network::locktime)},
        {"wnr0", m(&DocumentContext::wnr0)},
        {"wnr1", m(&DocumentContext::wnr1)},
        {"wnr2", m(&DocumentContext::wnr2)},
        {"wnr3", m(&DocumentContext::wnr3)},
        {"wnr4", m(&DocumentContext::wnr4)},
        {"wnr5", m(&DocumentContext::wnr5)},
        {"wnr6", m(&DocumentContext::wnr6)},
        {"wnr7", m(&DocumentContext::wnr7)},
        {"wnr8", m(&DocumentContext::wnr8)},
        {"wnr9", m(&DialogState::wnr9)},
        {"wnr10", m(&DocumentContext::wnr10)},
        // The folder variables of the table catalogue.
        {"stpfad", m(&Folders::stpfad)},
        {"veqpfad", m(&Folders::veqpfad)},
        {"pfad", m(&Folders::pfad)},
        {"faktpfad", m(&Folders::faktpfad)},
        {"buchpfad", m(&Folders::buchpfad)},
        {"vorpfad", m(&Folders::vorpfad)},
        {"angpfad", m(&Folders::angpfad)},
        {"recpfad", m(&Folders::recpfad)},
        {"lvzpfad", m(&Folders::lvzpfad)},
        {"gutpfad", m(&Folders::gutpfad)},
        {"masspfad", m(&Folders::masspfad)},
        {"archpfad", m(&Folders::archpfad)},
        {"alpfad", m(&Folders::alpfad)},
        {"localpfad", m(&Folders::localpfad)},
        {"vorlagenpfad", m(&Folders::vorlagenpfad)},
        {"idspfad", m(&Folders::idspfad)},
        {"hilfenpfad", m(&Folders::hilfenpfad)},
        {"reportpfad", m(&Folders::reportpfad)},
        {"kdpfad", m(&Folders::kdpfad)},
        {"kdaufpfad", m(&Folders::kdaufpfad)},
        {"impfad", m(&Folders::impfad)},
        {"datanormpfad", m(&Folders::datanormpfad)},
        {"druckpfad", m(&Folders::druckpfad)},
        {"fensterpfad", m(&Folders::fensterpfad)},
        {"progpfad1", m(&Folders::progpfad1)},
        {"montpfad", m(&Folders::montpfad)},
        {"avstammpfad", m(&Folders::avstammpfad)},
        {"flpfad", m(&Folders::flpfad)},
        {"arrpfad", m(&Folders::arrpfad)},
    };
    return entries;
}

// "vwnr" followed by 0 to 36.
std::optional<int> vwnrNumber(std::string_view lower) {
    // Five characters are the prefix and one digit, so a bare "vwnr" stops here and the code below
    // has at least one character to parse.
    if (lower.size() < 5 || lower.substr(0, 4) != "vwnr") return std::nullopt;
    int n = -1;
    auto digits = lower.substr(4);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // from_chars stops at the first character that does not fit, so the end is compared too:
    // "vwnr12a" yields 12 but leaves the "a" and is refused. "vwnr-1" parses as -1 and fails the
    // range test.
    if (ec != std::errc() || end != digits.data() + digits.size() || n < 0 || n > 36) return std::nullopt;
    // Gives each element a single spelling: "vwnr0" passes, "vwnr07" does not.
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    return n;
}

}  // namespace

std::optional<GlobalRef> globalByName(std::string_view name) {
    const std::string lower = xb::lower(xb::alltrim(name));
    if (auto n = vwnrNumber(lower)) {
        // Makes index 36 exist before an element's address is taken; elements already there keep
        // their values. Growing or resetting the container can move its elements, so look the name
        // up again after a reset instead of keeping the reference.
        if (g<DocumentContext>().vwnr.size() < 37) g<DocumentContext>().vwnr.resize(37, "VWNR");
        return GlobalRef(&g<DocumentContext>().vwnr[static_cast<std::size_t>(*n)]);
    }
    for (const auto& e : table())
        if (e.name == lower) return e.member();
    return std::nullopt;
}

// The prefix is lowered but not trimmed, so a blank in it counts. "wnr1" gives wnr1 and wnr10; an
// empty prefix gives every name.
std::vector<std::string> globalNames(std::string_view prefix) {
    const std::string p = xb::lower(prefix);
    std::vector<std::string> out;
    for (const auto& e : table())
        if (e.name.substr(0, p.size()) == p) out.emplace_back(e.name);
    // The series has no rows in the table, so its names are formed here and follow the table's
    // matches. The bound must stay equal to the one in vwnrNumber and one below the size set in
    // globalByName.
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
            // Text and logical values keep their type, while int and double both become a number.
            // Without its own branch a bool would be cast to a number as well.
            if constexpr (std::is_same_v<T, std::string>) return xb::Value(*p);
            else if constexpr (std::is_same_v<T, bool>) return xb::Value(*p);
            else return xb::Value(static_cast<double>(*p), 0);
        },
        ref);
}

// Nothing is converted between types, and when the answer is false the variable keeps its old
// value.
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
                // The cast cuts the fraction, so the limits lie just outside the int range:
                // 2147483647.9 is stored as 2147483647, 2147483648 is refused. A NaN fails both
                // comparisons and is refused too. Doubles take any number.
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
