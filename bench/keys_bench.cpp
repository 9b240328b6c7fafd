// The editor's letter commands over whole documents: the wages from a new minute price
// (X) and the deletion of marked lines with the pack (*) over 20,000 lines, and the shop
// export of 1,000 marked lines.
//   keys_bench
// Prints `key_x_20000_lines <value> ms`, `key_star_20000_lines <value> ms` and
// `ids_export_1000_lines <value> ms`.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "offer_installation.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/ids.h"
#include "editor/keycopper.h"
#include "editor/keymarks.h"
#include "editor/vorerf1.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Row = testsupport::NamedRow;

// Times three editor commands on generated documents that all go by the name a1234. The open
// helper writes the rows to disk and lets vorerf1 load them into the DOCUMENT area, where the
// commands find them. The wage change and the deletion share one 20,000-line document, in that
// order, so the first still sees every line. The export then gets a fresh document with an extra
// column.
std::vector<Row> document(int lines, bool ids) {
    std::vector<Row> rows;
    for (int n = 1; n <= lines; ++n) {
        Row r = {{"APOS", xb::Value(n * 10.0, 0)}, {"ARTSCH", xb::Value("ART" + std::to_string(n))},
                 {"MIN", xb::Value(12.5, 3)}, {"LOHN", xb::Value(4.5, 2)}, {"M", xb::Value(n % 10 == 0 ? "*" : " ")}};
        // Set only for a table whose structure has the IDS field, which main appends for the
        // export. There it is true on all 1,000 lines, whatever their M holds.
        if (ids) r["IDS"] = xb::Value(true);
        rows.push_back(r);
    }
    return rows;
}

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

bool open(veq::test::Installation& inst, const std::vector<Row>& rows, const dbf::Structure& s) {
    // The second call writes a1234.dbf again, so the area must first release the file of the
    // previous call.
    dbf::workspace().area(veq::area::DOCUMENT).close();
    testsupport::makeTableByName(inst.folder("ANG") / "a1234.dbf", s, rows, {{"a1234.ntx", "APOS"}});
    veq::vorerf1();
    // The outcome of vorerf1 is read from shared state: the esca flag must be clear and the area
    // must hold a table.
    return !veq::g<veq::DialogState>().esca && dbf::workspace().area(veq::area::DOCUMENT).used();
}

}  // namespace

int main() {
    veq::test::Installation inst;
    if (!openOfferContext(inst)) return 1;
    ui::headless::Script script;
    if (!open(inst, document(20000, false), veq::SATZAUF(40))) return 1;
    veq::EditorRequests requests;
    veq::Vormaske v(veq::area::DOCUMENT, requests);
    // Destroyed before v and requests, being declared after them.
    const veq::EditorScope scope(v);

    // Queued ahead because keyX asks for the new minute price while it runs, inside the measured
    // time.
    script.dialog("Anpassung Minutenfaktor").type("aufmin", "0.85").press("OK");
    auto t0 = Clock::now();
    restartStepSyncs();
    veq::keyX(v);
    const double x = msSince(t0);
    const std::uint64_t xSyncs = stepSyncs().count();

    t0 = Clock::now();
    restartStepSyncs();
    veq::keyStern(v);
    const double star = msSince(t0);
    const std::uint64_t starSyncs = stepSyncs().count();
    // One line in ten was marked, so 2,000 of 20,000 must be gone. Records merely flagged as
    // deleted would still count here, so 18,000 also proves the pack.
    if (dbf::workspace().area(veq::area::DOCUMENT).recCount() != 18000) return 1;

    dbf::Structure withIds = veq::SATZAUF(40);
    withIds.push_back({"IDS", 'L', 1, 0});
    if (!open(inst, document(1000, true), withIds)) return 1;
    veq::g<veq::Folders>().idspfad = inst.driveFolder("IDS");
    // Moved to the first line before the clock starts, so the positioning is not measured.
    dbf::workspace().area(veq::area::DOCUMENT).goTop();
    t0 = Clock::now();
    restartStepSyncs();
    veq::ids();
    const double ids = msSince(t0);
    const std::uint64_t idsSyncs = stepSyncs().count();

    std::printf("key_x_20000_lines %.1f ms\n", x);
    std::printf("key_x_20000_lines_syncs %llu\n", static_cast<unsigned long long>(xSyncs));
    std::printf("key_star_20000_lines %.1f ms\n", star);
    std::printf("key_star_20000_lines_syncs %llu\n", static_cast<unsigned long long>(starSyncs));
    std::printf("ids_export_1000_lines %.1f ms\n", ids);
    std::printf("ids_export_1000_lines_syncs %llu\n", static_cast<unsigned long long>(idsSyncs));
    return 0;
}
