// report_bench LINES FOLDER: lays out a document of LINES position lines through the
// example document form and writes it to FOLDER/bench.pdf; prints the seconds taken
// for layout and PDF together as "render_seconds <value>".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "report/form.h"
#include "report/layout.h"
#include "report/measure.h"
#include "report/output.h"
#include "sample_data.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: report_bench LINES FOLDER\n");
        return 2;
    }
    const int lines = std::atoi(argv[1]);
    const std::filesystem::path folder = argv[2];
    if (lines < 1) {
        std::fprintf(stderr, "LINES must be a positive number\n");
        return 2;
    }
    try {
        std::filesystem::create_directories(folder);
        report::ensureGuiApplication();
        const report::Form form = report::loadForm(std::string(VEQ_SOURCE_DIR) + "/reports/dokument.rrw");
        report::DataSet data = report::sample::document(lines);
        const auto start = std::chrono::steady_clock::now();
        const report::Document doc = report::layout(form, data);
        const int pages = report::writePdf(doc, (folder / "bench.pdf").string());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("pages %d\n", pages);
        std::printf("render_seconds %.3f\n", took.count());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "report_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
