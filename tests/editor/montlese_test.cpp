// The fitter hours of a job read into its document: tables made here from the fields
// the outside program fills, the lines of both modes written out by hand.
#include "editor/editoractions.h"
#include "editor/montlese.h"
#include "editor_fixture.h"
#include "jobs/montex.h"
#include "xb/text.h"

namespace veq::test {
namespace {

using namespace ui::key;

dbf::Structure hoursFields() {
    return {{"VORGANG", 'C', 5, 0}, {"MONTNAME", 'C', 5, 0}, {"DATUM", 'D', 8, 0}, {"ZEIT", 'N', 6, 2}, {"NR", 'N', 8, 0}};
}
dbf::Structure fitterFields(bool ownRate) {
    dbf::Structure s = {{"MONTNAME", 'C', 5, 0}, {"NAME", 'C', 30, 0}, {"LGRUPPE", 'C', 1, 0}, {"MONTARTSCH", 'C', 15, 0}};
    if (ownRate) s.push_back({"MTLOHN", 'N', 7, 2});
    return s;
}
// The digit in a fitter's LGRUPPE picks the column: group 2 takes its rate from LGRUPPE2.
dbf::Structure groupFields() {
    dbf::Structure s;
    for (int i = 1; i <= 6; ++i) {
        s.push_back({"LGRUPPE" + std::to_string(i), 'N', 7, 2});
        s.push_back({"LKOSTEN" + std::to_string(i), 'N', 7, 2});
    }
    return s;
}

// The job number is passed right-aligned to five places, as in " 1234", because some indexes of
// the table are built on the text itself.
Line booking(const std::string& job, const std::string& fitter, const std::string& date, double hours, double nr) {
    return {{"VORGANG", xb::Value(job)}, {"MONTNAME", xb::Value(fitter)}, {"DATUM", xb::Value(xb::ctod(date))},
            {"ZEIT", xb::Value(hours, 2)}, {"NR", xb::Value(nr, 0)}};
}

class FitterHoursTest : public EditorTest {
protected:
    EditorRequests requests;
    // Is constructed from requests, so requests has to be declared before it.
    Vormaske v{area::DOCUMENT, requests};
    std::unique_ptr<EditorScope> scope;
    fs::path mont = inst.folder("MONTAGE");

