// Whole DATEV runs on a new installation: the booking batch checked by the independent
// checker and against lines written by hand, the selection's ranges, the posting's
// rules, L, the booking-off of exactly the run's rows, the online file, and the ways a
// run ends early without booking anything off.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "data/workstation.h"
#include "datev_fixture.h"
#include "extf_checker.h"
#include "finance/extf.h"
#include "finance/uebergabelauf.h"
#include "dbf/tablechange.h"
#include "os/sysinfo.h"
#include "data/netfunkt.h"
#include "dbf/table.h"
#include "frame/install.h"
#include "dbf/filelock.h"
#include "os/syncs.h"
#include "tables/ledgerlayouts.h"
#include "state/firm.h"
#include "state/network.h"
#include "support/mounted.h"
#include "support/scopedhook.h"
#include "ui/keys.h"
#include "support/fieldpass.h"

namespace veq::test {
namespace {

std::string faults(const std::string& bytes, const std::set<std::string>& sachkonten = {}) {
    std::string out;
    for (const auto& f : extfcheck::check(bytes, sachkonten)) out += f + "\n";
    return out;
}

class Datevaus : public DatevTest {
protected:
    // The settings record as stored, field by field.
    static std::string faktfik3() {
        std::string s;
        for (const auto& r : rows("FAKTFIK3", g<Folders>().faktpfad))
            for (const auto& [name, value] : r)
                s += name + "=" + (value.isText() ? value.text() : std::to_string(value.isNumber() ? value.number() : 0)) + ";";
        return s;
    }
};

TEST_F(Datevaus, TheBatchIsWrittenCheckedListedAndItsRowsBookedOff) {
    buchungen({{"R26.0815", tag(2026, 3, 5), 1190.00, 19, "AR", "", "1", 1, 0, "Müller & Söhne \"Bau\""},
               {"G26-1", tag(2026, 3, 10), -119.00},
               {"R26-0900", tag(2026, 4, 2), 50.00},                      // after the month
               {"R26-0001", tag(2026, 3, 2), 80.00, 19, "AR", "J"},       // booked off before
               {"R26-0002", tag(2026, 3, 3), 0.00},                       // nothing to book
               {"Umsatz 3.03.26", tag(2026, 3, 3), 40.00, 19, "BV", "N"}, // cash sales not asked for
               {"R26-0003", tag(2026, 2, 20), 70.00, 19, "AR", "X"},      // another run's, outside
               {"R26-0004", tag(2026, 3, 20), 30.00, 19, "AR", "X"}});    // a crashed run's, inside
    lauf();
    EXPECT_EQ(marks(), "JJ.J.NXJ") << "exactly the rows this run posted are booked off";
    for (const auto& r : debit()) EXPECT_FALSE(r.at("_DELETED").logical());

    const std::string bytes = file("C:\\DATEV\\opos.txt");
    EXPECT_EQ(faults(bytes), "") << bytes.substr(0, 300);
    const std::string tail(111, ';');
    EXPECT_EQ(dataLines(bytes),
              (std::vector<std::string>{
                  "119,00;\"H\";\"EUR\";;;;10001;4401;;1003;\"G26-1\";\"\";;\"Hans Meier\"" + tail,
                  "30,00;\"S\";\"EUR\";;;;10001;4401;;2003;\"R26-0004\";\"\";;\"Hans Meier\"" + tail,
                  "1190,00;\"S\";\"EUR\";;;;10001;4401;;0503;\"R26-0815\";\"\";;"
                  "\"M\xFCller & S\xF6hne \"\"Bau\"\"\"" + tail}))
        << "in invoice-number order";
    EXPECT_EQ(bytes.substr(0, 34), "\"EXTF\";700;21;\"Buchungsstapel\";13;");
    EXPECT_NE(bytes.find(";;\"\";\"\";\"\";29098;55003;20260101;4;20260301;20260331;\"Umsaetze 01.03.2026-31.03.2026\";"
                         "\"\";1;0;0;\"EUR\";;\"\";;;\"\";;;\"\";\"\"\r\n"),
              std::string::npos)
        << bytes.substr(0, 200);
    EXPECT_EQ(file(g<Folders>().localpfad + "opos.txt"), bytes) << "the local copy";

    const auto kopie = rows("OPOSCONT", g<Folders>().faktpfad);
    ASSERT_EQ(kopie.size(), 3u);
    EXPECT_EQ(kopie[2].at("BU").text(), "3 ");
    EXPECT_EQ(kopie[2].at("SHKZ").text(), "S");
    EXPECT_EQ(rows("DATEV", g<Folders>().faktpfad).size(), 0u) << "the work table emptied";
    EXPECT_EQ(rows("FAKTFIK3", g<Folders>().faktpfad).at(0).at("OPOS1").text(), "4401    ");
    const auto fik = rows("DATEVFIK", g<Folders>().faktpfad);
    ASSERT_EQ(fik.size(), 1u);
    EXPECT_EQ(fik[0].at("BERATER").number(), 29098);
    EXPECT_EQ(fik[0].at("KONTO7").text(), "4300    ");
}

// A run's syncs grow with what the user confirms, not with its bookings.
// The first run saves the consultant's numbers; the second, settings as they were, is
// measured.
TEST_F(Datevaus, ARunsSyncsDoNotGrowWithItsBookings) {
    buchungen({{"R1", tag(2026, 3, 5), 10}});
    lauf();
    const int n = 1000;
    std::vector<Buchung> b;
    for (int i = 0; i < n; ++i) b.push_back({"R" + std::to_string(10000 + i), tag(2026, 3, 5), 10.0 + i});
    dbf::setSyncedChanges(false);  // the bookings as the invoices wrote them, quickly
    buchungen(b);
    dbf::setSyncedChanges(true);
    const std::uint64_t vorher = os::syncCount();
    lauf();
    EXPECT_LE(os::syncCount() - vorher, 10u + n / 500);
    EXPECT_EQ(marks(), std::string(n + 1, 'J'));
    EXPECT_EQ(faults(file("C:\\DATEV\\opos.txt")), "");
}

// The selection: number bounds compared as text with "zz" after the upper one, blank
// dates before every date. Read in the review, then cancelled: nothing changes.
TEST_F(Datevaus, TheRangesSelectAndACancelledReviewChangesNothing) {
    std::vector<Buchung> b;
    for (const char* nr : {"47", "47-2", "4", "100", "48", "5"}) b.push_back({nr, tag(2026, 3, 5), 10});
    b.push_back({"r47x", tag(2026, 3, 6), 10});
    b.push_back({"  46", xb::Date(), 10});
    buchungen(b);
    struct Fall {
        std::string rnrab, rnrbis, rechab, rechbis;
        std::set<std::string> shown;
    };
    const std::vector<Fall> faelle = {
        {"", "47", "01.03.2026", "31.03.2026", {"47", "47-2", "4", "100"}},
        {"47", "", "01.03.2026", "31.03.2026", {"47", "47-2", "48", "5", "r47x"}},
        {"47", "48", "", "", {"47", "47-2", "48"}},
        {"", "", "", "31.03.2026", {"47", "47-2", "4", "100", "48", "5", "r47x", "  46"}},
        {"", "", "06.03.2026", "", {}},
        {"", "", "", "", {"47", "47-2", "4", "100", "48", "5", "r47x", "  46"}},
    };
    for (const Fall& f : faelle) {
        Antworten a;
        a.rnrab = f.rnrab.empty() ? std::string(15, ' ') : f.rnrab;
        a.rnrbis = f.rnrbis.empty() ? std::string(15, ' ') : f.rnrbis;
        a.rechab = f.rechab.empty() ? "  .  .    " : f.rechab;
        a.rechbis = f.rechbis.empty() ? "  .  .    " : f.rechbis;
        parameter(a);
        std::vector<std::string> shown;
        reviewLeft(shown);
        callAction("datevaus");
        script.verify();
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()), f.shown)
            << f.rnrab << ".." << f.rnrbis << " " << f.rechab << ".." << f.rechbis;
    }
    EXPECT_EQ(marks(), "........");
    EXPECT_FALSE(std::filesystem::exists(os::native("C:\\DATEV\\opos.txt")));
}

