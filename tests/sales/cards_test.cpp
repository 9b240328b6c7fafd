// Business cards and the address hand-over to the office program, over customers made
// by code on a new installation: the card file byte for byte, its folding, one address
// and all of a postcode area's serial-letter addresses handed to a recording launcher,
// and a card file that cannot be written.
#include <filesystem>
#include <fstream>

#include "common/uebergabe.h"
#include "common/workareas.h"
#include "os/launcher.h"
#include "sales/aufdru35.h"
#include "sales/vcfwrite.h"
#include "sales_fixture.h"
#include "state/dialogstate.h"
#include "support/files.h"
#include "support/mounted.h"
#include "ui/keys.h"
#include "xb/codepage.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

// Tests the card writer and the address hand-over from outside. The tests of the action `aufdru35`
// script the dialogs and messages they expect, start it by its name and then look at what it left:
// the card file in expfad, the table ADRESSE in localpfad, the launcher's recorded calls and the
// lines shown. The script has to be complete before callAction, since the dialogs are answered
// while the action runs. Two tests go without dialogs and call vcfwrite, vcfText and vcfLine
// directly.
struct Kunde {
    std::string persnr, kurzname, adr1, adr3, plz, ort, telefon, funktel, adr4, adr5, serien = "N";
};

class Cards : public SalesTest {
protected:
    // Takes the place of the real launcher while the fixture lives. Its calls add up until
    // clear(), which matters where one test runs the action twice.
    os::ScopedRecordingLauncher office;

    Cards() {
        readOfficeRow();
        // Set after readOfficeRow so that this value stands whatever that call does; the tests
        // look for ADRESSE in localpfad.
        g<Session>().officepfad = g<Folders>().localpfad;
    }
    static void kunden(const std::vector<Kunde>& ks) {
        dbf::WorkArea& a = dbf::workspace().area(area::PERSDAT);
        for (const Kunde& k : ks) {
            // A failed ASSERT_TRUE leaves only this helper: the test is marked as failed but goes
            // on with fewer customers.
            ASSERT_TRUE(a.appendBlank());
            for (const auto& [f, v] : std::vector<std::pair<const char*, std::string>>{
                     {"PERSNR", k.persnr}, {"KURZNAME", k.kurzname}, {"ADR1", k.adr1}, {"ADR3", k.adr3},
                     {"PLZ", k.plz}, {"ORT", k.ort}, {"TELEFON", k.telefon}, {"FUNKTEL", k.funktel},
                     {"ADR4", k.adr4}, {"ADR5", k.adr5}, {"SERIEN", k.serien}})
                a.fieldPut(f, xb::Value(v));
            a.unlock();
        }
        a.commit();
    }
    static void vorlage() {
        fs::create_directories(os::native(g<Folders>().vorlagenpfad));
        std::ofstream(os::native(g<Folders>().vorlagenpfad + "adresse.doc"), std::ios::binary) << "Brief";
    }
    static std::string karten(const char* datei = "kunden.vcf") {
        return testsupport::readFile(os::native(g<Folders>().expfad + datei));
    }
    // The lines of the messages shown, from the `from`th thing shown on.
    std::vector<std::string> meldungen(std::size_t from = 0) const {
        // The record keeps growing over several runs of the action, so a test that wants one run's
        // lines passes the size it had before. A line that is just the help number is dropped,
        // which leaves index 0 for the first line of text.
        std::vector<std::string> out;
        for (std::size_t n = from; n < script.record().size(); ++n) {
            const auto& s = script.record()[n];
            for (const auto& l : s.lines)
                if (xb::alltrim(l) != xb::alltrim(s.helpId)) out.push_back(l);
        }
        return out;
    }
};

// Each row covers another case: the first has characters to escape, umlauts to keep and neither
// mobile nor web address, the second fills every field but lies in 10115, the third has `keine`
// where the mail address would stand. The @ in ADR4 decides, so only two of the three get a card.
const std::vector<Kunde> kZweiMitEmail = {
    {"1", "MÜLLER", "Müller & Söhne, Heizung", "Hauptstr. 5; Hinterhaus", "80331", "München", "089 12345", "",
     "info@mueller.de", "", "J"},
    {"2", "SCHULZ", "Grete Schulz", "Ring 2", "10115", "Berlin", "030 1", "0171 2", "g.schulz@example.org",
     "www.schulz.de", "J"},
    {"3", "OHNE", "Otto Ohne", "Weg 1", "80333", "München", "", "", "keine", "", "J"},
};

