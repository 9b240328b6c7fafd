// The older D83 reader: the chunks of a record length, the records turned into lines by
// their kinds, and the import by its name through its dialogs on the editor's offer.
#include <filesystem>
#include <new>

#include "d83_fixture.h"
#include "support/scopedhook.h"
#include "editor/importzeilen.h"
#include "editor/keyactions.h"
#include "exchange/d83alt.h"
#include "exchange/exchangeactions.h"
#include "gaeb_editor_fixture.h"
#include "state/wertmaske.h"
#include "xb/number.h"

namespace veq::test {
namespace {

using ReadLine = gaeb::Line;

std::string lf(std::string crlf) {
    std::string out;
    for (char c : crlf)
        if (c != '\r') out += c;
    return out;
}

TEST(OlderD83Chunks, EachChunkIsOneRecordOrTheFileIsRefusedWithTheLengthToUse) {
    const std::string crlf = d83({rec("00", {{63, "11PPPP"}}), rec("21", {{3, "010010"}}), rec("99")});
    std::string shortLast = crlf.substr(0, crlf.size() - 2);  // the last record without its line end
    std::string shortLine = crlf;
    shortLine.erase(90, 1);  // the second record one character short
    // Cut inside the quantity of its last position: "1,000" would read as 0.
    const std::string cutInPosition = crlf.substr(0, 82 + 26);
    const struct {
        std::string bytes;
        long laenge;
        std::size_t records;
        const char* refusal;  // first line; empty: read
    } cases[] = {
        {crlf, 82, 3, ""},
        {crlf, 81, 0, "Bitte mit 82 Zeichen einlesen"},
        {lf(crlf), 81, 3, ""},
        {lf(crlf), 82, 0, "Bitte mit 81 Zeichen einlesen"},  // however few records
        {shortLast, 82, 3, ""},
        {shortLine, 82, 0, "Zeile 2 hat nicht die Satzlänge 82"},
        {crlf, 0, 0, ""},
        {std::string(80, '2') + std::string(80, '9'), 80, 2, ""},  // records without line ends
        {std::string(80, '2') + std::string(79, '9'), 80, 0, "Zeile 2 ist kürzer als die Satzlänge 80: "
                                                           "die Datei endet mitten im Satz (abgeschnitten?)"},
        {cutInPosition, 82, 0, "Zeile 2 ist kürzer als die Satzlänge 82: die Datei endet mitten im Satz (abgeschnitten?)"},
        {crlf + "\x1a", 82, 3, ""},  // behind the end record nothing counts
        // Records of another length than 80 (the file read in their own length): a longer
        // one would lose its end, a shorter one bring its running number into its text.
        {d83({xb::padr("00", 85) + "\r\n", xb::padr("99", 85) + "\r\n"}), 87, 0,
         "Zeile 1: der Satz hat 85 Zeichen, ein Satz von GAEB 90 hat 80"},
        {std::string(80, '2') + std::string(78, '9'), 78, 0,
         "Zeile 1: der Satz hat 78 Zeichen, ein Satz von GAEB 90 hat 80"},
        {"\xEF\xBB\xBF" + crlf, 82, 3, ""},  // a byte-order mark passed over
    };
    for (const auto& c : cases) {
        const gaeb::Chunks got = gaeb::loadChunks(c.bytes, c.laenge);
        EXPECT_EQ(got.records.size(), c.records) << c.laenge << " " << c.refusal;
        if (*c.refusal) {
            ASSERT_EQ(got.refusal.size(), 2u) << c.refusal;
            EXPECT_EQ(got.refusal[0], c.refusal);
            EXPECT_EQ(got.refusal[1], "Einlesen wird beendet");
        } else {
            EXPECT_TRUE(got.refusal.empty()) << got.refusal.front();
        }
    }
    const gaeb::Chunks read = gaeb::loadChunks(crlf, 82);
    EXPECT_EQ(read.records[1], xb::left(xb::padr("21010010", 80), 74));
    EXPECT_EQ(gaeb::loadChunks(shortLast, 82).records[2], xb::left(xb::padr("99", 80), 74));
}

// A field of a line the reader made, as text; "<none>" when it has none.
std::string fieldOf(const ReadLine& l, const std::string& name) {
    for (const auto& [f, v] : l)
        if (f == name) return v.isNumber() ? xb::plain(v.num()) : xb::rtrim(v.text());
    return "<none>";
}

std::vector<std::string> records(const std::vector<std::string>& recs) {
    return gaeb::loadChunks(d83(recs), 82).records;
}

gaeb::OlderRead readBill(const std::vector<std::string>& recs, bool longText, bool titles) {
    gaeb::D83Target t;
    t.lastLine = 250;
    return gaeb::readOlderD83(records(recs), {longText, titles}, t);
}

struct Expected {
    std::string apos, artsch, teil, epos, text1;
};
void expectLines(const gaeb::OlderRead& r, const std::vector<Expected>& want) {
    ASSERT_TRUE(r.read.ok()) << r.read.refusal;
    ASSERT_EQ(r.read.lines.size(), want.size());
    for (std::size_t n = 0; n < want.size(); ++n) {
        const ReadLine& l = r.read.lines[n];
        SCOPED_TRACE(want[n].apos);
        EXPECT_EQ(fieldOf(l, "APOS"), want[n].apos);
        EXPECT_EQ(fieldOf(l, "ARTSCH"), want[n].artsch);
        EXPECT_EQ(fieldOf(l, "TEIL"), want[n].teil);
        EXPECT_EQ(fieldOf(l, "EPOS"), want[n].epos);
        EXPECT_EQ(fieldOf(l, "ARTTEXT1"), want[n].text1);
    }
}

TEST(OlderD83, TitlesTextsAndPositionsBehindTheLastLine) {
    const gaeb::OlderRead r = readBill(twoLevelBill(), true, true);
    ASSERT_NO_FATAL_FAILURE(expectLines(r, {{"370", "TITELANFANG", "01", "01", "Rohbau"},
                    {"390", "TEXTZEILE", "01", "<none>", "Rohbau"},
                    {"430", "TITELENDE", "01", "<none>", "Rohbau"},
                    {"450", "TITELANFANG", "0101", "01.01", "Elektroinstallation"},
                    {"470", "TEXTZEILE", "0101", "<none>", "Elektroinstallation"},
                    {"510", "GAEB", "0101", "01.01.0010", "Kabelkanal verlegen"},
                    {"530", "TEXTZEILE", "0101", "<none>", "aus Kunststoff, grau"},
                    {"570", "GAEB", "0101", "01.01.0020", "Alternative Leuchte"}}));
    const ReadLine& first = r.read.lines[5];
    EXPECT_EQ(fieldOf(first, "MENGE"), "12.35");
    EXPECT_EQ(fieldOf(first, "NPREIS"), "123.45");
    EXPECT_EQ(fieldOf(first, "ME"), "M³");
    EXPECT_EQ(fieldOf(first, "GA"), "N");
    const ReadLine& alternative = r.read.lines[7];
    EXPECT_EQ(fieldOf(alternative, "MENGE"), "-12.50");
    EXPECT_EQ(fieldOf(alternative, "ME"), "ST");
    EXPECT_EQ(fieldOf(alternative, "GA"), "A");
    EXPECT_EQ(r.read.positions, 2u);
    EXPECT_EQ(r.read.roundedQuantities, 1u);
    EXPECT_EQ(r.artsch, "GAEB");
    EXPECT_EQ(r.teil, "0101");
}

TEST(OlderD83, WithoutLongTextsAndTitlesOnlyThePositions) {
    const gaeb::OlderRead r = readBill(twoLevelBill(), false, false);
    ASSERT_NO_FATAL_FAILURE(expectLines(r, {{"390", "GAEB", "", "01.01.0010", "Kabelkanal verlegen"},
                    {"430", "GAEB", "", "01.01.0020", "Alternative Leuchte"}}));
}

// Where the records would lose or mix up what the file says, they do not: every long
// text is taken, a long text replaces only the short text it repeats and keeps the
// line's kind, a title without name shows none, a quantity up to 9999,99 stands.
TEST(OlderD83, NoTextIsLostAndNoQuantityCut) {
    const std::vector<std::string> bill = {
        rec("00", {{63, "11PPPP"}}),
        rec("26", {{3, "Erste Zeile des Langtexts"}}),
        rec("26", {{3, "Zweite Zeile"}}),
        rec("21", {{3, "010010"}, {12, "A"}, {24, "00001250000"}, {35, "m"}}),
        rec("25", {{3, "Leuchte"}}),
        rec("26", {{3, "Leuchte LED, 4000 K"}}),
        rec("26", {{3, "Leuchte mit Halter"}}),
        rec("21", {{3, "010020"}, {24, "00000001000"}}),
        rec("26", {{3, "Alle Leitungen"}}),
        rec("11", {{3, "01"}}),
        rec("12", {{3, "Rohbau"}}),
        rec("11", {{3, "02"}}),
        rec("21", {{3, "020010"}, {24, "00000001000"}}),
        rec("99"),
    };
    const gaeb::OlderRead r = readBill(bill, true, true);
    ASSERT_NO_FATAL_FAILURE(expectLines(r, {{"370", "TEXTZEILE", "", "<none>", "Erste Zeile des Langtexts"},
                    {"390", "TEXTZEILE", "", "<none>", "Zweite Zeile"},
                    {"430", "GAEB", "", "01.0010", "Leuchte LED, 4000 K"},
                    {"450", "TEXTZEILE", "", "<none>", "Leuchte mit Halter"},
                    {"470", "GAEB", "", "01.0020", "<none>"},
                    {"490", "TEXTZEILE", "", "<none>", "Alle Leitungen"},
                    {"510", "TITELANFANG", "01", "01", "Rohbau"},
                    {"530", "TEXTZEILE", "01", "<none>", "Rohbau"},
                    {"570", "TITELENDE", "01", "<none>", "Rohbau"},
                    {"590", "TITELANFANG", "02", "02", ""},
                    {"610", "GAEB", "02", "02.0010", "<none>"}}));
    EXPECT_EQ(fieldOf(r.read.lines[2], "GA"), "A");
    EXPECT_EQ(fieldOf(r.read.lines[2], "MENGE"), "1250.00");
}

// What follows a position: its price only directly behind it, two short texts filling
// both text fields and a third standing as a text of its own, contract texts passed over
// as if they were not there.
TEST(OlderD83, TheRecordsBehindAPosition) {
    const std::vector<std::string> bill = {
        rec("00", {{63, "11PPPP"}}),
        rec("21", {{3, "010010"}, {24, "00000001000"}}),
        rec("27"),
        rec("23", {{13, "0000001000"}}),
        rec("21", {{3, "010020"}, {24, "00000001000"}}),
        rec("25", {{3, "Kurz A"}}),
        rec("25", {{3, "Rest B"}}),
        rec("25", {{3, "Dritte"}}),
        rec("T1", {{3, "Vertragstext"}}),
        rec("26", {{3, "Dritte und mehr"}}),
        rec("21", {{3, "010030"}, {24, "00000001000"}}),
        rec("23", {{13, "0000001000"}}),
        rec("99"),
    };
    const gaeb::OlderRead r = readBill(bill, true, false);
    ASSERT_NO_FATAL_FAILURE(expectLines(r, {{"370", "GAEB", "", "01.0010", "<none>"},
                    {"410", "GAEB", "", "01.0020", "Kurz A"},
                    {"430", "DIMTEXT", "", "<none>", "Dritte und mehr"},
                    {"450", "GAEB", "", "01.0030", "<none>"}}));
    EXPECT_EQ(fieldOf(r.read.lines[0], "NPREIS"), "<none>");
    EXPECT_EQ(fieldOf(r.read.lines[1], "ARTTEXT2"), "Rest B");
    EXPECT_EQ(fieldOf(r.read.lines[3], "NPREIS"), "10.00");
}

TEST(OlderD83, ARecordThatCannotBecomeALineRefusesTheFileNamingIt) {
    const struct {
        std::string record;
        const char* why;
    } cases[] = {
        {rec("21", {{3, "010010"}, {24, "00012500000"}}), "Zeile 2: die Menge 00012500000 ist größer als 9999,99"},
        {rec("21", {{3, "010010"}, {24, "0000zwölf00"}}), "Zeile 2: die Menge"},
    };
    for (const auto& c : cases) {
        const gaeb::OlderRead r = readBill({rec("00", {{63, "11PPPP"}}), c.record, rec("99")}, true, false);
        EXPECT_TRUE(r.read.lines.empty());
        EXPECT_TRUE(r.read.refusal.starts_with(c.why)) << r.read.refusal;
    }
    gaeb::D83Target nearTheEnd;
    nearTheEnd.lastLine = 999850;
    const gaeb::OlderRead r = gaeb::readOlderD83(records({rec("00", {{63, "11PPPP"}}), rec("21", {{3, "010010"}, {24, "00000001000"}}),
                                                          rec("21", {{3, "010020"}}), rec("21", {{3, "010030"}}), rec("99")}),
                                                 {}, nearTheEnd);
    EXPECT_TRUE(r.read.refusal.starts_with("Zeile 4: die Zeilennummern")) << r.read.refusal;
}

// Every number is read by the mask of record "00" as the editor's reader reads it: an
// index column apart behind the number, a column the mask leaves unused passed over; a
// character where the mask has no part, or a number before any mask, refuses the file,
// and so does a number standing twice: read otherwise, two items would share a number.
TEST(OlderD83, EveryNumberByTheMaskOfItsFile) {
    const struct {
        std::string mask;
        std::vector<std::string> ordinals;
        std::vector<std::string> numbers;  // empty: refused
        const char* refusal;
    } cases[] = {
        {"1122PPPPI", {"01020010A", "01020010B"}, {"01.02.0010 A", "01.02.0010 B"}, ""},
        {"1100PPPP0", {"01  0010", "01  0020"}, {"01.0010", "01.0020"}, ""},
        {"12PPP0000", {"11010", "25100"}, {"1.1.010", "2.5.100"}, ""},
        {"11PPPP", {"010010X", "010010Y"}, {}, "Zeile 2: die Ordnungszahl \"010010X  \" passt nicht zur OZ-Maske"},
        {"", {"010010"}, {}, "Zeile 1: die Ordnungszahl steht vor der OZ-Maske (Satz 00)"},
        {"11PPPP", {"010010", "010010"}, {}, "Zeile 3: die Ordnungszahl 01.0010 steht zweimal in der Datei"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        std::vector<std::string> bill;
        if (!c.mask.empty()) bill.push_back(rec("00", {{63, c.mask}}));
        for (const std::string& ordinal : c.ordinals) bill.push_back(rec("21", {{3, ordinal}, {24, "00000001000"}}));
        bill.push_back(rec("99"));
        const gaeb::OlderRead r = readBill(bill, false, false);
        std::vector<std::string> numbers;
        for (const ReadLine& l : r.read.lines) numbers.push_back(fieldOf(l, "EPOS"));
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_TRUE(r.read.refusal.starts_with(c.refusal)) << r.read.refusal;
    }
}

// The import by its name on the editor's offer: file, options, the lines behind the last
// one with the first of them current; a wrong record length or a cancel writes nothing.
class OlderImport : public GaebEditorTest {
protected:
    void SetUp() override {
        GaebEditorTest::SetUp();
        registerExchangeActions(actionTable());
        g<DocumentContext>().vwnr[33] = "H10-33";
    }
};

TEST_F(OlderImport, TheBillBehindTheLastLineAndItsFirstLineCurrent) {
    file(d83(twoLevelBill()));
    script.dialog("H10-33").type("ttj", "j").press("OK");
    ASSERT_TRUE(callAction("gaeb"));
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(lineNumbers(), (std::vector<double>{250, 370, 390, 430, 450, 470, 510, 530, 570}));
    EXPECT_EQ(doc().fieldGet("APOS").number(), 370);
    EXPECT_TRUE(v.satzneu);
    EXPECT_TRUE(g<Wertmaske>().wahllese);
    EXPECT_EQ(g<DocumentContext>().teildf, "0101");
}

// A file whose records end before the end record "99" was cut: refused naming the last
// record, nothing read.
TEST(OlderD83, AFileWithoutItsEndRecordIsRefused) {
    const gaeb::OlderRead r = gaeb::readOlderD83(records({rec("00", {{63, "11PPPP"}}), rec("21", {{3, "010010"}, {24, "00000001000"}})}),
                                                 {}, {});
    EXPECT_TRUE(r.read.lines.empty());
    EXPECT_EQ(r.read.refusal, "Zeile 2: die Datei endet ohne Endesatz \"99\"");
    EXPECT_EQ(gaeb::readOlderD83({}, {}, {}).read.refusal, "die Datei endet ohne Endesatz \"99\"");
}

// A file cut inside its last position (its quantity 1,000 would read as 0) or without its
// end record is refused naming the file and the line; the document stays as it was.
TEST_F(OlderImport, ACutFileIsRefusedNamingItsLine) {
    const std::string bill = d83({rec("00", {{63, "11PPPP"}}), rec("21", {{3, "010010"}, {24, "00000001000"}}), rec("99")});
    const std::string before = storedBytes();
    const struct {
        std::string bytes;
        std::vector<std::string> said;
    } cases[] = {
        {bill.substr(0, 82 + 30), {"Datei lv.d83", "Zeile 2 ist kürzer als die Satzlänge 82: die Datei endet mitten im Satz (abgeschnitten?)"}},
        {bill.substr(0, 2 * 82), {"Datei lv.d83, Zeile 2: die Datei endet ohne Endesatz \"99\""}},
    };
    for (const auto& c : cases) {
        file(c.bytes);
        script.dialog("H10-33").press("OK");
        auto& said = script.message("H10-33");
        ASSERT_TRUE(callAction("gaeb"));
        EXPECT_TRUE(script.done()) << script.transcript();
        for (std::size_t n = 0; n < c.said.size(); ++n) EXPECT_EQ(xb::alltrim(said.lines().at(n + 1)), c.said[n]);
        EXPECT_EQ(storedBytes(), before);
        EXPECT_FALSE(v.satzneu);
    }
}

// The file's size is asked before it is read: one past the limit is refused naming file
// and limit; a memory failure ends in the message; the document stays as it was.
TEST_F(OlderImport, AFilePastTheLimitOrAMemoryFailureWritesNothing) {
    const std::string before = storedBytes();
    file("");
    std::filesystem::resize_file(gaebDir / "lv.d83", gaeb::kLargestFile + 1);
    script.dialog("H10-33").press("OK");
    auto& large = script.message("H10-33");
    ASSERT_TRUE(callAction("gaeb"));
    EXPECT_EQ(large.lines().at(1), "Die Datei F:\\VEQ\\GAEB\\lv.d83 ist größer als 64 MB (67108864 Bytes), mehr nimmt "
                                   "das Einlesen nicht an");
    file(d83(twoLevelBill()));
    script.dialog("H10-33").press("OK");
    auto& memory = script.message("H10-33");
    const testsupport::ScopedHook fail(testing::afterImportRead, [] { throw std::bad_alloc(); });
    ASSERT_TRUE(callAction("gaeb"));
    EXPECT_EQ(memory.lines().at(1), "Für die Datei F:\\VEQ\\GAEB\\lv.d83 reicht der freie Arbeitsspeicher nicht");
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(storedBytes(), before);
    EXPECT_FALSE(v.satzneu);
}

TEST_F(OlderImport, AWrongRecordLengthOrACancelWritesNothing) {
    const std::string before = storedBytes();
    file(d83(twoLevelBill()));
    script.dialog("H10-33").type("laenge", "81").press("OK");
    auto& said = script.message("H10-33");
    clearKeyAction(ui::key::fn(10));
    ASSERT_TRUE(callAction("gaeb"));
    EXPECT_EQ(xb::alltrim(said.lines().at(1)), "Datei lv.d83");
    EXPECT_EQ(xb::alltrim(said.lines().at(2)), "Bitte mit 82 Zeichen einlesen");
    EXPECT_TRUE(runKeyAction(ui::key::fn(10))) << "F10 bound again";
    file(d83(twoLevelBill()));
    script.dialog("H10-33").type("ltj", "N").press("Abbruch");
    ASSERT_TRUE(callAction("gaeb"));
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(storedBytes(), before);
    EXPECT_FALSE(v.satzneu);
}

}  // namespace
}  // namespace veq::test
