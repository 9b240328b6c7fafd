// A new installation prints a job's position list: the form is in place under its
// default name and the list reaches the PDF through the preview.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "jobs/jobsactions.h"
#include "jobs/vorgang.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "support/pdftext.h"
#include "support/tables.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "ui/keys.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

TEST(FreshInstallation, APositionListPrintsToPdf) {
    test::FrameInstallation inst;
    ui::headless::Script s;
    varinit();
    ASSERT_TRUE(s.done()) << s.transcript();
    // ASSERT ends the test here, so a missing form shows up as that and not as a failed print
    // further down.
    ASSERT_TRUE(fs::is_regular_file(os::native(g<PrintOptions>().rrwpfad + "Vorgang.rrw")));
    {
        dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
        // The area may already be in use after varinit(), so the table is opened only if it is
        // not.
        if (!jobs.used()) { ASSERT_TRUE(netopen("VORDAT", "S", 1, 0, g<Folders>().stpfad, {"VORDAT"})); }
        jobs.appendBlank();
        jobs.fieldPut("VORGANG", xb::Value(1234.0, 0));
        jobs.fieldPut("V", xb::Value("J"));
        jobs.unlock();
    }
    // The table name is the kind letter plus the job number, so the 1234 typed into the dialog
    // below has to match both this name and the VORGANG value above.
    testsupport::makeTableByName(fs::path(os::native(g<Folders>().vorpfad)) / "V1234.DBF", SATZAUF(40),
                                 {{{"APOS", xb::Value(100.0, 0)}, {"ARTSCH", xb::Value("KABEL")},
                                   {"ARTTEXT1", xb::Value("Mantelleitung NYM 3x1,5")}, {"MENGE", xb::Value(25.0, 2)}}},
                                 {{"V1234.NTX", "APOS"}});
    // The answers are queued before vorgang() runs, because its dialogs come up inside that call.
    // The same title is expected twice: first to take the job number, then, once the preview is
    // closed, to be answered with N.
    s.dialog("Ausdruck Vorgangsliste").type("nummerdf", "1234").press("OK");
    s.message("H9001");
    s.preview("V1234").close();
    s.dialog("Ausdruck Vorgangsliste").type("antwort", "N").key(ui::key::Enter);
    vorgang();
    s.verify();
    const std::string pdf = (fs::path(os::native(g<PrintOptions>().pdfpfad)) / "V1234.PDF").string();
    ASSERT_TRUE(fs::is_regular_file(pdf)) << s.transcript();
    const std::string text = testsupport::pdfText(pdf);
    EXPECT_NE(text.find("Vorgangsliste - Auftrag V1234"), std::string::npos) << text;
    EXPECT_NE(text.find("Mantelleitung NYM 3x1,5"), std::string::npos) << text;
    // The single document line fits on one page, so page number and page total are both 1.
    EXPECT_NE(text.find("Seite 1 von 1"), std::string::npos) << text;
}

}  // namespace
}  // namespace veq
