// Builds a word index over 500,000 articles (article number and two text fields in
// one group) through the engine's commands, then runs two-word searches and one
// search for the first characters of the article numbers, and prints the times as
// "wordindex_build_ms <value>" and "wordindex_search_ms <value> <search>".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "os/drivemap.h"
#include "wordindex/engine.h"
#include "syncs.h"

namespace {

using Ms = std::chrono::duration<double, std::milli>;

// Number 24 gives "24\A1000024\Kabel NYM-J 22mm Serie 24\Hersteller 24 Typ X24": kinds[0], and
// sizes[3] because 24 / 8 is 3. Dividing by 8 before the second remainder lets each kind meet each
// size, so the pairs repeat after 64 numbers and every 64th article holds both words of "kabel
// 22mm".
std::string articleText(int n) {
    static const char* kinds[] = {"Kabel NYM-J", "Schalter", "Steckdose", "Rohr Kupfer",
                                  "Muffe", "Abzweigdose", "Leuchte", "Dimmer"};
    static const char* sizes[] = {"3x1,5", "5x2,5", "15mm", "22mm", "AP", "UP", "weiß", "anthrazit"};
    return std::to_string(n) + "\\A" + std::to_string(1000000 + n) + "\\" + kinds[n % 8] + " " + sizes[(n / 8) % 8] +
           " Serie " + std::to_string(n % 997) + "\\Hersteller " + std::to_string(n % 113) + " Typ X" +
           std::to_string(n % 5003);
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 500000;
    auto dir = std::filesystem::temp_directory_path() / ("veq-wordindex-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The commands below name the index as C:\ARTIKEL.WRT, so the drive map must point to the
    // scratch directory before the first of them runs.
    os::setDrives(os::DriveMap(dir.string()));

    wordindex::Engine engine;
    auto t0 = std::chrono::steady_clock::now();
    restartStepSyncs();
    wordindex::Answer a = engine.run("&C&C:\\ARTIKEL.WRT&&1&I1,C,N&I1,C,N&I1,C,N");
    // An error ends the loop with the failing answer still in `a`, whose text the message below
    // prints.
    for (int n = 1; n <= count && a.error == 0; ++n) a = engine.run("B\\1\\" + articleText(n));
    if (a.error == 0) a = engine.run("B\\1\\0");
    auto t1 = std::chrono::steady_clock::now();
    if (a.error != 0) {
        std::fprintf(stderr, "build failed: %s\n", a.text.c_str());
        return 1;
    }
    std::printf("wordindex_build_ms %.0f %d\n", Ms(t1 - t0).count(), count);
    stepSyncs().print("wordindex_build_ms");

    engine.run("&O&C:\\ARTIKEL.WRT&1");
    // With the default count, "a10" begins 99,999 of the 500,000 article numbers, A1000001 to
    // A1099999.
    for (const char* search : {"kabel 22mm", "schalter serie", "a10 x12"}) {
        auto s0 = std::chrono::steady_clock::now();
        restartStepSyncs();
        a = engine.run(std::string("S\\1\\\\0\\") + search);
        // The count is asked for before the clock stops, so a search time covers both commands.
        std::int32_t hits = engine.run("T\\1").value;
        auto s1 = std::chrono::steady_clock::now();
        std::printf("wordindex_search_ms %.2f \"%s\" %d\n", Ms(s1 - s0).count(), search, hits);
        stepSyncs().print("wordindex_search_ms");
    }
    engine.run("K\\1");
    std::filesystem::remove_all(dir);
    return 0;
}
