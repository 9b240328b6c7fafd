// The report form catalogue at full size: 2,000 entries (count from the argument), the
// files of every other one in the forms folder. Prints "name value unit" lines: the
// check of every entry's file, the picker's list window opened over the whole catalogue
// (its marks included), and the list filled and written to PDF. Goals: the check under
// 200 ms, the picker under 50 ms, the list under 5 s.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "syncs.h"

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "masters/formkatalog.h"
#include "masters/formlist.h"
#include "masters/formsuche.h"
#include "print/pkorval.h"
#include "report/run.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "ui/headless/script.h"
#include "ui/keys.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

template <typename F>
double timed(F f) {
    const auto t0 = Clock::now();
    f();
    return Ms(Clock::now() - t0).count();
}

class NoPrint : public veq::ReportRuntime {
public:
    char run(veq::RRREPORT&, const veq::ReportRun&) override { return 'N'; }
};

const char* const kTypes[] = {"AT", "FA", "GU", "KD", "LI", "AS", "LV", "AL"};

}  // namespace

int main(int argc, char** argv) {
    using namespace veq;
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    test::Installation inst;
    ui::headless::Script script;
    const auto report = inst.folder("REPORT"), forms = inst.folder("FORMS"), stamm = inst.folder("STAMM");
    g<Folders>().reportpfad = "F:\\REPORT\\";
    g<Folders>().stpfad = g<Folders>().druckpfad = "F:\\STAMM\\";
    g<Folders>().alpfad = inst.driveFolder("LISTEN");
    g<PrintOptions>().rrwpfad = "F:\\FORMS\\";
    std::vector<test::Row> rows;
    for (int n = 1; n <= count; ++n) {
        const std::string name = "FORM" + std::to_string(n);
        rows.push_back({{"FORMULAR", xb::Value(name)}, {"NUMMER", xb::Value(n % 1000, 0)},
                        {"ART", xb::Value(std::string(kTypes[n % 8]))},
                        {"BESCHREIB", xb::Value("Formular Nummer " + std::to_string(n))}});
        if (n % 2 == 0) std::ofstream(forms / (xb::lower(name) + ".rrw")) << "<report/>\n";
    }
    test::makeCatalogueTable(report, "RRWFORM", rows);
    std::filesystem::copy_file(std::string(VEQ_SOURCE_DIR) + "/reports/formlist.rrw", forms / "formlist.rrw");
    test::makeCatalogueTable(stamm, "FIKONST8",
                             {{{"DRUCKER1", xb::Value("HP1")}, {"SCHACHT", xb::Value("N")}, {"KOPIEZAHL", xb::Value(1)},
                               {"VORSCHAU1", xb::Value("N")}, {"DAUSWAHL", xb::Value("N")}}});
    test::makeCatalogueTable(stamm, "DRUCKTAB", {{{"DRUCKNAME", xb::Value("HP1")}, {"EDR", xb::Value("laser-1")}}});
    test::makeCatalogueTable(inst.folder("LISTEN"), "PSFIRMA", {{{"FIKOPF1", xb::Value(std::string("Elektro Muster GmbH"))}}});
    g<PrintOptions>().drucker1 = g<PrintOptions>().drucker2 = g<PrintOptions>().drucker3 = "HP1";

    openFormCatalogue();
    dbf::WorkArea& cat = dbf::workspace().area(area::RRWFORM);
    const SyncsSince checkSyncs;
    const double checkMs = timed([&] { markPresentForms(cat); });
    std::printf("form_check_ms %.1f ms (%d entries, every mark new)\n", checkMs, count);
    checkSyncs.print("form_check_ms");
    script.dialog("H0971").key(ui::key::Esc);
    const SyncsSince pickerSyncs;
    const double pickerMs = timed([] { formsuche("noname", "X", "", "X"); });
    std::printf("form_picker_open_ms %.1f ms\n", pickerMs);
    pickerSyncs.print("form_picker_open_ms");

    NoPrint noPrint;
    setReportRuntime(&noPrint);
    script.dialog("H0980").press("OK");
    script.message("H9001");
    const SyncsSince listSyncs;
    const double fillMs = timed([] { formlist(); });
    const double pdfMs = timed([&] {
        report::Run run;
        run.open((forms / "formlist.rrw").string());
        run.setDataDir(inst.folder("LISTEN").string());
        run.setOutputFile((inst.folder("LISTEN") / "formlist.pdf").string());
        run.execute();
    });
    setReportRuntime(nullptr);

    std::printf("formlist_pdf_ms %.0f ms (fill %.0f ms)\n", fillMs + pdfMs, fillMs);
    listSyncs.print("formlist_pdf_ms");
    return 0;
}
