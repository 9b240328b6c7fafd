// The address hand-over of every customer on a new installation with 50,000 customers
// (count from the first argument), each with a mail address and so a business card.
// Prints "name value unit": all customers' cards written and their addresses handed over
// (goal 10 s).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// Fills a customer table and then times one scripted run of aufdru35() over it. run() sets up the
// installation, lets fill() write PERSDAT with its indexes, opens the tables through datopen() and
// queues the dialog answers before the clock starts, because the call has to find them waiting.
// The exit code is 0 only if the call used up the whole script. This initializer runs before
// main(), since setvbuf must come before any output on stdout; unbuffered, a printed line is out
// even if the process dies afterwards.
static const int kUnbuffered = std::setvbuf(stdout, nullptr, _IONBF, 0);

#include "common/uebergabe.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/launcher.h"
#include "os/path.h"
#include "registration.h"
#include "sales/aufdru35.h"
#include "state/actions.h"
#include "state/folders.h"
#include "state/session.h"
#include "tables/catalogue.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;

// The customer master written exclusively with its index files.
void fill(int customers) {
    using namespace veq;
    dbf::Workspace& ws = dbf::workspace();
    ws.closeAll();
    const std::string folder = g<Folders>().stpfad;
    dbf::WorkArea& a = ws.select(250);
    a.open(os::native(netpath("PERSDAT", folder) + ".DBF"), "PERSDAT", dbf::OpenMode::Exclusive);
    for (int n = 1; n <= customers; ++n) {
        const std::string nr = std::to_string(n);
        a.appendBlank();
        a.fieldPut("PERSNR", xb::Value(nr));
        a.fieldPut("KURZNAME", xb::Value("KUNDE" + nr));
        a.fieldPut("ADR1", xb::Value("Müller & Söhne, Haustechnik Nr. " + nr));
        a.fieldPut("ADR3", xb::Value("Hauptstraße " + std::to_string(n % 200 + 1) + "; Hinterhaus"));
        // Keeps to five digits for every n: customer 50,000 gets 60000, and customer 89,999 starts
        // again at 10000.
        a.fieldPut("PLZ", xb::Value(std::to_string(10000 + n % 89999)));
        a.fieldPut("ORT", xb::Value(std::string("München")));
        a.fieldPut("TELEFON", xb::Value("089 " + nr));
        a.fieldPut("ADR4", xb::Value("kunde" + nr + "@example.de"));
        a.fieldPut("ADR5", xb::Value("www.kunde" + nr + ".de"));
        a.fieldPut("SERIEN", xb::Value(std::string("J")));
    }
    // Built after the rows, so that each index is made once over the full table instead of being
    // updated with every append.
    for (const auto& ix : findTable("PERSDAT")->indexes)
        a.createIndex(os::native(netpath(indexFileName(ix, ""), folder) + ".NTX"),
                      std::string(indexKey(ix, KeyOptions{})), false, ix.descending);
    a.close();
}

int run(int customers) {
    using namespace veq;
    test::FrameInstallation inst;
    actionTable() = programActions();
    varinit();
    fill(customers);
    if (!datopen("S")) return 1;
    readOfficeRow();
    os::ScopedRecordingLauncher office;
    // The unnamed stream is destroyed at the end of this statement, so the file is complete and
    // closed before aufdru35() runs.
    std::ofstream(os::native(g<Folders>().vorlagenpfad + "adresse.doc"), std::ios::binary) << "Brief";
    ui::headless::Script script;
    script.dialog("H2930").type("dokeiner", "A").press("OK");
    script.dialog("H2935").type("skunden", "N").key(ui::key::Enter);
    script.message("H2936");
    script.message("H2937");
    script.message("H2937");
    const auto t0 = Clock::now();
    restartStepSyncs();
    aufdru35();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::printf("aufdru35_all %.0f ms (%d customers with cards)\n", ms, customers);
    stepSyncs().print("aufdru35_all");
    // The figure is already on stdout by now; with script steps left over, the transcript goes to
    // stderr and the exit code tells that the figure doesn't count.
    if (!script.done()) std::fprintf(stderr, "%s\n", script.transcript().c_str());
    return script.done() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc > 1 ? std::atoi(argv[1]) : 50000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
