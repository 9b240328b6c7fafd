// Opening a document in the editor: the time from opening the table of a 2,000-line
// document (100 lines flagged deleted since the last edit) to the editor's first screen
// of lines, with packing, index rebuild, header and browse.
//   editor_bench [LINES]
// Prints `editor_open_ms <value> ms`.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "offer_installation.h"
#include "editor/vorerf1.h"
#include "editor/vormaske.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/session.h"
#include "tables/stamsatz.h"
#include "ui/backend.h"
#include "ui/browse.h"
#include "ui/dialog.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;

// A front end that shows the editor's first screen of lines and closes the window.
class FirstScreen : public ui::Backend {
public:
    Clock::time_point shown;
    std::size_t rows = 0;
    void run(ui::Dialog& d) override {
        if (ui::Item* b = d.item("obrowse")) rows = b->source->rows(30).size();
        shown = Clock::now();
        d.end(ui::Cancelled);
    }
    void show(ui::Dialog&) override {}
    void close(ui::Dialog&) override {}
    bool messageBox(const ui::MessageBox&) override { return true; }
    std::vector<std::string> fileDialog(const ui::FileDialog&) override { return {}; }
    std::optional<std::string> fontPicker(const std::string&) override { return {}; }
};

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 2000;
    veq::test::Installation inst;
    if (!openOfferContext(inst)) return 1;
    std::vector<testsupport::NamedRow> rows;
    for (int i = 1; i <= lines; ++i)
        rows.push_back({{"APOS", xb::Value(i * 100.0, 0)}, {"ARTSCH", xb::Value("ART" + std::to_string(i))},
                        {"MENGE", xb::Value(i % 10 + 1.0, 2)}, {"BPREIS", xb::Value(i * 1.5, 2)}});
    const auto file = inst.folder("ANG") / "a1234.dbf";
    testsupport::makeTableByName(file, veq::SATZAUF(40), rows, {{"a1234.ntx", "APOS"}});
    {
        dbf::Workspace other;
        dbf::WorkArea& a = other.select(1);
        a.open(file.string(), "A1234", dbf::OpenMode::Exclusive);
        for (int i = 1; i <= lines; i += lines / 100) {
            a.goTo(static_cast<std::uint32_t>(i));
            a.deleteRecord();
        }
        a.close();
    }
    FirstScreen screen;
    ui::Backend* previous = ui::setBackend(&screen);
    const auto t0 = Clock::now();
    restartStepSyncs();
    veq::vorerf1();
    veq::vormaske(veq::area::DOCUMENT);
    ui::setBackend(previous);
    if (veq::g<veq::DialogState>().esca == false || screen.rows == 0) return 1;
    std::printf("editor_open_ms %.1f ms\n", std::chrono::duration<double, std::milli>(screen.shown - t0).count());
    stepSyncs().print("editor_open_ms");
    return 0;
}
