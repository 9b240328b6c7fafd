/*
 * Edits longer runs of text lines, either in a grid of numbered texts or as one memo. The grid
 * commands read the lines into a TextBlock, two texts per line plus the record numbers, let the
 * user change that copy and hand it to a writer; editBlock does so over up to three pages,
 * vortext2t on a single one. vortext2 joins the lines into one text for EditText and splits the
 * result into rows again. In each case the document is written only after a confirmed edit.
 */
#include "editor/vortext2.h"

#include "common/dialogkit.h"
#include "common/edittext.h"
#include "common/memolines.h"
#include "common/nbox.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/linefields.h"
#include "editor/vortext.h"
#include "editor/vortext3.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

// Collects the whole block around the current line, also the part before it, and returns to that
// line at the end. If the current line is no text line it serves as the head line, and the text
// lines right after it are read.
TextBlock readTextBlock(dbf::WorkArea& a, std::string_view keyword) {
    TextBlock b;
    b.texts.assign(2 * kBlockLines, std::string(static_cast<std::size_t>(textWidth()), ' '));
    // There is no line to start from, so numbering begins at 100 and no record number is taken.
    if (a.eof()) {
        b.actapos = 100;
        return b;
    }
    b.actrecno = static_cast<std::uint32_t>(a.recno());
    // On a text line its own number is kept; on another line the texts go behind it, so 120 gives
    // 122.
    b.actapos = lineNumber(a, "APOS") + (isTextLine(a, keyword) ? 0 : 2);
    // Steps one line back and one forward to see whether the document has other lines; a single
    // line makes the numbering start at 100. Each step is undone by goTo.
    a.skip(-1);
    const bool before = !a.bof();
    a.goTo(b.actrecno);
    a.skip();
    const bool after = !a.eof();
    if (!before && !after) b.actapos = 100;
    a.goTo(b.actrecno);

    while (!a.bof() && isTextLine(a, keyword)) a.skip(-1);
    // The backward walk stopped either at the start of the table, where the block begins with the
    // first record and has no head line, or on the line before the block. That line gives the head
    // texts, and one skip leads to the first text line.
    if (a.bof()) {
        a.goTop();
    } else {
        b.arttext1df = lineText(a, "ARTTEXT1");
        b.arttext2df = lineText(a, "ARTTEXT2");
        a.skip();
    }
    // Line k fills texts 2k and 2k + 1, so the third line becomes texts 5 and 6 on screen. records
    // keeps the same order as the lines.
    for (std::size_t k = 0; k < kBlockLines && !a.eof() && isTextLine(a, keyword); ++k, a.skip()) {
        b.texts[2 * k] = xb::padr(lineText(a, "ARTTEXT1"), textWidth());
        b.texts[2 * k + 1] = xb::padr(lineText(a, "ARTTEXT2"), textWidth());
        b.records.push_back(static_cast<std::uint32_t>(a.recno()));
    }
    a.goTo(b.actrecno);
    return b;
}

// Another page opens when the first text of the page's last row is filled or when more lines were
// read than fit so far. With 20 lines page 1 leads to page 2, as 20 is above 17; page 2 leads on
// only if text 67 has content.
bool nextPageFollows(const TextBlock& b, int page) {
    const std::size_t lastOdd = page == 1 ? 33 : 67;
    const std::size_t linesShown = page == 1 ? 17 : 34;
    return !xb::alltrim(b.texts[lastOdd - 1]).empty() || b.records.size() > linesShown;
}

// Index, counted from 0, of the last text shown up to this page; editBlock adds 1 and gets 34, 68
// or 98 texts.
int zeilenmax(int page) { return page == 1 ? 33 : page == 2 ? 67 : 97; }

