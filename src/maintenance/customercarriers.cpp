/*
 * Counts, table by table, the live records that still carry a given number, and puts the result
 * into words. carriersOf walks the list from renumberedCarriers, counts in each file of a carrier
 * that exists, and named turns the findings into one line of text. An unreadable file doesn't stop
 * the count; it is reported beside the figures.
 */
#include "maintenance/customercarriers.h"

#include <optional>

#include "common/numbercarriers.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "os/path.h"

namespace veq {

namespace {

// The files of a carrier, by their names as the system writes them ("C:\VEQ\FORD.DBF").
std::vector<std::string> filesOf(const CustomerCarrier& c) {
    std::vector<std::string> out;
    for (const std::string& table : carrierTables(c)) out.push_back(table + ".DBF");
    return out;
}

// The live records of the carrier's table at `path` that carry `number`; none where the
// table lacks the field; nullopt where it can't be read.
std::optional<long> countIn(const std::string& path, const CustomerCarrier& c, double number) {
    try {
        // Each match adds 1. A false answer or a dbf::Error gives nullopt, so a count broken off
        // midway isn't taken for a whole one.
        long count = 0;
        if (!eachCarriedNumber(path, c.field, [&count, number](double n) { count += n == number; }, c.objectPlaces))
            return std::nullopt;
        return count;
    } catch (const dbf::Error&) {
        return std::nullopt;
    }
}

std::string fileName(const std::string& name) {
    const std::size_t slash = name.find_last_of('\\');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

const std::vector<NumberCarrier>& renumberedCarriers(NumberKind kind) {
    static const auto carriersOf = [](NumberKind k) {
        std::vector<NumberCarrier> out;
        for (const NumberCarrier& c : numberCarriers())
            if (c.kind == k && c.renumbered) out.push_back(c);
        return out;
    };
    // Built once, at the first call. Carried keeps pointers to these elements, so the lists must
    // stay unchanged while the program runs.
    static const std::vector<NumberCarrier> customers = carriersOf(NumberKind::Customer),
                                            suppliers = carriersOf(NumberKind::Supplier),
                                            jobs = carriersOf(NumberKind::Job);
    return kind == NumberKind::Customer ? customers : kind == NumberKind::Supplier ? suppliers : jobs;
}

std::vector<Carried> carriersOf(NumberKind kind, double number) {
    std::vector<Carried> out;
    for (const NumberCarrier& c : renumberedCarriers(kind)) {
        Carried carried{&c, 0, {}};
        for (const std::string& name : filesOf(c)) {
            const std::string path = os::native(name);
            // A missing file counts as nothing carried, not as unread.
            if (!dbf::fileExists(path)) continue;
            const std::optional<long> n = countIn(path, c, number);
            // A carrier may have several files: with 2 records, an unreadable file and 1 record,
            // it reports 3 records and the unreadable name. Only the first such name is kept.
            if (n) carried.records += *n;
            else if (carried.unread.empty()) carried.unread = fileName(name);
        }
        if (carried.records > 0 || !carried.unread.empty()) out.push_back(carried);
    }
    return out;
}

std::string named(const std::vector<Carried>& carried) {
    std::vector<std::string> parts;
    for (const Carried& c : carried) {
        // One carrier can give both parts, a count from the files read and a note on the one that
        // wasn't.
        if (c.records > 0) parts.push_back(std::to_string(c.records) + " " + (c.records == 1 ? c.carrier->one : c.carrier->many));
        if (!c.unread.empty()) parts.push_back(std::string(c.carrier->many) + " nicht gezählt (" + c.unread + " nicht lesbar)");
    }
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

}  // namespace veq
