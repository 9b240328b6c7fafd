// The delivery address of an order list by its kind: the office, a customer, a
// customer-service object; a customer or object not found and a cancelled picker leave
// it blank; the dialog writes only what it confirmed.
#include "purchasing/adressfeld.h"
#include "purchasing_fixture.h"
#include "state/dialogstate.h"
#include "state/pickers.h"
#include "tables/orderlayouts.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

// Each test fills the header table PSBESTEL through fuellen() or the dialog and then reads it back
// from disk with satz() or adresse(). SetUp supplies two customers and the office's own address in
// v. The area PRINT_HEADER has to be closed before the table is read, which fuellen() does itself
// and the dialog test does by hand.
class Address : public PurchasingTest {
protected:
    BestellVars v;
    void SetUp() override {
        kunde("10001", "Hans", "Meier", "Meier Bau GmbH", "Bahnhofstraße 5", "10115", "Berlin");
        kunde("10002", "", "Schulz", "Schulz", "Am Markt 1", "20095", "Hamburg");
        // The office texts come padded to 30 characters, as field contents do; the expected
        // strings hold them without the trailing blanks.
        v.lnamedf = xb::padr("Elektro Test GmbH", 30);
        v.lname2df = xb::padr("Max Muster", 30);
        v.lname3df = xb::padr("0123 456789", 30);
        v.lstrassedf = xb::padr("Hauptstraße 1", 30);
        // The blanks around the D are deliberate input: the office case must still see Germany and
        // leave LLAND empty.
        v.llanddf = " D ";
        v.lplzdf = "12345 ";
        v.lortdf = xb::padr("Musterstadt", 30);
    }
    // Void because ASSERT_TRUE returns from the function it stands in. A failure here ends this
    // helper and not the calling SetUp, which goes on to the next customer.
    static void kunde(const std::string& nr, const std::string& vorname, const std::string& name,
                      const std::string& adr1, const std::string& str, const std::string& plz, const std::string& ort) {
        dbf::WorkArea& a = dbf::workspace().area(area::PERSDAT);
        ASSERT_TRUE(a.used());
        ASSERT_TRUE(a.appendBlank());
        for (const auto& [f, w] : std::vector<std::pair<const char*, std::string>>{
                 {"PERSNR", nr}, {"VORNAME", vorname}, {"NAME", name}, {"ADR1", adr1}, {"ADR3", str},
                 {"PLZ", plz}, {"ORT", ort}, {"IKZ", "D"}})
            a.fieldPut(f, xb::Value(w));
        a.commit();
        a.unlock();
    }
    // The customer-service objects of the sibling product.
    static void objekte(const std::vector<std::vector<std::string>>& rows) {
        const std::string file = os::native(g<Folders>().kdpfad + "KDOBJEKT.DBF");
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        dbf::Table::create(file, {{"OBNR", 'C', 8, 0}, {"PERSNR", 'C', 5, 0}, {"KURZNAME", 'C', 15, 0},
                                  {"OBBEZ", 'C', 30, 0}, {"OBADR1", 'C', 30, 0}, {"OBADR2", 'C', 30, 0},
                                  {"OBADR3", 'C', 30, 0}, {"OBPLZ", 'C', 6, 0}, {"OBORT", 'C', 30, 0},
                                  {"WARTDAT", 'D', 8, 0}, {"HART", 'C', 2, 0}, {"FORMULAR1", 'C', 8, 0},
                                  {"FORMULAR2", 'C', 8, 0}});
        dbf::WorkArea& a = dbf::workspace().area(area::KDOBJEKT);
        ASSERT_TRUE(a.open(file, "KDOBJEKT", dbf::OpenMode::Exclusive));
        for (const auto& r : rows) {
            ASSERT_TRUE(a.appendBlank());
            // Comparing k + 1 with the size keeps r[k + 1] in range for an odd count and for an
            // empty row, where size() - 1 would wrap round.
            for (std::size_t k = 0; k + 1 < r.size(); k += 2) a.fieldPut(r[k], xb::Value(r[k + 1]));
        }
        // Built after the rows are in, so the index on obnr covers all of them.
        a.createIndex(os::native(g<Folders>().kdpfad + "KDOBJEKT.NTX"), "obnr");
        a.close();
    }
    // A table without records gives an empty map and not an exception, so adresse() can still
    // report it.
    std::map<std::string, std::string> satz() const {
        const auto r = rows("PSBESTEL", g<Folders>().alpfad);
        return r.empty() ? std::map<std::string, std::string>{} : r.at(0);
    }
    // Joins the eight address fields, each closed by a bar. A missing field shows as a dash, a
    // blank one as nothing: "||||||||" therefore proves that a header record exists and is blank,
    // while no record at all would give eight dashes.
    std::string adresse() const {
        const auto s = satz();
        std::string out;
        for (auto f : {"LNAME", "LNAME1", "LNAME2", "LNAME3", "LSTRASSE", "LLAND", "LPLZ", "LORT"})
            out += s.count(f) ? s.at(f) + "|" : "-|";
        return out;
    }
    // Also asserts that adressfeld1() returns true, so the tests that expect a blank address show
    // as well that a blank address is no failure.
    void fuellen(const std::string& typ) {
        ASSERT_TRUE(adressfeld1(v, typ));
        dbf::workspace().area(area::PRINT_HEADER).close();
    }
};

