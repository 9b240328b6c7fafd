// The capture of material orders at full size: an order table of 200,000 lines (4,000
// orders of 50 lines). Prints "name value unit": the table opened for a capture with
// nothing to rebuild (goal 100 ms), the window over one order through its order-number
// index (goal 50 ms), the removal of an order's 200 marked lines (goal 20 ms), and the
// first start in a new year, its file and three indexes made (goal 50 ms).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

// Builds an order table with its indexes, then times the program's order capture on it: opening,
// the window over one order, the removal of marked lines and the start in a new year.
// bestelltabelle() writes the table in a workspace of its own, and the program's functions then
// open it in the shared one. The first three steps work on that open table and on the order number
// in OrderCapture, so they depend on their order; the last starts after the table is closed.
static const int kUnbuffered = std::setvbuf(stdout, nullptr, _IONBF, 0);

#include "data/netfunkt.h"
#include "dbf/table.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "millis.h"
#include "os/path.h"
#include "purchasing/bestell3n.h"
#include "purchasing/bestelln.h"
#include "purchasing/erfassung.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/ordercapture.h"
#include "state/session.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/number.h"
#include "xb/text.h"

namespace {

// 4,000 * 50 = 200,000 lines; the extra order for the removal adds 400, which makes 200,400
// records.
constexpr int kOrders = 4000, kLines = 50;

// Six digits for each order used here, so the numbers sort as text in numeric order: order 3210 is
// B103210.
std::string nummer(int o) { return "B" + std::to_string(100000 + o); }

// The order table of the data folder with its two order-number indexes, closed.
void bestelltabelle() {
    using namespace veq;
    const std::string file = os::native(g<Folders>().veqpfad + "BESTELL.DBF");
    dbf::Workspace w;
    dbf::WorkArea& z = w.select(1);
    dbf::Table::create(file, veq28(40));
    z.open(file, "BESTZEIL", dbf::OpenMode::Exclusive);
    {
        // The change ends with this block, before the indexes are built over the finished records.
        const dbf::TableChange change(z);
        // Positions are looked up once, not by name for each of the 200,400 records.
        const int fBest = z.fieldPos("BESTNR"), fApos = z.fieldPos("APOS"), fStr = z.fieldPos("APOSSTR"),
                  fArt = z.fieldPos("ARTSCH"), fMenge = z.fieldPos("MENGE"), fLkz = z.fieldPos("LKZ"),
                  fM = z.fieldPos("M");
        auto zeile = [&](int o, int l, bool markiert) {
            z.appendBlank();
            z.fieldPut(fBest, xb::Value(nummer(o)));
            z.fieldPut(fApos, xb::Value(l * 100.0, 0));
            // Right-aligned to six characters because the index compares text: "   300" sorts
            // before "  1000", while "1000" without padding would come before "300".
            z.fieldPut(fStr, xb::Value(xb::str(l * 100.0, 6, 0)));
            // Runs on across the orders without repeats: order 0 starts with A1, order 3999 ends
            // with A200000, the extra order ends with A200400.
            z.fieldPut(fArt, xb::Value("A" + std::to_string(o * kLines + l)));
            z.fieldPut(fMenge, xb::Value(1.0, 2));
            z.fieldPut(fLkz, xb::Value(std::string("GR")));
            z.fieldPut(fM, xb::Value(std::string(markiert ? "*" : " ")));
        };
        for (int o = 0; o < kOrders; ++o)
            for (int l = 1; l <= kLines; ++l) zeile(o, l, false);
        // One more order of 400 lines, every other one marked.
        for (int l = 1; l <= 400; ++l) zeile(kOrders, l, l % 2 == 0);
    }
    z.createIndex(os::native(g<Folders>().veqpfad + "BESTELL1.NTX"), "bestnr+aposstr");
    z.createIndex(os::native(g<Folders>().veqpfad + "BESTELL2.NTX"), "lkz+bestnr+aposstr");
}

int run() {
    using namespace veq;
    test::FrameInstallation inst;
    actionTable() = programActions();
    varinit();
    if (!datopen("S")) return 1;
    ui::headless::Script script;
    bestelltabelle();

    bool offen = false;
    const double open = millis([&] { offen = bestelltabelleOeffnen(); });
    const std::uint64_t openSyncs = lastStepSyncs();
    std::printf("capture_open_200000 %.1f ms (%s)\n", open, offen ? "open" : "refused");
    std::printf("capture_open_200000_syncs %llu\n", static_cast<unsigned long long>(openSyncs));
    // The next steps work on the table opened here, so a refusal ends the run.
    if (!offen) return 1;

    Erfassungskontext e;
    // The same code that every line carries in LKZ.
    e.k.lieferer = "GR";
    g<OrderCapture>().bestnrdf = xb::padr(nummer(3210), 15);
    // Esc leaves the window as soon as it is shown, so the figure covers the filter and the
    // opening.
    script.dialog("Bestellerfassung").key(ui::key::Esc);
    const double fenster = millis([&] {
        erfassungsfilter(e);
        bestellerfassung(e);
    });
    const std::uint64_t fensterSyncs = lastStepSyncs();
    std::printf("capture_window_50_of_200000 %.1f ms\n", fenster);
    std::printf("capture_window_50_of_200000_syncs %llu\n", static_cast<unsigned long long>(fensterSyncs));

    // Changes to the extra order with its 200 marked lines. The filter is set outside millis(), so
    // that the removal alone is timed.
    g<OrderCapture>().bestnrdf = xb::padr(nummer(kOrders), 15);
    erfassungsfilter(e);
    dbf::WorkArea& z = dbf::workspace().area(area::ORDER_LINES);
    bool entfernt = false;
    const double weg = millis([&] { entfernt = markierteEntfernen(z); });
    const std::uint64_t wegSyncs = lastStepSyncs();
    std::printf("capture_remove_marked_200 %.2f ms (%s)\n", weg, entfernt ? "removed" : "refused");
    std::printf("capture_remove_marked_200_syncs %llu\n", static_cast<unsigned long long>(wegSyncs));
    z.close();

    script.dialog("H1900").key(ui::key::Esc);
    // The date is passed in as a function, so the year doesn't depend on the clock. The
    // installation is new on each run, so the file for 2031 has to be made each time.
    const double jahr = millis([] { bestell3([] { return xb::Date::fromYmd(2031, 1, 2); }); });
    const std::uint64_t jahrSyncs = lastStepSyncs();
    std::printf("yearfile_first_start %.1f ms (the year file and its indexes made, the entry dialog shown)\n", jahr);
    std::printf("yearfile_first_start_syncs %llu\n", static_cast<unsigned long long>(jahrSyncs));
    if (!script.done()) std::fprintf(stderr, "%s\n", script.transcript().c_str());
    return 0;
}

}  // namespace

int main() {
    try {
        // Catching here makes sure that the stack unwinds and the installation in run() is
        // destroyed; with an uncaught exception C++ doesn't guarantee that.
        return run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
