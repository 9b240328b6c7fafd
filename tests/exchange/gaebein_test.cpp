// "(4) Gaeb" through its dialogs on the offer of the editor's fixture: the lines behind
// the last one, and every way out that leaves the document as it was.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <pugixml.hpp>

#include "d83_fixture.h"
#include "dbf/error.h"
#include "dbf/filelock.h"
#include "exchange/gaebein.h"
#include "gaeb_editor_fixture.h"
#include "editor/importzeilen.h"
#include "support/scopedhook.h"

namespace veq::test {
namespace {

class GaebeinTest : public GaebEditorTest {
protected:
    void SetUp() override {
        GaebEditorTest::SetUp();
        g<DocumentContext>().vwnr[33] = "H10-33";
    }
    void TearDown() override {
        dbf::testing::beforeWrite = nullptr;
        GaebEditorTest::TearDown();
    }
    std::vector<std::string> kinds() {
        std::vector<std::string> out;
        for (doc().goTop(); !doc().eof(); doc().skip()) out.push_back(xb::rtrim(doc().fieldGet("ARTSCH").text()));
        return out;
    }
};

TEST_F(GaebeinTest, TheBillFollowsTheLastLineAndTheEndMessageCountsTheRoundedQuantities) {
    file(d83(twoLevelBill()));
    script.dialog("H10-33").type("vtj", "j").type("ltj", "J").type("ttj", "J").press("OK");
    script.message("H10-33");
    gaebein(v);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(kinds(), (std::vector<std::string>{"4712", "TEXTZEILE", "TITELANFANG", "TITELANFANG", "GAEB", "TEXTZEILE",
                                                 "GAEB", "TITELENDE", "TITELENDE"}));
    EXPECT_EQ(lineNumbers(), (std::vector<double>{250, 370, 420, 530, 630, 650, 690, 710, 730}));
    const auto& lines = script.record().back().lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Mengen mit drei Nachkommastellen auf zwei gerundet: 1 Positionen"),
              lines.end());
    EXPECT_TRUE(v.satzneu);
}

TEST_F(GaebeinTest, AMalformedLine12IsNamedAndTheDocumentStaysByteForByte) {
    std::vector<std::string> records = twoLevelBill();
    records[11] = rec("21", {{3, "01010020"}, {24, "000000zwölf"}});
    file(d83(records));
    const std::string before = storedBytes();
    script.dialog("H10-33").type("ltj", "J").press("OK");
    script.message("H10-33");
    gaebein(v);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.record().back().lines[1].rfind("Datei lv.d83, Zeile 12: ", 0), 0u) << script.transcript();
    EXPECT_EQ(storedBytes(), before);
    EXPECT_FALSE(v.satzneu);
}

// A tender cut short (no end record), carrying a DTD or a unit wider than the document's
// field is refused naming the file, its line and what is wrong; the document stays as it was.
TEST_F(GaebeinTest, ACutOrHostileTenderIsRefusedNamingTheFile) {
    std::vector<std::string> cut = twoLevelBill();
    cut.pop_back();
    const std::string dtd = "<?xml version=\"1.0\"?>\n<!DOCTYPE GAEB [<!ENTITY xxe \"boese\">]>\n"
                            "<GAEB><Award><BoQ><BoQBody><Itemlist><Item RNoPart=\"1\"><Qty>1</Qty><QU>Vor &xxe; nach</QU>"
                            "</Item></Itemlist></BoQBody></BoQ></Award></GAEB>\n";
    const std::string wide = "<?xml version=\"1.0\"?>\n<GAEB><Award><BoQ><BoQBody><Itemlist>\n"
                             "<Item RNoPart=\"1\"><Qty>1</Qty><QU>Stückchen</QU></Item>\n"
                             "</Itemlist></BoQBody></BoQ></Award></GAEB>\n";
    const struct {
        std::string bytes, name, said;
    } cases[] = {
        {wide, "breit.x83", "Datei breit.x83, Zeile 3: die Einheit \"Stückchen\" der Position 1 hat 9 Zeichen, das Dokument fasst nur 5"},
        {d83(cut), "lv.d83", "Datei lv.d83, Zeile 15: die Datei endet ohne Endesatz \"99\""},
        {dtd, "lv.x83", "Datei lv.x83, Zeile 2: die Datei bringt eine DTD (<!DOCTYPE>) mit, die eine GAEB-DA-XML-Datei nicht hat"},
    };
    const std::string before = storedBytes();
    for (const auto& c : cases) {
        file(c.bytes, c.name);
        script.dialog("H10-33").press("OK");
        script.message("H10-33");
        gaebein(v);
        EXPECT_TRUE(script.done()) << script.transcript();
        EXPECT_EQ(script.record().back().lines.at(1), c.said);
        EXPECT_EQ(storedBytes(), before);
    }
}

