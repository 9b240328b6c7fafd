// The interface menu of the editor and the shop export of marked lines, against files
// written out by hand.
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "editor/editoractions.h"
#include "editor/ids.h"
#include "editor/keysinterface.h"
#include "editor_fixture.h"

namespace veq::test {
namespace {

using namespace ui::key;

dbf::Structure withIds() {
    dbf::Structure s = SATZAUF(40);
    s.push_back({"IDS", 'L', 1, 0});
    return s;
}

Line marked(double apos, const std::string& artsch, bool ids) {
    Line l = line(apos, artsch);
    l["IDS"] = xb::Value(ids);
    return l;
}

class ExportTest : public EditorTest {
protected:
    EditorRequests requests;
    Vormaske v{area::DOCUMENT, requests};
    std::unique_ptr<EditorScope> scope;
    fs::path idsDir = inst.folder("veq/ids");

    void SetUp() override {
        EditorTest::SetUp();
        registerEditorActions(actionTable());
        g<Network>().plwdf = "F";
        g<Folders>().idspfad = "F:\\veq\\ids\\";
    }
    void TearDown() override {
        scope.reset();
        EditorTest::TearDown();
    }
    void open(const std::vector<Line>& lines, dbf::Structure s = withIds()) {
        offer(lines, std::move(s));
        scope = std::make_unique<EditorScope>(v);
        ws.select(area::DOCUMENT);
        doc().setOrder(1);
        doc().goTop();
    }
    std::string file() {
        std::ifstream in(idsDir / "IDSDATA.TXT", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<Heatinglabel xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns=\"https://shop.example.org/Shop-Anbindung/Heatinglabel/\">\r\n"
    "<Header>\r\n"
    "</Header>\r\n";

TEST_F(ExportTest, NoMarkedLineGivesFiveLines) {
    open({marked(100, "KABEL", false)});
    ASSERT_TRUE(ids());
    EXPECT_EQ(file(), kHead + "</Heatinglabel>\r\n");
    ws.select(area::IDSDATA);
    ASSERT_TRUE(netopen("IDSDATA", "S", 0, 0, g<Folders>().idspfad));
    EXPECT_EQ(ws.current().recCount(), 5u);
}

TEST_F(ExportTest, MarkedLinesFromTheCursorOnEscapedAndTrimmed) {
    open({marked(50, "VORHER", true), marked(100, "R&S 15", true), marked(110, "TEXTZEILE", false),
          marked(120, "TEXTZEILE", true), marked(130, "ROHR<22>", true)});
    doc().seek(xb::Value(100.0, 0));
    std::ofstream(idsDir / "idsdata.sdf") << "old";
    ASSERT_TRUE(ids());
    const std::string position = "<Position>\r\n<SupplierID>VEQ Test</SupplierID>\r\n<Productnumber>";
    const std::string end = "</Productnumber>\r\n</Position>\r\n";
    EXPECT_EQ(file(), kHead + position + "R&amp;S 15" + end + position + "TEXTZEILE" + end + position +
                          "ROHR&lt;22&gt;" + end + "</Heatinglabel>\r\n");
    EXPECT_FALSE(fs::exists(idsDir / "idsdata.sdf"));
    EXPECT_EQ(ws.selected(), area::DOCUMENT);
    // A second export replaces the first, also in the work table.
    doc().seek(xb::Value(130.0, 0));
    ASSERT_TRUE(ids());
    EXPECT_EQ(file(), kHead + position + "ROHR&lt;22&gt;" + end + "</Heatinglabel>\r\n");
}

// Control characters in an article number are left out: the file stays well-formed.
TEST_F(ExportTest, ControlCharactersAreLeftOutAndTheFileParses) {
    open({marked(100, "KA\x01" "BEL\x1F" "3x1,5", true), marked(110, "R\tS", true)});
    ASSERT_TRUE(ids());
    const std::string text = file();
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = xml.load_string(text.c_str());
    ASSERT_TRUE(parsed) << parsed.description() << "\n" << text;
    std::vector<std::string> numbers;
    for (pugi::xml_node p : xml.child("Heatinglabel").children("Position"))
        numbers.push_back(p.child_value("Productnumber"));
    EXPECT_EQ(numbers, (std::vector<std::string>{"KABEL3x1,5", "RS"}));
}

TEST_F(ExportTest, MenuRunsTheChosenInterfaceOnlyWhenConfirmed) {
    std::vector<std::string> ran;
    for (const auto& item : interfaceItems(true))
        if (std::string(item.command) != "ids")
            registerAction(item.command, [&ran, name = std::string(item.command)] { ran.push_back(name); });
    open({marked(100, "A", true), marked(200, "B", true)});
    struct Case {
        std::string typed;
        bool cancel;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {{"4", false, {"gaebein"}}, {"8", false, {"gaebaus82"}}, {"0", false, {}},
                                     {"2", true, {}},           {"x", false, {}}};
    for (const Case& c : cases) {
        ran.clear();
        doc().goBottom();
        requests.vueber = true;
        auto& d = script.dialog("Auswahl der Schnittstelle").type("uebers", c.typed);
        if (c.cancel)
            d.press("Abbruch");
        else
            d.key(PgDn);
        keyshf1(v);
        EXPECT_EQ(ran, c.expected) << c.typed;
        EXPECT_EQ(doc().fieldGet("APOS").number(), 100) << c.typed;
        EXPECT_FALSE(requests.vueber);
    }
    // Nine exports the marked lines into the folder on the program drive.
    script.dialog("Auswahl der Schnittstelle").type("uebers", "9").key(PgDn);
    keyshf1(v);
    EXPECT_NE(file().find("<Productnumber>A</Productnumber>"), std::string::npos);
}

TEST_F(ExportTest, NineOnADocumentWithoutTheMarkFieldSaysSo) {
    open({line(100, "A")}, SATZAUF(40));
    std::vector<std::string> texts;
    script.dialog("Auswahl der Schnittstelle")
        .check([&](ui::Dialog& d) { texts.push_back(d.dump()); })
        .type("uebers", "9")
        .key(PgDn);
    script.message("W9999");
    keyshf1(v);
    EXPECT_TRUE(script.done());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].find("(9)"), std::string::npos);
    EXPECT_FALSE(fs::exists(idsDir / "IDSDATA.TXT"));
}

}  // namespace
}  // namespace veq::test
