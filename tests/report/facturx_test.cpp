// The Factur-X PDF: an archive PDF of a three-page invoice with its XML embedded, read
// back through qpdf by the independent checker; the plain PDF kept when it fails.
#include <filesystem>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "os/listing.h"
#include "os/workfile.h"
#include "report/error.h"
#include "report/facturx.h"
#include "report/layout.h"
#include "report/output.h"
#include "sample_data.h"
#include "support/facturx_checker.h"
#include "support/pdftext.h"
#include "support/tempdir.h"

namespace report {
namespace {

Document invoice(int lines, bool archival) {
    Form f = loadForm(std::string(VEQ_SOURCE_DIR) + "/reports/dokbasis.rrw");
    DataSet data = sample::document(lines);
    sample::sectionRows(data, f);
    Document d = layout(f, data);
    d.archival = archival;
    return d;
}

const std::string kXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rsm:CrossIndustryInvoice "
                         "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\">Müller &amp; Söhne"
                         "</rsm:CrossIndustryInvoice>\n";

TEST(FacturX, TheArchivePdfCarriesItsInvoiceAsPdfA3) {
    testsupport::TempDir dir;
    const Document d = invoice(120, true);
    ASSERT_GE(d.pages.size(), 3u);
    const std::string plain = dir.file("plain.pdf"), fx = dir.file("R10000.pdf");
    writePdf(invoice(120, false), plain);
    writePdf(d, fx);
    embedFacturX(fx, kXml, "XRECHNUNG");
    const testsupport::FacturXReport r = testsupport::checkFacturX(fx, "XRECHNUNG");
    for (const std::string& p : r.problems) ADD_FAILURE() << p;
    EXPECT_EQ(r.attachment, kXml);
    EXPECT_EQ(testsupport::pdfText(fx), testsupport::pdfText(plain)) << "the same text as the plain PDF";
    EXPECT_FALSE(std::filesystem::exists(os::workNameBeside(fx, ".fx")));
}

// The embedded XML is named as the standard names it per level: "xrechnung.xml" where
// the XMP declares XRECHNUNG, "factur-x.xml" at the other levels; the checker refuses
// a PDF whose attachment is named as another level's.
TEST(FacturX, TheAttachmentIsNamedAsItsLevelRequires) {
    testsupport::TempDir dir;
    const Document d = invoice(3, true);
    const std::pair<const char*, const char*> levels[] = {
        {"XRECHNUNG", "xrechnung.xml"}, {"EN 16931", "factur-x.xml"}, {"EXTENDED", "factur-x.xml"}};
    for (const auto& [level, name] : levels) {
        SCOPED_TRACE(level);
        const std::string fx = dir.file(std::string("R-") + name + ".pdf");
        writePdf(d, fx);
        embedFacturX(fx, kXml, level);
        const testsupport::FacturXReport r = testsupport::checkFacturX(fx, level);
        for (const std::string& p : r.problems) ADD_FAILURE() << p;
        EXPECT_EQ(r.attachment, kXml);
        EXPECT_NE(testsupport::commandOutput("qpdf --list-attachments '" + fx + "'").find(name), std::string::npos);
    }
    // A PDF of the level EN 16931 carries factur-x.xml, which no XRECHNUNG PDF may.
    const std::string other = dir.file("R-factur-x.xml.pdf");
    const testsupport::FacturXReport wrong = testsupport::checkFacturX(other, "XRECHNUNG");
    bool named = false;
    for (const std::string& p : wrong.problems) named = named || p == "attachment not named xrechnung.xml";
    EXPECT_TRUE(named) << "the checker holds the XRECHNUNG name";
}

// E-invoices made one after another in one folder: the work file each is written to is
// an own change the folder's cached listing takes, so it is not read again for each
// (the listing's generation counts every listing this process read).
TEST(FacturX, EInvoicesInOneFolderDoNotReadItsListingAgainEach) {
    testsupport::TempDir dir;
    const Document d = invoice(3, true);
    std::vector<std::string> pdfs;
    for (int i = 0; i < 30; ++i) {
        pdfs.push_back(dir.file("R" + std::to_string(i) + ".pdf"));
        writePdf(d, pdfs.back(), {1, 1});
    }
    const auto reads = [&] {
        std::uint64_t generation = 0;
        os::namesWithTilde(dir.path().string(), generation);
        return generation;
    };
    const std::uint64_t first = reads();
    for (int i = 0; i < 30; ++i) {
        embedFacturX(pdfs[i], kXml, "XRECHNUNG");
        // Asked in a case its stat forms (as given, upper, lower) miss: only the listing answers.
        ASSERT_EQ(os::nameInFolder(dir.path().string(), "r" + std::to_string(i) + ".Pdf"), "R" + std::to_string(i) + ".pdf");
    }
    // A handful while the listing learns how the file system stamps its changes.
    EXPECT_LE(reads() - first, 5u);
}

TEST(FacturX, APlainPdfIsRefusedAndKept) {
    testsupport::TempDir dir;
    const std::string plain = dir.file("plain.pdf");
    writePdf(invoice(3, false), plain);
    const auto before = std::filesystem::file_size(plain);
    EXPECT_THROW(embedFacturX(plain, kXml, "XRECHNUNG"), Error) << "no archive PDF: no PDF/A-3 claimed";
    EXPECT_EQ(std::filesystem::file_size(plain), before);
    EXPECT_FALSE(std::filesystem::exists(os::workNameBeside(plain, ".fx")));
    EXPECT_THROW(embedFacturX(dir.file("missing.pdf"), kXml, "XRECHNUNG"), Error);
    std::ofstream(dir.file("broken.pdf")) << "%PDF-1.4\nnot a pdf";
    EXPECT_THROW(embedFacturX(dir.file("broken.pdf"), kXml, "XRECHNUNG"), Error);
}

TEST(FacturX, TheXmpBecomesPartThreeWithTheFacturXSchema) {
    const std::string in = "<x:xmpmeta><rdf:RDF><rdf:Description pdfaid:part=\"1\" pdfaid:conformance=\"B\"/>"
                           "</rdf:RDF></x:xmpmeta>";
    const std::string out = facturXmp(in, "XRECHNUNG");
    EXPECT_NE(out.find("pdfaid:part=\"3\""), std::string::npos);
    EXPECT_NE(out.find("pdfaid:conformance=\"B\""), std::string::npos);
    EXPECT_LT(out.find("fx:ConformanceLevel>XRECHNUNG<"), out.find("</rdf:RDF>")) << "the level it is given";
    EXPECT_NE(facturXmp("<rdf:RDF><pdfaid:part>1</pdfaid:part></rdf:RDF>", "EN 16931").find("<pdfaid:part>3</pdfaid:part>"),
              std::string::npos);
    EXPECT_THROW(facturXmp("<x:xmpmeta/>", "EN 16931"), Error);
    EXPECT_THROW(facturXmp("<rdf:RDF></rdf:RDF>", "EN 16931"), Error) << "no PDF/A identification";
}

}  // namespace
}  // namespace report
