// The masters a new office enters first, through the menu of a fresh installation.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "road/road.h"
#include "support/damagedindex.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace veq {
namespace {

using road::Road;

class MastersRoad : public Road {};

TEST_F(MastersRoad, ACustomerEnteredThroughTheMenuIsOnFileAfterARestart) {
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MEIER").type("ADR1", "Hans Meier")
            .type("ADR3", "Bahnhofstraße 5").type("plzdf", "10115").type("ortdf", "Berlin").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    });
    const auto customers = rows("PERSDAT");
    ASSERT_EQ(customers.size(), 1u);
    EXPECT_EQ(customers[0].at("PERSNR"), "1");
    EXPECT_EQ(customers[0].at("KURZNAME"), "MEIER");
    EXPECT_EQ(customers[0].at("ORT"), "Berlin");

    drive([&] {
        user.dialog("H0500").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "persnrsuch")->buffer), "2") << "the next number";
        }).key(ui::key::Esc);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    });
}

// A colleague's fifo put at the customers' journal's name while a customer is corrected:
// the save is refused and told, naming the file and what stands there, the action ends
// with its files closed, the fifo still there, and the program goes on; the fifo taken
// away, the customer is as he was and is corrected at the next start.
TEST_F(MastersRoad, ACorrectionRefusedAtAFifoAtTheJournalsNameIsNeverWrittenLater) {
    drive([&] {
        customerMeier(false);
    });
    const std::string journal = os::native(folderOf("stpfad") + "PERSDAT.JNL");
    expectLogged("PERSDAT.JNL: is a fifo");
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501")
            .check([&](ui::Dialog&) { ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0); })
            .type("KURZNAME", "SCHULZ")
            .press("OK");
        user.message("H9999");
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    });
    std::string told;
    for (const auto& seen : user.record())
        for (const std::string& l : seen.lines) told += seen.helpId + ": " + l + "\n";
    EXPECT_NE(told.find("PERSDAT.JNL"), std::string::npos) << told;
    ::unlink(journal.c_str());
    ASSERT_EQ(rows("PERSDAT").size(), 1u);
    EXPECT_EQ(rows("PERSDAT")[0].at("KURZNAME"), "MEIER") << told;
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "SCHULZ").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    });
    ASSERT_EQ(rows("PERSDAT").size(), 1u);
    EXPECT_EQ(rows("PERSDAT")[0].at("KURZNAME"), "SCHULZ");
}

// The customers' table given a second name outside the folder (a colleague's hard link,
// a backup kept by hard links): the correction of a customer is refused and told, naming
// the table and what is wrong with it, and nothing is read or written through it; the
// second name gone, the customer is corrected as before.
TEST_F(MastersRoad, ACustomersTableWithASecondNameIsNeitherReadNorWritten) {
    drive([&] {
        customerMeier(false);
    });
    const std::string table = os::native(folderOf("stpfad") + "PERSDAT.DBF");
    const testsupport::TempDir elsewhere;
    const std::string second = elsewhere.file("KUNDEN.DBF");
    std::string bytes;
    expectLogged("PERSDAT.DBF: has a second name");
    drive([&] {
        ASSERT_EQ(::link(table.c_str(), second.c_str()), 0);
        bytes = testsupport::readFile(second);
        user.message("H9999");
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    });
    std::string told;
    for (const auto& seen : user.record())
        for (const std::string& l : seen.lines) told += seen.helpId + ": " + l + "\n";
    EXPECT_NE(told.find("PERSDAT.DBF"), std::string::npos) << told;
    EXPECT_NE(told.find("zweiten Namen"), std::string::npos) << told;
    EXPECT_TRUE(testsupport::readFile(second) == bytes) << "written through the second name";
    ::unlink(second.c_str());
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "SCHULZ").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    });
    ASSERT_EQ(rows("PERSDAT").size(), 1u);
    EXPECT_EQ(rows("PERSDAT")[0].at("KURZNAME"), "SCHULZ");
}

