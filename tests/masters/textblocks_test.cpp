// Text and letter blocks: entry and correction written only on the editor's OK, the
// description rule, the hard blank, the letter blocks in place of the text blocks for
// one action, the deletion checked under its lock, and the list with its print table.
#include "masters/texts_fixture.h"

#include <fstream>
#include <sstream>

#include "masters/floskdel.h"
#include "masters/floskdru.h"
#include "masters/floskerf.h"
#include "print/print_fixture.h"
#include "report/run.h"
#include "support/command.h"
#include "ui/read.h"

namespace veq {
namespace {

// Runs the entry, the deletion and the printing of the blocks against real tables in a test
// installation. Each test first queues in the script the dialogs and messages it expects, then
// calls the action, and script.verify() afterwards tells what did not come up. Results are read
// back through a workspace of their own, so area 17, which the actions work in, keeps its table
// and position. The baudatei of the shared DocumentContext picks the table, and a test that wants
// the letter blocks changes it before the call. BlockList adds printers, forms and a recorder in
// place of the report runtime.
constexpr const char* kEditor = "H0803";

class TextBlocks : public test::TextsTest {
protected:
    void SetUp() override {
        TextsTest::SetUp();
        g<DocumentContext>().baudatei = "FLOSKEL";
        // Goes into the dialog titles in front of "bausteine": with "Brief" the key dialog is
        // titled "Erfassung Briefbausteine".
        g<DocumentContext>().w_text = "Text";
    }
    // FLOSKEL with these blocks (key, description, text), open in area 17.
    dbf::WorkArea& blocks(const std::vector<std::array<std::string, 3>>& list) {
        // The order of the list is the order of the records, which the tests rely on when they go
        // to a block by number: the third entry is record 3.
        std::vector<test::Row> rows;
        for (const auto& b : list)
            rows.push_back({{"ARTSCH", xb::Value(b[0])}, {"ARTTEXT1", xb::Value(b[1])}, {"BAUSTEIN", xb::Value(b[2])}});
        return openCatalogueTable(veq, "FLOSKEL", rows);
    }
    // The undeleted blocks of a table in key order: "KEY|description|text".
    std::vector<std::string> stored(const char* table = "FLOSKEL") {
        // A workspace of its own opens the files afresh, so what is compared is what reached the
        // disk, not what an open area still holds.
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        EXPECT_TRUE(a.open((veq / (xb::lower(table) + ".dbf")).string(), table, dbf::OpenMode::ReadOnly));
        a.addIndex((veq / (xb::lower(table) + ".ntx")).string());
        a.setFilter(".not. dele()");
        std::vector<std::string> out;
        // Key and description lose the padding of their fields; the text is taken as it is, so a
        // blank too many at its end would fail the comparison.
        for (a.goTop(); !a.eof(); a.skip(1))
            out.push_back(xb::rtrim(a.fieldGet("ARTSCH").text()) + "|" + xb::rtrim(a.fieldGet("ARTTEXT1").text()) + "|" +
                          a.fieldGet("BAUSTEIN").text());
        return out;
    }
    void key(const std::string& k) { script.dialog("H0800").type("artschdf", k).press("OK"); }
    // Answers the question after each pass: "J" brings the key dialog up again and needs another
    // key() queued, "N" ends floskerf().
    void another(const char* answer) { script.dialog("H0804").type("antwort", answer).key(ui::key::Enter); }
    static std::string value(ui::Dialog& d, const std::string& name) {
        const ui::Item* it = ui::headless::findItem(d, name);
        return it ? d.valueText(*it) : "<none>";
    }
};

TEST_F(TextBlocks, ABlockIsWrittenOnTheEditorsOkOnly) {
    blocks({});
    key("gruss");
    script.dialog(kEditor).type("cMemo1", "Mit freundlichen Grüßen").press("OK");
    another("J");
    key("neu");
    // The cancelled pass is still followed by the question for another block, and the key "neu"
    // must leave no record behind.
    script.dialog(kEditor).type("cMemo1", "verworfen").press("Abbruch");
    another("N");
    floskerf();
    script.verify();
    // No description was typed, so it comes from the first line of the text; the key typed in
    // small letters is stored in capitals.
    EXPECT_EQ(stored(), std::vector<std::string>{"GRUSS|Mit freundlichen Grüßen|Mit freundlichen Grüßen"});
}

TEST_F(TextBlocks, AKeysLeadingBlanksFindTheBlockOnFile) {
    blocks({{"GRUSS", "Gruß", "alt"}});
    // Without the blanks and in capitals this is GRUSS. Were the key looked up as typed, the
    // editor would open empty and a second record would appear.
    key("  gruss");
    script.dialog(kEditor)
        .check([](ui::Dialog& d) {
            EXPECT_EQ(value(d, "cMemo1"), "alt");
            EXPECT_EQ(xb::rtrim(value(d, "arttext1df")), "Gruß");
        })
        .type("cMemo1", "neu")
        .press("OK");
    another("N");
    floskerf();
    script.verify();
    EXPECT_EQ(stored(), std::vector<std::string>{"GRUSS|Gruß|neu"});
}

TEST_F(TextBlocks, TheDescriptionIsTheFirstLineAtForty) {
    // At the firm's text width of 60 the first line would be cut inside a word; the
    // description is laid out at 40, before the editor and after it, and written on OK only.
    g<Network>().artlaenge = 60;
    // The empty first line is passed over. Of the next one 31 characters fit into 40, up to
    // "eine"; with "Leitungsverlegung" it would be 49, so the line breaks before that word.
    const std::string text = "\r\nDieser Baustein beschreibt eine Leitungsverlegung unter Putz";
    blocks({{"PUTZ", "", text}});
    key("PUTZ");
    script.dialog(kEditor)
        .check([](ui::Dialog& d) { EXPECT_EQ(xb::rtrim(value(d, "arttext1df")), "Dieser Baustein beschreibt eine"); })
        .press("Abbruch");
    another("J");
    key("PUTZ");
    // Emptying the description makes the OK derive it again from the text, which itself stays
    // unchanged, leading line break included.
    script.dialog(kEditor).type("arttext1df", "").press("OK");
    another("N");
    floskerf();
    script.verify();
    EXPECT_EQ(stored(), std::vector<std::string>{"PUTZ|Dieser Baustein beschreibt eine|" + text});
    // Five empty lines stand before the word, and the sixth is not looked at: the result is 40
    // blanks, the full width, not an empty string.
    EXPECT_EQ(blockDescription("\r\n\r\n\r\n\r\n\r\nsechste", 40), std::string(40, ' '));
}

TEST_F(TextBlocks, AltLTypesTheHardBlankIntoNewAndOldBlocks) {
    blocks({});
    const int altL = ui::key::alt(ui::key::vk('L'));
    key("NBSP");
    script.dialog(kEditor).type("cMemo1", "a").key(altL).keys("cMemo1", "b").press("OK");
    another("J");
    key("NBSP");
    // keys() types at the cursor and leaves the old text standing, where type() would replace it.
    // The second pass therefore puts "c", the hard blank and "d" before the "a", hard blank, "b"
    // of the first.
    script.dialog(kEditor).keys("cMemo1", "c").key(altL).keys("cMemo1", "d").press("OK");
    another("N");
    floskerf();
    script.verify();
    EXPECT_FALSE(ui::keyHook()) << "the binding found is put back";
    const auto s = stored();
    ASSERT_EQ(s.size(), 1u);
    // The second pass typed at the start of the text; the description kept from the first.
    EXPECT_EQ(s[0], "NBSP|a\u00a0b|c\u00a0da\u00a0b");
    // Byte for byte: CHR(255) of code page 850 in the memo file.
    std::ifstream dbt(veq / "floskel.dbt", std::ios::binary);
    std::stringstream bytes;
    bytes << dbt.rdbuf();
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // "da" and the "b" would be read as part of the number.
    EXPECT_NE(bytes.str().find("c\xFF" "da\xFF" "b"), std::string::npos);
}

TEST_F(TextBlocks, LetterBlocksTakeAreaSeventeenForTheActionOnly) {
    dbf::WorkArea& floskel = blocks({{"ANREDE", "Anrede", "x"}, {"GRUSS", "Gruß", "y"}});
    // Leaves the first record, so that a mere reopening of the table, which would lose the
    // position, shows in the check of recno() below.
    floskel.goTo(2);
    g<DocumentContext>().baudatei = "BAUST";
    g<DocumentContext>().w_text = "Brief";
    script.dialog("H0800")
        .check([](ui::Dialog& d) { EXPECT_EQ(xb::rtrim(d.title()), "Erfassung Briefbausteine"); })
        .type("artschdf", "brief1")
        .press("OK");
    script.dialog(kEditor).type("cMemo1", "Sehr geehrte Damen und Herren").press("OK");
    another("N");
    floskerf();
    script.verify();
    EXPECT_EQ(stored("BAUST"),
              std::vector<std::string>{"BRIEF1|Sehr geehrte Damen und Herren|Sehr geehrte Damen und Herren"});
    EXPECT_EQ(stored("FLOSKEL").size(), 2u);
    // Area 17 must hold the text blocks again exactly as before the action: same alias, record,
    // order and filter. Code that runs afterwards finds its table by the area number.
    dbf::WorkArea& a = ws.area(area::FLOSKEL);
    EXPECT_EQ(a.alias(), "FLOSKEL");
    EXPECT_EQ(a.recno(), 2);
    EXPECT_EQ(a.order(), 1);
    EXPECT_EQ(a.filterText(), ".not. dele()");
}

TEST_F(TextBlocks, TheDeletionAsksAndChecksTheBlockUnderItsLock) {
    blocks({{"ANREDE", "Anrede", "x"}, {"GRUSS", "Gruß", "y"}, {"ZAHLUNG", "Zahlungsziel", "z"}});
    auto next = [this](const char* answer) { script.dialog("H0823").type("antwort", answer).key(ui::key::Enter); };
    script.dialog("H0820").type("artschdf", "gruss").press("OK");
    script.dialog("H0821")
        .check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("Textbaustein: GRUSS"), std::string::npos) << d.dump(); })
        .type("antwort2", "J").key(ui::key::Enter);
    next("J");
    // An empty key opens the picker; left without a choice, the key is refused.
    script.dialog("H0820").type("artschdf", "").key(ui::key::Tab).press("OK");
    script.dialog("Auswahl der Textbausteine").press("Abbruch");
    script.message("H0822");
    next("J");
    // Deleted elsewhere while the question was open: said so, nothing else touched.
    script.dialog("H0820").type("artschdf", "ZAHLUNG").press("OK");
    script.dialog("H0821")
        .check([this](ui::Dialog& d) {
            EXPECT_NE(d.dump().find("J/N"), std::string::npos);  // the last answer is offered
            // A second workspace plays another workstation. It deletes record 3, ZAHLUNG, after
            // the question has been shown but before it is answered, so a check made before the
            // question would miss it.
            dbf::Workspace other;
            dbf::WorkArea& o = other.select(1);
            ASSERT_TRUE(o.open((veq / "floskel.dbf").string(), "FLOSKEL"));
            o.goTo(3);
            ASSERT_TRUE(o.lockRecord());
            o.deleteRecord();
            // Closing gives the record lock back; floskdel() has to lock the same record once the
            // question is answered.
            o.close();
        })
        .type("antwort2", "J").key(ui::key::Enter);
    script.message("H0822");
    next("N");
    floskdel();
    script.verify();
    EXPECT_EQ(stored(), std::vector<std::string>{"ANREDE|Anrede|x"});
}

