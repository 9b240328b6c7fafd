#pragma once
// The print entries the lookup's printouts use. The printing folder lies above this one
// and fills them in when it registers its functions; unfilled, nothing is printed.
#include <functional>
#include <string_view>

namespace veq {

struct ListPrint {
    // The print entry over the print work tables: form, PDF folder kind ("R", "M").
    std::function<bool(std::string_view form, std::string_view verz)> rrdruck;
    // The list print on printer 1 with its copies.
    std::function<bool(std::string_view form, std::string_view verz)> rrdruck1;
};

ListPrint& listPrint();

}  // namespace veq