// Customer 2's data protection sheet printed (DSGVO2.PDF), the customer deleted and
// the reorganisation run: his record is gone, his sheet stays in the PDF folder, and
// the next new customer is proposed 3, never 2, so that he never meets another's
// personal data under his number.
TEST_F(MastersRoad, ADeletedCustomersNumberThatHisPrintoutCarriesIsNotProposedAgain) {
    drive([&] {
        for (const char* nr : {"1", "2"}) {
            user.dialog("H0500").type("persnrsuch", nr).press("OK");
            user.dialog("H0501").type("KURZNAME", nr == std::string("1") ? "MEIER" : "WEG")
                .type("ADR1", "Hans Meier").type("ADR3", "Bahnhofstraße 5").type("plzdf", "10115")
                .type("ortdf", "Berlin").press("OK");
            user.dialog("H0503").type("antwort", nr == std::string("1") ? "J" : "N").key(ui::key::Enter);
        }
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        user.dialog("H0540").type("persnrsuch", "2").press("OK");
        user.message("H9001");
        user.preview().close();
        choose({"~Stammdaten", "~Kundenstammdaten", "~Datenschutz-Informationsblatt"});
        user.dialog("H0520").type("persnrsuch", "2").press("OK");
        user.dialog("H0521").type("antwort2", "J").press("OK");
        user.dialog("H0525").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Löschungen Kundenstammdaten"});
        user.dialog("H3000").type("antwort", "J").type("santwort", "J").press("OK");
        user.window();
        user.window();  // the word index of the articles built anew
        user.dialog("H3005").press("OK");
        user.message("H3002");
        choose({"~Dienstprogramme", "~Reorganistaion Dateien"});
    });
    ASSERT_TRUE(user.done());
    ASSERT_FALSE(pdfFile("DSGVO2").empty()) << "the sheet of customer 2 printed";
    const auto customers = rows("PERSDAT");
    ASSERT_EQ(customers.size(), 1u) << "customer 2 reorganised away";
    drive([&] {
        user.dialog("H0500").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "persnrsuch")->buffer), "3") << "above the printout's number";
        }).key(ui::key::Esc);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    });
}

// A new own article goes through with the supplier and groups the entry proposes; a
// supplier typed that is not on file opens the picker, which one "Abbruch" leaves with
// the entries kept and the supplier as it was, so that no group picker follows.
TEST_F(MastersRoad, AnOwnArticleNeedsNoPickerAndAPickerIsLeftWithOneAbbruch) {
    std::string text, supplier;
    drive([&] {
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "KABEL1").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes")
            .type("ARTTEXT1", "Mantelleitung")
            .type("lieferdf", "ZZ")
            .key(ui::key::Tab)
            .check([&](ui::Dialog& d) {
                text = xb::rtrim(ui::headless::findItem(d, "ARTTEXT1")->buffer);
                supplier = xb::rtrim(ui::headless::findItem(d, "lieferdf")->buffer);
            })
            .type("LPREIS", "12.50")
            .press("OK");
        user.dialog("Auswahl des Lieferers für diese Eingabe").press("Abbruch");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
    });
    EXPECT_EQ(text, "Mantelleitung") << "the entry typed before the picker";
    EXPECT_EQ(supplier, "EI") << "the supplier the article had";
    const auto articles = rows("ARTIKEL");
    ASSERT_EQ(articles.size(), 1u);
    for (const auto& [field, value] : std::map<std::string, std::string>{
             {"ARTTEXT1", "Mantelleitung"}, {"LIEFERER", "EI"}, {"WG", "999"}, {"RG", "EI9999"}, {"KG", "EI9999"}})
        EXPECT_EQ(articles[0].at(field), value) << field;
}

