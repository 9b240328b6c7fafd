// A printout's folder is one other users write too, and its names are predictable (the
// document's number): a link planted before the PDF is written, at its work file's name
// or at its own, and before the e-invoice is embedded, is never written through. The
// colleague's file it names stays as it was, nothing is made where a dangling one points,
// and the printout's name then holds the PDF, not the link the mail would hand on.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "os/listing.h"
#include "os/workfile.h"
#include "report/facturx.h"
#include "report/layout.h"
#include "report/output.h"
#include "report/workfile.h"
#include "sample_data.h"
#include "support/filerights.h"
#include "support/files.h"
#include "support/pdftext.h"
#include "support/scopedhook.h"
#include "support/tempdir.h"

namespace report {
namespace {

namespace fs = std::filesystem;

Document plantedInvoice() {
    Form f = loadForm(std::string(VEQ_SOURCE_DIR) + "/reports/dokbasis.rrw");
    DataSet data = sample::document(3);
    sample::sectionRows(data, f);
    Document d = layout(f, data);
    d.archival = true;
    return d;
}

const std::string kPlantedXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rsm:CrossIndustryInvoice "
                         "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\"/>\n";

// A printout given up (its work file never put in place) takes only its own work file
// away: a colleague's file renamed to the work file's name meanwhile stays.
TEST(PrintoutWorkFiles, APrintoutGivenUpLeavesAColleaguesFileAtItsWorkName) {
    testsupport::TempDir shared;
    const std::string pdf = shared.file("RE10043.pdf"), colleague = shared.file("brief.txt");
    testsupport::writeFile(colleague, "vom Kollegen");
    std::string part;
    {
        WorkFile out(pdf, ".part", "nicht geschrieben");
        part = out.path();
        fs::rename(colleague, part);
    }
    ASSERT_TRUE(fs::exists(fs::symlink_status(part))) << "the colleague's file was removed";
    EXPECT_EQ(testsupport::readFile(part), "vom Kollegen");
}

TEST(PrintoutWorkFiles, NoPdfIsWrittenThroughALinkPlantedAtItsNames) {
    const Document d = plantedInvoice();
    testsupport::TempDir shared, home;
    const std::string victim = home.file("brief.txt"), absent = home.file("neu.txt");
    testsupport::writeFile(victim, "x");
    fs::permissions(victim, fs::perms(0640));
    const std::string pdf = shared.file("RE10042.pdf");
    const std::string part = os::workNameBeside(pdf, ".part"), fx = os::workNameBeside(pdf, ".fx");
    const struct {
        const char* what;
        std::string planted;
        std::function<void()> write;
    } writes[] = {
        {"the PDF at its work name", part, [&] { writePdf(d, pdf); }},
        {"the PDF at its own name", pdf, [&] { writePdf(d, pdf); }},
        {"the e-invoice embedded at its work name", fx,
         [&] {
             writePdf(d, pdf);
             embedFacturX(pdf, kPlantedXml, "EN 16931");
         }},
    };
    for (const auto& w : writes) {
        for (const std::string& target : {victim, absent}) {
            SCOPED_TRACE(std::string(w.what) + (target == victim ? ", a link to a colleague's file" : ", a dangling link"));
            for (const std::string& name : {pdf, part, fx}) fs::remove(name);
            testsupport::plantLink(target, w.planted);
            w.write();
            EXPECT_EQ(testsupport::readFile(victim), "x");
            EXPECT_EQ(testsupport::permissionsOf(victim), 0640u);
            EXPECT_FALSE(fs::exists(fs::symlink_status(absent))) << "made through a dangling link";
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(pdf)));
            EXPECT_NE(testsupport::pdfText(pdf).find("Rechnung"), std::string::npos);
            EXPECT_FALSE(fs::exists(fs::symlink_status(part)));
            EXPECT_FALSE(fs::exists(fs::symlink_status(fx)));
        }
    }
}

// A printout written over a file at its name keeps that file's rights where it is this
// user's own.
TEST(PrintoutWorkFiles, APrintoutKeepsTheRightsOfAFileOfThisUsersOwn) {
    const Document d = plantedInvoice();
    const testsupport::ScopedUmask mask(022);
    testsupport::TempDir shared;
    const std::string pdf = shared.file("R10005.PDF");
    for (const mode_t rights : {mode_t(0640), mode_t(0600), mode_t(0660)}) {
        SCOPED_TRACE(rights);
        testsupport::writeFile(pdf, "x");
        fs::permissions(pdf, fs::perms(rights));
        writePdf(d, pdf);
        EXPECT_EQ(testsupport::permissionsOf(pdf), rights);
        EXPECT_NE(testsupport::pdfText(pdf).find("Rechnung"), std::string::npos);
    }
}

// A colleague puts another file of this user's (0600), or a link to one, at the
// printout's name after the program opened the printout there (here: as its work file is
// made). The printout gets the rights of the one it opened (0640 in the group's folder
// under umask 077), never those of what came to the name; the file put there keeps its own.
TEST(PrintoutWorkFiles, APrintoutTakesTheRightsOfTheFileOpenedNotOfOnePutThereSince) {
    const Document d = plantedInvoice();
    const testsupport::ScopedUmask mask(077);
    testsupport::TempDir shared, home;
    fs::permissions(shared.path(), fs::perms(02770));
    const std::string victim = home.file("brief.txt");
    testsupport::writeFile(victim, "x");
    fs::permissions(victim, fs::perms(0600));
    const std::string pdf = shared.file("R10005.PDF");
    for (const testsupport::Plant kind : {testsupport::Plant::OwnFile, testsupport::Plant::Link}) {
        SCOPED_TRACE(testsupport::plantName(kind));
        testsupport::writeFile(pdf, "alt");
        fs::permissions(pdf, fs::perms(0640));
        bool planted = false;
        {
            const testsupport::ScopedHook plant(os::testing::beforeOwnChange, [&] {
                if (!std::exchange(planted, true)) testsupport::plantOver(pdf, kind, victim);
            });
            writePdf(d, pdf);
        }
        EXPECT_TRUE(planted);
        EXPECT_FALSE(fs::is_symlink(pdf));
        EXPECT_EQ(testsupport::permissionsOf(pdf), 0640u);
        EXPECT_NE(testsupport::pdfText(pdf).find("Rechnung"), std::string::npos);
        EXPECT_EQ(testsupport::permissionsOf(victim), 0600u);
        EXPECT_EQ(testsupport::readFile(victim), "x");
    }
}

// A colleague's file made writable by every account at the printout's name (anybody could
// then change the printout before the mail or the archive takes it) gives nothing: the
// printout gets its folder's rights.
TEST(PrintoutWorkFiles, APrintoutOverAColleaguesFileGetsTheFoldersRights) {
    if (::geteuid() != 0) GTEST_SKIP() << "a colleague's file needs root to give it another owner";
    const Document d = plantedInvoice();
    const testsupport::ScopedUmask mask(022);
    testsupport::TempDir shared;
    fs::permissions(shared.path(), fs::perms(0750));
    const std::string pdf = shared.file("R10005.PDF");
    testsupport::writeFile(pdf, "x");
    fs::permissions(pdf, fs::perms(0666));
    ASSERT_EQ(::chown(pdf.c_str(), 4242, 4242), 0) << std::strerror(errno);
    writePdf(d, pdf);
    EXPECT_EQ(testsupport::permissionsOf(pdf), 0640u);
    EXPECT_NE(testsupport::pdfText(pdf).find("Rechnung"), std::string::npos);
}

}  // namespace
}  // namespace report
