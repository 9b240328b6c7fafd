// invoice_bench: invoices printed on a new installation as the menu prints them.
//   invoice_1000_seconds  a 1,000-line invoice from its document through the number,
//                         the print with its copy to PDF and the write-back (receivable,
//                         booking, job)
//   partial_1000_seconds  a 1,000-line partial invoice from the job list through the
//                         number, the print to PDF, the hand-over and its partial payment
// Each result is printed as "name value unit".
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "print/invoiceprint.h"
#include "print/sorech.h"
#include "report/measure.h"
#include "syncs.h"
#include "state/actions.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/session.h"
#include "support/catalogue_tables.h"
#include "support/tables.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/number.h"
#include "support/fieldpass.h"

using namespace veq;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Prints two invoices for job 42 and reports the time and syncs of each. The job, its customer,
// two 1,000-line documents and the next invoice number are written to disk first, and only then
// does datopen open the master set. Each run queues its dialog answers in the shared script and
// then goes through measure, which calls the print command and insists that every answer was used.
// The order of the runs matters, as the second expects to find the job already invoiced. Any
// exception ends the program with 1 and its message on stderr.
std::vector<testsupport::NamedRow> lines(int count) {
    std::vector<testsupport::NamedRow> rows;
    for (int apos = 1; apos <= count; ++apos)
        rows.push_back({{"APOS", xb::Value(apos)}, {"ARTSCH", xb::Value("A" + std::to_string(apos))},
                        {"GA", xb::Value("N")}, {"TEIL", xb::Value("1")}, {"MENGE", xb::Value(1.0 + apos % 7, 2)},
                        {"BPREIS", xb::Value(12.34 + apos % 13, 2)}, {"LOHN", xb::Value(4.5, 2)},
                        {"ME", xb::Value("Stk")}, {"ARTTEXT1", xb::Value("Installationsmaterial " + std::to_string(apos))}});
    return rows;
}

// Prints the time of `print` as NAME and its syncs as NAME_syncs.
void measure(const char* name, void (*print)(), ui::headless::Script& s) {
    // Created just before the clock starts, so the syncs printed below belong to the same stretch
    // as the time.
    const SyncsSince syncs;
    const auto start = Clock::now();
    print();
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    // Answers left over mean that the command ended before it reached all its dialogs, so its time
    // would not count for a whole invoice. The transcript in the exception shows how far it came.
    // The clock has been read by then, so the check costs no measured time.
    if (!s.done()) throw std::runtime_error(s.transcript());
    std::printf("%s %.3f s\n", name, took);
    syncs.print(name);
}

}  // namespace

int main() {
    try {
        report::ensureGuiApplication();
        test::FrameInstallation inst;
        varinit();
        // No area may still hold a table when the files below are written anew.
        dbf::workspace().closeAll();
        test::makeCatalogueTable(os::native(g<Folders>().stpfad), "VORDAT",
                                 {{{"VORGANG", xb::Value(42.0, 0)}, {"PERSNR", "100"}, {"USTZ", xb::Value(19.0, 1)}}});
        test::makeCatalogueTable(os::native(g<Folders>().stpfad), "PERSDAT",
                                 {{{"PERSNR", "100"}, {"KURZNAME", "MEIER"}, {"ADR1", "Muster GmbH"}}});
        test::makeCatalogueTable(os::native(g<Folders>().faktpfad), "FORD");
        test::makeCatalogueTable(os::native(g<Folders>().faktpfad), "DEBIT");
        // The job number is part of the file name, so R42 and V42 have to agree with the VORGANG
        // above and with the 42 typed into the dialogs.
        testsupport::makeTableByName(fs::path(os::native(g<Folders>().recpfad)) / "R42.dbf", SATZAUF(40), lines(1000),
                                     {{"R42.ntx", "APOS"}});
        testsupport::makeTableByName(fs::path(os::native(g<Folders>().vorpfad)) / "V42.dbf", SATZAUF(40), lines(1000),
                                     {{"V42.ntx", "APOS"}});
        // FIKONST1 is opened by hand only to set the invoice number. It is held exclusively, so it
        // has to be closed again before datopen runs.
        dbf::WorkArea& k1 = dbf::workspace().area(250);
        if (!k1.open(os::native(g<Folders>().stpfad + "FIKONST1.DBF"), "K1", dbf::OpenMode::Exclusive))
            throw std::runtime_error("FIKONST1");
        // fieldPut writes to the current record, so the area is moved to the first one.
        k1.goTop();
        k1.fieldPut(testsupport::fieldPass(), "RNUMMER", xb::Value("R1000"));
        k1.commit();
        k1.close();
        g<Network>().netdf = 0;
        g<FirmSettings>().rn = "J";
        if (!datopen("S").ok) throw std::runtime_error("master set");
        // An empty function under this name lets a command that calls the action return at once,
        // without an editor the script has no answers for.
        registerAction("vormaske(8)", [] {});

        // Nothing is shown yet: the steps are only queued, in the order in which the command will
        // meet them. A dialog added to or dropped from a command needs the same change here.
        ui::headless::Script s;
        s.dialog("H2300").type("nummerdf", "42").key(ui::key::PgDn);
        s.dialog("H2302").type("rkopie", "J").key(ui::key::PgDn);
        s.dialog("H1057").key(ui::key::PgDn);
        s.message("H9001");
        s.preview().close();
        s.message("H9001");
        s.preview().close();
        s.message("H9001");
        s.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
        measure("invoice_1000_seconds", rechnung, s);

        // With N here the script expects one preview in this run, against two in the first, which
        // answers J for rkopie.
        g<FirmSettings>().rrkopie = "N";
        s.dialog("H1700").type("nummerdf", "42").key(ui::key::PgDn);
        s.dialog("H1701").key(ui::key::PgDn);
        s.dialog("H1710").key(ui::key::PgDn);
        s.dialog("H1057").key(ui::key::PgDn);
        // The job is invoiced already: the partial invoice is asked for again.
        s.dialog("H1711").type("antwort", "J").key(ui::key::Enter);
        s.message("H9001");
        s.preview().close();
        s.message("H9001");
        s.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
        measure("partial_1000_seconds", tzrech, s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "invoice_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
