// The reorganisation's article and job stages at full size: 1,000,000 articles with
// 10,000 duplicates, 10,000 match codes, 600,000 long-text and 300,000 dimension-text
// lines, 20,000 jobs with 30,000 documents of 50 lines (one in ten edited: out of line
// order, with deleted lines), made from a fresh installation.
// Prints "name value unit" lines. Goals: artikel_txt_1000000 under 3 s, rgfehler_1000000
// under 15 s, reorgauf_5000 under 50 ms, reorg_articles (duplicates removed, the word
// index included) under 60 s, reorg_jobfiles_20000 under 60 s, reorg_full (every answer
// "J", all jobs) under 150 s. The making of the data before the stages and before the
// whole run is timed too (reorg_setup, reorg_full_setup): it makes 30,000 documents in
// the job folders, copied through the program's own copy (os::copyFileUnsynced), which keeps the
// folder's listing in step and so the making linear in their number.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "data/netfunkt.h"
#include "dbf/filelock.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "lookup/arrsuche.h"
#include "lookup/artindex.h"
#include "maintenance/jobfiles.h"
#include "maintenance/reorgdialogs.h"
#include "maintenance/rgfehler.h"
#include "masters/reorge.h"
#include "os/filetools.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"
#include "tables/catalogue.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "xb/number.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;
using xb::Value;

std::string pathOf(const std::string& name, const std::string& var) {
    return os::native(veq::netpath(name, veq::folderOf(var)) + ".dbf");
}

std::string indexPath(const veq::TableDef& def, const veq::IndexDef& ix, const std::string& name, const std::string& var) {
    return os::native(veq::netpath(veq::indexFileName(ix, veq::numberPart(def, name)), veq::folderOf(var)) + ".ntx");
}

// Appends `count` records written by `fill` to a table (made from its layout when
// `layout` is given), then builds its catalogue indexes.
void fillTable(const std::string& name, const std::string& var, int count,
               const std::function<void(dbf::WorkArea&, int)>& fill, const char* layout = nullptr) {
    if (layout) dbf::Table::create(pathOf(name, var), *veq::layoutStructure(layout, 40));
    dbf::WorkArea& a = dbf::workspace().select(0);
    a.open(pathOf(name, var), name, dbf::OpenMode::Exclusive);
    a.zap();
    for (int n = 1; n <= count; ++n) {
        a.appendBlank();
        fill(a, n);
    }
    a.commit();
    const veq::TableDef* def = veq::findTable(name, var);
    if (def)
        for (const auto& ix : def->indexes)
            a.createIndex(indexPath(*def, ix, name, var), std::string(veq::indexKey(ix, veq::KeyOptions{})), false,
                          ix.descending);
    a.close();
}

// A document of `lines` lines; `edited`: in reverse order, every tenth marked deleted.
// The first of each kind is written, the others are copies of its files.
// The first document of each kind, which the others copy: by line count and edited.
std::map<std::pair<int, bool>, std::pair<std::string, std::string>> made;

void document(const std::string& name, const std::string& var, int lines, bool edited) {
    const veq::TableDef& def = *veq::findTable(name, var);
    const std::string index = indexPath(def, def.indexes.front(), name, var);
    if (auto it = made.find({lines, edited}); it != made.end()) {
        os::copyFileUnsynced(it->second.first, pathOf(name, var));
        os::copyFileUnsynced(it->second.second, index);
        return;
    }
    fillTable(name, var, lines, [lines, edited](dbf::WorkArea& a, int n) {
        a.fieldPut("APOS", Value(edited ? lines - n + 1 : n));
        a.fieldPut("ARTSCH", Value(std::to_string(n)));
        a.fieldPut("ARTTEXT1", Value("Position " + std::to_string(n)));
        if (edited && n % 10 == 0) a.deleteRecord();
    }, "SATZAUF");
    made[{lines, edited}] = {pathOf(name, var), index};
}

template <typename F>
double timed(F f) {
    const SyncsSince syncs;
    const auto t0 = Clock::now();
    f();
    const double took = Ms(Clock::now() - t0).count();
    lastStepSyncs() = syncs.count();
    return took;
}