// Customers 5 to 1 entered, then the customer table's header set back to count 3 (as
// another tool may write it): records 4 and 5, customers 2 and 1, are whole in the file.
// The start names the table itself as damaged, the reorganisation it names counts every
// whole record again and says which it kept, and the next start has all five.
TEST_F(MastersRoad, AHeaderCountingTooFewCustomersIsNamedAndTheReorganisationKeepsThemAll) {
    drive([&] {
        for (int nr = 5; nr >= 1; --nr) {
            user.dialog("H0500").type("persnrsuch", std::to_string(nr)).press("OK");
            user.dialog("H0501").type("KURZNAME", "KUNDE" + std::to_string(nr)).type("ADR1", "Kunde " + std::to_string(nr))
                .press("OK");
            user.dialog("H0503").type("antwort", nr > 1 ? "J" : "N").key(ui::key::Enter);
        }
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    });
    ASSERT_EQ(rows("PERSDAT").size(), 5u);
    const std::string customers = os::native(folderOf("stpfad") + "PERSDAT.DBF");
    {
        std::fstream f(customers, std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(f.is_open()) << customers;
        f.seekp(4);
        const char three[4] = {3, 0, 0, 0};
        f.write(three, 4);
    }
    user.tolerateMessages("H9999");
    std::string report;
    drive([&] {
        user.dialog("H3000").type("antwort", "J").type("santwort", "N").press("OK");
        user.window();
        user.dialog("H3005").check([&](ui::Dialog& d) { report = ui::headless::findItem(d, "bericht")->buffer; })
            .press("OK");
        user.message("H3002");
        choose({"~Dienstprogramme", "~Reorganistaion Dateien"});
    });
    std::string told;
    for (const auto& seen : user.record())
        if (seen.helpId == "H9999")
            for (const std::string& l : seen.lines) told += l + "\n";
    EXPECT_NE(told.find("Die Datei C:\\VEQ\\STAMM\\PERSDAT.DBF ist beschädigt: der Tabellenkopf zählt 3 Sätze, "
                        "die Datei enthält 5"),
              std::string::npos)
        << told;
    EXPECT_EQ(told.find("NTX"), std::string::npos) << "the table is named, not its index: " << told;
    for (const char* line : {"PERSDAT: 5 Sätze vorher, 5 nachher", "Satzzahl im Tabellenkopf auf 5 berichtigt, gezählt waren: 3",
                             "Sätze hinter der gezählten Satzzahl behalten: 2", "Schlüssel 2, 1"})
        EXPECT_NE(report.find(line), std::string::npos) << line << " in\n" << report;
    std::vector<std::string> numbers;
    for (const auto& c : rows("PERSDAT")) numbers.push_back(c.at("PERSNR"));
    EXPECT_EQ(numbers, (std::vector<std::string>{"5", "4", "3", "2", "1"}));

    drive([&] {
        user.dialog("H0500").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "persnrsuch")->buffer), "6") << "the next number";
        }).key(ui::key::Esc);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    });
}

