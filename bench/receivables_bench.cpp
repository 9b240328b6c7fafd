// The receivables at full size on a new installation: 200,000 receivables of 50,000
// customers, one customer with 500 of them, 5,000 debtor accounts. Prints "name value
// unit": the open-invoice picker at an exact number, at a number between two and on a
// short-name prefix (goal 50 ms each), the statement of 500 items to PDF (1 s), the
// count of the customers carrying an account (100 ms) and the list of the accounts to
// PDF (3 s).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

// Fills customer, receivable and account tables with values computed from the record number, then
// drives the real search, statement, check and list routines through a headless script. Answers to
// dialogs are queued on the script before the call that consumes them, so the queue order must
// match the order in which the dialogs appear. Each timing is followed at once by a read of its
// sync count, and both are printed. The exit status is 1 if setup fails, an exception arrives or
// the script is not done at the end.
static const int kUnbuffered = std::setvbuf(stdout, nullptr, _IONBF, 0);

#include "catalogue_table.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "finance/debtoraccounts.h"
#include "finance/dunning.h"
#include "finance/dunningtables.h"
#include "finance/rnrsuche.h"
#include "frame/frame_support.h"
#include "frame/install.h"
#include "frame/varinit.h"
#include "millis.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "tables/catalogue.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"
#include "support/fieldpass.h"

namespace {

// Writes the number in base 26 with the lowest digit first, after a leading K. Five digits cover
// far more than 50,000 customers, so no two share a name; 4711 gives digits 5, 25, 6, 0, 0 and so
// KFZGAA.
std::string shortName(int customer) {
    std::string s = "K";
    for (int n = customer; s.size() < 6; n /= 26) s += static_cast<char>('A' + n % 26);
    return s;
}

}  // namespace

