/*
 * Builds a year's order-line table name and recognises one by building it again, so the folder
 * search lists just the names the builder gives.
 */
#include "common/orderlinenames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "os/path.h"
#include "state/folders.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kYearPrefix = "BESTEL";

}  // namespace

std::string orderLinesOfYear(int year) { return kYearPrefix + xb::right(std::to_string(year), 2); }

bool isOrderLinesOfYear(const std::string& name) {
    const std::string upper = xb::upper(name);
    const std::string prefix = kYearPrefix;
    if (upper.size() != prefix.size() + 2 || !upper.starts_with(prefix)) return false;
    const char tens = upper[prefix.size()], ones = upper[prefix.size() + 1];
    if (!std::isdigit(static_cast<unsigned char>(tens)) || !std::isdigit(static_cast<unsigned char>(ones))) return false;
    // The two digits are put back through the maker: "bestel26" gives 2026, then "BESTEL26", and
    // matches. "BESTELL" has already failed on its length.
    return orderLinesOfYear(2000 + (tens - '0') * 10 + (ones - '0')) == upper;
}

std::vector<std::string> yearOrderLineTables() {
    std::vector<std::string> names;
    const std::string folder = xb::alltrim(g<Folders>().veqpfad);
    if (folder.empty()) return names;
    // With the error code, a folder that can't be opened gives an empty walk instead of an
    // exception, and so an empty list.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(os::native(folder), ec)) {
        const std::filesystem::path file = e.path().filename();
        if (xb::upper(file.extension().string()) == ".DBF" && isOrderLinesOfYear(file.stem().string()))
            names.push_back(xb::upper(file.stem().string()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace veq
