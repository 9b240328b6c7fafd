// The marker-line commands over a document of 20,000 lines: a surcharge (Z) in its
// middle, the remaining payments (R) of a job with 100 partial payments among 100,000,
// and the overhead pair (I) at its end, each from the key to the lines written.
//   markers_bench
// Prints `zulage_20000_lines <value> ms`, `anzahl_20000_lines <value> ms` and
// `insgemei_20000_lines <value> ms`.
#include <chrono>
#include <cstdio>
#include <string>

#include "offer_installation.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/vorerf1.h"
#include "jobtools/anzahl.h"
#include "jobtools/insgemei.h"
#include "jobtools/zulage.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "xb/date.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Row = testsupport::NamedRow;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

std::vector<Row> document(int lines) {
    std::vector<Row> rows;
    for (int n = 1; n <= lines; ++n)
        rows.push_back({{"APOS", xb::Value(n * 10.0, 0)}, {"ARTSCH", xb::Value("ART" + std::to_string(n))},
                        {"MENGE", xb::Value(1.0, 2)}, {"BPREIS", xb::Value(12.5, 2)}, {"TEIL", xb::Value("1")}});
    return rows;
}

// Spreads the job's rows evenly through the table: with 100,000 rows and 100 of the job, every
// 1,000th (n = 0, 1000, 2000 and so on) carries 1234. The others cycle through 20000 to 89999 and
// so never meet that number. `all` must be at least `ofTheJob`, or the quotient is 0 and the
// remainder is undefined.
std::vector<Row> payments(int all, int ofTheJob) {
    std::vector<Row> rows;
    for (int n = 0; n < all; ++n) {
        const bool own = n % (all / ofTheJob) == 0;
        rows.push_back({{"VORGANG", xb::Value(own ? std::string("1234") : std::to_string(20000 + n % 70000))},
                        {"DATUM", xb::Value(xb::ctod("01.02.2024") + n % 300)},
                        {"BETRAG", xb::Value(119.0, 2)},
                        {"UST", xb::Value(19.0, 1)},
                        {"BEMERKUNG", xb::Value("Abschlag " + std::to_string(n))}});
    }
    return rows;
}

}  // namespace

int main() {
    veq::test::Installation inst;
    if (!openOfferContext(inst)) return 1;
    veq::test::makeCatalogueTable(inst.root() / "f" / "VEQ", "TEILZAHL", payments(100000, 100));
    ui::headless::Script script;
    // The job number 1234 ties the fixture together: it is in this table's name, in the job's own
    // payment rows and in `vordf` below.
    testsupport::makeTableByName(inst.folder("ANG") / "a1234.dbf", veq::SATZAUF(40), document(20000),
                                 {{"a1234.ntx", "APOS"}});
    veq::vorerf1();
    dbf::WorkArea& doc = dbf::workspace().area(veq::area::DOCUMENT);
    // Stops here if the document did not open, so that no figure is printed for commands that had
    // nothing to work on.
    if (veq::g<veq::DialogState>().esca || !doc.used()) return 1;
    veq::EditorRequests requests;
    veq::Vormaske v(veq::area::DOCUMENT, requests);
    // Lives to the end of main, so all three commands run within this one scope and on the same
    // document, each after the changes of the one before.
    const veq::EditorScope scope(v);
    veq::g<veq::JobContext>().vordf = 1234;
    veq::g<veq::FirmSettings>().zufiko = 1.1;

    doc.setOrder(1);
    doc.seek(xb::Value(100000.0, 0));
    // Falls in the gap between the line found, 100000, and its successor, 100010.
    v.neupos1 = 100002;
    // The answers are queued before the clock starts: the time covers the command working through
    // its dialog, not the preparation of the script.
    script.dialog("Zulage auf eine Position").type("aposver2", "100000").type("zulagen1", "Zuschlag").press("OK");
    auto t0 = Clock::now();
    restartStepSyncs();
    if (!veq::zulage()) return 1;
    // Time is taken before the syncs are read, so the reading is not part of the figure.
    const double z = msSince(t0);
    const std::uint64_t zSyncs = stepSyncs().count();

    script.dialog("Anzeige Teilzahlungen").press("OK");
    t0 = Clock::now();
    restartStepSyncs();
    if (!veq::anzahl()) return 1;
    const double r = msSince(t0);
    const std::uint64_t rSyncs = stepSyncs().count();

    script.dialog("Eingabe Insgemeinzuschlag").type("inssatz", "8").press("OK");
    t0 = Clock::now();
    restartStepSyncs();
    if (!veq::insgemei()) return 1;
    const double i = msSince(t0);
    const std::uint64_t iSyncs = stepSyncs().count();

    // Printed only once all three commands have succeeded; a failure above returns 1 with no
    // figures at all.
    std::printf("zulage_20000_lines %.1f ms\n", z);
    std::printf("zulage_20000_lines_syncs %llu\n", static_cast<unsigned long long>(zSyncs));
    std::printf("anzahl_20000_lines %.1f ms\n", r);
    std::printf("anzahl_20000_lines_syncs %llu\n", static_cast<unsigned long long>(rSyncs));
    std::printf("insgemei_20000_lines %.1f ms\n", i);
    std::printf("insgemei_20000_lines_syncs %llu\n", static_cast<unsigned long long>(iSyncs));
    return 0;
}
