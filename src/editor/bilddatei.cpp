/*
 * Reads a picture into the current document line: bilddatei asks whether one is wanted, then has
 * BILD and BILDTEXT filled and edited, for a new line from the article's own picture or a chosen
 * file, for a corrected one from what the line holds. The mark M tells the result: B is a picture,
 * A a measurement, X both. Values saved before the question let a cancelled dialog put the line
 * back. bilddel, called from inside the dialog, reports to the running step through runningStep,
 * while bildupdate chooses another file for the current line.
 */
#include "editor/bilddatei.h"

#include "common/bildmaske.h"
#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/calls.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

// The values of one run of the picture step.
struct Bildschritt {
    // Set by bilddel while the dialog is open, so that correctedLine can tell a removed picture
    // from a missing file.
    bool isbilddel = false;
    std::string m_bild, m_bildtext;  // the line's picture as the mask stored it
    std::string bild, bildtext;
    bool bildleer = true;            // the article gives no usable picture
};
// Points to a local of bilddatei and is null outside a run; bilddel then changes the line and
// nothing else.
Bildschritt* runningStep = nullptr;

void setMark(dbf::WorkArea& line, const std::string& m) {
    if (line.hasField("M")) line.fieldPut("M", xb::Value(m));
}
// A table without M reads as unmarked and setMark leaves it alone, so callers need not check for
// the field.
std::string mark(const dbf::WorkArea& line) { return line.hasField("M") ? fieldText(line, "M") : std::string(" "); }

void putPicture(dbf::WorkArea& line, const std::string& bild, const std::string& bildtext) {
    line.fieldPut("BILD", xb::Value(bild));
    line.fieldPut("BILDTEXT", xb::Value(bildtext));
}

void noPictureField() {
    nbox(g<Messages>().wz, g<DocumentContext>().vwnr[25] + "     ", 2,
         {"Bei diesem Auftrag kein Bild möglich", "Feld BILD nicht vorhanden - neuen Auftrag anlegen"});
}

// A J/N question of the picture step at (3, col) under the help id at (1, 60).
bool question(std::string& answer, const std::string& text, double col, bool keepHelpId) {
    const Workstation& w = g<Workstation>();
    ui::GetList gl;
    gl.text(1, 60, g<DialogState>().wnr);
    gl.text(3, 5, text);
    gl.get(3 + w.hz, col, ui::anchor(answer, "answer"), "!").withValid(oneOf(answer, "JN"));
    const std::string& title = g<DialogState>().titelzeile;
    return keepHelpId ? ReadGui(gl, title) : ReadGui1(gl, title);
}

// The picture dialog of a line (new or corrected), on the line's fields.
bool lineDialog(dbf::WorkArea& line) {
    // The callback bilddel works on the current area, so `line` must be the selected one when the
    // dialog opens.
    const Workstation& w = g<Workstation>();
    DialogState& d = g<DialogState>();
    d.wnr = g<DocumentContext>().vwnr[4] + "     ";
    ui::GetList gl;
    windowFrame(gl).withId("oStatic1").withColours(std::nullopt, w.color2);
    gl.text(1, 80, d.wnr);
    pictureDialogItems(gl, line, PictureDialog{}, [] { bilddel(); });
    return ReadGui1(gl, d.titelzeile);
}

// An entry with an asterisk, or one that is just the picture folder, names no single file and
// counts as no picture.
bool usableArticlePicture(const dbf::WorkArea& a) {
    if (!a.hasField("BILD")) return false;
    const std::string bild = fieldText(a, "BILD");
    const std::string folder = xb::alltrim(g<Folders>().bildpfad);
    return !xb::alltrim(bild).empty() && xb::at("*", bild) == 0 && xb::alltrim(bild) != folder;
}

