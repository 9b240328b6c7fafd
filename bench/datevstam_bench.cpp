// The DATEV debtor master data at full size on a new installation: 50,000 customers, a
// run's 2,000 rows of 2,000 customers in OPOSCONT. Prints "name value unit": the
// selection, the review, the file in both folders and the protocol (goal 1 s).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

// Writes a customer table and a table of open rows that point into it, then times one scripted
// call of datevstam() over both. The two fills come before datopen(), because each closes all work
// areas and opens its table exclusively. The dialog answers are queued next, and only then do the
// clock and the sync count start. This initializer takes the buffer off stdout before main() runs,
// so that each printed line is out at once.
static const int kUnbuffered = std::setvbuf(stdout, nullptr, _IONBF, 0);

#include "catalogue_table.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "finance/datevrun.h"
#include "finance/uebergabelauf.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/session.h"
#include "tables/catalogue.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;

int run(int customers, int rows) {
    using namespace veq;
    test::FrameInstallation inst;
    actionTable() = programActions();
    varinit();
    g<Session>().arbdatum = xb::Date::fromYmd(2022, 4, 10);
    dbf::workspace().closeAll();
    // The lambda gets n from 0, so the customer numbers are n + 1: 1 to 50000 with the default
    // count.
    bench::fillCatalogueTable("PERSDAT", customers, [](dbf::WorkArea& a, int n) {
        a.fieldPut("PERSNR", xb::Value(std::to_string(n + 1)));
        a.fieldPut("KURZNAME", xb::Value("KUNDE" + std::to_string(n + 1)));
        a.fieldPut("ANREDE", xb::Value(std::string(n % 3 == 0 ? "Firma" : "Herrn")));
        a.fieldPut("NAME", xb::Value("Kunde " + std::to_string(n + 1)));
        a.fieldPut("ADR1", xb::Value("Kunde " + std::to_string(n + 1) + " GmbH"));
        a.fieldPut("ADR3", xb::Value(std::string("Hauptstraße 1")));
        a.fieldPut("PLZ", xb::Value(std::string("10115")));
        a.fieldPut("ORT", xb::Value(std::string("Berlin")));
        a.fieldPut("IBAN", xb::Value(std::string("DE02120300000000202051")));
    });
    // Spreads the rows evenly over the customers: 50,000 / 2,000 gives a step of 25, so the rows
    // name customers 1, 26, 51 and so on up to 49976. They are distinct as long as there are no
    // more rows than customers.
    const int step = customers / rows;
    bench::fillCatalogueTable("OPOSCONT", rows, [step](dbf::WorkArea& a, int n) {
        a.fieldPut("PERSNR", xb::Value(std::to_string(n * step + 1)));
        a.fieldPut("KONTO", xb::Value(std::to_string(n * step + 1)));
        a.fieldPut("UMSATZ", xb::Value(100.0, 2));
    });
    if (!datopen("S")) return 1;
    ui::headless::Script script;
    // Declared before the run that is built on it, so it is destroyed after that run.
    UebergabeLauf journal("Übergabe an DATEV");
    DatevRun r(journal);
    r.lwziel = g<Folders>().localpfad;
    r.berater = 29098;
    r.mandant = 55003;
    script.dialog("H3164").key(ui::key::Enter);
    script.message("H3165");
    script.message("H9001");
    script.preview().close();
    script.message("H3166");
    const auto t0 = Clock::now();
    restartStepSyncs();
    datevstam(r);
    // Taken right after the call, which keeps the script check and the printing out of the time.
    const auto t1 = Clock::now();
    script.verify();
    std::printf("datevstam_%d_of_%d %.0f ms (selection, review, the file in both folders, the protocol)\n", rows,
                customers, std::chrono::duration<double, std::milli>(t1 - t0).count());
    std::printf("datevstam_%d_of_%d_syncs %llu\n", rows, customers,
                static_cast<unsigned long long>(stepSyncs().count()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int customers = argc > 1 ? std::atoi(argv[1]) : 50000;
    // The row count is the second argument, so it can only be given together with the customer
    // count.
    const int rows = argc > 2 ? std::atoi(argv[2]) : 2000;
    return run(customers, rows);
}
