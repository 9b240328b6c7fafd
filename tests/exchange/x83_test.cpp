// A GAEB DA XML bill of quantities read into the lines a GAEB 90 file gives, and the XML
// files refused whole.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "exchange/x83.h"
#include "support/childpeak.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::gaeb {
namespace {

std::string fixture(const std::string& name = "lv.x83") {
    std::ifstream in(std::string(VEQ_SOURCE_DIR) + "/tests/fixtures/gaeb/" + name, std::ios::binary);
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
    EXPECT_TRUE(looksLikeXml(std::string("\xFF\xFE<\0?\0", 6)));  // UTF-16
    EXPECT_TRUE(looksLikeXml(std::string("\0<\0?", 4)));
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
                                            {"<Award>", "<Vergabe>", "Zeile 1: keine GAEB-DA-XML-Datei"},
                                            {"RNoPart=\"0020\"", "RNoPart=\"0020\" RNoIndex=\"ab\"",
                                             "Zeile 48: der Index \"ab\" der Position 01.01.0020 ist nicht ein Buchstabe"},
                                            {"RNoPart=\"0020\"", "RNoPart=\"0020\" RNoIndex=\"-\"",
                                             "Zeile 48: der Index \"-\" der Position 01.01.0020"}}) {
        std::string bytes = fixture();
        bytes.replace(bytes.find(c.from), c.from.size(), c.to);
        if (c.from == "<Award>") bytes.replace(bytes.find("</Award>"), 8, "</Vergabe>");
        const D83Result r = readX83(bytes, {true, true, true}, {});
        EXPECT_TRUE(r.lines.empty()) << c.named;
        EXPECT_NE(r.refusal.find(c.named), std::string::npos) << r.refusal;
    }
}

// A position's number or unit longer than the document's fields is refused whole, naming
// its line and both lengths; a value that just fits is read as it stands.
TEST(X83Reading, ANumberOrUnitLongerThanTheDocumentsIsRefusedNotCut) {
    struct Case {
        std::string from, to, refusal;
    };
    for (const Case& c : std::vector<Case>{
             {"<QU>Stck</QU>", "<QU>Stückchen</QU>",
              "Zeile 48: die Einheit \"Stückchen\" der Position 01.01.0020 hat 9 Zeichen, das Dokument fasst nur 5"},
             {"RNoPart=\"0020\"", "RNoPart=\"0020000000\"",
              "Zeile 48: die Ordnungszahl \"01.01.0020000000\" hat 16 Zeichen, das Dokument fasst nur 15"},
             {"RNoPart=\"0020\"", "RNoPart=\"00200000\" RNoIndex=\"a\"",
              "Zeile 48: die Ordnungszahl \"01.01.00200000 a\" hat 16 Zeichen, das Dokument fasst nur 15"},
             {"<QU>Stck</QU>", "<QU>Stück</QU>", ""},
             {"RNoPart=\"0020\"", "RNoPart=\"002000000\"", ""}}) {
        std::string bytes = fixture();
        bytes.replace(bytes.find(c.from), c.from.size(), c.to);
        const D83Result r = readX83(bytes, {true, true, true}, {});
        EXPECT_EQ(r.refusal, c.refusal) << c.to;
        if (!c.refusal.empty()) {
            EXPECT_TRUE(r.lines.empty()) << c.to;
            continue;
        }
        const std::vector<std::string> kinds = column(r, "ARTSCH");
        const std::size_t at = kinds.size() - 3;  // the second position, before the two title ends
        ASSERT_EQ(kinds[at], "GAEB");
        if (c.from.starts_with("<QU>")) EXPECT_EQ("<QU>" + column(r, "ME")[at] + "</QU>", c.to);
        else EXPECT_EQ("RNoPart=\"" + column(r, "EPOS")[at].substr(6) + "\"", c.to);
    }
}

// Two items under one number would be answered under it twice, the client telling
// neither apart: the tender is refused naming the second one. An index keeps them apart.
TEST(X83Reading, ANumberStandingTwiceIsRefused) {
    struct Case {
        std::string to, refusal;
    };
    for (const Case& c : std::vector<Case>{
             {"RNoPart=\"0010\"", "Zeile 48: die Ordnungszahl 01.01.0010 steht zweimal in der Datei"},
             {"RNoPart=\"0010\" RNoIndex=\"a\"", ""}}) {
        std::string bytes = fixture();
        const std::string second = "RNoPart=\"0020\"";
        bytes.replace(bytes.find(second), second.size(), c.to);
        const D83Result r = readX83(bytes, {true, true, true}, {});
        EXPECT_EQ(r.refusal, c.refusal) << c.to;
        EXPECT_EQ(r.lines.empty(), !c.refusal.empty()) << c.to;
    }
}

