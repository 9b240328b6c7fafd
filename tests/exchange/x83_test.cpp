// A GAEB DA XML bill of quantities read into the lines a GAEB 90 file gives, and the XML
// files refused whole.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "exchange/x83.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::gaeb {
namespace {

std::string fixture() {
    std::ifstream in(std::string(VEQ_SOURCE_DIR) + "/tests/fixtures/gaeb/lv.x83", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> column(const D83Result& r, const std::string& field) {
    std::vector<std::string> out;
    for (const auto& line : r.lines) {
        std::string v;
        for (const auto& [name, value] : line)
            if (name == field) v = value.isText() ? xb::alltrim(value.text()) : xb::alltrim(xb::str(value.num()));
        out.push_back(v);
    }
    return out;
}

TEST(X83Detection, XmlByItsFirstBytes) {
    EXPECT_TRUE(looksLikeXml("\xEF\xBB\xBF<?xml version=\"1.0\"?>"));
    EXPECT_TRUE(looksLikeXml("\r\n  <GAEB>"));
    EXPECT_FALSE(looksLikeXml("00        83"));
    EXPECT_FALSE(looksLikeXml(""));
}

TEST(X83Reading, CategoriesAsTitlesItemsAsPositionsDetailTextAsTextLines) {
    const D83Result r = readX83(fixture(), {false, true, true}, {250, "", 40});
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(column(r, "ARTSCH"), (std::vector<std::string>{"TITELANFANG", "TITELANFANG", "GAEB", "TEXTZEILE",
                                                             "TEXTZEILE", "TEXTZEILE", "GAEB", "TITELENDE",
                                                             "TITELENDE"}));
    EXPECT_EQ(column(r, "APOS"),
              (std::vector<std::string>{"400", "510", "590", "610", "630", "650", "670", "690", "710"}));
    EXPECT_EQ(column(r, "EPOS"), (std::vector<std::string>{"01", "01.01", "01.01.0010", "", "", "", "01.01.0020",
                                                           "01.01", "01"}));
    EXPECT_EQ(column(r, "TEIL"),
              (std::vector<std::string>{"01", "0101", "0101", "0101", "0101", "0101", "0101", "0101", "01"}));
    // The paragraph repeating the outline gives no line; a long one goes on in the next.
    EXPECT_EQ(column(r, "ARTTEXT1"),
              (std::vector<std::string>{"Rohbau", "Elektroinstallation", "Kabelkanal verlegen",
                                        "aus Kunststoff, grau, mit Deckel und", "allen Form- und Verbindungsteilen,",
                                        "waagerecht und senkrecht", "Alternative Leuchte für Müller", "", ""}));
    EXPECT_EQ(column(r, "MENGE")[2], "12.35");
    EXPECT_EQ(column(r, "ME")[2], "m³");
    EXPECT_EQ(column(r, "MENGE")[6], "-12.50");
    EXPECT_EQ(column(r, "GA")[2], "N");
    EXPECT_EQ(column(r, "GA")[6], "A");
    EXPECT_EQ(r.positions, 2u);
    EXPECT_EQ(r.roundedQuantities, 1u);
}

TEST(X83Reading, WithoutTitlesAndLongTextsThePositionsOnly) {
    const D83Result r = readX83(fixture(), {}, {});
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(column(r, "ARTSCH"), (std::vector<std::string>{"GAEB", "GAEB"}));
    EXPECT_EQ(column(r, "APOS"), (std::vector<std::string>{"120", "140"}));
}

TEST(X83Reading, AMalformedFileIsRefusedNamingItsLine) {
    struct Case {
        std::string from, to, named;
    };
    for (const Case& c : std::vector<Case>{{"</QU>", "</Q>", "Zeile 33: kein wohlgeformtes XML"},
                                            {"<Qty>12.345</Qty>", "<Qty>12,3x</Qty>", "Zeile 31: die Menge \"12,3x\""},
                                            {"<Qty>-12.5</Qty>", "<Qty>10000</Qty>", "Zeile 48: die Menge 10000 ist größer"},
                                            {"<Award>", "<Vergabe>", "Zeile 1: keine GAEB-DA-XML-Datei"}}) {
        std::string bytes = fixture();
        bytes.replace(bytes.find(c.from), c.from.size(), c.to);
        if (c.from == "<Award>") bytes.replace(bytes.find("</Award>"), 8, "</Vergabe>");
        const D83Result r = readX83(bytes, {true, true, true}, {});
        EXPECT_TRUE(r.lines.empty()) << c.named;
        EXPECT_NE(r.refusal.find(c.named), std::string::npos) << r.refusal;
    }
}

}  // namespace
}  // namespace veq::gaeb
