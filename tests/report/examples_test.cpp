// The example forms shipped in reports/ read and lay out over their print work tables.
#include <gtest/gtest.h>

#include <algorithm>

#include "report/layout.h"
#include "report/page.h"
#include "report/text_output.h"
#include "sample_data.h"

namespace report {
namespace {

// Runs the forms shipped in reports/ through the real loader and layout and checks what comes out.
// Each test fills a DataSet with rows held in memory, passes it with a form to layout() and
// searches the rendered text for German words and amounts. The letter test also looks at the
// coordinates of text runs and lines on the page. Tests on dokbasis.rrw call sample::sectionRows()
// between filling the DataSet and the layout, after a replaced header or lines have been moved in.
// Forms are found through VEQ_SOURCE_DIR, so a change to a shipped form can fail a test without
// any change in code.
Form example(const std::string& name) {
    return loadForm(std::string(VEQ_SOURCE_DIR) + "/reports/" + name);
}

// The inner vectors are matched to `fields` by position, so a field added in the middle of a list
// needs a value at the same place in every row under it.
std::unique_ptr<MemoryRows> rows(const std::string& table, const std::vector<std::string>& fields,
                                 const std::vector<std::vector<xb::Value>>& values) {
    auto r = std::make_unique<MemoryRows>(table, fields);
    for (const auto& v : values) r->add(v);
    return r;
}

// The one header row shared by the measurement list and the parts list. Its LINK "1" is the value
// the line rows of both tests carry in their own LINK.
std::unique_ptr<MemoryRows> listHeader() {
    return rows("PSAUFMLI.DBF", {"LINK", "TEXT1", "TEXT2", "TEXT3", "TEXT4", "TEXT5", "FIKOPF1", "KDNR", "KDNAME",
                                 "DATUM", "PROJEKT", "PROJEKT2", "NT1", "NT2", "NT3", "NT4", "T_AUFTRAG"},
                {{"1", "Elektro Muster", "", "", "", "", "Elektro Muster GmbH", "10042", "Karl Kunde", "18.12.2026",
                  "Neubau Halle", "", "Bemerkung", "", "", "", ""}});
}

TEST(ExamplesTest, DocumentForm) {
    const Form form = example("dokbasis.rrw");
    DataSet d = sample::document(3);
    sample::sectionRows(d, form);
    Document doc = layout(form, d);
    const std::string t = renderText(doc);
    EXPECT_NE(t.find("Rechnung Nr.:"), std::string::npos) << t;
    EXPECT_NE(t.find("Gesamtbetrag"), std::string::npos) << t;
    EXPECT_NE(t.find("Bei Zahlung bis 28.12.2026 abzüglich 2,0 % Skonto"), std::string::npos) << t;
    EXPECT_NE(t.find("zzgl. 19,0 % MwSt."), std::string::npos) << t;
    // Text that must be absent is checked as well as text that must be there: with no instalments
    // and a single rate, the blocks for them have to vanish together with their headings.
    EXPECT_EQ(t.find("Abschlagszahlungen"), std::string::npos) << t;  // none paid
    EXPECT_EQ(t.find("Steuersätzen"), std::string::npos) << t;
    EXPECT_NE(t.find("Seite 1 von 1"), std::string::npos) << t;
}

// The shipped letter form: DIN 5008 address window and marks, two invoices in one run,
// titles with their closing sums, and no recap of the form's own.
TEST(ExamplesTest, DocumentFormLetterLayoutRunsAndTitles) {
    DataSet d = sample::document(3);
    auto header = std::make_unique<MemoryRows>("PSDRUCK.DBF", sample::documentHeaderFields());
    std::vector<xb::Value> first, second;
    sample::documentHeader(100)->next(first);
    // The second invoice starts as a copy of the first and differs in three fields, set by their
    // position in documentHeaderFields(): 0 is the link to its lines, 3 the customer's name, 19
    // the invoice number. Reordering that list would write these values into other fields.
    second = first;
    second[0] = "2";
    second[3] = "Erna Meier";
    second[19] = "R2026-18";
    header->add(first).add(second);
    d.header = std::move(header);
    auto lines = std::make_unique<MemoryRows>("PDRUCK.DBF", sample::documentLineFields());
    // Turns an empty position into a title row by overwriting the link, text, kind and sum by
    // index. A title takes two such rows: one before its positions with the sum 0, and one after
    // them with the closing sum.
    auto title = [](const char* link, const char* text, double sum) {
        auto row = sample::position(0, 0, 0, "");
        row[0] = link;
        row[6] = text;
        row[7] = "Titel";
        row[10] = xb::Value(sum, 2);
        return row;
    };
    // The closing sums agree with the positions between the title rows: 2 x 10 gives 20 for
    // Elektro, 1 x 80 gives 80 for Beleuchtung.
    lines->add(title("1", "Elektro", 0)).add(sample::position(1, 2, 10, "Kabel"));
    lines->add(title("1", "Elektro", 20)).add(title("1", "Beleuchtung", 0));
    lines->add(sample::position(2, 1, 80, "Leuchte")).add(title("1", "Beleuchtung", 80));
    auto other = sample::position(1, 1, 5, "Schalter");
    // Links this position to the second header, which is what should put it on the second
    // invoice's page.
    other[0] = "2";
    lines->add(other);
    d.lines = std::move(lines);
    const Form form = example("dokbasis.rrw");
    sample::sectionRows(d, form);
    const Document doc = layout(form, d);
    // One page per invoice. It is an ASSERT because the loop below indexes both pages.
    ASSERT_EQ(doc.pages.size(), 2u) << renderText(doc);
    for (int n : {1, 2}) {
        const Page& p = doc.pages[static_cast<std::size_t>(n - 1)];
        std::vector<std::string> address;
        double top = 0;
        // Collects the runs that start exactly at x 20 with y from 62.7 up to but not including
        // 90. The 1e-9 lets in a y that rounding left a hair under 62.7. If nothing matches, `top`
        // stays 0 and the list empty, so both checks below fail.
        for (const TextRun& t : p.texts)
            if (t.x == 20 && t.y >= 62.7 - 1e-9 && t.y < 90) {
                if (address.empty()) top = t.y;
                address.push_back(t.text);
            }
        EXPECT_DOUBLE_EQ(top, 62.7);
        EXPECT_EQ(address, (std::vector<std::string>{"Herrn", n == 1 ? "Karl Kunde" : "Erna Meier", "Hauptstraße 5",
                                                     "12345 Musterstadt"}));
        // Marks are the lines starting at x 3. DIN 5008 form B folds at 105 and 210 mm, and 148.5
        // is the middle of an A4 sheet, for the punch. The comparison covers order and number, so
        // an extra line at x 3 fails too.
        std::vector<double> marks;
        for (const LineItem& l : p.lines)
            if (l.x1 == 3) marks.push_back(l.y1);
        EXPECT_EQ(marks, (std::vector<double>{105, 148.5, 210}));
        // The page count starts again with each invoice; counted over the whole run these pages
        // would read 1 of 2 and 2 of 2.
        EXPECT_NE(renderPageText(p).find("Seite 1 von 1"), std::string::npos);
    }
    // The titles' sums print where the walk put them, once: the form adds no recap of
    // its own.
    const std::string t = renderPageText(doc.pages[0]);
    EXPECT_EQ(t.find("Zusammenstellung"), std::string::npos) << t;
    auto count = [&t](const std::string& what) {
        int n = 0;
        for (std::size_t at = t.find(what); at != std::string::npos; at = t.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Titel Elektro"), 2) << t;      // its head and its sum
    EXPECT_EQ(count("Titel Beleuchtung"), 2) << t;
    // Lines must stay with their own header: Schalter has link 2 and may not show on the first
    // page, nor Kabel with link 1 on the second.
    EXPECT_EQ(t.find("Schalter"), std::string::npos) << t;
    EXPECT_EQ(renderPageText(doc.pages[1]).find("Kabel"), std::string::npos);
}

// The shipped document form on a final invoice: the instalments paid at two rates,
// written apart, listed in the instalment plan and summed by rate in the VAT summary;
// a service period split between two rates.
TEST(ExamplesTest, DocumentFormInstalmentPlanAndVatByRate) {
    const Form form = example("dokbasis.rrw");
    DataSet d = sample::document(2);
    std::vector<xb::Value> h;
    sample::documentHeader(1000)->next(h);
    // Sets a header field by name. The name must be in documentHeaderFields(), since a missing one
    // gives the index just past the end.
    auto set = [&](const char* field, xb::Value v) {
        // A local copy, so that begin() and end() belong to the same vector.
        const auto fields = sample::documentHeaderFields();
        h[static_cast<std::size_t>(std::find(fields.begin(), fields.end(), field) - fields.begin())] = std::move(v);
    };
    set("VNSUMME", xb::Value(300.0, 2));
    set("VUST", xb::Value(54.0, 2));
    set("VSUMME", xb::Value(354.0, 2));
    set("SNETTO19", xb::Value(600.0, 2));
    set("SNETTO16", xb::Value(400.0, 2));
    auto header = std::make_unique<MemoryRows>("PSDRUCK.DBF", sample::documentHeaderFields());
    header->add(h);
    d.header = std::move(header);
    // Three instalments of 100 net at 19, 16 and 19 %. Their VAT is 19 + 16 + 19 = 54 and their
    // gross 354, the same totals as set in the header above.
    sample::sectionRows(d, form, {{100, 19}, {100, 16}, {100, 19}});
    const std::string t = renderText(layout(form, d));
    // Finds the words in the given order from `from` on and returns where the last one starts, or
    // npos as soon as one is missing. Line breaks are not looked at, so a match may run over
    // several lines.
    auto row = [&](std::initializer_list<const char*> words, std::size_t from) {
        std::size_t at = t.find(*words.begin(), from);
        for (const char* w : words) {
            at = t.find(w, at);
            if (at == std::string::npos) break;
        }
        return at;
    };
    const std::size_t plan = t.find("Abschlagszahlungen  ");
    ASSERT_NE(plan, std::string::npos) << t;
    EXPECT_NE(row({"Abschlag 2", "100,00", "16,0 %", "16,00", "116,00"}, plan), std::string::npos) << t;
    EXPECT_NE(row({"Summe der Abschlagszahlungen", "300,00", "54,00", "354,00"}, plan), std::string::npos) << t;
    const std::size_t vat = t.find("Umsatzsteuer nach Steuersätzen");
    ASSERT_NE(vat, std::string::npos) << t;
    EXPECT_LT(plan, vat);
    EXPECT_NE(row({"Gesamtleistung", "1.000,00", "19,0 %", "190,00"}, vat), std::string::npos) << t;
    // By rate in order: 16 % first, the two at 19 % as one.
    const std::size_t at16 = row({"abzüglich Abschlagszahlungen", "100,00", "16,0 %", "16,00"}, vat);
    // The two instalments at 19 % are merged: 200 net, 38 VAT.
    const std::size_t at19 = row({"abzüglich Abschlagszahlungen", "200,00", "19,0 %", "38,00"}, vat);
    EXPECT_NE(at16, std::string::npos) << t;
    EXPECT_NE(at19, std::string::npos) << t;
    EXPECT_LT(at16, at19) << t;
    // What remains is 1000 - 300 = 700 net and 190 - 54 = 136 VAT. Searching from `at19` also
    // requires this row to follow the deductions.
    EXPECT_NE(row({"verbleibende Umsatzsteuer", "700,00", "136,00"}, at19), std::string::npos) << t;
    const std::size_t split = t.find("Leistungen nach Steuersätzen");
    ASSERT_NE(split, std::string::npos) << t;
    // 19 % of 600 is 114 and 16 % of 400 is 64; the two nets add up to the invoice's 1000.
    EXPECT_NE(row({"Leistungen zu 19 %", "600,00", "114,00"}, split), std::string::npos) << t;
    EXPECT_NE(row({"Leistungen zu 16 %", "400,00", "64,00"}, split), std::string::npos) << t;
    EXPECT_EQ(t.find("Leistungen nach Steuersätzen", split + 1), std::string::npos) << t;
}

// The shipped document form on an invoice without VAT: the reason of the exemption and,
// for an intra-community supply, both VAT ids under the totals; an invoice with VAT
// prints neither.
TEST(ExamplesTest, DocumentFormSaysWhyNoVatIsCharged) {
    const Form form = example("dokbasis.rrw");
    const auto fields = sample::documentHeaderFields();
    // Builds a fresh DataSet for each call, so the two invoices compared below share nothing but
    // the form and the field list.
    auto printed = [&](const char* reason, const char* ids) {
        DataSet d = sample::document(2);
        std::vector<xb::Value> h;
        sample::documentHeader(1000)->next(h);
        auto set = [&](const char* field, xb::Value v) {
            h[static_cast<std::size_t>(std::find(fields.begin(), fields.end(), field) - fields.begin())] = std::move(v);
        };
        set("USTHINWEIS", xb::Value(std::string(reason)));
        set("USTIDS", xb::Value(std::string(ids)));
        auto header = std::make_unique<MemoryRows>("PSDRUCK.DBF", fields);
        header->add(h);
        d.header = std::move(header);
        sample::sectionRows(d, form, {});
        return renderText(layout(form, d));
    };
    const std::string k = printed("Steuerfreie innergemeinschaftliche Lieferung (§ 4 Nr. 1b UStG)",
                                  "USt-IdNr. des Kunden: ATU12345678 · USt-IdNr. der Firma: DE123456789");
    const std::size_t total = k.find("Gesamtbetrag");
    ASSERT_NE(total, std::string::npos) << k;
    EXPECT_GT(k.find("Steuerfreie innergemeinschaftliche Lieferung (§ 4 Nr. 1b UStG)"), total) << k;
    EXPECT_NE(k.find("USt-IdNr. des Kunden: ATU12345678 · USt-IdNr. der Firma: DE123456789"), std::string::npos) << k;
    const std::string s = printed("", "");
    // Only the stem is searched, which catches any exemption text beginning with it.
    EXPECT_EQ(s.find("Steuerfrei"), std::string::npos) << s;
    EXPECT_EQ(s.find("USt-IdNr. des Kunden"), std::string::npos) << s;
}

TEST(ExamplesTest, DeliveryNoteForm) {
    DataSet d;
    d.header = sample::documentHeader(0);
    // Three kinds of line: a numbered article, a bare text with number and quantity 0, and an
    // alternative article with ALTART true and its label in FREITEXT.
    d.lines = rows("PLIEFDRU.DBF", {"LFD", "MENGE", "ME", "ARTSCH", "ARTTEXT", "GA", "ALTART", "FREITEXT", "LINK"},
                   {{xb::Value(1, 0), xb::Value(3.0, 2), "Stk", "4711", "Schalter", "", false, "", "1"},
                    {xb::Value(0, 0), xb::Value(0.0, 2), "", "", "Hinweistext", "", false, "", "1"},
                    {xb::Value(2, 0), xb::Value(1.0, 2), "Stk", "4712", "Taster", "A", true, "Alternativartikel:", "1"}});
    const auto header = sample::documentHeaderFields();
    auto h = std::make_unique<MemoryRows>("PSLIEFDR.DBF", header);
    std::vector<xb::Value> hv;
    sample::documentHeader(0)->next(hv);
    // The closing lines reach the form one by one.
    const auto nt1 = std::find(header.begin(), header.end(), "NT1") - header.begin();
    hv[static_cast<std::size_t>(nt1)] = "Vielen Dank für Ihren Auftrag.";
    h->add(hv);
    d.header = std::move(h);
    d.letterhead = sample::letterhead();
    const std::string t = renderText(layout(example("LS.rrw"), d));
    // The blanks count: this pins the column positions of number, quantity, unit, article and
    // text.
    EXPECT_NE(t.find("1       3,00 Stk    4711           Schalter"), std::string::npos) << t;
    EXPECT_NE(t.find("Alternativartikel:"), std::string::npos) << t;
    EXPECT_NE(t.find("Vielen Dank"), std::string::npos) << t;
    EXPECT_NE(t.find("Sparkasse Musterstadt"), std::string::npos) << "the firm's footer\n" << t;
}

TEST(ExamplesTest, MeasurementAndPartsListForms) {
    DataSet m;
    m.header = listHeader();
    // ARTSCH holds an article number in the first row and a date in the second, hence the column
    // heading Artikel/Datum checked below. The measured 12.5 stands in ASUMME of the dated row and
    // in MENGE of the article row.
    m.lines = rows("PAUFMLIS.DBF", {"LINK", "EPOS", "LFD", "ARTSCH", "MTEXT1", "ASUMME", "MENGE", "ME", "VORGANG",
                                    "QUERTEXT", "LDATUM"},
                   {{"1", "1.1", "", "4711", "Kabel NYM 3x1,5", xb::Value(0.0, 2), xb::Value(12.5, 2), "m", "1234", "",
                     xb::Date()},
                    {"1", "", "1", "18.12.26", "Flur", xb::Value(12.5, 2), xb::Value(0.0, 2), "", "1234", "", xb::Date()}});
    const std::string mt = renderText(layout(example("aufmlist.rrw"), m));
    EXPECT_NE(mt.find("Aufmaßliste"), std::string::npos) << mt;
    EXPECT_NE(mt.find("Artikel/Datum"), std::string::npos) << "the heading whole in its column\n" << mt;
    EXPECT_NE(mt.find("12,50 m"), std::string::npos) << mt;

    DataSet s;
    s.header = listHeader();
    s.lines = rows("PSTCKLIS.DBF", {"LINK", "EPOS", "ARTSCH", "ARTTEXT1", "ARTTEXT2", "MENGE", "ME", "VORGANG", "ALTART"},
                   {{"1", "1.1", "4711", "Kabel NYM", "3x1,5 grau", xb::Value(12.0, 2), "m", " 1234", xb::Value(false)}});
    const std::string st = renderText(layout(example("stcklist.rrw"), s));
    EXPECT_NE(st.find("Stückliste 1234"), std::string::npos) << st;
    EXPECT_NE(st.find("3x1,5 grau"), std::string::npos) << st;
    EXPECT_EQ(st.find("Alternative"), std::string::npos) << st;
    // A line the paper does not bill is marked.
    s.lines = rows("PSTCKLIS.DBF", {"LINK", "EPOS", "ARTSCH", "ARTTEXT1", "ARTTEXT2", "MENGE", "ME", "VORGANG", "ALTART"},
                   {{"1", "1.2", "4712", "Dose", "", xb::Value(3.0, 2), "St", " 1234", xb::Value(true)}});
    // Only the lines were replaced, so this second layout reads the same header object again.
    // ALTART is now true, and the mark that was absent above must appear.
    EXPECT_NE(renderText(layout(example("stcklist.rrw"), s)).find("Alternative"), std::string::npos);
}

}  // namespace
}  // namespace report
