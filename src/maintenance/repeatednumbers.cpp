#include "maintenance/repeatednumbers.h"

#include <cstdint>
#include <map>

#include "dbf/workspace.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// "Satz 13 (SCHULZ)": the record and, where the table has one, its short name.
std::string recordNamed(dbf::WorkArea& a) {
    std::string s = "Satz " + std::to_string(static_cast<std::uint32_t>(a.recno()));
    if (a.hasField("KURZNAME")) s += " (" + xb::alltrim(a.fieldGet("KURZNAME").text()) + ")";
    return s;
}

}  // namespace

std::function<void(dbf::WorkArea&, TableReport&)> nameRepeatedNumbers(std::string field, std::string noun) {
    return [field, noun](dbf::WorkArea& a, TableReport& rep) {
        std::map<double, std::string> first;  // each number with the record that carries it first
        long repeated = 0;
        a.setOrder(0);
        for (a.goTop(); !a.eof(); a.skip(1)) {
            const xb::Value v = a.fieldGet(field);
            const double number = v.isText() ? xb::val(v.text()).value : v.number();
            const auto [at, isFirst] = first.emplace(number, recordNamed(a));
            if (isFirst) continue;
            ++repeated;
            rep.listed.push_back(noun + " " + xb::alltrim(xb::str(number, 5, 0)) + ": " + recordNamed(a) + " wie " +
                                 at->second + ", bitte " + recordNamed(a) + " umnummerieren");
        }
        if (repeated == 0) return;
        rep.repairs.emplace_back(noun + "n doppelt vergeben, beide Sätze behalten", repeated);
        rep.leftToUser = true;
    };
}

}  // namespace veq
