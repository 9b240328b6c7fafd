// Business documents laid out: several documents in one run, headings kept with what
// follows and repeated when their part goes on, totals kept with their last line, long
// texts broken with two lines either side, texts kept inside their boxes, address
// blocks closed up, marks from the page edge, and sections over further tables.
#include <gtest/gtest.h>

#include <tuple>

#include "layout_helpers.h"
#include "report/measure.h"
#include "report/output.h"
#include "support/pdftext.h"
#include "support/tempdir.h"

namespace report {
namespace {

// Two invoices in one run, each with its header record and its lines.
DataSet twoInvoices(int firstLines, int secondLines) {
    std::vector<std::string> header{"LINK", "XNR", "NAME"};
    auto h = std::make_unique<MemoryRows>("PSDRUCK.DBF", header);
    h->add({"1", "R-101", "Karl Kunde"}).add({"2", "R-102", "Erna Meier"});
    auto l = std::make_unique<MemoryRows>("PDRUCK.DBF", sample::documentLineFields());
    for (int i = 1; i <= firstLines + secondLines; ++i) {
        auto row = sample::position(i, 1, 10, "Zeile " + std::to_string(i));
        row[0] = i <= firstLines ? "1" : "2";
        l->add(row);
    }
    DataSet d;
    d.header = std::move(h);
    d.lines = std::move(l);
    return d;
}

const char* kInvoiceForm = R"~(<report>
  <page width="100" height="100" left="10" right="10" top="10" bottom="10"/>
  <font id="default" size="8"/>
  <header table="PSDRUCK" document="XNR"/><lines table="PDRUCK"/>
  <sum name="NETTO" value="GPREIS"/>
  <firstpageheader height="10"><expr value="'Rechnung ' + XNR"/><field name="NAME" y="4"/></firstpageheader>
  <pageheader height="6"><expr value="'Folgeseite ' + XNR"/></pageheader>
  <carryheader height="5"><text>Übertrag</text><field name="NETTO" x="50" w="30" align="right" picture="@E 9,999.99"/></carryheader>
  <detail height="5"><field name="ARTTEXT" w="40"/><field name="GPREIS" x="50" w="30" align="right" picture="@E 9,999.99"/></detail>
  <reportfooter height="5"><text>Summe</text><field name="NETTO" x="50" w="30" align="right" picture="@E 9,999.99"/></reportfooter>
  <pagefooter height="5">
    <pageno w="40"/>
    <expr value="IIF(LASTPAGE, 'Ende', 'weiter: ' + STR(PAGENO + 1, 1))" x="50" w="30" align="right"/>
  </pagefooter>
</report>)~";

TEST(DocumentsTest, EachDocumentOfARunHasItsFirstPageNumbersAndSums) {
    const Document d = run(kInvoiceForm, twoInvoices(16, 3));
    ASSERT_EQ(d.pages.size(), 3u) << renderText(d);
    const std::string p1 = page(d, 1), p2 = page(d, 2), p3 = page(d, 3);
    EXPECT_TRUE(has(p1, "Rechnung R-101") && has(p1, "Karl Kunde") && has(p1, "Seite 1 von 2")) << p1;
    EXPECT_TRUE(has(p1, "weiter: 2")) << p1;
    EXPECT_TRUE(has(p2, "Folgeseite R-101") && has(p2, "Seite 2 von 2") && has(p2, "Ende")) << p2;
    EXPECT_TRUE(has(p2, "Summe") && has(p2, "160,00")) << p2;
    EXPECT_TRUE(has(p3, "Rechnung R-102") && has(p3, "Erna Meier") && has(p3, "Seite 1 von 1")) << p3;
    EXPECT_FALSE(has(p3, "Übertrag")) << p3;
    EXPECT_TRUE(has(p3, "Summe") && has(p3, "30,00") && has(p3, "Ende")) << p3;

    // The same read back from the PDF.
    testsupport::TempDir dir;
    writePdf(d, dir.file("run.pdf"));
    const std::string text = testsupport::pdfText(dir.file("run.pdf"));
    const std::size_t second = text.find("Rechnung R-102");
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_NE(text.find("Seite 1 von 2"), std::string::npos);
    EXPECT_NE(text.find("Seite 1 von 1", second), std::string::npos) << text;
    EXPECT_EQ(text.find("Seite 3"), std::string::npos) << text;
}

// Once the lines are done nothing is carried over: closing texts that go on to the next
// page open it without a carry-over line.
TEST(DocumentsTest, NoCarryOverAfterTheLines) {
    std::string form = kInvoiceForm;
    const std::string footer = R"(<reportfooter height="5"><text>Summe</text>)";
    form.replace(form.find(footer), footer.size(), R"(<reportfooter height="30" keep="yes"><text>Summe</text>)");
    DataSet data = twoInvoices(12, 0);
    auto h = std::make_unique<MemoryRows>("PSDRUCK.DBF", std::vector<std::string>{"LINK", "XNR", "NAME"});
    h->add({"1", "R-101", "Karl Kunde"});
    data.header = std::move(h);
    const Document d = run(form, std::move(data));
    ASSERT_EQ(d.pages.size(), 2u) << renderText(d);
    EXPECT_TRUE(has(page(d, 2), "Summe")) << page(d, 2);
    EXPECT_FALSE(has(page(d, 2), "Übertrag")) << page(d, 2);
}

// Header records with the same document number make one document.
TEST(DocumentsTest, RecordsOfOneDocumentNumberShareItsPages) {
    std::vector<std::string> header{"LINK", "XNR", "NAME"};
    DataSet d = twoInvoices(2, 2);
    auto h = std::make_unique<MemoryRows>("PSDRUCK.DBF", header);
    h->add({"1", "R-101", "Karl Kunde"}).add({"2", "R-101", "Karl Kunde"});
    d.header = std::move(h);
    const Document doc = run(kInvoiceForm, std::move(d));
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_TRUE(has(page(doc, 2), "Folgeseite R-101") && has(page(doc, 2), "Seite 2 von 2")) << page(doc, 2);
}

// Lines of a title: its heading (kept with what follows, repeated while the title goes
// on), its positions and its closing total (kept with the line before it).
std::vector<xb::Value> titleLine(const std::string& title, double total) {
    auto row = sample::position(0, 0, 0, "");
    row[6] = title;
    row[10] = xb::Value(total, 2);
    return row;
}

const char* kTitleBands = R"~(
  <pageheader height="6"><text>Kopf</text></pageheader>
  <detail when=".NOT. EMPTY(TITEL) .AND. GPREIS = 0" keepnext="yes" repeat="yes"
          until=".NOT. EMPTY(TITEL) .AND. GPREIS &lt;&gt; 0" height="5">
    <expr value="ALLTRIM(TITEL) + IIF(CONTINUED, ' (Fortsetzung)', '')"/>
  </detail>
  <detail when=".NOT. EMPTY(TITEL)" keepprevious="yes" height="5">
    <expr value="'Summe ' + ALLTRIM(TITEL)"/><field name="GPREIS" x="50" w="30" align="right" picture="@E 9,999.99"/>
  </detail>
  <detail height="5"><field name="ARTTEXT" w="40"/></detail>)~";

