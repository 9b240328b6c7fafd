// The customer list over a large customer table: opening the list at a short name, a
// sort-order switch and a search in the list's search box, each with the first screen
// of rows read, the lookup of a number field by number, and the record of a number
// taken by the one exact lookup beside the plain seek (warm, per lookup).
//   lookup_bench [RECORDS]     (100000 when not given)
// Prints `name value unit` lines.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "data/recordofnumber.h"
#include "dbf/numberseek.h"
#include "dbf/workspace.h"
#include "lookup/kdsuchn.h"
#include "lookup/perssuch.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/runstate.h"
#include "state/workstation.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "support/seekpass.h"
#include "ui/browse.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/number.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace veq;

double ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::vector<test::Row> customers(int n) {
    static const char* const towns[] = {"Stuttgart", "Ulm", "Aalen", "Heilbronn", "Esslingen", "Reutlingen"};
    std::vector<test::Row> rows;
    rows.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const std::string nr = xb::strzero(i % 100000, 5);  // five digits hold 100,000 numbers
        const std::string kurz = "K" + xb::strzero((i * 7919) % n, 6);
        rows.push_back({{"PERSNR", nr}, {"KURZNAME", kurz}, {"NAME", "Kunde " + nr}, {"ADR1", "Firma " + kurz},
                        {"ADR3", "Strasse " + std::to_string(i % 97)}, {"PLZ", xb::strzero(70000 + i % 9000, 5)},
                        {"ORT", towns[i % 6]}, {"TELEFON", "0711 " + nr}});
    }
    return rows;
}

// Reads the screen of rows the list shows.
void screen(ui::Dialog& d) {
    if (ui::Item* b = d.item("oBrowse")) b->source->rows(static_cast<int>(g<Workstation>().wrow - 7));
}

}  // namespace

int main(int argc, char** argv) {
    const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
    test::Installation inst;
    g<Folders>().stpfad = inst.driveFolder("STAMM");
    g<Network>().netdf = 0;
    g<RunState>().mitname = "N";
    test::makeCatalogueTable(inst.folder("STAMM"), "PERSDAT", customers(records));
    const TableDef& def = *findTable("PERSDAT");
    const std::vector<std::string> indexes = openIndexFiles(def, "PERSDAT");
    dbf::workspace().select(area::PERSDAT);
    if (!netopen("PERSDAT", "S", static_cast<int>(indexes.size()), 0, g<Folders>().stpfad, indexes)) return 1;

    ui::headless::Script script;
    Clock::time_point start, opened, switched, searched, done;
    std::uint64_t phaseSyncs[3] = {};
    const std::string title = "Auswahl des Kunden für diese Eingabe";
    script.dialog(title)
        .check([&](ui::Dialog& d) {
            screen(d);
            opened = Clock::now();
            phaseSyncs[0] = stepSyncs().count();
            restartStepSyncs();
        })
        .key(ui::key::fn(4))
        .check([&](ui::Dialog& d) {
            screen(d);
            switched = Clock::now();
            phaseSyncs[1] = stepSyncs().count();
        })
        .key('s')
        .check([&](ui::Dialog& d) {
            screen(d);
            done = Clock::now();
            phaseSyncs[2] = stepSyncs().count();
        })
        .key(ui::key::Enter);
    script.dialog("Suche nach Ort")
        .type("suchwert", "ulm")
        .check([&](ui::Dialog&) {
            searched = Clock::now();
            restartStepSyncs();
        })
        .press("OK");
    start = Clock::now();
    restartStepSyncs();
    perssuch("K05", 2, area::PERSDAT);
    std::printf("perssuch_open_shortname %.3f ms\n", ms(start, opened));
    std::printf("perssuch_open_shortname_syncs %llu\n", static_cast<unsigned long long>(phaseSyncs[0]));
    std::printf("perssuch_order_switch %.3f ms\n", ms(opened, switched));
    std::printf("perssuch_order_switch_syncs %llu\n", static_cast<unsigned long long>(phaseSyncs[1]));
    std::printf("perssuch_search %.3f ms\n", ms(searched, done));
    std::printf("perssuch_search_syncs %llu\n", static_cast<unsigned long long>(phaseSyncs[2]));

    double worst = 0;
    std::uint64_t worstSyncs = 0;  // the most of any lookup
    for (int i = 0; i < 200; ++i) {
        const auto t0 = Clock::now();
        restartStepSyncs();
        kdsuche(std::to_string(1 + (i * 7537) % (records - 1)), false);
        worst = std::max(worst, ms(t0, Clock::now()));
        worstSyncs = std::max(worstSyncs, stepSyncs().count());
    }
    std::printf("kdsuchn_number_worst %.3f ms\n", worst);
    std::printf("kdsuchn_number_worst_syncs %llu\n", static_cast<unsigned long long>(worstSyncs));

    // The record of a number, warm (every page met once): the one exact lookup beside the
    // plain seek of the number order it rests on.
    {
        dbf::WorkArea& a = dbf::workspace().select(area::PERSDAT);
        a.setOrder(1);
        std::vector<double> numbers;
        for (int i = 0; i < 100000; ++i) numbers.push_back(static_cast<double>((i * 7537) % records));
        for (double n : numbers) recordOfNumber(a, kCustomerNumber, n);
        const auto perLookup = [&](const char* name, const std::function<bool(double)>& lookup) {
            int found = 0;
            const SyncsSince syncs;
            const auto t0 = Clock::now();
            for (double n : numbers) found += lookup(n);
            std::printf("%s %.3f us\n", name, ms(t0, Clock::now()) * 1000 / static_cast<double>(numbers.size()));
            syncs.print(name);
            if (found != static_cast<int>(numbers.size())) std::printf("# %s found %d of %zu\n", name, found, numbers.size());
        };
        // The engine's seek itself, with the pass its guarded number order asks of the lookup.
        perLookup("seek_number_warm", [&a](double n) { return a.seek(testsupport::seekPass(), xb::Value(n, 0)); });
        perLookup("record_of_number_warm", [&a](double n) { return recordOfNumber(a, kCustomerNumber, n); });
    }
    dbf::workspace().closeAll();
    return 0;
}