// The outline texts of a tender as they stand in it, in its order.
std::vector<std::string> outlines(const std::string& xml) {
    std::vector<std::string> out;
    const std::string open = "<TextOutlTxt><p><span>", close = "</span>";
    for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
        const std::size_t from = at + open.size();
        out.push_back(xml.substr(from, xml.find(close, from) - from));
    }
    return out;
}

// Each position's short text as the lines carry it: its two fields and the text lines
// behind it up to the next position (read without detail texts).
std::vector<std::string> shortTexts(const D83Result& r) {
    std::vector<std::string> out;
    const auto kinds = column(r, "ARTSCH"), first = column(r, "ARTTEXT1"), second = column(r, "ARTTEXT2");
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i] == "GAEB") out.push_back(first[i] + (second[i].empty() ? "" : " " + second[i]));
        else if (kinds[i] == "TEXTZEILE" && !out.empty()) out.back() += " " + first[i];
    }
    return out;
}

// A tender whose outline texts run past the document's two short-text lines reads whole,
// in each version of the format it comes in: each short text goes on in text lines
// behind its position, every word kept, each line within its width, said once in the
// summary; alternatives and Bedarfspositionen stay out of the total.
TEST(X83Reading, ATenderWithLongOutlineTextsReadsWholeInEveryVersion) {
    const std::string tender = fixture("ausschreibung.x83");
    const std::vector<std::string> expected = outlines(tender);
    ASSERT_EQ(expected.size(), 7u);
    for (const char* version : {"3.1", "3.2", "3.3"}) {
        std::string bytes = tender;
        bytes.replace(bytes.find("DA83/3.2"), 8, std::string("DA83/") + version);
        bytes.replace(bytes.find("<Version>3.2"), 12, std::string("<Version>") + version);
        const D83Result r = readX83(bytes, {false, false, true}, {0, "", 40});
        ASSERT_TRUE(r.ok()) << version << ": " << r.refusal;
        EXPECT_EQ(r.positions, 7u);
        EXPECT_EQ(r.continuedShortTexts, 6u) << version;
        EXPECT_EQ(shortTexts(r), expected) << version;
        for (const std::string& line : column(r, "ARTTEXT1")) EXPECT_LE(xb::len(line), 40u) << line;
        for (const std::string& line : column(r, "ARTTEXT2")) EXPECT_LE(xb::len(line), 40u) << line;
        std::vector<std::string> positions, kept;
        const auto kinds = column(r, "ARTSCH"), epos = column(r, "EPOS"), ga = column(r, "GA");
        for (std::size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i] == "GAEB") positions.push_back(epos[i]), kept.push_back(ga[i]);
        EXPECT_EQ(positions, (std::vector<std::string>{"1.2.0010", "1.2.0020", "1.2.0020 1", "1.3.0010", "1.3.0020",
                                                       "1.3.0030", "1.3.0040"}));
        EXPECT_EQ(kept, (std::vector<std::string>{"N", "N", "A", "N", "N", "A", "N"}));
    }
    // With its detail texts the paragraph repeating no outline follows; the short text
    // stays whole before it.
    const D83Result withDetail = readX83(tender, {false, true, true}, {0, "", 40});
    ASSERT_TRUE(withDetail.ok()) << withDetail.refusal;
    const auto text = column(withDetail, "ARTTEXT1");
    std::string all;
    for (const auto& t : text) all += t + " ";
    EXPECT_NE(all.find("Bautenschutzmatten unter jedem Auflager."), std::string::npos) << all;
    EXPECT_NE(all.find("lineare Leistungsgarantie 25 Jahre auf 85 %."), std::string::npos) << all;
}

