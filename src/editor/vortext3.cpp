#include "editor/vortext3.h"

#include "common/dialogkit.h"
#include "common/memolines.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/linefields.h"
#include "editor/vortext.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

std::vector<TextRow> gridRows(const std::vector<std::string>& texts) {
    std::vector<TextRow> rows;
    int blankRun = 0;
    for (std::size_t i = 0; i < texts.size(); i += 2) {
        TextRow r{texts[i], i + 1 < texts.size() ? texts[i + 1] : std::string()};
        const bool blank = xb::alltrim(r.text1).empty() && xb::alltrim(r.text2).empty();
        blankRun = blank ? blankRun + 1 : 0;
        if (blankRun < 2) rows.push_back(blank ? TextRow{} : r);
    }
    return rows;
}

namespace {

// The memo editor over `text` at `width`: its soft line breaks become hard ones.
std::string memoEdit(std::string text, int width) {
    ui::GetList gl;
    gl.memo(1, 1, width, 40, ui::anchor(text, "cmemo"));
    okCancelButtons(gl, 42);
    ui::ReadOptions o;
    o.helpId = g<DialogState>().wnr;
    ui::read(gl, "TITEL", o);
    std::string hard;
    for (const std::string& line : memoLines(text, width, 4)) hard += xb::rtrim(line) + "\r\n";
    return hard;
}

}  // namespace

std::string withoutLineEnds(const std::string& s) { return xb::strtran(xb::strtran(s, "\r", ""), "\n", ""); }

void arttextcrlese(Vormaske& v) {
    const dbf::WorkArea& a = dbf::workspace().current();
    v.textfelddf += lineText(a, "ARTTEXT1") + lineText(a, "ARTTEXT2");
}

void arttextcrlese1(Vormaske& v) {
    const dbf::WorkArea& a = dbf::workspace().current();
    v.textfelddf += xb::padr(withoutLineEnds(lineText(a, "ARTTEXT1")), v.weite) + "\n";
    v.textfelddf += xb::padr(xb::alltrim(withoutLineEnds(lineText(a, "ARTTEXT2"))), v.weite) + "\n";
}

std::string vortext2m(Vormaske& v) {
    dbf::WorkArea& a = dbf::workspace().current();
    const int pos = a.fieldPos("ARTTEXT1");
    v.weite = pos == 0 ? textWidth() : a.structure()[static_cast<std::size_t>(pos - 1)].len;
    std::string text;
    for (; !a.eof() && isTextLine(a, textkey::TEXTZEILE); a.skip())
        text += lineText(a, "ARTTEXT1") + "\r" + lineText(a, "ARTTEXT2") + "\r";
    const std::string edited = memoEdit(text, v.weite);

    v.flosein = "J";
    v.tbspeicher = "N";
    const Workstation& w = g<Workstation>();
    ui::GetList gl;
    gl.text(w.wrow - 5.5, 5, std::string(static_cast<std::size_t>(v.weite), '_'));
    gl.text(w.wrow - 4.5, 5, "Textbaustein einlesen J/N");
    gl.get(w.wrow - 4.5 + w.hz, 35, ui::anchor(v.flosein, "flosein"), "!").withValid(oneOf(v.flosein, "JN"));
    gl.text(w.wrow - 3, 5, "Textbaustein speichern J/N");
    gl.get(w.wrow - 3 + w.hz, 35, ui::anchor(v.tbspeicher, "tbspeicher"), "!").withValid(oneOf(v.tbspeicher, "JN"));
    frameButtons(gl);
    ReadGui1(gl, g<DialogState>().titelzeile);
    dbf::workspace().select(v.vorselect);
    return edited;
}

bool dimschreibe(dbf::WorkArea& a, TextBlockWrite w) {
    w.keyword = textkey::DIMTEXT;
    return writeTextBlock(a, w);
}

bool sepschreibe(dbf::WorkArea& a, TextBlockWrite w) {
    w.keyword = textkey::TEXTZEILE;
    return writeTextBlock(a, w);
}

}  // namespace veq
