// addresses_bench [CUSTOMERS]: the address services over CUSTOMERS customers (50,000
// when not given): the customers' word file and a full-text scan of 4,999 hits into
// PTEMP, 10,000 postcodes sought by town, and the serial letters' address table with a
// turnover filter, once over 4 bookings a customer and once over 2 jobs a customer
// without bookings, and its re-sort by postcode. Prints "name value unit".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dbf/workspace.h"
#include "masters/adressbank.h"
#include "masters/personwords.h"
#include "masters/postcodebrowse.h"
#include "masters/postcodes.h"
#include "masters/serbrief.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/session.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "xb/number.h"
#include "syncs.h"

using namespace veq;

namespace {

double seconds(const std::chrono::steady_clock::time_point& from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// One pass into an emptied table; answers its records and prints its time.
std::uint32_t timedPass(const char* name, SerbriefVars v) {
    // v is a copy, so this answer stays out of the caller's v; the resortAdressbank call in main
    // does not see it.
    v.adressdel = "J";
    const auto start = std::chrono::steady_clock::now();
    restartStepSyncs();
    // Opening the address table counts towards the time. If either call fails, no time is printed
    // and main shows the 0 as 0 records, without ending the run.
    if (!openAdressbank(v, true, "H3900") || !serbriefPass(v)) return 0;
    std::printf("%s %.3f s\n", name, seconds(start));
    stepSyncs().print(name);
    return dbf::workspace().area(area::SERIAL_ADDRESSES).recCount();
}

}  // namespace

int main(int argc, char** argv) {
    const int customers = argc > 1 ? std::atoi(argv[1]) : 50000;
    test::Installation inst;
    g<Folders>().stpfad = inst.driveFolder("STAMM");
    g<Folders>().faktpfad = inst.driveFolder("FAKT");
    g<Folders>().localpfad = inst.driveFolder("LOCAL");
    g<Folders>().vorlagenpfad = inst.driveFolder("VORL");
    g<Session>().arbdatum = xb::Date::fromYmd(2024, 6, 1);
    g<Network>().netdf = 0;

    std::vector<test::Row> persons, bookings, jobs, postcodes;
    // The codes run from 00009 to 90000 in steps of 9. 7919 shares no factor with 10000, so the
    // towns come out of order but without repeats: i = 1 gives Ort 7919, i = 2 gives Ort 5838.
    for (int i = 1; i <= 10000; ++i)
        postcodes.push_back({{"PLZ", xb::strzero(i * 9.0, 5)}, {"ORT", "Ort " + std::to_string(i * 7919LL % 10000)}});
    for (int i = 1; i <= customers; ++i) {
        const std::string nr = xb::str(i, 5, 0);
        // One customer in ten lives in Dresden: the scan's hits, past its limit.
        const std::string town = i % 10 == 0 ? "Dresden" : "Musterstadt";
        // The LL factors keep the products out of int, since 50,000 * 104729 is about 5.2 billion.
        // Customer 1 gets postcode 04730, which is 104729 % 99999 filled up to five digits.
        persons.push_back({{"PERSNR", nr}, {"KURZNAME", "KUNDE" + std::to_string(i)},
                           {"ADR1", "Kunde Nummer " + std::to_string(i * 7919LL % customers)},
                           {"PLZ", xb::strzero(static_cast<double>((i * 104729LL) % 99999), 5)}, {"ORT", town}});
        // The years run 2022, 2023, 2024 and 2022 again. Customer 1 turns over 100, 200, 300 and
        // 400; customer 5 has 500, 600, 0 and 100, so the yearly sums differ from customer to
        // customer.
        for (int k = 0; k < 4; ++k)
            bookings.push_back({{"PERSNR", nr}, {"GEGEN", xb::Value(99999.0, 0)},
                                {"UMSATZ", xb::Value(100.0 * ((i + k) % 7), 2)},
                                {"RDAT", xb::Value(xb::Date::fromYmd(2022 + k % 3, 3, 1))}});
        // Job numbers stay within 1 to 99999. Customer 1 has jobs 1 and 2; with 50,000 customers
        // the very last job wraps round to number 1 again. Customer 1's turnover is 300 in 2023
        // and 600 in 2024.
        for (int k = 0; k < 2; ++k)
            jobs.push_back({{"VORGANG", xb::Value(1.0 + (2 * (i - 1) + k) % 99999, 0)}, {"PERSNR", nr},
                            {"UMSATZ", xb::Value(300.0 * ((i + k) % 5), 2)},
                            {"DATUM", xb::Value(xb::Date::fromYmd(2023 + k, 5, 1))}});
    }
    test::makeCatalogueTable(inst.folder("STAMM"), "PERSDAT", persons);
    test::makeCatalogueTable(inst.folder("STAMM"), "VORDAT", jobs);
    test::makeCatalogueTable(inst.folder("FAKT"), "DEBIT", bookings);
    test::makeCatalogueTable(inst.folder("STAMM"), "PLZ", postcodes);
    dbf::Workspace& ws = dbf::workspace();

    auto start = std::chrono::steady_clock::now();
    restartStepSyncs();
    // The word file is built from the customers just written and has to stand before the full-text
    // scan below.
    if (!pschreibe("K")) return 1;
    std::printf("word_file_customers %.3f s\n", seconds(start));
    stepSyncs().print("word_file_customers");
    start = std::chrono::steady_clock::now();
    restartStepSyncs();
    // The word is given in small letters while the table holds Dresden. The default 50,000
    // customers include 5,000 there, one more than the scan takes; with 1,000 customers there are
    // only 100 to find.
    const std::uint32_t hits = pvolltext("K", "dresden", "");
    std::printf("scan_into_ptemp %.1f ms (%u hits)\n", seconds(start) * 1000, hits);
    stepSyncs().print("scan_into_ptemp");

    if (!postcodeTable()) return 1;
    ws.select(area::PLZ);
    constexpr int kSeeks = 100;
    start = std::chrono::steady_clock::now();
    restartStepSyncs();
    // Each pass sets the town order again, seeks and reads on by up to 30 rows, stopping at the
    // end of the table. The towns are spread over the table: n = 1 seeks ORT 97, n = 2 seeks ORT
    // 194.
    for (int n = 0; n < kSeeks; ++n) {
        plzsort(2);
        dbf::WorkArea& plz = ws.area(area::PLZ);
        plz.seek(xb::Value("ORT " + std::to_string(n * 97 % 10000)), true);
        for (int row = 0; row < 30 && !plz.eof(); ++row) plz.skip(1);  // a browse page
    }
    // The time is the mean of one pass, while the sync count printed next covers all 100 passes.
    std::printf("postcodes_sought_by_town %.2f ms\n", seconds(start) * 1000 / kSeeks);
    stepSyncs().print("postcodes_sought_by_town");

    ws.area(area::PERSDAT).open((inst.folder("STAMM") / "persdat.dbf").string(), "PERSDAT");
    ws.area(area::PERSDAT).addIndex((inst.folder("STAMM") / "persdat.ntx").string());
    ws.area(area::VORDAT).open((inst.folder("STAMM") / "vordat.dbf").string(), "VORDAT");
    for (const char* ix : {"vordat", "vordata", "vordatp", "vordatd", "vordatk"})
        ws.area(area::VORDAT).addIndex((inst.folder("STAMM") / (std::string(ix) + ".ntx")).string());

    SerbriefVars v;
    v.mumsatz = 500;
    v.ujahr = 2023;
    v.ufolg = "J";
    // The number in the name is fixed text, 4 bookings for each of 50,000 customers; another
    // argument changes the load but not the name.
    const std::uint32_t booked = timedPass("serbrief_pass_200000_bookings", v);

    // The sort set here stays in v, so the pass over the jobs further down also runs with P,
    // unlike the pass over the bookings.
    v.sort = "P";
    start = std::chrono::steady_clock::now();
    restartStepSyncs();
    if (!resortAdressbank(v, "H3900")) return 1;
    std::printf("serbrief_resort_by_postcode %.3f s\n", seconds(start));
    stepSyncs().print("serbrief_resort_by_postcode");
    std::printf("serbrief_addresses_booked %u records\n", booked);

    // The second pass has to do without bookings, so the table is closed first and its file then
    // removed; what it finds comes from the two jobs a customer.
    ws.area(area::DEBIT).close();
    std::filesystem::remove(inst.folder("FAKT") / "debit.dbf");
    const std::uint32_t fromJobs = timedPass("serbrief_pass_100000_jobs", v);
    std::printf("serbrief_addresses_from_jobs %u records\n", fromJobs);
    return 0;
}
