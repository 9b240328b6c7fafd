// The example forms shipped in reports/ read and lay out over their print work tables.
#include <gtest/gtest.h>

#include "report/layout.h"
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