// Customers 1 to 12 entered; then PERSDAT.NTX loses customer 6's entry (a copy of
// another day, a tool that wrote the table without it), or holds it under customer 5's
// number. Customer 6 typed in "Korrektur/Erfassung Kunden" never becomes a second
// customer 6: the index is named as damaged. The reorganisation then builds it anew and
// customer 6 opens as he is.
TEST_F(MastersRoad, ACustomerTheIndexLacksIsNeverEnteredASecondTime) {
    const struct {
        const char* what;
        std::function<void(const std::string& index)> damage;
        const char* helpId;  // the message that names the damage
        const char* told;
    } cases[] = {
        {"customer 6's entry missing", [](const std::string& ix) { testsupport::dropEntry(ix, 6); }, "H9999",
         "PERSDAT.NTX ist beschädigt: der Index ist beschädigt: er hat 11 Schlüssel für 12 Sätze"},
        {"customer 6 under customer 5's number", [](const std::string& ix) { testsupport::fileEntryUnder(ix, 6, 5); },
         "H0500", "Die Kundennummer 6 steht in PERSDAT.DBF, der Index PERSDAT.NTX findet sie nicht"},
    };
    drive([&] {
        for (int nr = 1; nr <= 12; ++nr) {
            user.dialog("H0500").type("persnrsuch", std::to_string(nr)).press("OK");
            user.dialog("H0501").type("KURZNAME", "KUNDE" + std::to_string(nr)).type("ADR1", "Kunde " + std::to_string(nr))
                .press("OK");
            user.dialog("H0503").type("antwort", nr < 12 ? "J" : "N").key(ui::key::Enter);
        }
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    });
    ASSERT_EQ(rows("PERSDAT").size(), 12u);
    const std::string index = os::native(folderOf("stpfad") + "PERSDAT.NTX");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage(index);
        user.tolerateMessages(c.helpId);
        drive([&] {
            if (std::string(c.helpId) == "H0500") {
                user.dialog("H0500").type("persnrsuch", "6").press("OK");
                user.message("H0500");
                user.dialog("H0500").key(ui::key::Esc);
            }
            choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        });
        std::string told;
        for (const auto& seen : user.record())
            if (seen.helpId == c.helpId)
                for (const std::string& l : seen.lines) told += l + "\n";
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        std::vector<std::string> numbers;
        for (const auto& customer : rows("PERSDAT")) numbers.push_back(customer.at("PERSNR"));
        EXPECT_EQ(std::count(numbers.begin(), numbers.end(), "6"), 1) << "one customer 6";
        EXPECT_EQ(numbers.size(), 12u);
        // The reorganisation builds the index anew; customer 6 then opens as he is.
        drive([&] {
            user.dialog("H3000").type("antwort", "J").type("santwort", "N").press("OK");
            user.window();
            user.dialog("H3005").press("OK");
            user.message("H3002");
            choose({"~Dienstprogramme", "~Reorganistaion Dateien"});
            user.dialog("H0500").type("persnrsuch", "6").press("OK");
            user.dialog("H0501").check([](ui::Dialog& d) {
                EXPECT_EQ(xb::rtrim(ui::headless::findItem(d, "KURZNAME")->buffer), "KUNDE6");
            }).press("Abbruch");
            choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        });
    }
}

// Jobs 10000 to 10011 of customer 1 entered; then VORDAT.NTX loses job 10004's entry,
// or holds it under job 10003's number. Job 10004 typed in "Korrektur/Erfassung
// Auftragsstamm" never becomes a second job 10004 (which would take over the first one's
// documents by their number): the index is named as damaged.
TEST_F(MastersRoad, AJobTheIndexLacksIsNeverEnteredASecondTime) {
    const struct {
        const char* what;
        std::function<void(const std::string& index)> damage;
        const char* helpId;  // the message that names the damage
        const char* told;
        const char* logged;  // the action ended on the damaged file: its entry in the error log
    } cases[] = {
        {"job 10004's entry missing", [](const std::string& ix) { testsupport::dropEntry(ix, 5); }, "H9999",
         "VORDAT.NTX ist beschädigt: der Index ist beschädigt: er hat 11 Schlüssel für 12 Sätze",
         "VORDAT.NTX: damaged index: 11 keys for 12 records"},
        {"job 10004 under job 10003's number", [](const std::string& ix) { testsupport::fileEntryUnder(ix, 5, 4); },
         "H07-99", "Die Auftragsnummer 10004 steht in VORDAT.DBF, der Index VORDAT.NTX findet sie nicht", ""},
    };
    drive([&] {
        customerMeier(false);
        for (int job = 0; job < 12; ++job) {
            user.dialog("H0700").press("OK");
            user.dialog("H0702").type("persnrsuch", "1").press("OK");
            user.dialog("H0703").type("PROJEKT", "Projekt " + std::to_string(job)).press("OK");
            user.dialog(kEditor).key(ui::key::Esc);
            choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
        }
    });
    ASSERT_EQ(rows("VORDAT").size(), 12u);
    ASSERT_EQ(rows("VORDAT").at(4).at("VORGANG"), "10004");
    const std::string index = os::native(folderOf("stpfad") + "VORDAT.NTX");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage(index);
        user.tolerateMessages(c.helpId);
        expectLogged(c.logged);
        drive([&] {
            if (std::string(c.helpId) == "H07-99") {
                user.dialog("H0700").type("vordf", "10004").press("OK");
                user.message("H07-99");
            }
            choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
        });
        std::string told;
        for (const auto& seen : user.record())
            if (seen.helpId == c.helpId)
                for (const std::string& l : seen.lines) told += l + "\n";
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        std::vector<std::string> numbers;
        for (const auto& job : rows("VORDAT")) numbers.push_back(job.at("VORGANG"));
        EXPECT_EQ(std::count(numbers.begin(), numbers.end(), "10004"), 1) << "one job 10004";
        EXPECT_EQ(numbers.size(), 12u);
        // The reorganisation builds the index anew.
        drive([&] {
            user.dialog("H3000").type("antwort", "J").type("santwort", "N").press("OK");
            user.window();
            user.dialog("H3005").press("OK");
            user.message("H3002");
            choose({"~Dienstprogramme", "~Reorganistaion Dateien"});
        });
    }
}

