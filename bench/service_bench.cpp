// The object picker of the customer-service forms over a large object table of the
// service program: OBJECTS objects of customers with ten objects each. A customer's
// wrong object number opens the list of his objects (the scripted front end confirms
// at once); timed over a few runs, the best run printed.
//   service_bench [OBJECTS]   (100,000 when not given)
// Prints `name value unit` lines.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dbf/workspace.h"
#include "lookup/obsuch1.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/pickers.h"
#include "state/session.h"
#include "support/installation.h"
#include "support/tables.h"
#include "ui/headless/script.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace veq;

double ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

}  // namespace

int main(int argc, char** argv) {
    const int objects = argc > 1 ? std::atoi(argv[1]) : 100000;
    test::Installation inst;
    const auto folder = inst.folder("KD");
    std::vector<testsupport::NamedRow> rows;
    rows.reserve(static_cast<std::size_t>(objects));
    for (int n = 0; n < objects; ++n) {
        const std::string kunde = std::to_string(10000 + n / 10);
        const std::string nummer = std::string("00") + std::to_string(n % 10 + 1);
        rows.push_back({{"OBNR", xb::Value(kunde + nummer.substr(nummer.size() - 3))},
                        {"PERSNR", xb::Value(kunde)},
                        {"KURZNAME", xb::Value("OBJEKT" + std::to_string(n))},
                        {"OBBEZ", xb::Value(std::string("Heizungsanlage"))},
                        {"OBORT", xb::Value(std::string("Berlin"))}});
    }
    testsupport::makeTableByName(folder / "KDOBJEKT.DBF",
                                 {{"OBNR", 'C', 8, 0}, {"PERSNR", 'C', 5, 0}, {"KURZNAME", 'C', 15, 0},
                                  {"OBBEZ", 'C', 30, 0}, {"OBADR1", 'C', 30, 0}, {"OBORT", 'C', 30, 0},
                                  {"WARTDAT", 'D', 8, 0}},
                                 rows, {{"KDOBJEKT.NTX", "obnr"}});
    dbf::WorkArea& a = dbf::workspace().select(area::KDOBJEKT);
    if (!a.open((folder / "KDOBJEKT.DBF").string(), "KDOBJEKT", dbf::OpenMode::Shared)) return 1;
    a.addIndex((folder / "KDOBJEKT.NTX").string());

    ui::headless::Script script;
    const double customer = 10000 + objects / 20;  // halfway through the table
    double best = 1e300;
    std::uint64_t bestSyncs = 0;  // of the last run
    for (int run = 0; run < 5; ++run) {
        g<Session>().persnrdf = customer;
        g<PickerState>().obnrdf = "099";
        script.dialog("H2909").press("OK");
        const auto t0 = Clock::now();
        restartStepSyncs();
        const ObjektFund fund = obsuch1();
        best = std::min(best, ms(t0));
        bestSyncs = stepSyncs().count();
        if (fund != ObjektFund::Gewaehlt || g<PickerState>().obnrdf != "001") return 1;
    }
    std::printf("obsuch1_open %.3f ms\n", best);
    std::printf("obsuch1_open_syncs %llu\n", static_cast<unsigned long long>(bestSyncs));
    return 0;
}
