// The re-pricing of every line of a 2,000-line document from an article master of
// 100,000 articles with their discount and calculation groups, as F7 of the article
// search and the price recalculation run it.
//   pricing_bench
// Prints `reprice_2000_lines <value> ms`.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "offer_installation.h"
#include "dbf/workspace.h"
#include "editor/vormask4.h"
#include "editor/vorerf1.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/wertmaske.h"
#include "tables/stamsatz.h"
#include "xb/text.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Row = testsupport::NamedRow;

constexpr int kArticles = 100000, kGroups = 200, kLines = 2000;

std::string key(int n) { return "ART" + std::to_string(n); }
std::string groupKey(const char* prefix, int n) { return prefix + std::to_string(n % kGroups); }

std::vector<Row> articles() {
    std::vector<Row> rows;
    rows.reserve(kArticles);
    for (int n = 0; n < kArticles; ++n)
        rows.push_back({{"ARTSCH", xb::Value(key(n))},           {"LIEFERER", xb::Value(n % 3 ? "EL" : "SO")},
                        {"ARTTEXT1", xb::Value("Artikel " + key(n))}, {"TKZ1", xb::Value(n % 50 ? "A" : "L")},
                        {"ME", xb::Value("Stck")},               {"PE", xb::Value(n % 10 ? 1.0 : 100.0, 0)},
                        {"LPREIS", xb::Value(10 + n % 900, 2)},  {"NPREIS", xb::Value(n % 4 ? 6 + n % 500 : 0.0, 2)},
                        {"KG", xb::Value(groupKey("K", n))},     {"RG", xb::Value(groupKey("R", n))},
                        {"MIN", xb::Value(n % 30, 3)},           {"PMIN", xb::Value(0.8, 4)}});
    return rows;
}

std::vector<Row> groups(const char* field, const char* rate, const char* prefix, double base) {
    std::vector<Row> rows;
    for (int n = 0; n < kGroups; ++n)
        rows.push_back({{field, xb::Value(groupKey(prefix, n))}, {rate, xb::Value(base + n % 10 * 0.05, 4)}});
    return rows;
}

std::vector<Row> document() {
    std::vector<Row> rows;
    for (int n = 0; n < kLines; ++n) {
        const int art = n * 47 % kArticles;
        rows.push_back({{"APOS", xb::Value((n + 1) * 100.0, 0)}, {"ARTSCH", xb::Value(key(art))},
                        {"LIEFERER", xb::Value(art % 3 ? "EL" : "SO")}, {"GA", xb::Value("N")},
                        {"MENGE", xb::Value(n % 7 + 1.0, 2)},     {"MIN", xb::Value(art % 30, 3)},
                        {"TEIL", xb::Value("1")}});
    }
    return rows;
}

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

}  // namespace

int main() {
    veq::test::Installation inst;
    if (!openOfferContext(inst)) return 1;
    dbf::Workspace& ws = dbf::workspace();
    for (int a : {veq::area::ARTIKEL, veq::area::KG, veq::area::RG}) ws.area(a).close();
    const auto veqFolder = inst.root() / "f" / "VEQ";
    veq::test::makeCatalogueTable(veqFolder, "ARTIKEL", articles());
    veq::test::makeCatalogueTable(veqFolder, "KG", groups("KG", "KGSATZ", "K", 1.1));
    veq::test::makeCatalogueTable(veqFolder, "RG", groups("RG", "RGSATZ", "R", 0.55));
    if (!veq::datopen("S").ok) return 1;
    testsupport::makeTableByName(inst.folder("ANG") / "a1234.dbf", veq::SATZAUF(40), document(),
                                 {{"a1234.ntx", "APOS"}});
    veq::vorerf1();
    dbf::WorkArea& doc = ws.area(veq::area::DOCUMENT);
    if (veq::g<veq::DialogState>().esca || !doc.used() || doc.recCount() != kLines) return 1;

    veq::Wertmaske& m = veq::g<veq::Wertmaske>();
    veq::DocumentContext& context = veq::g<veq::DocumentContext>();
    m.liefex = true;
    m.ga1df = "N";
    const auto t0 = Clock::now();
    restartStepSyncs();
    for (std::uint32_t r = 1; r <= kLines; ++r) {
        ws.select(veq::area::DOCUMENT);
        doc.goTo(r);
        context.artschdf = xb::padr(xb::rtrim(doc.fieldGet("ARTSCH").text()), 15);
        m.menge1df = doc.fieldGet("MENGE").number();
        veq::vormask4a();
    }
    const double ms = msSince(t0);
    const std::uint64_t msSyncs = stepSyncs().count();
    doc.goTo(kLines);
    if (doc.fieldGet("BPREIS").number() <= 0 && doc.fieldGet("LOHN").number() <= 0) return 1;
    std::printf("reprice_2000_lines %.1f ms\n", ms);
    std::printf("reprice_2000_lines_syncs %llu\n", static_cast<unsigned long long>(msSyncs));
    return 0;
}
