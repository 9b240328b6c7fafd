/*
 * Wraps a range of document lines in a title, or moves and rewrites the title whose head line is
 * current. vorblock fills a TitleBlock from the current line, titleDialog lets the user change it,
 * and writeTitle puts it into the document. For that, look first scans what borders on and lies in
 * the range, then headNumber and endNumber pick free line numbers, and the changes start after the
 * last possible refusal. The scan and the final search rely on the line-number order that
 * byLineNumber sets.
 */
#include "editor/vorblock.h"

#include <cmath>
#include <set>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/apossuchz.h"
#include "editor/linefields.h"
#include "editor/titlelines.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/messages.h"
#include "state/pickers.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

bool titleLine(const dbf::WorkArea& a) { return kindIsTitleLine(lineText(a, "ARTSCH")); }

std::string blockHelpId() { return g<DocumentContext>().vwnr[7] + std::string(5, ' '); }
void sayInBlock(const std::string& text) { nbox(g<Messages>().wz, blockHelpId(), 1, {text}); }

struct Neighbours {
    std::optional<double> before, after;  // the nearest numbers outside the range
    bool otherTitle = false;              // a title line inside whose title reaches out of the range
    std::set<std::uint32_t> subTitles;    // the lines of whole titles inside: they keep their number
    std::vector<std::uint32_t> dropped;   // lines of the old title that fall out of the range
};

// Gathers in two passes what writeTitle needs and changes no field. Whole sub-titles are collected
// first, because the second pass must know them to tell their title lines from one that crosses
// the range. The record pointer ends up behind the last line, so the caller has to position again.
Neighbours look(dbf::WorkArea& doc, const TitleBlock& t, std::uint32_t oldHead, std::uint32_t oldEnd,
                const std::string& oldTeil) {
    Neighbours n;
    // Without an old title these values keep `inOld` false below, as no number is above 0 and
    // under -1 at once, so nothing is dropped.
    double oldFirst = 0, oldLast = -1;
    if (oldHead != 0) {
        doc.goTo(oldHead);
        oldFirst = fieldNumber(doc, "APOS");
        doc.goTo(oldEnd);
        oldLast = fieldNumber(doc, "APOS");
    }
    // A title wholly inside the range becomes a sub-title of this one; a title with one
    // line inside and the other outside (or none) would cross it.
    const DocumentTitles titles = documentTitles(doc);
    const std::vector<DocLine>& lines = titles.lines.lines;
    auto inside = [&t](double apos) { return apos >= t.first && apos <= t.last; };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t end = titles.model.end[i];
        // A head without an end inside the list is passed over; if it lies in the range, the
        // second pass counts it as another title. The reopened title's own head is left out too,
        // otherwise its lines would pass for a sub-title and keep the old number.
        if (end >= lines.size() || lines[i].recno == oldHead || !inside(lines[i].APOS) || !inside(lines[end].APOS))
            continue;
        for (std::size_t j = i; j <= end; ++j) n.subTitles.insert(lines[j].recno);
    }
    for (doc.goTop(); !doc.eof(); doc.skip()) {
        const auto rec = static_cast<std::uint32_t>(doc.recno());
        // The old head and end are about to be deleted, so their numbers must not narrow the gaps
        // for the new ones.
        if (rec == oldHead || rec == oldEnd) continue;
        const double apos = fieldNumber(doc, "APOS");
        // The lines come in ascending order: below the range the last number met is the nearest
        // and overwrites the others, above it the first one met is kept.
        if (apos < t.first) n.before = apos;
        else if (apos > t.last) n.after = n.after.value_or(apos);
        else if (titleLine(doc) && !n.subTitles.contains(rec)) n.otherTitle = true;
        const bool inOld = apos > oldFirst && apos < oldLast;
        if (inOld && (apos < t.first || apos > t.last) && fieldText(doc, "TEIL") == oldTeil) n.dropped.push_back(rec);
    }
    return n;
}

// A number between the neighbour and the line, as near the wanted one as the gap allows.
std::optional<double> headNumber(double first, std::optional<double> before) {
    const double prev = before.value_or(-1);
    if (first - 10 > prev) return first - 10;
    if (first - prev >= 2) return std::floor((prev + first) / 2);
    return std::nullopt;
}
std::optional<double> endNumber(double last, std::optional<double> after) {
    if (!after || last + 4 < *after) return last + 4;
    if (*after - last >= 2) return std::floor((last + *after) / 2);
    return std::nullopt;
}

