// The copy into a document and the comparison view over documents of 5,000 lines: a
// pass reading all 5,000 lines of another job's document into an offer of 5,000 lines,
// the comparison view opened on a job list of 5,000 lines, and the transfer of 1,000
// marked lines from it.
//   copy_bench
// Prints `vorcopy_all_5000 <value> ms`, `avergleich_open_5000 <value> ms` and
// `rcopy_1000 <value> ms`.
#include <chrono>
#include <cstdio>
#include <string>

#include "data/masterset.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/vorerf1.h"
#include "jobtools/avergleich.h"
#include "jobtools/copypass.h"
#include "jobtools/copysource.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/session.h"
#include "support/installation.h"
#include "support/tables.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Row = testsupport::NamedRow;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

std::vector<Row> document(int lines) {
    std::vector<Row> rows;
    for (int n = 1; n <= lines; ++n)
        rows.push_back({{"APOS", xb::Value(n * 10.0, 0)}, {"ARTSCH", xb::Value("ART" + std::to_string(n))},
                        {"ARTTEXT1", xb::Value("Artikel " + std::to_string(n))}, {"MENGE", xb::Value(1.0, 2)},
                        {"BPREIS", xb::Value(12.5, 2)}, {"LOHN", xb::Value(20.0, 2)}, {"MIN", xb::Value(10.0, 3)},
                        {"TEIL", xb::Value("1")}, {"GA", xb::Value("N")}, {"M", xb::Value(" ")}});
    return rows;
}

}  // namespace

int main() {
    using namespace veq;
    test::Installation inst;
    test::makeMasterSet(inst.root() / "f");
    test::makeCatalogueTable(inst.root() / "f" / "STAMM", "FIKONST7", {{}});
    test::makeCatalogueTable(inst.root() / "f" / "STAMM", "VORDAT", {{{"VORGANG", xb::Value(1234.0, 0)}}});
    if (!datopen("S").ok) return 1;
    g<Folders>().angpfad = g<Session>().uverz = inst.driveFolder("ANG");
    g<Folders>().vorpfad = inst.driveFolder("VOR");
    g<Folders>().localpfad = inst.driveFolder("LOCAL");
    g<FirmSettings>().markzeichen = "X";
    g<DocumentContext>().vor = "A";
    g<Session>().nummerdf = 1234;
    ui::headless::Script script;
    testsupport::makeTableByName(inst.folder("ANG") / "a1234.dbf", SATZAUF(40), document(5000), {{"a1234.ntx", "APOS"}});
    testsupport::makeTableByName(inst.folder("VOR") / "v1234.dbf", SATZAUF(40), document(5000), {{"v1234.ntx", "APOS"}});

    // A pass of mode A: the source opened and put in line order, every line taken, written.
    vorerf1();
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& doc = ws.area(area::DOCUMENT);
    if (g<DialogState>().esca || !doc.used()) return 1;
    auto t0 = Clock::now();
    restartStepSyncs();
    SourceJob s;
    s.art = "V";
    s.nummer2df = 1234;
    if (!numsuch2(s, 0, {})) return 1;
    dbf::WorkArea& source = ws.area(kSourceArea);
    copy::Pass pass(doc, {100000, 100, false}, copy::compareColumns(source, doc), "EI");
    for (source.goTop(); !source.eof(); source.skip()) pass.take(source);
    if (!pass.write() || pass.size() != 5000) return 1;
    const double all = msSince(t0);
    const std::uint64_t allSyncs = stepSyncs().count();
    source.close();

    // The view opened on V1234, then 1,000 lines marked and copied after the last line.
    EditorRequests requests;
    Vormaske v(area::DOCUMENT, requests);
    const EditorScope scope(v);
    v.calias1 = "A1234";
    doc.goTop();
    script.dialog("H10030").type("art", "V").type("nummer2df", "1234").press("OK");
    auto& view = script.dialog("Ansicht des Auftrags V1234");
    double opened = 0, transfer = 0;
    std::uint64_t openedSyncs = 0, transferSyncs = 0;
    view.check([&](ui::Dialog&) {
        opened = msSince(t0);
        openedSyncs = stepSyncs().count();
    });
    for (int n = 0; n < 1000; ++n) view.key('y').key(ui::key::Down);
    Clock::time_point t1;
    view.check([&](ui::Dialog&) {
          t1 = Clock::now();
          restartStepSyncs();
      }).key(U'Ü');
    script.dialog("H10033").type("znueber", "N").press("OK");
    view.check([&](ui::Dialog&) {
          transfer = msSince(t1);
          transferSyncs = stepSyncs().count();
      }).press("Ende");
    t0 = Clock::now();
    restartStepSyncs();
    avergleich();
    script.verify();

    std::printf("vorcopy_all_5000 %.1f ms\n", all);
    std::printf("vorcopy_all_5000_syncs %llu\n", static_cast<unsigned long long>(allSyncs));
    std::printf("avergleich_open_5000 %.1f ms\n", opened);
    std::printf("avergleich_open_5000_syncs %llu\n", static_cast<unsigned long long>(openedSyncs));
    std::printf("rcopy_1000 %.1f ms\n", transfer);
    std::printf("rcopy_1000_syncs %llu\n", static_cast<unsigned long long>(transferSyncs));
    return 0;
}