// The posting's rules: which rows are booked, sign, rate, revenue account and tax key,
// all around the reduced rates of the second half of 2020.
TEST_F(Datevaus, RowsArePostedByTheirRules) {
    buchungen({{"A19", tag(2020, 8, 3), 119}, {"A16", tag(2020, 8, 3), 116, 16}, {"A07", tag(2020, 8, 3), 107, 7},
               {"A05", tag(2020, 8, 3), 105, 5}, {"A00", tag(2020, 8, 3), 100, 0}, {"B0", tag(2020, 8, 3), 0},
               {"BJ", tag(2020, 8, 3), 50, 19, "AR", "J"}, {"BV", tag(2020, 8, 31), 40, 19, "BV", "N", "99"},
               {"K2", tag(2020, 8, 4), -20, 19, "AR", "", "1", 1, 1.5}});
    Antworten a;
    a.rechab = "01.08.2020";
    a.rechbis = "31.08.2020";
    a.m2_konto = "4400";
    a.konto5 = "4310";
    a.bvueber = "J";
    a.ausbuch = "N";
    lauf(a);
    EXPECT_EQ(marks(), "NNNNN.JNN") << "released: taken again by the next run";
    const auto kopie = rows("OPOSCONT", g<Folders>().faktpfad);
    std::map<std::string, std::map<std::string, xb::Value>> by;
    for (const auto& r : kopie) by[xb::alltrim(r.at("BELEG1").text())] = r;
    ASSERT_EQ(by.size(), 7u);
    const std::vector<std::tuple<std::string, std::string, std::string>> erwartet = {
        {"A19", "4401", "5 "}, {"A16", "4400", "3 "}, {"A07", "4300", "2 "}, {"A05", "4310", "  "},
        {"A00", "4337", "1 "}, {"BV", "4401", "5 "},  {"K2", "4401", "5 "}};
    for (const auto& [nr, gegen, bu] : erwartet) {
        EXPECT_EQ(xb::alltrim(by[nr].at("GEGEN").text()), gegen) << nr;
        EXPECT_EQ(by[nr].at("BU").text(), bu) << nr;
        EXPECT_DOUBLE_EQ(by[nr].at("KURS").number(), nr == "K2" ? 1.5 : 1) << nr;
    }
    EXPECT_EQ(by["K2"].at("SHKZ").text(), "H");
    EXPECT_DOUBLE_EQ(by["K2"].at("UMSATZ").number(), 20);
    EXPECT_EQ(xb::alltrim(by["BV"].at("KONTO").text()), "1600") << "the cash sales on the cash account";
    EXPECT_EQ(xb::alltrim(by["BV"].at("PERSNR").text()), "") << "no person";
    EXPECT_EQ(faults(file("C:\\DATEV\\opos.txt"), {"1600"}), "");
}

// The cash sales' turnover, as the monthly posting writes it (customer 99999, the revenue
// account in GEGEN), goes in both runs on the cash account against the revenue account,
// whatever the debtor accounts: with them or without, the customer number moved into
// the debtors' range or not. Each run hands the row over once, valid by the checker.
TEST_F(Datevaus, TheCashSalesTurnoverGoesOnTheCashAccountInEveryRun) {
    struct Fall {
        const char* action;
        std::string debkrex, debab;
    };
    const std::vector<Fall> faelle = {{"datevaus", "N", ""},   {"datevaus", "N", "0"}, {"datevaus", "J", ""},
                                      {"datevonaus", "N", ""}, {"datevonaus", "N", "0"}, {"datevonaus", "J", ""}};
    double betrag = 100.01;
    for (const Fall& f : faelle) {
        const std::string was = std::string(f.action) + " debkrex " + f.debkrex + " debab " + f.debab;
        g<FirmSettings>().debkrex = f.debkrex;
        betrag += 1;
        buchungen({{"Mo.umsatz 03.26", tag(2026, 3, 31), betrag, 19, "BV", "N", "99999", 4401, 0, ""}});
        Antworten a;
        a.bvueber = "J";
        a.debab = f.debab;
        lauf(a, f.action);
        EXPECT_EQ(marks().back(), 'J') << was;
        const std::string bytes = file("C:\\DATEV\\opos.txt");
        const auto lines = dataLines(bytes);
        ASSERT_EQ(lines.size(), 1u) << was << "\n" << bytes;
        const std::string summe = extf::number(betrag, 2);
        if (std::string(f.action) == "datevaus") {
            EXPECT_EQ(faults(bytes, {"1600"}), "") << was;
            const std::string anfang = summe + ";\"S\";\"EUR\";;;;1600;4401;;3103;\"Mo-umsatz03-26\"";
            EXPECT_EQ(lines[0].substr(0, anfang.size()), anfang) << was;
        } else {
            const std::string anfang = "\"EUR\";+" + summe + ";\"Mo-umsatz03-26\";\"3103\";;\"";
            EXPECT_EQ(lines[0].substr(0, anfang.size()), anfang) << was;
            EXPECT_NE(lines[0].find("\";1600;\"3\";4401;"), std::string::npos) << was << "\n" << lines[0];
        }
    }
    EXPECT_EQ(marks(), "JJJJJJ") << "each row once, none left";
}

// A cash account DATEV can't take leaves the cash sales out, named with the setting: one
// longer than the account length, or the revenue account itself (booked against itself,
// the sale would reach neither the cash nor the revenue).
TEST_F(Datevaus, ACashAccountDatevCantTakeLeavesTheCashSalesOut) {
    const std::pair<const char*, const char*> faelle[] = {
        {"16000", "Beleg Mo.umsatz 03.26: Kassenkonto 16000 ist kein Sachkonto (höchstens 4 Stellen)"},
        {"4401", "Beleg Mo.umsatz 03.26: Kassenkonto 4401 ist das Erlöskonto der Buchung"}};
    for (const auto& [kasse, grund] : faelle) {
        buchungen({{"R1", tag(2026, 3, 5), 100}, {"Mo.umsatz 03.26", tag(2026, 3, 31), 59.38, 19, "BV", "N", "99999", 4401, 0, ""}});
        Antworten a;
        a.bvueber = "J";
        a.kasse = kasse;
        parameter(a);
        review(a);
        auto& m = script.message("H3161");
        datei();
        schluss(a);
        callAction("datevaus");
        script.verify();
        ASSERT_EQ(m.lines().size(), 4u) << kasse;
        EXPECT_EQ(m.lines().at(2), grund);
        EXPECT_EQ(m.lines().at(3), "Barverkäufe: DATEV-Kennzahlen \"Kassenkonto Barverkäufe\" prüfen");
        EXPECT_EQ(marks().substr(marks().size() - 2), "JN") << kasse << ": the cash sales stay for the next run";
        // Booked off by hand, so that the next case's run offers its own rows only.
        ASSERT_NO_FATAL_FAILURE(vonHandAusgebucht());
    }
}

TEST_F(Datevaus, LLeavesARowOutOfThisRunOnly) {
    buchungen({{"R1", tag(2026, 3, 5), 100}, {"R2", tag(2026, 3, 6), 200}});
    Antworten a;
    a.review = {'l'};
    lauf(a);
    EXPECT_EQ(marks(), ".J") << "R1 was left out, not deleted";
    EXPECT_FALSE(debit().at(0).at("_DELETED").logical());
    EXPECT_EQ(faults(file("C:\\DATEV\\opos.txt")), "");
    const auto lines = dataLines(file("C:\\DATEV\\opos.txt"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 7), "200,00;");
}

// A row the run can't book stops it before anything is marked, and the rows are named.
TEST_F(Datevaus, ARateWithoutRevenueAccountStopsTheRunBeforeMarking) {
    buchungen({{"R1", tag(2026, 3, 5), 100}, {"R2", tag(2026, 3, 6), 116, 16}, {"?!", tag(2026, 3, 7), 10}});
    parameter({});
    review({});
    auto& m = script.message("H3161");
    callAction("datevaus");
    script.verify();
    EXPECT_EQ(marks(), "...");
    EXPECT_EQ(m.lines().at(2), "Beleg ?!: die Rechnungsnummer ergibt kein Belegfeld 1");
    EXPECT_EQ(m.lines().at(3), "Beleg R2: kein Erlöskonto für 16,0 % Ust");
    EXPECT_TRUE(rows("DATEV", g<Folders>().faktpfad).empty());
    EXPECT_FALSE(std::filesystem::exists(os::native("C:\\DATEV\\opos.txt")));
}

// A revenue account the account length can't hold (longer, or not digits) is named with
// its setting and the dialog comes again: cancelled, nothing is saved, marked or written.
TEST_F(Datevaus, ARevenueAccountThatDoesNotFitTheAccountLengthStopsTheRun) {
    buchungen({{"R1", tag(2026, 3, 5), 100}, {"R2", tag(2026, 3, 6), 105, 5}});
    struct Fall {
        std::string m_konto, konto5, ktolaenge, zeile;
    };
    const std::vector<Fall> faelle = {
        {"44010", "", "", "\"Erlöskonto mit 19% Ust\" 44010: mehr als 4 Stellen"},
        {"", "43A0", "", "\"Erlöskonto mit 5% Ust\" 43A0: keine Kontonummer"},
        {"4401000", "", "6", "\"Erlöskonto mit 19% Ust\" 4401000: mehr als 6 Stellen"},
    };
    const std::string installedFaktfik3 = faktfik3();
    for (const Fall& f : faelle) {
        Antworten a;
        a.m_konto = f.m_konto;
        a.konto5 = f.konto5;
        a.ktolaenge = f.ktolaenge;
        parameter(a);
        auto& m = script.message("H3160");
        script.dialog("H3160").key(ui::key::Esc);
        callAction("datevaus");
        script.verify();
        EXPECT_EQ(m.lines().at(1), "Die Erlöskonten passen nicht zur Sachkontenlänge " +
                                       (f.ktolaenge.empty() ? std::string("4") : f.ktolaenge) +
                                       " (Übergabe an DATEV, Seite DATEV-Kennzahlen):");
        EXPECT_EQ(m.lines().at(2), f.zeile);
    }
    EXPECT_EQ(faktfik3(), installedFaktfik3) << "nothing saved";
    EXPECT_EQ(rows("DATEVFIK", g<Folders>().faktpfad).at(0).at("KTOLAENGE").number(), 4);
    EXPECT_EQ(marks(), "..");
    EXPECT_FALSE(std::filesystem::exists(os::native("C:\\DATEV\\opos.txt")));
}

