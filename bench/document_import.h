#pragma once
// Reading a file into a document without a user, as the import benchmarks do: a front
// end that answers the file dialog with one file and confirms every dialog, a fresh offer
// without lines open in the editor's work area, and the time a step takes.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "editor/vorerf1.h"
#include "offer_installation.h"
#include "state/areas.h"
#include "tables/stamsatz.h"
#include "ui/backend.h"
#include "ui/dialog.h"
#include "syncs.h"

class Unattended : public ui::Backend {
public:
    std::string file;
    void run(ui::Dialog& d) override { d.end(ui::Confirmed); }
    void show(ui::Dialog&) override {}
    void close(ui::Dialog&) override {}
    bool messageBox(const ui::MessageBox&) override { return true; }
    std::vector<std::string> fileDialog(const ui::FileDialog&) override { return {file}; }
    std::optional<std::string> fontPicker(const std::string&) override { return {}; }
};

// Offer 1234 made anew without lines and opened in the editor's work area.
inline bool emptyOffer(veq::test::Installation& inst) {
    dbf::workspace().area(veq::area::DOCUMENT).close();
    testsupport::makeTableByName(inst.folder("ANG") / "a1234.dbf", veq::SATZAUF(40), std::vector<testsupport::NamedRow>{},
                                 {{"a1234.ntx", "APOS"}});
    veq::vorerf1();
    return dbf::workspace().area(veq::area::DOCUMENT).used();
}

// Milliseconds `fn` takes; its syncs are counted from here on (stepSyncs).
template <typename Fn>
double timed(Fn fn) {
    restartStepSyncs();
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
