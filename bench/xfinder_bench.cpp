// Builds the word index of an article table of 500,000 records (ARTSCH, ARTTEXT1 and
// ARTTEXT2 in one group) through XFinder, then runs a two-word search, and prints
// "xfinder_build_ms <value> <records>" and "xfinder_search_ms <value> <hits>".
// Goal: build under 20 s, search under 20 ms.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/xfinder.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "syncs.h"

namespace {

using Ms = std::chrono::duration<double, std::milli>;

// Article 24 becomes A1000024, "Kabel NYM-J 22mm Serie 24" and "Hersteller 24 Typ X24". Kind and
// size repeat together every 64 numbers, so 7,813 of 500,000 articles hold both words of the
// search "kabel 22mm", a figure to hold the printed hits against.
void makeArticles(const std::string& path, int count) {
    static const char* kinds[] = {"Kabel NYM-J", "Schalter", "Steckdose", "Rohr Kupfer",
                                  "Muffe", "Abzweigdose", "Leuchte", "Dimmer"};
    static const char* sizes[] = {"3x1,5", "5x2,5", "15mm", "22mm", "AP", "UP", "weiß", "anthrazit"};
    // With the default count the longest texts made below have 31 and 24 characters, so they fit
    // the width of 40.
    dbf::Table::create(path, {{"ARTSCH", 'C', 15, 0}, {"ARTTEXT1", 'C', 40, 0}, {"ARTTEXT2", 'C', 40, 0}});
    dbf::WorkArea& a = dbf::workspace().select(1);
    a.open(path, "ARTIKEL", dbf::OpenMode::Exclusive);
    for (int n = 1; n <= count; ++n) {
        a.appendBlank();
        a.fieldPut(1, xb::Value("A" + std::to_string(1000000 + n)));
        a.fieldPut(2, xb::Value(std::string(kinds[n % 8]) + " " + sizes[(n / 8) % 8] + " Serie " +
                                std::to_string(n % 997)));
        a.fieldPut(3, xb::Value("Hersteller " + std::to_string(n % 113) + " Typ X" + std::to_string(n % 5003)));
    }
    // The area stays open on the first record; main closes it at its end.
    a.goTop();
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 500000;
    auto dir = std::filesystem::temp_directory_path() / ("veq-xfinder-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    makeArticles((dir / "ARTIKEL.DBF").string(), count);

    veq::XFinder finder((dir / "ARTIKEL").string(), {{"ARTSCH", "ARTTEXT1", "ARTTEXT2"}});
    finder.setCallback("PrintItNow(dwRecords)");
    // The table is already filled here, so the build time covers createindex alone.
    auto t0 = std::chrono::steady_clock::now();
    restartStepSyncs();
    int rc = finder.createindex();
    auto t1 = std::chrono::steady_clock::now();
    if (rc != 0) {
        std::fprintf(stderr, "build failed: %s\n", finder.returnKey().c_str());
        return 1;
    }
    std::printf("xfinder_build_ms %.0f %d\n", Ms(t1 - t0).count(), count);
    stepSyncs().print("xfinder_build_ms");

    auto s0 = std::chrono::steady_clock::now();
    restartStepSyncs();
    rc = finder.search({"kabel 22mm"});
    // The hits are read before the clock stops, and a search that answers other than 0 is printed
    // with 0 hits.
    std::int32_t hits = rc == 0 ? finder.records() : 0;
    auto s1 = std::chrono::steady_clock::now();
    std::printf("xfinder_search_ms %.2f %d\n", Ms(s1 - s0).count(), hits);
    stepSyncs().print("xfinder_search_ms");

    // The table lies in the scratch directory, so it is closed before the directory is deleted.
    dbf::workspace().closeAll();
    std::filesystem::remove_all(dir);
    return 0;
}
