// The UGL order file byte for byte as the wholesale interface lays it out, read back by
// the document's UGL reader; and a file that cannot be written.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "editor/uglueber.h"
#include "os/filetools.h"
#include "purchasing/bestell.h"
#include "purchasing/bestell1.h"
#include "purchasing/bestellvars.h"
#include "purchasing/ugl.h"
#include "purchasing_fixture.h"
#include "xb/codepage.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

// Padded to the 40 characters the head record gives the clerk, so the expected KOP lines can
// append it as it is.
const std::string kClerk = xb::padr("Petra Einkauf", 40);

// The job list of the file tests: a text line, a title around a group article of 3
// with members of 2 and 5, 2.5 pieces at 12.34 net per 100, and a line of another
// supplier.
class UglFile : public PurchasingTest {
protected:
    // Shared by the passes of a test: pass() changes the supplier and refills the record buffer,
    // while the settings from SetUp stay in force.
    BestellVars v;
    // The 100 given for BOGEN is its price unit; it comes back as the code "2" behind the price in
    // the POA record.
    void auftrag() {
    artikel("BOGEN", "AB", 100);
    dokument({
        {"TEXTZEILE", "", "Lieferung bis Freitag"},
        {"TITELANFANG", "", "Keller"},
        {"GRUPPENARTIKEL", "AB", "Verteiler", 3, 0, "G"},
        {"DOSE", "AB", "Abzweigdose", 2, 1.00, "J"},
        {"DECKEL", "AB", "Deckel", 5, 0.50, "J"},
        {"BOGEN", "AB", "Bögen ø", 2.5, 12.34, "N", " ", "1", "", 100},
        {"TITELENDE", "", "Keller"},
        {"ROHR", "CD", "Installationsrohr", 4, 3.00},
    });
    }
    void SetUp() override {
        lieferer("AB", "Alpha Großhandel", "00042", "123456789012345");
        lieferer("CD", "Delta Elektro", "7", "");
        auftrag();
        // An ASSERT, because every test here collects its records in this buffer and could not go
        // on without it.
        ASSERT_TRUE(uglPufferOeffnen());
        v.dtitel = "J";
        v.ugltext = "J";
        v.uglsach = kClerk;
        v.eka = v.bestlkz = "L";
        v.nummerdf = 10000;
        v.bestnrdf = "B00017";
    }
    // One supplier's pass as the order run makes it: head records, lines, printed.
    void pass(const std::string& lkz, const std::string& knummer, const std::string& lnummer) {
        v.lkz = lkz;
        // Records of the supplier before would otherwise stay in front of the new ones. The head
        // record is added next, ahead of the lines from bestell1, because KOP has to open the
        // file.
        uglPufferLeeren(v.ugl);
        uglSatz(uglKop({knummer, lnummer, "BE", {}, "EUR", "04.00", kClerk, g<Session>().arbdatum}));
        // The expected message is scripted before the call that raises it; done() afterwards
        // proves that it really came.
        script.message("H9001");
        EXPECT_EQ(bestell1(v).ergebnis, Listenlauf::Ergebnis::Ausgegeben) << script.transcript();
        EXPECT_TRUE(script.done()) << script.transcript();
    }
    // Returns the raw bytes, still in code page 850, so callers can compare them without any
    // conversion on the way. An empty result of uglExport means success.
    std::string export_(const std::string& name) {
        const std::string file = g<Folders>().uglpfad + name;
        EXPECT_EQ(uglExport(file, v.ugl), "");
        return datei(os::native(file));
    }
};