// "Löschungen Auftragsstammdaten" 10008 to 10011 over sixteen jobs, job 10009 deleted
// before, jobs 10005 and 10010 given each other's numbers by a writer past the index
// (the count kept, in the middle where the shared open's look does not meet it): after
// 10008 the walk lands on the entry of 10010, which holds job 10005's record. That job,
// outside the range, is never taken for one inside it: the index is named as damaged
// and the deletion ends there, no other job asked about or deleted.
TEST_F(MastersRoad, ARangeDeletionTouchesNoJobOutsideItsRange) {
    const auto deletion = [this](const char* from, const char* to, const std::vector<const char*>& answers) {
        user.dialog("H0725").type("vordf1", from).type("vordf2", to).press("OK");
        for (const char* a : answers) user.dialog("H0723").type("antwort", a).key(ui::key::Enter);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Löschungen Auftragsstammdaten"});
    };
    drive([&] {
        customerMeier(false);
        for (int job = 0; job < 16; ++job) {
            user.dialog("H0700").press("OK");
            user.dialog("H0702").type("persnrsuch", "1").press("OK");
            user.dialog("H0703").type("PROJEKT", "Projekt " + std::to_string(job)).press("OK");
            user.dialog(kEditor).key(ui::key::Esc);
            choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
        }
        deletion("10009", "10009", {"J"});
    });
    const auto numbers = [this] {
        std::vector<std::string> out;
        for (const auto& job : rows("VORDAT")) out.push_back(job.at("VORGANG"));
        return out;
    };
    ASSERT_EQ(numbers(), (std::vector<std::string>{"10000", "10001", "10002", "10003", "10004", "10005", "10006",
                                                    "10007", "10008", "10010", "10011", "10012", "10013", "10014",
                                                    "10015"}));
    const std::string table = os::native(folderOf("stpfad") + "VORDAT.DBF");
    testsupport::rewriteWithoutIndex(table, 6, "VORGANG", xb::Value(10010.0, 0));
    testsupport::rewriteWithoutIndex(table, 10, "VORGANG", xb::Value(10005.0, 0));
    user.tolerateMessages("H9999");
    expectLogged("VORDAT.NTX: damaged index: the key of record 10 is not the one the index holds for it");
    drive([&] { deletion("10008", "10011", {"J"}); });
    std::string told;
    for (const auto& seen : user.record())
        if (seen.helpId == "H9999")
            for (const std::string& l : seen.lines) told += l + "\n";
    EXPECT_NE(told.find("VORDAT.NTX ist beschädigt"), std::string::npos) << told;
    EXPECT_EQ(numbers(), (std::vector<std::string>{"10000", "10001", "10002", "10003", "10004", "10010", "10006",
                                                    "10007", "10005", "10011", "10012", "10013", "10014", "10015"}))
        << "job 10008 deleted, no other";
}

}  // namespace
}  // namespace veq
