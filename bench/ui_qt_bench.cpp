// A browse over a table of 1,000,000 records opens on the screen (offscreen platform)
// and scrolls to its end: the rows are read only as they are shown.
//   browse_open_ms        natural order, from building the dialog to its first paint
//   browse_open_index_ms  the same in the order of an index over a text field
//   browse_end_ms         End: the jump to the last row and its paint
//   browse_reopen_ms      the natural-order browse opened a second time
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QTableView>

#include "dbf/workspace.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/qt/backend.h"
#include "ui/qt/dialogview.h"
#include "ui/workarea_source.h"
#include "syncs.h"

namespace {

constexpr std::uint32_t Records = 1000000;

void put16(std::vector<char>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

// A dBASE III table of NUMMER N(8) and NAME C(30), written in one pass.
void writeTable(const std::string& path) {
    struct F { const char* name; char type; int len; };
    const F fields[] = {{"NUMMER", 'N', 8}, {"NAME", 'C', 30}};
    const std::uint16_t recSize = 1 + 8 + 30;
    const std::uint16_t headSize = 32 + 32 * 2 + 1;
    std::vector<char> head(headSize, 0);
    head[0] = 0x03;
    head[1] = 126;
    head[2] = 12;
    head[3] = 18;
    std::memcpy(&head[4], &Records, 4);
    put16(head, 8, headSize);
    put16(head, 10, recSize);
    for (int i = 0; i < 2; ++i) {
        char* d = &head[32 + 32 * static_cast<std::size_t>(i)];
        std::strncpy(d, fields[i].name, 10);
        d[11] = fields[i].type;
        d[16] = static_cast<char>(fields[i].len);
    }
    head[headSize - 1] = 0x0D;
    std::ofstream out(path, std::ios::binary);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    std::vector<char> block;
    block.reserve(static_cast<std::size_t>(recSize) * 10000);
    char rec[64];
    for (std::uint32_t r = 1; r <= Records; ++r) {
        std::snprintf(rec, sizeof rec, " %8u%-30s", r, ("Artikel " + std::to_string((r * 7919u) % Records)).c_str());
        block.insert(block.end(), rec, rec + recSize);
        if (block.size() >= static_cast<std::size_t>(recSize) * 10000) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
    }
    block.push_back(0x1A);
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

double ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

struct Opened {
    std::unique_ptr<ui::Dialog> dialog;
    uiqt::DialogView* view = nullptr;
};

Opened openBrowse(uiqt::QtBackend& be, dbf::WorkArea& area) {
    auto source = std::make_shared<ui::WorkAreaSource>(area);
    source->addField("Nummer", "NUMMER", 8);
    source->addField("Name", "NAME", 30);
    source->setRowColours(0, 12);
    ui::GetList gl;
    gl.browse(1, 1, 100, 30, source).withId("ROWS");
    Opened o;
    o.dialog = std::make_unique<ui::Dialog>(std::move(gl), "Artikel", ui::ReadOptions{});
    o.dialog->open();
    be.show(*o.dialog);
    o.view = be.view(*o.dialog);
    o.view->repaint();
    QApplication::processEvents();
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto dir = std::filesystem::temp_directory_path() / ("veq_ui_qt_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string table = (dir / "ARTIKEL.DBF").string();
    writeTable(table);

    uiqt::QtBackend be;
    dbf::Workspace ws;
    dbf::WorkArea& area = ws.select(1);
    area.open(table);

    auto t0 = std::chrono::steady_clock::now();
    restartStepSyncs();
    Opened natural = openBrowse(be, area);
    std::printf("browse_open_ms %.1f\n", ms(t0));
    stepSyncs().print("browse_open_ms");

    t0 = std::chrono::steady_clock::now();
    restartStepSyncs();
    natural.dialog->key(ui::key::End);  // the dialog moves the browse to its last row
    natural.view->sync();
    natural.view->repaint();
    QApplication::processEvents();
    std::printf("browse_end_ms %.1f\n", ms(t0));
    stepSyncs().print("browse_end_ms");
    be.close(*natural.dialog);
    area.goTop();
    t0 = std::chrono::steady_clock::now();
    restartStepSyncs();
    Opened again = openBrowse(be, area);
    std::printf("browse_reopen_ms %.1f\n", ms(t0));
    stepSyncs().print("browse_reopen_ms");
    be.close(*again.dialog);

    area.createIndex((dir / "ARTNAME.NTX").string(), "NAME");
    area.goTop();
    t0 = std::chrono::steady_clock::now();
    restartStepSyncs();
    Opened indexed = openBrowse(be, area);
    std::printf("browse_open_index_ms %.1f\n", ms(t0));
    stepSyncs().print("browse_open_index_ms");
    be.close(*indexed.dialog);

    area.close();
    std::filesystem::remove_all(dir);
    return 0;
}
