// The notes at full size: 50,000 customer notes, 100,000 job notes and 20,000 object
// notes (counts from the arguments). Prints "name value unit" lines: one note check of a
// screen over all three kinds (`kmemopruef_ms`, the tables already open, as on every
// customer change after the first) and a customer's notes window opened to its editor
// (`notes_window_open_ms`). Goals: the check under 1 ms, the window under 50 ms.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/netfunkt.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "masters/memozeig.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/pickers.h"
#include "state/session.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "tables/notelayouts.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "xb/number.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

template <typename F>
double timed(F f) {
    const SyncsSince syncs;
    const auto t0 = Clock::now();
    f();
    const double took = Ms(Clock::now() - t0).count();
    lastStepSyncs() = syncs.count();
    return took;
}

// `count` notes with keys made by `key`, and the index on `keyField`.
void notesTable(const std::filesystem::path& file, const dbf::Structure& layout, const char* keyField, int count,
                const std::function<std::string(int)>& key) {
    dbf::Table::create(file.string(), layout);
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    a.open(file.string(), "N", dbf::OpenMode::Exclusive);
    for (int n = 1; n <= count; ++n) {
        a.appendBlank();
        a.fieldPut(keyField, xb::Value(key(n)));
        a.fieldPut("PAPER", xb::Value("Notiz " + std::to_string(n)));
    }
    a.createIndex((file.parent_path() / (file.stem().string() + ".ntx")).string(), xb::lower(keyField));
    a.close();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace veq;
    const int customers = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int jobs = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int objects = argc > 3 ? std::atoi(argv[3]) : 20000;
    test::Installation inst;
    ui::headless::Script script;
    const auto stamm = inst.folder("STAMM"), kd = inst.folder("KD");
    g<Folders>().stpfad = "F:\\STAMM\\";
    g<Folders>().kdpfad = "F:\\KD\\";
    notesTable(kd / "kdmemo.dbf", st31(), "PERSNR", customers, [](int n) { return std::to_string(n); });
    notesTable(stamm / "aufmemo.dbf", st40(), "AUFNR", jobs, [](int n) { return xb::str(n % 99999 + 1, 5, 0); });
    notesTable(kd / "obmemo.dbf", obmemostruct(), "OBNR", objects, [](int n) { return std::to_string(n) + "001"; });
    test::makeCatalogueTable(stamm, "PERSDAT", {{{"PERSNR", xb::Value(std::string("4711"))}, {"KURZNAME", xb::Value(std::string("MEIER"))}}});

    Session& s = g<Session>();
    s.faktart = "K";
    s.persnrdf = 4711;
    s.nummerdf = 4711;
    g<FrameState>().obnrex = true;
    g<PickerState>().obnrdf = "001";
    kmemopruef(true);  // opens the tables, as the screen's first check does
    const int rounds = 1000;
    const double checkMs = timed([&] {
                               for (int k = 0; k < rounds; ++k) {
                                   s.persnrdf = 1 + k * 37 % customers;
                                   kmemopruef(true);
                               }
                           }) / rounds;
    const std::uint64_t checkMsSyncs = lastStepSyncs();

    dbf::workspace().select(area::PERSDAT);
    netopen("PERSDAT", "S", 1, 0, g<Folders>().stpfad, {"persdat"});
    script.dialog("H9105").type("persnrsuch", "4711").press("OK");
    double openMs = 0;
    std::uint64_t openSyncs = 0;
    const SyncsSince opening;
    const auto started = Clock::now();
    script.dialog("").check([&](ui::Dialog&) {
        openMs = Ms(Clock::now() - started).count();
        openSyncs = opening.count();
    })
        .press("ABBRECHEN");
    memozeig();

    std::printf("kmemopruef_ms %.3f ms (%s)\n", checkMs, g<FrameState>().mzeigfeld.c_str());
    std::printf("kmemopruef_ms_syncs %llu\n", static_cast<unsigned long long>(checkMsSyncs));
    std::printf("notes_window_open_ms %.1f ms\n", openMs);
    std::printf("notes_window_open_ms_syncs %llu\n", static_cast<unsigned long long>(openSyncs));
    return 0;
}
