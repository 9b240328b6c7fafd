// The drawn outputs: PDF read back by poppler, a PNG of page 1, the preview window.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "os/listing.h"
#include "os/workfile.h"
#include "report/error.h"
#include "report/fonts.h"
#include "report/layout.h"
#include "report/output.h"
#include "report/preview.h"
#include "report/text_output.h"
#include "sample_data.h"
#include "support/pdftext.h"
#include "support/tempdir.h"
#include "ui/headless/script.h"

#include <QPushButton>

namespace report {
namespace {

Document sampleDocument(int lines) {
    Form f = loadForm(std::string(VEQ_SOURCE_DIR) + "/reports/dokbasis.rrw");
    DataSet data = sample::document(lines);
    sample::sectionRows(data, f);
    return layout(f, data);
}

class OutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { doc_ = new Document(sampleDocument(120)); }
    static void TearDownTestSuite() { delete doc_; }
    static Document* doc_;
    testsupport::TempDir dir_;
};
Document* OutputTest::doc_ = nullptr;

TEST_F(OutputTest, PdfTextReadsBackInOrder) {
    ASSERT_GE(doc_->pages.size(), 3u);
    const std::string pdf = dir_.file("dokument.pdf");
    EXPECT_EQ(writePdf(*doc_, pdf), static_cast<int>(doc_->pages.size()));
    EXPECT_FALSE(std::filesystem::exists(os::workNameBeside(pdf, ".part")));
    const std::string text = testsupport::pdfText(pdf);
    const std::string pages = std::to_string(doc_->pages.size());
    const char* order[] = {"Elektro Muster GmbH", "Karl Kunde", "Rechnung", "Bezeichnung",
                           "Installationsmaterial Sorte 1\n", "Installationsmaterial Sorte 2\n", "Übertrag",
                           "Seite 1 von ", "Übertrag", "Installationsmaterial Sorte 60\n",
                           "Installationsmaterial Sorte 120\n", "Gesamtbetrag", "Zahlbar innerhalb 14 Tagen"};
    std::size_t at = 0;
    for (const char* s : order) {
        std::size_t found = text.find(s, at);
        ASSERT_NE(found, std::string::npos) << "\"" << s << "\" not found after offset " << at << " in:\n" << text;
        at = found + 1;
    }
    EXPECT_NE(text.find("Seite " + pages + " von " + pages), std::string::npos);
    // German amounts, and the fonts travel with the file.
    EXPECT_NE(text.find("13,50"), std::string::npos);
    EXPECT_NE(text.find("27,00"), std::string::npos);
    const std::string fonts = testsupport::capture("pdffonts '" + pdf + "'");
    EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
    // Columns from the end: object id (two), uni, sub, emb.
    std::istringstream rows(fonts);
    std::string row;
    int listed = 0;
    while (std::getline(rows, row)) {
        if (row.find("TrueType") == std::string::npos) continue;
        std::istringstream cols(row);
        std::vector<std::string> c;
        for (std::string w; cols >> w;) c.push_back(w);
        ASSERT_GE(c.size(), 5u);
        EXPECT_EQ(c[c.size() - 5], "yes") << "not embedded: " << row;
        ++listed;
    }
    EXPECT_GE(listed, 2) << fonts;
}

TEST_F(OutputTest, PageRangeAndPngOfPageOne) {
    const std::string pdf = dir_.file("ab2.pdf");
    EXPECT_EQ(writePdf(*doc_, pdf, {2, 999}), static_cast<int>(doc_->pages.size()) - 1);
    const std::string info = testsupport::capture("pdfinfo '" + pdf + "'");
    const std::size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    EXPECT_EQ(std::stoul(info.substr(at + 6)), doc_->pages.size() - 1) << info;
    EXPECT_EQ(testsupport::pdfText(pdf).find("Karl Kunde"), std::string::npos);

    // Page 1 as a PNG in the build folder of these tests, for a reviewer to look at (in
    // the test's folder where the build belongs to another user).
    const std::string whole = dir_.file("ganz.pdf");
    writePdf(*doc_, whole, {1, 1});
    const std::string built = std::string(VEQ_BUILD_DIR) + "/tests/report";
    const std::string png = (::access(built.c_str(), W_OK) == 0 ? built : dir_.path().string()) + "/dokument_seite1";
    std::filesystem::remove(png + ".png");
    testsupport::capture("pdftoppm -png -r 80 -singlefile '" + whole + "' '" + png + "'");
    QImage img(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(img.isNull()) << png << ".png";
    EXPECT_NEAR(img.width() / double(img.height()), 210.0 / 297.0, 0.01);
    // Something dark was drawn on the white page.
    int dark = 0;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            if (qGray(img.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 100);
}

// The preview draws a page as the PDF shows it: drawn at a screen's 96 dpi and at the
// zoom of an 80 dpi picture of the PDF, the same pixels are dark, so texts are no larger
// to the lines and to each other than on paper.
TEST_F(OutputTest, PreviewDrawsThePageAsThePdfShowsIt) {
    const std::string pdf = dir_.file("seite1.pdf");
    writePdf(*doc_, pdf, {1, 1});
    const std::string png = dir_.file("seite1");
    testsupport::capture("pdftoppm -png -r 80 -singlefile '" + pdf + "' '" + png + "'");
    const QImage paper = QImage(QString::fromStdString(png + ".png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(paper.isNull());
    QImage screen(paper.size(), QImage::Format_RGB32);
    screen.setDotsPerMeterX(static_cast<int>(96 / 0.0254));
    screen.setDotsPerMeterY(static_cast<int>(96 / 0.0254));
    screen.fill(Qt::white);
    {
        QPainter p(&screen);
        paintPage(p, *doc_, doc_->pages.front(), paper.width() / doc_->width);
    }
    const auto dark = [](const QImage& img, int x, int y) {
        return x >= 0 && y >= 0 && x < img.width() && y < img.height() && qGray(img.pixel(x, y)) < 128;
    };
    // Every dark pixel of one picture has a dark one at most a pixel away in the other.
    const auto near = [&](const QImage& from, const QImage& to) {
        long inked = 0, matched = 0;
        for (int y = 0; y < from.height(); ++y)
            for (int x = 0; x < from.width(); ++x) {
                if (!dark(from, x, y)) continue;
                ++inked;
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx) found = dark(to, x + dx, y + dy);
                matched += found;
            }
        return inked ? static_cast<double>(matched) / static_cast<double>(inked) : 0.0;
    };
    EXPECT_GT(near(screen, paper), 0.9);
    EXPECT_GT(near(paper, screen), 0.9);
}

// Printouts written one after another into one folder: each work file made, renamed into
// place, is an own change the folder's cached listing takes, so it is not read again for
// every printout (the listing's generation counts every listing this process read).
TEST_F(OutputTest, PrintoutsIntoOneFolderDoNotReadItsListingAgainEach) {
    const Document one = sampleDocument(3);
    const auto reads = [&] {
        std::uint64_t generation = 0;
        os::namesWithTilde(dir_.path().string(), generation);
        return generation;
    };
    const std::uint64_t first = reads();
    for (int i = 0; i < 60; ++i) {
        // Asked in a case its stat forms (as given, upper, lower) miss: only the listing answers.
        writePdf(one, dir_.file("dRuck" + std::to_string(i) + ".pDf"), {1, 1});
        ASSERT_EQ(os::nameInFolder(dir_.path().string(), "Druck" + std::to_string(i) + ".Pdf"),
                  "dRuck" + std::to_string(i) + ".pDf");
    }
    // A handful while the listing learns how the file system stamps its changes.
    EXPECT_LE(reads() - first, 5u);
}

TEST_F(OutputTest, UnwritablePdfAndUnknownPrinterAreClearErrors) {
    EXPECT_THROW(writePdf(*doc_, dir_.file("fehlt/ordner/x.pdf")), Error);
    try {
        printDocument(*doc_, "KEIN_SOLCHER_DRUCKER", 1);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Drucker KEIN_SOLCHER_DRUCKER nicht gefunden");
    }
}

TEST_F(OutputTest, PreviewNavigatesPages) {
    PreviewWindow w(*doc_, "PDF", "bericht.pdf");
    const int n = static_cast<int>(doc_->pages.size());
    EXPECT_EQ(w.pageCount(), n);
    EXPECT_EQ(w.currentPage(), 1);
    w.previous();
    EXPECT_EQ(w.currentPage(), 1);
    w.next();
    EXPECT_EQ(w.pageLabel().toStdString(), "Seite 2 von " + std::to_string(n));
    w.last();
    EXPECT_EQ(w.currentPage(), n);
    w.next();
    EXPECT_EQ(w.currentPage(), n);
    w.first();
    w.resize(500, 750);
    EXPECT_FALSE(w.grab().isNull());
}

// "Drucken" and "PDF speichern" end the preview with their answer; the file to save
// is asked through the front end.
TEST_F(OutputTest, PreviewPrintsOrSavesAPdf) {
    auto button = [](PreviewWindow& w, const char* caption) {
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(caption)) return b;
        return static_cast<QPushButton*>(nullptr);
    };
    {
        PreviewWindow w(*doc_, "laser-1", "bericht.pdf");
        ASSERT_NE(button(w, "Drucken"), nullptr);
        EXPECT_EQ(button(w, "Drucken")->toolTip().toStdString(), "laser-1");
        button(w, "Drucken")->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(w.answer().choice, ui::PreviewAnswer::Print);
    }
    ui::headless::Script s;
    s.fileDialog().answer(std::vector<std::string>{"/tmp/gewaehlt.pdf"});
    s.fileDialog().cancel();
    {
        PreviewWindow w(*doc_, "laser-1", "/tmp/bericht.pdf");
        button(w, "PDF speichern")->click();
        EXPECT_EQ(w.answer().choice, ui::PreviewAnswer::SavePdf);
        EXPECT_EQ(w.answer().file, "/tmp/gewaehlt.pdf");
        EXPECT_EQ(s.record().at(0).file.startPath, "/tmp/bericht.pdf");
    }
    {
        PreviewWindow w(*doc_, "laser-1", "/tmp/bericht.pdf");
        button(w, "PDF speichern")->click();  // cancelled: the preview stays open
        EXPECT_NE(w.result(), QDialog::Accepted);
        EXPECT_EQ(w.answer().choice, ui::PreviewAnswer::Closed);
    }
    s.verify();
}

}  // namespace
}  // namespace report

namespace report {
namespace {

// The reference: each text of page 1 drawn by QPainter::drawText in its box, where Qt's
// own line layout puts it.
void drawWithQt(const Document& doc, const std::string& file) {
    QPdfWriter pdf(QString::fromStdString(file));
    pdf.setResolution(1200);
    pdf.setPageSize(QPageSize(QSizeF(doc.width, doc.height), QPageSize::Millimeter));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&pdf);
    const double s = 1200 / 25.4;
    for (const TextRun& t : doc.pages.at(0).texts) {
        Font f = doc.fonts[static_cast<std::size_t>(t.font)];
        if (t.size > 0) f.size = t.size;
        p.setFont(qtFont(f));
        const int align = t.align == Align::Right ? Qt::AlignRight : t.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        p.drawText(QRectF(t.x * s, t.y * s, t.w * s, t.h * s), align | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
                   QString::fromStdString(t.text));
    }
}

// The text objects of page 1 as qpdf reads them out: every glyph and every place.
std::string textObjects(const std::string& pdf) {
    std::istringstream pages(testsupport::capture("qpdf --show-pages '" + pdf + "'"));
    std::string line, object;
    while (std::getline(pages, line) && line.find("content:") == std::string::npos) continue;
    pages >> object;
    std::istringstream stream(testsupport::capture("qpdf --show-object=" + object + " --filtered-stream-data '" + pdf + "'"));
    std::string texts;
    bool inText = false;
    while (std::getline(stream, line)) {
        inText = inText || line == "BT";
        if (inText) texts += line + "\n";
        inText = inText && line != "ET";
    }
    return texts;
}

// Each glyph of page 1 with its font and size and its place, whichever text object
// holds it.
struct PlacedGlyph {
    std::string font, glyph;
    double x = 0, y = 0;
};

std::vector<PlacedGlyph> placedGlyphs(const std::string& pdf) {
    std::istringstream objects(textObjects(pdf));
    std::vector<PlacedGlyph> out;
    std::string line, font;
    double x = 0, y = 0;
    while (std::getline(objects, line)) {
        std::istringstream words(line);
        std::string first, second, op, glyph;
        words >> first >> second >> op >> glyph;
        if (line == "BT") x = 0, y = 0;
        else if (op == "Tf") font = first + " " + second;
        else if (op == "Td") out.push_back({font, glyph, x += std::stod(first), y += std::stod(second)});
    }
    return out;
}

std::string words(const std::string& pdf) {
    return testsupport::capture("pdftotext '" + pdf + "' -");
}

// Page 1 of `doc` as writePdf writes it holds Qt's glyphs at Qt's places, in whichever
// text objects, and reads back as Qt's page does. Answers its text.
std::string expectGlyphsWhereQtPutsThem(const Document& doc) {
    testsupport::TempDir dir;
    const std::string written = dir.file("geschrieben.pdf");
    writePdf(doc, written);
    const std::string drawn = dir.file("qt.pdf");
    drawWithQt(doc, drawn);
    const std::vector<PlacedGlyph> mine = placedGlyphs(written), qts = placedGlyphs(drawn);
    EXPECT_EQ(mine.size(), qts.size());
    for (std::size_t i = 0; i < std::min(mine.size(), qts.size()); ++i) {
        EXPECT_EQ(mine[i].font, qts[i].font) << i;
        EXPECT_EQ(mine[i].glyph, qts[i].glyph) << i;
        EXPECT_NEAR(mine[i].x, qts[i].x, 1e-3) << i;
        EXPECT_NEAR(mine[i].y, qts[i].y, 1e-3) << i;
    }
    EXPECT_EQ(words(written), words(drawn));
    return words(written);
}

// Each text of a page in the PDF stands where Qt's own line layout puts it in its box,
// glyph for glyph: plain texts of every alignment, ligatures, a tab, a line break, a
// combining accent and blanks at either end, in two fonts and a shrunk size. The
// reference is drawn with QPainter::drawText in the box; qpdf reads both pages' content
// out, poppler their text.
TEST(PdfTexts, StandWhereQtsLineLayoutPutsThem) {
    Document doc;
    doc.fonts = {Font{"DejaVu Sans", 9, false, false}, Font{"DejaVu Sans", 10, true, false}};
    const char* texts[] = {"Installationsmaterial 123", "1.234,56 €", "Stoff und Auflage", "Spalte\tzwei",
                           "erste\nzweite", "Cafe\u0301 au lait", "  Fläche  ", "Größe – „Maß“"};
    Page page;
    double y = 20.3;
    for (int font = 0; font < 2; ++font)
        for (const char* text : texts)
            for (Align align : {Align::Left, Align::Right, Align::Center}) {
                TextRun t;
                t.x = 15.7, t.y = y, t.w = 80.3, t.h = 4.2;
                t.font = font;
                t.size = align == Align::Center && font == 1 ? 7.5 : 0;
                t.align = align;
                t.text = text;
                page.texts.push_back(t);
                y += 5.1;
            }
    doc.pages.push_back(page);
    EXPECT_NE(expectGlyphsWhereQtPutsThem(doc).find("Installationsmaterial"), std::string::npos);
}

// The fields of printed lines, which the PDF holds as one text object for each run of
// fields in one font, keep each glyph where Qt's line layout puts it in its field's box,
// and read back as the fields drawn one by one: columns of either alignment, the font
// changing within a line, a text Qt lays out itself between them, lines at uneven
// distances.
TEST(PdfTexts, FieldsOfTheLinesStandWhereEachAloneStands) {
    Document doc;
    doc.fonts = {Font{"DejaVu Sans", 9, false, false}, Font{"DejaVu Sans", 9, true, false}};
    struct Field {
        double x, w;
        int font;
        Align align;
        const char* text;
    };
    const std::vector<Field> fields = {{15.3, 9.7, 0, Align::Right, "12,00"}, {26.1, 8, 0, Align::Left, "Stk"},
                                       {35.2, 70, 0, Align::Left, "Installationsmaterial 17"},
                                       {106.4, 22.2, 0, Align::Right, "1.234,56"}, {129.7, 22.2, 1, Align::Right, "14.814,72"},
                                       {153.3, 30, 0, Align::Center, "Cafe\u0301"}, {184.1, 12, 0, Align::Right, "19 %"}};
    Page page;
    for (double y : {40.25, 44.6, 49.1}) {
        for (const Field& f : fields) {
            TextRun t;
            t.x = f.x, t.y = y, t.w = f.w, t.h = 4.2;
            t.font = f.font;
            t.align = f.align;
            t.text = f.text;
            page.texts.push_back(t);
        }
    }
    doc.pages.push_back(page);
    expectGlyphsWhereQtPutsThem(doc);
}

// The text of a page: rows top to bottom, each row's runs by column (runs in the same
// column in the order laid out), a right-aligned run ending at its box's right edge.
TEST(PageText, RowsAndColumns) {
    Page page;
    auto text = [&](double x, double y, const char* t, Align a = Align::Left, double w = 20) {
        TextRun r;
        r.x = x, r.y = y, r.w = w, r.align = a, r.text = t;
        page.texts.push_back(r);
    };
    text(20, 10, "rechts");
    text(0, 10, "links");
    text(0, 5, "oben");
    text(20, 10, "darauf");
    text(0, 10.2, "dicht");  // the same half millimetre
    text(0, 15, "");
    text(0, 15, "Betrag", Align::Right, 20);
    EXPECT_EQ(renderPageText(page), "oben\nlinks dicht rechts darauf\n    Betrag\n");
}

}  // namespace
}  // namespace report