// The revenue account as wide as the account length allows, and the header's account
// length the setting: length 6, person accounts of seven digits.
TEST_F(Datevaus, TheAccountLengthOfTheSettingsWidensEveryAccount) {
    buchungen({{"R1", tag(2026, 3, 5), 100}, {"R2", tag(2026, 3, 6), 100, 0}});
    Antworten a;
    a.m_konto = "440100";
    a.ktolaenge = "6";
    a.debab = "1000000";
    lauf(a);
    const std::string bytes = file("C:\\DATEV\\opos.txt");
    EXPECT_EQ(faults(bytes), "");
    EXPECT_NE(bytes.find(";29098;55003;20260101;6;20260301;20260331;"), std::string::npos) << bytes.substr(0, 200);
    const auto lines = dataLines(bytes);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("100,00;\"S\";\"EUR\";;;;1000001;440100;;0503;", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("100,00;\"S\";\"EUR\";;;;1000001;4337;;0603;", 0), 0u) << lines[1];
    EXPECT_EQ(rows("FAKTFIK3", g<Folders>().faktpfad).at(0).at("OPOS1").text(), "440100  ") << "saved uncut";
    EXPECT_EQ(rows("DATEVFIK", g<Folders>().faktpfad).at(0).at("KTOLAENGE").number(), 6);
    // The next run proposes it as saved.
    std::string shown;
    script.dialog("H3160").check([&](ui::Dialog& d) { shown = ui::headless::findItem(d, "m_konto")->buffer; }).key(ui::key::Esc);
    callAction("datevaus");
    script.verify();
    EXPECT_EQ(shown, "440100  ");
}

TEST_F(Datevaus, TheFirstRunAsksForConsultantAndClient) {
    buchungen({{"R1", tag(2026, 3, 5), 100}});
    Antworten ohne;
    ohne.berater = ohne.mandant = "";
    parameter(ohne);
    auto& m = script.message("H3160");
    script.dialog("H3160").key(ui::key::Esc);
    const std::string installedFaktfik3 = faktfik3();
    callAction("datevaus");
    script.verify();
    EXPECT_NE(m.lines().at(1).find("Beraternummer"), std::string::npos);
    EXPECT_EQ(faktfik3(), installedFaktfik3) << "cancel saves nothing";
    EXPECT_EQ(rows("DATEVFIK", g<Folders>().faktpfad).at(0).at("BERATER").number(), 0);
}

// The stored settings are taken all together or not at all, by OPOS1 alone.
TEST_F(Datevaus, StoredSettingsAllOrNothingOnOpos1) {
    struct Fall {
        std::string opos1;
        std::string trenner, m_konto, om_konto;
    };
    for (const Fall& f : {Fall{"     ", ";", "4401    ", "4337    "}, Fall{"8400 ", "|", "8400    ", "8100    "}}) {
        dbf::Workspace writer;
        dbf::WorkArea& a = writer.select(1);
        ASSERT_TRUE(a.open(os::native(g<Folders>().faktpfad + "FAKTFIK3.DBF"), "FAKTFIK3", dbf::OpenMode::Exclusive));
        a.zap();
        a.appendBlank();
        a.fieldPut("OPOS1", xb::Value(f.opos1));
        a.fieldPut("OPOS2", xb::Value(std::string("8100 ")));
        a.fieldPut("TRENNER", xb::Value(std::string("|")));
        a.fieldPut("UTRENNER", xb::Value(std::string(",")));
        a.fieldPut("LDATUM", xb::Value(8.0, 0));
        a.close();
        std::map<std::string, std::string> shown;
        script.dialog("H3160")
            .check([&](ui::Dialog& d) {
                for (const char* v : {"trenner", "m_konto", "om_konto"}) shown[v] = ui::headless::findItem(d, v)->buffer;
            })
            .key(ui::key::Esc);
        callAction("datevaus");
        script.verify();
        EXPECT_EQ(shown["trenner"], f.trenner) << f.opos1;
        EXPECT_EQ(shown["m_konto"], f.m_konto) << f.opos1;
        EXPECT_EQ(shown["om_konto"], f.om_konto) << f.opos1;
    }
}

// An older installation's settings, revenue accounts of five characters and no debtor
// offset, brought by the installation tool to accounts of eight: the values kept, the
// customer numbers still handed over as they are.
TEST_F(Datevaus, TheInstallationToolWidensTheSettingsForLongerAccounts) {
    dbf::workspace().closeAll();
    const std::string fakt = g<Folders>().faktpfad;
    dbf::Structure fakt3 = faktfik3struct(), fik = datevfikstruct();
    for (auto& f : fakt3)
        if (f.name.rfind("OPOS", 0) == 0) f.len = 5;
    fik.pop_back();
    fik.pop_back();
    ASSERT_EQ(fik.size(), 7u) << "DATEVFIK without DEBAB and KASSE";
    const std::pair<const char*, dbf::Structure> alt[] = {{"FAKTFIK3", fakt3}, {"DATEVFIK", fik}};
    for (const auto& [name, layout] : alt) {
        const std::string file = os::native(fakt + name + ".DBF");
        std::filesystem::remove(file);
        dbf::Table::create(file, layout);
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(file, name, dbf::OpenMode::Exclusive));
        ASSERT_TRUE(a.appendBlank());
        if (std::string(name) == "FAKTFIK3") {
            a.fieldPut("TRENNER", xb::Value(std::string(";")));
            a.fieldPut("OPOS1", xb::Value(std::string("8400 ")));
        } else {
            a.fieldPut("BERATER", xb::Value(29098.0, 0));
        }
        a.commit();
    }
    const InstallResult r = upgradeInstallation(inst.root().string());
    EXPECT_TRUE(r.ok) << r.message;
    const auto settings = rows("FAKTFIK3", fakt);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].at("OPOS1").text(), "8400    ");
    EXPECT_EQ(settings[0].at("TRENNER").text(), ";");
    const auto numbers = rows("DATEVFIK", fakt);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0].at("BERATER").number(), 29098);
    ASSERT_TRUE(numbers[0].count("DEBAB"));
    EXPECT_EQ(numbers[0].at("DEBAB").number(), 0) << "an older installation keeps its customer numbers as accounts";
    ASSERT_TRUE(numbers[0].count("KASSE")) << "the cash account of the counter sales";
}

// The folder is made when its parent exists; else the user is asked to make it, and
// nothing is saved.
TEST_F(Datevaus, AFolderWithoutItsParentEndsTheRunBeforeSaving) {
    Antworten a;
    a.lwziel = "C:\\NICHT\\DA";
    parameter(a);
    auto& m = script.message("H3160");
    const std::string installedFaktfik3 = faktfik3();
    callAction("datevaus");
    script.verify();
    EXPECT_EQ(m.lines().at(1), "Bitte Verzeichnis C:\\NICHT\\DA\\ anlegen und Programmpunkt erneut aufrufen");
    EXPECT_EQ(faktfik3(), installedFaktfik3);
    EXPECT_FALSE(std::filesystem::exists(os::native("C:\\NICHT")));
}

TEST_F(Datevaus, ASelectionAcrossTheFiscalYearsStartIsRefused) {
    Antworten a;
    a.rechab = "15.12.2025";
    a.rechbis = "15.01.2026";
    parameter(a);
    auto& m = script.message("H3160");
    script.dialog("H3160").key(ui::key::Esc);
    callAction("datevaus");
    script.verify();
    EXPECT_NE(m.lines().at(1).find("Beginn des Wirtschaftsjahres"), std::string::npos);
}

// Without a first date, a last date in the next fiscal year would let the file's period
// run past the year's end: it is cut at the end of the bookings' year, and said.
TEST_F(Datevaus, WithoutAFirstDateTheFileEndsWithTheFiscalYear) {
    buchungen({{"R1", tag(2026, 12, 20), 100}});
    Antworten a;
    a.rechab = "  .  .    ";
    a.rechbis = "15.01.2027";
    parameter(a);
    review(a);
    auto& m = script.message("H3162");
    script.message("H9001");
    script.preview().close();
    script.message("H3164");
    schluss(a);
    callAction("datevaus");
    script.verify();
    ASSERT_EQ(m.lines().size(), 4u);
    EXPECT_EQ(m.lines().at(3), "Der Zeitraum der Datei endet mit dem Wirtschaftsjahr: 20.12.2026 bis 31.12.2026");
    const std::string bytes = file("C:\\DATEV\\opos.txt");
    EXPECT_EQ(faults(bytes), "");
    EXPECT_NE(bytes.find(";20260101;4;20261220;20261231;"), std::string::npos) << bytes.substr(0, 200);
    EXPECT_EQ(marks(), "J");
}

