// The object picker of the service forms and the delivery addresses: a number the
// customer has, the list of his objects only (also where a longer customer number begins
// with his digits, whatever form each object writes his number in), none, a cancel, no customer yet, and the variant with a text before
// the number.
#include "common/workareas.h"
#include "lookup/obsuch1.h"
#include "service_fixture.h"
#include "state/actions.h"
#include "state/dialogstate.h"
#include "state/jobcontext.h"
#include "state/pickers.h"
#include "state/session.h"
#include "ui/browse.h"
#include "ui/dialog.h"

namespace veq::test {
namespace {

class Objektwahl : public ServiceTest {
protected:
    void SetUp() override {
        dienstprogramm({{"OBNR", "12345001", "PERSNR", "12345", "OBBEZ", "Einfamilienhaus", "OBADR1", "Gartenweg 3"},
                        {"OBNR", "12345002", "PERSNR", "12345", "OBBEZ", "Werkstatt", "OBADR1", "Hof 1"},
                        {"OBNR", "20000001", "PERSNR", "20000", "OBBEZ", "Lager", "OBADR1", "Hafen 2"},
                        {"OBNR", "1001", "PERSNR", "1", "OBBEZ", "Kiosk", "OBADR1", "Markt 1"},
                        // Customer 1 written in another form; a customer field that holds
                        // no number, under a key that begins as customer 2's.
                        {"OBNR", "1002", "PERSNR", "00001", "OBBEZ", "Garage", "OBADR1", "Markt 2"},
                        {"OBNR", "2X001", "PERSNR", "2X", "OBBEZ", "Fremd", "OBADR1", "Weg 9"}});
        kunde({"PERSNR", "1", "ADR1", "Kiosk Krause"});
        kunde({"PERSNR", "2", "ADR1", "Zwei ohne Objekt"});
        kunde({"PERSNR", "1234", "ADR1", "Ohne Objekt"});
        kunde({"PERSNR", "20000", "ADR1", "Lagerbau"});
        dbf::WorkArea& objekte = dbf::workspace().select(area::KDOBJEKT);
        ASSERT_TRUE(objekte.open(os::native(g<Folders>().kdpfad + "KDOBJEKT.DBF"), "KDOBJEKT", dbf::OpenMode::Shared));
        objekte.addIndex(os::native(g<Folders>().kdpfad + "KDOBJEKT.NTX"));
        dbf::workspace().select(area::PERSDAT);
    }
    // The rows of the list as customer/object, and the row it opened on.
    ui::headless::DialogExpectation& zeilenMerken(std::vector<std::string>& zeilen, std::string& erste) {
        return script.dialog("H2909").check([&zeilen, &erste](ui::Dialog& d) {
            ui::BrowseSource& s = *d.item("oBrowse")->source;
            erste = xb::rtrim(fieldText(dbf::workspace().area(area::KDOBJEKT), "OBNR"));
            s.goTop();
            do zeilen.push_back(xb::rtrim(s.columns[0].text()) + "/" + xb::rtrim(s.columns[1].text()));
            while (s.skip(1) == 1);
            s.goTop();
        });
    }
};

struct Fall {
    const char* was;
    double persnrdf;
    const char* obnrdf;
    std::vector<int> tasten;            // in the list; none: no list expected
    ObjektFund fund;
    const char* obnrdfDanach;
    double persnrdfDanach;
    bool esca;
    std::vector<std::string> zeilen;    // the list's rows
    const char* geoeffnetAuf;           // the object the list opened on
    const char* kundeDanach;            // PERSDAT's customer afterwards
};

TEST_F(Objektwahl, OutcomesByCustomerAndNumber) {
    using namespace ui::key;
    const std::vector<Fall> faelle = {
        {"no object", 12345, "999", {}, ObjektFund::Ohne, "999", 12345, false, {}, "", nullptr},
        {"found", 12345, "002", {}, ObjektFund::Gefunden, "002", 12345, false, {}, "", "12345"},
        {"his objects in either form of his number", 1, "007", {Down, Enter}, ObjektFund::Gewaehlt, "002", 1, false,
         {"1/001", "00001/002"}, "1001", "1"},
        {"a customer field of no number is not customer 2's", 2, "007", {}, ObjektFund::Keine, "999", 2, false, {}, "",
         "2"},
        {"several objects", 12345, "007", {Down, Enter}, ObjektFund::Gewaehlt, "002", 12345, false,
         {"12345/001", "12345/002"}, "12345001", "12345"},
        {"none, though a longer number begins alike", 1234, "001", {}, ObjektFund::Keine, "999", 1234, false, {}, "",
         "1234"},
        {"a longer number's object is not his", 1234, "500", {}, ObjektFund::Keine, "999", 1234, false, {}, "",
         "1234"},
        {"cancelled", 12345, "007", {Down, Esc}, ObjektFund::Abgebrochen, "002", 12345, true,
         {"12345/001", "12345/002"}, "12345001", "12345"},
        {"no customer: all objects, the customer comes with the pick", 0, "001", {Down, Down, Down, Enter},
         ObjektFund::KundeGewaehlt, "002", 12345, false,
         {"1/001", "00001/002", "12345/001", "12345/002", "20000/001", "2X/001"}, "1001", "12345"},
        {"no customer, cancelled: none taken", 0, "001", {Down, Down, Esc}, ObjektFund::Abgebrochen, "001", 0, true,
         {"1/001", "00001/002", "12345/001", "12345/002", "20000/001", "2X/001"}, "1001", nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        g<Session>().persnrdf = f.persnrdf;
        g<PickerState>().obnrdf = f.obnrdf;
        g<DialogState>().esca = false;
        std::vector<std::string> zeilen;
        std::string erste;
        if (!f.tasten.empty()) {
            ui::headless::DialogExpectation& liste = zeilenMerken(zeilen, erste);
            for (int t : f.tasten) liste.key(t);
        }
        if (f.fund == ObjektFund::Keine) script.message("H2908");
        dbf::workspace().select(area::PERSDAT);
        EXPECT_EQ(obsuch1(), f.fund);
        script.verify();
        EXPECT_EQ(g<PickerState>().obnrdf, f.obnrdfDanach);
        EXPECT_EQ(g<Session>().persnrdf, f.persnrdfDanach) << "a pick keeps the customer";
        EXPECT_EQ(g<DialogState>().esca, f.esca);
        EXPECT_EQ(zeilen, f.zeilen);
        EXPECT_EQ(erste, f.geoeffnetAuf);
        EXPECT_EQ(dbf::workspace().selected(), area::PERSDAT) << "the caller's area again";
        if (f.kundeDanach) {
            EXPECT_EQ(xb::rtrim(fieldText(dbf::workspace().area(area::PERSDAT), "PERSNR")), f.kundeDanach);
        }
    }
    EXPECT_NE(script.transcript().find("Kein Objekt für diesen Auftrag vorhanden"), std::string::npos);
}

TEST_F(Objektwahl, TheVariantSeeksTheTextBeforeTheNumber) {
    g<Session>().persnrdf = 0;
    g<PickerState>().obnrdf = "001";
    g<PickerState>().persnrstr = "vorher";
    EXPECT_EQ(obsuch1(std::string("20000")), ObjektFund::Gefunden);
    EXPECT_EQ(g<PickerState>().persnrstr, "vorher") << "set only when the lookup misses";
    EXPECT_EQ(xb::rtrim(fieldText(dbf::workspace().area(area::KDOBJEKT), "OBNR")), "20000001");
    // A miss goes on as the lookup does, for the form's customer.
    g<Session>().persnrdf = 1;
    g<PickerState>().obnrdf = "009";
    script.dialog("H2909").key(ui::key::Enter);
    EXPECT_EQ(obsuch1(std::string("20000")), ObjektFund::Gewaehlt) << "the list of customer 1";
    script.verify();
}

// By its name, the variant takes the text before the number from `vorstr`: the object of
// customer 20000 for a form of customer 1, PERSDAT left on the form's customer.
TEST_F(Objektwahl, TheVariantByItsNameTakesTheTextFromVorstr) {
    g<Session>().persnrdf = 1;
    g<PickerState>().obnrdf = "001";
    g<JobContext>().vorstr = "20000";
    dbf::WorkArea& kunden = dbf::workspace().area(area::PERSDAT);
    kunden.goTop();
    const auto vorher = kunden.recno();
    ASSERT_TRUE(callAction("obsuch1A"));
    EXPECT_EQ(xb::rtrim(fieldText(dbf::workspace().area(area::KDOBJEKT), "OBNR")), "20000001");
    EXPECT_EQ(g<PickerState>().obnrdf, "001");
    EXPECT_EQ(kunden.recno(), vorher);
    script.verify();
}

}  // namespace
}  // namespace veq::test
