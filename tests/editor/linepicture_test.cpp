// The picture of a document line: the question, the picture from the article or the
// picture folder, the marks of the line, the missing file, and the article master.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/bilddatei.h"
#include "masters/artikelbild.h"
#include "pricing_fixture.h"

namespace veq::test {

using namespace ui::key;

// Runs the picture question of a document line through scripted dialogs and checks the picture,
// caption and mark left in the line and in the article. A test sets the article's picture, stores
// a line, queues the dialogs in the order they must come up, calls bilddatei, bildupdate,
// bildupdatea or vormask4, and lets done confirm that the queue is used up. The mark M pairs blank
// with B and A with X: gaining a picture turns blank into B and A into X, losing it turns them
// back.
class LinePicture : public PricingTest {
protected:
    const std::string picture = "F:\\BILDER\\KABEL.JPG";
    const std::string missing = "F:\\BILDER\\FEHLT.JPG";

    // The file is written in small letters while the paths of the tests are in capitals, so
    // finding KABEL.JPG relies on the drive mapping ignoring case. FEHLT.JPG is deliberately not
    // created. The numbers put into vwnr are the names by which the scripts recognise the dialogs.
    void SetUp() override {
        PricingTest::SetUp();
        std::filesystem::create_directories(driveF / "BILDER");
        std::ofstream(driveF / "BILDER" / "kabel.jpg") << "jpg";
        g<FirmSettings>().bildart = "J";
        g<Folders>().bildpfad = g<Folders>().bildpfad2 = "F:\\BILDER\\";
        docState.vwnr[4] = "H11-04";
        docState.vwnr[2] = "H11-02";
        docState.vwnr[25] = "H11-25";
    }
    // The line of the key with its picture and mark, as the mask stored it.
    void storedLine(const std::string& key, bool correction, const std::string& bild, const std::string& mark) {
        lineFor(key, true, {{"LIEFERER", xb::Value("EL")}, {"BILD", xb::Value(bild)}, {"M", xb::Value(mark)}});
        // Has to agree with the flag the test passes to bilddatei.
        docState.voreinkor = correction;
    }
    // The record must be locked for the two writes and is released again, because the code under
    // test may write to the same article.
    void articlePicture(const std::string& bild, const std::string& text = "Kabelbild") {
        dbf::WorkArea& a = ws.area(area::ARTIKEL);
        a.setOrder(1);
        ASSERT_TRUE(a.seek(xb::Value("NYM3X1.5")));
        ASSERT_TRUE(a.lockRecord());
        a.fieldPut("BILD", xb::Value(bild));
        a.fieldPut("BILDTEXT", xb::Value(text));
        a.unlock();
    }
    ui::headless::DialogExpectation& question(const std::string& answer) {
        return script.dialog("Bild zum Artikel einlesen").type("answer", answer).key(Enter);
    }
    ui::headless::DialogExpectation& pictureDialog() { return script.dialog("H11-04"); }
    void done() { EXPECT_TRUE(script.done()) << script.transcript(); }
};

TEST_F(LinePicture, NewLineTakesTheArticlesPicture) {
    struct Case {
        std::string mark, button, bild, after;
        bool update;  // the article master's picture dialog follows for a missing file
    };
    // OK keeps a mark that already stands for a picture, X staying X, and raises A to X. Abbruch
    // leaves the line without a picture, so B falls back to blank and A stays.
    const Case cases[] = {
        {" ", "OK", "F:\\BILDER\\KABEL.JPG", "B", false},
        {"A", "OK", "F:\\BILDER\\KABEL.JPG", "X", false},
        {"X", "OK", "F:\\BILDER\\KABEL.JPG", "X", false},
        {"A", "Abbruch", "", "A", false},
        {"B", "Abbruch", "", " ", false},
        {"A", "Löschen", "", "X", true},
        {" ", "Löschen", "", "B", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark + " " + c.button);
        calls.clear();
        // The call of bildupdatea is counted here, and no dialogs of its own are scripted for it.
        record({"bildupdatea"});
        articlePicture(picture);
        storedLine("NYM3X1.5", false, "", c.mark);
        question("J");
        pictureDialog().check([](ui::Dialog& d) { EXPECT_NE(d.item("oPhoto1")->file, ""); }).press(c.button);
        EXPECT_EQ(bilddatei(false), c.button != "Abbruch");
        done();
        EXPECT_EQ(lineText("BILD"), c.bild);
        EXPECT_EQ(lineText("BILDTEXT"), c.bild.empty() ? "" : "Kabelbild");
        // Compared untrimmed, because a blank mark is one of the outcomes.
        EXPECT_EQ(doc().fieldGet("M").text(), c.after);
        EXPECT_EQ(calls.size(), c.update ? 1u : 0u);
    }
}

TEST_F(LinePicture, NewLineWithoutArticlePictureChoosesAFileAndOffersItToTheArticle) {
    articlePicture("", "");
    storedLine("NYM3X1.5", false, "", " ");
    question("J");
    // With no picture in the article the file dialog comes before the picture dialog, and the
    // question whether the article should take the picture comes last. Answered with J, it stores
    // both the path and the typed caption in the article.
    script.fileDialog().answer(std::vector<std::string>{"F:\\BILDER\\kabel.jpg"});
    pictureDialog().type("BILDTEXT", "Rolle").press("OK");
    script.dialog("H11-02").type("answer", "J").key(Enter);
    EXPECT_TRUE(bilddatei(false));
    done();
    EXPECT_EQ(lineText("BILD"), picture);  // the chosen path in capitals
    EXPECT_EQ(lineText("M"), "B");
    dbf::WorkArea& a = ws.area(area::ARTIKEL);
    EXPECT_EQ(xb::rtrim(a.fieldGet("BILD").text()), picture);
    EXPECT_EQ(xb::rtrim(a.fieldGet("BILDTEXT").text()), "Rolle");

    // Left with Esc, the question writes nothing into the article.
    articlePicture("", "");
    // The article had to be emptied again just before, since the first half stored a picture in it
    // and the file dialog would then not come up.
    storedLine("NYM3X1.5", false, "", " ");
    question("J");
    script.fileDialog().answer(std::vector<std::string>{"F:\\BILDER\\kabel.jpg"});
    pictureDialog().press("OK");
    script.dialog("H11-02").key(Esc);
    // Still true: leaving the last question affects the article alone, and the line keeps its
    // picture.
    EXPECT_TRUE(bilddatei(false));
    done();
    EXPECT_EQ(lineText("BILD"), picture);
    EXPECT_EQ(xb::rtrim(ws.area(area::ARTIKEL).fieldGet("BILD").text()), "");
}

TEST_F(LinePicture, PathLongerThanTheFieldIsRefused) {
    articlePicture("", "");
    record({"bildupdatea"});
    storedLine("NYM3X1.5", false, "", " ");
    question("J");
    // 10 characters of folder, 50 letters and 4 of extension make 64, more than the 50 the message
    // names. The path is dropped as a whole and not cut to fit, so the entry in the picture dialog
    // is blank.
    script.fileDialog().answer(std::vector<std::string>{"F:\\BILDER\\" + std::string(50, 'a') + ".jpg"});
    auto& refused = script.message("");
    pictureDialog().check([](ui::Dialog& d) { EXPECT_EQ(xb::rtrim(entry(d, "BILD")->buffer), ""); }).press("Abbruch");
    EXPECT_FALSE(bilddatei(false));
    done();
    std::string shown;
    for (const auto& l : refused.lines()) shown += l;
    EXPECT_NE(shown.find("50 Zeichen"), std::string::npos) << shown;
    EXPECT_EQ(lineText("BILD"), "");
}

// N ends the matter without the picture dialog. The line loses its path, and X falls back to A.
TEST_F(LinePicture, AnswerNTakesThePictureOff) {
    storedLine("NYM3X1.5", true, picture, "X");
    question("N");
    EXPECT_TRUE(bilddatei(true));
    done();
    EXPECT_EQ(lineText("BILD"), "");
    EXPECT_EQ(lineText("M"), "A");
}

TEST_F(LinePicture, CorrectedLine) {
    // The picture is there: confirming adds the mark.
    storedLine("NYM3X1.5", true, picture, "A");
    script.dialog("Bild zum Artikel einlesen").check([](ui::Dialog& d) {
        EXPECT_EQ(entry(d, "answer")->buffer, "J");  // a corrected line with a picture proposes J
    }).key(Enter);
    pictureDialog().press("OK");
    bilddatei(true);
    done();
    EXPECT_EQ(lineText("M"), "X");

    // The file is missing and the dialog is left: the line keeps its former picture, the mark goes.
    storedLine("NYM3X1.5", true, missing, "B");
    question("J");
    // The path typed before Abbruch must not reach the line, which is why it differs from the
    // stored one.
    pictureDialog().type("BILD", "F:\\BILDER\\ANDERS.JPG").press("Abbruch");
    bilddatei(true);
    done();
    EXPECT_EQ(lineText("BILD"), missing);
    EXPECT_EQ(doc().fieldGet("M").text(), " ");

    // Confirmed with a missing file: the file and caption dialog follows.
    storedLine("NYM3X1.5", true, missing, " ");
    articlePicture(picture, "Kabelbild");
    question("J");
    pictureDialog().press("OK");
    // The article has a picture that exists, yet a file is asked for. The line was stored without
    // a caption, so the Kabelbild expected below is the article's.
    script.fileDialog().answer(std::vector<std::string>{"F:\\BILDER\\kabel.jpg"});
    script.dialog("").press("OK");
    bilddatei(true);
    done();
    EXPECT_EQ(lineText("BILD"), "F:\\BILDER\\kabel.jpg");  // as the file dialog gave it
    EXPECT_EQ(lineText("BILDTEXT"), "Kabelbild");
    EXPECT_EQ(lineText("M"), "B");

    // Löschen in the line's dialog: nothing follows.
    storedLine("NYM3X1.5", true, missing, "X");
    question("J");
    pictureDialog().press("Löschen");
    bilddatei(true);
    done();
    EXPECT_EQ(lineText("BILD"), "");
    EXPECT_EQ(lineText("M"), "A");
}

TEST_F(LinePicture, FileAndCaptionDialogOutcomes) {
    struct Case {
        std::string button, mark, bild, bildtext, after;
        std::string chosen;  // empty: the file dialog is cancelled
    };
    // A cancelled file dialog leaves the search pattern of the folder in BILD. That is no file, so
    // the mark drops from X to A or from B to blank. A mark "*" is treated like a blank one and
    // becomes B.
    const Case cases[] = {
        {"OK", "A", "F:\\BILDER\\kabel.jpg", "Kabelbild", "X", "F:\\BILDER\\kabel.jpg"},
        {"OK", "*", "F:\\BILDER\\kabel.jpg", "Kabelbild", "B", "F:\\BILDER\\kabel.jpg"},
        {"OK", "X", "F:\\BILDER\\*.jpg;*.bmp", "Kabelbild", "A", ""},
        {"OK", "B", "F:\\BILDER\\*.jpg;*.bmp", "Kabelbild", " ", ""},
        {"Abbruch", "A", "F:\\BILDER\\FEHLT.JPG", "", "X", "F:\\BILDER\\kabel.jpg"},
        {"Löschen", "B", "", "", " ", "F:\\BILDER\\kabel.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button + " " + c.mark);
        articlePicture(picture, "Kabelbild");
        storedLine("NYM3X1.5", true, missing, c.mark);
        // The file dialog comes first and the caption dialog after it, even when no file was
        // chosen.
        if (c.chosen.empty()) script.fileDialog().cancel();
        else script.fileDialog().answer(std::vector<std::string>{c.chosen});
        script.dialog("").press(c.button);
        EXPECT_TRUE(bildupdate());
        done();
        EXPECT_EQ(lineText("BILD"), c.bild);
        EXPECT_EQ(lineText("BILDTEXT"), c.bildtext);
        EXPECT_EQ(doc().fieldGet("M").text(), c.after);
    }
}

TEST_F(LinePicture, OnlyALineConfirmedInTheMaskIsAskedForItsPicture) {
    // Stored without the dialog (an import): no question.
    lineFor("NYM3X1.5", false);
    // No dialog is scripted for this call, neither the mask nor the question.
    m.wahlf7 = true;
    ASSERT_TRUE(vormask4());
    // Shown and confirmed: the question follows; a cancelled mask asks nothing.
    lineFor("NYM3X1.5", false);
    script.dialog("Werte").press("OK");
    question("N");
    ASSERT_TRUE(vormask4());
    lineFor("NYM3X1.5", false);
    g<DialogState>().titelzeile = "Werte";
    script.dialog("Werte").key(Esc);
    // vormask4 returns true in all three cases, so the difference between them shows only in which
    // dialogs were scripted and used.
    ASSERT_TRUE(vormask4());
    done();
}

TEST_F(LinePicture, ArticleMasterPictureDialog) {
    // bildupdatea on an article record: the chosen file, or blank after a cancel.
    articlePicture("F:\\ALT.JPG");
    // bildupdatea takes no argument and works on the current area, so the article is selected and
    // its record locked first. The lock is held across all three calls.
    ws.select(area::ARTIKEL);
    ASSERT_TRUE(ws.area(area::ARTIKEL).lockRecord());
    script.fileDialog().cancel();
    script.dialog("").press("Abbruch");
    EXPECT_TRUE(bildupdatea());
    EXPECT_EQ(xb::rtrim(ws.area(area::ARTIKEL).fieldGet("BILD").text()), "");
    script.fileDialog().answer(std::vector<std::string>{"F:\\BILDER\\kabel.jpg"});
    script.dialog("").press("Löschen");
    EXPECT_TRUE(bildupdatea());
    EXPECT_EQ(xb::rtrim(ws.area(area::ARTIKEL).fieldGet("BILD").text()), "");
    EXPECT_EQ(xb::rtrim(ws.area(area::ARTIKEL).fieldGet("BILDTEXT").text()), "");
    script.fileDialog().answer(std::vector<std::string>{"F:\\BILDER\\kabel.jpg"});
    script.dialog("").press("OK");
    EXPECT_TRUE(bildupdatea());
    // Stored as the file dialog gave it, in small letters, unlike the path a new line takes over
    // in bilddatei.
    EXPECT_EQ(xb::rtrim(ws.area(area::ARTIKEL).fieldGet("BILD").text()), "F:\\BILDER\\kabel.jpg");
    ws.area(area::ARTIKEL).unlock();
    done();
}

}  // namespace veq::test