// Without a first date, bookings on both sides of the fiscal year's start would put two
// years into one file: the run is refused before anything is marked.
TEST_F(Datevaus, BookingsOfTwoFiscalYearsAreRefusedBeforeMarking) {
    buchungen({{"R1", tag(2026, 12, 20), 100}, {"R2", tag(2027, 1, 5), 200}});
    Antworten a;
    a.rechab = "  .  .    ";
    a.rechbis = "15.01.2027";
    parameter(a);
    review(a);
    auto& m = script.message("H3161");
    callAction("datevaus");
    script.verify();
    EXPECT_EQ(m.lines().at(2), "Die Belege reichen über den Beginn des Wirtschaftsjahres");
    EXPECT_EQ(marks(), "..");
    EXPECT_FALSE(std::filesystem::exists(os::native("C:\\DATEV\\opos.txt")));
}

// Seven rows DATEV can't take: every one is named, the message going on page after
// page, and the rows that can go are handed over.
TEST_F(Datevaus, EveryRowLeftOutIsToldHoweverMany) {
    std::vector<Buchung> b = {{"R1", tag(2026, 3, 5), 100}};
    for (int i = 0; i < 7; ++i) b.push_back({"F" + std::to_string(i), tag(2026, 3, 6), 10, 19, "AR", "", "A" + std::to_string(i)});
    buchungen(b);
    parameter({});
    review({});
    auto& eins = script.message("H3161");
    auto& zwei = script.message("H3161");
    datei();
    schluss({});
    callAction("datevaus");
    script.verify();
    std::string gezeigt;
    for (const auto* m : {&eins, &zwei})
        for (const std::string& l : m->lines()) gezeigt += l + "\n";
    for (int i = 0; i < 7; ++i)
        EXPECT_NE(gezeigt.find("Beleg F" + std::to_string(i) + ": Kunde A" + std::to_string(i)), std::string::npos) << gezeigt;
    EXPECT_NE(gezeigt.find("1 Buchungen werden übergeben, 7 bleiben für die nächste Übergabe:"), std::string::npos);
    EXPECT_EQ(marks(), "J.......");
}

// "R 77" and "R77" would be one document number for the accountant: the run is refused
// before anything is marked, naming both.
TEST_F(Datevaus, TwoInvoiceNumbersOfOneDocumentNumberAreRefused) {
    buchungen({{"R 77", tag(2026, 3, 5), 100}, {"R77", tag(2026, 3, 6), 200}});
    parameter({});
    review({});
    auto& m = script.message("H3161");
    callAction("datevaus");
    script.verify();
    std::string gezeigt;
    for (const std::string& l : m.lines()) gezeigt += l + "\n";
    EXPECT_NE(gezeigt.find("Beleg R77: ergibt dieselbe Belegnummer R77 wie Beleg R 77"), std::string::npos) << gezeigt;
    EXPECT_EQ(marks(), "..");
    EXPECT_FALSE(std::filesystem::exists(os::native("C:\\DATEV\\opos.txt")));
}

// A comma would meet the decimal comma of the amounts, a quote the quoting: both are
// refused as field separator, and the decimal mark must differ from it.
TEST_F(Datevaus, SeparatorsThatCorruptTheFileAreRefused) {
    std::string meldung;
    const auto zeile = [&](ui::Dialog& d) { meldung = xb::alltrim(d.item("trennmeldung")->caption); };
    std::vector<std::string> gesehen;
    auto& d = script.dialog("H3160");
    for (const char* t : {",", "\""}) {
        d.type("trenner", t).key(ui::key::Tab).expectFocus("trenner").check(zeile).check([&](ui::Dialog&) {
            gesehen.push_back(meldung);
        });
    }
    d.type("trenner", ";").key(ui::key::Tab).type("utrenner", ";").key(ui::key::Tab).expectFocus("utrenner")
        .check(zeile).check([&](ui::Dialog&) { gesehen.push_back(meldung); });
    d.type("utrenner", ",").key(ui::key::Tab).check(zeile).check([&](ui::Dialog&) { gesehen.push_back(meldung); });
    d.key(ui::key::Esc);
    callAction("datevaus");
    script.verify();
    const std::string komma = "Als Feldtrennzeichen sind Komma und Anführungszeichen nicht zulässig";
    EXPECT_EQ(gesehen, (std::vector<std::string>{komma, komma,
                                                 "Feldtrennzeichen und Umsatzdezimale duerfen nicht gleich sein", ""}));
}

// With debtor accounts the account is the debtor's, the customer is found by number.
TEST_F(Datevaus, TheOnlineFileNamesTheCustomerByNumber) {
    g<FirmSettings>().debkrex = "J";
    dbf::WorkArea& kunden = dbf::workspace().area(area::PERSDAT);
    ASSERT_TRUE(kunden.appendBlank());
    kunden.fieldPut("PERSNR", xb::Value(std::string("7")));
    kunden.fieldPut("KURZNAME", xb::Value(std::string("BÄCKER")));
    kunden.fieldPut("ORT", xb::Value(std::string("Berlin")));
    kunden.unlock();
    kunden.commit();
    buchungen({{"R1", tag(2026, 3, 5), 1234.56, 19, "AR", "", "7", 10007}, {"G1", tag(2026, 3, 6), -1234.56, 19, "GR", "", "7", 10007}});
    Antworten a;
    a.online = true;
    a.rnrab = a.rnrbis = "";
    parameter(a);
    review(a);
    datei();
    schluss(a);
    callAction("datevonaus");
    script.verify();
    const std::string bytes = file("C:\\DATEV\\opos.txt");
    EXPECT_EQ(bytes.substr(0, 14), "\r\nW\xE4hrung;Vorz") << "an empty leading line, the column line in code page 1252";
    const std::string name = "\"B\xC4" "CKER         \"", ort = "\"Berlin" + std::string(29, ' ') + "\"";
    EXPECT_EQ(dataLines(bytes), (std::vector<std::string>{
                                    "\"EUR\";-1234,56;\"G1\";\"0603\";;" + name + ";" + ort + ";10007;\"3\";4401;",
                                    "\"EUR\";+1234,56;\"R1\";\"0503\";;" + name + ";" + ort + ";10007;\"3\";4401;"}));
    EXPECT_FALSE(std::filesystem::exists(os::native(g<Folders>().localpfad + "opos.txt"))) << "no local copy online";
    EXPECT_EQ(marks(), "JJ");
}

// A range that ends at a document takes its correction and its taking back ("zz" after
// the upper bound); the online run asks no range.
TEST_F(Datevaus, ARangeTakesTheCorrectionsOfItsLastDocument) {
    buchungen({{"10010", tag(2026, 3, 5), 327.25}, {"10010/K1", tag(2026, 3, 6), -13.09},
               {"10010/S", tag(2026, 3, 7), -314.16}, {"10011", tag(2026, 3, 7), 10}});
    {
        Antworten a;
        a.rnrab = "10000";
        a.rnrbis = "10010";
        parameter(a);
        std::vector<std::string> shown;
        reviewLeft(shown);
        callAction("datevaus");
        script.verify();
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()),
                  (std::set<std::string>{"10010", "10010/K1", "10010/S"}));
    }
}

// A row another workstation holds during the posting stays out of the file and keeps
// its mark; the message says how many went and how many wait for the next run.
TEST_F(Datevaus, AHeldRowIsNeverInTheFile) {
    buchungen({{"R1", tag(2026, 3, 5), 100}, {"R2", tag(2026, 3, 6), 200}, {"R3", tag(2026, 3, 7), 300}});
    g<Network>().netdf = 1;
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    {
        OtherWorkstation other(OtherWorkstation::locksRecord(os::native(g<Folders>().faktpfad + "DEBIT.DBF"), 2));
        ASSERT_TRUE(other.held());
        parameter({});
        review({});
        script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        auto& refused = script.message("H9010");
        auto& m = script.message("H3161");
        datei();
        schluss({});
        callAction("datevaus");
        script.verify();
        EXPECT_EQ(refused.lines().at(2), "Der Satz wird ausgelassen, die Bearbeitung geht weiter")
            << "the run goes on without the row, not back to the main menu";
        EXPECT_EQ(m.lines().at(1), "2 Buchungen werden übergeben, 1 bleiben für die nächste Übergabe:");
        EXPECT_EQ(m.lines().at(2), "Beleg R2: an einem anderen Arbeitsplatz gesperrt oder geändert");
    }
    shortWait.restore();
    const std::string bytes = file("C:\\DATEV\\opos.txt");
    EXPECT_EQ(faults(bytes), "");
    const auto lines = dataLines(bytes);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 7), "100,00;");
    EXPECT_EQ(lines[1].substr(0, 7), "300,00;");
    EXPECT_EQ(rows("OPOSCONT", g<Folders>().faktpfad).size(), 2u);
    EXPECT_EQ(marks(), "J.J") << "the held row waits for the next run";
}

