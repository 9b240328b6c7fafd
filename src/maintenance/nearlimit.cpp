/*
 * Turns the fill level of each given file into a German summary line, in the order of the paths.
 */
#include "maintenance/nearlimit.h"

#include <cmath>
#include <filesystem>

#include "dbf/limits.h"
#include "xb/text.h"

namespace veq {

namespace {

// Worded in the genitive, to stand between the percentage and "erreicht".
const char* limitText(dbf::limits::Limit l) {
    switch (l) {
    case dbf::limits::Limit::OtherReaders: return "der 2 GB, die andere dBASE-Programme lesen";
    case dbf::limits::Limit::Records: return "der 4.294.967.294 Sätze einer Tabelle";
    case dbf::limits::Limit::MemoFile: return "der 2 TB einer Memodatei";
    case dbf::limits::Limit::IndexFile: return "der 4 GB einer Indexdatei";
    }
    return "";
}

}  // namespace

std::vector<std::string> nearLimitLines(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (const std::string& path : paths) {
        const auto use = dbf::limits::used(path);
        // A file without a reading gets no line; a share of exactly 0.9 does.
        if (!use || use->share < 0.9) continue;
        // Rounded down, so 0.999 reads 99 % and 100 % appears only once the limit is reached.
        const long percent = static_cast<long>(std::floor(use->share * 100));
        out.push_back(xb::upper(std::filesystem::path(path).filename().string()) + " hat " + std::to_string(percent) +
                      " % " + limitText(use->limit) + " erreicht");
    }
    return out;
}

}  // namespace veq