void appendTitleLine(dbf::WorkArea& doc, double apos, const char* artsch, const std::string& t1,
                     const std::string& t2, const TitleBlock& t) {
    doc.appendBlank();
    doc.fieldPut("APOS", xb::Value(apos, 0));
    doc.fieldPut("ARTSCH", xb::Value(artsch));
    doc.fieldPut("ARTTEXT1", xb::Value(t1));
    doc.fieldPut("ARTTEXT2", xb::Value(t2));
    doc.fieldPut("TEIL", xb::Value(t.teil));
    doc.fieldPut("GA", xb::Value(t.ga));
    doc.fieldPut("EPOS", xb::Value(t.epos));
}

}  // namespace

// Serves as the leave rule of both title text fields, so it answers true in any case. An end text
// already filled is not overwritten, so a later change of the title text does not reach it.
bool titeltexte(TitleBlock& t) {
    if (xb::alltrim(t.etext1).empty()) t.etext1 = t.text1;
    if (xb::alltrim(t.etext2).empty()) t.etext2 = t.text2;
    return true;
}

// The refusals come before the first write, so a refused title leaves the lines as they were,
// though the record pointer has moved.
std::optional<std::string> writeTitle(const TitleBlock& t, std::uint32_t oldHead, std::uint32_t oldEnd) {
    dbf::WorkArea& doc = dbf::workspace().select(area::DOCUMENT);
    byLineNumber(doc);
    if (xb::alltrim(t.teil).empty()) return "Bitte eine Titelnummer eingeben";
    if (t.last < t.first) return "Die letzte Zeile des Titels liegt vor der ersten";
    std::string oldTeil;
    if (oldHead != 0) {
        // The old number has to come from the head itself, as `t.teil` may already hold a new one.
        doc.goTo(oldHead);
        oldTeil = fieldText(doc, "TEIL");
    }
    const Neighbours n = look(doc, t, oldHead, oldEnd, oldTeil);
    if (n.otherTitle) return "Im Bereich liegt ein anderer Titel";
    const auto head = headNumber(t.first, n.before);
    if (!head) return "Vor der ersten Zeile des Titels ist keine Zeilennummer frei";
    const auto end = endNumber(t.last, n.after);
    if (!end) return "Nach der letzten Zeile des Titels ist keine Zeilennummer frei";
    for (std::uint32_t rec : {oldHead, oldEnd}) {
        if (rec == 0) continue;
        doc.goTo(rec);
        doc.deleteRecord();
    }
    // These lines lie outside the new range, so the loop at the end would not touch them and they
    // would keep the old title's number.
    for (std::uint32_t rec : n.dropped) {
        doc.goTo(rec);
        doc.fieldPut("TEIL", xb::Value(std::string(4, ' ')));
    }
    appendTitleLine(doc, *head, "TITELANFANG", t.text1, t.text2, t);
    appendTitleLine(doc, *end, "TITELENDE", t.etext1, t.etext2, t);
    // The range is known by line numbers, not by records, so the whole document is walked. Lines
    // of enclosed sub-titles keep their own number.
    for (doc.goTop(); !doc.eof(); doc.skip()) {
        const double apos = fieldNumber(doc, "APOS");
        const bool own = !titleLine(doc) && !n.subTitles.contains(static_cast<std::uint32_t>(doc.recno()));
        if (apos >= t.first && apos <= t.last && own) doc.fieldPut("TEIL", xb::Value(t.teil));
    }
    doc.commit();
    // Leaves the document on the new head line.
    doc.seek(xb::Value(*head, 0));
    return std::nullopt;
}

