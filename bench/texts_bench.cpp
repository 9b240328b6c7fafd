// Long texts and text blocks at full size: LANGTEXT of 2,000,000 lines (texts of 99 lines
// each) and 5,000 text blocks (counts from the arguments: lines, blocks). Prints
// "name value unit" lines: a 99-line text opened (read and locked) and written back in one
// change, a text deleted, the long-text browse opened and searched, and the block list
// filled and written to PDF. Goals: write-back under 50 ms, deletion under 20 ms, the
// browse under 50 ms, the block list under 10 s.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "data/netfunkt.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "masters/floskdru.h"
#include "masters/masterlist.h"
#include "masters/ltextdel.h"
#include "masters/lterf.h"
#include "masters/ltextsuch.h"
#include "report/run.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"
#include "support/installation.h"
#include "tables/catalogue.h"
#include "tables/listlayouts.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/number.h"
#include "xb/text.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

// Builds one table of the catalogue with count records: the structure comes from the layout the
// catalogue names, each record is appended blank and handed to fill with its number from 0. The
// name must be one the catalogue knows, since both lookups are dereferenced directly.
void makeTable(const std::filesystem::path& dir, const char* name, int count,
               const std::function<void(dbf::WorkArea&, int)>& fill) {
    const veq::TableDef& def = *veq::findTable(name);
    const std::string file = (dir / (xb::lower(name) + ".dbf")).string();
    dbf::Table::create(file, *veq::layoutStructure(def.layout, 40));
    // A workspace of its own, so area 1 here has nothing to do with the areas of dbf::workspace()
    // that main opens later.
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    a.open(file, name, dbf::OpenMode::Exclusive);
    for (int n = 0; n < count; ++n) {
        a.appendBlank();
        fill(a, n);
    }
    // The indexes come after the last record, so each is built once over the finished table
    // instead of being kept up with every append.
    for (const auto& ix : def.indexes)
        a.createIndex((dir / (xb::lower(veq::indexFileName(ix, "")) + ".ntx")).string(),
                      std::string(veq::indexKey(ix, veq::KeyOptions{})), false, ix.descending);
    a.close();
}

// Times one step and leaves its syncs in lastStepSyncs(). The next call overwrites that count, so
// main copies it after each step.
template <typename F>
double timed(F f) {
    const SyncsSince syncs;
    const auto t0 = Clock::now();
    f();
    const double took = Ms(Clock::now() - t0).count();
    lastStepSyncs() = syncs.count();
    return took;
}

// The zeros in front keep the order of the keys as text equal to the order of the numbers: text
// 123 is LT000123 and sorts before LT001000.
std::string textKey(int t) { return "LT" + xb::strzero(t, 6); }

}  // namespace

