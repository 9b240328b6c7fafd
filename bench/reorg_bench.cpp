// The reorganisation on an installation at full size: 50,000 customers, 1,000,000
// articles, 20,000 jobs and 100,000 receivables with their bookings, made from a fresh
// installation (counts from the arguments: customers, articles, jobs, receivables).
// Prints "name value unit" lines: the run over the settings and master tables, the run
// resumed after its last step, and the fitter files' check over 100,000 hours. Goals:
// the master run under 15 s, the resume under 500 ms, the check under 1,000 ms.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "data/netfunkt.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "maintenance/monreorg.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/folders.h"
#include "tables/catalogue.h"
#include "ui/headless/script.h"
#include "xb/number.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

std::string pathOf(const std::string& name, const std::string& var) {
    return os::native(veq::netpath(name, veq::folderOf(var)) + ".dbf");
}

// Appends `count` records written by `fill` to a table of the installation; its
// catalogue indexes follow when `indexed`.
void fillTable(const char* name, const std::string& var, int count, const std::function<void(dbf::WorkArea&, int)>& fill,
               bool indexed = true) {
    dbf::WorkArea& a = dbf::workspace().select(0);
    a.open(pathOf(name, var), name, dbf::OpenMode::Exclusive);
    // Records go in behind whatever the table already holds, since nothing is emptied first. n
    // starts at 1, so the fills can use it directly as a customer, article or job number.
    for (int n = 1; n <= count; ++n) {
        a.appendBlank();
        fill(a, n);
        // Must follow fill, as it marks the record just written. With 50,000 customers the records
        // 10, 20 and so on up to 50000 are marked, 5,000 in all.
        if (n % 10 == 0) a.deleteRecord();  // what other functions marked deleted
    }
    a.commit();
    // A table the catalogue does not know gives a null pointer here and gets no indexes; its
    // records stay.
    const veq::TableDef* def = veq::findTable(name, var);
    if (indexed && def)
        for (const auto& ix : def->indexes)
            a.createIndex(os::native(veq::netpath(veq::indexFileName(ix, ""), veq::folderOf(var)) + ".ntx"),
                          std::string(veq::indexKey(ix, veq::KeyOptions{})), false, ix.descending);
    a.close();
}

template <typename F>
double timed(F f) {
    // The counter is made before the clock starts and read after it stops, so neither falls into
    // the figure. The count goes to one shared place that the next call overwrites, hence
    // printStepSyncs right after each use.
    const SyncsSince syncs;
    const auto t0 = Clock::now();
    f();
    const double took = Ms(Clock::now() - t0).count();
    lastStepSyncs() = syncs.count();
    return took;
}

