// The older open-items hand-over "Übergabe an ~OPOS" on a new installation: bookings
// written by code, the run scripted through its dialogs onto a drive mapped to a folder
// of the test; opos.txt and oposstam.txt compared byte for byte with files made by hand.
#include <algorithm>
#include <tuple>

#include "datev_fixture.h"
#include "dbf/filelock.h"
#include "os/syncs.h"

#include "data/workstation.h"
#include "state/network.h"
#include "finance/datevrun.h"
#include "finance/uebergabelauf.h"
#include "finance/oposzeile.h"
#include "os/drivemap.h"
#include "support/mounted.h"
#include "support/scopedhook.h"
#include "dbf/table.h"
#include "print/sorech3.h"
#include "state/firm.h"
#include "tables/catalogue.h"
#include "tables/ledgerlayouts.h"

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
    void lauf(const char* trenner, const char* laenge, const char* stamja, const char* ausbuch,
              const std::vector<int>& review = {}) {
        einstellungen(trenner, laenge);
        auto& r = script.dialog("H3161");
        for (int k : review) r.key(k);
        r.key(ui::key::Enter);
        datei();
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
    // A settings table's first record as a test sets it, written by another workstation.
    static void einstellung(const char* table, const char* field, const xb::Value& value) {
        dbf::Workspace other;
        dbf::WorkArea& a = other.select(1);
        ASSERT_TRUE(a.open(os::native(g<Folders>().faktpfad + table + ".DBF"), table, dbf::OpenMode::Exclusive));
        a.goTop();
        if (a.eof()) {
            ASSERT_TRUE(a.appendBlank());
        }
        a.fieldPut(field, value);
        a.close();
    }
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

// A run's syncs grow with what the user confirms, not with its bookings: the marks, the
// booking-off and the copy each once, the work tables without the journal's syncs.
TEST_F(Oposaus, ARunsSyncsDoNotGrowWithItsBookings) {
    const int n = 1000;
    std::vector<Buchung> b;
    for (int i = 0; i < n; ++i) b.push_back({std::to_string(10000 + i), tag(2024, 3, 5), 10.0 + i, 19, "AR", "", "2", 2});
    dbf::setSyncedChanges(false);  // the bookings as the invoices wrote them, quickly
    buchungen(b);
    dbf::setSyncedChanges(true);
    const std::uint64_t vorher = os::syncCount();
    lauf(";", "6", "N", "J");
    EXPECT_LE(os::syncCount() - vorher, 10u + n / 500);
    EXPECT_EQ(marks(), std::string(n, 'J'));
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

// A small customer's bookings carry the collective account 99999: the file and the
// master data name the customer by number.
TEST_F(Oposaus, ACustomerUnderTheCollectiveAccountIsNamedByNumber) {
    buchungen({{"4720", tag(2024, 3, 5), 100.00, 19, "AR", "", "2", 99999}});
    lauf(";", "6", "J", "J");
    EXPECT_EQ(opos(), zeile("EUR;100,00;4401;4720;050324;2;;;;SCHMIDT        ") + "\x1A");
    EXPECT_EQ(file("E:\\oposstam.txt").substr(0, 18), "2    ;Hans Schmidt");
}

// The cash sales' turnover, as the monthly posting writes it (customer 99999, the revenue
// account in GEGEN), was paid over the counter: it goes on the cash account of the DATEV
// numbers against the revenue account, without a person, with debtor accounts or without;
// never as an open item of the counter customer, nor on its revenue account twice.
TEST_F(Oposaus, TheCashSalesTurnoverGoesOnTheCashAccount) {
    einstellung("DATEVFIK", "KASSE", xb::Value(std::string("1000    ")));
    for (const char* debkrex : {"N", "J"}) {
        g<FirmSettings>().debkrex = debkrex;
        buchungen({{"4711", tag(2024, 3, 5), 1190.00, 19, "AR", "", "10023", 10023},
                   {"Mo.umsatz 03.24", tag(2024, 3, 31), 59.38, 19, "BV", "N", "99999", 4401, 0, "", "", false}});
        lauf(";", "6", "N", "J");
        EXPECT_EQ(opos(), zeile("EUR;1190,00;4401;4711;050324;10023;;;;MUELLER        ") +
                              zeile("EUR;59,38;4401;Mo.umsatz 03.24;310324;1000;;;;               ") + "\x1A")
            << "debkrex " << debkrex;
        EXPECT_EQ(marks().substr(marks().size() - 2), "JJ") << "debkrex " << debkrex;
    }
}

// A cash account the run can't book the cash sales on (the revenue account itself, or
// longer than the account length) leaves them out of the file, named, for the next run.
TEST_F(Oposaus, ACashAccountTheRunCantTakeLeavesTheCashSalesOut) {
    const std::pair<const char*, const char*> faelle[] = {
        {"4401", "Beleg Mo.umsatz 03.24: Kassenkonto 4401 ist das Erlöskonto der Buchung"},
        {"16000", "Beleg Mo.umsatz 03.24: Kassenkonto 16000 ist kein Sachkonto (höchstens 4 Stellen)"}};
    for (const auto& [kasse, grund] : faelle) {
        einstellung("DATEVFIK", "KASSE", xb::Value(std::string(kasse)));
        buchungen({{"4711", tag(2024, 3, 5), 1190.00, 19, "AR", "", "10023", 10023},
                   {"Mo.umsatz 03.24", tag(2024, 3, 31), 59.38, 19, "BV", "N", "99999", 4401, 0, "", "", false}});
        einstellungen(";", "6");
        script.dialog("H3161").key(ui::key::Enter);
        auto& m = script.message("H3161");
        datei();
        schluss({});
        callAction("oposaus");
        script.verify();
        EXPECT_EQ(opos(), zeile("EUR;1190,00;4401;4711;050324;10023;;;;MUELLER        ") + "\x1A") << kasse;
        EXPECT_NE(std::find(m.lines().begin(), m.lines().end(), grund), m.lines().end()) << kasse;
        EXPECT_EQ(marks().substr(marks().size() - 2), "JN") << kasse << ": the cash sales stay for the next run";
        ASSERT_NO_FATAL_FAILURE(vonHandAusgebucht());
    }
}

// The review offers every booking not booked off, "J" in either case leaving it out, a
// booking whose booking-off was declined ("N") and one of amount 0 included.
TEST_F(Oposaus, TheReviewShowsEveryBookingNotBookedOff) {
    standard();
    einstellungen(";", "6");
    std::vector<std::string> shown;
    reviewLeft(shown);
    callAction("oposaus");
    script.verify();
    EXPECT_EQ(shown, (std::vector<std::string>{"4711", "4712", "4713"}));
}

// The confirmation cancelled after the file: no master data, no booking-off; the rows
// stay handed over ("X") for the next run.
TEST_F(Oposaus, ACancelledConfirmationBooksNothingOff) {
    standard();
    einstellungen(";", "6");
    script.dialog("H3161").key(ui::key::Enter);
    datei();
    script.dialog("H3163").type("stamja", "J").press("Abbruch");
    callAction("oposaus");
    script.verify();
    EXPECT_EQ(marks(), "XXXj");
    EXPECT_FALSE(std::filesystem::exists(laufwerk / "oposstam.txt"));
}

// The master data on a drive that refuses them: told, no protocol, and the run's rows
// stay in OPOSCONT for another try.
TEST_F(Oposaus, AMasterDataFileTheDriveRefusesIsTold) {
    standard();
    lauf(";", "6", "N", "N");
    testsupport::Mounted m(laufwerk.string(), "size=1m");
    if (!m.ok()) GTEST_SKIP() << "no tmpfs to mount";
    ASSERT_TRUE(m.readOnly());
    UebergabeLauf journal("Übergabe an DATEV");
    DatevRun r(journal);
    r.lwziel = "E:\\";
    script.dialog("H3164").key(ui::key::Enter);
    script.message("H3165");
    auto& refused = script.message("H3165");
    oposstam(r);
    script.verify();
    EXPECT_EQ(refused.lines().at(1), "Die Datei E:\\oposstam.txt wurde nicht geschrieben");
    EXPECT_EQ(rows("OPOSCONT", g<Folders>().faktpfad).size(), 2u) << "the rows kept";
}

// A row's customer number is taken exactly: "2X" names no customer, not customer 2.
TEST_F(Oposaus, TheMasterDataTakeTheCustomerNumberExactly) {
    standard();
    lauf(";", "6", "N", "N");
    {
        dbf::Workspace own;
        dbf::WorkArea& cont = own.select(1);
        ASSERT_TRUE(cont.open(os::native(g<Folders>().faktpfad + "OPOSCONT.DBF"), "OPOSCONT", dbf::OpenMode::Exclusive));
        cont.appendBlank();
        cont.fieldPut("PERSNR", xb::Value(std::string("2X")));
        cont.fieldPut("KONTO", xb::Value(std::string("2X")));
        cont.close();
    }
    UebergabeLauf journal("Übergabe an DATEV");
    DatevRun r(journal);
    r.lwziel = "E:\\";
    script.dialog("H3164").key(ui::key::Enter);
    script.message("H3165");
    script.message("H9001");
    script.preview().close();
    script.message("H3166");
    oposstam(r);
    script.verify();
    const std::string stam = file("E:\\oposstam.txt");
    EXPECT_EQ(stam.size(), 274u + 2 + 1) << stam;
    EXPECT_EQ(stam.substr(0, 6), "10023;");
}

TEST_F(Oposaus, LLeavesABookingOutOfThisRunOnly) {
    standard();
    lauf(";", "6", "N", "J", {'l'});
    EXPECT_EQ(opos(), zeile("EUR;-12,50;4337;4712;060324;99999;;;;               ") + "\x1A");
    EXPECT_EQ(marks(), ".JJj") << "the booking left out stays for the next run, and in the turnover";
    EXPECT_EQ(debit().size(), 4u);
}

TEST_F(Oposaus, TheDateIsSixOrEightCharactersLong) {
    auto& d = script.dialog("H3160");
    for (const char* laenge : {"4", "0", "7"})
        d.type("d_laenge", laenge).key(ui::key::Tab).expectFocus("d_laenge");
    d.type("d_laenge", "8").key(ui::key::Tab).type("lwziel", "E").press("OK");
    script.dialog("H3161").key(ui::key::Esc);
    callAction("oposaus");
    script.verify();
    EXPECT_EQ(rows("FAKTFIK3", g<Folders>().faktpfad).at(0).at("LDATUM").number(), 8) << "saved for the next run";
}

TEST_F(Oposaus, TheMasterDataReviewCancelledWritesNoFile) {
    standard();
    einstellungen(";", "6");
    script.dialog("H3161").key(ui::key::Enter);
    datei();
    script.dialog("H3163").type("stamja", "J").press("OK");
    script.dialog("H3164").key(ui::key::Esc);
    auto& told = script.message("H3164");
    script.dialog("H3165").type("ausbuch", "J").press("OK");
    callAction("oposaus");
    script.verify();
    EXPECT_EQ(told.lines().back(), "Es wurde keine Datei geschrieben");
    EXPECT_FALSE(std::filesystem::exists(laufwerk / "oposstam.txt"));
    EXPECT_EQ(marks(), "JJJj") << "the bookings' file was written: their booking-off is asked all the same";
}

TEST_F(Oposaus, ARunBesideAnotherWorkstationsMarksNothing) {
    standard();
    OtherWorkstation other(OtherWorkstation::opens(os::native(g<Folders>().faktpfad + "OPOS1.DBF"), dbf::OpenMode::Exclusive));
    ASSERT_TRUE(other.held());
    einstellungen(";", "6");
    script.message("H9010");
    script.message("H9010");
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");
    script.message("H9010");
    auto& m = script.message("H3161");
    callAction("oposaus");
    script.verify();
    EXPECT_NE(m.lines().at(1).find("OPOS1"), std::string::npos) << m.lines().at(1);
    EXPECT_EQ(marks(), ".N.j");
    EXPECT_FALSE(std::filesystem::exists(laufwerk / "opos.txt"));
}

TEST_F(Oposaus, AFullDriveLeavesNoHalfFileAndBooksNothingOff) {
    testsupport::Mounted m(laufwerk.string(), "size=4k");
    if (!m.ok()) GTEST_SKIP() << "no tmpfs to mount";
    std::vector<Buchung> b;
    for (int i = 0; i < 40; ++i) b.push_back({"R" + std::to_string(100 + i), tag(2026, 3, 5), 100.0 + i});
    buchungen(b);
    einstellungen(";", "6");
    script.dialog("H3161").key(ui::key::Enter);
    script.message("H3162");
    auto& refused = script.message("H3162");
    callAction("oposaus");
    script.verify();
    EXPECT_EQ(refused.lines().at(2), "Es wurde nichts ausgebucht");
    EXPECT_TRUE(std::filesystem::is_empty(laufwerk)) << "no half-written file";
    EXPECT_EQ(marks(), std::string(40, 'X'));
}

TEST_F(Oposaus, DamagedTablesAreToldAndNothingIsWritten) {
    standard();
    dbf::workspace().area(area::DEBIT).close();
    const std::string path = os::native(g<Folders>().faktpfad + "DEBIT.DBF");
    std::string bytes = file(g<Folders>().faktpfad + "DEBIT.DBF");
    bytes[4] = static_cast<char>(bytes[4] + 20);  // more records counted than held
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }
    einstellungen(";", "6");
    auto& m = script.message("");
    callAction("oposaus");
    script.verify();
    std::string shown;
    for (const auto& l : m.lines()) shown += l + "\n";
    EXPECT_NE(shown.find("Die Übergabe an OPOS wurde abgebrochen:"), std::string::npos) << shown;
    EXPECT_NE(shown.find("DEBIT"), std::string::npos) << shown;
    EXPECT_EQ(file(g<Folders>().faktpfad + "DEBIT.DBF"), bytes) << "the bookings left as they were";
    EXPECT_FALSE(std::filesystem::exists(laufwerk / "opos.txt"));

    // The master data's row table damaged: told, no file.
    const std::string cont = os::native(g<Folders>().faktpfad + "OPOSCONT.DBF");
    { std::ofstream(cont, std::ios::binary | std::ios::trunc) << "kein dBASE"; }
    UebergabeLauf journal("Übergabe an DATEV");
    DatevRun r(journal);
    r.lwziel = "E:\\";
    auto& told = script.message("H3164");
    oposstam(r);
    script.verify();
    EXPECT_NE(told.lines().back().find("Es wurde keine Datei geschrieben"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(laufwerk / "oposstam.txt"));
    EXPECT_EQ(file(g<Folders>().faktpfad + "OPOSCONT.DBF"), "kein dBASE");
}

// A turnover table of the sibling program with a wider amount field: an amount the file's
// 13 places can't hold is refused, naming its invoice, before anything is marked.
TEST_F(Oposaus, AnAmountTooWideForItsPlacesIsRefusedBeforeMarking) {
    dbf::workspace().closeAll();
    dbf::Structure breit = debitstruct();
    for (auto& f : breit)
        if (f.name == "UMSATZ") f.len = 16;
    const std::string folder = g<Folders>().faktpfad;
    const std::string path = os::native(netpath("DEBIT", folder) + ".DBF");
    std::filesystem::remove(path);
    dbf::Table::create(path, breit);
    {
        dbf::WorkArea& a = dbf::workspace().select(250);
        a.open(path, "DEBIT", dbf::OpenMode::Exclusive);
        for (const auto& ix : findTable("DEBIT")->indexes)
            a.createIndex(os::native(netpath(indexFileName(ix, ""), folder) + ".NTX"),
                          std::string(indexKey(ix, KeyOptions{})), false, ix.descending);
        a.close();
    }
    ASSERT_TRUE(datopen("S"));
    ASSERT_TRUE(debitDa());
    // Wider than any receivable: no print wrote it, so it has none.
    Buchung breiter{"4799", tag(2024, 3, 6), 12345678901.00, 19, "AR", "", "10023", 10023};
    breiter.forderung = false;
    buchungen({{"4711", tag(2024, 3, 5), 1190.00, 19, "AR", "", "10023", 10023}, breiter});
    einstellungen(";", "6");
    script.dialog("H3161").key(ui::key::Enter);
    auto& refused = script.message("H3161");
    callAction("oposaus");
    script.verify();
    EXPECT_EQ(refused.lines().at(2), "Rechnung 4799: Betrag 12345678901.00 zu groß");
    EXPECT_EQ(marks(), "..") << "nothing marked";
    EXPECT_FALSE(std::filesystem::exists(laufwerk / "opos.txt"));
}

// A booking another workstation holds while the run marks is not in the file: listed,
// left unmarked for the next run. The run's own rows stay held until their booking-off.
TEST_F(Oposaus, AHeldBookingIsNeverInTheFile) {
    standard();
    g<Network>().netdf = 1;
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    const std::string pfad = os::native(g<Folders>().faktpfad + "DEBIT.DBF");
    bool gehalten = true;
    {
        OtherWorkstation other(OtherWorkstation::locksRecord(pfad, 1));
        ASSERT_TRUE(other.held());
        einstellungen(";", "6");
        script.dialog("H3161").key(ui::key::Enter);
        script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        auto& refused = script.message("H9010");
        auto& m = script.message("H3161");
        datei();
        script.dialog("H3163")
            .check([&](ui::Dialog&) {
                OtherWorkstation spaeter(OtherWorkstation::locksRecord(pfad, 2));
                gehalten = spaeter.held();
            })
            .type("stamja", "N")
            .press("OK");
        script.dialog("H3165").type("ausbuch", "J").press("OK");
        callAction("oposaus");
        script.verify();
        EXPECT_EQ(m.lines().at(1), "1 Buchungen werden übergeben, 1 bleiben für die nächste Übergabe:");
        EXPECT_EQ(m.lines().at(2), "Rechnung 4711: an einem anderen Arbeitsplatz gesperrt oder ausgebucht");
        EXPECT_EQ(refused.lines().at(2), "Der Satz wird ausgelassen, die Bearbeitung geht weiter");
    }
    EXPECT_FALSE(gehalten) << "a row of the file can't be taken before its booking-off";
    EXPECT_EQ(opos(), zeile("EUR;-12,50;4337;4712;060324;99999;;;;               ") + "\x1A");
    EXPECT_EQ(marks(), ".JJj");
}

// A booking another workstation holds and books off before the retry is read again
// under its lock: it stays out of the file, told.
TEST_F(Oposaus, ABookingBookedOffWhileItWasHeldIsReadAgain) {
    standard();
    g<Network>().netdf = 1;
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    const std::string pfad = os::native(g<Folders>().faktpfad + "DEBIT.DBF");
    OtherWorkstation other(OtherWorkstation::locksRecord(pfad, 1));
    ASSERT_TRUE(other.held());
    einstellungen(";", "6");
    script.dialog("H3161").key(ui::key::Enter);
    script.dialog("Netzzugriff gesperrt")
        .check([&](ui::Dialog&) {
            other.release();
            bookedOffElsewhere(pfad, 1);
        })
        .type("zugriff", "J")
        .key(ui::key::Enter);
    auto& m = script.message("H3161");
    datei();
    schluss({});
    callAction("oposaus");
    script.verify();
    EXPECT_EQ(m.lines().at(2), "Rechnung 4711: an einem anderen Arbeitsplatz gesperrt oder ausgebucht");
    EXPECT_EQ(opos(), zeile("EUR;-12,50;4337;4712;060324;99999;;;;               ") + "\x1A");
    EXPECT_EQ(marks(), "JJJj");
}

// The revenue accounts are the DATEV runs' settings: as wide as the account length
// allows, kept at their width in the file and the settings, even in an older
// installation's work table of five characters.
TEST_F(Oposaus, TheWideRevenueAccountIsKept) {
    dbf::Structure alt = opos1struct();
    for (auto& f : alt)
        if (f.name == "GEGENKTO") f.len = 5;
    const std::string opos1 = os::native(g<Folders>().faktpfad + "OPOS1.DBF");
    std::filesystem::remove(opos1);
    dbf::Table::create(opos1, alt);
    einstellung("DATEVFIK", "KTOLAENGE", xb::Value(6.0, 0));
    einstellung("FAKTFIK3", "OPOS1", xb::Value(std::string("440100")));
    standard();
    lauf(";", "6", "N", "J");
    std::string shown;
    script.dialog("H3160").check([&](ui::Dialog& d) { shown = ui::headless::findItem(d, "m_konto")->buffer; }).key(ui::key::Esc);
    callAction("oposaus");
    script.verify();
    EXPECT_EQ(shown, "440100  ") << "shown at its full width";
    EXPECT_EQ(opos(), zeile("EUR;1190,00;440100;4711;050324;10023;;;;MUELLER        ") +
                          zeile("EUR;-12,50;4337;4712;060324;99999;;;;               ") + "\x1A");
    EXPECT_EQ(rows("FAKTFIK3", g<Folders>().faktpfad).at(0).at("OPOS1").text(), "440100  ") << "saved uncut";
    EXPECT_EQ(marks(), "JJJj");
}

// A revenue account the account length can't hold stops the run at its dialog, naming
// the setting: cancelled, nothing saved, marked or written.
TEST_F(Oposaus, ARevenueAccountLongerThanTheAccountLengthStopsTheRun) {
    standard();
    const std::string vorher = file(g<Folders>().faktpfad + "FAKTFIK3.DBF");
    script.dialog("H3160").type("lwziel", "E").type("m_konto", "440100").press("OK");
    auto& m = script.message("H3160");
    script.dialog("H3160").key(ui::key::Esc);
    callAction("oposaus");
    script.verify();
    EXPECT_EQ(m.lines().at(1), "Die Erlöskonten passen nicht zur Sachkontenlänge 4 (Übergabe an DATEV, Seite DATEV-Kennzahlen):");
    EXPECT_EQ(m.lines().at(2), "\"Erlöskonto mit Ust\" 440100: mehr als 4 Stellen");
    EXPECT_EQ(file(g<Folders>().faktpfad + "FAKTFIK3.DBF"), vorher);
    EXPECT_EQ(marks(), ".N.j");
    EXPECT_FALSE(std::filesystem::exists(laufwerk / "opos.txt"));
}

// Nothing to hand over (every booking booked off, or none with an amount): no file, the
// earlier one stays, and the message says so.
TEST_F(Oposaus, ARunWithNothingToHandOverWritesNoFile) {
    standard();
    lauf(";", "6", "N", "J");
    const std::string erste = opos();
    buchungen({{"4715", tag(2024, 3, 9), 0, 19, "AR", "", "10023", 10023}});
    einstellungen(";", "6");
    script.dialog("H3161").key(ui::key::Enter);
    auto& m = script.message("H3161");
    callAction("oposaus");
    script.verify();
    EXPECT_EQ(m.lines().at(1), "Es wurde nichts übergeben, die Datei E:\\opos.txt bleibt, wie sie ist:");
    EXPECT_EQ(m.lines().at(2), "Keine offene Buchung hat einen Betrag");
    EXPECT_EQ(opos(), erste);
    EXPECT_EQ(marks(), "JJJj.");

    // The one booking with an amount held by another workstation: listed, no file either.
    buchungen({{"4716", tag(2024, 3, 9), 80, 19, "AR", "", "10023", 10023}});
    g<Network>().netdf = 1;
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    {
        OtherWorkstation other(OtherWorkstation::locksRecord(os::native(g<Folders>().faktpfad + "DEBIT.DBF"), 6));
        ASSERT_TRUE(other.held());
        einstellungen(";", "6");
        script.dialog("H3161").key(ui::key::Enter);
        script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        script.message("H9010");
        auto& gesperrt = script.message("H3161");
        callAction("oposaus");
        script.verify();
        EXPECT_EQ(gesperrt.lines().at(1), "Es wurde nichts übergeben, die Datei E:\\opos.txt bleibt, wie sie ist:");
        EXPECT_EQ(gesperrt.lines().at(2), "Rechnung 4716: an einem anderen Arbeitsplatz gesperrt oder ausgebucht");
    }
    EXPECT_EQ(opos(), erste);
    EXPECT_EQ(marks(), "JJJjN.") << "the booking without amount taken and released, for the next file";
}

// The file is taken only when it holds every line at the line table's width and the
// export's end mark: a file cut short, or longer, or missing, is not.
TEST(OposZeile, TheFileIsCheckedByItsSize) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "oposgroesse";
    std::filesystem::create_directories(dir);
    const std::string pfad = (dir / "opos.txt").string();
    const auto schreiben = [&](const std::string& bytes) { std::ofstream(pfad, std::ios::binary | std::ios::trunc) << bytes; };
    const std::string zeile = std::string(5, 'x') + "\r\n";
    const std::vector<std::tuple<std::string, std::uint64_t, bool>> faelle = {
        {zeile + zeile + "\x1A", 2, true},     {zeile + zeile, 2, false},  {zeile + "\x1A", 2, false},
        {zeile + zeile + zeile + "\x1A", 2, false}, {"\x1A", 0, true}, {zeile + "x\x1A", 1, false}};
    for (const auto& [bytes, zeilen, gut] : faelle) {
        schreiben(bytes);
        EXPECT_EQ(oposDateiVollstaendig(pfad, zeilen, 5), gut) << bytes.size() << " bytes, " << zeilen << " lines";
    }
    std::filesystem::remove(pfad);
    EXPECT_FALSE(oposDateiVollstaendig(pfad, 0, 5)) << "no file";
    std::filesystem::remove_all(dir);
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

// The rules of the DATEV runs hold here too: the bookings whose receivables the sibling
// program removed are asked for once; on N each waits, named with the way it goes, and
// a final invoice held so keeps the taking back of its partial invoice with it, said
// once with it; once its receivable is there, the next run hands both over together.
// On J a paid one goes as it stands. Over both runs every booking once.
TEST_F(Oposaus, ABookingWithoutItsReceivableIsAskedForAndHoldsItsOffsets) {
    Buchung ohne{"4730", tag(2024, 3, 3), 50.00, 19, "AR", "", "2", 2};
    ohne.forderung = false;
    Buchung teil{"4731", tag(2024, 3, 2), 100.00, 19, "TR", "J", "2", 2};
    teil.vorgang = "7";
    Buchung schlussrechnung{"4732", tag(2024, 3, 5), 300.00, 19, "AR", "", "2", 2};
    schlussrechnung.vorgang = "7";
    Buchung zurueck{"4731/S", tag(2024, 3, 5), -100.00, 19, "TR", "", "2", 2};
    zurueck.vorgang = "7";
    buchungen({{"4729", tag(2024, 3, 2), 10.00, 19, "AR", "", "2", 2}, ohne, teil, schlussrechnung, zurueck});
    forderungAusgebucht("4732");
    einstellungen(";", "6");
    script.dialog("H3161").key(ui::key::Enter);
    std::string gefragt;
    script.dialog("H3166")
        .check([&](ui::Dialog& d) {
            for (const ui::Item& i : d.items()) gefragt += i.caption + "\n";
        })
        .type("ohneford", "N")
        .press("OK");
    auto& m = script.message("H3161");
    datei();
    schluss({});
    callAction("oposaus");
    script.verify();
    EXPECT_NE(gefragt.find("Beleg 4730, Beleg 4732"), std::string::npos) << gefragt;
    std::string gesagt;
    for (const std::string& l : m.lines()) gesagt += l + "\n";
    EXPECT_NE(gesagt.find("1 Buchungen werden übergeben, 3 bleiben für die nächste Übergabe:"), std::string::npos) << gesagt;
    EXPECT_NE(gesagt.find("Beleg 4730: keine Forderung in FORD; noch offen: sie geht, sobald ihre Forderung wieder in "
                          "FORD steht"),
              std::string::npos)
        << gesagt;
    EXPECT_NE(gesagt.find("Beleg 4732: keine Forderung in FORD; noch offen: sie geht, sobald ihre Forderung wieder in "
                          "FORD steht; bezahlt: bei der nächsten Übergabe mit J übergeben; mit ihr bleibt die "
                          "Verrechnung 4731/S\n"),
              std::string::npos)
        << gesagt;
    EXPECT_EQ(opos(), zeile("EUR;10,00;4401;4729;020324;2;;;;SCHMIDT        ") + "\x1A");
    EXPECT_EQ(marks(), "J.J..");
    // The final invoice's receivable back, the other one paid: both jobs' rows go now.
    forderung(schlussrechnung);
    einstellungen(";", "6");
    script.dialog("H3161").key(ui::key::Enter);
    script.dialog("H3166").type("ohneford", "J").press("OK");
    datei();
    schluss({});
    callAction("oposaus");
    script.verify();
    // The final invoice as its paper asks: its gross less the partial invoice it deducts,
    // which went in the first run; the taking back is no item of its own.
    EXPECT_EQ(opos(), zeile("EUR;50,00;4401;4730;030324;2;;;;SCHMIDT        ") +
                          zeile("EUR;200,00;4401;4732;050324;2;;;;SCHMIDT        ") + "\x1A");
    EXPECT_EQ(marks(), "JJJJJ");
}

// The open items are the papers': a partial invoice an item of its amount, its final
// invoice one of what it asks (its gross less the partial invoices it deducts; none where
// they cover it), whether the partial invoice went in an earlier run or was settled with
// its taking back at the final invoice's print, which no run carried. The taking back is
// no item. Over the runs the items come to the job's gross, as the bookings do.
TEST_F(Oposaus, EachDocumentIsAnItemAsItsPaperStatesIt) {
    struct Fall {
        const char* name;
        const char* teilErl;  // the partial invoice's and its taking back's marks when the run comes
        double schluss;       // the final invoice's gross
        double offen;         // what the final invoice's paper asks
    };
    const std::vector<Fall> faelle = {
        {"settled at the final invoice's print, covered", "J", 327.25, 0},
        {"settled at the final invoice's print, more than covered", "J", 500.00, 172.75},
        {"not yet handed over, more than covered", "", 500.00, 172.75},
    };
    // Each case a job of its own: the partial invoice P, its final invoice P+1 and the
    // taking back "P/S".
    const auto betrag = [](double b) { return std::string(xb::alltrim(*oposBetrag(b, ","))); };
    for (std::size_t i = 0; i < faelle.size(); ++i) {
        const Fall& f = faelle[i];
        SCOPED_TRACE(f.name);
        const std::string p = std::to_string(10000 + 10 * i), s = std::to_string(10001 + 10 * i), job = std::to_string(7 + i);
        Buchung teil{p, tag(2024, 3, 2), 327.25, 19, "TR", f.teilErl, "2", 2};
        Buchung schluss{s, tag(2024, 3, 5), f.schluss, 19, "AR", "", "2", 2};
        Buchung zurueck{p + "/S", tag(2024, 3, 5), -327.25, 19, "TR", f.teilErl, "2", 2};
        teil.vorgang = schluss.vorgang = zurueck.vorgang = job;
        buchungen({teil, schluss, zurueck});
        lauf(";", "6", "N", "J");
        std::string erwartet = zeile("EUR;327,25;4401;" + p + ";020324;2;;;;SCHMIDT        ");
        if (f.offen != 0) erwartet += zeile("EUR;" + betrag(f.offen) + ";4401;" + s + ";050324;2;;;;SCHMIDT        ");
        EXPECT_EQ(opos(), erwartet + "\x1A");
        EXPECT_EQ(marks(), std::string(3 * (i + 1), 'J'));
    }
    // A final invoice of a job whose earlier final invoice a run carried takes along no
    // partial invoice settled before: those went with that one.
    Buchung teil{"10100", tag(2024, 3, 2), 327.25, 19, "TR", "J", "2", 2};
    Buchung erste{"10101", tag(2024, 3, 5), 327.25, 19, "AR", "J", "2", 2};
    Buchung zurueck{"10100/S", tag(2024, 3, 5), -327.25, 19, "TR", "J", "2", 2};
    Buchung zweite{"10102", tag(2024, 3, 6), 80.00, 19, "AR", "", "2", 2};
    teil.vorgang = erste.vorgang = zurueck.vorgang = zweite.vorgang = "20";
    buchungen({teil, erste, zurueck, zweite});
    lauf(";", "6", "N", "J");
    EXPECT_EQ(opos(), zeile("EUR;80,00;4401;10102;060324;2;;;;SCHMIDT        ") + "\x1A");
}

}  // namespace
}  // namespace veq::test