// Paragraphs nested in paragraphs: each text once, in one walk linear in the file.
TEST(X83Reading, NestedParagraphsGiveEachTextOnce) {
    auto tender = [](const std::string& detail) {
        return "<GAEB><Award><BoQ><BoQBody><Itemlist><Item RNoPart=\"1\"><Qty>1</Qty><Description><CompleteText>"
               "<DetailTxt><Text>" + detail + "</Text></DetailTxt><OutlineText><OutlTxt><TextOutlTxt><p>Kurz</p>"
               "</TextOutlTxt></OutlTxt></OutlineText></CompleteText></Description></Item></Itemlist></BoQBody>"
               "</BoQ></Award></GAEB>";
    };
    const D83Result two = readX83(tender("<p>aussen<p>innen</p></p>"), {false, true, false}, {});
    ASSERT_TRUE(two.ok()) << two.refusal;
    EXPECT_EQ(column(two, "ARTTEXT1"), (std::vector<std::string>{"Kurz", "aussen", "innen"}));
    std::string deep;
    for (int i = 0; i < 30000; ++i) deep += "<p>";
    deep += "x";
    for (int i = 0; i < 30000; ++i) deep += "</p>";
    const D83Result once = readX83(tender(deep), {false, true, false}, {});
    ASSERT_TRUE(once.ok()) << once.refusal;
    EXPECT_EQ(column(once, "ARTTEXT1"), (std::vector<std::string>{"Kurz", "x"}));
}

// What XML forbids refuses the file naming its line: a character outside XML's range, as
// it stands or by reference, and an entity no declaration names; what XML allows reads.
TEST(X83Reading, AForbiddenCharacterOrAnUndeclaredEntityIsRefused) {
    const struct {
        std::string text, refusal, read;
    } cases[] = {
        {"Vor&#0;nach", "Zeile 3: die Zeichenreferenz \"&#0;\" steht für kein Zeichen, das XML zulässt", ""},
        {"Vor&#xD800;nach", "Zeile 3: die Zeichenreferenz \"&#xD800;\" steht für kein Zeichen, das XML zulässt", ""},
        {"Vor&nbsp;nach", "Zeile 3: die Entität \"&nbsp;\" ist nicht deklariert", ""},
        {"Vor\x01nach", "Zeile 3: das Steuerzeichen 1, das XML nicht zulässt", ""},
        {"Vor & nach", "Zeile 3: ein \"&\" ohne Entität oder Zeichenreferenz (als Zeichen: &amp;)", ""},
        {"Vor&#65;&#x42;&amp;&lt;&gt;&quot;&apos;nach", "", "VorAB&<>\"'nach"},
        {"<![CDATA[Vor&nbsp;nach]]>", "", "Vor&nbsp;nach"},
        {"Vor<!-- &nbsp; -->nach", "", "Vornach"},
    };
    for (const auto& c : cases) {
        const std::string xml = "<?xml version=\"1.0\"?>\n<GAEB><Award><BoQ><BoQBody><Itemlist>\n<Item RNoPart=\"1\">"
                                "<Qty>1</Qty><Description><CompleteText><OutlineText><OutlTxt><TextOutlTxt><p>" +
                                c.text + "</p></TextOutlTxt></OutlTxt></OutlineText></CompleteText></Description>"
                                "</Item></Itemlist></BoQBody></BoQ></Award></GAEB>\n";
        const D83Result r = readX83(xml, {}, {});
        EXPECT_EQ(r.refusal, c.refusal) << c.text;
        if (c.refusal.empty()) EXPECT_EQ(column(r, "ARTTEXT1"), std::vector<std::string>{c.read}) << c.text;
        else EXPECT_TRUE(r.lines.empty()) << c.text;
    }    // A file in UTF-16 (zero bytes beside every ASCII character) is no file of control
    // characters: it reads as pugixml converts it.
    std::string wide = "\xFF\xFE";
    for (char c : std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<GAEB><Award><BoQ><BoQBody><Itemlist>"
                              "<Item RNoPart=\"1\"><Qty>1</Qty><Description><CompleteText><OutlineText><OutlTxt>"
                              "<TextOutlTxt><p>Leuchte</p></TextOutlTxt></OutlTxt></OutlineText></CompleteText>"
                              "</Description></Item></Itemlist></BoQBody></BoQ></Award></GAEB>\n"))
        wide += std::string{c, '\0'};
    const D83Result utf16 = readX83(wide, {}, {});
    ASSERT_TRUE(utf16.ok()) << utf16.refusal;
    EXPECT_EQ(column(utf16, "ARTTEXT1"), std::vector<std::string>{"Leuchte"});
}

// What a tender keeps out of its total stays out of the offer's: an alternative and a
// Bedarfsposition without total are marked so; an alternative under the index of its
// base's number keeps its index apart, behind a blank; a lump sum without quantity is one.
TEST(X83Reading, WhatTheTenderKeepsOutOfItsTotalStaysOut) {
    const D83Result r = readX83(fixture("bedarf.x83"), {}, {});
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(column(r, "EPOS"), (std::vector<std::string>{"01.0010", "01.0010 a", "01.0020", "01.0030", "01.0040"}));
    EXPECT_EQ(column(r, "GA"), (std::vector<std::string>{"N", "A", "A", "N", "N"}));
    EXPECT_EQ(column(r, "MENGE"), (std::vector<std::string>{"20.00", "20.00", "4.00", "2.00", "1.00"}));
}