// Lays down the dialogs in the order the run is to show them, so it has to be called before
// callAction. A resumed run differs in one point: H3006 comes between H3000 and the window.
void expectRun(ui::headless::Script& s, bool resumes) {
    s.dialog("H3000").type("antwort", "J").type("santwort", "N").press("OK");
    if (resumes) s.dialog("H3006").type("antwort", "J").press("OK");
    s.window();
    s.dialog("H3005").press("OK");
    s.message("H3002");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace veq;
    using xb::Value;
    // The counts are positional: to change the jobs, customers and articles must be given as well.
    const int customers = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int articles = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const int jobs = argc > 3 ? std::atoi(argv[3]) : 20000;
    const int receivables = argc > 4 ? std::atoi(argv[4]) : 100000;
    test::FrameInstallation inst;
    actionTable() = programActions();
    varinit();
    // fillTable opens its tables exclusively, so none may still be open from varinit.
    dbf::workspace().closeAll();
    dbf::workspace().setHideDeleted(true);

    fillTable("PERSDAT", "stpfad", customers, [](dbf::WorkArea& a, int n) {
        a.fieldPut("PERSNR", Value(std::to_string(n)));
        // Short names repeat: customers 1 and 7920 are both KUNDE 1. With 50,000 customers a name
        // occurs six or seven times.
        a.fieldPut("KURZNAME", Value("KUNDE " + std::to_string(n % 7919)));
        a.fieldPut("ADR1", Value("Kunde Nummer " + std::to_string(n)));
        a.fieldPut("ORT", Value("Bonn"));
    });
    fillTable("ARTIKEL", "veqpfad", articles, [](dbf::WorkArea& a, int n) {
        a.fieldPut("ARTSCH", Value(std::to_string(n)));
        a.fieldPut("LIEFERER", Value(std::string("GR")));
        a.fieldPut("TKZ1", Value(std::string("A")));
    }, false);
    fillTable("VORDAT", "stpfad", jobs, [customers](dbf::WorkArea& a, int n) {
        a.fieldPut("VORGANG", Value(n, 0));
        // The remainder plus one stays within 1 to customers: job 1 gets customer 2, job 50000
        // would get customer 1. Job 9 gets customer 10, whose record is marked deleted.
        a.fieldPut("PERSNR", Value(std::to_string(n % customers + 1)));
        a.fieldPut("KURZNAME", Value("KUNDE " + std::to_string(n % 7919)));
        a.fieldPut("FAKTOR1", Value(1, 0));
        a.fieldPut("FAKTOR2", Value(1, 0));
    });
    fillTable("FORD", "faktpfad", receivables, [customers](dbf::WorkArea& a, int n) {
        a.fieldPut("PERSNR", Value(std::to_string(n % customers + 1)));
        a.fieldPut("RNR", Value(std::to_string(n)));
    });
    // The formulas match those of FORD, so record n has the same receivable and customer number in
    // both tables, and the same records are marked deleted. By default customer 2 has numbers 1
    // and 50001.
    fillTable("DEBIT", "faktpfad", receivables, [customers](dbf::WorkArea& a, int n) {
        a.fieldPut("RNR", Value(std::to_string(n)));
        a.fieldPut("PERSNR", Value(std::to_string(n % customers + 1)));
        a.fieldPut("GEGEN", Value(n % customers + 1, 0));
    });

    {
        ui::headless::Script script;
        expectRun(script, false);
        std::printf("reorg_masters %.2f s\n", timed([] { callAction("reorg(.F.)"); }) / 1000.0);
        printStepSyncs("reorg_masters");
        if (!script.done()) std::fprintf(stderr, "%s\n", script.transcript().c_str());
    }
    {
        // The run killed after its last step, before its end was written.
        const std::string log = os::native(g<Folders>().stpfad + "reorg.log");
        std::ifstream in(log);
        std::stringstream kept;
        // rfind starting at 0 can match only at the beginning, so this is a prefix test; lines of
        // other kinds are dropped from the log.
        for (std::string line; std::getline(in, line);)
            if (line.rfind("FERTIG ", 0) == 0 || line.rfind("START ", 0) == 0) kept << line << "\n";
        in.close();
        // The unnamed stream empties the file, writes the kept lines and closes at the end of the
        // statement, so the log is complete before the run starts.
        std::ofstream(log) << kept.str();
        ui::headless::Script script;
        expectRun(script, true);
        std::printf("reorg_resume %.1f ms\n", timed([] { callAction("reorg(.F.)"); }));
        printStepSyncs("reorg_resume");
        if (!script.done()) std::fprintf(stderr, "%s\n", script.transcript().c_str());
    }
    {
        std::filesystem::create_directories(os::native(g<Folders>().montpfad));
        // The widths just hold the values filled in below: NR goes up to 100000 with six
        // characters, VORGANG up to 19999 with five.
        dbf::Table::create(pathOf("MONTEUR", "montpfad"),
                           {{"NR", 'C', 6, 0}, {"VORGANG", 'C', 5, 0}, {"DATUM", 'D', 8, 0}, {"MONTNAME", 'C', 5, 0}});
        fillTable("MONTEUR", "montpfad", 100000, [](dbf::WorkArea& a, int n) {
            a.fieldPut("NR", Value(std::to_string(n)));
            a.fieldPut("VORGANG", Value(std::to_string(n % 20000)));
            a.fieldPut("MONTNAME", Value("M" + std::to_string(n % 40)));
        });
        dbf::workspace().closeAll();
        std::printf("monreorg_100000 %.1f ms\n", timed([] { monreorg(); }));
        printStepSyncs("monreorg_100000");
    }
    return 0;
}
