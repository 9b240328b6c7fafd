// handover_bench [RECORDS]: the hand-over of one invoice into a FORD of RECORDS
// receivables (100,000 when not given) and a DEBIT of as many bookings, with the settling
// of its job's 50 partial-invoice bookings. Prints "name value unit".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "print/sorech3.h"
#include "state/areas.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/invoice.h"
#include "state/network.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "ui/headless/script.h"
#include "xb/number.h"
#include "syncs.h"

using namespace veq;

// Times one call of SORECH3 against large tables and counts the syncs it causes. Two row lists
// become FORD and DEBIT, while PERSDAT and VORDAT hold only the customer and job that the invoice
// belongs to. The call takes no arguments: it finds its invoice in the global InvoiceHandOver and
// its paths in Folders, so both must be filled beforehand. Figures are printed only when the call
// reports Geschrieben; otherwise the program ends with 1.
int main(int argc, char** argv) {
    const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
    test::Installation inst;
    g<Folders>().stpfad = inst.driveFolder("STAMM");
    g<Folders>().faktpfad = inst.driveFolder("FAKT");
    g<Folders>().buchpfad = inst.driveFolder("LEDRA");
    g<Network>().netdf = 0;
    g<FirmSettings>().ustzdf = 19;

    std::vector<test::Row> ford, debit;
    ford.reserve(records);
    debit.reserve(records);
    for (int i = 0; i < records; ++i) {
        // Numbers run from 1000 to 60999 and then repeat, so record 60000 gets 1000 again. None is
        // ever 815, which keeps the settled job's bookings apart from the rest.
        const std::string job = std::to_string(1000 + i % 60000);
        ford.push_back({{"RNR", "R" + xb::strzero(i, 7)}, {"PERSNR", xb::strzero(i % 90000, 5)},
                        {"TRNR", "AR"}, {"VORGANG", job}, {"RBETRAG", xb::Value(100.0 + i % 900, 2)}});
        // The job's 50 partial invoices among the others.
        debit.push_back({{"RNR", "B" + xb::strzero(i, 7)}, {"ART", i < 50 ? "TR" : "AR"},
                         {"VORGANG", i < 50 ? std::string("815") : job}});
    }
    test::makeCatalogueTable(inst.folder("STAMM"), "PERSDAT", {{{"PERSNR", " 4711"}, {"KURZNAME", "Müller"}}});
    test::makeCatalogueTable(inst.folder("STAMM"), "VORDAT", {{{"VORGANG", xb::Value(815)}, {"PERSNR", " 4711"}}});
    test::makeCatalogueTable(inst.folder("FAKT"), "FORD", ford);
    test::makeCatalogueTable(inst.folder("FAKT"), "DEBIT", debit);
    dbf::workspace().select(area::PERSDAT);
    if (!netopen("PERSDAT", "S", 1, 0, g<Folders>().stpfad, {"PERSDAT"})) return 1;
    dbf::workspace().select(area::VORDAT);
    if (!netopen("VORDAT", "S", 1, 0, g<Folders>().stpfad, {"VORDAT"})) return 1;

    InvoiceHandOver& d = g<InvoiceHandOver>();
    d.annummer = "R9999999";
    d.trnrdf = "AR";
    // 1190 is 1000 plus 19 percent, in line with ustzdf above.
    d.msumme = d.al_sbrutto = 1190;
    d.vorgangdf = 815;
    ui::headless::Script script;
    // Queued before the call because the question comes up while SORECH3 is running.
    script.message("").answer(true);  // the confirmation
    const auto start = std::chrono::steady_clock::now();
    // Restarted here so that the syncs of making and opening the tables are not counted.
    restartStepSyncs();
    const bool written = SORECH3() == Uebergabe::Geschrieben;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const std::uint64_t msSyncs = stepSyncs().count();
    if (!written) return 1;
    std::printf("handover_invoice_settling_50 %.3f ms\n", ms);
    std::printf("handover_invoice_settling_50_syncs %llu\n", static_cast<unsigned long long>(msSyncs));
    return 0;
}
