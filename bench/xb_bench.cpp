// Evaluates the three-field key expression UPPER(a)+b+c over one million records held
// in memory, the way an index build evaluates its key, and prints the nanoseconds
// per evaluation as "expr_eval_ns <value>".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "xb/expr.h"
#include "xb/text.h"
#include "syncs.h"

namespace {

// A short name (15 characters), a postcode (5) and a town (30), as in the address tables.
struct Record {
    std::string a;
    std::string b;
    std::string c;
};

// The seed is fixed, so the same program builds the same records again and its checksum can be
// compared between runs.
std::vector<Record> makeRecords(std::size_t count) {
    const char* names[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer",
                           "Wagner", "Becker", "Schulz", "Hoffmann", "Schäfer", "Koch",
                           "Bauer", "Richter", "Klein", "Wolf", "Schröder", "Neumann"};
    const char* towns[] = {"Köln", "München", "Düsseldorf", "Frankfurt am Main", "Nürnberg",
                           "Bad Homburg vor der Höhe", "Essen", "Lüneburg", "Görlitz", "Bonn"};
    std::vector<Record> records;
    records.reserve(count);
    unsigned seed = 12345;
    // The product wraps modulo 2^32, as unsigned arithmetic does. Bits 8 to 23 are handed out,
    // values 0 to 65535, because the lowest bits of such a generator repeat after few steps.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    for (std::size_t i = 0; i < count; ++i) {
        Record r;
        r.a = xb::padr(std::string(names[next() % std::size(names)]) + std::to_string(next() % 100), 15);
        // The largest draw is 65535, so the postcodes run from 10000 to 75535 and need no padding.
        r.b = std::to_string(10000 + next() % 89999);
        r.c = xb::padr(towns[next() % std::size(towns)], 30);
        records.push_back(std::move(r));
    }
    return records;
}

// Slots 0, 1 and 2 stand for a, b and c: bind gives them out by name, fetch reads them from the
// record at `current`. The vector is held by reference and must outlive the resolver.
class RecordResolver : public xb::Resolver {
public:
    explicit RecordResolver(const std::vector<Record>& records) : records_(records) {}

    std::optional<int> bind(std::string_view alias, std::string_view name) override {
        // Names are matched in capitals alone, although the expression text writes them small: "B"
        // gives slot 1, while "b", "D" or a name with an alias is not bound.
        if (!alias.empty() || name.size() != 1 || name[0] < 'A' || name[0] > 'C') return std::nullopt;
        return name[0] - 'A';
    }

    void fetch(int slot, xb::Value& out) const override {
        const Record& r = records_[current];
        const std::string& field = slot == 0 ? r.a : slot == 1 ? r.b : r.c;
        // A text value keeps its string, so assign can reuse the buffer; a new Value for each
        // field would add allocations to the measured time.
        if (out.isText()) out.text().assign(field);
        else out = xb::Value(field);
    }

    double recno() const override { return static_cast<double>(current + 1); }

    std::size_t current = 0;

private:
    const std::vector<Record>& records_;
};

}  // namespace

int main() {
    constexpr std::size_t kRecords = 1'000'000;
    constexpr int kRounds = 5;
    const std::vector<Record> records = makeRecords(kRecords);
    RecordResolver resolver(records);
    const xb::Expr key = xb::Expr::compile("UPPER(a)+b+c", resolver);

    xb::Value out;
    std::size_t checksum = 0;
    double best = 1e30;
    std::uint64_t bestSyncs = 0;  // of the last run
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        restartStepSyncs();
        for (std::size_t i = 0; i < kRecords; ++i) {
            resolver.current = i;
            key.evalInto(resolver, out);
            // Using the result keeps the optimiser from dropping the evaluations. The cast makes
            // the first byte count as 0 to 255 whether char is signed or not.
            checksum += static_cast<unsigned char>(out.text()[0]) + out.text().size();
        }
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / kRecords);
        bestSyncs = stepSyncs().count();
    }
    std::printf("expr_eval_ns %.1f\n", best);
    std::printf("expr_eval_ns_syncs %llu\n", static_cast<unsigned long long>(bestSyncs));
    std::printf("checksum %zu\n", checksum);
    return 0;
}
