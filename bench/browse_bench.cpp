// A browse over a large work area opens at once: the time to open a table of RECORDS
// records, make its browse source and read the first screen, from the top, from the
// bottom and a page further, in natural order and in an index order.
//   browse_bench RECORDS FOLDER
// Prints `name value unit` lines.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../tests/ui/tablefile.h"
#include "ui/workarea_source.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

void screen(const char* name, dbf::WorkArea& area, int order) {
    const auto t0 = Clock::now();
    restartStepSyncs();
    ui::WorkAreaSource src(area, order);
    src.addField("Nr", "NR");
    src.addField("Name", "NAME");
    src.goTop();
    auto rows = src.rows(30);
    src.skip(29);
    rows = src.rows(30);
    src.goBottom();
    src.skip(-29);
    rows = src.rows(30);
    std::printf("%s %.3f ms\n", name, ms(t0));
    stepSyncs().print(name);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: browse_bench RECORDS FOLDER\n");
        return 2;
    }
    const auto records = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    const std::string table = (dir / "browse.dbf").string();
    uitest::writeNumbered(table, records);

    dbf::WorkArea& area = dbf::workspace().select(1);
    const auto t0 = Clock::now();
    restartStepSyncs();
    area.open(table, {}, dbf::OpenMode::Exclusive);
    std::printf("open %.3f ms\n", ms(t0));
    stepSyncs().print("open");
    screen("screens_natural", area, 0);
    area.createIndex((dir / "browsenm.ntx").string(), "NAME");
    screen("screens_indexed", area, 1);
    dbf::workspace().closeAll();
    return 0;
}