namespace {

void frameOfTexts(ui::GetList& gl) {
    standardFrame(gl, "Eingabe eines Textes oder eines Dimensionstextes      ", "      ",
                  g<Workstation>().w_rahmtext3 + "      ", 2);
}

// `rows` rows of two numbered texts from text `first` on, from row 10 in steps of 1.5;
// the right half of each row stands the text width plus 65 columns to the right.
void textGrid(ui::GetList& gl, std::vector<std::string>& texts, int first, int rows) {
    const double right = 10 + textWidth() + 65;
    const double hz = g<Workstation>().hz;
    for (int r = 0; r < rows; ++r) {
        // Text numbers count from 1 and the vector from 0: with first = 35 the top row binds
        // elements 34 and 35. The fields refer to the elements themselves, so the vector must not
        // be resized while the dialog is alive.
        const int t = first + 2 * r;
        const double row = 10 + 1.5 * r;
        gl.text(row, 5, std::to_string(t) + "  ");
        gl.get(row + hz, 10, ui::anchor(texts[static_cast<std::size_t>(t - 1)], "dimenstext" + std::to_string(t)));
        gl.text(row, right - 5, std::to_string(t + 1) + "  ");
        gl.get(row + hz, right, ui::anchor(texts[static_cast<std::size_t>(t)], "dimenstext" + std::to_string(t + 1)));
    }
}

// What distinguishes the two paged commands; the pages and their order are the same for both.
struct BlockEditor {
    std::string_view keyword;
    std::string firstHelpId;  // help id of page 1
    bool headerOnEveryPage;   // the head line's texts above the grid of every page, else of page 3
    bool (*writer)(dbf::WorkArea&, TextBlockWrite);
};

// Page 1: texts 1 to 34; page 2: 35 to 68; page 3: 67 to 98 (its first row repeats page 2's last).
bool runPage(TextBlock& b, const BlockEditor& e, int page) {
    // The row shared by pages 2 and 3 is bound to the same elements, so what is typed on page 2
    // appears again on page 3.
    const int first = page == 1 ? 1 : page == 2 ? 35 : 67;
    const int rows = page == 3 ? 16 : 17;
    const double right = 10 + textWidth() + 65;
    g<DialogState>().wnr = page == 1 ? e.firstHelpId : "H1921";
    ui::GetList gl;
    frameOfTexts(gl);
    if (e.headerOnEveryPage || page == 3) {
        gl.text(8.5, 10, b.arttext1df);
        gl.text(8.5, right, b.arttext2df);
    }
    textGrid(gl, b.texts, first, rows);
    if (page > 1) gl.text(10 + 1.5 * rows + 1, 5, "Langtexte ohne Langtextnummer werden nicht eingelesen    ");
    frameButtons(gl);
    const std::string title = page == 1 ? "Erfassung/Korrektur Langtext   " : "Erfassung/Korrektur Langtext  ";
    return ReadGuiPGDN(gl, title) && !g<DialogState>().esca;
}

// Reads the block, runs the pages and writes the edited texts back. A cancelled page
// leaves the document as it was.
void editBlock(const BlockEditor& e) {
    dbf::WorkArea& a = dbf::workspace().current();
    TextBlock b = readTextBlock(a, e.keyword);
    int page = 1;
    while (true) {
        if (!runPage(b, e, page)) {
            // Record number 0 stands for a start at the end of the table, where there is no line
            // to return to.
            if (b.actrecno != 0) a.goTo(b.actrecno);
            return;
        }
        // Decided on the texts as just edited, so filling the last row is enough to open the next
        // page.
        if (page == 3 || !nextPageFollows(b, page)) break;
        ++page;
    }
    // Only texts of pages that were opened are written. On pages 1 and 2 nextPageFollows goes on
    // while read lines are still unshown, so none of them is missing from this range.
    const std::vector<std::string> shown(b.texts.begin(), b.texts.begin() + zeilenmax(page) + 1);
    e.writer(a, TextBlockWrite{e.keyword, gridRows(shown), b.actapos, b.records, b.actrecno, {}});
}

}  // namespace

// The run of free text lines from the current line on, up to 17; a line another
// workstation holds ends the run before it.
TextBlock readTextRun(dbf::WorkArea& a) {
    // Unlike readTextBlock this never walks back: lines of the run before the current one stay
    // out.
    TextBlock b;
    b.texts.assign(2 * kRunLines, std::string(static_cast<std::size_t>(textWidth()), ' '));
    b.actrecno = a.eof() ? 0 : static_cast<std::uint32_t>(a.recno());
    b.actapos = lineNumber(a, "APOS") + (isTextLine(a, textkey::TEXTZEILE) ? 0 : 2);
    bool neighbours = false;
    if (b.actrecno != 0) {
        a.skip(-1);
        neighbours = !a.bof();
        a.goTo(b.actrecno);
        a.skip();
        neighbours = neighbours || !a.eof();
        a.goTo(b.actrecno);
    }
    // Covers an empty table, a start at its end and a document with a single line.
    if (!neighbours) b.actapos = 100;
    for (std::size_t k = 0; k < kRunLines && !a.eof() && isTextLine(a, textkey::TEXTZEILE); ++k, a.skip()) {
        // The lock is just a test for another user: it is released at once and not held during the
        // editing.
        if (!a.lockRecord()) {
            nbox(1, g<DialogState>().wnr, 2,
                 {"Die Textzeile " + std::to_string(static_cast<long>(lineNumber(a, "APOS"))) +
                      " wird an einer anderen Arbeitsstation bearbeitet.",
                  "Die Textzeilen werden bis vor diese Zeile bearbeitet."});
            break;
        }
        a.unlock();
        b.texts[2 * k] = xb::padr(lineText(a, "ARTTEXT1"), textWidth());
        b.texts[2 * k + 1] = xb::padr(lineText(a, "ARTTEXT2"), textWidth());
        b.records.push_back(static_cast<std::uint32_t>(a.recno()));
    }
    // When the walk ends behind the last line, the offered start moves up by 10; an empty document
    // thus offers 110.
    if (a.eof()) b.actapos += 10;
    if (b.actrecno != 0) a.goTo(b.actrecno);
    return b;
}

