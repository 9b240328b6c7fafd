/*
 * Searches a printout's text with patterns built on first use, giving the first match or an empty
 * string.
 */
#include "support/pdftext.h"

#include <regex>

namespace testsupport {

namespace {

std::string firstMatch(const std::string& text, const std::regex& pattern) {
    std::smatch m;
    return std::regex_search(text, m, pattern) ? m.str() : std::string();
}

}  // namespace

std::string pointAmount(const std::string& text) {
    // The guards at both ends keep 05.03 in 05.03.2024 from matching; a neighbouring character
    // they consume is returned too.
    static const std::regex amount(R"((^|[^0-9.,])([0-9]{1,3}(,[0-9]{3})*|[0-9]+)\.[0-9]{2}($|[^0-9.]))");
    return firstMatch(text, amount);
}

std::string shortDate(const std::string& text) {
    static const std::regex date(R"((^|[^0-9.])[0-3][0-9]\.[01][0-9]\.[0-9]{2}($|[^0-9]))");
    return firstMatch(text, date);
}

}  // namespace testsupport