int main(int argc, char** argv) {
    using namespace veq;
    const int lines = argc > 1 ? std::atoi(argv[1]) : 2000000;
    const int blocks = argc > 2 ? std::atoi(argv[2]) : 5000;
    // Only whole texts are made: 2,000,000 / 99 gives 20202. The steps below then work on
    // different ones: 10101 is rewritten, 6734 deleted, the browse starts from 5050 and searches
    // for 4040.
    const int texts = std::max(3, lines / 99);
    test::Installation inst;
    ui::headless::Script script;
    const auto veqDir = inst.folder("VEQ");
    // makeTable writes through the folder veqDir while netopen goes through these paths, so both
    // have to lead to the same VEQ folder.
    g<Folders>().veqpfad = g<Folders>().flpfad = "F:\\VEQ\\";
    g<Folders>().stpfad = g<Folders>().druckpfad = inst.driveFolder("STAMM");
    g<Folders>().alpfad = inst.driveFolder("LISTEN");
    makeTable(veqDir, "LANGTEXT", texts * 99, [](dbf::WorkArea& a, int n) {
        a.fieldPut("LIEFERER", xb::Value(std::string("SO")));
        a.fieldPut("LTNR", xb::Value(textKey(n / 99)));
        a.fieldPut("ZNR", xb::Value(xb::strzero(n % 99 + 1, 2)));
        a.fieldPut("LTEXT", xb::Value("Zeile " + std::to_string(n % 99 + 1) + " eines langen Artikeltextes"));
    });
    makeTable(veqDir, "FLOSKEL", blocks, [](dbf::WorkArea& a, int n) {
        a.fieldPut("ARTSCH", xb::Value("B" + xb::strzero(n, 6)));
        a.fieldPut("ARTTEXT1", xb::Value("Baustein " + std::to_string(n)));
        a.fieldPut("BAUSTEIN", xb::Value(std::string("Sehr geehrte Damen und Herren, wir bieten Ihnen die folgenden "
                                                     "Leistungen an.\r\nMit freundlichen Grüßen")));
    });

    dbf::workspace().select(area::LANGTEXT);
    netopen("LANGTEXT", "S", 1, 2, g<Folders>().veqpfad, {"LANGTEXT"});
    LongTextPages p;
    p.lkz = "SO";
    p.artschdf = textKey(texts / 2);
    // Reading counts as part of the write-back figure. Only the first line changes, padded to the
    // line width, but the whole text is handed to the writer.
    const double writeMs = timed([&] {
        readLongText(p);
        p.dimenstext[0] = xb::padr("geändert", p.lartlaenge);
        writeLongText(p, numberedLines(p), xb::Date::today());
    });
    const std::uint64_t writeMsSyncs = lastStepSyncs();
    const double deleteMs = timed([&] { deleteLongText("SO", textKey(texts / 3)); });
    const std::uint64_t deleteMsSyncs = lastStepSyncs();
    std::string lkz = "SO", key = textKey(texts / 4);
    // The answers are queued before the call, because ltextsuch runs its dialogs to the end before
    // it returns.
    script.dialog("Auswahl des Langtextes").key('S').key(ui::key::Enter);
    script.dialog("H0064").type("suchstring", textKey(texts / 5)).key(ui::key::Enter);
    const double browseMs = timed([&] { ltextsuch(lkz, key); });
    const std::uint64_t browseMsSyncs = lastStepSyncs();

    dbf::workspace().select(area::FLOSKEL);
    netopen("FLOSKEL", "S", 1, 2, g<Folders>().flpfad, {"FLOSKEL"});
    // The figure covers the whole way from the empty print table to the finished PDF. The print
    // table is closed before the report runs, as the report takes its data from the LISTEN folder.
    const double listMs = timed([&] {
        openListTable("PFLOSKEL", pfloskelstruct(40));
        fillBlockList(dbf::workspace().area(area::FLOSKEL), dbf::workspace().area(area::PRINT_LINES));
        dbf::workspace().area(area::PRINT_LINES).close();
        report::Run run;
        run.open(std::string(VEQ_SOURCE_DIR) + "/reports/floskdru.rrw");
        run.setDataDir(inst.folder("LISTEN").string());
        run.setOutputFile((inst.folder("LISTEN") / "floskeln.pdf").string());
        run.execute();
    });
    const std::uint64_t listMsSyncs = lastStepSyncs();

    // The lines really made, not those asked for: 20202 * 99 = 1,999,998 for the default.
    std::printf("langtext_lines %d lines\n", texts * 99);
    std::printf("lterf_writeback_99 %.2f ms\n", writeMs);
    std::printf("lterf_writeback_99_syncs %llu\n", static_cast<unsigned long long>(writeMsSyncs));
    std::printf("ltextdel_99 %.2f ms\n", deleteMs);
    std::printf("ltextdel_99_syncs %llu\n", static_cast<unsigned long long>(deleteMsSyncs));
    std::printf("ltextsuch_open_search %.2f ms\n", browseMs);
    std::printf("ltextsuch_open_search_syncs %llu\n", static_cast<unsigned long long>(browseMsSyncs));
    std::printf("floskdru_pdf_%d %.0f ms\n", blocks, listMs);
    std::printf("floskdru_pdf_%d_syncs %llu\n", blocks, static_cast<unsigned long long>(listMsSyncs));
    // Not a measurement: it shows which text the browse left in lkz and key, so a search that went
    // astray can be seen.
    std::printf("browse_chose %s %s\n", lkz.c_str(), xb::rtrim(key).c_str());
    return 0;
}
