// The example forms shipped in reports/ read and lay out over their print work tables.
#include <gtest/gtest.h>

#include "report/layout.h"
#include "report/page.h"
#include "report/text_output.h"
#include "sample_data.h"

namespace report {
namespace {

Form example(const std::string& name) {
    return loadForm(std::string(VEQ_SOURCE_DIR) + "/reports/" + name);
}

std::unique_ptr<MemoryRows> rows(const std::string& table, const std::vector<std::string>& fields,
                                 const std::vector<std::vector<xb::Value>>& values) {
    auto r = std::make_unique<MemoryRows>(table, fields);
    for (const auto& v : values) r->add(v);
    return r;
}

std::unique_ptr<MemoryRows> listHeader() {
    return rows("PSAUFMLI.DBF", {"LINK", "TEXT1", "TEXT2", "TEXT3", "TEXT4", "TEXT5", "FIKOPF1", "KDNR", "KDNAME",
                                 "DATUM", "PROJEKT", "PROJEKT2", "NT1", "NT2", "NT3", "NT4", "T_AUFTRAG"},
                {{"1", "Elektro Muster", "", "", "", "", "Elektro Muster GmbH", "10042", "Karl Kunde", "18.12.2026",
                  "Neubau Halle", "", "Bemerkung", "", "", "", ""}});
}

TEST(ExamplesTest, DocumentForm) {
    DataSet d = sample::document(3);
    Document doc = layout(example("dokument.rrw"), d);
    const std::string t = renderText(doc);
    EXPECT_NE(t.find("Rechnung Nr.:"), std::string::npos) << t;
    EXPECT_NE(t.find("Gesamtbetrag"), std::string::npos) << t;
    EXPECT_NE(t.find("Bei Zahlung bis 28.12.2026 abzüglich 2,0 % Skonto"), std::string::npos) << t;
    EXPECT_NE(t.find("zzgl. MwSt. 19,0 %"), std::string::npos) << t;
    EXPECT_NE(t.find("Seite 1 von 1"), std::string::npos) << t;
}

// The shipped letter form: DIN 5008 address window and marks, two invoices in one run,
// titles with their closing sums and their recap.
TEST(ExamplesTest, DocumentFormLetterLayoutRunsAndTitles) {
    DataSet d = sample::document(3);
    auto header = std::make_unique<MemoryRows>("PSDRUCK.DBF", sample::documentHeaderFields());
    std::vector<xb::Value> first, second;
    sample::documentHeader(100)->next(first);
    second = first;
    second[0] = "2";
    second[3] = "Erna Meier";
    second[19] = "R2026-18";
    header->add(first).add(second);
    d.header = std::move(header);
    auto lines = std::make_unique<MemoryRows>("PDRUCK.DBF", sample::documentLineFields());
    auto title = [](const char* link, const char* text, double sum) {
        auto row = sample::position(0, 0, 0, "");
        row[0] = link;
        row[6] = text;
        row[7] = "Titel";
        row[10] = xb::Value(sum, 2);
        return row;
    };
    lines->add(title("1", "Elektro", 0)).add(sample::position(1, 2, 10, "Kabel"));
    lines->add(title("1", "Elektro", 20)).add(title("1", "Beleuchtung", 0));
    lines->add(sample::position(2, 1, 80, "Leuchte")).add(title("1", "Beleuchtung", 80));
    auto other = sample::position(1, 1, 5, "Schalter");
    other[0] = "2";
    lines->add(other);
    d.lines = std::move(lines);
    const Document doc = layout(example("dokument.rrw"), d);
    ASSERT_EQ(doc.pages.size(), 2u) << renderText(doc);
    for (int n : {1, 2}) {
        const Page& p = doc.pages[static_cast<std::size_t>(n - 1)];
        std::vector<std::string> address;
        double top = 0;
        for (const TextRun& t : p.texts)
            if (t.x == 20 && t.y >= 62.7 - 1e-9 && t.y < 90) {
                if (address.empty()) top = t.y;
                address.push_back(t.text);
            }
        EXPECT_DOUBLE_EQ(top, 62.7);
        EXPECT_EQ(address, (std::vector<std::string>{"Herrn", n == 1 ? "Karl Kunde" : "Erna Meier", "Hauptstraße 5",
                                                     "12345 Musterstadt"}));
        std::vector<double> marks;
        for (const LineItem& l : p.lines)
            if (l.x1 == 3) marks.push_back(l.y1);
        EXPECT_EQ(marks, (std::vector<double>{105, 148.5, 210}));
        EXPECT_NE(renderPageText(p).find("Seite 1 von 1"), std::string::npos);
    }
    const std::string t = renderPageText(doc.pages[0]);
    const std::size_t recap = t.find("Zusammenstellung");
    ASSERT_NE(recap, std::string::npos) << t;
    EXPECT_NE(t.find("Summe Titel Elektro"), std::string::npos) << t;
    EXPECT_NE(t.find("Titel Beleuchtung", recap), std::string::npos) << t;
    EXPECT_EQ(t.find("Schalter"), std::string::npos) << t;
    EXPECT_EQ(renderPageText(doc.pages[1]).find("Kabel"), std::string::npos);
}

TEST(ExamplesTest, DeliveryNoteForm) {
    DataSet d;
    d.header = sample::documentHeader(0);
    d.lines = rows("PLIEFDRU.DBF", {"LFD", "MENGE", "ME", "ARTSCH", "ARTTEXT", "GA", "ALTART", "FREITEXT", "LINK"},
                   {{xb::Value(1, 0), xb::Value(3.0, 2), "Stk", "4711", "Schalter", "", false, "", "1"},
                    {xb::Value(0, 0), xb::Value(0.0, 2), "", "", "Hinweistext", "", false, "", "1"},
                    {xb::Value(2, 0), xb::Value(1.0, 2), "Stk", "4712", "Taster", "A", true, "Alternativartikel:", "1"}});
    auto header = sample::documentHeaderFields();
    header.push_back("NACHTEXT");
    auto h = std::make_unique<MemoryRows>("PSLIEFDR.DBF", header);
    std::vector<xb::Value> hv;
    sample::documentHeader(0)->next(hv);
    hv.push_back("Vielen Dank für Ihren Auftrag.");
    h->add(hv);
    d.header = std::move(h);
    const std::string t = renderText(layout(example("LS.rrw"), d));
    EXPECT_NE(t.find("1       3,00 Stk    4711           Schalter"), std::string::npos) << t;
    EXPECT_NE(t.find("Alternativartikel:"), std::string::npos) << t;
    EXPECT_NE(t.find("Vielen Dank"), std::string::npos) << t;
}

TEST(ExamplesTest, MeasurementAndPartsListForms) {
    DataSet m;
    m.header = listHeader();
    m.lines = rows("PAUFMLIS.DBF", {"LINK", "EPOS", "LFD", "ARTSCH", "MTEXT1", "ASUMME", "MENGE", "ME", "VORGANG",
                                    "QUERTEXT", "LDATUM"},
                   {{"1", "1.1", "", "4711", "Kabel NYM 3x1,5", xb::Value(0.0, 2), xb::Value(12.5, 2), "m", "1234", "",
                     xb::Date()},
                    {"1", "", "1", "18.12.26", "Flur", xb::Value(12.5, 2), xb::Value(0.0, 2), "", "1234", "", xb::Date()}});
    const std::string mt = renderText(layout(example("aufmlist.rrw"), m));
    EXPECT_NE(mt.find("Aufmaßliste"), std::string::npos) << mt;
    EXPECT_NE(mt.find("12,50 m"), std::string::npos) << mt;

    DataSet s;
    s.header = listHeader();
    s.lines = rows("PSTCKLIS.DBF", {"LINK", "EPOS", "ARTSCH", "ARTTEXT1", "ARTTEXT2", "MENGE", "ME", "VORGANG"},
                   {{"1", "1.1", "4711", "Kabel NYM", "3x1,5 grau", xb::Value(12.0, 2), "m", " 1234"}});
    const std::string st = renderText(layout(example("stcklist.rrw"), s));
    EXPECT_NE(st.find("Stückliste 1234"), std::string::npos) << st;
    EXPECT_NE(st.find("3x1,5 grau"), std::string::npos) << st;
}

}  // namespace
}  // namespace report