TEST_F(UglFile, OneSuppliersOrderByteForByte) {
    pass("AB", "123456789012345", "00042");
    const std::string file = export_("AB.ugl");
    // Quantities carry three decimals and prices two, both without a point: 3 groups with 2 boxes
    // each give 6, written 00000006000, and 12.34 becomes 00000001234. The group article and the
    // title's end get no record of their own, so the positions run from 1 to 5 without a gap. The
    // customer number of 15 digits is cut to the 10 its field holds.
    const std::string expected =
        uglZeile("KOP1234567890" "00042     " "BE" + std::string(80, ' ') + "00000000" "EUR" "04.00" + kClerk +
                 "20240508") +
        uglZeile("POT00000000010000000001" + xb::padr("Lieferung bis Freitag", 40) + std::string(80 + 18, ' ')) +
        uglZeile("POT00000000020000000002" + xb::padr("Keller", 40) + std::string(80 + 18, ' ')) +
        uglZeile("POA00000000030000000003" "DOSE           " "00000006000" + xb::padr("Abzweigdose", 80) +
                 "00000000100" " " "00000000000" "00000" "00000") +
        uglZeile("POA00000000040000000004" "DECKEL         " "00000015000" + xb::padr("Deckel", 80) +
                 "00000000050" " " "00000000000" "00000" "00000") +
        uglZeile("POA00000000050000000005" "BOGEN          " "00000002500" + xb::padr("Bögen ø", 80) +
                 "00000001234" "2" "00000000000" "00000" "00000") +
        uglZeile("END");
    // The expectation is built in UTF-8 and converted as a whole, which turns ö and ø into one
    // byte each, as the fixed columns need.
    EXPECT_EQ(file, xb::fromUtf8(expected, xb::CodePage::CP850));
    EXPECT_EQ(file.find('\x1a'), std::string::npos) << "no end-of-file byte";

    // What the document's UGL reader makes of it: the positions with their quantities
    // and the price per piece of the unit of 100.
    const UglEinlesung back = uglLesen(file, false, "AB");
    ASSERT_EQ(back.fehler, "");
    std::vector<std::pair<std::string, double>> articles;
    // Text records come back as lines too; those with a blank article or TEXTZEILE are passed
    // over, which leaves the three POA records.
    for (const UglZeile& z : back.zeilen)
        if (!xb::alltrim(z.zeile.artsch).empty() && xb::alltrim(z.zeile.artsch) != "TEXTZEILE") articles.push_back({xb::alltrim(z.zeile.artsch), z.zeile.menge});
    EXPECT_EQ(articles, (std::vector<std::pair<std::string, double>>{{"DOSE", 6}, {"DECKEL", 15}, {"BOGEN", 2.5}}));
    // 1234 is 12.34 in hundredths, and the code "2" makes it the price of 100 pieces, so one piece
    // costs 0.1234.
    EXPECT_DOUBLE_EQ(uglPreis(1234, "2").ofOne(), 0.1234);
}

TEST_F(UglFile, ASecondListHoldsOnlyItsOwnRecords) {
    pass("AB", "123456789012345", "00042");
    export_("AB.ugl");
    pass("CD", "", "7");
    const std::string file = export_("CD.ugl");
    // The text and the title go to this supplier as well, but of the articles only ROHR. The
    // numbering starts again at 1, and the empty customer number leaves ten blanks.
    const std::string expected =
        uglZeile("KOP" + std::string(10, ' ') + "7         " "BE" + std::string(80, ' ') + "00000000" "EUR" "04.00" +
                 kClerk + "20240508") +
        uglZeile("POT00000000010000000001" + xb::padr("Lieferung bis Freitag", 40) + std::string(98, ' ')) +
        uglZeile("POT00000000020000000002" + xb::padr("Keller", 40) + std::string(98, ' ')) +
        uglZeile("POA00000000030000000003" "ROHR           " "00000004000" + xb::padr("Installationsrohr", 80) +
                 "00000000300" " " "00000000000" "00000" "00000") +
        uglZeile("END");
    EXPECT_EQ(file, xb::fromUtf8(expected, xb::CodePage::CP850));
}

TEST(UglRecords, DeliveryAddressAndTextPieces) {
    EXPECT_EQ(uglAdr({"Elektro Muster GmbH", "Max Muster", "0123 456789", "Hauptstraße 1", "D", "12345", "Musterstadt"}),
              "ADR" + xb::padr("Elektro Muster GmbH", 30) + xb::padr("Max Muster", 30) + xb::padr("0123 456789", 30) +
                  xb::padr("Hauptstraße 1", 30) + "D  " "12345 " + xb::padr("Musterstadt", 30));
    // A first text whose last word reaches column 40 is broken at its last blank.
    const std::string t1 = "Aufputz-Abzweigdose mit sieben Klemmen x";  // 40 characters
    // The x taken from the first piece goes straight in front of the second text, without a blank:
    // "x" and "grau" become "xgrau".
    EXPECT_EQ(uglPot(1, t1, "grau"), "POT00000000010000000001" + xb::padr("Aufputz-Abzweigdose mit sieben Klemmen", 40) +
                                         xb::padr("xgrau", 40) + std::string(40 + 18, ' '));
    // A price unit without a code in the format is written as the price of one piece.
    EXPECT_EQ(uglPoa(1, {"A", "", "", 1, 10, 5}).substr(129, 12), "00000000200 ");
}

TEST(UglFileName, ExtensionOnceBlankIsTempPlainNamesInTheFolder) {
    const std::string folder = "C:\\VEQ\\UGL\\AB\\";
    EXPECT_EQ(uglDateiname("Bestellung_17   ", folder), folder + "Bestellung_17.ugl");
    // An extension already there is recognised in capitals too and keeps its spelling.
    EXPECT_EQ(uglDateiname("x.UGL", folder), folder + "x.UGL");
    EXPECT_EQ(uglDateiname("        ", folder), folder + "temp.ugl");
    EXPECT_EQ(uglDateiname("D:\\ugl\\order", folder), "D:\\ugl\\order.ugl");
}

