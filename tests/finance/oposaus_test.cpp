// The older open-items hand-over "Übergabe an ~OPOS" on a new installation: bookings
// written by code, the run scripted through its dialogs onto a drive mapped to a folder
// of the test; opos.txt and oposstam.txt compared byte for byte with files made by hand.
#include "datev_fixture.h"

#include "finance/oposzeile.h"
#include "os/drivemap.h"
#include "support/mounted.h"

namespace veq::test {
namespace {

class Oposaus : public DatevTest {
protected:
    std::filesystem::path laufwerk = inst.root() / "laufwerk-e";

    Oposaus() {
        std::filesystem::create_directories(laufwerk);
        os::drives().mapDrive('E', laufwerk.string());
        kunde("10023", "MUELLER", "Firma", "Müller & Söhne", "Bahnhofstraße 5", "70173", "Stuttgart", "0711 12345");
        kunde("2", "SCHMIDT", "Herrn", "Hans Schmidt", "", "10115", "Berlin", "");
    }
    static void kunde(const char* nr, const char* kurz, const char* anrede, const char* adr1, const char* adr3,
                      const char* plz, const char* ort, const char* tel) {
        dbf::WorkArea& a = dbf::workspace().area(area::PERSDAT);
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("PERSNR", xb::Value(std::string(nr)));
        a.fieldPut("KURZNAME", xb::Value(std::string(kurz)));
        a.fieldPut("ANREDE", xb::Value(std::string(anrede)));
        a.fieldPut("ADR1", xb::Value(std::string(adr1)));
        a.fieldPut("ADR3", xb::Value(std::string(adr3)));
        a.fieldPut("PLZ", xb::Value(std::string(plz)));
        a.fieldPut("ORT", xb::Value(std::string(ort)));
        a.fieldPut("TELEFON", xb::Value(std::string(tel)));
        a.unlock();
        a.commit();
    }
    void einstellungen(const char* trenner, const char* laenge) {
        script.dialog("H3160").type("lwziel", "E").type("trenner", trenner).type("d_laenge", laenge).press("OK");
    }
    // A run up to the booking-off question, its answers given.
    void lauf(const char* trenner, const char* laenge, const char* stamja, const char* ausbuch) {
        einstellungen(trenner, laenge);
        script.dialog("H3161").key(ui::key::Enter);
        script.message("H3162");
        script.message("H9001");
        script.preview().close();
        script.message("H3164");
        script.dialog("H3163").type("stamja", stamja).press("OK");
        if (std::string(stamja) == "J") {
            script.dialog("H3164").key(ui::key::Enter);
            script.message("H3165");
            script.message("H9001");
            script.preview().close();
            script.message("H3166");
        }
        script.dialog("H3165").type("ausbuch", ausbuch).press("OK");
        callAction("oposaus");
        script.verify();
    }
    std::string opos() const { return file("E:\\opos.txt"); }
    // A line as the file holds it: padded to the width of FELD, CR LF (the file ends with
    // the export's end-of-file mark 0x1A).
    static std::string zeile(const std::string& text, std::size_t breite = 254) {
        return text + std::string(breite - text.size(), ' ') + "\r\n";
    }
    void standard() {
        buchungen({{"4711", tag(2024, 3, 5), 1190.00, 19, "AR", "", "10023", 10023},
                   {"4712", tag(2024, 3, 6), -12.50, 0, "GU", "N", "99999", 99999},   // no such customer
                   {"4713", tag(2024, 3, 7), 0, 19, "AR", "", "10023", 10023},        // no line, booked off
                   {"4714", tag(2024, 3, 8), 50.00, 19, "AR", "j", "10023", 10023}}); // booked off before
    }
};

TEST_F(Oposaus, TheFileByteForByteAndTheBookingsOffOnJ) {
    standard();
    lauf(";", "6", "N", "N");
    EXPECT_EQ(opos(), zeile("EUR;1190,00;4401;4711;050324;10023;;;;MUELLER        ") +
                          zeile("EUR;-12,50;4337;4712;060324;99999;;;;               ") + "\x1A");
    EXPECT_EQ(marks(), "NNNj") << "handed over, booking-off declined: the next run takes them again";
    // Again with "|" and eight date characters; booked off now.
    lauf("|", "8", "N", "J");
    EXPECT_EQ(opos(), zeile("EUR;1190,00|4401|4711|05032024|10023||||MUELLER        ") +
                          zeile("EUR;-12,50|4337|4712|06032024|99999||||               ") + "\x1A");
    EXPECT_EQ(marks(), "JJJj");
    EXPECT_FALSE(std::filesystem::exists(laufwerk / "opos.txt.tmp"));
}

TEST_F(Oposaus, TheMasterDataOfTheRunsCustomersAtFullWidth) {
    standard();
    lauf(";", "6", "J", "J");
    const std::string stam = file("E:\\oposstam.txt");
    // Code page 850: "ü" is 0x81, "ß" 0xE1.
    const std::string zeile1 = std::string("10023;") + "M\x81ller & S\x94hne" + std::string(56 - 14, ' ') + ";" +
                               std::string(56, ' ') + ";MUELLER        ; ;" + "Bahnhofstra\xE1" "e 5" +
                               std::string(35 - 15, ' ') + "; ;70173   ;Stuttgart" + std::string(35 - 9, ' ') +
                               "; ;Firma" + std::string(20, ' ') + "; ;10023;;0711 12345      ";
    ASSERT_EQ(zeile1.size(), 274u);
    EXPECT_EQ(stam, zeile1 + "\r\n\x1A") << "one line per customer found, the unknown account left out";
    EXPECT_EQ(marks(), "JJJj");
}

TEST_F(Oposaus, ACancelledReviewMarksNothingAndWritesNoFile) {
    standard();
    einstellungen(";", "6");
    script.dialog("H3161").key(ui::key::Esc);
    callAction("oposaus");
    script.verify();
    EXPECT_EQ(marks(), ".N.j");
    EXPECT_FALSE(std::filesystem::exists(laufwerk / "opos.txt"));
}

TEST_F(Oposaus, ADriveThatRefusesTheFileBooksNothingOff) {
    testsupport::Mounted m(laufwerk.string(), "size=1m");
    if (!m.ok()) GTEST_SKIP() << "no tmpfs to mount";
    ASSERT_TRUE(m.readOnly());
    standard();
    einstellungen(";", "6");
    script.dialog("H3161").key(ui::key::Enter);
    script.message("H3162");
    auto& refused = script.message("H3162");
    callAction("oposaus");
    script.verify();
    EXPECT_EQ(refused.lines().at(1), "Das Laufwerk E:\\ verhindert die Speicherung von opos.txt");
    EXPECT_EQ(marks(), "XXXj") << "handed over, not booked off: no question was asked";
}

TEST(OposZeile, DatesAndAmounts) {
    const xb::Date d = xb::Date::fromYmd(2024, 3, 5);
    EXPECT_EQ(oposDatum(d, 6), "050324");
    EXPECT_EQ(oposDatum(d, 8), "05032024");
    EXPECT_EQ(oposDatum(xb::Date(), 6), "");
    EXPECT_EQ(*oposBetrag(-12.5, ","), "       -12,50");
    EXPECT_EQ(*oposBetrag(1234567890.12, ","), "1234567890,12");
    EXPECT_FALSE(oposBetrag(12345678901.0, ",")) << "wider than 13 places: refused, not cut";
    EXPECT_FALSE(oposBetrag(-1234567890.12, ","));
}

}  // namespace
}  // namespace veq::test
