/*
 * Runs uebergabe(), which hands addresses to an office program, and checks the table, the text
 * copies, the copied template and the recorded program start. The mode letter chooses the
 * addresses: "E" the current record, "M" a sorted selection, "S" the area in its order and filter,
 * "A" the table already there. The fixture sets up folders, session and three addresses; a derived
 * one takes 1500 to count syncs and to kill the process at its writes. Expected texts are built as
 * bytes of a code page, because raw() reads fields as stored.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/uebergabe.h"
#include "dbf/filelock.h"
#include "os/syncs.h"
#include "os/launcher.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/session.h"
#include "support/killpoints.h"
#include "support/seekpass.h"
#include "utility_support.h"
#include "xb/codepage.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

// These letters have different bytes in the two code pages, for example ä is 84 hex in 850 and E4
// in 1252, so a missed or repeated conversion shows in a comparison.
const std::string kLetters = "äöüÄÖÜß";

std::string cp850(const std::string& s) { return xb::fromUtf8(s, xb::CodePage::CP850); }
std::string cp1252(const std::string& s) { return xb::fromUtf8(s, xb::CodePage::CP1252); }
// Fills up to the width of a field. The text must already be converted, so that an umlaut counts
// as one byte, and must not be longer than the width, as the subtraction is unsigned.
std::string pad(const std::string& bytes, std::size_t width) { return bytes + std::string(width - bytes.size(), ' '); }

const dbf::Structure kAddress = {
    {"PERSNR", 'C', 5, 0},   {"ANREDE", 'C', 10, 0},  {"KURZNAME", 'C', 15, 0}, {"NAME", 'C', 20, 0},
    {"ADR1", 'C', 20, 0},    {"ADR2", 'C', 20, 0},    {"ADR3", 'C', 20, 0},     {"ADR4", 'C', 20, 0},
    {"ADR5", 'C', 20, 0},    {"PLZ", 'C', 5, 0},      {"ORT", 'C', 20, 0},      {"TEILORT", 'C', 15, 0},
    {"TELEFON", 'C', 15, 0}, {"FUNKTEL", 'C', 15, 0}, {"FAX", 'C', 15, 0},      {"IKZ", 'C', 3, 0},
    {"SERIEN", 'C', 1, 0},   {"UMSATZ", 'N', 10, 2},
};

// The values stand in the order of kAddress, one for each of its fields, so a field added there
// needs its value here in the same place. The parameters are the fields by which the tests select,
// sort and tell records apart.
std::vector<xb::Value> address(const char* nr, const char* kurz, const std::string& adr1, const char* plz,
                               const char* serien) {
    return {xb::Value(nr),           xb::Value("Herr"),  xb::Value(kurz),        xb::Value("Bäcker " + kLetters),
            xb::Value(adr1),         xb::Value("ÄÖÜ"),   xb::Value("Straße 1"),  xb::Value("büro@x.de"),
            xb::Value("ö"),          xb::Value(plz),     xb::Value("München"),   xb::Value("Süd"),
            xb::Value("0711"),       xb::Value(""),      xb::Value(""),          xb::Value("D"),
            xb::Value(serien),       xb::Value(1234.5, 2)};
}

class Uebergabe : public ::testing::Test {
protected:
    test::Installation inst;
    dbf::Workspace& ws = dbf::workspace();
    // Takes the place of the real program start and records the calls, which expectStarted()
    // reads.
    os::ScopedRecordingLauncher launcher;
    ui::headless::Script script;
    fs::path stamm = inst.folder("STAMM");
    fs::path local = inst.folder("LOCAL");
    fs::path vorlagen = inst.folder("VEQ/VORLAGEN");
    fs::path office = inst.folder("VEQ/OFFICE");
    // Named with its namespace because the fixture has the same name and would hide the type here.
    veq::Uebergabe v;

    void SetUp() override {
        g<Folders>().localpfad = "\\LOCAL\\";
        g<Folders>().vorlagenpfad = "\\VEQ\\VORLAGEN\\";
        g<Session>().officepfad = "\\VEQ\\OFFICE\\";
        g<Session>().progtyp = "O1";
        // The quotes and outer blanks are part of the setting, and the path has a blank inside.
        // The call expected in expectStarted() has neither quotes nor outer blanks but keeps the
        // inner one.
        g<Session>().progpfad = " \"/opt/office suite/bin/office\" ";
        g<Session>().progendung = ".odt";
        g<Session>().progansi = "J";
        // Date, kind and customer number make the name of the copy: "K", 123 and 5 March 2024 give
        // K123-20240305.odt.
        g<Session>().arbdatum = xb::Date::fromYmd(2024, 3, 5);
        g<Session>().faktart = "K";
        g<Session>().persnrdf = 123;
        v.endung = ".odt";
        std::ofstream(vorlagen / "brief.odt") << "VORLAGE";
        // The records are stored as 3, 1, 2 while the index runs 1, 2, 3, so a result in record
        // order can be told from one in index order.
        test::makeTable(stamm / "persdat.dbf", kAddress,
                        {address("3", "ZETA", "Zeile " + kLetters, "70173", "J"),
                         address("1", "ALPHA", "Öl & Söhne", "80331", "N"),
                         address("2", "BETA", "Übel", "70173", "J")},
                        {{"persdat.ntx", "val(persnr)"}});
        dbf::WorkArea& p = ws.select(area::PERSDAT);
        p.open((stamm / "persdat.dbf").string(), "PERSDAT");
        p.addIndex((stamm / "persdat.ntx").string());
        // Leaves the area on customer 1, ALPHA. Tests that don't seek hand over this address.
        p.goTop();
    }

    // The stored bytes of a field in every record of a table.
    std::vector<std::string> raw(const fs::path& file, const char* field) {
        // Reads the table below the work area, so no code page conversion hides the stored bytes.
        // Records are taken by number and none is skipped, deleted ones included.
        auto t = dbf::Table::tryOpen(file.string(), dbf::OpenMode::ReadOnly);
        std::vector<std::string> out;
        std::vector<char> rec(static_cast<std::size_t>(t->recordLength()));
        for (std::uint32_t r = 1; r <= t->recCount(); ++r) {
            t->readRecord(r, rec.data());
            // The field is copied into a string of its own, since the next round reads into the
            // same buffer.
            out.emplace_back(t->rawField(rec.data(), t->fieldIndex(field)));
        }
        return out;
    }
    // Expects the template's content under the new name and exactly one program start, with the
    // copy as its sole argument. After an earlier start in the same test the launcher has to be
    // cleared first.
    void expectStarted(const std::string& copyName) {
        const fs::path copy = office / copyName;
        EXPECT_EQ(testsupport::readFile(copy), "VORLAGE");
        ASSERT_EQ(launcher->calls().size(), 1u);
        EXPECT_EQ(launcher->calls()[0],
                  (os::RecordingLauncher::Call{"/opt/office suite/bin/office", {copy.string()}, false}));
        EXPECT_TRUE(g<Session>().oende);
    }
};

TEST_F(Uebergabe, OneAddressConvertedInTheTableAndBothTextCopies) {
    ws.current().seek(testsupport::seekPass(), xb::Value(2, 0));
    // Two messages are awaited, both under the help id passed in: first the number of addresses,
    // then the file and the program.
    script.message("H0100");
    script.message("H0100");
    EXPECT_TRUE(uebergabe("brief", "E", "H0100", v));
    script.verify();
    const auto shown = test::messages(script);
    EXPECT_EQ(shown[0].lines, std::vector<std::string>{"1 Adresse(n) übergeben"});
    // The message shows the path with its drive letter, while the launcher receives the real path
    // of the copy.
    EXPECT_EQ(shown[1].lines, (std::vector<std::string>{"Übergabe der Datei: F:\\VEQ\\OFFICE\\K123-20240305.odt",
                                                        "in das Programm \"/opt/office suite/bin/office\""}));
    EXPECT_EQ(ws.selected(), area::PERSDAT);

    // Every character field in code page 1252, and the header says so.
    const fs::path table = local / "adresse.dbf";
    // Byte 29 of a dbf header marks the code page; 3 is the mark for Windows 1252.
    EXPECT_EQ(testsupport::readFile(table).at(29), '\x03');
    EXPECT_EQ(raw(table, "KURZNAME"), std::vector<std::string>{pad("BETA", 15)});
    EXPECT_EQ(raw(table, "ADR1"), std::vector<std::string>{pad(cp1252("Übel"), 20)});
    EXPECT_EQ(raw(table, "ADR2"), std::vector<std::string>{pad(cp1252("ÄÖÜ"), 20)});
    EXPECT_EQ(raw(table, "ADR3"), std::vector<std::string>{pad(cp1252("Straße 1"), 20)});
    EXPECT_EQ(raw(table, "ORT"), std::vector<std::string>{pad(cp1252("München"), 20)});
    EXPECT_EQ(raw(table, "NAME"), std::vector<std::string>{pad(cp1252("Bäcker " + kLetters), 20)});
    EXPECT_EQ(raw(table, "ADR4"), std::vector<std::string>{pad(cp1252("büro@x.de"), 20)});
    EXPECT_EQ(raw(table, "TEILORT"), std::vector<std::string>{pad(cp1252("Süd"), 15)});

    const std::string sdf = testsupport::readFile(local / "adresse.txt");
    // Fields stand in full width without separators: 249 bytes, then CR LF and the end mark 1A.
    // The 30 blanks are the empty FUNKTEL and FAX, 15 each, and the number is set to the right in
    // its ten places.
    const std::string expectedSdf = pad("2", 5) + pad("Herr", 10) + pad("BETA", 15) + pad(cp1252("Bäcker " + kLetters), 20) +
                                    pad(cp1252("Übel"), 20) + pad(cp1252("ÄÖÜ"), 20) + pad(cp1252("Straße 1"), 20) +
                                    pad(cp1252("büro@x.de"), 20) + pad(cp1252("ö"), 20) + "70173" +
                                    pad(cp1252("München"), 20) + pad(cp1252("Süd"), 15) + pad("0711", 15) +
                                    std::string(30, ' ') + "D  " + "J" + "   1234.50" + "\r\n\x1A";
    EXPECT_EQ(sdf, expectedSdf);
    const std::string delimited = testsupport::readFile(local / "adresse1.txt");
    // Here texts are trimmed and quoted, an empty one leaves a pair of quotes, and the number
    // stands bare. The file has the table's name with a 1 added.
    EXPECT_EQ(delimited, "\"2\",\"Herr\",\"BETA\",\"" + cp1252("Bäcker " + kLetters) + "\",\"" + cp1252("Übel") + "\",\"" +
                             cp1252("ÄÖÜ") + "\",\"" + cp1252("Straße 1") + "\",\"" + cp1252("büro@x.de") + "\",\"" +
                             cp1252("ö") + "\",\"70173\",\"" + cp1252("München") + "\",\"" + cp1252("Süd") +
                             "\",\"0711\",\"\",\"\",\"D\",\"J\",1234.50\r\n\x1A");

    expectStarted("K123-20240305.odt");
    // The caller's settings come back with the ending they went in with.
    EXPECT_EQ(v.endung, ".odt");
    EXPECT_EQ(g<Session>().ansi, "J");
}

TEST_F(Uebergabe, WithoutConversionEverythingStaysInCodePage850) {
    // Neither the office program nor the caller asks for a conversion now, so table and text copy
    // keep the bytes of code page 850.
    g<Session>().progansi = "N";
    ws.current().seek(testsupport::seekPass(), xb::Value(3, 0));
    script.message("H0100");
    script.message("H0100");
    uebergabe("brief", "E", "H0100", v);
    EXPECT_EQ(raw(local / "adresse.dbf", "ADR1"), std::vector<std::string>{pad(cp850("Zeile " + kLetters), 20)});
    EXPECT_NE(testsupport::readFile(local / "adresse.txt").find(pad(cp850("Zeile " + kLetters), 20)), std::string::npos);
    EXPECT_EQ(g<Session>().ansi, "N");
}

TEST_F(Uebergabe, TheCallersConversionHoldsWhateverTheOfficeProgramSays) {
    g<Session>().progansi = "N";
    // The caller's switch is enough by itself to convert, though the office program says "N".
    g<Session>().ansi = "J";
    ws.current().seek(testsupport::seekPass(), xb::Value(3, 0));
    script.message("H0100");
    script.message("H0100");
    uebergabe("brief", "E", "H0100", v);
    EXPECT_EQ(raw(local / "adresse.dbf", "ADR1"), std::vector<std::string>{pad(cp1252("Zeile " + kLetters), 20)});
    EXPECT_EQ(g<Session>().ansi, "N") << "after the hand-over the office program's switch stands again";
}

TEST_F(Uebergabe, TheTableWrittenIsTheOneConverted) {
    // The name is trimmed and used for the table and both text copies: kunde7.dbf, kunde7.txt and
    // kunde71.txt.
    v.dokdatei = " kunde7 ";
    std::ofstream(local / "adresse.dbf") << "not a table";  // an older file of the default name stays alone
    ws.current().seek(testsupport::seekPass(), xb::Value(2, 0));
    script.message("H0100");
    script.message("H0100");
    uebergabe("brief", "E", "H0100", v);
    EXPECT_EQ(raw(local / "kunde7.dbf", "ADR1"), std::vector<std::string>{pad(cp1252("Übel"), 20)});
    EXPECT_NE(testsupport::readFile(local / "kunde7.txt").find(pad(cp1252("Übel"), 20)), std::string::npos);
    EXPECT_NE(testsupport::readFile(local / "kunde71.txt").find("\"" + cp1252("Übel") + "\""), std::string::npos);
    EXPECT_EQ(testsupport::readFile(local / "adresse.dbf"), "not a table");
}

TEST_F(Uebergabe, ModeEAtTheEndHandsNoOtherRecordOver) {
    // At the end the area stands on no address (its number not on file): the job's
    // number, which customer 1 carries too, takes no record in its place.
    dbf::WorkArea& p = ws.current();
    // Skipping past the last record puts the area at its end, where no address is current.
    p.goBottom();
    p.skip();
    g<Session>().nummerdf = 1;
    script.message("H0100");
    uebergabe("brief", "E", "H0100", v);
    EXPECT_EQ(test::messages(script).back().lines, std::vector<std::string>{"Keine Adressensätze in der Adressdatenbank"});
    EXPECT_TRUE(launcher->calls().empty());
    // The hand-over stops before it makes a table, so no empty list is left behind.
    EXPECT_FALSE(std::filesystem::exists(local / "adresse.dbf"));
}

TEST_F(Uebergabe, SerialLetterSortedByPostcodeAndShortName) {
    // A table from an earlier hand-over is already there, with fewer fields and another order of
    // them. Its row ALT must not turn up in the new list.
    test::makeTable(local / "adresse.dbf",
                    {{"PERSNR", 'C', 5, 0}, {"KURZNAME", 'C', 15, 0}, {"ADR1", 'C', 20, 0}, {"PLZ", 'C', 5, 0},
                     {"ORT", 'C', 20, 0}, {"IKZ", 'C', 3, 0}, {"NOTIZ", 'C', 10, 0}},
                    {{xb::Value("9"), xb::Value("ALT"), xb::Value("alt"), xb::Value("1"), xb::Value(""), xb::Value(""),
                      xb::Value("")}});
    // "J" takes the addresses marked in SERIEN, which are 3 and 2. Both have postcode 70173, so
    // the short name decides and BETA comes before ZETA, against their record order.
    v.skunden = "J";
    script.message("H0200");
    script.message("H0200");
    EXPECT_TRUE(uebergabe("brief", "M", "H0200", v));
    EXPECT_EQ(raw(local / "adresse.dbf", "KURZNAME"), (std::vector<std::string>{pad("BETA", 15), pad("ZETA", 15)}));
    EXPECT_EQ(raw(local / "adresse.dbf", "ADR1"),
              (std::vector<std::string>{pad(cp1252("Übel"), 20), pad(cp1252("Zeile " + kLetters), 20)}));
    EXPECT_EQ(raw(local / "adresse.dbf", "IKZ"), (std::vector<std::string>{"D  ", "D  "}));
    // The sorted copy and its index stay in the local folder beside the hand-over table.
    EXPECT_TRUE(fs::exists(local / "adresse0.dbf"));
    EXPECT_TRUE(fs::exists(local / "adresse0.ntx"));
    EXPECT_EQ(test::messages(script)[0].lines, std::vector<std::string>{"2 Adresse(n) übergeben"});
    expectStarted("K123-20240305.odt");

    // With "N" the unmarked ALPHA is taken as well and comes last, as its postcode 80331 is the
    // highest.
    v.skunden = "N";
    launcher->clear();
    script.message("H0200");
    script.message("H0200");
    uebergabe("brief", "M", "H0200", v);
    EXPECT_EQ(raw(local / "adresse.dbf", "KURZNAME"),
              (std::vector<std::string>{pad("BETA", 15), pad("ZETA", 15), pad("ALPHA", 15)}));
}

// A serial letter of many addresses: the hand-over table is filled as one change, and
// the conversion writes it as one more, so its syncs are those of a few addresses; a
// process killed while it is filled leaves it empty or whole, never half a list for the
// office program.
class UebergabeVieler : public Uebergabe {
protected:
    // Enough for three batches: the test of the syncs allows 1500 / 500 = 3 more than for a short
    // list.
    static constexpr int kAddresses = 1500;
    void SetUp() override {
        Uebergabe::SetUp();
        addresses(kAddresses);
    }
    // Replaces the three addresses by n marked ones. The area is closed before its files are
    // written anew and then opened again with its index; the hand-over table goes back to one old
    // row.
    void addresses(int n) {
        std::vector<std::vector<xb::Value>> rows;
        for (int i = 0; i < n; ++i) {
            const std::string nr = std::to_string(i + 1);
            rows.push_back(address(nr.c_str(), ("K" + nr).c_str(), "Zeile " + kLetters, "70173", "J"));
        }
        dbf::WorkArea& p = ws.select(area::PERSDAT);
        p.close();
        test::makeTable(stamm / "persdat.dbf", kAddress, rows, {{"persdat.ntx", "val(persnr)"}});
        p.open((stamm / "persdat.dbf").string(), "PERSDAT");
        p.addIndex((stamm / "persdat.ntx").string());
        p.goTop();
        test::makeTable(local / "adresse.dbf", kAddress, {address("9", "ALT", "alt", "1", "J")});
    }
    // Brings its own script, so that it can be repeated and also be run as the step that gets
    // killed.
    void handOver() {
        ui::headless::Script s;
        s.message("H0200");
        s.message("H0200");
        uebergabe("brief", "M", "H0200", v);
    }
    std::uint64_t syncsOfAHandOver() {
        const std::uint64_t before = os::syncCount();
        handOver();
        return os::syncCount() - before;
    }
};

// The hand-over's own files (the sorted copy, the emptied table, the conversion) cost the
// same syncs for any number of addresses; the addresses add those of a batch at most.
TEST_F(UebergabeVieler, ManyAddressesCostTheSyncsOfABatch) {
    const std::uint64_t many = syncsOfAHandOver();
    // Read before addresses(3) builds the hand-over table anew. The last row shows that the list
    // was filled and converted to its end.
    const auto names = raw(local / "adresse.dbf", "ADR1");
    ASSERT_EQ(names.size(), std::size_t(kAddresses));
    EXPECT_EQ(names.back(), pad(cp1252("Zeile " + kLetters), 20));
    addresses(3);
    const std::uint64_t few = syncsOfAHandOver();
    EXPECT_LE(many, few + kAddresses / 500) << kAddresses << " addresses against 3";
}

TEST_F(UebergabeVieler, AKillWhileItIsFilledLeavesTheTableEmptyOrWhole) {
    const int all = testsupport::writesOf([&] { handOver(); });
    // Without any write the loop below would check nothing and still pass.
    ASSERT_GT(all, 0);
    for (int killedAt = 1; killedAt <= all; ++killedAt) {
        // Each round starts with the one old row, whatever the kill before it left in the table.
        test::makeTable(local / "adresse.dbf", kAddress, {address("9", "ALT", "alt", "1", "J")});
        EXPECT_TRUE(testsupport::endedAtWrite(killedAt, [&] { handOver(); }))
            << "the hand-over ended before write " << killedAt;
        // The next opener takes back what the killed change left.
        {
            // The inner block closes this workspace, and with it the exclusive opening, before
            // raw() reads the file.
            dbf::Workspace own;
            dbf::WorkArea& a = own.area(1);
            ASSERT_TRUE(a.open((local / "adresse.dbf").string(), "ADRESSE", dbf::OpenMode::Exclusive));
        }
        const std::size_t n = raw(local / "adresse.dbf", "ADR1").size();
        // One record is the old row not yet removed, none is the emptied table, and 1500 is the
        // full list. A number in between would be a part of a list.
        EXPECT_TRUE(n <= 1 || n == std::size_t(kAddresses)) << "killed at write " << killedAt << ": " << n << " addresses";
    }
}

TEST_F(Uebergabe, WholeTableInItsOrderAndFilter) {
    v.dokdatei = "anders";  // mode "S" always writes adresse.dbf
    // The index gives 1, 2, 3 and the filter drops 1, so BETA comes before ZETA. Record order
    // would give ZETA first.
    ws.current().setFilter("serien = 'J'");
    script.message("H0300");
    script.message("H0300");
    uebergabe("brief", "S", "H0300", v);
    EXPECT_EQ(raw(local / "adresse.dbf", "KURZNAME"), (std::vector<std::string>{pad("BETA", 15), pad("ZETA", 15)}));
    EXPECT_EQ(raw(local / "adresse.dbf", "ORT"), (std::vector<std::string>(2, pad(cp1252("München"), 20))));
    EXPECT_EQ(raw(local / "adresse.dbf", "NAME")[0], pad(cp1252("Bäcker " + kLetters), 20));
    // This mode writes the table alone, without the text copies of mode "E", and the copy's name
    // begins with "Serien" in place of kind and customer number.
    EXPECT_FALSE(fs::exists(local / "adresse.txt"));
    expectStarted("Serien-20240305.odt");
}

TEST_F(Uebergabe, ModeAUsesTheTableAsItIs) {
    // Nothing is taken from PERSDAT: the two rows made here are counted and converted where they
    // stand.
    test::makeTable(local / "adresse.dbf", {{"ADR1", 'C', 10, 0}, {"ORT", 'C', 10, 0}, {"NAME", 'C', 10, 0}},
                    {{xb::Value("Ärger"), xb::Value("Köln"), xb::Value("Ärger")}, {xb::Value("x"), xb::Value("y"), xb::Value("z")}});
    script.message("H0400");
    script.message("H0400");
    uebergabe("brief", "A", "H0400", v);
    EXPECT_EQ(test::messages(script)[0].lines, std::vector<std::string>{"2 Adresse(n) übergeben"});
    EXPECT_EQ(raw(local / "adresse.dbf", "ADR1")[0], pad(cp1252("Ärger"), 10));
    EXPECT_EQ(raw(local / "adresse.dbf", "NAME")[0], pad(cp1252("Ärger"), 10));
    expectStarted("Serien-20240305.odt");

    // A second conversion changes nothing more: the table's mark says it is converted.
    ASSERT_TRUE(ansiasci({g<Folders>().localpfad, "adresse", false}));
    // A second pass would garble the text: Ä is now C4 hex, which is another character in code
    // page 850.
    EXPECT_EQ(raw(local / "adresse.dbf", "ADR1")[0], pad(cp1252("Ärger"), 10));
    EXPECT_EQ(raw(local / "adresse.dbf", "ORT")[0], pad(cp1252("Köln"), 10));
}

TEST_F(Uebergabe, WithoutOfficeEntryTheTableIsWrittenAndNothingStarted) {
    // There is no office entry of type "O1" now, so a message under its own help id replaces both
    // messages of the caller.
    g<Session>().progtyp = "OO";
    script.message("H9012");
    uebergabe("brief", "E", "H0100", v);
    script.verify();
    EXPECT_EQ(test::messages(script)[0].lines,
              std::vector<std::string>{"Im Programmeditor wurde kein Office-Satz mit O1 eingetragen"});
    EXPECT_EQ(script.record()[0].box.wait, g<Messages>().wz + 2);
    // The address is handed over in code page 850 although progansi is "J": that switch has no
    // effect without the office entry.
    EXPECT_EQ(raw(local / "adresse.dbf", "ADR1"), std::vector<std::string>{pad(cp850("Öl & Söhne"), 20)});
    EXPECT_TRUE(fs::exists(local / "adresse.txt"));
    EXPECT_TRUE(launcher->calls().empty());
    EXPECT_FALSE(g<Session>().oende);
}

TEST_F(Uebergabe, MissingTemplateEndsWithItsMessage) {
    // One message is queued, because the missing template is reported in place of the count and
    // the program start.
    script.message("H0100");
    uebergabe("fehlt", "E", "H0100", v);
    EXPECT_EQ(test::messages(script)[0].lines,
              std::vector<std::string>{"Datei F:\\VEQ\\VORLAGEN\\fehlt.odt existiert nicht im Zielverzeichnis \\VEQ\\VORLAGEN\\"});
    // The end flag is set here although no program was started, unlike in the case without an
    // office entry.
    EXPECT_TRUE(g<Session>().oende);
    EXPECT_TRUE(launcher->calls().empty());
    EXPECT_TRUE(fs::is_empty(office));
}

TEST_F(Uebergabe, TemplateNames) {
    // Mode "A" needs a table to hand over; one row is enough, as these cases are about finding the
    // template.
    test::makeTable(local / "adresse.dbf", {{"ADR1", 'C', 10, 0}}, {{xb::Value("x")}});
    std::ofstream(vorlagen / "adresse.doc") << "VORLAGE";
    std::ofstream(vorlagen / "serie.doc") << "VORLAGE";
    std::ofstream(inst.folder("VEQ/VORL.AGEN") / "brief.odt") << "VORLAGE";
    struct Case {
        const char* folder;
        const char* name;
        const char* endung;
        bool found;
    };
    // An ending in the name wins over the one in the settings: "brief.doc" isn't found although
    // brief.odt exists. Outer blanks of a name are dropped.
    const Case cases[] = {
        {"\\VEQ\\VORLAGEN\\", "brief", ".odt", true},
        {"\\VEQ\\VORLAGEN\\", " brief.odt ", "", true},
        {"\\VEQ\\VORLAGEN\\", "          ", "", true},  // ten blanks: adresse.doc
        {"\\VEQ\\VORLAGEN\\", "serie", "    ", true},   // four blanks: ".doc"
        {"\\VEQ\\VORLAGEN\\", "", ".odt", false},       // an empty name takes no default
        {"\\VEQ\\VORLAGEN\\", "brief.doc", ".odt", false},
        {"\\VEQ\\VORL.AGEN\\", "brief", ".odt", true},  // a dot in the folder is no extension
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.name + "' in " + c.folder);
        ui::headless::Script one;
        one.message("H0100");
        // A found template brings two messages, the count and the program start; a missing one
        // brings its single message.
        if (c.found) one.message("H0100");
        // Makes the number of calls below that of this case alone.
        launcher->clear();
        g<Folders>().vorlagenpfad = c.folder;
        v.endung = c.endung;
        uebergabe(c.name, "A", "H0100", v);
        one.verify();
        EXPECT_EQ(launcher->calls().size(), c.found ? 1u : 0u);
    }
}

}  // namespace
}  // namespace veq
