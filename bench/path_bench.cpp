// Maps names of the system to paths of this machine in a folder of 300 tables:
// names in the stored case, in another case, and of a file not yet there. Prints
// the microseconds per call as "native_us <value> <case>", of 200,000 calls each (or
// `path_bench [CALLS]`).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "os/drivemap.h"
#include "os/path.h"
#include "syncs.h"

int main(int argc, char** argv) {
    auto dir = std::filesystem::temp_directory_path() / ("veq-path-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "veq" / "daten");
    for (int i = 0; i < 300; ++i) std::ofstream(dir / "veq" / "daten" / ("datei" + std::to_string(i) + ".dbf")) << "x";
    os::setDrives(os::DriveMap(dir.string()));
    const int calls = argc > 1 ? std::atoi(argv[1]) : 200000;
    struct Case {
        const char* label;
        const char* name;
    } cases[] = {{"stored_case", "C:\\veq\\daten\\datei150.dbf"},
                 {"other_case", "C:\\VEQ\\DATEN\\DATEI150.DBF"},
                 {"missing", "C:\\VEQ\\DATEN\\NEU.DBF"}};
    for (const auto& c : cases) {
        std::size_t sum = 0;
        auto t0 = std::chrono::steady_clock::now();
        restartStepSyncs();
        for (int i = 0; i < calls; ++i) sum += os::native(c.name).size();
        auto t1 = std::chrono::steady_clock::now();
        std::printf("native_us %.2f %s (%zu)\n",
                    std::chrono::duration<double, std::micro>(t1 - t0).count() / calls, c.label, sum / calls);
        stepSyncs().print("native_us");
    }
    std::filesystem::remove_all(dir);
    return 0;
}