// A final invoice of a job whose partial invoice is neither settled nor taken back (its
// print ended before its booking was whole) stays out of the run, named, for the next
// one; the partial invoice goes. Once its taking back is there (as a reprint writes it),
// the final invoice goes with it: over both batches the job's amount once.
TEST_F(Datevaus, AFinalInvoiceBesideAPartialInvoiceNotTakenBackWaitsForTheNextRun) {
    Buchung teil{"T1", tag(2026, 3, 2), 100};
    teil.art = "TR";
    teil.vorgang = "815";
    Buchung schluss{"R1", tag(2026, 3, 5), 100};
    schluss.vorgang = "815";
    buchungen({teil, schluss});
    parameter({});
    review({});
    auto& m = script.message("H3161");
    datei();
    this->schluss({});
    callAction("datevaus");
    script.verify();
    EXPECT_EQ(m.lines().at(1), "1 Buchungen werden übergeben, 1 bleiben für die nächste Übergabe:");
    EXPECT_EQ(m.lines().at(2), "Beleg R1: Schlussrechnung zu Auftrag 815 neben der Teilrechnung T1, die weder "
                               "verrechnet noch zurückgenommen ist; bitte die Schlussrechnung erneut drucken");
    const std::string erste = file("C:\\DATEV\\opos.txt");
    EXPECT_EQ(marks(), "J.");
    Buchung zurueck{"T1/S", tag(2026, 3, 5), -100};
    zurueck.art = "TR";
    zurueck.vorgang = "815";
    buchungen({zurueck});
    lauf();
    const std::string zweite = file("C:\\DATEV\\opos.txt");
    EXPECT_EQ(faults(erste) + faults(zweite), "");
    EXPECT_EQ(extfcheck::twice({erste, zweite}), std::vector<std::string>{});
    EXPECT_EQ(extfcheck::sums({erste, zweite}, {{"T1", "815"}, {"R1", "815"}, {"T1/S", "815"}}),
              (std::map<std::string, long long>{{"815", 10000}}));
    EXPECT_EQ(marks(), "JJJ");
}

// A document's booking whose receivable is missing in FORD is named and waits; once the
// receivable is there, the next run hands it over. Offsets, corrections and cash sales
// have no receivable of their own and go as ever.
TEST_F(Datevaus, ABookingWithoutItsReceivableIsNamedAndWaitsForIt) {
    Buchung ohne{"R2", tag(2026, 3, 3), 50};
    ohne.forderung = false;
    Buchung zurueck{"T1/S", tag(2026, 3, 4), -20};
    zurueck.art = "TR";
    Buchung korrektur{"R1/K1", tag(2026, 3, 5), 5};
    Buchung bar{"Umsatz 6.3.2026", tag(2026, 3, 6), 30};
    bar.art = "BV";
    buchungen({{"R1", tag(2026, 3, 2), 100}, ohne, zurueck, korrektur, bar});
    for (const Buchung& b : {zurueck, korrektur, bar}) EXPECT_FALSE(forderungVorhanden(b.rnr)) << b.rnr;
    Antworten a;
    a.bvueber = "J";
    parameter(a);
    review(a);
    script.dialog("H3166").type("ohneford", "N").press("OK");
    auto& m = script.message("H3161");
    datei();
    schluss(a);
    callAction("datevaus");
    script.verify();
    EXPECT_EQ(m.lines().at(1), "4 Buchungen werden übergeben, 1 bleiben für die nächste Übergabe:");
    // Not "print it again": a reprint books nothing, its booking stands.
    EXPECT_EQ(m.lines().at(2), "Beleg R2: keine Forderung in FORD; noch offen: sie geht, sobald ihre Forderung wieder "
                               "in FORD steht; bezahlt: bei der nächsten Übergabe mit J übergeben");
    EXPECT_EQ(marks(), "J.JJJ");
    const std::string erste = file("C:\\DATEV\\opos.txt");
    EXPECT_EQ(dataLines(erste).size(), 4u);
    forderung(ohne);
    lauf(a);
    const std::string zweite = file("C:\\DATEV\\opos.txt");
    ASSERT_EQ(dataLines(zweite).size(), 1u);
    EXPECT_NE(dataLines(zweite).front().find("\"R2\""), std::string::npos) << dataLines(zweite).front();
    EXPECT_EQ(marks(), "JJJJJ");
}

// An invoice paid and its receivable cleared by the sibling program: the run asks, and
// on J its booking goes as it stands, once; the receivable stays cleared (no reprint,
// which would open the paid invoice again). On N it waits, and the message says both ways.
TEST_F(Datevaus, APaidInvoiceWhoseReceivableWasClearedGoesAsItStandsWhenTheUserSaysSo) {
    buchungen({{"R1", tag(2026, 3, 2), 327.25}, {"R2", tag(2026, 3, 3), 50}});
    forderungAusgebucht("R1");
    for (const char* antwort : {"N", "J"}) {
        SCOPED_TRACE(antwort);
        parameter({});
        review({});
        std::string gefragt;
        script.dialog("H3166")
            .check([&](ui::Dialog& d) {
                for (const ui::Item& i : d.items()) gefragt += i.caption + "\n";
            })
            .type("ohneford", antwort)
            .press("OK");
        const ui::headless::MessageExpectation* m = std::string(antwort) == "N" ? &script.message("H3161") : nullptr;
        datei();
        schluss({});
        callAction("datevaus");
        script.verify();
        EXPECT_NE(gefragt.find("Beleg R1"), std::string::npos) << gefragt;
        EXPECT_EQ(gefragt.find("Beleg R2"), std::string::npos) << gefragt;
        EXPECT_EQ(gefragt.find("erneut gedruckt"), std::string::npos) << "a reprint books nothing: " << gefragt;
        if (m) {
            ASSERT_GE(m->lines().size(), 3u);
            EXPECT_EQ(m->lines().at(2).rfind("Beleg R1: keine Forderung in FORD", 0), 0u) << m->lines().at(2);
        }
    }
    const std::string bytes = file("C:\\DATEV\\opos.txt");
    EXPECT_EQ(extfcheck::sums({bytes}), (std::map<std::string, long long>{{"R1", 32725}}));
    EXPECT_EQ(marks(), "JJ");
    EXPECT_FALSE(forderungVorhanden("R1")) << "the paid invoice is not open again";
}

// The taking back of a partial invoice goes only with its final invoice: the final
// invoice held back (its receivable cleared, the user not sure it is paid), the offset
// waits with it, said once with it; both go together once its receivable is there. Over
// both batches the job's amount once.
TEST_F(Datevaus, AFinalInvoiceHeldBackHoldsItsOffsetsSaidOnce) {
    Buchung teil{"10000", tag(2026, 3, 2), 327.25, 19, "TR", "J"};
    teil.vorgang = "7";
    Buchung schluss{"10001", tag(2026, 3, 5), 327.25};
    schluss.vorgang = "7";
    Buchung zurueck{"10000/S", tag(2026, 3, 5), -327.25, 19, "TR"};
    zurueck.vorgang = "7";
    buchungen({teil, schluss, zurueck});
    forderungAusgebucht("10001");
    parameter({});
    review({});
    script.dialog("H3166").type("ohneford", "N").press("OK");
    auto& m = script.message("H3161");
    callAction("datevaus");
    script.verify();
    std::string gesagt;
    for (const std::string& l : m.lines()) gesagt += l + "\n";
    EXPECT_NE(gesagt.find("Es wurde nichts übergeben"), std::string::npos) << gesagt;
    EXPECT_NE(gesagt.find("Beleg 10001: keine Forderung in FORD"), std::string::npos) << gesagt;
    EXPECT_NE(gesagt.find("; mit ihr bleibt die Verrechnung 10000/S\n"), std::string::npos) << gesagt;
    EXPECT_EQ(gesagt.find("Beleg 10000/S"), std::string::npos) << "said once, with its final invoice: " << gesagt;
    EXPECT_FALSE(std::filesystem::exists(os::native("C:\\DATEV\\opos.txt")));
    EXPECT_EQ(marks(), "J..");
    forderung(schluss);
    lauf();
    const std::string bytes = file("C:\\DATEV\\opos.txt");
    EXPECT_EQ(extfcheck::sums({bytes}, {{"10001", "7"}, {"10000/S", "7"}}), (std::map<std::string, long long>{{"7", 0}}))
        << "the final invoice and its offset together";
    EXPECT_EQ(dataLines(bytes).size(), 2u);
    EXPECT_EQ(marks(), "JJJ");
}

// Each run's printed list shows what its own file holds: the list's table is made anew
// for each run, so the second run lists its one booking and its sum is the file's.
TEST_F(Datevaus, EachRunsListShowsWhatItsFileHolds) {
    buchungen({{"R1", tag(2026, 3, 2), 100}, {"R2", tag(2026, 3, 3), 200}});
    lauf();
    buchungen({{"R3", tag(2026, 3, 4), 50}});
    parameter({});
    review({});
    script.message("H3162");
    script.message("H9001");
    auto& liste = script.preview();
    liste.close();
    script.message("H3164");
    schluss({});
    callAction("datevaus");
    script.verify();
    std::string gedruckt;
    for (const std::string& seite : liste.seen().lines) gedruckt += seite;
    EXPECT_NE(gedruckt.find("R3"), std::string::npos) << gedruckt;
    EXPECT_EQ(gedruckt.find("R1"), std::string::npos) << gedruckt;
    EXPECT_EQ(gedruckt.find("R2"), std::string::npos) << gedruckt;
    EXPECT_EQ(gedruckt.find("350,00"), std::string::npos) << gedruckt;
    EXPECT_NE(gedruckt.find("50,00"), std::string::npos) << gedruckt;
    EXPECT_EQ(extfcheck::sums({file("C:\\DATEV\\opos.txt")}), (std::map<std::string, long long>{{"R3", 5000}}));
}

