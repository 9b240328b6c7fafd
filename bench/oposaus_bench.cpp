// The older open-items hand-over at full size on a new installation: 200,000 bookings in
// DEBIT of which 5,000 are not booked out yet, their receivables in FORD. Prints "name value unit": the selection,
// the review, the marks, opos.txt in the root of drive C: and the list (goal 1 s).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

static const int kUnbuffered = std::setvbuf(stdout, nullptr, _IONBF, 0);

#include "catalogue_table.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "finance/datevrun.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "registration.h"
#include "syncs.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/session.h"
#include "tables/catalogue.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "support/fieldpass.h"

namespace {

using Clock = std::chrono::steady_clock;

int run(int bookings, int open) {
    using namespace veq;
    test::FrameInstallation inst;
    actionTable() = programActions();
    varinit();
    g<Session>().arbdatum = xb::Date::fromYmd(2022, 4, 10);
    dbf::workspace().closeAll();
    bench::fillCatalogueTable("PERSDAT", 1000, [](dbf::WorkArea& a, int n) {
        a.fieldPut("PERSNR", xb::Value(std::to_string(n + 1)));
        a.fieldPut("KURZNAME", xb::Value("KUNDE" + std::to_string(n + 1)));
    });
    const int step = bookings / open;
    bench::fillCatalogueTable("DEBIT", bookings, [step](dbf::WorkArea& a, int n) {
        a.fieldPut("RNR", xb::Value(std::to_string(100000 + n)));
        a.fieldPut("RDAT", xb::Value(xb::Date::fromYmd(2022, 3, 1) + n % 28));
        a.fieldPut("PERSNR", xb::Value(std::to_string(n % 1000 + 1)));
        a.fieldPut("GEGEN", xb::Value(static_cast<double>(n % 1000 + 1), 0));
        a.fieldPut("UMSATZ", xb::Value(100.0 + n % 900, 2));
        a.fieldPut("USTZ", xb::Value(19.0, 1));
        a.fieldPut("WAEHRUNG", xb::Value(std::string("1")));
        a.fieldPut(testsupport::fieldPass(), "ERL", xb::Value(std::string(n % step == 0 ? " " : "J")));
    });
    // Each open booking's receivable stands in FORD, as the print left it: none waits.
    bench::fillCatalogueTable("FORD", open, [step](dbf::WorkArea& a, int n) {
        a.fieldPut("RNR", xb::Value(std::to_string(100000 + n * step)));
        a.fieldPut("PERSNR", xb::Value(std::to_string(n * step % 1000 + 1)));
        a.fieldPut("RBETRAG", xb::Value(100.0 + n * step % 900, 2));
        a.fieldPut(testsupport::fieldPass(), "OPSUMME", xb::Value(100.0 + n * step % 900, 2));
    });
    if (!datopen("S")) return 1;
    ui::headless::Script script;
    script.dialog("H3160").type("lwziel", "C").press("OK");
    script.dialog("H3161").key(ui::key::Enter);
    script.message("H3162");
    script.message("H9001");
    script.preview().close();
    script.message("H3164");
    script.dialog("H3163").type("stamja", "N").press("OK");
    script.dialog("H3165").type("ausbuch", "N").press("OK");
    const SyncsSince syncs;
    const auto t0 = Clock::now();
    callAction("oposaus");
    const auto t1 = Clock::now();
    script.verify();
    const std::string name = "oposaus_" + std::to_string(open) + "_of_" + std::to_string(bookings);
    std::printf("%s %.0f ms (selection, review, marks, opos.txt, the list)\n", name.c_str(),
                std::chrono::duration<double, std::milli>(t1 - t0).count());
    syncs.print(name.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int bookings = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int open = argc > 2 ? std::atoi(argv[2]) : 5000;
    return run(bookings, open);
}
