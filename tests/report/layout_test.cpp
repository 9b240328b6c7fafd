// Laying forms out over in-memory rows, checked on the text rendering and the page model.
#include <gtest/gtest.h>

#include <QImage>

#include "report/error.h"
#include "report/layout.h"
#include "report/text_output.h"
#include "layout_helpers.h"
#include "support/tempdir.h"

namespace report {
namespace {

// Lays small forms out over in-memory rows and compares the pages, as rendered text and, for
// pictures, in the page model. Several tests share these bands, some after replacing a piece of
// the text. Of the 80 mm between the margins the page header takes 10 and the page footer 6; a
// carry footer takes 6 and a carry header 6 more. The text rendering gives one column to 2 mm, so
// the 10 mm margin shows as five blanks and a right edge at 90 mm ends in column 45. A changed
// height or place here therefore changes expected pages, sums and blanks below.
const char* kListBands = R"~(
      <pageheader height="10"><text>Kopf Liste</text></pageheader>
      <carryheader height="6"><text>Übertrag</text><field name="UEB" x="40" w="40" align="right" picture="@E 9,999.99"/></carryheader>
      <detail height="5" breakafter="UMBRUCH">
        <field name="POS" w="8"/><memo value="ARTTEXT" x="10" w="40"/>
        <field name="GPREIS" x="50" w="30" align="right" picture="@E 9,999.99" when="GPREIS &lt;&gt; 0"/>
      </detail>
      <carryfooter height="6"><text>Übertrag</text><field name="UEB" x="40" w="40" align="right" picture="@E 9,999.99"/></carryfooter>
      <reportfooter height="6"><text>Summe</text><field name="UEB" x="40" w="40" align="right" picture="@E 9,999.99"/></reportfooter>
      <pagefooter height="6"><pageno w="80" align="right"/></pagefooter>)~";

// Names of tables, fields and aliases match whatever their case and their blanks at
// either end; umlauts too.
TEST(LayoutTest, NamesMatchWhateverTheirCase) {
    // Blanks inside a name count, so A B is not AB, and ß is not SS. The at sign and the backtick
    // differ only in the bit that parts upper from lower case in ASCII letters; they must stay
    // different, so only letters may be folded.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"PDRUCK", "pdruck", true},   {" Menge ", "MENGE", true},    {"MENGE", "MENGEN", false},
        {"A B", "a b", true},         {"AB", "A B", false},          {"", "   ", true},
        {"größe", "GRÖßE", true},     {"größe", "GROSSE", false},    {"Kopf->X", "KOPF->x", true},
        {"ZWPREIS", "EPREIS", false}, {"f_1", "F_1", true},          {"@", "`", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sameName(c.a, c.b), c.same) << c.a << " / " << c.b;
        // Asked the other way round as well, since the order of the two names must not matter.
        EXPECT_EQ(sameName(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
}

TEST(LayoutTest, LinesOverThreePagesRepeatHeaderCarrySumsAndNumberPages) {
    Document d = run(smallForm(kListBands), numbered(25));
    ASSERT_EQ(d.pages.size(), 3u);
    const std::string p1 = page(d, 1), p2 = page(d, 2), p3 = page(d, 3);
    for (const std::string& p : {p1, p2, p3}) EXPECT_EQ(linesOf(p).front(), "     Kopf Liste") << p;

    // Page 1 holds lines 1 to 11 and closes with their sum.
    EXPECT_TRUE(has(p1, "Text 11")) << p1;
    EXPECT_FALSE(has(p1, "Text 12")) << p1;
    auto l1 = linesOf(p1);
    // The page footer is the last line, so the carry footer is the one before it.
    EXPECT_EQ(l1[l1.size() - 2], "     Übertrag                           66,00");
    // Page 1 already names the total of 3 pages, a number known only when the whole list is laid
    // out.
    EXPECT_EQ(l1.back(), "                                Seite 1 von 3");

    // Page 2 opens with the carried sum and closes with the sum of lines 1 to 21.
    auto l2 = linesOf(p2);
    EXPECT_EQ(l2[1], "     Übertrag                           66,00");
    EXPECT_TRUE(has(l2[2], "Text 12")) << p2;
    EXPECT_EQ(l2[l2.size() - 2], "     Übertrag                          231,00");
    EXPECT_EQ(l2.back(), "                                Seite 2 von 3");

    // The last page: carried in, no carry out, the total.
    auto l3 = linesOf(p3);
    EXPECT_EQ(l3[1], "     Übertrag                          231,00");
    EXPECT_EQ(count(p3, "Übertrag"), 1);
    EXPECT_TRUE(has(p3, "     Summe                             325,00\n")) << p3;
    EXPECT_EQ(l3.back(), "                                Seite 3 von 3");
}

TEST(LayoutTest, ShortListHasNoCarryOver) {
    Document d = run(smallForm(kListBands), numbered(3));
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_EQ(page(d, 1),
              "     Kopf Liste\n"
              "     1    Text 1                         1,00\n"
              "     2    Text 2                         2,00\n"
              "     3    Text 3                         3,00\n"
              "     Summe                               6,00\n"
              "                                Seite 1 von 1\n");
}

TEST(LayoutTest, TitleGroupWithItsSum) {
    auto rows = std::make_unique<MemoryRows>("PDRUCK.DBF", std::vector<std::string>{"TEIL", "ARTTEXT", "GPREIS"});
    rows->add({"01", "Kabel", xb::Value(10.0, 2)})
        .add({"01", "Dosen", xb::Value(20.5, 2)})
        .add({"02", "Leuchte", xb::Value(99.0, 2)});
    // No header rows are set, since this form, unlike smallForm, names no header table.
    DataSet data;
    data.lines = std::move(rows);
    // TSUM starts again with each titel group, while GESAMT runs to the end. When TEIL goes from
    // 01 to 02, the footer must still print the old title and its 10,00 + 20,50 = 30,50, without
    // the 99,00 of the row that ended the group.
    const std::string xml = R"~(<report>
      <page width="100" height="100" left="10" right="10" top="10" bottom="10"/>
      <font id="default" size="8"/>
      <lines table="PDRUCK"/>
      <sum name="TSUM" value="GPREIS" reset="titel"/>
      <sum name="GESAMT" value="GPREIS"/>
      <group name="titel" on="TEIL">
        <groupheader height="5"><expr value="'Titel ' + TEIL"/></groupheader>
        <groupfooter height="5"><expr value="'Summe Titel ' + TEIL"/><field name="TSUM" x="50" w="30" align="right" picture="@E 9,999.99"/></groupfooter>
      </group>
      <detail height="5"><field name="ARTTEXT" x="10" w="30"/><field name="GPREIS" x="50" w="30" align="right" picture="@E 9,999.99"/></detail>
      <reportfooter height="5"><text>Gesamt</text><field name="GESAMT" x="50" w="30" align="right" picture="@E 9,999.99"/></reportfooter>
    </report>)~";
    Document d = run(xml, std::move(data));
    EXPECT_EQ(page(d, 1),
              "     Titel 01\n"
              "          Kabel                         10,00\n"
              "          Dosen                         20,50\n"
              "     Summe Titel 01                     30,50\n"
              "     Titel 02\n"
              "          Leuchte                       99,00\n"
              "     Summe Titel 02                     99,00\n"
              "     Gesamt                            129,50\n");
}

// The words at either end show which page holds the beginning and which the rest; the numbered
// ones between them show whether a break loses or repeats any.
std::string longText() {
    std::string t = "Anfang";
    for (int i = 1; i <= 40; ++i) t += " Wort" + std::to_string(i);
    return t + " Ende";
}

TEST(LayoutTest, WrappedTextSplitsAcrossAPageBreak) {
    std::vector<std::vector<xb::Value>> rows;
    for (int i = 1; i <= 8; ++i) rows.push_back(sample::position(i, 1, 1, "Zeile " + std::to_string(i)));
    // Eight lines of 5 mm use 40 of the 58 mm, so this one starts with 18 mm left, too little for
    // its text in a column 40 mm wide.
    rows.push_back(sample::position(9, 1, 5, longText()));
    rows.push_back(sample::position(10, 1, 1, "Danach"));
    Document d = run(smallForm(kListBands), lines(rows));
    ASSERT_EQ(d.pages.size(), 2u);
    const std::string p1 = page(d, 1), p2 = page(d, 2);
    // The long text starts on page 1 with its price and goes on at the top of page 2.
    EXPECT_TRUE(has(p1, "9    Anfang Wort1")) << p1;
    EXPECT_TRUE(has(p1, "5,00")) << p1;
    EXPECT_FALSE(has(p1, "Ende")) << p1;
    EXPECT_TRUE(has(p2, "Ende")) << p2;
    EXPECT_TRUE(has(p2, "Danach")) << p2;
    // The carry-over counts the line whose price stands on page 1.
    EXPECT_EQ(linesOf(p1)[linesOf(p1).size() - 2], "     Übertrag                           13,00");
    // Eight lines at 1,00 and the long one at 5,00 make 13,00; the rest of the text on page 2 does
    // not count the price again.
    EXPECT_EQ(linesOf(p2)[1], "     Übertrag                           13,00");
    // No word is lost or doubled.
    for (int i = 1; i <= 40; ++i) {
        std::string w = "Wort" + std::to_string(i) + " ";
        // Wort1 also begins Wort10 to Wort19, so a word is counted together with what ends it, a
        // blank or a line end.
        EXPECT_EQ(count(p1 + p2, "Wort" + std::to_string(i) + " ") + count(p1 + p2, "Wort" + std::to_string(i) + "\n"), 1) << w;
    }
}

TEST(LayoutTest, KeepTogetherMovesTheWholeBand) {
    std::string bands = kListBands;
    // 18 is the length of the text searched for. If kListBands worded it differently, find would
    // give npos and replace would throw std::out_of_range.
    bands.replace(bands.find("<detail height=\"5\""), 18, "<detail height=\"5\" keep=\"yes\"");
    std::vector<std::vector<xb::Value>> rows;
    for (int i = 1; i <= 8; ++i) rows.push_back(sample::position(i, 1, 1, "Zeile " + std::to_string(i)));
    rows.push_back(sample::position(9, 1, 5, longText()));
    Document d = run(smallForm(bands), lines(rows));
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_FALSE(has(page(d, 1), "Anfang"));
    EXPECT_TRUE(has(page(d, 2), "9    Anfang Wort1"));
    EXPECT_TRUE(has(page(d, 2), "Ende"));
    // The long line takes its price along to page 2, so page 1 carries 8,00 and not the 13,00 of
    // the split band.
    EXPECT_TRUE(has(page(d, 1), "Übertrag                            8,00"));
}

TEST(LayoutTest, PageBreakFlagOfALine) {
    std::vector<std::vector<xb::Value>> rows;
    for (int i = 1; i <= 4; ++i) rows.push_back(sample::position(i, 1, 1, "Zeile " + std::to_string(i)));
    // The index is the column's place in the row, so it depends on the order of
    // sample::documentLineFields. All four lines would fit on one page; only the flag parts them.
    rows[1][12] = true;  // UMBRUCH after line 2
    rows[3][12] = true;  // after the last line: no empty page
    Document d = run(smallForm(kListBands), lines(rows));
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_TRUE(has(page(d, 1), "Zeile 2"));
    EXPECT_FALSE(has(page(d, 1), "Zeile 3"));
    EXPECT_TRUE(has(page(d, 2), "Zeile 3"));
    EXPECT_TRUE(has(page(d, 2), "Seite 2 von 2"));
}

TEST(LayoutTest, PictureLine) {
    testsupport::TempDir dir;
    // 60 by 40 has the 3:2 shape of the 30 by 20 mm box in the form, so even a fit in proportion
    // leaves the width at 30.
    QImage img(60, 40, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const std::string file = dir.file("schalter.png");
    ASSERT_TRUE(img.save(QString::fromStdString(file)));
    std::vector<std::vector<xb::Value>> rows{sample::position(1, 1, 1, "Schalter"), sample::position(2, 1, 1, "Danach")};
    rows[0][14] = file;           // BILD
    rows[0][15] = "Bild Schalter"; // BILDTEXT
    rows[0][16] = true;           // BILDEX
    std::string bands = kListBands;
    // Only the first closing tag, 9 characters long, is replaced, so the new text has to close the
    // detail again.
    bands.replace(bands.find("</detail>"), 9,
                  R"~(<image value="BILD" x="10" y="5" w="30" h="20" when="BILDEX"/>
                     <field name="BILDTEXT" x="10" y="26" w="40" when="BILDEX"/></detail>)~");
    Document d = run(smallForm(bands), lines(rows));
    ASSERT_EQ(d.pages.size(), 1u);
    const Page& p = d.pages[0];
    ASSERT_EQ(p.images.size(), 1u);
    EXPECT_EQ(p.images[0].file, file);
    // Places in a band become places on the page: 10 mm of margin and x = 10 make 20.
    EXPECT_DOUBLE_EQ(p.images[0].x, 20);
    EXPECT_DOUBLE_EQ(p.images[0].y, 25);  // below the page header, 5 mm into the band
    EXPECT_DOUBLE_EQ(p.images[0].w, 30);
    // The caption under the picture, the next line below both.
    auto l = linesOf(page(d, 1));
    EXPECT_EQ(l[1], "     1    Schalter                       1,00");
    // The text rendering leaves no empty lines for the height of the picture, so the distance has
    // to be checked on the page model below.
    EXPECT_EQ(l[2], "          Bild Schalter");
    EXPECT_TRUE(has(l[3], "Danach"));
    for (const TextRun& t : p.texts) {
        if (t.text == "Danach") {
            EXPECT_GE(t.y, 25 + 20);
        }
    }
}

TEST(LayoutTest, PrintConditionsAndDetailVariants) {
    std::vector<std::vector<xb::Value>> rows{sample::position(1, 2, 3, "Preis"), sample::position(2, 0, 0, "Hinweis"),
                                             sample::position(3, 1, 0, "Ohne Preis"), sample::position(4, 1, 1, "Weg")};
    rows[1][13] = "T";  // ALT: a text line
    rows[3][13] = "X";  // chosen by no variant
    // ALT = T picks the first variant, an empty ALT the second, and X neither, so Weg does not
    // print. XML demands that a less-than sign in an attribute be escaped, while the greater-than
    // sign in the page footer may stand as it is.
    const std::string bands = R"~(
      <detail height="5" when="ALT = 'T'"><expr value="'Text: ' + ALLTRIM(ARTTEXT)"/></detail>
      <detail height="5" when="EMPTY(ALT)">
        <field name="ARTTEXT" w="30"/>
        <field name="GPREIS" x="50" w="30" align="right" picture="@E 9,999.99" when="GPREIS &lt;&gt; 0"/>
      </detail>
      <reportfooter height="5" when=".F."><text>nie</text></reportfooter>
      <pagefooter height="5" when="UEB > 5"><text>viel</text></pagefooter>)~";
    Document d = run(smallForm(bands), lines(rows));
    // The first line gives 2 x 3 = 6,00, which alone lifts UEB above 5 and lets the page footer
    // print; the third has a price of 0 and shows none.
    EXPECT_EQ(page(d, 1),
              "     Preis                               6,00\n"
              "     Text: Hinweis\n"
              "     Ohne Preis\n"
              "     viel\n");
}

TEST(LayoutTest, UnknownFieldOrBadExpressionNamesFormAndElement) {
    struct Case {
        std::string band;
        // Where this ends at a colon, the test fixes the form and the place but leaves the wording
        // of the expression error free.
        std::string expected;
    } cases[] = {
        {R"~(<detail><field name="POS"/><field name="GPREISX" x="50"/></detail>)~",
         "test.rrw: <detail> 1, element 2 <field GPREISX>: unknown field \"GPREISX\" (tables: PDRUCK, PSDRUCK)"},
        {R"~(<detail><field name="KOPF->XNR"/></detail>)~", "<detail> 1, element 1 <field KOPF->XNR>: unknown field"},
        {R"~(<pagefooter><expr value="NIXDA + 1"/></pagefooter>)~", "test.rrw: <pagefooter>, element 1 <expr NIXDA + 1>:"},
        {R"~(<detail><expr value="FOO(POS)"/></detail>)~", "test.rrw: <detail> 1, element 1 <expr FOO(POS)>:"},
        {R"~(<detail when="POS +"><text>x</text></detail>)~", "test.rrw: <detail> 1 when:"},
        {R"~(<detail><expr value="ARTTEXT + GPREIS"/></detail>)~", "test.rrw: <detail> 1, element 1 <expr ARTTEXT + GPREIS>:"},
        {R"~(<detail when="GPREIS"><text>x</text></detail>)~", "test.rrw: <detail> 1 when:"},
        {R"~(<section table="PSTEUER"><detail><field name="SATZ"/></detail></section>)~",
         "test.rrw: <section PSTEUER>: no rows given for table PSTEUER"},
        {R"~(<section table="PDRUCK" filter="NIXDA"/>)~", "test.rrw: <section PDRUCK> filter:"},
    };
    for (const Case& c : cases) {
        try {
            run(smallForm(c.band), numbered(2));
            // ADD_FAILURE records the miss and goes on, where FAIL would leave the test and skip
            // the later cases.
            ADD_FAILURE() << "no error for " << c.band;
        } catch (const FormError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(LayoutTest, ValueTexts) {
    // In the picture the comma groups thousands and the dot marks the decimals; @E prints them the
    // other way round. The picture is wider than the number, yet the result has no blanks in
    // front.
    EXPECT_EQ(valueText(xb::Value(1234.5, 2), "@E 999,999.99"), "1.234,50");
    EXPECT_EQ(valueText(xb::Value(-3.0, 2), "@E 999.99"), "-3,00");
    // Without a picture the value's own decimals decide: 2 gives 12,50, and 0 gives 10042 below,
    // with no thousands dot.
    EXPECT_EQ(valueText(xb::Value(12.5, 2), ""), "12,50");
    EXPECT_EQ(valueText(xb::Value(10042.0, 0), ""), "10042");
    EXPECT_EQ(valueText(xb::Value("Text   "), ""), "Text");
    EXPECT_EQ(valueText(xb::Value(xb::Date::fromYmd(2026, 1, 2)), ""), "02.01.2026");
    EXPECT_EQ(valueText(xb::Value(true), ""), "J");
    EXPECT_EQ(valueText(xb::Value(), ""), "");
}

}  // namespace
}  // namespace report
