// The debtor master data of a DATEV run: the line of a customer by cases, and whole runs
// with "Stammdaten übergeben J" on a new installation, every file through the checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "finance/datevrun.h"
#include "finance/uebergabelauf.h"
#include "finance/debitorzeile.h"
#include "finance/extf.h"
#include "os/syncs.h"
#include "datev_fixture.h"
#include "extf_checker.h"
#include "state/firm.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq::test {
namespace {

// Joins the checker's findings into one text, one per line. A test compares it with "", so a
// failure prints each finding and not just a count.
std::string debtorFaults(const std::string& bytes) {
    std::string out;
    for (const auto& f : extfcheck::checkDebtors(bytes)) out += f + "\n";
    return out;
}

// Builds a customer as the masters would hold him. The postal code keeps its trailing blanks on
// purpose, as the field width leaves them. VAT id, IBAN, BIC and TYP stay at their defaults, so a
// test that needs them sets them on the returned value.
Debitor kunde(std::string konto, std::string anrede, std::string name, std::string adr1, std::string adr3,
              std::string ikz) {
    Debitor d;
    d.konto = konto;
    d.anrede = anrede;
    d.name = name;
    // A first name comes only with a surname. With an empty name both person fields are empty,
    // which is what makes the fallback to ADR1 visible.
    d.vorname = name.empty() ? "" : "Eva";
    d.adr1 = adr1;
    d.adr3 = adr3;
    d.ikz = ikz;
    d.kurzname = "KURZ";
    d.plz = "10115   ";
    d.ort = "Berlin";
    return d;
}

// The columns that carry the row, as the file writes them: 1 account, 2 company, 4 and 5
// the person, 7 the type, 15 the address kind, 16 the street, 20 the country.
TEST(DebitorZeile, TheColumnsFollowTheKindOfCustomer) {
    // Expected values stand as the file writes them: the account bare, texts in quotes with inner
    // quotes doubled, an empty field as nothing at all. The cases sit on the borders: "Firma"
    // padded with blanks is a company, while "Firma Meier" with a surname is a person of type 1;
    // "Postfach 12 34" gives PF, but lower-case "postfach 12" stays STR; a blank vehicle code
    // gives DE, the unknown XY gives no country.
    struct Fall {
        Debitor d;
        std::string konto, firma, name, vorname, typ, art, strasse, land;
    } faelle[] = {
        {kunde("10   ", "Firma    ", "", "Müller & Söhne \"Bau\"", "Straße 1", "D"), "10", "\"Müller & Söhne \"\"Bau\"\"\"", "",
         "", "\"2\"", "\"STR\"", "\"Straße 1\"", "\"DE\""},
        {kunde("10007", "Frau", "Schmidt", "Eva Schmidt", "Postfach 12 34", " "), "10007", "", "\"Schmidt\"", "\"Eva\"",
         "\"1\"", "\"PF\"", "\"Postfach 12 34\"", "\"DE\""},
        {kunde("3", "Herr", "", "Hans Ohnename", "postfach 12", "A"), "3", "", "\"Hans Ohnename\"", "", "\"1\"", "\"STR\"",
         "\"postfach 12\"", "\"AT\""},
        {kunde("4", "Firma Meier", "Meier", "Meier GmbH", "Weg 2", "XY"), "4", "", "\"Meier\"", "\"Eva\"", "\"1\"",
         "\"STR\"", "\"Weg 2\"", ""},
    };
    for (const Fall& f : faelle) {
        const auto z = debitorFelder(f.d);
        // An ASSERT, because the lines below index into the vector. Indexes count from 0 and
        // columns from 1, so z[14] is column 15. These 47 are the leading columns only; the
        // written line has 254.
        ASSERT_EQ(z.size(), 47u);
        EXPECT_EQ(z[0], f.konto);
        EXPECT_EQ(z[1], f.firma) << f.konto;
        EXPECT_EQ(z[3], f.name) << f.konto << ": a person without surname is named by ADR1";
        EXPECT_EQ(z[4], f.vorname) << f.konto;
        EXPECT_EQ(z[6], f.typ) << f.konto;
        EXPECT_EQ(z[14], f.art) << f.konto;
        EXPECT_EQ(z[15], f.strasse) << f.konto;
        EXPECT_EQ(z[19], f.land) << f.konto << ": an unknown vehicle code leaves the country empty";
        EXPECT_EQ(z[8], "") << "no EU country without a VAT id";
    }
    // Salutation "Frau" and a surname would make this customer a person. TYP overrules both once
    // hatTyp is set, so ADR1 lands in the company column.
    Debitor bank = kunde("5", "Frau", "Bank", "", "Weg 1", "CH");
    bank.iban = "DE02120300000000202051";
    bank.bic = "BYLADEM1   ";
    bank.hatTyp = true;
    bank.typ = "U";
    bank.adr1 = "Bank AG";
    const auto z = debitorFelder(bank);
    EXPECT_EQ(z[1], "\"Bank AG\"") << "TYP U marks the company where the table has TYP";
    EXPECT_EQ(z[19], "\"CH\"");
    // The bank's country agrees with the first two letters of the IBAN, not with the customer's
    // country, which is CH here. The two differ so that a mix-up shows.
    EXPECT_EQ(z[43], "\"DE\"");
    EXPECT_EQ(z[44], "\"DE02120300000000202051\"");
    EXPECT_EQ(z[46], "\"BYLADEM1\"") << "trimmed";
}

// Country and VAT id by the invoices' rules: every mark the masters know (ISO two- and
// three-letter codes, Northern Ireland's XI) gives the country of column 20 and the EU
// country beside the VAT id; a tax number in the VAT id's field is no EU VAT id, and
// the VAT id goes normalised.
TEST(DebitorZeile, CountryAndVatIdFollowTheInvoicesRules) {
    // Each row pairs a country mark with the content of the VAT id field. "atu 123 456 78" must
    // come out as ATU12345678, blanks gone and letters raised. The bare digits 2181508150 and the
    // forms with slashes leave column 10 empty, yet the country in column 20 still stands.
    struct Fall {
        const char* ikz;
        const char* ustid;
        const char* land;   // column 20 and, with a VAT id, column 9
        const char* eu;     // column 10
    } faelle[] = {
        {"AT", "ATU12345678", "\"AT\"", "\"ATU12345678\""},   {"AUT", "ATU12345678", "\"AT\"", "\"ATU12345678\""},
        {"DEU", "DE123456789", "\"DE\"", "\"DE123456789\""},  {"XI", "XI123456789", "\"XI\"", "\"XI123456789\""},
        {"A", "atu 123 456 78", "\"AT\"", "\"ATU12345678\""}, {"D", "12/345/67890", "\"DE\"", ""},
        {"", "2181508150", "\"DE\"", ""},                         {"D", "St.-Nr. 12/345/67890", "\"DE\"", ""},
        {"XY", "", "", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.ikz) + " " + f.ustid);
        Debitor d = kunde("10", "Firma", "", "Huber Bau GmbH", "Weg 1", f.ikz);
        d.ustid = f.ustid;
        const auto z = debitorFelder(d);
        EXPECT_EQ(z[19], f.land);
        EXPECT_EQ(z[9], f.eu);
        // Column 9 depends on column 10: for "D" with 12/345/67890 the country is "DE", but column
        // 9 stays empty because no VAT id was written.
        EXPECT_EQ(z[8], std::string(f.eu).empty() ? "" : f.land) << "the EU country with its VAT id only";
    }
}