// A row whose lock is refused and that another workstation books off meanwhile is read
// again under the lock of the retry: it is not taken into this run a second time.
TEST_F(Datevaus, ARowBookedOffWhileItWasHeldIsReadAgain) {
    buchungen({{"R1", tag(2026, 3, 5), 100}, {"R2", tag(2026, 3, 6), 200}});
    g<Network>().netdf = 1;
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    const std::string debit = os::native(g<Folders>().faktpfad + "DEBIT.DBF");
    OtherWorkstation other(OtherWorkstation::locksRecord(debit, 2));
    ASSERT_TRUE(other.held());
    parameter({});
    review({});
    script.dialog("Netzzugriff gesperrt")
        .check([&](ui::Dialog&) {
            other.release();
            bookedOffElsewhere(debit, 2);
        })
        .type("zugriff", "J")
        .key(ui::key::Enter);
    auto& m = script.message("H3161");
    datei();
    schluss({});
    callAction("datevaus");
    script.verify();
    shortWait.restore();
    EXPECT_EQ(m.lines().at(2), "Beleg R2: an einem anderen Arbeitsplatz gesperrt oder geändert");
    EXPECT_EQ(faults(file("C:\\DATEV\\opos.txt")), "");
    const auto lines = dataLines(file("C:\\DATEV\\opos.txt"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 7), "100,00;");
    EXPECT_EQ(marks(), "JJ");
}

// Rows DATEV can't take (the customer number a G/L account, no invoice date, no customer:
// customer 0 would go to the first debtor account, 10000) are listed and left unmarked;
// the others go. With debtor accounts the debtor's account is used
// as it is, and one outside the debtors' range is listed too.
TEST_F(Datevaus, RowsDatevCantTakeStayOutAndAreListed) {
    buchungen({{"R1", tag(2026, 3, 5), 100},
               {"R2", xb::Date(), 200},
               {"R3", tag(2026, 3, 7), 300, 19, "AR", "", "A1"},
               {"R4", tag(2026, 3, 8), 400, 19, "AR", "", "60000"},
               {"R7", tag(2026, 3, 8), 700, 19, "AR", "", "", 0}});
    Antworten a;
    a.rechab = "";
    parameter(a);
    review(a);
    auto& m = script.message("H3161");
    datei();
    schluss(a);
    callAction("datevaus");
    script.verify();
    ASSERT_EQ(m.lines().size(), 7u);
    EXPECT_EQ(m.lines().at(1), "1 Buchungen werden übergeben, 4 bleiben für die nächste Übergabe:");
    EXPECT_EQ(m.lines().at(2), "Beleg R2: ohne Rechnungsdatum");
    EXPECT_EQ(m.lines().at(3), "Beleg R3: Kunde A1, Konto A1 ist kein Debitorenkonto (5 Stellen, 1… bis 6…)");
    EXPECT_EQ(m.lines().at(4), "Beleg R4: Kunde 60000, Konto 70000 ist kein Debitorenkonto (5 Stellen, 1… bis 6…)");
    EXPECT_EQ(m.lines().at(5), "Beleg R7: ohne Kunden (keine Kundennummer, kein Konto)");
    EXPECT_NE(m.lines().at(6).find("Debitorenkonto anwenden J"), std::string::npos);
    const std::string bytes = file("C:\\DATEV\\opos.txt");
    EXPECT_EQ(faults(bytes), "");
    ASSERT_EQ(dataLines(bytes).size(), 1u);
    EXPECT_EQ(dataLines(bytes)[0].substr(0, 32), "100,00;\"S\";\"EUR\";;;;10001;4401;;");
    EXPECT_EQ(marks(), "J....") << "no booking leaves without its date, its customer or its person account";

    // With debtor accounts, the debtor account as it stands.
    g<FirmSettings>().debkrex = "J";
    buchungen({{"R5", tag(2026, 3, 9), 500, 19, "AR", "", "5", 10005}, {"R6", tag(2026, 3, 9), 600, 19, "AR", "", "6", 99999}});
    parameter(a);
    review(a);
    auto& m2 = script.message("H3161");
    datei();
    schluss(a);
    callAction("datevaus");
    script.verify();
    EXPECT_EQ(m2.lines().at(5), "Beleg R6: Kunde 6, Konto 99999 ist kein Debitorenkonto (5 Stellen, 1… bis 6…)");
    EXPECT_EQ(m2.lines().at(6), "Beleg R7: ohne Kunden (keine Kundennummer, kein Konto)");
    EXPECT_EQ(m2.lines().at(7), "Debitorenkonten: das Konto des Kunden unter \"Erfassung Debitorenkonten\" prüfen")
        << "debtor accounts are on: the customer's debtor account is what to mend";
    EXPECT_EQ(faults(file("C:\\DATEV\\opos.txt")), "");
    const auto zeilen = dataLines(file("C:\\DATEV\\opos.txt"));
    ASSERT_EQ(zeilen.size(), 1u);
    EXPECT_NE(zeilen[0].find(";10005;4401;"), std::string::npos) << zeilen[0];
}

// The online file writes no consultant or client: the run goes without them, and the
// master data after it, whose header needs both, say so and write nothing.
TEST_F(Datevaus, TheOnlineRunAsksNoConsultant) {
    buchungen({{"R1", tag(2026, 3, 5), 100}});
    Antworten a;
    a.online = true;
    std::vector<std::string> gezeigt;
    a.pruefen = [&](ui::Dialog& d) {
        for (const char* name : {"berater", "mandant", "wjtag", "wjmonat", "ktolaenge", "konto7", "konto5", "debab"})
            if (ui::headless::findItem(d, name)) gezeigt.push_back(name);
    };
    parameter(a);
    review(a);
    datei();
    script.dialog("H3163").type("stamja", "J").press("OK");
    auto& m = script.message("H3164");
    script.dialog("H3165").type("ausbuch", "J").press("OK");
    callAction("datevonaus");
    script.verify();
    EXPECT_EQ(gezeigt, (std::vector<std::string>{"ktolaenge", "konto7", "konto5", "debab"}))
        << "only what the online file uses: no consultant, client or fiscal year to hold the cursor";
    EXPECT_EQ(m.lines().at(1), "Für die Debitoren-Stammdaten fehlen Berater- und Mandantennummer");
    EXPECT_NE(file("C:\\DATEV\\opos.txt").find("+100,00;\"R1\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(os::native("C:\\DATEV\\oposstam.txt")));
    EXPECT_EQ(marks(), "J");
}

TEST_F(Datevaus, ARunBesideAnotherWorkstationsEndsWithoutMarking) {
    buchungen({{"R1", tag(2026, 3, 5), 100}});
    OtherWorkstation other(OtherWorkstation::opens(os::native(g<Folders>().faktpfad + "DATEV.DBF"), dbf::OpenMode::Exclusive));
    ASSERT_TRUE(other.held());
    parameter({});
    gesperrtAufgegeben();
    auto& m = script.message("H3161");
    callAction("datevaus");
    script.verify();
    EXPECT_EQ(m.lines().at(2), "Dort läuft eine DATEV-Übergabe: bitte später erneut aufrufen");
    EXPECT_EQ(marks(), ".");
    EXPECT_FALSE(std::filesystem::exists(os::native("C:\\DATEV\\opos.txt")));
}

// A row held during the posting and changed before the retry goes out with the values
// it has under the lock; one changed so that it no longer belongs to the run, or can't
// be booked now, stays out, unmarked, and is listed. No booking reaches two files.
TEST_F(Datevaus, AHeldRowChangedBeforeTheRetryGoesOutAsItIsThen) {
    g<Network>().netdf = 1;
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    const std::string pfad = os::native(g<Folders>().faktpfad + "DEBIT.DBF");
    struct Fall {
        std::string erste, zweite;  // the invoice numbers of the two rows; the second is held
        std::function<void(dbf::WorkArea&)> aendern;
        std::string zeile;          // the second row's line; empty: it stays out
        std::string grund;          // the message's line for it
        std::string rechab = "01.03.2026";
    };
    const std::vector<Fall> faelle = {
        {"A1", "C2",
         [](dbf::WorkArea& a) {
             a.fieldPut("UMSATZ", xb::Value(250.0, 2));
             a.fieldPut("RNR", xb::Value(std::string("C2NEU")));
         },
         "250,00;\"S\";\"EUR\";;;;10001;4401;;0603;\"C2NEU\";", ""},
        {"B1", "B2", [](dbf::WorkArea& a) { a.fieldPut("RDAT", xb::Value(xb::Date::fromYmd(2026, 4, 2))); }, "",
         "Beleg B2: an einem anderen Arbeitsplatz gesperrt oder geändert"},
        {"E1", "E2", [](dbf::WorkArea& a) { a.fieldPut("RDAT", xb::Value(xb::Date::fromYmd(2025, 12, 15))); }, "",
         "Beleg E2: liegt jetzt in einem anderen Wirtschaftsjahr (an einem anderen Arbeitsplatz geändert)", "  .  .    "},
        {"D1", "D2", [](dbf::WorkArea& a) { a.fieldPut("USTZ", xb::Value(16.0, 1)); }, "",
         "Beleg D2: kein Erlöskonto für 16,0 % Ust (an einem anderen Arbeitsplatz geändert)"},
    };
    std::vector<std::string> dateien;
    std::uint32_t recno = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zweite);
        buchungen({{f.erste, tag(2026, 3, 5), 100}, {f.zweite, tag(2026, 3, 6), 200}});
        recno += 2;
        OtherWorkstation other(OtherWorkstation::locksRecord(pfad, recno));
        ASSERT_TRUE(other.held());
        Antworten antworten;
        antworten.rechab = f.rechab;
        parameter(antworten);
        review({});
        script.dialog("Netzzugriff gesperrt")
            .check([&](ui::Dialog&) {
                other.release();
                OtherWorkstation aendert([&] {  // the other workstation changes the row and lets go
                    dbf::Workspace elsewhere;
                    dbf::WorkArea& a = elsewhere.select(1);
                    if (!a.open(pfad, "DEBIT", dbf::OpenMode::Shared)) return false;
                    for (const char* ix : {"DEBITD", "DEBITZ", "DEBITA", "DEBITK"})  // kept as every workstation keeps them
                        a.addIndex(os::native(g<Folders>().faktpfad + ix + ".NTX"));
                    a.goTo(recno);
                    if (!a.lockRecord()) return false;
                    f.aendern(a);
                    a.unlock();
                    return true;
                });
                ASSERT_TRUE(aendert.held());
            })
            .type("zugriff", "J")
            .key(ui::key::Enter);
        ui::headless::MessageExpectation* m = f.grund.empty() ? nullptr : &script.message("H3161");
        datei();
        schluss({});
        callAction("datevaus");
        script.verify();
        const std::string bytes = file("C:\\DATEV\\opos.txt");
        EXPECT_EQ(faults(bytes), "") << f.zweite;
        dateien.push_back(bytes);
        const auto lines = dataLines(bytes);
        ASSERT_EQ(lines.size(), f.zeile.empty() ? 1u : 2u) << f.zweite;
        EXPECT_EQ(lines[0].substr(0, 7), "100,00;") << f.zweite;
        if (!f.zeile.empty()) {
            EXPECT_EQ(lines[1].substr(0, f.zeile.size()), f.zeile);
        }
        if (m) {
            EXPECT_EQ(m->lines().at(2), f.grund);
        }
        EXPECT_EQ(marks().substr(recno - 2), f.zeile.empty() ? "J." : "JJ") << f.zweite;
        if (!f.zeile.empty()) {
            const auto kopie = rows("OPOSCONT", g<Folders>().faktpfad);
            ASSERT_EQ(kopie.size(), 2u);
            EXPECT_EQ(xb::alltrim(kopie[1].at("BELEG1").text()), "C2NEU");
            EXPECT_DOUBLE_EQ(kopie[1].at("UMSATZ").number(), 250);
        }
    }
    EXPECT_EQ(extfcheck::twice(dateien), std::vector<std::string>{});
}