// A file that could make the reader take memory or time without bound is refused whole,
// naming its line and the limit: a DTD (its entities could expand to anything), titles
// nested deeper than a bill has; a long text is split in linear time, nothing lost.
TEST(X83Reading, HostileFilesAreRefusedAndLongTextsSplitWhole) {
    std::string dtd = fixture();
    dtd.insert(dtd.find("<GAEB "), "<!DOCTYPE GAEB [<!ENTITY xxe \"boese\">]>\n");
    dtd.replace(dtd.find("Kabelkanal verlegen"), 19, "Vor &xxe; nach");
    const D83Result withDtd = readX83(dtd, {true, true, true}, {});
    EXPECT_TRUE(withDtd.lines.empty());
    EXPECT_EQ(withDtd.refusal, "Zeile 2: die Datei bringt eine DTD (<!DOCTYPE>) mit, die eine GAEB-DA-XML-Datei nicht hat");
    auto nested = [](std::size_t depth) {
        std::string open, close;
        for (std::size_t i = 0; i < depth; ++i) {
            open += "<BoQCtgy RNoPart=\"1\"><BoQBody>\n";
            close += "</BoQBody></BoQCtgy>";
        }
        return "<GAEB><Award><BoQ><BoQBody>\n" + open +
               "<Itemlist><Item RNoPart=\"1\"><Qty>1</Qty></Item></Itemlist>" + close + "</BoQBody></BoQ></Award></GAEB>";
    };
    const D83Result deep = readX83(nested(20000), {false, false, true}, {});
    EXPECT_TRUE(deep.lines.empty());
    EXPECT_EQ(deep.refusal, "Zeile 18: Titel tiefer als 16 Ebenen verschachtelt");
    // Sixteen levels read, in a document whose number field holds the 33 characters.
    D83Target wide;
    wide.numberWidth = 33;
    const D83Result sixteen = readX83(nested(16), {false, false, true}, wide);
    ASSERT_TRUE(sixteen.ok()) << sixteen.refusal;
    EXPECT_EQ(sixteen.positions, 1u);
    // A paragraph of 20,000 words in lines of 40 characters, every word kept in its order.
    std::string words;
    for (int i = 0; i < 20000; ++i) words += (words.empty() ? "" : " ") + std::string("Wört") + std::to_string(i);
    std::string longText = fixture();
    longText.replace(longText.find("aus Kunststoff, grau,"), 21, words);
    const D83Result read = readX83(longText, {false, true, false}, {0, "", 40});
    ASSERT_TRUE(read.ok()) << read.refusal;
    std::string joined;
    for (const std::string& line : column(read, "ARTTEXT1")) {
        if (line.empty() || line.starts_with("Kabelkanal") || line.starts_with("Alternative")) continue;
        EXPECT_LE(xb::len(line), 40u) << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined.substr(0, words.size()), words);
}

// A hostile tender takes bounded memory: a long text of 4 MB and titles nested 20,000 deep,
// each read in a child process that measures its own peak, refused under 200 MB.
TEST(X83Reading, AHostileTenderTakesBoundedMemory) {
    std::string words;
    while (words.size() < (std::size_t(4) << 20)) words += "Kabelkanal aus Kunststoff ";
    std::string longText = fixture();
    longText.replace(longText.find("aus Kunststoff, grau,"), 21, words);
    std::string deep = "<GAEB><Award><BoQ><BoQBody>";
    for (int i = 0; i < 20000; ++i) deep += "<BoQCtgy RNoPart=\"1\"><BoQBody>";
    for (int i = 0; i < 20000; ++i) deep += "</BoQBody></BoQCtgy>";
    deep += "</BoQBody></BoQ></Award></GAEB>";
    for (const std::string* file : {&longText, &deep}) {
        std::string refusal;
        const testsupport::ChildRun run = testsupport::inChild([&] {
            const D83Result r = readX83(*file, {true, true, true}, {0, "", 40});
            if (r.ok()) throw std::runtime_error("read");
        });
        EXPECT_TRUE(run.finished) << "refused in the child";
        EXPECT_LT(run.peakMb, 200) << file->size() << " bytes";
    }
    EXPECT_EQ(readX83(longText, {true, true, true}, {0, "", 40}).refusal.substr(0, 6), "Zeile ");
}

}  // namespace
}  // namespace veq::gaeb