TEST(DebitorZeile, TheColumnLineIsThePublishedOne) {
    const auto& c = extf::debtorColumns();
    ASSERT_EQ(c.size(), 254u);
    // The "x" takes the place of the header line, so that the column names come second, as in a
    // real file.
    std::vector<std::string> lines = {"x", extf::joinFields(c)};
    const std::string bytes = extf::fileBytes(lines);
    const auto names = extfcheck::debtorColumns();
    ASSERT_EQ(names.size(), 254u);
    // Cuts out the column line: 3 bytes in front are "x" and its two-byte line end, 2 more at the
    // back are the last line end, hence size minus 5. The comparison runs on written bytes, so the
    // checker's names have to be in the file's encoding.
    EXPECT_EQ(bytes.substr(3, bytes.size() - 5), [&] {
        std::string s;
        for (const auto& n : names) s += (s.empty() ? "" : ";") + n;
        return s;
    }());
}

// Adds customers and a scripted run to the common DATEV fixture. A test first fills kunden and
// buchungen, then calls stammlauf, and only then reads the files.
class Datevstam : public DatevTest {
protected:
    // The syncs of the master data, from the question to its last message.
    std::uint64_t syncsBefore = 0, stammSyncs = 0;
    // Appends customers to PERSDAT in the order given. All are "Herr", so they count as persons
    // and their lines have an empty company column. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    static void kunden(const std::vector<std::pair<std::string, std::string>>& nrName) {
        dbf::WorkArea& k = dbf::workspace().area(area::PERSDAT);
        for (const auto& [nr, name] : nrName) {
            ASSERT_TRUE(k.appendBlank());
            k.fieldPut("PERSNR", xb::Value(nr));
            k.fieldPut("ANREDE", xb::Value(std::string("Herr")));
            k.fieldPut("NAME", xb::Value(name));
            k.fieldPut("KURZNAME", xb::Value(xb::upper(name)));
            k.fieldPut("ADR3", xb::Value(std::string("Hauptstraße 1")));
            k.fieldPut("ORT", xb::Value(std::string("Berlin")));
            k.unlock();
        }
        k.commit();
    }
    // Scripts every dialog and message of one run in the order they must appear, and only then
    // starts the action. The keys go to the review H3164, followed by Enter, or by Esc when
    // abbruch is set. After Esc the sync difference is never taken and stammSyncs stays 0.
    void stammlauf(std::vector<int> keys, bool abbruch) {
        Antworten a;
        a.stamja = "J";
        parameter(a);
        review(a);
        datei();
        // The counter is read while the question is open, before OK, so the syncs of the booking
        // batch written earlier do not count.
        script.dialog("H3163").type("stamja", "J").check([this](ui::Dialog&) { syncsBefore = os::syncCount(); }).press("OK");
        auto& b = script.dialog("H3164");
        for (int k : keys) b.key(k);
        if (abbruch) {
            b.key(ui::key::Esc);
            script.message("H3164");
        } else {
            b.key(ui::key::Enter);
            script.message("H3165");
            script.message("H9001");
            script.preview().close();
            script.message("H3166").check([this] { stammSyncs = os::syncCount() - syncsBefore; });
        }
        // Asked on both paths: leaving the review ends only the master data, not the run. H3165 is
        // also the number of a message above, so dialog and message have to be scripted by kind.
        script.dialog("H3165").type("ausbuch", "J").press("OK");
        callAction("datevaus");
        script.verify();
        std::string out;
        // Checked after every run, cancelled ones too, since the bookings are written before the
        // master data is asked for.
        for (const auto& f : extfcheck::check(file("C:\\DATEV\\opos.txt"))) out += f + "\n";
        EXPECT_EQ(out, "") << "the booking batch before the master data";
    }
};

