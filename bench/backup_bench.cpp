// The master backup and restore on an installation at full size: 50,000 customers,
// 1,000,000 articles and 20,000 jobs, made from a fresh installation (counts from the
// arguments: customers, articles, jobs). Prints "name value unit" lines: the master
// backup with the articles and their hashes, and the articles brought back over the live
// table ("J", the manifest checked, every index file built). Goals: the backup under
// 20 s, the restore under 30 s.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "data/netfunkt.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "maintenance/masterset.h"
#include "maintenance/rekopart.h"
#include "maintenance/stamacop.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/firm.h"
#include "state/messages.h"
#include "tables/catalogue.h"
#include "ui/headless/script.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

void fillTable(const char* name, const std::string& var, int count, const std::function<void(dbf::WorkArea&, int)>& fill) {
    dbf::WorkArea& a = dbf::workspace().select(0);
    a.open(os::native(veq::netpath(name, veq::folderOf(var)) + ".dbf"), name, dbf::OpenMode::Exclusive);
    for (int n = 1; n <= count; ++n) {
        a.appendBlank();
        fill(a, n);
    }
    a.commit();
    if (const veq::TableDef* def = veq::findTable(name, var))
        for (const auto& ix : def->indexes)
            a.createIndex(os::native(veq::netpath(veq::indexFileName(ix, ""), veq::folderOf(var)) + ".ntx"),
                          std::string(veq::indexKey(ix, veq::KeyOptions{})), false, ix.descending);
    a.close();
}

template <typename F>
double timed(F f) {
    const SyncsSince syncs;
    const auto t0 = Clock::now();
    f();
    const double took = Seconds(Clock::now() - t0).count();
    lastStepSyncs() = syncs.count();
    return took;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace veq;
    using xb::Value;
    const int customers = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int articles = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const int jobs = argc > 3 ? std::atoi(argv[3]) : 20000;
    test::FrameInstallation inst;
    actionTable() = programActions();
    varinit();
    g<FirmSettings>().dlwdf = "C";
    dbf::workspace().closeAll();
    dbf::workspace().setHideDeleted(true);

    fillTable("PERSDAT", "stpfad", customers, [](dbf::WorkArea& a, int n) {
        a.fieldPut("PERSNR", Value(std::to_string(n)));
        a.fieldPut("KURZNAME", Value("KUNDE " + std::to_string(n % 7919)));
        a.fieldPut("ORT", Value("Bonn"));
    });
    fillTable("ARTIKEL", "veqpfad", articles, [](dbf::WorkArea& a, int n) {
        a.fieldPut("ARTSCH", Value(std::to_string(n)));
        a.fieldPut("LIEFERER", Value(std::string("GR")));
        a.fieldPut("ARTTEXT1", Value("Artikel " + std::to_string(n % 9973)));
    });
    fillTable("VORDAT", "stpfad", jobs, [customers](dbf::WorkArea& a, int n) {
        a.fieldPut("VORGANG", Value(n, 0));
        a.fieldPut("PERSNR", Value(std::to_string(n % customers + 1)));
    });
    dbf::workspace().closeAll();

    {
        ui::headless::Script script;
        script.dialog("H3110").type("auchart", "J").press("OK");
        script.message("H3111");
        std::printf("stamacop_full %.2f s\n", timed([] { stamacop(); }));
        printStepSyncs("stamacop_full");
        if (!script.done()) std::fprintf(stderr, "%s\n", script.transcript().c_str());
    }
    dbf::workspace().closeAll();
    {
        ui::headless::Script script;
        script.dialog("H3120").type("antwort", "J").press("OK");
        script.dialog("H3121").press("OK");
        const std::string set = os::native("C:\\VEQ\\SICH\\");
        for (const veq::MasterTable& entry : veq::masterTables())
            for (const veq::MasterTable& t : veq::tablesOf(entry, set))
                if (dbf::fileExists(set + t.setName + ".DBF"))
                    script.dialog("H3122").type("antwort", t.name == "ARTIKEL" ? "J" : "N").press("OK");
        script.message("H3123");
        // Each table not restored is named, page after page, each confirmed at once: the
        // figure is the restore's, not the time its pages are shown.
        script.tolerateMessages("H3123");
        g<Messages>().wz = 0;
        std::printf("rueber_artikel_%d %.2f s\n", articles, timed([] { rekopart(); }));
        printStepSyncs(("rueber_artikel_" + std::to_string(articles)).c_str());
        if (!script.done()) std::fprintf(stderr, "%s\n", script.transcript().c_str());
    }
    return 0;
}
