// report_bench LINES FOLDER: lays out a document of LINES position lines through the
// example document form and writes it to FOLDER/bench.pdf, then a run of 200 documents
// of 10 lines each to FOLDER/run.pdf; prints the seconds each took for layout and PDF
// together as "render_seconds <value> s" and "run_200_documents_seconds <value> s".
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
#include "syncs.h"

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
        const report::Form form = report::loadForm(std::string(VEQ_SOURCE_DIR) + "/reports/dokbasis.rrw");
        report::DataSet data = report::sample::document(lines);
        report::sample::sectionRows(data, form);
        auto render = [&](report::DataSet& rows, const char* file) {
            const auto start = std::chrono::steady_clock::now();
            restartStepSyncs();
            const report::Document doc = report::layout(form, rows);
            const int pages = report::writePdf(doc, (folder / file).string());
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            return std::make_pair(pages, took.count());
        };
        const auto [pages, seconds] = render(data, "bench.pdf");
        std::printf("pages %d pages\n", pages);
        std::printf("render_seconds %.3f s\n", seconds);
        stepSyncs().print("render_seconds");
        report::DataSet run = report::sample::documents(200, 10);
        report::sample::sectionRows(run, form);
        const auto [runPages, runSeconds] = render(run, "run.pdf");
        std::printf("run_200_documents_pages %d pages\n", runPages);
        std::printf("run_200_documents_seconds %.3f s\n", runSeconds);
        stepSyncs().print("run_200_documents_seconds");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "report_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