TEST_F(Datevstam, OneLinePerCustomerInTextOrderWithoutTheRemovedRow) {
    kunden({{"2", "Zwei"}, {"10", "Zehn"}, {"100", "Hundert"}});
    buchungen({{"R1", tag(2026, 3, 5), 10, 19, "AR", "", "10", 10},
               {"R2", tag(2026, 3, 6), 20, 19, "AR", "", "2", 2},
               {"R3", tag(2026, 3, 7), 30, 19, "AR", "", "10", 10},
               {"R4", tag(2026, 3, 8), 40, 19, "AR", "", "100", 100},
               {"R5", tag(2026, 3, 9), 50, 19, "AR", "", "55", 55}});  // no such customer
    // The review lists customers in text order: 10, 100, 2. One Down therefore reaches 100, and L
    // removes it. In numeric order the same keys would hit 10.
    stammlauf({ui::key::Down, 'L'}, false);
    const std::string bytes = file("C:\\DATEV\\oposstam.txt");
    EXPECT_EQ(debtorFaults(bytes), "") << bytes.substr(0, 300);
    const auto lines = dataLines(bytes);
    ASSERT_EQ(lines.size(), 2u) << "10 twice gives one line, 100 removed, 55 unknown";
    // Customer 10 becomes 10010, that is 10000 + 10. The two empty columns after the account are
    // the company and column 3.
    EXPECT_EQ(lines[0].substr(0, 15), "10010;;;\"Zehn\";") << "the customer number moved into the debtors";
    EXPECT_EQ(lines[1].substr(0, 15), "10002;;;\"Zwei\";");
    // 254 columns need 253 separators. The plain count works because no text in this row contains
    // a semicolon.
    EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ';'), 253);
    EXPECT_EQ(bytes.substr(0, 39), "\"EXTF\";700;16;\"Debitoren/Kreditoren\";5;");
    EXPECT_EQ(file(g<Folders>().localpfad + "oposstam.txt"), bytes) << "both files equal";
    EXPECT_EQ(rows("OPOSCONT", g<Folders>().faktpfad).size(), 0u) << "the run's rows used up";
    // One mark per booking, so the bookings of the removed customer 100 and the unknown 55 are
    // marked as well.
    EXPECT_EQ(marks(), "JJJJJ") << "the booking-off follows";
}