// Without a first date the batch's period begins with its first booking, and ends with
// the last date of the range: every booking inside it.
TEST_F(Datevaus, WithoutAFirstDateThePeriodBeginsWithTheFirstBooking) {
    buchungen({{"R1", tag(2026, 3, 20), 100}, {"R2", tag(2026, 2, 5), 200}});
    Antworten a;
    a.rechab = "  .  .    ";
    lauf(a);
    const std::string bytes = file("C:\\DATEV\\opos.txt");
    EXPECT_EQ(faults(bytes), "");
    EXPECT_NE(bytes.find(";20260101;4;20260205;20260331;\"Umsaetze 05.02.2026-31.03.2026\";"), std::string::npos)
        << bytes.substr(0, 200);
    EXPECT_EQ(marks(), "JJ");
}

// The run holds its rows from the posting to the booking-off: another workstation can't
// take one between the file and the answer, every row of the file is booked off, and
// the next run hands none of them over again. With nothing to hand over it writes no
// file: the earlier one stays as it is, and the message says why.
TEST_F(Datevaus, EveryRowOfTheFileIsBookedOffAndNoneGoesTwice) {
    buchungen({{"R1", tag(2026, 3, 5), 100}, {"R2", tag(2026, 3, 6), 200}});
    const std::string pfad = os::native(g<Folders>().faktpfad + "DEBIT.DBF");
    bool gehalten = true;
    parameter({});
    review({});
    datei();
    script.dialog("H3163")
        .check([&](ui::Dialog&) {
            OtherWorkstation other(OtherWorkstation::locksRecord(pfad, 2));
            gehalten = other.held();
        })
        .type("stamja", "N")
        .press("OK");
    script.dialog("H3165").type("ausbuch", "J").press("OK");
    callAction("datevaus");
    script.verify();
    EXPECT_FALSE(gehalten) << "the run's own rows are held until they are booked off";
    EXPECT_EQ(marks(), "JJ");
    const std::string erste = file("C:\\DATEV\\opos.txt");
    EXPECT_EQ(faults(erste), "");
    EXPECT_EQ(dataLines(erste).size(), 2u);
    OtherWorkstation danach(OtherWorkstation::locksRecord(pfad, 2));
    EXPECT_TRUE(danach.held()) << "and let go after it";
    danach.release();

    // Nothing open: no file, the earlier one kept, told why.
    for (const std::string& rechab : {std::string("01.03.2026"), std::string("  .  .    ")}) {
        Antworten a;
        a.rechab = rechab;
        parameter(a);
        review(a);
        auto& m = script.message("H3161");
        callAction("datevaus");
        script.verify();
        ASSERT_EQ(m.lines().size(), 3u);
        EXPECT_EQ(m.lines().at(1), "Es wurde nichts übergeben, die Datei C:\\DATEV\\opos.txt bleibt, wie sie ist:");
        EXPECT_EQ(m.lines().at(2), "Im gewählten Bereich ist keine Buchung offen");
        EXPECT_EQ(file("C:\\DATEV\\opos.txt"), erste) << rechab;
    }
    // Every row refused: listed, no file either.
    buchungen({{"R3", tag(2026, 3, 7), 300, 19, "AR", "", "A1"}});
    parameter({});
    review({});
    auto& m = script.message("H3161");
    callAction("datevaus");
    script.verify();
    ASSERT_EQ(m.lines().size(), 4u);
    EXPECT_EQ(m.lines().at(1), "Es wurde nichts übergeben, die Datei C:\\DATEV\\opos.txt bleibt, wie sie ist:");
    EXPECT_EQ(m.lines().at(2), "Beleg R3: Kunde A1, Konto A1 ist kein Debitorenkonto (5 Stellen, 1… bis 6…)");
    EXPECT_NE(m.lines().at(3).find("Debitorenkonto anwenden J"), std::string::npos);
    EXPECT_EQ(file("C:\\DATEV\\opos.txt"), erste);
    EXPECT_EQ(marks(), "JJ.");
}

// A run on another workstation (a second process) holds the hand-over: a run here is
// refused at once, before its dialog, told what runs and where; once it ended, a run
// goes as usual.
TEST_F(Datevaus, ASecondRunIsRefusedAtOnceNamingTheOneThatRuns) {
    buchungen({{"R1", tag(2026, 3, 5), 100}});
    for (const char* action : {"datevaus", "datevonaus", "oposaus"}) {
        SCOPED_TRACE(action);
        OtherWorkstation other([] {
            static std::unique_ptr<UebergabeLauf> l;
            l = std::make_unique<UebergabeLauf>("Übergabe an DATEV-Online");
            return l->gehalten();
        });
        ASSERT_TRUE(other.held());
        auto& m = script.message("H3160");
        callAction(action);
        script.verify();
        ASSERT_EQ(m.lines().size(), 4u);
        EXPECT_EQ(m.lines().at(1), "Es läuft schon eine Übergabe an die Buchhaltung:");
        EXPECT_EQ(m.lines().at(2).rfind("Übergabe an DATEV-Online am Arbeitsplatz " + os::computerName() + " (", 0), 0u)
            << m.lines().at(2);
        EXPECT_EQ(marks(), ".");
    }
    lauf();
    EXPECT_EQ(marks(), "J");
}

