// The DATEV export at full size on a new installation: 200,000 bookings in DEBIT over
// 100 months, 2,000 in each (count from the first argument; a small count runs it at
// that size). Prints "name value unit":
// the selection of one month through the date index with its review opened (goal 50 ms),
// the run's selection, posting and booking batch file (goal 1 s), and the booking-off of
// the month's 2,000 rows (goal 1 s).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

static const int kUnbuffered = std::setvbuf(stdout, nullptr, _IONBF, 0);

#include "data/netfunkt.h"
#include "dbf/filelock.h"
#include "dbf/workspace.h"
#include "finance/datevrun.h"
#include "finance/gehaltenebuchungen.h"
#include "finance/uebergabelauf.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "millis.h"
#include "os/filetools.h"
#include "os/path.h"
#include "registration.h"
#include "syncs.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/session.h"
#include "tables/catalogue.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "support/fieldpass.h"

namespace {

// A table of the invoicing folder opened exclusively in `a` to be filled.
void exklusiv(dbf::WorkArea& a, const char* table) {
    using namespace veq;
    a.open(os::native(netpath(table, g<Folders>().faktpfad) + ".DBF"), table, dbf::OpenMode::Exclusive);
}

// The index files of the table in `a`, then the table closed.
void indizieren(dbf::WorkArea& a, const char* table) {
    using namespace veq;
    for (const auto& ix : findTable(table)->indexes)
        a.createIndex(os::native(netpath(indexFileName(ix, ""), g<Folders>().faktpfad) + ".NTX"),
                      std::string(indexKey(ix, KeyOptions{})), false, ix.descending);
    a.close();
}

// DEBIT written exclusively with its index files: `perMonth` bookings in each of the
// months from January 2018 on, each with the receivable its print wrote in FORD.
void fill(int bookings, int perMonth) {
    using namespace veq;
    dbf::Workspace& ws = dbf::workspace();
    ws.closeAll();
    dbf::WorkArea& a = ws.select(250);
    dbf::WorkArea& ford = ws.select(249);
    exklusiv(a, "DEBIT");
    exklusiv(ford, "FORD");
    for (int n = 0; n < bookings; ++n) {
        const int month = n / perMonth;
        const xb::Date day = xb::Date::fromYmd(2018 + month / 12, month % 12 + 1, n % 28 + 1);
        a.appendBlank();
        a.fieldPut("RNR", xb::Value("R" + std::to_string(100000 + n)));
        a.fieldPut("RDAT", xb::Value(day));
        a.fieldPut("PERSNR", xb::Value(std::to_string(n % 500 + 1)));
        a.fieldPut("GEGEN", xb::Value(double(n % 500 + 1), 0));
        a.fieldPut("UMSATZ", xb::Value(n % 7 == 0 ? -119.0 : 10 + n % 300 * 1.19, 2));
        a.fieldPut("USTZ", xb::Value(19.0, 1));
        a.fieldPut("WAEHRUNG", xb::Value(std::string("1")));
        a.fieldPut("ART", xb::Value(std::string(n % 7 == 0 ? "GR" : "AR")));
        a.fieldPut("BTEXT", xb::Value("Kunde " + std::to_string(n % 500 + 1)));
        ford.appendBlank();
        for (const char* f : {"RNR", "RDAT", "PERSNR"}) ford.fieldPut(f, a.fieldGet(f));
        ford.fieldPut("RBETRAG", a.fieldGet("UMSATZ"));
        ford.fieldPut(testsupport::fieldPass(), "OPSUMME", a.fieldGet("UMSATZ"));
        ford.fieldPut("TRNR", a.fieldGet("ART"));
    }
    indizieren(a, "DEBIT");
    indizieren(ford, "FORD");
}

int run(int bookings) {
    using namespace veq;
    // 2,000 bookings a month; a smaller count is one month. The run takes the last
    // whole month: the processing date lies in the month after it.
    const int perMonth = std::max(1, std::min(2000, bookings));
    const int months = std::max(1, bookings / perMonth);
    test::FrameInstallation inst;
    actionTable() = programActions();
    varinit();
    g<Session>().arbdatum = xb::Date::fromYmd(2018 + months / 12, months % 12 + 1, 10);
    fill(bookings, perMonth);
    if (!datopen("S")) return 1;
    ui::headless::Script script;

    UebergabeLauf journal("Übergabe an DATEV");
    if (!journal.gehalten()) return 1;
    DatevRun r(journal);
    script.dialog("H3160").type("lwziel", "C:\\DATEV\\").type("berater", "29098").type("mandant", "55003").press("OK");
    if (!datevParameter(r)) return 1;
    script.dialog("H3161").key(ui::key::Enter);
    const SyncsSince reviewSyncs;
    const double review = millis([&] { datevAuswahl(r); });
    std::printf("datev_review_open %.0f ms (%zu of %d bookings)\n", review, r.auswahl.size(), bookings);
    reviewSyncs.print("datev_review_open");

    DatevRun posting = r;
    posting.auswahl.clear();
    script.dialog("H3161").key(ui::key::Enter);
    const SyncsSince runSyncs;
    const double total = millis([&] {
        datevAuswahl(posting);
        datevBuchen(posting);
        os::writeWholeSharedFileCode(posting.lwziel + "opos.txt", batchFile(posting));
    });
    const std::string run = "datev_run_" + std::to_string(perMonth), off = "datev_bookoff_" + std::to_string(perMonth);
    std::printf("%s %.0f ms (selection by the date index, posting, file)\n", run.c_str(), total);
    runSyncs.print(run.c_str());

    const SyncsSince bookoffSyncs;
    const double bookoff = millis([&] { datevAusbuchen(posting, true); });
    std::printf("%s %.0f ms (%zu rows)\n", off.c_str(), bookoff, posting.gebucht.size());
    bookoffSyncs.print(off.c_str());
    // Each changed row is synced through the table's journal before it is overwritten:
    // the same booking-off without the syncs shows what the disk's syncs cost.
    dbf::setSyncedChanges(false);
    buchungenHalten(dbf::workspace().select(area::DEBIT), posting.gebucht, [](const dbf::WorkArea&) { return true; });
    const SyncsSince unsyncedSyncs;
    const double unsynced = millis([&] { datevAusbuchen(posting, true); });
    dbf::setSyncedChanges(true);
    std::printf("%s_nosync %.0f ms\n", off.c_str(), unsynced);
    unsyncedSyncs.print((off + "_nosync").c_str());
    script.verify();
    return posting.gebucht.size() == static_cast<std::size_t>(perMonth) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int bookings = argc > 1 ? std::atoi(argv[1]) : 200000;
    return run(bookings);
}
