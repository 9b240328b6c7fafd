// A job's large documents: opening a 20,000-line document for the editor (pack and index
// rebuild), making the invoice from it line for line, and a position list of 5,000
// lines rendered to PDF. Prints "document_open_ms", "document_copy_ms" and
// "position_list_pdf_ms", each "<value> ms". Goals: under 300 ms, 300 ms and 2 s.
//   documents_bench [LINES] [LIST_LINES]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/data/masterset.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "editor/vorerf1.h"
#include "jobs/copyup.h"
#include "report/run.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/session.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "tables/stamsatz.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

std::vector<testsupport::NamedRow> lines(int count) {
    std::vector<testsupport::NamedRow> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i)
        rows.push_back({{"APOS", xb::Value(i * 10.0, 0)},
                        {"ARTSCH", xb::Value("ART" + std::to_string(i))},
                        {"ARTTEXT1", xb::Value("Installationsmaterial Sorte " + std::to_string(i % 97))},
                        {"ARTTEXT2", xb::Value("verzinkt, Ausführung " + std::to_string(i % 13))},
                        {"GA", xb::Value("N")},
                        {"MENGE", xb::Value(i % 10 + 1.0, 2)},
                        {"ME", xb::Value("Stck")},
                        {"MIN", xb::Value(i % 7 * 1.5, 3)},
                        {"LOHN", xb::Value(i % 7 * 1.2, 2)},
                        {"BPREIS", xb::Value(i * 1.5, 2)},
                        {"NPREIS", xb::Value(i * 1.1, 2)}});
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace veq;
    // atoi gives 0 for an argument that is not a number, which makes a document without lines.
    const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int listCount = argc > 2 ? std::atoi(argv[2]) : 5000;
    test::Installation inst;
    test::makeMasterSet(inst.root() / "f");
    // The number here, nummerdf below and the digits in V1234.DBF have to agree; change them
    // together.
    test::makeCatalogueTable(inst.root() / "f" / "STAMM", "VORDAT", {{{"VORGANG", xb::Value(1234.0, 0)}}});
    if (!datopen("S").ok) return 1;
    g<Folders>().vorpfad = g<Session>().uverz = inst.driveFolder("VORGANG");
    g<Folders>().recpfad = inst.driveFolder("RECHNUNG");
    g<DocumentContext>().vor = "V";
    g<Session>().nummerdf = 1234;
    // Written before the clock starts, so making the table does not count towards the opening
    // time.
    testsupport::makeTableByName(inst.folder("VORGANG") / "V1234.DBF", SATZAUF(40), lines(count), {{"V1234.NTX", "APOS"}});

    // Each of the three steps is measured alike: the clock is read, the sync count restarted, the
    // step run, then the time taken before anything else is done.
    auto t0 = Clock::now();
    restartStepSyncs();
    vorerf1();
    const double openMs = Ms(Clock::now() - t0).count();
    const std::uint64_t openMsSyncs = stepSyncs().count();
    // Checked only after the time is taken; a set esca counts as a failed opening.
    if (g<DialogState>().esca) return 1;
    // Closes what the opening left in the work areas and opens the base tables again, so the copy
    // does not start with the document already open.
    dbf::workspace().closeAll();
    if (!datopen("S").ok) return 1;

    // Copies V1234 to R1234. The source is folder and name simply joined, without an extension, so
    // vorpfad must end in a separator.
    const CopyRequest r{1234, "V", "R", g<Folders>().recpfad, "R1234", g<Folders>().vorpfad + "V1234"};
    t0 = Clock::now();
    restartStepSyncs();
    // The copy itself runs inside this condition.
    if (!COPYUP(r)) return 1;
    const double copyMs = Ms(Clock::now() - t0).count();
    const std::uint64_t copyMsSyncs = stepSyncs().count();
    dbf::workspace().closeAll();

    std::vector<testsupport::NamedRow> list = lines(listCount);
    // Every row carries the same two heading texts, added to the fields lines() has set.
    for (auto& row : list) {
        row["LISTE"] = xb::Value("Vorgangsliste - Auftrag V1234 vom: 01.03.2024 / letzte Änderung: 02.03.2024");
        row["BILD"] = xb::Value("Auftrag V1234 vom: 01.03.2024");
    }
    testsupport::makeTableByName(inst.folder("LISTEN") / "PVORGANG.DBF", pvorgangstruct(40), list);
    report::Run run;
    if (!run.open(std::string(VEQ_SOURCE_DIR) + "/reports/Vorgang.rrw")) return 1;
    run.setDataDir(inst.folder("LISTEN").string());
    run.setOutputFile((inst.folder("LISTEN") / "vorgang.pdf").string());
    t0 = Clock::now();
    restartStepSyncs();
    // Any status other than 'N' counts as failure.
    if (run.execute().status != 'N') return 1;
    const double pdfMs = Ms(Clock::now() - t0).count();
    const std::uint64_t pdfMsSyncs = stepSyncs().count();

    // Figures are printed only once all three steps have succeeded, so an early return 1 leaves
    // none of them behind.
    std::printf("document_open_ms %.1f ms\n", openMs);
    std::printf("document_open_ms_syncs %llu\n", static_cast<unsigned long long>(openMsSyncs));
    std::printf("document_copy_ms %.1f ms\n", copyMs);
    std::printf("document_copy_ms_syncs %llu\n", static_cast<unsigned long long>(copyMsSyncs));
    std::printf("position_list_pdf_ms %.1f ms\n", pdfMs);
    std::printf("position_list_pdf_ms_syncs %llu\n", static_cast<unsigned long long>(pdfMsSyncs));
    return 0;
}
