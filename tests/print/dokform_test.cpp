// A document through the printout kit, the print walk and the shared document form
// to a PDF, read back by poppler: address, amounts, carry-over and page count.
#include <fstream>

#include "print/printoptions.h"
#include "report/run.h"
#include "state/folders.h"
#include "state/session.h"
#include "support/pdftext.h"
#include "ui/headless/script.h"
#include "walk_fixture.h"
#include "xb/number.h"
#include "xb/picture.h"

namespace veq {
namespace {

// "1.234,50" as the form's pictures print amounts.
std::string german(double x) { return xb::alltrim(xb::transform(xb::Value(x, 2), "@E 9,999,999.99")); }

class DocumentForm : public test::DocumentPrintout {
protected:
    void SetUp() override {
        DocumentPrintout::SetUp();
        table("PSFIRMA", "LISTEN",
              {{{"LINK", "1"}, {"FIKOPF1", "Elektro Muster GmbH"}, {"FIKOPF6", "Elektro Muster GmbH, Weg 1, 12345 Ort"},
                {"FIKOPF7", "Bank: Musterbank"}}});
        g<Folders>().localpfad = g<Folders>().vorlagenpfad = "";
    }

    // The document through kit and print pass, then the shared form to a PDF: its text
    // as poppler reads it, and the page count.
    std::pair<std::string, int> print(const std::vector<test::Row>& rows, const char* mode = "") {
        // The order is fixed: the document, the letterhead and the emptied print tables come
        // first, then the header is filled, then the print pass walks the lines, and last the
        // report reads the finished tables.
        ui::headless::Script s;
        s.message("H9001");
        document(rows);
        EXPECT_TRUE(letterhead());
        // This has to run before the header is filled, or it would clear the fields written below.
        EXPECT_TRUE(emptyPrintTables());
        dbf::WorkArea& h = dbf::workspace().area(area::PRINT_HEADER);
        addressBlock(h);
        letterheadLines(h);
        g<Session>().firma1 = "J";
        DocumentHeader d;
        d.firmtext = "Elektro Muster GmbH";
        d.t_vorgang = "Rechnung";
        // The blanks around the number are deliberate: the stored XNR is expected to begin with
        // "R-17 ", without the leading blank.
        d.annummer = " R-17 ";
        d.auftrag = 42;
        d.kdnr = "100";
        d.datum = xb::Date::fromYmd(2024, 3, 1);
        d.pform = "Rechnung";
        // Only the first of the four closing texts is filled, which is why NT1VAR is expected to
        // be true and NT2VAR false.
        d.ntdf = {"Vielen Dank für Ihren Auftrag", "", "", ""};
        documentHeader(h, d);
        // The report reads the tables from the LISTEN folder and not through these work areas, so
        // the header has to be written out first.
        h.commit();
        dbf::workspace().select(area::PSFIRMA).close();
        PassVars c = printPass();
        EXPECT_TRUE(anmaske1(c, forms).printed);
        // The script is checked before the report starts, so an unanswered message of the print
        // pass is not taken for a fault of the form.
        s.verify();

        report::Run run;
        EXPECT_TRUE(run.open(std::string(VEQ_SOURCE_DIR) + "/reports/dokbasis.rrw")) << run.lastError().text;
        run.setDataDir(inst_.folder("LISTEN").string());
        const std::string pdf = (inst_.root() / "rechnung.pdf").string();
        run.setOutputFile(pdf);
        // Errors are not shown on screen; they come back through the status and lastError(), which
        // the check below prints.
        run.setDisplayErrors(0);
        const report::Run::Result result = run.execute();
        EXPECT_EQ(result.status, 'N') << run.lastError().text;
        // The path stands in single quotes so that blanks in it do not split the command, and "-"
        // sends the text to standard output, where capture reads it.
        return {testsupport::capture(std::string("pdftotext -enc UTF-8 ") + mode + " '" + pdf + "' -"), result.pages};
    }
};

TEST_F(DocumentForm, SixtyLinesToPdfWithCarryOverAndPageCount) {
    std::vector<test::Row> rows;
    double total = 0;
    for (int i = 1; i <= 60; ++i) {
        // Every fourth row is a text line without an amount: 15 of the 60, which leaves 45
        // positions with prices from 11.00 to 69.00.
        if (i % 4 == 0) {
            test::Row t = keyLine(i, "TEXTZEILE");
            t["ARTTEXT1"] = xb::Value("Hinweis zur Sorte " + std::to_string(i - 1));
            rows.push_back(t);
            continue;
        }
        test::Row r = position(i, 1, 10.00 + i);
        r["ARTTEXT1"] = xb::Value("Installationsmaterial Sorte " + std::to_string(i));
        rows.push_back(r);
        // The sum is kept along with the rows: 45 times 10.00 plus 1,350.00 from the row numbers
        // makes 1,800.00.
        total += 10.00 + i;
    }
    const auto [text, pages] = print(rows);
    // Exactly two pages are needed, because the check of the carry-over relies on a single page
    // break.
    ASSERT_EQ(pages, 2);
    EXPECT_TRUE(listValue("PSDRUCK", "NT1VAR").logical());
    EXPECT_FALSE(listValue("PSDRUCK", "NT2VAR").logical());
    EXPECT_EQ(listValue("PSDRUCK", "XNR").text().substr(0, 5), "R-17 ");
    // The carry-over at the foot of page 1 is the sum of the lines printed there.
    const std::size_t firstFooter = text.find("Übertrag");
    ASSERT_NE(firstFooter, std::string::npos) << text;
    // The sum is taken from what the PDF shows, so the test does not depend on how many lines fit
    // on page 1. The line end in the search text keeps "Sorte 1" from matching "Sorte 10", and a
    // line not found gives npos, which is above any position and is not added.
    double pageOne = 0;
    for (int i = 1; i <= 60; ++i)
        if (i % 4 != 0 && text.find("Installationsmaterial Sorte " + std::to_string(i) + "\n") < firstFooter) pageOne += 10.00 + i;
    EXPECT_NE(text.find(german(pageOne), firstFooter), std::string::npos) << german(pageOne) << "\n" << text;

    const char* order[] = {"Elektro Muster GmbH", "Muster GmbH", "Hauptstr. 1", "12345 Musterstadt", "Auftrag:",
                           "Datum:", "R-17", "42", "01.03.2024", "Rechnung",
                           "Installationsmaterial Sorte 1\n", "Übertrag", "Installationsmaterial Sorte 59\n",
                           "Nettobetrag", "Gesamtbetrag", "Vielen Dank für Ihren Auftrag"};
    std::size_t at = 0;
    for (const char* w : order) {
        const std::size_t found = text.find(w, at);
        ASSERT_NE(found, std::string::npos) << "\"" << w << "\" after " << at << " in:\n" << text;
        // The next search starts at the hit itself, not behind it, so a word may overlap the one
        // before it.
        at = found;
    }
    EXPECT_NE(text.find(german(total)), std::string::npos);
    // 1,800.00 net with 19 % tax makes 2,142.00, looked for as "2.142,00".
    EXPECT_NE(text.find(german(xb::round(total * 1.19, 2))), std::string::npos);
    const std::string last = std::to_string(pages);
    EXPECT_NE(text.find("Seite " + last + " von " + last), std::string::npos) << text;
}

// Title 01 opens with the fitter's 165,00 in its alternative sub-title 0101, then 40
// cables of 25,00: the carry-over at the foot of page 1 is what the lines above it bill,
// the alternative shown, not carried (never 165,00 more).
TEST_F(DocumentForm, TheCarryOverLeavesOutTheLinesOfAnAlternativeTitle) {
    // Builds the opening or closing line of a title. Both lines of a pair need the same ga and
    // teil: "N" with 01 for the ordinary title, "A" with 0101 for the alternative inside it.
    auto title = [](int apos, const char* word, const char* ga, const char* teil) {
        test::Row t = keyLine(apos, word);
        t["GA"] = xb::Value(ga), t["TEIL"] = xb::Value(teil), t["ARTTEXT1"] = xb::Value(std::string("Titel ") + teil);
        return t;
    };
    std::vector<test::Row> rows = {title(1, "TITELANFANG", "N", "01"), title(2, "TITELANFANG", "A", "0101")};
    // Three hours at 55.00 make the 165.00 that must not be carried.
    test::Row fitter = position(3, 3, 55);
    fitter["ARTTEXT1"] = xb::Value("Monteurstunde Alternative");
    rows.push_back(fitter);
    rows.push_back(title(4, "TITELENDE", "A", "0101"));
    for (int i = 5; i <= 44; ++i) {
        test::Row r = position(i, 1, 25);
        r["ARTTEXT1"] = xb::Value("Kabel Sorte " + std::to_string(i));
        rows.push_back(r);
    }
    rows.push_back(title(45, "TITELENDE", "N", "01"));
    const auto [text, pages] = print(rows);
    // A carry-over needs a page break, so a single page would leave nothing to test.
    ASSERT_GE(pages, 2);
    const std::size_t firstFooter = text.find("Übertrag");
    ASSERT_NE(firstFooter, std::string::npos) << text;
    // The alternative has to stand above the first carry-over; on a later page it could not have
    // been added by mistake, and the test would prove nothing. A missing line fails here too,
    // since npos is not below the footer.
    ASSERT_LT(text.find("Monteurstunde Alternative"), firstFooter) << text;
    double pageOne = 0;
    for (int i = 5; i <= 44; ++i)
        if (text.find("Kabel Sorte " + std::to_string(i) + "\n") < firstFooter) pageOne += 25;
    // With no cable found on page 1 the next check would look for 0,00 and say nothing about the
    // sum.
    ASSERT_GT(pageOne, 0) << text;
    EXPECT_NE(text.find(german(pageOne), firstFooter), std::string::npos) << german(pageOne) << "\n" << text;
    // With 30 cables on page 1, for example, 750,00 must follow the footer and 915,00 must appear
    // nowhere.
    EXPECT_EQ(text.find(german(pageOne + 165)), std::string::npos) << "the alternative carried:\n" << text;
    EXPECT_NE(text.find(german(1000)), std::string::npos) << "the net bills the cables alone";
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

TEST_F(DocumentForm, InstalmentsAndClosingTextFollowTheTotals) {
    // The temporary stream creates the file with no bytes in it and closes it at the end of the
    // statement, before the printout starts.
    std::ofstream(inst_.folder("VEQ") / "teilzahl.dbf") << "";
    std::vector<test::Row> rows = {position(1, 1, 1000.00)};
    for (int i = 0; i < 3; ++i) {
        // The instalments take the positions 10, 12 and 14 and the closing text 30, so all of them
        // follow the one billed line.
        test::Row r = keyLine(10 + 2 * i, "RESTZAHLUNG", 0, 100.00, 19);
        r["ARTTEXT1"] = xb::Value("Abschlag " + std::to_string(i + 1));
        r["ARTTEXT2"] = xb::Value("0" + std::to_string(i + 1) + ".03.2024");
        rows.push_back(r);
    }
    test::Row closing = keyLine(30, "NACHTEXT");
    closing["ARTTEXT1"] = xb::Value("Die Ware bleibt unser Eigentum");
    rows.push_back(closing);
    // The layout mode keeps the cells of a table row on one text line, so a label and its amount
    // can be searched for together.
    auto [text, pages] = print(rows, "-layout");
    EXPECT_EQ(pages, 1);
    // One line per row of the page, the blanks between columns made one.
    std::string rowsText;
    // A blank is dropped only when another blank precedes it. Line ends stay, so a search text
    // cannot match across two rows.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ' || (i > 0 && text[i - 1] != ' ')) rowsText += text[i];
    // 1,000.00 net and 190.00 tax make 1,190.00. Each instalment is 100.00 plus 19.00, three of
    // them 357.00, which leaves 833.00 to pay.
    const char* order[] = {"Nettobetrag 1.000,00", "zzgl. 19,0 % MwSt. 190,00", "Gesamtbetrag 1.190,00 EUR",
                           "abzüglich Abschlagszahlungen 357,00", "Zahlbetrag 833,00", "Abschlagszahlungen",
                           "01.03.2024 Abschlag 1 100,00 19,0 % 19,00 119,00", "03.03.2024 Abschlag 3",
                           "Die Ware bleibt unser Eigentum", "Vielen Dank für Ihren Auftrag",
                           "Seite 1 von 1"};
    std::size_t at = 0;
    for (const char* w : order) {
        const std::size_t found = rowsText.find(w, at);
        ASSERT_NE(found, std::string::npos) << "\"" << w << "\" after " << at << " in:\n" << rowsText;
        at = found;
    }
}

}  // namespace
}  // namespace veq