namespace {

// The range is edited in the picker state and copied back even after a cancel; the caller then
// drops the whole block.
bool titleDialog(TitleBlock& t) {
    PickerState& p = g<PickerState>();
    p.aposver1 = t.first;
    p.aposver2 = t.last;
    DialogState& ds = g<DialogState>();
    ds.wnr = blockHelpId();
    ds.titelzeile = "Titel einfügen";
    g<Workstation>().w_rahmtext1 = "Titel eingrenzen";
    g<Workstation>().w_rahmtext2 = " ";
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    frameTop(gl);
    auto row = [&](double r, const char* prompt) { gl.text(r, 5, prompt); return r + hz; };
    gl.get(row(10, "Erste Zeile des Titels"), 29, ui::anchor(p.aposver1, "aposver1"), "999999").withValid([&p] {
        apossuchz(p.aposver1, p.aposver1);
        return true;
    });
    gl.get(row(11.5, "Letzte Zeile des Titels"), 29, ui::anchor(p.aposver2, "aposver2"), "999999").withValid([&p] {
        apossuchz(p.aposver2, p.aposver2);
        return true;
    });
    gl.get(row(13, "Titelnummer"), 29, ui::anchor(t.teil, "neupos1"), "!!!");
    gl.get(row(14.5, "Positionsnummer"), 29, ui::anchor(t.epos, "eposdf"));
    gl.get(row(16, "Titeltext Zeile 1"), 29, ui::anchor(t.text1, "titeltext1")).withValid([&t] { return titeltexte(t); });
    gl.get(row(17.5, "Titeltext Zeile 2"), 29, ui::anchor(t.text2, "titeltext2")).withValid([&t] { return titeltexte(t); });
    gl.get(row(19, "Ende Titeltext Zeile 1"), 29, ui::anchor(t.etext1, "etiteltext1"));
    gl.get(row(20.5, "Ende Titeltext Zeile 2"), 29, ui::anchor(t.etext2, "etiteltext2"));
    gl.get(row(22, "Satzart N/A/L"), 29, ui::anchor(t.ga, "gadf"), "!").withValid(oneOf(t.ga, "NAL"));
    frameButtons(gl);
    const bool ok = ReadGuiPGDN(gl, ds.titelzeile);
    t.first = p.aposver1;
    t.last = p.aposver2;
    return ok && !ds.esca;
}

}  // namespace

void vorblock() {
    dbf::WorkArea& doc = dbf::workspace().select(area::DOCUMENT);
    if (!doc.used() || doc.eof()) return;
    byLineNumber(doc);
    TitleBlock t;
    // The texts are padded to the width of the document's field so that the dialog can edit them
    // at full length.
    const auto width = static_cast<long>(fieldText(doc, "ARTTEXT1").size());
    t.text1 = t.text2 = t.etext1 = t.etext2 = std::string(static_cast<std::size_t>(width), ' ');
    t.first = fieldNumber(doc, "APOS");
    t.epos = std::string(15, ' ');
    std::uint32_t oldHead = 0, oldEnd = 0;
    if (kindEndsTitle(lineText(doc, "ARTSCH"))) {
        sayInBlock("Direktaufruf Titelende nicht möglich");
        return;
    }
    if (kindStartsTitle(lineText(doc, "ARTSCH"))) {
        oldHead = static_cast<std::uint32_t>(doc.recno());
        t.text1 = xb::padr(fieldText(doc, "ARTTEXT1"), width);
        t.text2 = xb::padr(fieldText(doc, "ARTTEXT2"), width);
        t.ga = fieldText(doc, "GA");
        const auto end = documentTitles(doc).endOf(oldHead);
        doc.skip();
        // The line after the head supplies the first number and also the title number offered in
        // the dialog.
        t.first = lineNumber(doc, "APOS");
        t.teil = xb::padr(lineText(doc, "TEIL"), 3);
        if (!end) {
            sayInBlock("Titelende nicht vorhanden");
            return;
        }
        oldEnd = *end;
        doc.goTo(oldEnd);
        t.etext1 = xb::padr(fieldText(doc, "ARTTEXT1"), width);
        t.etext2 = xb::padr(fieldText(doc, "ARTTEXT2"), width);
        doc.skip(-1);
        t.last = fieldNumber(doc, "APOS");
        // With head 90, end 104 and nothing between, the steps above read 104 as first and 90 as
        // last, so both become 90.
        if (t.last < t.first) t.first = t.last;  // no enclosed line: the head's own place
    } else {
        const std::string ga = xb::alltrim(fieldText(doc, "GA"));
        t.ga = ga.empty() ? "N" : ga;
    }
    if (!titleDialog(t)) return;
    if (const auto refused = writeTitle(t, oldHead, oldEnd)) sayInBlock(*refused);
}

}  // namespace veq