    void SetUp() override {
        EditorTest::SetUp();
        registerEditorActions(actionTable());
        registerAction("montex", [] { montex(); });
        g<Folders>().montpfad = inst.driveFolder("MONTAGE");
        // The rate per minute for a fitter with neither a group nor a rate of his own: 0,8 × 60 =
        // 48 per hour.
        g<DocumentContext>().pmindf = 0.8;
        g<Session>().waehrungdf = "EUR";
        // Stored out of order: the read-in orders by job, fitter and date.
        testsupport::makeTableByName(mont / "MONTEUR.DBF", hoursFields(),
                                     {booking(" 1234", "M3", "06.05.2024", 1, 4), booking(" 1234", "M1", "03.05.2024", 3.5, 1),
                                      booking("   99", "M1", "03.05.2024", 8, 2), booking(" 1234", "M2", "04.05.2024", 2, 3),
                                      booking(" 1234", "M1", "05.05.2024", 4, 5)},
                                     {{"MONTAUF.NTX", "val(vorgang)"}, {"MONTDAT.NTX", "dtos(datum)+montname"},
                                      {"MONTMONT.NTX", "montname+dtos(datum)"}, {"MONTEUR.NTX", "nr"},
                                      {"MONTVN.NTX", "vorgang+montname+dtos(datum)"}, {"MONTAZK.NTX", "vorgang+dtos(datum)"}});
        // The three fitters cover the three sources of a rate. Huber has group 2 and gets 50, Kurz
        // has neither group nor rate and gets 48, and Lang's own 62,5 goes before the 55 of his
        // group 3.
        testsupport::makeTableByName(
            mont / "MONTNAME.DBF", fitterFields(true),
            {{{"MONTNAME", xb::Value("M1")}, {"NAME", xb::Value("Huber")}, {"LGRUPPE", xb::Value("2")}, {"MONTARTSCH", xb::Value("LM1")}},
             {{"MONTNAME", xb::Value("M2")}, {"NAME", xb::Value("Kurz")}, {"LGRUPPE", xb::Value(" ")}, {"MTLOHN", xb::Value(0.0, 2)}},
             {{"MONTNAME", xb::Value("M3")}, {"NAME", xb::Value("Lang")}, {"LGRUPPE", xb::Value("3")},
              {"MONTARTSCH", xb::Value("LM3")}, {"MTLOHN", xb::Value(62.5, 2)}}},
            {{"MONTNAME.NTX", "montname"}});
        testsupport::makeTableByName(driveF / "STAMM" / "MONTFIK1.DBF", groupFields(),
                                     {{{"LGRUPPE2", xb::Value(50.0, 2)}, {"LGRUPPE3", xb::Value(55.0, 2)}}});
        // The fixture's article table has to be closed before its file can be made anew.
        ws.area(area::ARTIKEL).close();
        // LM1 is left out, so Huber, whose MONTARTSCH names it, falls back to the text of
        // MONTEUR1. LM3 is there and begins with blanks, which the line must not take over.
        makeCatalogueTable(driveF / "VEQ", "ARTIKEL",
                           {{{"ARTSCH", xb::Value("MONTEUR1")}, {"ARTTEXT1", xb::Value("Monteurstunden")},
                             {"ARTTEXT2", xb::Value("lt. Stundenzettel")}},
                            {{"ARTSCH", xb::Value("LM3")}, {"ARTTEXT1", xb::Value("  Obermonteur")}, {"ARTTEXT2", xb::Value("Einsatz am")}}});
        // Stands for the result of an earlier read-in, which a confirmed new one removes.
        Line old = line(300, "MONTEURSTUNDEN", " ", "L");
        offer({line(100, "A"), line(200, "B"), old});
        scope = std::make_unique<EditorScope>(v);
        doc().setOrder(1);
        doc().seek(xb::Value(100.0, 0));
        v.aposdf = 100;
    }
    void TearDown() override {
        // Goes before the base class clears up, since it was opened on top of that setup.
        scope.reset();
        EditorTest::TearDown();
    }

