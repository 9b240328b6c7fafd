// The evaluations at full size on a new installation: 200,000 bookings and 200,000
// receivables of one year for 5,000 customers. Prints "name value unit": the turnover of
// the year on screen (goal 200 ms), the invoice number list of 2,000 bookings to PDF
// (2 s) and the receivables overview of 20,000 lines to PDF (10 s).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

// Fills customers, bookings and receivables into a new installation, then runs three evaluations
// against them and times each. run does all the work; main only passes the count and turns an
// exception into exit code 1. The answers to an evaluation's dialogs are queued before it is
// called, and its sync count is copied right after it, before the next step overwrites it. The
// exit code is 0 only if the script was used up. The initialiser here runs at start-up, because
// buffering has to be set before anything is written to stdout.
static const int kUnbuffered = std::setvbuf(stdout, nullptr, _IONBF, 0);

#include "catalogue_table.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "finance/turnover.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "millis.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/document.h"
#include "state/session.h"
#include "tables/catalogue.h"
#include "ui/headless/script.h"
#include "xb/text.h"
#include "support/fieldpass.h"

int run(int count) {
    using namespace veq;
    const int customers = 5000;
    test::FrameInstallation inst;
    actionTable() = programActions();
    varinit();
    const int year = 2026;
    g<Session>().arbdatum = xb::Date::fromYmd(year, 12, 31);
    g<DocumentContext>().wnr0 = "H1090";
    g<DocumentContext>().wnr1 = "H1091";
    // The dates spread evenly from here: with 200,000 documents, number 547 still falls on 1
    // January, 548 on the 2nd, and the last, 199,999 * 365 / 200,000 = 364 days on, on 31
    // December.
    const xb::Date first = xb::Date::fromYmd(year, 1, 1);
    // The n-th document of the year, dated in order over its 365 days.
    auto day = [&](int n) { return first + static_cast<int>(static_cast<long>(n) * 365 / count); };
    bench::fillCatalogueTable("PERSDAT", customers, [](dbf::WorkArea& a, int n) {
        a.fieldPut("PERSNR", xb::Value(std::to_string(n + 1)));
        a.fieldPut("KURZNAME", xb::Value("KUNDE" + std::to_string(n + 1)));
    });
    // Booking n and receivable n below share number, customer, date and amount, so the two tables
    // fit together. With the default count each customer gets 40 of each.
    bench::fillCatalogueTable("DEBIT", count, [&](dbf::WorkArea& a, int n) {
        a.fieldPut("RNR", xb::Value(std::to_string(100000 + n)));
        a.fieldPut("PERSNR", xb::Value(std::to_string(1 + n % customers)));
        a.fieldPut("GEGEN", xb::Value(99999.0, 0));
        a.fieldPut("UMSATZ", xb::Value(119.0 + n % 900, 2));
        // Every fifth booking has the rate 7. As every tenth is a TR, all TR bookings fall among
        // these.
        a.fieldPut("USTZ", xb::Value(n % 5 == 0 ? 7.0 : 19.0, 1));
        a.fieldPut("ART", xb::Value(n % 10 == 0 ? "TR" : "AR"));
        a.fieldPut("RDAT", xb::Value(day(n)));
        // Stays at five digits, 10000 to 99999, and repeats after 90,000 bookings.
        a.fieldPut("VORGANG", xb::Value(std::to_string(10000 + n % 90000)));
    });
    bench::fillCatalogueTable("FORD", count, [&](dbf::WorkArea& a, int n) {
        a.fieldPut("RNR", xb::Value(std::to_string(100000 + n)));
        a.fieldPut("PERSNR", xb::Value(std::to_string(1 + n % customers)));
        a.fieldPut("FA", xb::Value("KUNDE" + std::to_string(1 + n % customers)));
        a.fieldPut("RBETRAG", xb::Value(119.0 + n % 900, 2));
        // Every third receivable has 0 here, the others their full RBETRAG. Unlike the other
        // fields, this one is written with a field pass.
        a.fieldPut(testsupport::fieldPass(), "OPSUMME", xb::Value(n % 3 == 0 ? 0.0 : 119.0 + n % 900, 2));
        a.fieldPut("USTZ", xb::Value(19.0, 1));
        a.fieldPut("TRNR", xb::Value("AR"));
        a.fieldPut("RDAT", xb::Value(day(n)));
    });
    if (!datopen("S")) return 1;
    ui::headless::Script script;

    // The same two windows that wnr0 and wnr1 name above.
    script.dialog("H1090").press("OK");
    script.dialog("H1091").press("OK");
    const double year_ms = millis([] { mumsatz(); });
    const std::uint64_t year_msSyncs = lastStepSyncs();
    std::printf("mumsatz_year %.0f ms (%d bookings of one year)\n", year_ms, count);
    std::printf("mumsatz_year_syncs %llu\n", static_cast<unsigned long long>(year_msSyncs));
    // The next evaluation starts with no table open, so its time includes opening what it needs.
    dbf::workspace().closeAll();

    // 2,000 bookings: the days that hold them.
    const int days = 2000 * 365 / count + 1;
    // For 200,000 bookings days is 730,000 / 200,000 + 1 = 4, so the list ends on 4 January and
    // holds 2,192 bookings. The 1 added makes up for the division rounding down.
    const xb::Date to = first + days - 1;
    script.dialog("H2981").press("OK");
    script.dialog("H2981").type("edatum", xb::dtoc(to, false)).type("sort", "D").press("OK");
    script.message("H9001");
    script.preview().close();
    const double list = millis([] { rnrliste(); });
    const std::uint64_t listSyncs = lastStepSyncs();
    std::printf("rnrliste_2000_pdf %.0f ms (%d days of %d bookings)\n", list, days, count);
    std::printf("rnrliste_2000_pdf_syncs %llu\n", static_cast<unsigned long long>(listSyncs));
    dbf::workspace().closeAll();

    // Rounded down here: 7,300,000 / 200,000 = 36 days, 1 January to 5 February, which hold 19,727
    // receivables.
    const int overviewDays = 20000 * 365 / count;
    script.dialog("H2850").type("dfeld1", xb::dtoc(first, false))
        .type("dfeld2", xb::dtoc(first + overviewDays - 1, false)).type("auswahl", "D").press("OK");
    script.message("H9001");
    script.preview().close();
    const double overview = millis([] { rechueb(); });
    const std::uint64_t overviewSyncs = lastStepSyncs();
    std::printf("rechueb_20000_pdf %.0f ms (%d days of %d receivables)\n", overview, overviewDays, count);
    std::printf("rechueb_20000_pdf_syncs %llu\n", static_cast<unsigned long long>(overviewSyncs));
    // Answers left over mean an evaluation did not take the expected path. The transcript goes to
    // stderr, which keeps stdout to the figures.
    if (!script.done()) std::fprintf(stderr, "%s\n", script.transcript().c_str());
    return script.done() ? 0 : 1;
}

int main(int argc, char** argv) {
    try {
        return run(argc > 1 ? std::atoi(argv[1]) : 200000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
