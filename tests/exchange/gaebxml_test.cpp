// The GAEB DA XML twins of the exports: valid after the format's description, and an X84
// read back by the program's own XML reader gives the positions the D84 gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <set>

#include "d83_fixture.h"
#include "exchange/d83.h"
#include "exchange/gaeb90writer.h"
#include "exchange/gaeb2000read.h"
#include "exchange/gaebxml.h"
#include "exchange/x83.h"
#include "gaebxml_checker.h"
#include "support/gaebschema.h"
#include "support/tempdir.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::test {
namespace {

using gaeb::DocLine;

DocLine xmlDocLine(const std::string& artsch, const std::string& epos, const std::string& text1, double menge = 0,
                   double bpreis = 0, const std::string& text2 = "", const std::string& ga = "N") {
    DocLine l;
    l.apos = 10;
    l.artsch = artsch;
    l.epos = xb::padr(epos, 15);
    l.text1 = text1;
    l.text2 = text2;
    l.menge = menge;
    l.me = menge != 0 ? "m³" : "";
    l.bpreis = bpreis;
    l.ga = ga;
    return l;
}

std::vector<DocLine> nested() {
    return {xmlDocLine("TITELANFANG", "01", "Rohbau"),
            xmlDocLine("TITELANFANG", "01.01", "Elektroinstallation für Müller"),
            xmlDocLine("4711", "01.01.0010", "Kabelkanal verlegen", 12.35, 9.99, "aus Kunststoff, grau"),
            xmlDocLine("TEXTZEILE", "", "Hinweis"),
            xmlDocLine("4712", "01.01.0020", "Alternative Leuchte", 2, 50, "", "A"),
            xmlDocLine("TITELENDE", "01.01", ""),
            xmlDocLine("TEXTZEILE", "", "Zwischen den Titeln"),
            xmlDocLine("TITELANFANG", "01.02", "Erdung"),
            xmlDocLine("4713", "01.02.0030", "Erder setzen", 1, 120),
            xmlDocLine("TITELENDE", "01.02", ""),
            xmlDocLine("TITELENDE", "01", "")};
}

gaeb::FileHead xmlHead() {
    gaeb::FileHead h;
    h.date = xb::ctod("15.05.2024");
    h.project = "Neubau Halle";
    h.client = "Hans Meier";
    h.bidder = "Elektro Muster GmbH";
    h.vat = 19;
    h.clientAddress = {"Hans Meier", "Lindenweg 3", "54321", "Waldstadt"};
    h.firmAddress = {"Elektro Muster GmbH", "Hauptstraße 1", "12345", "Musterstadt"};
    return h;
}

// The positions of a reader's lines: number, quantity, unit, first text, or the fields asked.
std::vector<std::string> positions(const gaeb::D83Result& r,
                                   const std::set<std::string>& fields = {"EPOS", "MENGE", "ME", "ARTTEXT1", "GA"}) {
    std::vector<std::string> out;
    for (const auto& line : r.lines) {
        std::string kind, text;
        for (const auto& [name, value] : line) {
            if (name == "ARTSCH") kind = xb::rtrim(value.text());
            if (fields.count(name))
                text += name + "=" + (value.isNumber() ? xb::plain(value.num()) : xb::rtrim(value.text())) + " ";
        }
        if (kind == "GAEB") out.push_back(text);
    }
    return out;
}

TEST(GaebXmlTwin, AnOfferTwinIsValidAndReadsBackAsTheD84Does) {
    const auto lines = nested();
    const auto rows = gaeb::rows84(lines);
    const auto scheme = gaeb::scheme84(lines);
    const std::string xml = gaeb::xmlTwin(rows, xmlHead(), scheme, "84", "A1234");
    GaebXmlChecker checker;
    EXPECT_EQ(checker.check(xml, "84"), std::vector<std::string>{}) << xml;
    EXPECT_EQ(testsupport::gaebSchemaProblems(xml, "84"), "") << xml;
    EXPECT_EQ(checker.items(), 3);
    const auto fromXml = gaeb::readX83(xml, {false, false, true}, {});
    ASSERT_TRUE(fromXml.ok()) << fromXml.refusal;
    const auto fromD84 =
        gaeb::readD83(gaeb::fileBytes(gaeb::writeD84(rows, xmlHead(), scheme, true)), {false, false, true}, {});
    ASSERT_TRUE(fromD84.ok()) << fromD84.refusal;
    // An offer answers the request's bill by number, quantity and price: no texts or units.
    EXPECT_EQ(positions(fromXml, {"EPOS", "MENGE", "EP"}), positions(fromD84, {"EPOS", "MENGE", "EP"}));
    EXPECT_EQ(positions(fromXml, {"EPOS", "MENGE"}).at(0), "EPOS=01.01.0010 MENGE=12.35 ");
    EXPECT_NE(xml.find("<Street>Hauptstraße 1</Street>"), std::string::npos) << "UTF-8, the bidder's address";
}

// The ordinal numbers of a file's items, in their order: each item's part and index.
std::vector<std::string> itemNumbers(const std::string& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    std::vector<std::string> out;
    for (const pugi::xpath_node& n : doc.select_nodes("//*[local-name()='Item']"))
        out.push_back(std::string(n.node().attribute("RNoPart").value()) + "|" + n.node().attribute("RNoIndex").value());
    return out;
}

// The document lines a reader gives, each position priced at 10 more than the one before.
std::vector<DocLine> pricedLines(const gaeb::D83Result& read) {
    std::vector<DocLine> lines;
    double price = 0;
    for (const auto& line : read.lines) {
        DocLine l;
        for (const auto& [name, value] : line) {
            const std::string t = value.isText() ? value.text() : std::string();
            if (name == "ARTSCH") l.artsch = t;
            else if (name == "EPOS") l.epos = xb::padr(t, 15);
            else if (name == "ARTTEXT1") l.text1 = t;
            else if (name == "ARTTEXT2") l.text2 = t;
            else if (name == "GA") l.ga = t;
            else if (name == "ME") l.me = t;
            else if (name == "MENGE") l.menge = value.num().value;
            else if (name == "APOS") l.apos = value.num().value;
        }
        if (l.artsch == "GAEB") l.bpreis = price += 10;
        lines.push_back(l);
    }
    return lines;
}

// A file's breakdown of its ordinal numbers: each level's type and length.
std::vector<std::string> breakdown(const std::string& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    std::vector<std::string> out;
    for (const pugi::xpath_node& n : doc.select_nodes("//*[local-name()='BoQBkdn']"))
        out.push_back(std::string(n.node().child_value("Type")) + " " + n.node().child_value("Length"));
    return out;
}

// The unit prices of a file's items, in their order.
std::vector<std::string> unitPrices(const std::string& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    std::vector<std::string> out;
    for (const pugi::xpath_node& n : doc.select_nodes("//*[local-name()='Item']")) out.push_back(n.node().child_value("UP"));
    return out;
}

std::string fixtureBytes(const std::string& name) {
    std::ifstream in(std::string(VEQ_SOURCE_DIR) + "/tests/fixtures/gaeb/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A GAEB 2000 tender of one title whose items are numbered 10 to 110 without leading zeros.
std::string tensIn2000() {
    std::string file = "#begin[GAEB]\r\n#begin[LVBEREICH]\r\n[OZ]01[end]\r\n[BEZ]Installation[end]\r\n";
    for (int n = 10; n <= 110; n += 10)
        file += "#begin[POSITION]\r\n[OZ]01." + std::to_string(n) + "[end]\r\n[MENGE]1[end]\r\n[ME]Stck[end]\r\n"
                "#begin[BESCHREIBUNG]\r\n[KURZTEXT]Position " + std::to_string(n) + "[end]\r\n#end[BESCHREIBUNG]\r\n"
                "#end[POSITION]\r\n";
    return file + "#end[LVBEREICH]\r\n#end[GAEB]\r\n";
}

// A GAEB 90 tender of mask `mask`: per title its number, per item its ordinal, each title
// closed by its own end record ("31").
std::string d83Tender(const char* mask, const std::vector<std::pair<const char*, const char*>>& records) {
    std::vector<std::string> out = {rec("00", {{3, "83"}, {63, mask}})};
    for (const auto& [type, ordinal] : records) {
        const bool item = std::string(type) == "21";
        out.push_back(rec(type, {{3, ordinal}, {24, item ? "00000001000" : ""}, {35, item ? "Stck" : ""}}));
        out.push_back(rec(item ? "25" : "12", {{3, item ? "Position" : "Titel"}}));
    }
    out.push_back(rec("99"));
    return d83(out);
}

// The offer and the cost estimate answer each item of a tender under the number and the
// index it came with, under the tender's breakdown, each at its own price: items numbered
// without leading zeros and without an index (10 … 90, 100, 110: never "10" with index
// "0"), items with an index beside their base's number; read from GAEB DA XML and from
// GAEB 2000.
TEST(GaebXmlTwin, TheTwinsAnswerEachItemUnderTheTendersNumberAndIndex) {
    std::vector<std::string> tens;
    for (int n = 10; n <= 110; n += 10) tens.push_back(std::to_string(n) + "|");
    const struct {
        std::string name;
        gaeb::D83Result read;
        std::vector<std::string> items, breakdown;  // empty: the tender's own
    } cases[] = {
        {"ohneindex.x83", gaeb::readX83(fixtureBytes("ohneindex.x83"), {false, false, true}, {0, "", 40}), {}, {}},
        {"ausschreibung.x83", gaeb::readX83(fixtureBytes("ausschreibung.x83"), {false, false, true}, {0, "", 40}), {}, {}},
        {"bedarf.x83", gaeb::readX83(fixtureBytes("bedarf.x83"), {false, false, true}, {0, "", 40}), {}, {}},
        {"GAEB 2000", gaeb::read2000(tensIn2000(), {}, {0, "", 40}), tens, {"BoQLevel 2", "Item 3"}},
        {"GAEB 90, three title levels",
         gaeb::readD83(d83Tender("112233PPP", {{"11", "01"}, {"11", "0101"}, {"11", "010101"}, {"21", "010101001"},
                                               {"21", "010101002"}, {"31", "010101"}, {"11", "010102"},
                                               {"21", "010102001"}, {"21", "010102002"}, {"31", "010102"},
                                               {"31", "0101"}, {"31", "01"}}),
                       {false, false, true}, {0, "", 40}),
         {"001|", "002|", "001|", "002|"},
         {"BoQLevel 2", "BoQLevel 2", "BoQLevel 2", "Item 3"}},
        {"GAEB 90, title levels of one character",
         gaeb::readD83(d83Tender("12PPP0000", {{"11", "1"}, {"11", "11"}, {"21", "11010"}, {"21", "11020"}, {"31", "11"},
                                               {"31", "1"}, {"11", "2"}, {"11", "25"}, {"21", "25100"}, {"31", "25"},
                                               {"31", "2"}}),
                       {false, false, true}, {0, "", 40}),
         {"010|", "020|", "100|"},
         {"BoQLevel 1", "BoQLevel 1", "Item 3"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.read.ok()) << c.name << ": " << c.read.refusal;
        const std::string tender = c.name.ends_with(".x83") ? fixtureBytes(c.name) : std::string();
        const std::vector<std::string> items = c.items.empty() ? itemNumbers(tender) : c.items;
        const std::vector<std::string> levels = c.breakdown.empty() ? breakdown(tender) : c.breakdown;
        const std::vector<DocLine> lines = pricedLines(c.read);
        std::vector<std::string> prices;
        for (std::size_t n = 1; n <= items.size(); ++n) prices.push_back(std::to_string(10 * n) + ".00");
        for (const char* phase : {"84", "82"}) {
            const bool offer = std::string(phase) == "84";
            const std::string twin =
                gaeb::xmlTwin(offer ? gaeb::rows84(lines) : gaeb::rows82(lines, false), xmlHead(),
                              offer ? gaeb::scheme84(lines) : gaeb::scheme82(lines), phase, "LV");
            EXPECT_EQ(testsupport::gaebSchemaProblems(twin, phase), "") << c.name << twin;
            EXPECT_EQ(GaebXmlChecker().check(twin, phase), std::vector<std::string>{}) << c.name << twin;
            EXPECT_EQ(itemNumbers(twin), items) << c.name << " " << phase;
            EXPECT_EQ(breakdown(twin), levels) << c.name << " " << phase;
            EXPECT_EQ(unitPrices(twin), prices) << c.name << " " << phase;
        }
    }
    EXPECT_EQ(itemNumbers(fixtureBytes("ohneindex.x83")), tens) << "the tender itself";
    EXPECT_EQ(itemNumbers(fixtureBytes("bedarf.x83")).at(1), "0010|a");
    // A bill typed without indexes keeps its items' numbers whole and no index level.
    const std::string plain =
        gaeb::xmlTwin(gaeb::rows84(nested()), xmlHead(), gaeb::scheme84(nested()), "84", "A1234");
    EXPECT_EQ(itemNumbers(plain), (std::vector<std::string>{"0010|", "0020|", "0030|"}));
    EXPECT_EQ(plain.find("<Type>Index</Type>"), std::string::npos);
}

TEST(GaebXmlTwin, ACostEstimateTwinIsValid) {
    const auto lines = nested();
    const std::string xml = gaeb::xmlTwin(gaeb::rows82(lines, false), xmlHead(), gaeb::scheme82(lines), "82", "A1234");
    GaebXmlChecker checker;
    EXPECT_EQ(checker.check(xml, "82"), std::vector<std::string>{}) << xml;
    EXPECT_EQ(testsupport::gaebSchemaProblems(xml, "82"), "") << xml;
    EXPECT_EQ(checker.items(), 3);
    const auto back = gaeb::readX83(xml, {false, false, false}, {});
    ASSERT_TRUE(back.ok()) << back.refusal;
    EXPECT_EQ(positions(back).at(2), "EPOS=01.02.0030 MENGE=1.00 ME=m³ GA=N ARTTEXT1= ");
}

// Bills the schema could refuse: numbers stored with blanks inside (as an older import
// kept them), a number with a character no ordinal number may hold, a bill of text alone.
TEST(GaebXmlTwin, UnusualBillsGiveValidTwins) {
    const std::vector<std::vector<DocLine>> bills = {
        {xmlDocLine("4711", "1  10", "Mit Leerzeichen", 2, 5), xmlDocLine("4712", "1  20", "Zweite", 1, 5)},
        {xmlDocLine("4711", "1/10", "Mit Schrägstrich", 2, 5)},
        {xmlDocLine("TEXTZEILE", "", "Nur ein Text")}};
    for (const auto& lines : bills) {
        for (const char* phase : {"84", "82"}) {
            const bool offer = std::string(phase) == "84";
            const std::string xml =
                gaeb::xmlTwin(offer ? gaeb::rows84(lines) : gaeb::rows82(lines, false), xmlHead(),
                              offer ? gaeb::scheme84(lines) : gaeb::scheme82(lines), phase, "A1234");
            EXPECT_EQ(testsupport::gaebSchemaProblems(xml, phase), "") << xml;
            EXPECT_EQ(GaebXmlChecker().check(xml, phase), std::vector<std::string>{}) << xml;
        }
    }
}

TEST(GaebXmlTwin, WhatTheSchemaForbidsIsNotWritten) {
    // Positions beside titles on one level, and an offer without the firm's address.
    auto lines = nested();
    lines.insert(lines.end() - 1, xmlDocLine("4714", "01.0040", "Neben den Titeln", 1, 10));
    for (const char* phase : {"84", "82"}) {
        const auto rows = std::string(phase) == "84" ? gaeb::rows84(lines) : gaeb::rows82(lines, false);
        try {
            gaeb::xmlTwin(rows, xmlHead(), gaeb::scheme84(lines), phase, "A1234");
            ADD_FAILURE() << phase << " written";
        } catch (const gaeb::NotWritable& e) {
            EXPECT_NE(e.why.find("01.0040"), std::string::npos) << e.why;
        }
    }
    gaeb::FileHead h = xmlHead();
    h.firmAddress.postcode.clear();
    EXPECT_THROW(gaeb::xmlTwin(gaeb::rows84(nested()), h, gaeb::scheme84(nested()), "84", "A1234"), gaeb::NotWritable);
    h.clientAddress.postcode.clear();  // a cost estimate leaves an incomplete owner out
    const std::string x82 = gaeb::xmlTwin(gaeb::rows82(nested(), false), h, gaeb::scheme82(nested()), "82", "A1234");
    EXPECT_EQ(x82.find("<OWN>"), std::string::npos);
    EXPECT_EQ(testsupport::gaebSchemaProblems(x82, "82"), "");
}

TEST(GaebXmlTwin, TheSchemaRefusesAnOfferInTheWrongOrder) {
    // The award's bidder behind the bill, as no offer may have it.
    std::string xml = gaeb::xmlTwin(gaeb::rows84(nested()), xmlHead(), gaeb::scheme84(nested()), "84", "A1234");
    const std::size_t ctr = xml.find("<CTR>"), end = xml.find("</CTR>") + 6;
    const std::string bidder = xml.substr(ctr, end - ctr);
    xml.erase(ctr, end - ctr);
    xml.insert(xml.find("</Award>"), bidder);
    EXPECT_TRUE(testsupport::gaebSchemaRefuses(xml, "84")) << testsupport::gaebSchemaProblems(xml, "84");
    EXPECT_EQ(GaebXmlChecker().check(xml, "84"), std::vector<std::string>{}) << "only the schema sees the order";
}

// The schema check that could not run: without xmllint on the search path a file is
// neither valid nor refused.
TEST(GaebXmlTwin, ASchemaCheckThatCouldNotRunPassesNothing) {
    const std::string xml = gaeb::xmlTwin(gaeb::rows84(nested()), xmlHead(), gaeb::scheme84(nested()), "84", "A1234");
    ASSERT_EQ(testsupport::gaebSchemaProblems(xml, "84"), "");
    testsupport::TempDir empty;
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", empty.path().c_str(), 1);
    const std::string problems = testsupport::gaebSchemaProblems(xml, "84");
    const bool refused = testsupport::gaebSchemaRefuses(xml, "84");
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_NE(problems, "") << "not valid: not checked";
    EXPECT_FALSE(refused) << "not refused either: a negative test fails";
}

TEST(GaebXmlTwin, TheCheckerFindsWhatAWrongFileLacks) {
    // The checker itself: a total that is not quantity times price, a number with a
    // comma, an item number longer than the breakdown.
    const std::string bad = R"(<?xml version="1.0"?>
<GAEB xmlns="http://www.gaeb.de/GAEB_DA_XML/DA84/3.3"><GAEBInfo><Version>3.3</Version><Date>2024-05-15</Date></GAEBInfo>
<Award><DP>84</DP><BoQ ID="B"><BoQInfo><BoQBkdn><Type>Item</Type><Length>4</Length></BoQBkdn></BoQInfo><BoQBody><Itemlist>
<Item ID="I1" RNoPart="00100"><Qty>2,5</Qty><QU>m</QU><UP>2.00</UP><IT>9.00</IT></Item></Itemlist></BoQBody></BoQ></Award></GAEB>)";
    GaebXmlChecker checker;
    EXPECT_EQ(checker.check(bad, "84").size(), 3u);
}

}  // namespace
}  // namespace veq::test