// The chosen picture of a new line into its article, when the user wants it there.
void intoArticleMaster(Bildschritt& s, dbf::WorkArea& article) {
    // The article must still stand on the record newLine found. It is locked before the question,
    // so a J can be stored at once; where the lock fails, the user is not asked.
    if (!article.hasField("BILD")) return;
    const KeepSelected keep;
    selectArea(article.number());
    const RecordLock lock;
    if (!lock.held()) return;
    g<DialogState>().wnr = g<DocumentContext>().vwnr[2] + "     ";
    std::string artja = "J";
    // Left with Esc the question changes nothing, whatever its answer showed.
    if (!question(artja, "Bildpfad in Artikelstamm eintragen J/N", 45, false) || xb::alltrim(artja) != "J") return;
    if (storePicturePath(article, s.bild)) article.fieldPut("BILDTEXT", xb::Value(s.bildtext));
}

bool newLine(Bildschritt& s, dbf::WorkArea& line) {
    dbf::Workspace& ws = dbf::workspace();
    s.bild = s.bildtext = std::string(50, ' ');
    if (!line.hasField("BILD")) {
        noPictureField();
        return true;
    }
    s.bildleer = true;
    dbf::WorkArea& article = ws.area(area::ARTIKEL);
    // LIEFERER is brought to two characters so that the article number starts at the third place
    // of the key.
    const std::string suche = xb::padr(fieldText(line, "LIEFERER"), 2) + fieldText(line, "ARTSCH");
    // The key is the supplier followed by the article number: the order ARTLIEF.
    const bool found = article.used() && article.orderCount() >= 3 && (article.setOrder(3), true) &&
                       article.seek(xb::Value(xb::upper(suche)));
    if (found && usableArticlePicture(article)) {
        s.bild = fieldText(article, "BILD");
        s.bildtext = article.hasField("BILDTEXT") ? fieldText(article, "BILDTEXT") : std::string();
        s.bildleer = false;
    }
    selectArea(line.number());
    const RecordLock lock;
    if (!lock.held()) return true;
    if (s.bildleer) {
        storePicturePath(line, xb::upper(choosePictureFile()));
    } else {
        putPicture(line, s.bild, s.bildtext);
    }
    if (!lineDialog(line)) {
        // The article's picture or the chosen file is already in the line, so cancelling has to
        // write the saved values back. This is the one case in which bilddatei answers false.
        putPicture(line, s.m_bild, s.m_bildtext);
        setMark(line, markWithoutPicture(mark(line)));
        return false;
    }
    setMark(line, xb::rtrim(mark(line)) == "A" || xb::rtrim(mark(line)) == "X" ? "X" : "B");
    s.bild = fieldText(line, "BILD");
    s.bildtext = fieldText(line, "BILDTEXT");
    if (!pictureExists(s.bild)) callAction(cmd::bildupdatea);
    // An article found without a picture of its own may take the line's.
    if (s.bildleer && found) intoArticleMaster(s, article);
    selectArea(line.number());
    return true;
}

bool correctedLine(Bildschritt& s, dbf::WorkArea& line) {
    if (!line.hasField("BILD")) {
        noPictureField();
        return true;
    }
    s.m_bild = fieldText(line, "BILD");
    s.m_bildtext = fieldText(line, "BILDTEXT");
    // Gives the dialog a folder to start from. If it is cancelled and the field leads to no
    // picture, the saved blank value is put back below.
    if (xb::alltrim(s.m_bild).empty()) line.fieldPut("BILD", xb::Value(g<Folders>().bildpfad2));
    if (!lineDialog(line)) {
        if (!pictureExists(fieldText(line, "BILD"))) {
            putPicture(line, s.m_bild, s.m_bildtext);
            setMark(line, markWithoutPicture(mark(line)));
        }
        return true;
    }
    s.bild = fieldText(line, "BILD");
    s.bildtext = fieldText(line, "BILDTEXT");
    // bilddel has already emptied the fields and adjusted the mark; going on would ask for a file
    // again and mark the line as having a picture.
    if (s.isbilddel) return true;
    if (!pictureExists(s.bild)) {
        bildupdate();
        const std::string browse = g<DialogState>().oBrowse;
        if (ui::Dialog* editor = ui::runningDialog(); editor && !browse.empty()) editor->setFocus(browse);
    }
    setMark(line, markWithPicture(mark(line)));
    return true;
}

}  // namespace