// Page 1 holds 14 lines of 5 mm below the page header.
std::vector<std::vector<xb::Value>> positions(int from, int to) {
    std::vector<std::vector<xb::Value>> rows;
    for (int i = from; i <= to; ++i) rows.push_back(sample::position(i, 1, 1, "Position " + std::to_string(i)));
    return rows;
}

TEST(DocumentsTest, HeadingsStayWithTheirLinesTotalsWithTheLastLine) {
    struct Case {
        const char* name;
        int before;                 // positions before the title
        int inside;                 // positions of the title
        const char* firstOnPage2;   // the first body line of page 2
        const char* lastOnPage1;
        int headings;               // how often the heading is printed
    } cases[] = {
        // The heading would be the last line of page 1: it moves on with its first line.
        {"heading at the foot", 13, 2, "Titel 2", "Position 13", 1},
        // The title goes on over the break: its heading is repeated.
        {"title over the break", 2, 14, "Titel 2 (Fortsetzung)", "Position 13", 2},
        // The total would be alone on page 2: the last line goes with it.
        {"total at the top", 2, 11, "Titel 2 (Fortsetzung)", "Position 12", 2},
        // A title without positions whose total would stand alone: its heading goes
        // along, once.
        {"empty title at the foot", 13, 0, "Titel 2", "Position 12", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<xb::Value>> rows = positions(1, c.before);
        rows.push_back(titleLine("Titel 2", 0));
        for (auto& r : positions(c.before + 1, c.before + c.inside)) rows.push_back(r);
        rows.push_back(titleLine("Titel 2", 99));
        rows.push_back(sample::position(99, 1, 1, "Danach"));
        const Document d = run(smallForm(kTitleBands), lines(rows));
        ASSERT_GE(d.pages.size(), 2u);
        const std::vector<std::string> p1 = linesOf(page(d, 1)), p2 = linesOf(page(d, 2));
        ASSERT_GE(p2.size(), 3u);
        EXPECT_TRUE(has(p2[1], c.firstOnPage2)) << page(d, 2);
        EXPECT_TRUE(has(page(d, 1), c.lastOnPage1)) << page(d, 1);
        EXPECT_FALSE(has(p1.back(), "Titel 2")) << page(d, 1);
        EXPECT_FALSE(has(p2[1], "Summe")) << page(d, 2);
        EXPECT_EQ(count(renderText(d), "Titel 2") - count(renderText(d), "Summe Titel 2"), c.headings) << renderText(d);
        EXPECT_EQ(count(renderText(d), "Summe Titel 2"), 1);
        // After its total the title is over: no later page repeats it.
        for (std::size_t n = 3; n <= d.pages.size(); ++n) EXPECT_FALSE(has(page(d, static_cast<int>(n)), "Titel"));
    }
}

TEST(DocumentsTest, LongTextsBreakWithTwoLinesEitherSide) {
    const char* bands = R"~(<pageheader height="6"><text>Kopf</text></pageheader>
      <detail><memo value="ARTTEXT" w="80"/></detail>)~";
    auto memoLine = [](int n) {
        std::string text;
        for (int i = 1; i <= n; ++i) text += (i > 1 ? "\n" : "") + std::string("Textzeile ") + std::to_string(i);
        return sample::position(0, 0, 0, text);
    };
    // Page 1 has room for `capacity` lines below its header; a text of 5 lines follows
    // one-line texts that leave `free` lines.
    const Document empty = run(smallForm(bands), lines({}));
    const int capacity = static_cast<int>((100 - 10 - 10 - 6) / Measure(empty.fonts).lineHeight(0) + 1e-6);
    struct Case {
        int free;
        const char* firstOnPage2;
    } cases[] = {{1, "Textzeile 1"}, {2, "Textzeile 3"}, {3, "Textzeile 4"}, {4, "Textzeile 4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free);
        std::vector<std::vector<xb::Value>> rows;
        for (int i = 0; i < capacity - c.free; ++i) rows.push_back(sample::position(0, 0, 0, "Füllung"));
        rows.push_back(memoLine(5));
        const Document d = run(smallForm(bands), lines(rows));
        ASSERT_EQ(d.pages.size(), 2u) << renderText(d);
        const std::vector<std::string> p2 = linesOf(page(d, 2));
        EXPECT_TRUE(has(p2.at(1), c.firstOnPage2)) << renderText(d);
        EXPECT_GE(count(page(d, 2), "Textzeile"), 2);
    }
}

// A field's text keeps inside its box by the field's overflow rule.
TEST(DocumentsTest, OverflowRules) {
    const std::string name = "Elektroinstallationen Karl Kunde und Söhne GmbH & Co. KG";
    struct Case {
        const char* attrs;
        std::size_t fewest, most;  // text runs
        bool smaller;              // a font size below the form's
    } cases[] = {{"", 1, 1, false}, {R"( overflow="shrink" minsize="4")", 1, 1, true},
                 {R"( overflow="shrink" minsize="7.5")", 1, 1, true}, {R"( overflow="wrap")", 3, 5, false},
                 {R"( overflow="wrap" h="7")", 2, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        const std::string bands = std::string(R"(<reportheader><field name="NAME" w="30")") + c.attrs +
                                  R"(/><text x="32">Auftrag:</text></reportheader>)";
        DataSet d = lines({});
        auto h = std::make_unique<MemoryRows>("PSDRUCK.DBF", std::vector<std::string>{"LINK", "NAME"});
        h->add({"1", name});
        d.header = std::move(h);
        const Document doc = run(smallForm(bands), std::move(d));
        Measure m(doc.fonts);
        std::vector<const TextRun*> runs;
        for (const TextRun& t : doc.pages.at(0).texts)
            if (t.text != "Auftrag:") runs.push_back(&t);
        ASSERT_GE(runs.size(), c.fewest);
        ASSERT_LE(runs.size(), c.most);
        std::string joined;
        for (const TextRun* t : runs) {
            const double scale = t->size > 0 ? t->size / 8 : 1;
            EXPECT_LE(m.width(0, t->text) * scale, 30 + 1e-6) << t->text;
            EXPECT_EQ(t->size > 0 && t->size < 8, c.smaller);
            if (t->size > 0) {
                EXPECT_GE(t->size, 4);
            }
            joined += t->text + " ";
        }
        EXPECT_EQ(joined.rfind("Elektroinstallationen", 0), 0u) << joined;
    }
    // A text whose rule is to fit is never cut either, however small it gets.
    {
        const std::string bands = R"(<reportheader><field name="NAME" w="12" overflow="fit"/></reportheader>)";
        DataSet d = lines({});
        auto h = std::make_unique<MemoryRows>("PSDRUCK.DBF", std::vector<std::string>{"LINK", "NAME"});
        h->add({"1", name});
        d.header = std::move(h);
        const Document fit = run(smallForm(bands), std::move(d));
        ASSERT_EQ(fit.pages.at(0).texts.size(), 1u);
        EXPECT_EQ(fit.pages[0].texts[0].text, name);
        EXPECT_LT(fit.pages[0].texts[0].size, 4) << "below any least size of shrink";
        EXPECT_LE(Measure(fit.fonts).width(0, name) * fit.pages[0].texts[0].size / 8, 12 + 1e-6);
    }
    // A number is never cut: it shrinks until it fits.
    const Document doc = run(smallForm(R"(<reportheader><field name="SNETTO" w="8" picture="@E 9,999,999.99"/></reportheader>)"),
                             [] {
                                 DataSet d = lines({});
                                 d.header = sample::documentHeader(1234567.89);
                                 return d;
                             }());
    ASSERT_EQ(doc.pages.at(0).texts.size(), 1u);
    EXPECT_EQ(doc.pages[0].texts[0].text, "1.234.567,89");
    EXPECT_LT(doc.pages[0].texts[0].size, 8);
}

TEST(DocumentsTest, AddressClosesUpAndMarksStandFromThePageEdge) {
    const std::string bands = R"~(<reportheader height="10">
        <address x="5" y="35" w="60" from="page">
          <field name="ANREDE"/><field name="NAME"/><field name="NAME2"/><field name="STR"/>
          <expr value="ALLTRIM(PLZ) + ' ' + ALLTRIM(ORT)"/>
        </address>
        <line x1="-7" y1="2" x2="-3" y2="2"/>
        <line x1="3" y1="50" x2="8" y2="50" from="page"/>
      </reportheader><detail height="5"><field name="ARTTEXT"/></detail>)~";
    const Document d = run(smallForm(bands), lines(positions(1, 1)));
    const Page& p = d.pages.at(0);
    std::vector<std::pair<std::string, double>> address;
    for (const TextRun& t : p.texts)
        if (t.x == 5) address.emplace_back(t.text, t.y);
    ASSERT_EQ(address.size(), 4u) << renderText(d);  // NAME2 is empty
    EXPECT_EQ(address[0].first, "Herrn");
    EXPECT_EQ(address[2].first, "Hauptstraße 5");
    EXPECT_EQ(address[3].first, "12345 Musterstadt");
    EXPECT_DOUBLE_EQ(address[0].second, 35);
    EXPECT_NEAR(address[2].second - address[1].second, address[1].second - address[0].second, 1e-9);
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(p.lines[0].x1, 3);   // 7 mm left of the 10 mm margin
    EXPECT_DOUBLE_EQ(p.lines[0].y1, 12);  // in its band, which starts at the top margin
    EXPECT_DOUBLE_EQ(p.lines[1].y1, 50);  // from the page's top edge
    // The marks and the address take no room in the band: the line follows at 10 mm.
    bool lineAtBandEnd = false;
    for (const TextRun& t : p.texts) lineAtBandEnd = lineAtBandEnd || (t.text == "Position 1" && t.y == 20);
    EXPECT_TRUE(lineAtBandEnd) << renderText(d);
}

// Sections over further rows: the lines filtered to the title totals, and a table of
// VAT amounts grouped by rate.
TEST(DocumentsTest, SectionsRecapTitlesAndSplitVatByRate) {
    const std::string bands = std::string(kTitleBands) + R"~(
      <section table="PDRUCK" alias="REKAP" filter=".NOT. EMPTY(TITEL) .AND. GPREIS &lt;&gt; 0">
        <sectionheader height="6"><text>Zusammenstellung</text></sectionheader>
        <sum name="REKAPSUMME" value="GPREIS"/>
        <detail height="4"><expr value="'Rekap ' + ALLTRIM(TITEL)"/><field name="GPREIS" x="50" w="30" align="right" picture="@E 9,999.99"/></detail>
        <sectionfooter height="5"><text>Rekap gesamt</text><field name="REKAPSUMME" x="50" w="30" align="right" picture="@E 9,999.99"/></sectionfooter>
      </section>
      <section table="PSTEUER" place="end" order="SATZ">
        <sum name="STEUER" value="BETRAG" reset="satz"/>
        <group name="satz" on="SATZ">
          <groupfooter height="4"><expr value="'MwSt. ' + LTRIM(STR(SATZ, 2)) + ' %'"/><field name="STEUER" x="50" w="30" align="right" picture="@E 9,999.99"/></groupfooter>
        </group>
        <detail height="0"/>
      </section>
      <section table="PSTEUER" alias="LEER" filter="SATZ = 99">
        <sectionheader><text>nie gedruckt</text></sectionheader>
      </section>
      <reportfooter height="5"><text>Ende</text></reportfooter>)~";
    std::vector<std::vector<xb::Value>> rows;
    for (const char* title : {"Titel 1", "Titel 2"}) {
        rows.push_back(titleLine(title, 0));
        rows.push_back(sample::position(1, 1, 1, "Position"));
        rows.push_back(titleLine(title, std::string(title) == "Titel 1" ? 100 : 250.5));
    }
    DataSet d = lines(rows);
    auto vat = std::make_unique<MemoryRows>("PSTEUER.DBF", std::vector<std::string>{"LINK", "SATZ", "BETRAG"});
    // Taken by rate: the two amounts at 19 % make one group although written apart.
    vat->add({"1", xb::Value(19.0, 0), xb::Value(10.0, 2)})
        .add({"1", xb::Value(7.0, 0), xb::Value(3.5, 2)})
        .add({"1", xb::Value(19.0, 0), xb::Value(9.0, 2)})
        .add({"2", xb::Value(19.0, 0), xb::Value(500.0, 2)});  // another document's
    d.sections.push_back(nullptr);
    d.sections.push_back(std::move(vat));
    const std::string t = renderText(run(smallForm(bands), std::move(d)));
    const std::size_t recap = t.find("Zusammenstellung");
    ASSERT_NE(recap, std::string::npos) << t;
    EXPECT_LT(t.find("Rekap Titel 1"), t.find("Rekap Titel 2"));
    EXPECT_GT(t.find("Rekap Titel 1"), recap);
    EXPECT_TRUE(has(t, "100,00") && has(t, "250,50") && has(t, "350,50")) << t;
    EXPECT_EQ(count(t, "Rekap "), 3);  // two titles and the section's total
    EXPECT_TRUE(has(t, "MwSt. 7 %") && has(t, "3,50") && has(t, "MwSt. 19 %") && has(t, "19,00")) << t;
    EXPECT_FALSE(has(t, "500,00")) << t;
    EXPECT_FALSE(has(t, "nie gedruckt")) << t;
    EXPECT_LT(t.find("Ende"), t.find("MwSt. 7 %"));  // after the report footer
    EXPECT_EQ(count(t, "MwSt. 19 %"), 1) << t;
    EXPECT_LT(t.find("MwSt. 7 %"), t.find("MwSt. 19 %"));
    EXPECT_LT(t.find("Rekap gesamt"), t.find("Ende"));
}