int run(int receivables) {
    using namespace veq;
    const int customers = 50000;
    std::printf("# receivables_bench at %d receivables of %d customers, one of them with 500\n", receivables, customers);
    test::FrameInstallation inst;
    actionTable() = programActions();
    varinit();
    makeTable(*findTable("DEBKR"));
    // Read once, so that all receivables are dated from the same day even if the fill runs past
    // midnight.
    const xb::Date today = xb::Date::today();
    bench::fillCatalogueTable("PERSDAT", customers, [](dbf::WorkArea& a, int n) {
        a.fieldPut("PERSNR", xb::Value(std::to_string(n + 1)));
        a.fieldPut("KURZNAME", xb::Value(shortName(n)));
        a.fieldPut("ADR1", xb::Value("Kunde " + std::to_string(n + 1)));
        // Ten customers share each account number from 10000 to 14999, which fixes the result of
        // the account check below.
        a.fieldPut("DEBKTO", xb::Value(std::to_string(10000 + n % 5000)));
        a.fieldPut("FALLZEIT", xb::Value(30.0, 0));
    });
    // Customer 1 has 500 receivables; the rest are spread over the others.
    bench::fillCatalogueTable("FORD", receivables, [&](dbf::WorkArea& a, int n) {
        // The modulus is one less than the customer count and 1 is added, so later records land on
        // customers 1 to 49999 and never on 0, which keeps exactly its 500. This needs a
        // receivables count of at least 500.
        const int customer = n < 500 ? 0 : 1 + n % (customers - 1);
        a.fieldPut("RNR", xb::Value(std::to_string(100000 + n)));
        a.fieldPut("PERSNR", xb::Value(std::to_string(customer + 1)));
        a.fieldPut("FA", xb::Value(shortName(customer)));
        a.fieldPut("RBETRAG", xb::Value(100.0 + n % 900, 2));
        // Every third receivable has nothing open; the others are open at their full amount.
        a.fieldPut(testsupport::fieldPass(), "OPSUMME", xb::Value(n % 3 == 0 ? 0.0 : 100.0 + n % 900, 2));
        // Invoice dates run from 60 days ago to yesterday and due dates lie 30 days later, so half
        // of each block of 60 is already past due.
        a.fieldPut("RDAT", xb::Value(today - 60 + n % 60));
        a.fieldPut("FALLDAT", xb::Value(today - 30 + n % 60));
        a.fieldPut("TRNR", xb::Value("AR"));
    });
    bench::fillCatalogueTable("DEBKR", 5000, [](dbf::WorkArea& a, int n) {
        // 7919 shares no factor with 5000, so the numbers 10000 to 14999 each occur once but out
        // of order: record 1 gets 12919.
        a.fieldPut("KONTO", xb::Value(std::to_string(10000 + (n * 7919) % 5000)));
        a.fieldPut("KTOBEZ", xb::Value("Sammelkonto " + std::to_string(n)));
    });
    if (!datopen("S")) return 1;
    ui::headless::Script script;
    if (!openReceivables()) return 1;

    DunningEntry exact, between, name;
    exact.m_rnr = xb::padr(std::to_string(100000 + receivables / 2 + 1), 16);
    // The appended digit makes a text that sorts between two neighbours: with 200,000 receivables,
    // 2000005 falls between 200000 and 200001 and matches neither.
    between.m_rnr = xb::padr(std::to_string(100000 + receivables / 2) + "5", 16);
    // The prefix KFZG goes into the same member as a number would. It fits customers 4711, 22287
    // and 39863, as names repeat their first three digits every 17,576.
    name.m_rnr = xb::padr(shortName(4711).substr(0, 4), 16);
    const double tExact = millis([&] { rnrsuche(exact); });
    const std::uint64_t tExactSyncs = lastStepSyncs();
    script.dialog("Bearbeitung des gewünschten Auftrags").key(ui::key::Enter);
    const double tBetween = millis([&] { rnrsuche(between); });
    const std::uint64_t tBetweenSyncs = lastStepSyncs();
    script.dialog("Bearbeitung des gewünschten Auftrags").key(ui::key::Enter);
    const double tName = millis([&] { rnrsuche(name); });
    const std::uint64_t tNameSyncs = lastStepSyncs();
    DunningEntry sorted;
    sorted.m_rnr = xb::padr(std::to_string(100000 + receivables / 3) + "5", 16);
    // Both function keys are pressed before Enter, so this time includes the re-sorting as well as
    // the opening.
    script.dialog("Bearbeitung des gewünschten Auftrags").key(ui::key::fn(4)).key(ui::key::fn(2)).key(ui::key::Enter);
    const double tSorted = millis([&] { rnrsuche(sorted); });
    const std::uint64_t tSortedSyncs = lastStepSyncs();
    // The headline figure is the slowest of the four searches; the brackets show each one.
    std::printf("rnrsuche_open_seek_ms %.1f ms (exact %.1f, by number %.1f, short name %.1f, re-sorted by due date "
                "and short name %.1f; %d receivables)\n",
                std::max({tExact, tBetween, tName, tSorted}), tExact, tBetween, tName, tSorted, receivables);
    // This maximum is taken separately, so it may belong to a different search than the slowest
    // time.
    std::printf("rnrsuche_open_seek_ms_syncs %llu\n", static_cast<unsigned long long>(std::max({tExactSyncs, tBetweenSyncs, tNameSyncs, tSortedSyncs})));

    script.dialog("H2970").type("persnrsuch", "1").key(ui::key::Tab).type("fallop", "N").press("OK");
    script.message("H9001");
    script.preview().close();
    script.dialog("H2971").type("antwort", "N").key(ui::key::Enter);
    const double statement = millis([] { kauszug(); });
    const std::uint64_t statementSyncs = lastStepSyncs();
    std::printf("kauszug_500_pdf_ms %.0f ms (500 receivables of one customer)\n", statement);
    std::printf("kauszug_500_pdf_ms_syncs %llu\n", static_cast<unsigned long long>(statementSyncs));

    long carriers = 0;
    // Account 12345 belongs to the customers whose index leaves 2345 modulo 5000, so 10 carriers
    // are expected.
    const double check = millis([&] { carriers = customersWithAccount("12345"); });
    const std::uint64_t checkSyncs = lastStepSyncs();
    std::printf("debdel_check_50000_ms %.1f ms (%ld of %d customers carry the account)\n", check, carriers, customers);
    std::printf("debdel_check_50000_ms_syncs %llu\n", static_cast<unsigned long long>(checkSyncs));

    script.message("H9001");
    script.preview("Debitorenkonten").close();
    const double list = millis([] { debdru([] { return false; }); });
    const std::uint64_t listSyncs = lastStepSyncs();
    std::printf("debdru_5000_pdf_ms %.0f ms (5000 accounts)\n", list);
    std::printf("debdru_5000_pdf_ms_syncs %llu\n", static_cast<unsigned long long>(listSyncs));
    if (!script.done()) std::fprintf(stderr, "%s\n", script.transcript().c_str());
    return script.done() ? 0 : 1;
}

// A failure unwinds through run(), so the installation's folder is removed.
int main(int argc, char** argv) {
    try {
        // The argument changes only the number of receivables; customers and accounts stay fixed.
        // Text that is not a number becomes 0 through atoi.
        return run(argc > 1 ? std::atoi(argv[1]) : 200000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
