// A GAEB DA 2000 tender of blank lines read as the import reads it, in a child process that
// measures its own peak memory: one position, then blank lines up to the largest file an
// import takes (64 MB unless told). A blank line says nothing and keeps nothing.
//   gaeb2000_bounds_bench [MB]
// Prints `gaeb2000_blank_lines_64mb <value> ms` and its peak `..._peak <value> MB` (the
// names keep "64mb" whatever size is told, so a small run prints the figures goals.txt
// names).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "exchange/gaeb2000read.h"
#include "support/childpeak.h"

int main(int argc, char** argv) {
    const std::size_t mb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 64;
    std::string file = "#begin[GAEB]\r\n#begin[POSITION]\r\n[OZ]0010[end]\r\n[MENGE]1[end]\r\n[ME]m[end]\r\n"
                       "#end[POSITION]\r\n";
    const std::size_t size = std::min(mb << 20, veq::gaeb::kLargestFile);
    const std::string tail = "#end[GAEB]\r\n";
    file.resize(size - tail.size(), '\n');
    file += tail;
    std::size_t positions = 0;
    const testsupport::ChildRun run = testsupport::inChild([&] {
        const veq::gaeb::D83Result r = veq::gaeb::read2000(file, {}, {});
        positions = r.positions;
        if (!r.ok() || positions != 1) throw 1;  // told by the child's unfinished run
    });
    std::printf("gaeb2000_blank_lines_64mb %.1f ms (%zu MB, %s)\n", run.ms, file.size() >> 20,
                run.finished ? "read" : "refused or failed");
    std::printf("gaeb2000_blank_lines_64mb_peak %.1f MB\n", run.peakMb);
    return run.finished ? 0 : 1;
}