// The instalments a record holds in numbered fields, as rows of a section.
TEST(DocumentsTest, NumberedFieldsOfARecordAreRowsOfASection) {
    const std::string bands = R"~(<detail height="5"><field name="ARTTEXT"/></detail>
      <section table="PSMEMO" numbered="RDATUM RBETRAG RTEXTE" count="3" filter="RBETRAG &lt;&gt; 0">
        <sum name="ABSCHLAEGE" value="RBETRAG"/>
        <sectionheader height="5"><text>Abschlagszahlungen</text></sectionheader>
        <detail height="4">
          <expr value="LTRIM(STR(NR)) + '. ' + ALLTRIM(RTEXTE) + ' vom ' + RDATUM"/>
          <field name="RBETRAG" x="50" w="30" align="right" picture="@E 9,999.99"/>
        </detail>
        <sectionfooter height="5"><text>Summe der Abschläge</text><field name="ABSCHLAEGE" x="50" w="30" align="right" picture="@E 9,999.99"/></sectionfooter>
      </section>)~";
    DataSet d = lines(positions(1, 1));
    auto memo = std::make_unique<MemoryRows>(
        "PSMEMO.DBF", std::vector<std::string>{"LINK", "RDATUM1", "RBETRAG1", "RTEXTE1", "RDATUM2", "RBETRAG2",
                                               "RTEXTE2", "RDATUM3", "RBETRAG3", "RTEXTE3"});
    memo->add({"1", "01.10.26", xb::Value(1000.0, 2), "Abschlag", "", xb::Value(0.0, 2), "", "01.11.26",
               xb::Value(500.0, 2), "Abschlag"});
    d.sections.push_back(std::move(memo));
    const std::string t = renderText(run(smallForm(bands), std::move(d)));
    EXPECT_TRUE(has(t, "1. Abschlag vom 01.10.26") && has(t, "1.000,00")) << t;
    EXPECT_TRUE(has(t, "3. Abschlag vom 01.11.26") && has(t, "500,00")) << t;
    EXPECT_FALSE(has(t, "2. ")) << t;
    EXPECT_TRUE(has(t, "Summe der Abschläge") && has(t, "1.500,00")) << t;
}

