// The editor's job total (F6) and the position numbering over a 2,000-line document with
// 20 titles and 40 group articles.
//   totals_bench
// Prints `f6_total_2000_lines <value> ms` and `vornum_2000_lines <value> ms`.
#include <chrono>
#include <cstdio>
#include <string>

#include "offer_installation.h"
#include "dbf/workspace.h"
#include "editor/summzeige.h"
#include "editor/vorerf1.h"
#include "editor/vornum.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/session.h"
#include "tables/stamsatz.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Row = testsupport::NamedRow;

// Positions lie 10 apart: row 3 gets APOS 30. MIN and LOHN are the same on every line, titles and
// group heads included, so lines differ only in the values passed in.
Row row(int apos, const std::string& artsch, const std::string& teil, const std::string& ga, double menge,
        double bpreis) {
    return {{"APOS", xb::Value(apos * 10.0, 0)}, {"ARTSCH", xb::Value(artsch)}, {"TEIL", xb::Value(teil)},
            {"GA", xb::Value(ga)},               {"MENGE", xb::Value(menge, 2)}, {"BPREIS", xb::Value(bpreis, 2)},
            {"MIN", xb::Value(12.0, 3)},         {"LOHN", xb::Value(4.5, 2)}};
}

// 20 titles of 100 lines: head, two groups of a head and four members, articles, end.
std::vector<Row> document() {
    std::vector<Row> rows;
    // n stays equal to the number of rows, so APOS runs on through all titles without a gap.
    int n = 0;
    for (int t = 1; t <= 20; ++t) {
        const std::string teil = std::to_string(t);
        rows.push_back(row(++n, "TITELANFANG", teil, "N", 0, 0));
        for (int g = 0; g < 2; ++g) {
            // The head has quantity 2 and price 0; the prices of a group sit on its four members.
            rows.push_back(row(++n, "GRUPPENARTIKEL", teil, "G", 2, 0));
            for (int m = 0; m < 4; ++m) rows.push_back(row(++n, "M" + std::to_string(m), teil, "J", 1, 3.5));
        }
        // Fills the title up to its last line but one. The head and two groups of five make 11
        // lines, so 88 articles follow, and TITELENDE is the 100th.
        while (rows.size() % 100 != 99) {
            // Raised in a statement of its own because the call uses n several times, and the
            // order in which arguments are evaluated is not fixed.
            ++n;
            rows.push_back(row(n, "ART" + std::to_string(n), teil, "N", n % 7 + 1, 2.25));
        }
        rows.push_back(row(++n, "TITELENDE", teil, "N", 0, 0));
    }
    return rows;
}

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

}  // namespace

int main() {
    veq::test::Installation inst;
    if (!openOfferContext(inst)) return 1;
    const auto file = inst.folder("ANG") / "a1234.dbf";
    testsupport::makeTableByName(file, veq::SATZAUF(40), document(), {{"a1234.ntx", "APOS"}});
    veq::vorerf1();
    dbf::WorkArea& doc = dbf::workspace().area(veq::area::DOCUMENT);
    // Nothing is timed unless the editor has the whole document open: 20 titles of 100 lines are
    // 2000 records.
    if (veq::g<veq::DialogState>().esca || !doc.used() || doc.recCount() != 2000) return 1;

    auto t0 = Clock::now();
    restartStepSyncs();
    const veq::PassVars walk = veq::analysisWalk(veq::TotalsRange{});
    const double f6 = msSince(t0);
    // Read before the next restartStepSyncs(), which starts the count again.
    const std::uint64_t f6Syncs = stepSyncs().count();
    // A walk that missed titles or found no sum would give a meaningless time, so it ends the run
    // without a figure.
    if (walk.titles.size() != 20 || walk.netsumme <= 0) return 1;

    t0 = Clock::now();
    restartStepSyncs();
    // Works on the document the walk has just gone through, so its records have already been read
    // once.
    veq::numberPositions(doc);
    const double numbering = msSince(t0);
    const std::uint64_t numberingSyncs = stepSyncs().count();

    std::printf("f6_total_2000_lines %.1f ms\n", f6);
    std::printf("f6_total_2000_lines_syncs %llu\n", static_cast<unsigned long long>(f6Syncs));
    std::printf("vornum_2000_lines %.1f ms\n", numbering);
    std::printf("vornum_2000_lines_syncs %llu\n", static_cast<unsigned long long>(numberingSyncs));
    return 0;
}