// A read still going after its first second shows its progress with "Abbruch" from then
// on, whatever the file's size; "Abbruch" there reads nothing. (The second is made none.)
TEST_F(GaebeinTest, ASlowReadShowsItsProgressAndAbbruchReadsNothing) {
    const testsupport::ScopedHook soon(testing::gaebProgressAfterMs, 0);
    std::string xml = "<?xml version=\"1.0\"?>\n<GAEB><Award><BoQ><BoQBody><Itemlist>\n";
    for (int i = 0; i < 200; ++i)
        xml += "<Item RNoPart=\"" + std::to_string(i) + "\"><Qty>1</Qty><QU>Stck</QU><Description><CompleteText>"
               "<OutlineText><OutlTxt><TextOutlTxt><p><span>Leuchte</span></p></TextOutlTxt></OutlTxt></OutlineText>"
               "</CompleteText></Description></Item>\n";
    xml += "</Itemlist></BoQBody></BoQ></Award></GAEB>\n";
    file(xml, "klein.x83");
    const std::string before = storedBytes();
    script.dialog("H10-33").press("OK");
    script.window().afterUpdates(3).press("Abbruch");
    gaebein(v);
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(storedBytes(), before);
    EXPECT_FALSE(v.satzneu);
}

// The file's size is asked before a byte is read: one past the limit is refused naming
// file and limit, one at the limit is read (and refused here for what it holds).
TEST_F(GaebeinTest, AFilePastTheLimitIsRefusedBeforeItIsRead) {
    const std::string before = storedBytes();
    for (const std::uintmax_t size : {std::uintmax_t(gaeb::kLargestFile) + 1, std::uintmax_t(gaeb::kLargestFile)}) {
        file("", "gross.d83");
        fs::resize_file(gaebDir / "gross.d83", size);  // sparse: no room taken
        script.dialog("H10-33").press("OK");
        const auto& told = script.message("H10-33");
        gaebein(v);
        EXPECT_TRUE(script.done()) << script.transcript();
        const std::string said = told.lines().at(1);
        if (size > gaeb::kLargestFile)
            EXPECT_EQ(said, "Die Datei F:\\VEQ\\GAEB\\gross.d83 ist größer als 64 MB (67108864 Bytes), mehr nimmt das "
                            "Einlesen nicht an");
        else
            EXPECT_EQ(said.rfind("Datei gross.d83, Zeile 1: ", 0), 0u) << said;
        EXPECT_EQ(storedBytes(), before);
    }
}

// The XML parser's allocations fail while it lives: pugixml answers with a status of its
// own instead of throwing.
class XmlParserWithoutMemory {
public:
    XmlParserWithoutMemory() : allocate_(pugi::get_memory_allocation_function()), free_(pugi::get_memory_deallocation_function()) {
        pugi::set_memory_management_functions([](std::size_t) -> void* { return nullptr; }, free_);
    }
    ~XmlParserWithoutMemory() { pugi::set_memory_management_functions(allocate_, free_); }
    XmlParserWithoutMemory(const XmlParserWithoutMemory&) = delete;
    XmlParserWithoutMemory& operator=(const XmlParserWithoutMemory&) = delete;

private:
    pugi::allocation_function allocate_;
    pugi::deallocation_function free_;
};