// Written by hand from the standard: the text values escaped, the address's street,
// town and postcode in their places, an empty value still a line.
const std::string kGolden =
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "PRODID:-//VEQ//VEQ Auftragsbearbeitung//DE\r\n"
    "FN:Müller & Söhne\\, Heizung\r\n"
    "N:MÜLLER;;;;\r\n"
    "ORG:Müller & Söhne\\, Heizung\r\n"
    "TEL;TYPE=WORK,VOICE:089 12345\r\n"
    "TEL;TYPE=CELL:\r\n"
    "ADR;TYPE=WORK:;;Hauptstr. 5\\; Hinterhaus;München;;80331;\r\n"
    "EMAIL;TYPE=INTERNET,PREF:info@mueller.de\r\n"
    "URL:\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "PRODID:-//VEQ//VEQ Auftragsbearbeitung//DE\r\n"
    "FN:Grete Schulz\r\n"
    "N:SCHULZ;;;;\r\n"
    "ORG:Grete Schulz\r\n"
    "TEL;TYPE=WORK,VOICE:030 1\r\n"
    "TEL;TYPE=CELL:0171 2\r\n"
    "ADR;TYPE=WORK:;;Ring 2;Berlin;;10115;\r\n"
    "EMAIL;TYPE=INTERNET,PREF:g.schulz@example.org\r\n"
    "URL:www.schulz.de\r\n"
    "END:VCARD\r\n";

TEST_F(Cards, TwoCardsByteForByte) {
    kunden(kZweiMitEmail);
    std::string datei;
    // vcfwrite is handed only the string it adds to, so the customer has to be the current row of
    // the selected table. The order must bring MÜLLER before SCHULZ, as kGolden has them.
    dbf::WorkArea& a = dbf::workspace().select(area::PERSDAT);
    a.setOrder(1);
    for (a.goTop(); !a.eof(); a.skip(1))
        if (fieldText(a, "ADR4").find('@') != std::string::npos) vcfwrite(datei);
    EXPECT_EQ(datei, kGolden);
}

TEST_F(Cards, TextValuesAreEscapedAndLongLinesFolded) {
    // Characters that separate values get a backslash before them, and a CRLF becomes one escaped
    // break, not two. The colon stays as it is.
    for (const auto& [value, escaped] : std::vector<std::pair<std::string, std::string>>{
             {"a;b", "a\\;b"}, {"a,b", "a\\,b"}, {"a\\b", "a\\\\b"}, {"Zeile 1\r\nZeile 2", "Zeile 1\\nZeile 2"},
             {"Zeile 1\nZeile 2", "Zeile 1\\nZeile 2"}, {"Straße: 1", "Straße: 1"}})
        EXPECT_EQ(vcfText(value), escaped) << value;

    EXPECT_EQ(vcfLine("FN:kurz"), "FN:kurz\r\n");
    EXPECT_EQ(vcfLine(std::string(75, 'x')), std::string(75, 'x') + "\r\n") << "75 octets fit";
    // Lines of every length around the fold, with two-octet letters at every place.
    for (std::size_t n = 60; n < 240; ++n) {
        // From 4 octets, 4 % 3 = 1 adds ü and gives 6, then 6 % 3 = 0 adds x and gives 7, so each
        // ü starts at an offset 3k+1. A first cut after 75 octets falls before an x. The next part
        // holds a blank and up to 74 octets, which would cut at 149, the second octet of the ü at
        // 148, so it has to end one octet earlier.
        std::string line = "ORG:";
        while (line.size() < n) line += (line.size() % 3 ? "ü" : "x");
        const std::string folded = vcfLine(line);
        ASSERT_TRUE(folded.ends_with("\r\n"));
        std::string unfolded;
        std::size_t from = 0;
        // Undoes the folding: `from` moves past each CRLF, and after the closing one the search
        // finds nothing and ends the loop.
        for (std::size_t at; (at = folded.find("\r\n", from)) != std::string::npos; from = at + 2) {
            const std::string part = folded.substr(from, at - from);
            EXPECT_LE(part.size(), 75u) << n;
            if (from > 0) {
                ASSERT_EQ(part.substr(0, 1), " ") << "a folded part goes on after one blank";
                // In UTF-8 an octet of the form 10xxxxxx continues a letter; the mask keeps those
                // top two bits of the first octet after the blank.
                EXPECT_NE(static_cast<unsigned char>(part[1]) & 0xC0, 0x80) << "cut inside a letter at " << n;
                unfolded += part.substr(1);
            } else {
                unfolded += part;
            }
        }
        EXPECT_EQ(unfolded, line) << n;
    }
}