    struct Row {
        double apos;
        std::string artsch;
        double menge, lohn, min2;
        std::string ga, text1, text2;
        bool operator==(const Row&) const = default;
    };
    // Sets order 1 and leaves the document at its end, so a test that reads in again must first
    // seek its line.
    std::vector<Row> rows() {
        std::vector<Row> out;
        doc().setOrder(1);
        for (doc().goTop(); !doc().eof(); doc().skip())
            out.push_back({doc().fieldGet("APOS").number(), xb::rtrim(field(area::DOCUMENT, "ARTSCH")),
                           doc().fieldGet("MENGE").number(), doc().fieldGet("LOHN").number(),
                           doc().fieldGet("MIN2").number(), field(area::DOCUMENT, "GA"),
                           xb::rtrim(field(area::DOCUMENT, "ARTTEXT1")), xb::rtrim(field(area::DOCUMENT, "ARTTEXT2"))});
        return out;
    }
    std::vector<Row> untouched() { return {{100, "A", 1, 0, 0, "N", "", ""}, {200, "B", 1, 0, 0, "N", "", ""},
                                           {300, "MONTEURSTUNDEN", 1, 0, 0, "L", "", ""}}; }
};

TEST_F(FitterHoursTest, OneLinePerFitterReplacesTheEarlierOnes) {
    std::string total;
    script.dialog("").check([&](ui::Dialog& d) { total = d.dump(); }).press("OK");
    MONTLESE(v);
    // Huber's two bookings add up to 3,5 + 4 = 7,5 hours, and the 8 hours of job 99 are left out.
    // MIN2 holds the group digit, 0 for none. The fitter's name follows the text in Huber's line,
    // but not in that of Kurz, who has no MONTARTSCH, nor in Lang's with its own article text.
    EXPECT_EQ(rows(), (std::vector<Row>{{100, "A", 1, 0, 0, "N", "", ""},
                                        {105, "MONTEURSTUNDEN", 7.5, 50, 2, "L", "Monteurstunden Huber", "lt. Stundenzettel"},
                                        {110, "MONTEURSTUNDEN", 2, 48, 0, "L", "Monteurstunden", "lt. Stundenzettel"},
                                        {115, "MONTEURSTUNDEN", 1, 62.5, 3, "L", "Obermonteur", "Einsatz am"},
                                        {200, "B", 1, 0, 0, "N", "", ""}}));
    // 7,5 × 50 + 2 × 48 + 1 × 62,5 = 375 + 96 + 62,5 = 533,50 for 10,5 hours.
    EXPECT_NE(total.find("Gesamtsumme             10.5      Stunden       533.50       EUR"), std::string::npos) << total;
    EXPECT_FALSE(ws.area(area::MONTEUR).used());
    // A second read-in from the same line gives the same lines once.
    doc().seek(xb::Value(100.0, 0));
    v.aposdf = 100;
    script.dialog("").press("OK");
    MONTLESE(v);
    EXPECT_EQ(rows().size(), 5u);
}

TEST_F(FitterHoursTest, OneLinePerBookingInTheOrderStoredWithTheFittersOwnRate) {
    script.dialog("").type("meinzel", "j").press("OK");
    MONTLESE(v);
    // The lines follow the order in which the bookings are stored, Lang's of 06.05. first, and not
    // the date. The date is added to the second text, and here Kurz is named as well. A small j
    // counts like J.
    EXPECT_EQ(rows(), (std::vector<Row>{{100, "A", 1, 0, 0, "N", "", ""},
                                        {105, "MONTEURSTUNDEN", 1, 62.5, 3, "L", "Obermonteur", "Einsatz am 06.05.2024"},
                                        {110, "MONTEURSTUNDEN", 3.5, 50, 2, "L", "Monteurstunden Huber", "lt. Stundenzettel 03.05.2024"},
                                        {115, "MONTEURSTUNDEN", 2, 48, 0, "L", "Monteurstunden Kurz", "lt. Stundenzettel 04.05.2024"},
                                        {120, "MONTEURSTUNDEN", 4, 50, 2, "L", "Monteurstunden Huber", "lt. Stundenzettel 05.05.2024"},
                                        {200, "B", 1, 0, 0, "N", "", ""}}));
}

TEST_F(FitterHoursTest, CancelAndMissingTablesLeaveTheDocument) {
    script.dialog("").type("meinzel", "J").press("Abbruch");
    MONTLESE(v);
    EXPECT_EQ(rows(), untouched());
    // The table is closed first so that its file can be removed. The read-in then ends with one
    // message and shows no dialog.
    ws.area(area::MONTNAME).close();
    fs::remove(mont / "MONTNAME.DBF");
    script.message("");
    MONTLESE(v);
    EXPECT_EQ(rows(), untouched());
    EXPECT_TRUE(script.done());
}

TEST_F(FitterHoursTest, LineNumbersAlreadyTakenAreAskedFor) {
    doc().seek(xb::Value(200.0, 0));
    doc().goTo(1);
    v.aposdf = 95;  // 100, 105 and 110: line 100 stands there
    script.dialog("").press("OK");
    script.dialog("Einlesen der Monteurstunden").type("antwort", "N").press("OK");
    MONTLESE(v);
    EXPECT_EQ(rows(), untouched());
}

}  // namespace
}  // namespace veq::test
