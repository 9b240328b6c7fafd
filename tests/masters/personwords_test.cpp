// The word files of customers and suppliers, the full-text scan over them and the
// search dialog of the lists' F12.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "dbf/workspace.h"
#include "masters/personwords.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/network.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

// Checks how customers and suppliers are written to fixed-width word files, how those files are
// scanned for one or two terms, and how the search dialog reports the outcome. Each test works on
// tables in a temporary installation; pschreibe turns a table into its file, and pvolltext scans
// the file and leaves the hits in the PTEMP work area. The scan writes a missing file itself, so a
// test that wants other customers must replace the table before its first scan.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

class PersonWords : public ::testing::Test {
protected:
    test::Installation inst;
    fs::path stamm = inst.folder("STAMM");
    fs::path liste = inst.folder("LISTE");
    ui::headless::Script script;
    dbf::Workspace& ws = dbf::workspace();

    // Leaves customers 1 and 3 in use and marks customer 2 as deleted, so the tests can tell that
    // deleted records stay out. The function returns void because ASSERT_TRUE needs that.
    void SetUp() override {
        g<Folders>().stpfad = inst.driveFolder("STAMM");
        g<Folders>().alpfad = inst.driveFolder("LISTE");
        g<Network>().netdf = 1;
        test::makeCatalogueTable(stamm, "PERSDAT",
                                 {{{"PERSNR", xb::Value("00001")},
                                   {"KURZNAME", xb::Value("müller")},
                                   {"NAME", xb::Value("Müller Haustechnik und Sanitär GmbH Nord-West")},
                                   {"VORNAME", xb::Value("Jörg")},
                                   {"ADR3", xb::Value("Hauptstr. 5")},
                                   {"PLZ", xb::Value("10115")},
                                   {"ORT", xb::Value("Berlin")},
                                   {"TEILORT", xb::Value("Mitte")}},
                                  {{"PERSNR", xb::Value("00002")}, {"KURZNAME", xb::Value("GELÖSCHT")}},
                                  {{"PERSNR", xb::Value("00003")},
                                   {"KURZNAME", xb::Value("Schulz")},
                                   {"NAME", xb::Value("Schulz")},
                                   {"ADR3", xb::Value("Weg 1")},
                                   {"PLZ", xb::Value("80331")},
                                   {"ORT", xb::Value("München")}}});
        test::makeCatalogueTable(stamm, "LIEFDAT",
                                 {{{"PERSNR", xb::Value("00007")},
                                   {"KURZNAME", xb::Value("Elmo")},
                                   {"NAME", xb::Value("Elektro Elmo")},
                                   {"ADR3", xb::Value("Ring 2")},
                                   {"PLZ", xb::Value("50667")},
                                   {"ORT", xb::Value("Köln")}}});
        // The deletion mark is set on the finished table: go to record 2, lock it, delete, unlock.
        // The area is closed again so that the code under test starts without it open.
        dbf::WorkArea& pers = ws.select(area::PERSDAT);
        pers.open((stamm / "persdat.dbf").string(), "PERSDAT");
        pers.goTo(2);
        ASSERT_TRUE(pers.lockRecord());
        pers.deleteRecord();
        pers.unlock();
        pers.close();
    }
    // Reads in binary mode so that no byte is translated on the way, since the result is compared
    // byte for byte.
    std::string file(const char* name) {
        std::ifstream in(stamm / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The numbers PTEMP holds after a scan, in its order.
    std::string found(const std::string& kind, const std::string& t1, const std::string& t2 = {}) {
        // Terms are padded to 30 characters, so an omitted second term arrives as 30 blanks and
        // sets no condition.
        pvolltext(kind, xb::padr(t1, 30), xb::padr(t2, 30));
        dbf::WorkArea& r = ws.area(area::PTEMP);
        std::string all;
        // Each number is followed by a semicolon, so two hits read "00001;00003;" and no hit gives
        // an empty string.
        for (r.goTop(); !r.eof(); r.skip()) all += xb::rtrim(r.fieldGet("PERSNR").text()) + ";";
        return all;
    }
};

TEST_F(PersonWords, TheWordFilesAreWrittenByteForByte) {
    ASSERT_TRUE(pschreibe("K"));
    ASSERT_TRUE(pschreibe("L"));
    // A record is 183 bytes with no separator after it: number 5, short name 15, name 30, first
    // name 20, street 35, postcode 8, town 35, district 35. "MÜLLER" is 6 characters, hence 9
    // blanks. Text is in capitals and in the DOS code page, where 9A is Ü, 99 is Ö and 8E is Ä. A
    // hex escape runs on over any following hex digit, so the letter after it must not be one of A
    // to F.
    const std::string customers =
        "00001" "M\x9ALLER" + blanks(9) + "M\x9ALLER HAUSTECHNIK UND SANIT\x8ER" + "J\x99RG" + blanks(16) +
        "HAUPTSTR. 5" + blanks(24) + "10115" + blanks(3) + "BERLIN" + blanks(29) + "MITTE" + blanks(30) +
        "00003" "SCHULZ" + blanks(9) + "SCHULZ" + blanks(24) + blanks(20) + "WEG 1" + blanks(30) + "80331" + blanks(3) +
        "M\x9ANCHEN" + blanks(28) + blanks(35);
    const std::string suppliers = "00007" "ELMO" + blanks(11) + "ELEKTRO ELMO" + blanks(18) + blanks(20) + "RING 2" +
                                  blanks(29) + "50667" + blanks(3) + "K\x99LN" + blanks(31) + blanks(35);
    EXPECT_EQ(file("persvoll.txt"), customers);
    EXPECT_EQ(file("liefvoll.txt"), suppliers);
    ASSERT_TRUE(pschreibe("K"));
    EXPECT_EQ(file("persvoll.txt"), customers);  // a second run replaces, never appends
}

TEST_F(PersonWords, TheScanFindsTermsInTheRecordOnly) {
    // Two terms must both occur in one record: "haustechnik" is in customer 1 and "münchen" in
    // customer 3, so together they find nothing. The name of customer 1 fills its 30 characters
    // exactly up to "SANITÄR", so "JÖRG" follows without a blank and "sanitärjörg" matches across
    // the two fields. "0" finds both remaining customers.
    struct Case {
        const char* kind;
        const char* t1;
        const char* t2;
        const char* want;
    } cases[] = {
        {"K", "  müller ", "", "00001;"},
        {"K", "Mueller", "", "00001;"},  // spelled without umlauts, as the article search finds it
        {"K", "MUENCHEN", "", "00003;"},
        {"K", "sanitaerjoerg", "", "00001;"},
        {"K", "HAUSTECHNIK", "berlin", "00001;"},
        {"K", "haustechnik", "münchen", ""},
        {"K", "gmbh", "", ""},              // past the 30 characters of the name
        {"K", "sanitärjörg", "", "00001;"},  // across two fields
        {"K", "gelöscht", "", ""},
        {"K", "0", "", "00001;00003;"},
        {"L", "müller", "", ""},
        {"L", "köln", "", "00007;"},
    };
    for (const Case& c : cases) EXPECT_EQ(found(c.kind, c.t1, c.t2), c.want) << c.kind << " " << c.t1 << "/" << c.t2;
    EXPECT_EQ(ws.selected(), area::PTEMP);  // holding hits
    EXPECT_TRUE(fs::exists(stamm / "liefvoll.txt"));  // the missing supplier file was written first
}

// The spellings users type for a name with an umlaut: without it and without its e too,
// whether the name is stored with the umlaut or written out.
TEST_F(PersonWords, ANameIsFoundTypedWithoutItsUmlautOrItsE) {
    // The name goes into both KURZNAME and NAME, so a customer can match twice but must be listed
    // once.
    auto person = [](const char* nr, const char* name, const char* vorname, const char* street) {
        return test::Row{{"PERSNR", xb::Value(nr)}, {"KURZNAME", xb::Value(name)}, {"NAME", xb::Value(name)},
                         {"VORNAME", xb::Value(vorname)}, {"ADR3", xb::Value(street)}};
    };
    test::makeCatalogueTable(stamm, "PERSDAT",
                             {person("00010", "Müller", "Jürgen", "Lindenstraße 4"),
                              person("00011", "Mueller", "Anna", "Ring 1"),
                              person("00012", "Schäfer", "Paul", "Feuerwehrstrasse 2"),
                              person("00013", "Schaefer", "Eva", "Weg 3"),
                              person("00014", "Muller", "Jean", "Rue 5")});
    // "muller" must reach Müller, Mueller and Muller alike. "Feuerwehrstrasse" contains a "ue"
    // that is no umlaut and must still be found; as second term it narrows "schafer" from
    // customers 12 and 13 to 12. "lindenstrasse" finds the street stored with ß.
    struct Case {
        const char* t1;
        const char* t2;
        const char* want;
    } cases[] = {
        {"muller", "", "00010;00011;00014;"},
        {"Muller", "", "00010;00011;00014;"},
        {"SCHAFER", "", "00012;00013;"},
        {"schafer", "feuerwehrstrasse", "00012;"},
        {"jurgen", "", "00010;"},
        {"muller", "lindenstrasse", "00010;"},
    };
    for (const Case& c : cases) EXPECT_EQ(found("K", c.t1, c.t2), c.want) << c.t1 << "/" << c.t2;
}

TEST_F(PersonWords, TheLimitKeepsTheFirstHitsAndCountsTheRest) {
    std::vector<test::Row> rows;
    // The numbers are padded with zeros to five digits, 00001 to 05100, and all rows share one
    // short name so that every one is a hit.
    for (int n = 1; n <= 5100; ++n)
        rows.push_back({{"PERSNR", xb::Value(xb::padl(std::to_string(n), 5, '0'))}, {"KURZNAME", xb::Value("MEIER")}});
    test::makeCatalogueTable(stamm, "PERSDAT", rows);
    // The return value counts all hits, while PTEMP stops at 4999 records; here 101 hits are
    // counted but not stored.
    EXPECT_EQ(pvolltext("K", xb::padr("meier", 30), blanks(30)), 5100u);
    EXPECT_EQ(ws.area(area::PTEMP).recCount(), 4999u);
}

TEST_F(PersonWords, TheSearchDialogPicksAHitOrSaysThereIsNone) {
    // With only the second term filled in, the search does not start and the same dialog comes up
    // again, which is why it is queued twice.
    script.dialog("Eingabe des/der Suchbegriffe").type("suche2", "berlin").key(ui::key::Enter);
    script.dialog("Eingabe des/der Suchbegriffe").type("suche1", "müller").focus("suche2").key(ui::key::Enter);
    // The check runs while the dialog is open and reads the number of hits from its displayed
    // text.
    script.dialog("H0004").check([](ui::Dialog& d) {
        EXPECT_NE(d.dump().find("Anzahl der Sätze:      1"), std::string::npos);
    }).key(ui::key::Enter);
    // pvollsuch returns true in all three outcomes played here, so the return value does not tell
    // a hit from a miss. After a hit esca is false and PTEMP is selected, standing on the hit.
    EXPECT_TRUE(pvollsuch("K"));
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(ws.selected(), area::PTEMP);
    EXPECT_EQ(ws.current().fieldGet("PERSNR").text(), "00001");

    // Without a hit H0003 is shown, esca becomes true and the customer table is selected instead
    // of PTEMP.
    script.dialog("Eingabe des/der Suchbegriffe").type("suche1", "niemand").focus("suche2").key(ui::key::Enter);
    script.message("H0003");
    EXPECT_TRUE(pvollsuch("K"));
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(ws.selected(), area::PERSDAT);

    // Esc in the dialog leaves esca false, unlike a search that finds nothing.
    script.dialog("Eingabe des/der Suchbegriffe").key(ui::key::Esc);
    EXPECT_TRUE(pvollsuch("L"));
    EXPECT_FALSE(g<DialogState>().esca);
    script.verify();
}

}  // namespace
}  // namespace veq
