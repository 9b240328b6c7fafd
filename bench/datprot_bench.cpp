// The import protocol printed to PDF: one run of 10,000 lines (its three header lines and
// the deleted articles of a large correction file). Prints `datprot_print_10000 ms`.
#include <chrono>
#include <cstdio>
#include <string>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "exchange/datprot.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "ui/headless/script.h"
#include "syncs.h"

// Fills the DATPROT table with 10,000 lines and times one scripted call of datprot() that prints
// them. The work area is closed after datopen() and opened anew through netopen() for the filling,
// then closed again so that datprot() doesn't find it held from here. Script, clock and sync count
// are set up in that order just before the call. A script that isn't used up ends the run without
// a figure.
int run() {
    using namespace veq;
    test::FrameInstallation inst;
    actionTable() = programActions();
    varinit();
    if (!datopen("S")) return 1;
    dbf::Workspace& ws = dbf::workspace();
    ws.select(area::DATPROT).close();
    if (!netopen("DATPROT", "E", 1, 0, g<Folders>().veqpfad, {"DATPROT"}, "H")) return 1;
    dbf::WorkArea& p = ws.area(area::DATPROT);
    auto line = [&](const std::string& key, const std::string& block) {
        p.appendBlank();
        p.fieldPut("VORBLOCK", xb::Value(key));
        p.fieldPut("BLOCK", xb::Value(block));
    };
    // 9,997 lines here and the three header lines below make the 10,000 in the name of the figure.
    // The header lines are appended last, so they are the last records of the table.
    for (int i = 0; i < 9997; ++i) line("L010224", "Gelöschter Artikelschlüssel: EIART" + std::to_string(i));
    line("V010224", "V 010224EI Elektro Testdaten");
    line("VA010224", "");
    line("VB010224", "");
    p.close();
    ui::headless::Script script;
    script.dialog("H4200").type("protform", "D").press("OK");
    script.message("H9001");
    script.preview("Datanormprotokoll").close();
    const auto t0 = std::chrono::steady_clock::now();
    restartStepSyncs();
    datprot();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Read before anything else happens, so that only the syncs of datprot() are counted.
    const std::uint64_t syncs = stepSyncs().count();
    if (!script.done()) {
        std::fprintf(stderr, "%s\n", script.transcript().c_str());
        return 1;
    }
    std::printf("datprot_print_10000 %.0f ms\n", ms);
    std::printf("datprot_print_10000_syncs %llu\n", static_cast<unsigned long long>(syncs));
    return 0;
}

int main() {
    try {
        return run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
