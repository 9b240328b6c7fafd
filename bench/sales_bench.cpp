// The cash sales at full size on a new installation: 100,000 sales over the year 2024
// (count from the first argument), in 4 turnover groups. Prints "name value unit": the
// year's list with every sale to PDF (goal 5 s), the posting of May by day (goal 1 s)
// and a receipt of 200 lines computed and written to PDF (goal 1 s).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

static const int kUnbuffered = std::setvbuf(stdout, nullptr, _IONBF, 0);

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "millis.h"
#include "os/path.h"
#include "registration.h"
#include "syncs.h"
#include "sales/bvbeleg.h"
#include "sales/bvdruck.h"
#include "sales/bvfakt.h"
#include "sales/bvumsatz.h"
#include "state/actions.h"
#include "state/printoptions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/session.h"
#include "tables/neudat.h"
#include "tables/catalogue.h"
#include "ui/headless/script.h"
#include "ui/keys.h"

namespace {

// The turnover table written exclusively with its index files, as a year of sales leaves it.
void fill(int sales) {
    using namespace veq;
    dbf::Workspace& ws = dbf::workspace();
    ws.closeAll();
    const std::string folder = g<Folders>().veqpfad;
    dbf::WorkArea& a = ws.select(250);
    a.open(os::native(netpath("BVUMSATZ", folder) + ".DBF"), "BVUMSATZ", dbf::OpenMode::Exclusive);
    const xb::Date start = xb::Date::fromYmd(2024, 1, 1);
    for (int n = 0; n < sales; ++n) {
        a.appendBlank();
        a.fieldPut("BVNR", xb::Value(double(n + 1), 0));
        a.fieldPut("PERSNR", xb::Value(std::to_string(n % 500 + 1)));
        a.fieldPut("UMSATZ", xb::Value(10 + n % 300 * 1.17, 2));
        a.fieldPut("ART", xb::Value(std::to_string(n % 4 + 1)));
        a.fieldPut("DATUM", xb::Value(start + static_cast<int>(static_cast<long>(n) * 366 / sales)));
    }
    for (const auto& ix : findTable("BVUMSATZ")->indexes)
        a.createIndex(os::native(netpath(indexFileName(ix, ""), folder) + ".NTX"),
                      std::string(indexKey(ix, KeyOptions{})), false, ix.descending);
    a.close();
}

// A receipt of 200 article lines with a second text line each, from its position table
// to the PDF.
double receipt() {
    using namespace veq;
    dbf::workspace().select(area::DOCUMENT);
    neudat("BV", g<Folders>().alpfad, "APOS", "SATZAUF");
    dbf::WorkArea& a = dbf::workspace().area(area::DOCUMENT);
    for (int n = 0; n < 200; ++n) {
        a.appendBlank();
        a.fieldPut("APOS", xb::Value(double(100 + 10 * n), 0));
        a.fieldPut("ARTSCH", xb::Value("ART" + std::to_string(n)));
        a.fieldPut("ARTTEXT1", xb::Value("Artikel " + std::to_string(n)));
        a.fieldPut("ARTTEXT2", xb::Value(std::string("zweite Zeile")));
        a.fieldPut("MENGE", xb::Value(1.0 + n % 7, 2));
        a.fieldPut("ME", xb::Value(std::string("St")));
        a.fieldPut("BPREIS", xb::Value(1.25 * (n % 40), 2));
        a.fieldPut("LOHN", xb::Value(0.5, 2));
    }
    a.commit();
    BvKopf k;
    k.bvnr = "1";
    k.bvdatum = g<Session>().arbdatum;
    g<PrintOptions>().ctarget = "BV1";
    return millis([&] {
        const BvBeleg b = bvBeleg(dbf::workspace().area(area::DOCUMENT), true, 19);
        if (!bvVorbereiten(k) || !bv1(b)) std::fprintf(stderr, "the receipt was not put out\n");
    });
}

int run(int sales) {
    using namespace veq;
    test::FrameInstallation inst;
    actionTable() = programActions();
    varinit();
    g<Session>().arbdatum = xb::Date::fromYmd(2024, 12, 31);
    fill(sales);
    if (!datopen("S")) return 1;
    ui::headless::Script script;

    script.dialog("H2700").type("umsdat1", "01.01.24").type("umsdat2", "31.12.24").type("einsum", "J").press("OK");
    script.message("H9001");
    script.preview("BV-Umsatz").close();
    const SyncsSince listSyncs;
    const double list = millis([] { bvumsatz(); });
    std::printf("bvumsatz_year_pdf %.0f ms (%d sales)\n", list, sales);
    listSyncs.print("bvumsatz_year_pdf");

    script.dialog("H3170").type("bvmonat", "05").type("bvjahr", "24").type("einsum", "J").press("OK");
    for (int d = 0; d < 31; ++d) script.message("H3171");
    const SyncsSince monthSyncs;
    const double month = millis([] { bvfakt(); });
    std::printf("bvfakt_month %.0f ms (May by day)\n", month);
    monthSyncs.print("bvfakt_month");

    script.message("H9001");
    script.preview("BV1").close();
    const SyncsSince receiptSyncs;
    std::printf("bv_receipt_200 %.0f ms (200 lines to PDF)\n", receipt());
    receiptSyncs.print("bv_receipt_200");
    if (!script.done()) std::fprintf(stderr, "%s\n", script.transcript().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc > 1 ? std::atoi(argv[1]) : 100000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
