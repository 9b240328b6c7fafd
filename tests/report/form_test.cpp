// Reading form files: what a damaged or inconsistent form reports.
#include <fstream>

#include <gtest/gtest.h>

#include "report/error.h"
#include "report/form.h"
#include "support/tempdir.h"

namespace report {
namespace {

// Parses form text and checks both outcomes: the Form built from a sound text and the message of
// the FormError thrown for a bad one. errorOf turns a throw into text, so a table of bad forms can
// run through one loop; a form that parses gives "no error", which matches none of the expected
// parts. The forms it parses carry the name kaputt.rrw, which the messages put in front. The last
// test goes through loadForm instead, where the name comes from the path.
std::string errorOf(const std::string& xml) {
    try {
        parseForm(xml, "kaputt.rrw");
    } catch (const FormError& e) {
        return e.what();
    }
    return "no error";
}

// The sum names the group titel before that group appears, so a reset can only be checked once the
// whole form has been read.
TEST(FormTest, ReadsPageFontsTablesAndBands) {
    Form f = parseForm(R"~(<report>
        <page size="A5" orientation="landscape" left="10" right="10" top="8" bottom="8"/>
        <font id="fett" size="11" bold="yes"/>
        <header table="PSDRUCK"/><lines table="PDRUCK" alias="POS" link="LINK"/>
        <sum name="S" value="GPREIS" reset="titel"/>
        <group name="titel" on="TEIL"><groupheader><text>T</text></groupheader></group>
        <pageheader height="12"><text font="fett">Kopf</text></pageheader>
        <detail when="MENGE = 0"><memo value="ARTTEXT" w="50"/></detail>
        <detail><field name="GPREIS" x="5" y="1" h="4" picture="@E 999.99" align="right"/></detail>
      </report>)~", "probe.rrw");
    // A5 is 148 by 210 mm upright; landscape swaps the two, so the width is the longer side.
    EXPECT_DOUBLE_EQ(f.pageWidth, 210);
    EXPECT_DOUBLE_EQ(f.pageHeight, 148);
    // One font is declared but two are expected: index 0 holds a font the form has without asking,
    // and fett follows at 1.
    ASSERT_EQ(f.fonts.size(), 2u);
    EXPECT_TRUE(f.fonts[1].bold);
    EXPECT_EQ(f.lines.alias, "POS");
    // The header gives no alias, so its table name serves as one.
    EXPECT_EQ(f.header.alias, "PSDRUCK");
    ASSERT_TRUE(f.pageHeader);
    // An element keeps its font as an index into fonts, so 1 means fett only as long as that order
    // stands.
    EXPECT_EQ(f.pageHeader->elements[0].font, 1);
    ASSERT_EQ(f.details.size(), 2u);
    EXPECT_EQ(f.details[0].when, "MENGE = 0");
    EXPECT_EQ(f.details[1].elements[0].align, Align::Right);
    EXPECT_DOUBLE_EQ(f.pageHeader->height, 12);
    EXPECT_DOUBLE_EQ(f.details[1].elements[0].h, 4);
    ASSERT_EQ(f.groups.size(), 1u);
    EXPECT_TRUE(f.groups[0].header);
}

TEST(FormTest, ErrorsNameTheFormAndTheElement) {
    struct Case {
        const char* xml;
        const char* expected;
    } cases[] = {
        {"<report>\n<detail>\n<text>unclosed\n</report>", "kaputt.rrw: line 4: damaged form"},
        {"<form/>", "kaputt.rrw: <form>: not a report form"},
        {"<report><lines table='P'/><detail><blink/></detail></report>", "kaputt.rrw: <detail> 1, element 1 <blink>: unknown element"},
        {"<report><lines table='P'/><detail><text font='gross'>x</text></detail></report>",
         "kaputt.rrw: <detail> 1, element 1 <text>: unknown font \"gross\""},
        {"<report><lines table='P'/><detail><field name='A' x='zehn'/></detail></report>",
         "kaputt.rrw: <detail> 1, element 1 <field A>: attribute x=\"zehn\" is not a length"},
        {"<report><lines table='P'/><detail><memo value='A'/></detail></report>", "a memo needs its width w"},
        {"<report><detail><text>x</text></detail></report>", "detail bands need a <lines table=...>"},
        {"<report><pagefooter/><pagefooter/></report>", "<pagefooter>: given twice"},
        {"<report><sum name='S' value='X' reset='nix'/></report>", "<sum S>: reset names no group \"nix\""},
        {"<report><page left='150' right='70'/></report>", "<page>: the margins leave no room"},
        {"<report><lines table='P'/><detail><field name='A' overflow='weg'/></detail></report>",
         "overflow must be clip, shrink, wrap or fit"},
        {"<report><lines table='P'/><detail><field name='A' w='-5'/></detail></report>", "attribute w=\"-5\""},
        {"<report><lines table='P'/><detail until='A'/></report>", "until belongs to a repeated detail line"},
        {"<report><reportfooter repeat='yes'/></report>", "only group headers and detail lines repeat"},
        {"<report><reportheader><address><line/></address></reportheader></report>",
         "<address>, line 1 <line>: an address holds only field, expr and text lines"},
        {"<report><reportheader><address/></reportheader></report>", "an address needs its lines"},
        {"<report><section table='T' place='mitten'/></report>", "<section T>: place must be before, after or end"},
        {"<report><lines table='L'/><group name='g' on='A'><section table='T' place='end'/></group></report>",
         "<group g> <section T>: place in a group must be header or footer"},
        {"<report><section/></report>", "<section>: names no table"},
        {"<report><section table='T' numbered='RBETRAG'/></report>", "numbered fields need their count"},
        {"<report><section table='T' count='2.5' numbered='A'/></report>", "numbered fields need their count"},
        {"<report><section table='T'><sum name='S' value='X' reset='nix'/></section></report>",
         "<sum S>: reset names no group \"nix\""},
    };
    for (const Case& c : cases) {
        std::string what = errorOf(c.xml);
        EXPECT_NE(what.find(c.expected), std::string::npos) << c.xml << "\n  gave: " << what;
    }
}

TEST(FormTest, MissingFileNamesIt) {
    testsupport::TempDir dir;
    try {
        loadForm(dir.file("fehlt.rrw"));
        // FAIL returns from the test, so without the expected throw the second half does not run.
        FAIL();
    } catch (const FormError& e) {
        // The path leads into a temporary folder, yet the error carries the file name alone.
        EXPECT_EQ(e.form(), "fehlt.rrw");
        EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos);
    }
    // The stream is a temporary that closes at the end of this statement, so the text is written
    // out before loadForm reads it.
    std::ofstream(dir.file("gut.rrw")) << "<report><page size='A4'/></report>";
    EXPECT_EQ(loadForm(dir.file("gut.rrw")).name, "gut.rrw");
}

}  // namespace
}  // namespace report