class BlockList : public TextBlocks {
protected:
    // Takes the place of the report runtime and records the runs, so a test can count the reports
    // started without anything being printed.
    test::RecordingRuntime runs;
    void SetUp() override {
        TextBlocks::SetUp();
        g<Folders>().druckpfad = g<Folders>().stpfad;
        g<PrintOptions>().rrwpfad = inst.driveFolder("FORMS");
        g<PrintOptions>().pdfpfad = inst.driveFolder("PDF");
        for (const char* form : {"floskdru.rrw", "briefdru.rrw"})
            std::filesystem::copy_file(std::string(VEQ_SOURCE_DIR) + "/reports/" + form, inst.folder("FORMS") / form);
        // The three printer fields carry one name, which the record in DRUCKTAB below leads to the
        // device laser-1.
        test::makeCatalogueTable(stamm, "FIKONST8",
                                 {{{"DRUCKER1", xb::Value("HP1")}, {"DRUCKER2", xb::Value("HP1")}, {"DRUCKER3", xb::Value("HP1")},
                                   {"SCHACHT", xb::Value("N")}, {"VORSCHAU1", xb::Value("N")}, {"VORSCHAU2", xb::Value("N")},
                                   {"VORSCHAU3", xb::Value("N")}, {"KOPIEZAHL", xb::Value(1)}, {"DAUSWAHL", xb::Value("N")},
                                   {"DAUSWAHL2", xb::Value("N")}, {"DAUSWAHL3", xb::Value("N")}, {"MELDUNG", xb::Value(0)}}});
        test::makeCatalogueTable(stamm, "DRUCKTAB",
                                 {{{"DRUCKNAME", xb::Value("HP1")}, {"EDR", xb::Value("laser-1")}, {"PDFMAIL", xb::Value("N")}}});
        test::setPrinters("HP1", "HP1", "HP1");
        setReportRuntime(&runs);
    }
    void TearDown() override {
        // The runtime is a member of this fixture; the global pointer has to go before the member
        // is destroyed, or the next report would use a dead object.
        setReportRuntime(nullptr);
        TextBlocks::TearDown();
    }
    // The print table's records: "ARTSCH|ARTTEXT1|ZEILE|MERKER", trimmed.
    std::vector<std::string> listed(const char* table) {
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        EXPECT_TRUE(a.open((inst.folder("LISTEN") / (std::string(table) + ".DBF")).string(), "P", dbf::OpenMode::ReadOnly));
        std::vector<std::string> out;
        // No filter and no index here: the records come in the order they were written, which is
        // the order of the printed lines.
        for (a.goTop(); !a.eof(); a.skip(1))
            out.push_back(xb::rtrim(a.fieldGet("ARTSCH").text()) + "|" + xb::rtrim(a.fieldGet("ARTTEXT1").text()) + "|" +
                          xb::rtrim(a.fieldGet("ZEILE").text()) + "|" + xb::rtrim(a.fieldGet("MERKER").text()));
        return out;
    }
    std::string pdfOf(const char* form) {
        // Runs the form for real on the table floskdru() left in LISTEN, so that action has to
        // come first; the recorder makes no PDF.
        report::Run run;
        EXPECT_TRUE(run.open(std::string(VEQ_SOURCE_DIR) + "/reports/" + form)) << run.lastError().text;
        run.setDataDir(inst.folder("LISTEN").string());
        const std::string pdf = (inst.folder("PDF") / "liste.pdf").string();
        run.setOutputFile(pdf);
        EXPECT_EQ(run.execute().status, 'N') << run.lastError().text;
        return testsupport::commandOutput("pdftotext -enc UTF-8 '" + pdf + "' -");
    }
};