// A memory failure in an import ends in the German message, nothing stored: one when the
// file has been read whole, and one inside the XML parser.
TEST_F(GaebeinTest, AMemoryFailureEndsInTheMessageWithNothingStored) {
    std::ifstream in(std::string(VEQ_SOURCE_DIR) + "/tests/fixtures/gaeb/lv.x83", std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(xml.empty());
    const struct {
        std::string bytes, name;
        bool inTheParser;
    } cases[] = {{d83(twoLevelBill()), "lv.d83", false}, {xml, "lv.x83", true}};
    const std::string before = storedBytes();
    for (const auto& c : cases) {
        file(c.bytes, c.name);
        script.dialog("H10-33").press("OK");
        const auto& told = script.message("H10-33");
        {
            const testsupport::ScopedHook fail(testing::afterImportRead, [&c] {
                if (!c.inTheParser) throw std::bad_alloc();
            });
            std::optional<XmlParserWithoutMemory> parser;
            if (c.inTheParser) parser.emplace();
            gaebein(v);
        }
        EXPECT_TRUE(script.done()) << script.transcript();
        EXPECT_EQ(told.lines().at(1), "Für die Datei F:\\VEQ\\GAEB\\" + c.name + " reicht der freie Arbeitsspeicher nicht")
            << c.name;
        EXPECT_EQ(storedBytes(), before) << c.name;
        EXPECT_FALSE(v.satzneu) << c.name;
    }
}

// A tender whose outline texts run past the two short-text lines is read whole, and the
// summary says once that short texts went on in text lines.
TEST_F(GaebeinTest, LongShortTextsAreReadAndSaidOnce) {
    std::ifstream in(std::string(VEQ_SOURCE_DIR) + "/tests/fixtures/gaeb/ausschreibung.x83", std::ios::binary);
    file(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "pv.x83");
    script.dialog("H10-33").press("OK");
    const auto& told = script.message("H10-33");
    gaebein(v);
    EXPECT_TRUE(script.done()) << script.transcript();
    const auto& lines = told.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Kurztexte länger als ihre zwei Zeilen in Textzeilen fortgesetzt: 6 Positionen"),
              1)
        << script.transcript();
    EXPECT_TRUE(v.satzneu);
}

TEST_F(GaebeinTest, AnsweredThenCancelledChangesNothing) {
    file(d83(twoLevelBill()));
    const std::string before = storedBytes();
    script.dialog("H10-33").type("ttj", "J").press("Abbruch");
    gaebein(v);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(storedBytes(), before);
    EXPECT_TRUE(g<DialogState>().esca);
}

TEST_F(GaebeinTest, AWriteFailingMidwayLeavesTheDocumentOld) {
    static int left;
    // Each write of the engine fails once in turn, until the import gets through.
    for (int failAt = 1;; ++failAt) {
        file(d83(twoLevelBill()));
        script.dialog("H10-33").type("ttj", "J").press("OK");
        script.message("H10-33");
        left = failAt;
        const testsupport::ScopedHook writeHook(dbf::testing::beforeWrite, [] {
            if (left > 0 && --left == 0) throw dbf::Error("A1234.DBF", "disk full");
        });
        gaebein(v);
        writeHook.restore();
        EXPECT_TRUE(script.done()) << failAt;
        // Through where no write failed, or only the mark that its change is done, written
        // once its files were synced.
        if (left > 0 || script.record().back().lines[1] != "Die Zeilen konnten nicht geschrieben werden,") {
            EXPECT_GT(failAt, 1) << "the import writes";
            EXPECT_EQ(lineNumbers().size(), 7u) << "the import got through";
            ws.closeAll();
            ASSERT_TRUE(datopen("S").ok);
            vorerf1();
            ws.select(area::DOCUMENT);
            EXPECT_EQ(lineNumbers().size(), 7u) << "the stored document";
            break;
        }
        EXPECT_EQ(script.record().back().lines[1], "Die Zeilen konnten nicht geschrieben werden,") << failAt;
        EXPECT_EQ(lineNumbers(), std::vector<double>{250}) << failAt << ": the open document";
        // The files as another start of the program finds them.
        ws.closeAll();
        ASSERT_TRUE(datopen("S").ok);
        vorerf1();
        ws.select(area::DOCUMENT);
        EXPECT_EQ(lineNumbers(), std::vector<double>{250}) << failAt << ": the stored document";
    }
}

}  // namespace
}  // namespace veq::test