// A run killed at any write of the engine, then a new booking, then the next run: each
// booking reaches the books once, over the files the accountant gets (what stands in
// place after each run), and none is lost. What the killed run left half way is told by
// the next; a file it left in place with its rows is not written over: the next run says
// so and to hand it over first, marks nothing, and the run after it takes the new booking.
TEST_F(Datevaus, ARunKilledAtAnyWriteHandsEachBookingOverOnce) {
    const std::string opos = "C:\\DATEV\\opos.txt";
    // The three bookings of the killed run open again; the new bookings of the earlier
    // rounds stay booked off.
    const auto zuruecksetzen = [&] {
        dbf::Workspace eigener;
        dbf::WorkArea& d = eigener.select(1);
        ASSERT_TRUE(d.open(os::native(g<Folders>().faktpfad + "DEBIT.DBF"), "DEBIT", dbf::OpenMode::Exclusive));
        const dbf::TableChange change(d);
        for (d.goTop(); !d.eof() && d.recno() <= 3; d.skip(1)) d.fieldPut(testsupport::fieldPass(), "ERL", xb::Value(std::string(" ")));
        std::filesystem::remove(os::native(opos));
    };
    buchungen({{"R1", tag(2026, 3, 5), 100}, {"R2", tag(2026, 3, 6), 200}, {"R3", tag(2026, 3, 7), -50, 19, "GR"}});
    // The run in a child killed at its `n`th write (0: not killed); answers its writes.
    const auto imKind = [&](int n) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe");
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            static int gemacht, bei;
            gemacht = 0;
            bei = n;
            dbf::testing::beforeWrite = [] {
                if (++gemacht == bei) ::kill(::getpid(), SIGKILL);
            };
            if (datopen("S")) lauf();
            (void)!::write(fds[1], &gemacht, sizeof gemacht);
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        ::close(fds[1]);
        int writes = 0;
        const bool gelesen = ::read(fds[0], &writes, sizeof writes) == static_cast<ssize_t>(sizeof writes);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_EQ(WIFSIGNALED(status), n > 0) << "at write " << n;
        return gelesen && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? writes : 0;
    };
    // Every message line shown from the `ab`th window seen on, one a line.
    const auto gesagt = [&](std::size_t ab) {
        std::string s;
        for (std::size_t i = ab; i < script.record().size(); ++i)
            if (script.record()[i].kind == ui::headless::SeenKind::Message)
                for (const std::string& l : script.record()[i].lines) s += l + "\n";
        return s;
    };
    dbf::workspace().closeAll();
    imKind(0);  // the first run makes its work tables and settings: later ones write less
    zuruecksetzen();
    const int alle = imKind(0);
    ASSERT_GT(alle, 20);
    EXPECT_TRUE(datopen("S"));
    for (int n = 1; n <= alle; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(alle));
        dbf::workspace().closeAll();
        zuruecksetzen();
        imKind(n);
        EXPECT_TRUE(datopen("S"));
        std::vector<std::string> dateien;
        if (const std::string erste = file(opos); !erste.empty()) dateien.push_back(erste);
        const bool ausgebucht = marks().substr(0, 3) == "JJJ";
        // Its files named in its journal: the next run settles them.
        const bool zuSetzen = file(g<Folders>().faktpfad + "datevlauf.txt").find("DATEI ") != std::string::npos;
        const std::string neu = "R" + std::to_string(marks().size() + 1);
        ASSERT_TRUE(debitDa());
        buchungen({{neu, tag(2026, 3, 8), 300}});
        script.tolerateMessages("H3160");  // what the killed run left, told
        if (ausgebucht && zuSetzen) {
            const std::size_t ab = script.record().size();
            parameter({});
            callAction("datevaus");
            script.verify();
            const std::string text = gesagt(ab);
            EXPECT_NE(text.find("ist jetzt abgeschlossen:\nihre 3 Buchungen stehen in " + opos), std::string::npos) << text;
            EXPECT_NE(text.find("Die Datei " + opos + " hält die 3 Buchungen (Beleg R1, R2, R3) der unterbrochenen"),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find("Bitte die Datei zuerst an die Buchhaltung geben"), std::string::npos) << text;
            EXPECT_EQ(marks().back(), '.') << "the new booking waits, unmarked";
            // The accountant gets the file now.
            dateien = {file(opos)};
            EXPECT_EQ(extfcheck::sums(dateien), (std::map<std::string, long long>{{"R1", 10000}, {"R2", 20000}, {"R3", -5000}}));
        }
        lauf();
        dateien.push_back(file(opos));
        EXPECT_EQ(marks(), std::string(marks().size(), 'J'));
        for (const std::string& d : dateien) EXPECT_EQ(faults(d), "");
        EXPECT_EQ(extfcheck::twice(dateien), std::vector<std::string>{});
        EXPECT_EQ(extfcheck::sums(dateien),
                  (std::map<std::string, long long>{{"R1", 10000}, {"R2", 20000}, {"R3", -5000}, {neu, 30000}}));
        EXPECT_FALSE(std::filesystem::exists(os::native("C:\\DATEV\\opos.neu")));
    }
}

// Left with Esc at its summary, a run puts no file in place: the rows keep their "X" and
// the next run hands them over, in one file.
TEST_F(Datevaus, ARunLeftAtItsSummaryPutsNoFileInPlace) {
    buchungen({{"R1", tag(2026, 3, 5), 100}});
    lauf();
    const std::string erste = file("C:\\DATEV\\opos.txt");
    buchungen({{"R2", tag(2026, 3, 6), 200}});
    parameter({});
    review({});
    datei();
    script.dialog("H3163").key(ui::key::Esc);
    callAction("datevaus");
    script.verify();
    EXPECT_EQ(marks(), "JX");
    OtherWorkstation danach(OtherWorkstation::locksRecord(os::native(g<Folders>().faktpfad + "DEBIT.DBF"), 2));
    EXPECT_TRUE(danach.held()) << "the run's rows are let go at its end";
    danach.release();
    EXPECT_EQ(file("C:\\DATEV\\opos.txt"), erste) << "the earlier file stays as it was";
    EXPECT_FALSE(std::filesystem::exists(os::native("C:\\DATEV\\opos.neu")));
    lauf();
    EXPECT_EQ(marks(), "JJ");
    const std::vector<std::string> dateien = {erste, file("C:\\DATEV\\opos.txt")};
    EXPECT_EQ(extfcheck::twice(dateien), std::vector<std::string>{});
    EXPECT_EQ(extfcheck::sums(dateien), (std::map<std::string, long long>{{"R1", 10000}, {"R2", 20000}}));
}

}  // namespace
}  // namespace veq::test

namespace veq::test {
namespace {

using testsupport::Mounted;

class DatevFails : public DatevTest {
protected:
    // A run up to the file, which the folder refuses.
    void refused() {
        parameter({});
        review({});
        script.message("H3162");
        auto& m = script.message("H3162");
        callAction("datevaus");
        script.verify();
        EXPECT_EQ(m.lines().at(1), "Das Verzeichnis C:\\DATEV\\opos verhindert die Speicherung");
    }
};

TEST_F(DatevFails, AnUnwritableFolderKeepsTheOlderFileAndBooksNothingOff) {
    const std::string folder = os::native("C:\\DATEV\\");
    Mounted m(folder, "size=1m");
    if (!m.ok()) GTEST_SKIP() << "no tmpfs to mount";
    { std::ofstream(folder + "opos.txt") << "alt"; }
    ASSERT_TRUE(m.readOnly());
    buchungen({{"R1", tag(2026, 3, 5), 100}, {"R2", tag(2026, 3, 6), 200}});
    refused();
    EXPECT_EQ(file("C:\\DATEV\\opos.txt"), "alt");
    EXPECT_EQ(marks(), "XX") << "posted, not booked off: the next run takes them again";
}

TEST_F(DatevFails, AFullDiskLeavesNoHalfFile) {
    const std::string folder = os::native("C:\\DATEV\\");
    Mounted m(folder, "size=4k");
    if (!m.ok()) GTEST_SKIP() << "no tmpfs to mount";
    std::vector<Buchung> b;
    for (int i = 0; i < 40; ++i) b.push_back({"R" + std::to_string(100 + i), tag(2026, 3, 5), 100.0 + i});
    buchungen(b);
    refused();
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no half-written file";
    EXPECT_EQ(marks(), std::string(40, 'X'));
}

TEST_F(DatevFails, ADamagedDebitEndsTheRunWithItsMessage) {
    buchungen({{"R1", tag(2026, 3, 5), 100}, {"R2", tag(2026, 3, 6), 200}});
    dbf::workspace().area(area::DEBIT).close();
    const std::string path = os::native(g<Folders>().faktpfad + "DEBIT.DBF");
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 30);
    parameter({});
    auto& m = script.message("H3160");
    callAction("datevaus");
    script.verify();
    ASSERT_EQ(m.lines().size(), 4u);
    EXPECT_EQ(m.lines().at(1), "Die DATEV-Übergabe wurde abgebrochen:");
    EXPECT_NE(m.lines().at(2).find("DEBIT"), std::string::npos) << "the damaged file named";
    EXPECT_EQ(m.lines().at(3), "Keine Buchung wurde markiert");
    EXPECT_FALSE(std::filesystem::exists(os::native("C:\\DATEV\\opos.txt")));
}

TEST_F(DatevFails, WithoutTheReceivablesTableNothingIsMarked) {
    buchungen({{"R1", tag(2026, 3, 5), 100}});
    dbf::workspace().area(area::FORD).close();
    std::filesystem::remove(os::native(g<Folders>().faktpfad + "FORD.DBF"));
    parameter({});
    review({});
    auto& m = script.message("H3161");
    callAction("datevaus");
    script.verify();
    ASSERT_EQ(m.lines().size(), 3u);
    EXPECT_EQ(m.lines().at(1), "Die Forderungsdatei FORD.DBF fehlt oder ist gesperrt");
    EXPECT_EQ(m.lines().at(2), "Es wurde nichts übergeben");
    EXPECT_EQ(marks(), ".");
    EXPECT_FALSE(std::filesystem::exists(os::native("C:\\DATEV\\opos.txt")));
}

}  // namespace
}  // namespace veq::test
