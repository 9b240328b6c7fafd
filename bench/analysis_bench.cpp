// The job analyses over large documents and many jobs: the line analysis of a document of
// 5,000 lines (`analist_5000`), the lines of 2,000 invoices of 100 lines gathered with
// their word index built (`analyse4_index`), and the search over them that copies its
// 2,000 hits into the result (`xanasuche`), each in ms.
//   analysis_bench [JOBS]      (2000 when not given)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "offer_installation.h"
#include "dbf/workspace.h"
#include "editor/vorerf1.h"
#include "jobtools/analist.h"
#include "jobtools/analyse4.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/session.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/date.h"
#include "xb/number.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Row = testsupport::NamedRow;
using namespace veq;

// Runs one step and prints its time and syncs only if the step returns true. The steps check their
// own result, so a fast but wrong run is reported as failed instead of being timed.
bool timed(const char* name, const std::function<bool()>& run) {
    const auto t0 = Clock::now();
    restartStepSyncs();
    if (!run()) {
        std::fprintf(stderr, "%s failed\n", name);
        return false;
    }
    std::printf("%s %.1f ms\n", name, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    stepSyncs().print(name);
    return true;
}

Row line(int n, const char* ga, const std::string& text) {
    return {{"APOS", xb::Value(n * 10.0, 0)}, {"ARTSCH", xb::Value("A" + std::to_string(n % 500))},
            {"ARTTEXT1", xb::Value(text)},   {"GA", xb::Value(ga)},
            {"MENGE", xb::Value(1.0 + n % 3, 2)}, {"NPREIS", xb::Value(4.5, 2)},
            {"KF", xb::Value(1.25, 4)},      {"MIN", xb::Value(12.0, 3)},
            {"BPREIS", xb::Value(7.5, 2)},   {"TEIL", xb::Value("1")}};
}

// A document of `lines` lines, groups of three members among them.
std::vector<Row> document(int lines) {
    std::vector<Row> rows;
    for (int n = 1; n <= lines; ++n)
        rows.push_back(line(n, n % 10 == 0 ? "G" : n % 10 <= 3 ? "J" : "N", "Artikel " + std::to_string(n % 500)));
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    test::Installation inst;
    test::makeMasterSet(inst.root() / "f");
    test::makeCatalogueTable(inst.root() / "f" / "STAMM", "FIKONST7", {{}});
    const xb::Date day = xb::ctod("15.05.2024");
    // The invoices' jobs are numbered from 10001 and spread over customers 1 to 50; job 10001
    // belongs to customer 2. Job 1234, added last, carries the large document and has no date.
    std::vector<Row> jobs;
    for (int j = 1; j <= count; ++j)
        jobs.push_back({{"VORGANG", xb::Value(j + 10000.0, 0)}, {"PERSNR", xb::Value(std::to_string(j % 50 + 1))},
                        {"VDAT", xb::Value(day)}});
    jobs.push_back({{"VORGANG", xb::Value(1234.0, 0)}, {"PERSNR", xb::Value("17")}});
    test::makeCatalogueTable(inst.root() / "f" / "STAMM", "VORDAT", jobs);
    if (!datopen("S").ok) return 1;
    g<Session>().uverz = g<Folders>().angpfad = g<Folders>().recpfad = inst.driveFolder("ANG");
    // These values name the document vorerf1 is to open: A and 1234 match the file a1234 made
    // below. They have to be set before that call.
    g<DocumentContext>().vor = "A";
    g<Session>().nummerdf = 1234;
    g<Session>().arbdatum = day;
    ui::headless::Script script;
    bool ok = true;

    testsupport::makeTableByName(inst.folder("ANG") / "a1234.dbf", SATZAUF(40), document(5000), {{"a1234.ntx", "APOS"}});
    vorerf1();
    dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
    if (g<DialogState>().esca || !doc.used()) return 1;
    // The document has 5,000 lines whatever the argument says. A failed step clears ok, but the
    // later steps still run.
    ok &= timed("analist_5000", [&] {
        doc.goTop();
        return analistRows(doc, analistRates()).size() == 5000;
    });
    doc.close();

    // Every invoice has one cable line among its 100.
    for (int j = 1; j <= count; ++j) {
        std::vector<Row> rows = document(100);
        rows[50] = line(51, "N", "Kabel grün NYM 3x1,5");
        const std::string name = "r" + std::to_string(j + 10000);
        testsupport::makeTableByName(inst.folder("ANG") / (name + ".dbf"), SATZAUF(40), rows, {{name + ".ntx", "APOS"}});
    }
    JobSelection all;
    // All invoice jobs are dated on the last day of the range, and 100 lines from each are
    // expected: 200,000 for 2,000 jobs.
    all.persnr = "";
    all.from = xb::ctod("01.01.2024");
    all.to = day;
    ok &= timed("analyse4_index", [&] { return gatherLines(chosenJobs(all), "R") == 100L * count; });
    // The answers are queued before the call that shows the dialog. The typed gruen has to find
    // grün, or the count of hits below fails.
    script.dialog("Eingabe des/der Suchbegriffe").type("suche1", "kabel gruen").key(ui::key::Enter);
    script.message("H9022");
    // One hit per invoice is expected in work area 200, which is read only if the search
    // succeeded.
    ok &= timed("xanasuche", [&] { return xanasuche() && dbf::workspace().area(200).recCount() == static_cast<std::uint32_t>(count); });
    // Scripted steps left over also make the run fail.
    return ok && script.done() ? 0 : 1;
}