// Blank becomes B and A becomes X; another mark, such as *, stays as it is.
std::string markWithPicture(const std::string& m) {
    if (m == " " || m.empty()) return "B";
    if (m == "A") return "X";
    return m;
}

// The reverse step: B becomes blank and X falls back to A, so the measurement stays marked.
std::string markWithoutPicture(const std::string& m) {
    if (m == "B") return " ";
    if (m == "X") return "A";
    return m;
}

bool bilddel() {
    dbf::WorkArea& a = dbf::workspace().current();
    putPicture(a, "", "");
    setMark(a, markWithoutPicture(mark(a)));
    if (runningStep) runningStep->isbilddel = true;
    return true;
}

bool bilddatei(bool bildaufruf) {
    Bildschritt s;
    // Kept so that a run started within another hands the pointer back to it. Restore does this on
    // every return below; otherwise the pointer would lead to a local that is gone.
    Bildschritt* const outer = runningStep;
    runningStep = &s;
    struct Restore {
        Bildschritt* outer;
        ~Restore() { runningStep = outer; }
    } restore{outer};

    dbf::WorkArea& line = selectArea(static_cast<int>(g<DocumentContext>().vorselect));
    if (line.hasField("BILD")) {
        s.m_bild = fieldText(line, "BILD");
        s.m_bildtext = fieldText(line, "BILDTEXT");
    }
    g<DialogState>().titelzeile = "Bild zum Artikel einlesen";
    // J is proposed only when the line has a picture and `bildaufruf` is set; otherwise it is N,
    // which empties the picture fields when confirmed.
    std::string bildeinlese = !xb::alltrim(s.m_bild).empty() && bildaufruf ? "J" : "N";
    if (!xb::eq(g<FirmSettings>().bildart, "J")) return true;
    // Esc leaves the line as it was, unlike the answer N, and still answers true.
    if (!question(bildeinlese, "Soll Bild eingelesen werden J/N", 38, true)) return true;
    if (xb::alltrim(bildeinlese) == "N") {
        if (line.hasField("BILD")) {
            putPicture(line, "", "");
            setMark(line, markWithoutPicture(mark(line)));
        }
        return true;
    }
    return g<DocumentContext>().voreinkor ? correctedLine(s, line) : newLine(s, line);
}

bool bildupdate() {
    dbf::WorkArea& line = dbf::workspace().current();
    const Workstation& w = g<Workstation>();
    DialogState& d = g<DialogState>();
    ui::GetList gl;
    windowFrame(gl).withId("oStatic1").withColours(std::nullopt, w.color2);
    // Read before storePicturePath changes the line, so that a cancelled dialog can restore both
    // fields.
    const std::string m_bild = fieldText(line, "BILD"), m_bildtext = fieldText(line, "BILDTEXT");
    const std::string bildpfad1 = choosePictureFile();
    d.titelzeile = "Bild zum Artikel " + xb::alltrim(fieldText(line, "ARTSCH")) + "  -  " +
                   xb::alltrim(fieldText(line, "ARTTEXT1")) + "    einlesen      ";
    storePicturePath(line, bildpfad1);
    if (xb::alltrim(fieldText(line, "BILDTEXT")).empty()) {
        // The text comes from the record the article area stands on; no article is looked up here.
        dbf::WorkArea& article = dbf::workspace().area(area::ARTIKEL);
        if (article.used() && article.hasField("BILDTEXT"))
            line.fieldPut("BILDTEXT", xb::Value(fieldText(article, "BILDTEXT")));
    }
    const std::string m = mark(line);
    if (pictureExists(fieldText(line, "BILD"))) setMark(line, xb::rtrim(m) == "A" ? "X" : "B");
    else setMark(line, xb::rtrim(m) == "X" ? "A" : " ");
    pictureDialogItems(gl, line, PictureDialog{8, 10, 40, true}, [] { bilddel(); });
    if (!ReadGui1(gl, d.titelzeile)) putPicture(line, m_bild, m_bildtext);
    return true;
}

}  // namespace veq