// The review's OPOS2 and the protocol's POPSTAM are work tables of the run: they carry no
// journal's syncs, and the master data syncs what others read (the file in both folders,
// OPOSCONT emptied), within a batch's 10 whatever the customers.
TEST_F(Datevstam, TheWorkTablesOfTheMasterDataSyncNothing) {
    std::vector<std::pair<std::string, std::string>> viele;
    std::vector<Buchung> rows;
    // One booking for each of 40 customers, enough that a sync per row would break the limit
    // below.
    for (int n = 1; n <= 40; ++n) {
        viele.emplace_back(std::to_string(n), "Kunde" + std::to_string(n));
        rows.push_back({"R" + std::to_string(n), tag(2026, 3, 5), 10, 19, "AR", "", std::to_string(n), double(n)});
    }
    kunden(viele);
    buchungen(rows);
    stammlauf({}, false);
    EXPECT_EQ(dataLines(file("C:\\DATEV\\oposstam.txt")).size(), 40u);
    // Also proves that the difference was taken at all, as it starts at 0.
    EXPECT_GT(stammSyncs, 0u) << "the files and OPOSCONT are synced";
    // Integer division: 40 / 500 is 0, so the limit here is 10; it would rise to 11 at 500
    // customers.
    EXPECT_LE(stammSyncs, 10u + 40u / 500u);
}

TEST_F(Datevstam, TheDebtorAccountNamesTheCustomer) {
    g<FirmSettings>().debkrex = "J";
    kunden({{"7", "Sieben"}});
    // The booking carries both numbers, customer 7 and account 10007. The name is still found
    // through the customer, while the line starts with the account.
    buchungen({{"R1", tag(2026, 3, 5), 10, 19, "AR", "", "7", 10007}});
    stammlauf({}, false);
    EXPECT_EQ(debtorFaults(file("C:\\DATEV\\oposstam.txt")), "");
    const auto lines = dataLines(file("C:\\DATEV\\oposstam.txt"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 6), "10007;") << "the account of the bookings, not the customer number";
}

TEST_F(Datevstam, ACancelledReviewWritesNothing) {
    kunden({{"2", "Zwei"}});
    buchungen({{"R1", tag(2026, 3, 5), 10, 19, "AR", "", "2", 2}});
    stammlauf({}, true);
    EXPECT_FALSE(std::filesystem::exists(os::native("C:\\DATEV\\oposstam.txt")));
    // The local copy is checked too, because a completed run leaves the file in both folders.
    EXPECT_FALSE(std::filesystem::exists(os::native(g<Folders>().localpfad + "oposstam.txt")));
    EXPECT_EQ(marks(), "J") << "the run itself goes on to its booking-off";
}

// A damaged OPOSCONT: its message, no file, and the work table as it was.
TEST_F(Datevstam, ADamagedRowTableIsToldAndWritesNothing) {
    const std::string name = os::native(netpath("OPOSCONT", g<Folders>().faktpfad) + ".DBF");
    {
        // The inner block closes the stream, so the text is on disk before datevstam opens the
        // table.
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out << "kein dBASE";
    }
    // Calls datevstam directly, without the dialogs of a whole run, so the target folder and the
    // two numbers are set by hand. The run is built on the journal, which is therefore declared
    // first and destroyed last.
    UebergabeLauf journal("Übergabe an DATEV");
    DatevRun r(journal);
    r.lwziel = "C:\\DATEV\\";
    r.berater = 29098;
    r.mandant = 55003;
    // Scripted as a message, not as the review dialog of the same number: the run has to stop
    // before any review opens. The reference is kept to read the shown lines afterwards.
    auto& m = script.message("H3164");
    datevstam(r);
    script.verify();
    std::string gezeigt;
    for (const auto& l : m.lines()) gezeigt += l + "\n";
    EXPECT_NE(gezeigt.find("Die Übergabe der Stammdaten wurde abgebrochen:"), std::string::npos) << gezeigt;
    EXPECT_NE(gezeigt.find("Es wurde keine Datei geschrieben"), std::string::npos) << gezeigt;
    EXPECT_FALSE(std::filesystem::exists(os::native("C:\\DATEV\\oposstam.txt")));
    EXPECT_EQ(file(name), "kein dBASE") << "nothing rewritten";
}

}  // namespace
}  // namespace veq::test