// Sections placed with each group of the lines: the group's large positions after its
// heading (the same lines once more, filtered by the group's key) and its partial
// invoices after its total (another table, filtered by the current line's field).
TEST(DocumentsTest, SectionsGoInsideTheGroupsOfTheLines) {
    const std::string form = R"~(<report>
      <page width="100" height="200" left="10" right="10" top="10" bottom="10"/>
      <font id="default" size="8"/>
      <header table="PSDRUCK"/><lines table="PDRUCK" alias="POS"/>
      <sum name="NETTO" value="GPREIS"/>
      <sum name="TEILSUMME" value="GPREIS" reset="teil"/>
      <group name="teil" on="TTITEL">
        <groupheader height="5"><expr value="'Teil ' + TTITEL"/></groupheader>
        <groupfooter height="5"><expr value="'Summe Teil ' + TTITEL"/><field name="TEILSUMME" x="50" w="30" align="right"/></groupfooter>
        <section table="PDRUCK" alias="GROSS" filter="TTITEL = GROUPKEY .AND. GPREIS &gt; 15" place="header">
          <sectionheader height="4"><text>Große Posten</text></sectionheader>
          <detail height="4"><expr value="'gross: ' + ARTTEXT"/></detail>
        </section>
        <section table="PSTEIL" filter="TEIL = POS->TTITEL">
          <sum name="ABZUG" value="BETRAG"/>
          <detail height="4"><expr value="'Abschlag ' + TEXT"/><field name="BETRAG" x="50" w="30" align="right"/></detail>
          <sectionfooter height="4"><text>Abschläge</text><field name="ABZUG" x="50" w="30" align="right"/></sectionfooter>
        </section>
      </group>
      <detail height="4"><field name="ARTTEXT" w="40"/></detail>
      <reportfooter height="5"><text>Gesamt</text><field name="NETTO" x="50" w="30" align="right"/></reportfooter>
    </report>)~";
    std::vector<std::vector<xb::Value>> rows;
    for (auto [part, text, price] : {std::tuple{"01", "Kabel", 10.0}, {"01", "Schrank", 20.0},
                                     {"02", "Dose", 5.0}, {"02", "Leuchte", 30.0}, {"02", "Taster", 7.0}}) {
        auto row = sample::position(1, 1, price, text);
        row[7] = part;
        rows.push_back(row);
    }
    DataSet d = lines(rows);
    auto partials = std::make_unique<MemoryRows>("PSTEIL.DBF", std::vector<std::string>{"LINK", "TEIL", "TEXT", "BETRAG"});
    partials->add({"1", "02", "02-a", xb::Value(12.0, 2)})
        .add({"1", "01", "01-a", xb::Value(4.0, 2)})
        .add({"1", "02", "02-b", xb::Value(6.0, 2)});
    d.sections.push_back(nullptr);
    d.sections.push_back(std::move(partials));
    const std::string t = renderText(run(form, std::move(d)));
    const std::vector<std::string> order{"Teil 01", "Große Posten", "gross: Schrank", "Kabel", "Summe Teil 01",
                                         "30,00", "Abschlag 01-a", "Abschläge", "4,00", "Teil 02", "Große Posten",
                                         "gross: Leuchte", "Dose", "Summe Teil 02", "42,00", "Abschlag 02-a",
                                         "Abschlag 02-b", "Abschläge", "18,00", "Gesamt", "72,00"};
    std::size_t at = 0;
    for (const std::string& s : order) {
        const std::size_t next = t.find(s, at);
        ASSERT_NE(next, std::string::npos) << "\"" << s << "\" after " << at << ":\n" << t;
        at = next + s.size();
    }
    EXPECT_EQ(count(t, "gross: "), 2) << t;
    EXPECT_FALSE(has(t, "gross: Kabel") || has(t, "gross: Taster")) << t;
}

}  // namespace
}  // namespace report