TEST_F(Cards, APostcodeAreasSerialLetterAddressesAndTheirCards) {
    kunden(kZweiMitEmail);
    // Customer 4 fails by SERIEN alone, customer 5 meets every condition. Postcode 80 and J leave
    // 1, 3 and 5, and of these 1 and 5 have an @: three addresses, two cards.
    kunden({{"4", "NICHTSERIE", "Nina Nicht", "Gasse 3", "80335", "München", "", "", "nina@example.de", "", "N"},
            {"5", "SEKUNDE", "Sepp Sekunde", "Platz 9", "80336", "München", "", "", "sepp@example.de", "", "J"}});
    vorlage();
    // Read before the action sets its own selection, for the comparison at the end.
    const std::string filter = dbf::workspace().area(area::PERSDAT).filterText();
    script.dialog("H2930").type("foart", "k").type("dokeiner", "a").type("endung", "doc").press("OK");
    script.dialog("H2935").type("plzbez", "80").type("skunden", "J").key(ui::key::Enter);
    script.message("H2936");
    script.message("H2937");
    script.message("H2937");
    callAction("aufdru35");
    script.verify();
    const auto shown = meldungen();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "2 Sätze mit Email an Visitenkarte übergeben") << "Müller and Sekunde; Ohne has no address";
    EXPECT_EQ(shown[1], "3 Adresse(n) übergeben") << "the serial-letter addresses of 80…";

    const std::string vcf = karten();
    EXPECT_NE(vcf.find("FN:Müller & Söhne\\, Heizung"), std::string::npos);
    EXPECT_NE(vcf.find("FN:Sepp Sekunde"), std::string::npos);
    EXPECT_EQ(vcf.find("Schulz"), std::string::npos) << "Berlin lies outside 80";
    EXPECT_EQ(vcf.find("Nina"), std::string::npos) << "no serial letters, no card";

    // The hand-over table is in the office program's code page 1252, as its header says.
    std::vector<std::string> handed;
    for (const auto& r : rows("ADRESSE", g<Folders>().localpfad)) {
        // rows gives the text as read in code page 850, so encoding it back yields the file's
        // bytes, which are then read as 1252. The Ü of MÜLLER is 0xDC in 1252; taken as 850 it
        // would show as a block character.
        const std::string bytes = xb::fromUtf8(r.at("KURZNAME").text(), xb::CodePage::CP850);
        handed.push_back(xb::rtrim(xb::toUtf8(bytes, xb::CodePage::CP1252)));
    }
    EXPECT_EQ(handed, (std::vector<std::string>{"MÜLLER", "OHNE", "SEKUNDE"})) << "by postcode";
    ASSERT_EQ(office->calls().size(), 1u);
    EXPECT_EQ(office->calls()[0].program, "xdg-open");

    const dbf::WorkArea& a = dbf::workspace().area(area::PERSDAT);
    EXPECT_EQ(a.filterText(), filter) << "the selection is taken off the customers again";
}

TEST_F(Cards, OneSupplierByItsCodeAndOneCustomerByNumber) {
    kunden(kZweiMitEmail);
    vorlage();
    script.dialog("H2930").type("foart", "K").type("dokeiner", "E").press("OK");
    script.dialog("H2932").type("persnrsuch", "2").key(ui::key::Enter);
    script.message("H2936");
    script.message("H2937");
    script.message("H2937");
    callAction("aufdru35");
    script.verify();
    EXPECT_EQ(meldungen().at(0), "1 Satz mit Email an Visitenkarte übergeben");
    // The search from 1 skips the BEGIN:VCARD at 0 and finds the second one, so the rest is the
    // card of SCHULZ alone.
    EXPECT_EQ(karten(), kGolden.substr(kGolden.find("BEGIN:VCARD", 1)));
    const auto handed = rows("ADRESSE", g<Folders>().localpfad);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(xb::rtrim(handed[0].at("KURZNAME").text()), "SCHULZ");
    ASSERT_EQ(office->calls().size(), 1u);
    EXPECT_NE(office->calls()[0].args.at(0).find("K2-"), std::string::npos) << office->calls()[0].args.at(0);

    // The own-article supplier of a new installation has no mail address: an empty card file.
    script.dialog("H2930").type("foart", "L").type("dokeiner", "E").press("OK");
    // H2936, which tells the number of cards, is not scripted here: with no card there is nothing
    // to count, only the two H2937 remain.
    script.dialog("H2931").type("persnrsuch", "ei").key(ui::key::Enter);
    script.message("H2937");
    script.message("H2937");
    callAction("aufdru35");
    script.verify();
    EXPECT_TRUE(fs::exists(os::native(g<Folders>().expfad + "lieferer.vcf")));
    EXPECT_EQ(karten("lieferer.vcf"), "");
    EXPECT_EQ(karten(), kGolden.substr(kGolden.find("BEGIN:VCARD", 1))) << "the customers' cards stay";
}