// The fills run one after another on the same header, so each expectation also shows that nothing
// of the kind before is left. For a customer LNAME comes from ADR1 and LNAME1 from first name and
// name, and the country D is written, unlike for the office.
TEST_F(Address, TheOfficeAndAJobsCustomer) {
    fuellen("B");
    EXPECT_EQ(adresse(), "Elektro Test GmbH||Max Muster|0123 456789|Hauptstraße 1||12345|Musterstadt|")
        << "a firm in Germany writes no country";
    g<Session>().persnrdf = 10001;
    fuellen("K");
    EXPECT_EQ(adresse(), "Meier Bau GmbH|Hans Meier|||Bahnhofstraße 5|D|10115|Berlin|") << "no office data left";
    g<Session>().persnrdf = 10002;
    fuellen("K");
    EXPECT_EQ(satz().at("LNAME1"), "Schulz") << "without a first name no leading blank";
    g<Session>().persnrdf = 99;
    fuellen("K");
    EXPECT_EQ(adresse(), "||||||||") << "a customer not on file";
    // The office address is put in before each of these kinds; without it a blank result could be
    // left from the kind before and would prove nothing.
    for (const char* typ : {"L", "N", "X"}) {
        fuellen("B");
        fuellen(typ);
        EXPECT_EQ(adresse(), "||||||||") << typ;
    }
}

// Starts from a header table whose structure lacks LNAME1. satz().at() throws when the column is
// missing, so the test passes only if adressfeld1() brings the table up to the present structure
// before it writes.
TEST_F(Address, AnOlderHeaderTableGetsTheNameLine) {
    dbf::Structure older = psbestelstruct();
    std::erase_if(older, [](const dbf::FieldDef& f) { return f.name == "LNAME1"; });
    dbf::Table::create(os::native(g<Folders>().alpfad + "PSBESTEL.DBF"), older);
    g<Session>().persnrdf = 10001;
    fuellen("K");
    EXPECT_EQ(satz().at("LNAME1"), "Hans Meier");
}

TEST_F(Address, ACustomerServiceObject) {
    objekte({{"OBNR", "10001001", "PERSNR", "10001", "OBBEZ", "Halle", "OBADR1", "Lagerhalle Nord", "OBADR3",
              "Hafenweg 3", "OBPLZ", "10117", "OBORT", "Berlin"},
             {"OBNR", "10001002", "PERSNR", "10001", "OBBEZ", "Büro", "OBADR1", "Verwaltung", "OBADR3", "Ring 1",
              "OBPLZ", "10119", "OBORT", "Berlin"}});
    g<Session>().persnrdf = 10001;
    // The three digits typed are the end of the object number: customer 10001 and 002 lead to OBNR
    // 10001002.
    script.dialog("").type("obnrdf", "002").key(ui::key::Enter);
    fuellen("O");
    EXPECT_EQ(adresse(), "Verwaltung||||Ring 1||10119|Berlin|");
    // An object number not on file opens the object list; left without a choice, no address.
    script.dialog("").type("obnrdf", "007").key(ui::key::Enter);
    script.dialog("H2909").key(ui::key::Esc);
    fuellen("O");
    EXPECT_EQ(adresse(), "||||||||");
    // Chosen from the list: the object's address.
    script.dialog("").type("obnrdf", "007").key(ui::key::Enter);
    // Enter without moving takes the entry the list opens on, here 10001001, the hall.
    script.dialog("H2909").key(ui::key::Enter);
    fuellen("O");
    EXPECT_EQ(adresse(), "Lagerhalle Nord||||Hafenweg 3||10117|Berlin|");
    // A customer without any object is told so.
    g<Session>().persnrdf = 10002;
    script.dialog("").type("obnrdf", "001").key(ui::key::Enter);
    script.message("H2908");
    fuellen("O");
    EXPECT_EQ(adresse(), "||||||||");
    EXPECT_TRUE(script.done()) << script.transcript();
}

// objekte() is not called here, so the table is missing. The user gets a message, the address
// stays blank and adressfeld1() still returns true.
TEST_F(Address, NoServiceDataNoAddressAndNoEnd) {
    g<Session>().persnrdf = 10001;
    script.message("");
    fuellen("O");
    EXPECT_NE(script.transcript().find("Die Kundendienstdatei KDOBJEKT fehlt"), std::string::npos)
        << script.transcript();
    EXPECT_EQ(adresse(), "||||||||");
}

TEST_F(Address, TheDialogWritesOnlyWhatItConfirmed) {
    v.ladr = "B";
    v.lkz = "AB";
    script.dialog("H2753").type("LORT", "Woanders").key(ui::key::Esc);
    // The office address was filled in before the dialog opened, so after Esc the header holds
    // Musterstadt and not the town typed.
    EXPECT_FALSE(adressfeld(v));
    EXPECT_TRUE(g<DialogState>().esca);
    dbf::workspace().area(area::PRINT_HEADER).close();
    EXPECT_EQ(satz().at("LORT"), "Musterstadt");
    // The kind changed in the dialog fills the address anew, then the lines are edited.
    g<Session>().persnrdf = 10001;
    // The order of the keys matters: leaving the kind field refills all lines from customer 10001,
    // whose town is Berlin, and the town typed afterwards replaces it. The new kind reaches v.ladr
    // with the confirmation.
    script.dialog("H2753").type("adresstyp", "K").key(ui::key::Tab).type("LORT", "Berlin-Mitte").press("OK");
    EXPECT_TRUE(adressfeld(v)) << script.transcript();
    EXPECT_EQ(v.ladr, "K");
    dbf::workspace().area(area::PRINT_HEADER).close();
    EXPECT_EQ(adresse(), "Meier Bau GmbH|Hans Meier|||Bahnhofstraße 5|D|10115|Berlin-Mitte|");
}

}  // namespace
}  // namespace veq::test