TEST_F(UglFile, NegativeQuantityIsRefusedNamingTheLine) {
    dokument({{"KABEL", "AB", "Kabel", -3, 1.00}});
    // The pass itself succeeds with the negative quantity; the refusal shows only in the message
    // of uglExport.
    pass("AB", "", "");
    const std::string file = g<Folders>().uglpfad + "neg.ugl";
    const std::string message = uglExport(file, v.ugl);
    EXPECT_NE(message.find("Zeile 100 (KABEL): negative Menge"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(os::native(file)));
}

TEST_F(UglFile, ACharacterCodePage850LacksIsToldNamingTheLine) {
    dokument({{"ZUSCHLAG", "AB", "Zuschlag 5 €", 1, 5.00}, {"KABEL", "AB", "Kabel", 2, 1.00}});
    pass("AB", "", "");
    const std::string file = g<Folders>().uglpfad + "euro.ugl";
    script.message("");
    // True although a character was replaced: the file is written all the same, and the user is
    // told which line to look at.
    EXPECT_TRUE(uglAusgeben(file, v.ugl));
    EXPECT_TRUE(script.done());
    EXPECT_NE(script.transcript().find("Codepage 850 nicht kennt (etwa €): Zeile 100 (ZUSCHLAG)"), std::string::npos)
        << script.transcript();
    const std::string bytes = datei(os::native(file));
    EXPECT_NE(bytes.find("Zuschlag 5 ?"), std::string::npos);
    EXPECT_EQ(bytes.find('\xD5'), std::string::npos) << "no letter of 850 stands for the euro";

    // Every character fits: nothing to tell.
    dokument({{"KABEL", "AB", "Kabel für Bögen", 2, 1.00}});
    pass("AB", "", "");
    EXPECT_TRUE(uglAusgeben(file, v.ugl));
    // The same v held the euro's line a moment ago, so this also shows that findings of an earlier
    // list do not linger.
    EXPECT_TRUE(v.ugl.ersetzt.empty());
}

TEST_F(UglFile, AFolderThatCannotBeWrittenKeepsTheEarlierFile) {
    pass("AB", "", "");
    const std::string name = g<Folders>().uglpfad + "AB.ugl";
    ASSERT_EQ(os::writeWholeSharedFileCode(name, "earlier order"), os::code::kOk);
    const fs::path folder = fs::path(os::native(name)).parent_path();
    // Root writes into any folder: for it, the work file's place is taken by a folder.
    const bool root = ::geteuid() == 0;
    if (root) fs::create_directory(os::sharedWorkName(name));
    else fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // The message is only stored here. The folder is made writable again before anything is
    // checked, so a failed check cannot leave it locked.
    const std::string message = uglExport(name, v.ugl);
    if (root) fs::remove(os::sharedWorkName(name));
    else fs::permissions(folder, fs::perms::owner_all);
    EXPECT_NE(message.find(name), std::string::npos) << message;
    EXPECT_NE(message.find("darf nicht beschrieben werden"), std::string::npos) << message;
    EXPECT_EQ(datei(os::native(name)), "earlier order");
}

TEST_F(UglFile, AFullDiskLeavesNoFileBehind) {
    pass("AB", "", "");
    const std::string name = g<Folders>().uglpfad + "voll.ugl";
    // The size limit below holds for every file this process writes, so the buffer table's pending
    // records go to disk first.
    dbf::workspace().area(area::UGL).commit();
    // A file size limit makes every write beyond it fail as on a full disk.
    struct rlimit before {};
    ::getrlimit(RLIMIT_FSIZE, &before);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error that
    // uglExport can report.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // Only the soft limit is lowered, since a process without privileges could not raise the hard
    // one again. The head record and the first lines already need more than 300 bytes.
    small.rlim_cur = 300;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const std::string message = uglExport(name, v.ugl);
    ::setrlimit(RLIMIT_FSIZE, &before);
    // Limit and handler are put back before the checks, whose own output may go to a file.
    std::signal(SIGXFSZ, handler);
    EXPECT_NE(message.find("Der Datenträger ist voll"), std::string::npos) << message;
    const fs::path folder = fs::path(os::native(name)).parent_path();
    // Searches for the name as a part, so a partly written file under a longer name built from it
    // is found as well.
    for (const auto& e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path().filename().string().find("voll"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace veq::test