TEST_F(Cards, ALeftCustomerListEndsTheHandOver) {
    kunden(kZweiMitEmail);
    // With the template in place, a missing document is not what keeps the program from being
    // started.
    vorlage();
    dbf::workspace().area(area::PERSDAT).goTop();  // the table stands on a customer with a mail address
    script.dialog("H2930").type("dokeiner", "E").press("OK");
    // No customer matches ZZZ, so the list comes up, and Esc there is the cancel under test.
    script.dialog("H2932").type("persnrsuch", "ZZZ").key(ui::key::Enter);
    script.dialog("Auswahl des Kunden für diese Eingabe").key(ui::key::Esc);
    callAction("aufdru35");
    script.verify();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_FALSE(fs::exists(os::native(g<Folders>().expfad + "kunden.vcf")))
        << "no card of whichever customer the table stood on";
    EXPECT_TRUE(office->calls().empty());
}

TEST_F(Cards, TheEntriesRefuseWhatIsNoFileNameOrExtension) {
    script.dialog("H2930")
        .type("foart", "X")
        .check([](ui::Dialog& d) { EXPECT_EQ(xb::rtrim(ui::headless::findItem(d, "foart")->buffer), "X"); })
        .key(ui::key::Esc);
    callAction("aufdru35");
    script.verify();
    EXPECT_TRUE(g<DialogState>().esca);

    // dokdatei takes a bare name, so `a.dbf` is refused, while dokname may carry an extension as
    // in `brief.odt`. Path parts are refused with either slash, and so is a drive. An extension
    // may have one leading point, not two, and may not be blank.
    for (const auto& [feld, eingabe, gilt] : std::vector<std::tuple<std::string, std::string, bool>>{
             {"endung", "doc", true},      {"endung", ".odt", true},    {"endung", "", false},
             {"endung", "..doc", false},   {"endung", "d/c", false},    {"dokdatei", "..\\x", false},
             {"dokdatei", "kunden", true}, {"dokdatei", "a.dbf", false}, {"dokname", "brief.odt", true},
             {"dokname", "../brief", false}, {"dokname", "..\\brief", false}, {"dokname", "C:brief", false},
             {"foart", "l", true},         {"foart", "X", false},       {"ansi", "J", true},
             {"ansi", "Q", false}}) {
        // Starts as false, so a check that never ran reads as a refusal. The lambda sets it
        // through the reference while callAction runs; Esc then ends the dialog before anything is
        // handed over.
        bool ok = false;
        // The field is left towards the next one only when its rule takes the entry.
        script.dialog("H2930").type(feld, eingabe).check([&](ui::Dialog& d) { ok = d.next(); }).key(ui::key::Esc);
        callAction("aufdru35");
        script.verify();
        EXPECT_EQ(ok, gilt) << feld << " " << eingabe;
    }
}

TEST_F(Cards, ACardFileThatCannotBeWrittenIsToldAndTheOldOneKept) {
    kunden(kZweiMitEmail);
    vorlage();
    const std::string export_ = os::native(g<Folders>().expfad);
    for (const bool voll : {true, false}) {
        // Mounted anew in each pass, so the read-only pass does not inherit the full one's files.
        // Only the export folder is covered; ADRESSE goes to localpfad, so the addresses can still
        // be handed over.
        testsupport::Mounted room(export_, "size=64k");
        if (!room.ok()) GTEST_SKIP() << "no tmpfs can be mounted here";
        // The old file has to come first: once the mount is full or read-only it could not be
        // written.
        std::ofstream(export_ + "/kunden.vcf", std::ios::binary) << "alt";
        if (voll) room.fill();
        else ASSERT_TRUE(room.readOnly());
        const std::size_t vorher = script.record().size();
        script.dialog("H2930").type("dokeiner", "A").press("OK");
        script.dialog("H2935").focus("skunden").key(ui::key::Enter);
        script.message("H2936");
        script.message("H2937");
        script.message("H2937");
        callAction("aufdru35");
        script.verify();
        const auto shown = meldungen(vorher);
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown[0], "Die Visitenkarten konnten nicht nach " + g<Folders>().expfad + "kunden.vcf geschrieben werden");
        // The cause stands at index 1. Its text is compared for the full disk only.
        if (voll) {
            EXPECT_EQ(shown[1], "Der Datenträger ist voll");
        }
        EXPECT_EQ(shown[2], "Eine vorhandene Datei bleibt unverändert");
        EXPECT_EQ(testsupport::readFile(export_ + "/kunden.vcf"), "alt");
        for (const auto& e : fs::directory_iterator(export_))
            EXPECT_TRUE(e.path().filename() == "kunden.vcf" || e.path().filename().string().starts_with(".fill"))
                << "no work file left: " << e.path();
        ASSERT_EQ(office->calls().size(), 1u) << "the addresses are handed over all the same";
        // Without this the second pass would count two calls.
        office->clear();
    }
}

}  // namespace
}  // namespace veq::test