double vortext2t(const std::string& bestnr) {
    dbf::WorkArea& a = dbf::workspace().current();
    TextBlock b = readTextRun(a);
    g<DialogState>().wnr = "H1922";
    ui::GetList gl;
    frameOfTexts(gl);
    // The start offered here comes from readTextRun and can be changed. Seventeen numbers make 16
    // steps, so a start of 100 ends at 132, and the upper limit leaves room for that.
    gl.text(6, 5, "Startposition Textzeilen");
    // The writer hands out up to 17 numbers in steps of 2 from the start.
    gl.get(6 + g<Workstation>().hz, 33, ui::anchor(b.actapos, "actapos"), "999999")
        .withValid(within(b.actapos, 1, kMaxLineNumber - 2 * (kRunLines - 1)));
    textGrid(gl, b.texts, 1, kRunLines);
    frameButtons(gl);
    const bool confirmed = ReadGuiPGDN(gl, "Erfassung/Korrektur Textzeilen") && !g<DialogState>().esca;
    if (confirmed) sepschreibe(a, TextBlockWrite{textkey::TEXTZEILE, gridRows(b.texts), b.actapos, b.records, b.actrecno, bestnr});
    else if (b.actrecno != 0) a.goTo(b.actrecno);
    // Returned after a cancel too, with whatever the field then holds.
    return b.actapos;
}

namespace {

// A memo line as a text of the line: a leading line feed goes.
std::string lineTextOf(const std::string& memoLine) {
    return memoLine.rfind('\n', 0) == 0 ? memoLine.substr(1) : memoLine;
}

}  // namespace

void vortext2(Vormaske& v) {
    dbf::WorkArea& a = dbf::workspace().select(v.vorselect);
    const bool dimension = v.textkenn != "T";
    const std::string_view keyword = dimension ? textkey::DIMTEXT : textkey::TEXTZEILE;
    // 0 marks a start at the end of the table; otherwise the area returns to this record after the
    // lines have been gathered.
    const std::uint32_t start = a.eof() ? 0 : static_cast<std::uint32_t>(a.recno());
    const int width = textWidth();
    std::string text;
    std::vector<std::uint32_t> gathered;
    for (; !a.eof() && isTextLine(a, keyword); a.skip()) {
        text += xb::padr(withoutLineEnds(lineText(a, "ARTTEXT1")), width) + "\r\n";
        const std::string second = xb::alltrim(withoutLineEnds(lineText(a, "ARTTEXT2")));
        // A dimension line always adds two memo lines, even with an empty second text, because
        // they are paired again below. A free text line adds its second text only if there is one,
        // and it comes back as a row of its own.
        if (dimension || !second.empty()) text += xb::padr(second, width) + "\r\n";
        gathered.push_back(static_cast<std::uint32_t>(a.recno()));
    }
    if (start != 0) a.goTo(start);

    TextEdit m;
    m.cmemo = text;
    m.artschdf = g<DocumentContext>().artschdf;
    // The memo is wrapped at the real width of the field, so that a wrapped line fits it;
    // textWidth() steps in when no width is found.
    m.weite = fieldWidth(a, "ARTTEXT1");
    if (m.weite == 0) m.weite = textWidth();
    m.aposdf = v.aposdf;
    m.vorflosk = true;
    EditText(m, true, dimension ? "D" : "T", 15);
    // A cancelled edit leaves the old lines as they stand.
    if (!m.lOk) return;
    v.aposdf = m.aposdf;

    const std::vector<std::string> lines = memoLines(m.cmemo, m.weite, 5);
    std::vector<TextRow> rows;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        TextRow r{lineTextOf(lines[k]), {}};
        // Takes the following memo line as the second text and moves k past it. Five lines give
        // the rows 1 and 2, 3 and 4, and 5 with an empty second text.
        if (dimension && k + 1 < lines.size()) r.text2 = lineTextOf(lines[++k]);
        rows.push_back(r);
    }
    NewLines n;
    n.teil = v.teildf;
    // The gathered record numbers tell the writer which lines the old text occupied. If it reports
    // failure, neither the next number nor satzneu changes.
    if (writeTextBlock(a, TextBlockWrite{keyword, rows, v.aposdf, gathered, 0, {}}, n)) {
        // Rows are numbered in steps of 2, so three rows from 120 leave 126 as the next number.
        // satzneu makes the editor's clean-up deal with the job's date of last change.
        v.aposdf += 2.0 * static_cast<double>(rows.size());
        v.satzneu = true;
    }
}

// Dimension texts show the head line's texts on every page; the free texts below show them on page
// 3 only.
void vortext2d() { editBlock({textkey::DIMTEXT, "H1921", true, dimschreibe}); }
void vortext2s() { editBlock({textkey::TEXTZEILE, "H1924", false, sepschreibe}); }

}  // namespace veq
