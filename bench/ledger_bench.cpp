// ledger_bench [DOCUMENTS]: the draw of an invoice number and a typed number asked of the
// ledger of document numbers at an office's full size: DOCUMENTS receivables (100,000 when
// not given) with as many bookings, ten years of them handed to DATEV, half as many jobs
// holding their invoice's number, 50,000 document printouts in the PDF folder. The draw
// asks every store once per number and writes its counter (one record: its syncs are the
// counter's write); a typed number of another document only asks. Prints "name value
// unit", the 99th percentile of 200 draws and of 200 typed numbers, the syncs of the last
// step beside each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "print/belegbuch.h"
#include "print/belegnummer.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "ui/headless/script.h"
#include "xb/number.h"
#include "millis.h"

using namespace veq;

namespace {

double p99(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(0.99 * double(v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
    const int documents = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int printouts = documents / 2, jobs = documents / 2;
    test::Installation inst;
    g<Folders>().stpfad = inst.driveFolder("STAMM");
    g<Folders>().faktpfad = inst.driveFolder("FAKT");
    g<Folders>().veqpfad = inst.driveFolder("VEQ");
    g<PrintOptions>().pdfpfad = inst.driveFolder("PDF");
    g<PrintOptions>().mailpfad = inst.driveFolder("MAIL");
    g<Network>().netdf = 0;

    const auto nummer = [](int i) { return std::to_string(100000 + i); };
    std::vector<test::Row> ford, debit, vordat;
    ford.reserve(documents);
    debit.reserve(documents);
    for (int i = 0; i < documents; ++i) {
        const std::string job = std::to_string(10000 + i % jobs);
        ford.push_back({{"RNR", nummer(i)}, {"PERSNR", xb::strzero(i % 9000, 5)}, {"TRNR", "AR"}, {"VORGANG", job}});
        debit.push_back({{"RNR", nummer(i)}, {"ART", "AR"}, {"VORGANG", job}, {"ERL", "J"}});
    }
    for (int j = 0; j < jobs; ++j)
        vordat.push_back({{"VORGANG", xb::Value(10000 + j, 0)}, {"RNR", nummer(documents - jobs + j)}});
    test::makeCatalogueTable(inst.folder("FAKT"), "FORD", ford);
    test::makeCatalogueTable(inst.folder("FAKT"), "DEBIT", debit);
    test::makeCatalogueTable(inst.folder("STAMM"), "VORDAT", vordat);
    test::makeCatalogueTable(inst.folder("STAMM"), "FIKONST1", {{{"RNUMMER", nummer(documents)}}});
    for (int i = 0; i < printouts; ++i) std::ofstream(inst.folder("PDF") / ("R" + nummer(i) + ".PDF")) << "%PDF";
    dbf::workspace().select(area::VORDAT);
    if (!netopen("VORDAT", "S", 1, 0, g<Folders>().stpfad, {"VORDAT"})) return 1;

    ui::headless::Script script;
    std::vector<double> draws, typed;
    std::uint64_t drawSyncs = 0, typedSyncs = 0;
    for (int n = 0; n < 200; ++n) {
        GezogeneNummer gezogen;
        draws.push_back(millis([&] { gezogen = belegnummerZiehen(Belegart::Rechnung, 1, "", true, 10000, "AR"); }));
        drawSyncs = lastStepSyncs();
        if (!gezogen.ok) return 1;
        bool fremd = false;
        typed.push_back(millis([&] { fremd = belegbesitz(nummer(n * 97 % documents), {"TR", 10000, {}, {}}).fremd.has_value(); }));
        typedSyncs = lastStepSyncs();
        if (!fremd) return 1;
    }
    std::printf("ledger_draw_p99_ms %.3f ms\n", p99(draws));
    std::printf("ledger_draw_p99_ms_syncs %llu\n", static_cast<unsigned long long>(drawSyncs));
    std::printf("ledger_typed_number_p99_ms %.3f ms\n", p99(typed));
    std::printf("ledger_typed_number_p99_ms_syncs %llu\n", static_cast<unsigned long long>(typedSyncs));
    return 0;
}