// The tables and documents the runs work on, made afresh (every run before changed
// them). Without the engine's syncs, which only the measured runs need.
void makeData(int articles, int jobs) {
    using namespace veq;
    dbf::setSyncedChanges(false);
    made.clear();

    // Every hundredth article is an older copy of the one before it.
    fillTable("ARTIKEL", "veqpfad", articles, [](dbf::WorkArea& a, int n) {
        const int key = n % 100 == 0 ? n - 1 : n;
        a.fieldPut("ARTSCH", Value(std::to_string(key)));
        a.fieldPut("LIEFERER", Value(std::string("GR")));
        a.fieldPut("ARTTEXT1", Value("Mantelleitung Nummer " + std::to_string(key)));
        a.fieldPut("ARTTEXT2", Value(std::string("grau")));
        a.fieldPut("RG", Value("R" + std::to_string(key % 50)));
        a.fieldPut("LPREIS", Value(12.5, 2));
        a.fieldPut("PE", Value(1));
        a.fieldPut("DATUM", Value(xb::Date::fromYmd(2026, 1, n % 100 == 0 ? 1 : 2)));
    });
    fillTable("RG", "veqpfad", 50, [](dbf::WorkArea& a, int n) {
        a.fieldPut("RG", Value("R" + std::to_string(n - 1)));
        a.fieldPut("RGSATZ", Value(0.8, 4));
    });
    fillTable("ARTIKELB", "veqpfad", 10000, [](dbf::WorkArea& a, int n) {
        a.fieldPut("ARTSCH", Value(std::to_string(n * 100 - 1)));
        a.fieldPut("LIEFERER", Value(std::string("GR")));
        a.fieldPut("MATCH", Value("M" + std::to_string(n)));
    });
    fillTable("LANGTEXT", "veqpfad", 600000, [](dbf::WorkArea& a, int n) {
        a.fieldPut("LIEFERER", Value(std::string("GR")));
        a.fieldPut("LTNR", Value(std::to_string(n / 6)));
        a.fieldPut("ZNR", Value(xb::strzero(n % 6, 2, 0)));
        a.fieldPut("LTEXT", Value("Langtextzeile " + std::to_string(n)));
    });
    fillTable("DIMTEXT", "veqpfad", 300000, [](dbf::WorkArea& a, int n) {
        a.fieldPut("LIEFERER", Value(std::string("GR")));
        a.fieldPut("ARTSCH", Value(std::to_string(n / 3)));
        a.fieldPut("ZNR", Value(xb::strzero(n % 3, 2, 0)));
        a.fieldPut("ARTTEXT1", Value("Maß " + std::to_string(n)));
    });
    fillTable("VORDAT", "stpfad", jobs, [](dbf::WorkArea& a, int n) {
        a.fieldPut("VORGANG", Value(n, 0));
        a.fieldPut("PERSNR", Value(std::string("1")));
        a.fieldPut("KURZNAME", Value(std::string("KUNDE")));
        a.fieldPut("FAKTOR1", Value(1, 0));
        a.fieldPut("FAKTOR2", Value(1, 0));
    });
    // One document in ten was edited since the last reorganisation.
    for (int j = 1; j <= jobs; ++j) {
        document("V" + std::to_string(j), "vorpfad", 50, j % 10 == 0);
        if (j % 2 == 0) document("R" + std::to_string(j), "recpfad", 50, j % 20 == 0);
    }
    document("A99999", "angpfad", 5000, true);
    dbf::workspace().closeAll();
    dbf::setSyncedChanges(true);
}

void report(ui::headless::Script& s) {
    if (!s.done()) std::fprintf(stderr, "%s\n", s.transcript().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace veq;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is measured
    const int articles = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int jobs = argc > 2 ? std::atoi(argv[2]) : 20000;
    test::FrameInstallation inst;
    actionTable() = programActions();
    varinit();
    dbf::workspace().closeAll();
    dbf::workspace().setHideDeleted(true);
    std::printf("reorg_setup %.2f s\n", timed([&] { makeData(articles, jobs); }) / 1000.0);

    {
        dbf::workspace().select(area::ARTIKEL);
        netopen("ARTIKEL", "E", 1, 0, g<Folders>().veqpfad, {"artikel"});
        std::printf("artikel_txt_1000000 %.2f s\n", timed([] { writeArtikelText(); }) / 1000.0);
        printStepSyncs("artikel_txt_1000000");
        dbf::workspace().closeAll();
    }
    {
        ui::headless::Script script;
        RunReport r;
        std::printf("rgfehler_1000000 %.2f s\n", timed([&] { rgfehler(StepContext{}, r); }) / 1000.0);
        printStepSyncs("rgfehler_1000000");
        report(script);
        dbf::workspace().closeAll();
    }
    std::printf("reorgauf_5000 %.1f ms\n", timed([] { reorgauf(g<Folders>().angpfad, "A99999"); }));
    printStepSyncs("reorgauf_5000");
    {
        ui::headless::Script script;
        script.window();
        const double ms = timed([] {
            ReorgeOptions o;
            o.doppel = true;
            o.searchFiles = false;
            artreorge(o);
            artbreorge(o);
            dbf::workspace().select(area::ARTIKEL);
            netopen("ARTIKEL", "E", 1, 0, g<Folders>().veqpfad, {"artikel"});
            artschreibe();
            dbf::workspace().closeAll();
        });
        std::printf("reorg_articles %.2f s\n", ms / 1000.0);
        printStepSyncs("reorg_articles");
        report(script);
    }
    {
        ui::headless::Script script;
        script.dialog("").type("datei1", "1").type("datei2", std::to_string(jobs)).press("OK");
        RunAnswers answers;
        answers.aufantwort = "J";
        StepContext ctx;
        RunReport r;
        std::printf("reorg_jobfiles_%d %.2f s\n", jobs, timed([&] { jobFilesStage(answers, ctx, r); }) / 1000.0);
        printStepSyncs(("reorg_jobfiles_" + std::to_string(jobs)).c_str());
        report(script);
        dbf::workspace().closeAll();
    }
    // The whole run on data as fresh as the stages had them, not on what they cleaned.
    std::printf("reorg_full_setup %.2f s\n", timed([&] { makeData(articles, jobs); }) / 1000.0);
    {
        ui::headless::Script script;
        script.dialog("H3000").type("antwort", "J").type("aantwort", "J").type("dantwort", "J").type("rantwort", "J")
            .type("doppel", "J").type("santwort", "J").type("aufantwort", "J").press("OK");
        script.window();
        script.dialog("").type("datei1", "1").type("datei2", std::to_string(jobs)).press("OK");
        script.window();
        script.dialog("H3005").press("OK");
        script.message("H3002");
        std::printf("reorg_full %.2f s\n", timed([] { callAction("reorg(.F.)"); }) / 1000.0);
        printStepSyncs("reorg_full");
        report(script);
    }
    return 0;
}