TEST_F(BlockList, EachBlockGivesASeparatorItsKeyLineAndItsLinesCut) {
    blocks({{"B2", "ohne Text", ""},
            {"A1", "Erster", "Erste Zeile\r\nZweite Zeile mit einem sehr langen Wort Donaudampfschifffahrtsgesellschaftskapitän"}});
    script.message("H9001");
    floskdru();
    script.verify();
    // A1 comes before B2 although it was entered after it. Text lines break at 40: "Zweite Zeile
    // ... Wort" has 39 characters, and the 42 of the long word are cut into 40 and 2. A block
    // without text still gets its key line.
    EXPECT_EQ(listed("PFLOSKEL"), (std::vector<std::string>{
                                      "|||.",
                                      "A1|Erster|Erste Zeile|",
                                      "||Zweite Zeile mit einem sehr langen Wort|",
                                      "||Donaudampfschifffahrtsgesellschaftskapit|",
                                      "||än|",
                                      "|||.",
                                      "B2|ohne Text||",
                                  }));
    ASSERT_EQ(runs.runs.size(), 1u);
    EXPECT_EQ(g<PrintOptions>().ctarget, "Floskeln");
    // The letter blocks: their own table, form and name.
    g<DocumentContext>().baudatei = "BAUST";
    script.message("H9014");  // no letter block yet
    floskdru();
    script.verify();
    // Still the one run from the text blocks: an empty table ends in the message and starts no
    // report.
    EXPECT_EQ(runs.runs.size(), 1u);
    EXPECT_EQ(ws.area(area::FLOSKEL).alias(), "FLOSKEL");
}

TEST_F(BlockList, TheFormPrintsKeysDescriptionsAndLinesOnNumberedPages) {
    std::vector<std::array<std::string, 3>> list;
    // Counting from 101 keeps the keys equally long, so key order is number order. Each block
    // gives three records, separator, key line and second line, 90 in all, enough for a second
    // page.
    for (int k = 1; k <= 30; ++k)
        list.push_back({"BAUSTEIN" + std::to_string(100 + k), "Beschreibung " + std::to_string(k),
                        "Zeile eins von " + std::to_string(k) + "\r\nZeile zwei"});
    blocks(list);
    script.message("H9001");
    floskdru();
    script.verify();
    const std::string text = pdfOf("floskdru.rrw");
    for (const char* s : {"Textbausteine", "Kürzel", "BAUSTEIN101", "Beschreibung 1", "Zeile eins von 1",
                          "BAUSTEIN130", "Seite 1 von 2", "Seite 2 von 2"})
        EXPECT_NE(text.find(s), std::string::npos) << s << " in:\n" << text;
}

}  // namespace
}  // namespace veq
