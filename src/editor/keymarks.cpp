#include "editor/keymarks.h"

#include <optional>
#include <set>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "editor/titlelines.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "xb/text.h"

namespace veq {

namespace {

const char* const kMarked = "*";

// Writes the fields of the current line under its lock; a refused lock leaves the line.
void writeLine(dbf::WorkArea& a, std::initializer_list<std::pair<const char*, std::string>> fields) {
    const RecordLock lock;
    if (!lock.held()) return;
    for (const auto& [name, value] : fields) a.fieldPut(name, xb::Value(value));
}

bool refuseOpenTitle() {
    g<Messages>().msg1 = "Titelende nicht vorhanden";
    nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {g<Messages>().msg1});
    return true;
}

// From the current line to the own end line of the title whose start is `head`:
// `inner(own)` on each line before the end (`own`: the title's own line or its head, not
// a sub-title's, whose number stays), `last` on the end.
template <typename Inner, typename Last>
void walkTitle(dbf::WorkArea& a, const DocumentTitles& titles, std::uint32_t head, Inner inner, Last last) {
    const std::uint32_t end = *titles.endOf(head);
    while (!a.eof() && static_cast<std::uint32_t>(a.recno()) != end) {
        const auto record = static_cast<std::uint32_t>(a.recno());
        inner(record == head || titles.ownLine(head, record));
        a.skip();
    }
    if (!a.eof()) last();
}

void toggle(dbf::WorkArea& a, const std::string& mark) {
    const std::string now = lineText(a, "M");
    writeLine(a, {{"M", xb::eq(now, mark) && !xb::alltrim(mark).empty() ? " " : mark}});
}

// The number of the title for W; none when the dialog was left without confirming.
std::optional<std::string> askTitleNumber() {
    std::string teil = "   ";
    DialogState& ds = g<DialogState>();
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Titelnummer");
    gl.get(3 + g<Workstation>().hz, 25, ui::anchor(teil, "teildf"), "XXX");
    const bool ok = ReadGui(gl, ds.titelzeile) && !ds.esca;
    ds.esca = false;
    if (!ok) return std::nullopt;
    return teil;
}

// Removes every line marked "*" and the lines other commands deleted, in one rewrite of
// the document (held exclusively, as a pack needs it): one change of its files, so a
// kill leaves the lines before or after, never a part. The lines stand in number order
// afterwards.
void deleteMarked(dbf::WorkArea& a) {
    std::set<std::uint32_t> marked;
    for (a.goTop(); !a.eof(); a.skip())
        if (xb::eq(lineText(a, "M"), kMarked)) marked.insert(static_cast<std::uint32_t>(a.recno()));
    std::vector<std::uint32_t> kept;
    const std::uint32_t records = a.recCount();
    for (std::uint32_t r = 1; r <= records; ++r) {
        a.goTo(r);
        if (!a.deleted() && !marked.contains(r)) kept.push_back(r);
    }
    a.rewriteWith(kept);
    byLineNumber(a);
}

}  // namespace

bool feldex(std::string_view feld) {
    if (fieldex(feld)) return true;
    g<DialogState>().wnr = "H9020";
    g<Messages>().msg1 = "Feld " + std::string(feld) + " in diesem Auftrag nicht vorhanden - Löschen nicht möglich";
    nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {g<Messages>().msg1});
    return false;
}

bool keyL(Vormaske& v) {
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    if (!doc.used() || doc.eof() || !feldex("M")) return true;
    // The line under the cursor, not the first of its number: * deletes what L marked.
    byLineNumber(doc);
    const bool head = kindStartsTitle(lineText(doc, "ARTSCH"));
    const DocumentTitles titles = head ? documentTitles(doc) : DocumentTitles{};
    if (head && !titles.endOf(static_cast<std::uint32_t>(doc.recno()))) return refuseOpenTitle();
    const std::string mark = xb::eq(lineText(doc, "M"), kMarked) ? " " : kMarked;
    writeLine(doc, {{"M", mark}});
    v.aktu = lineNumber(doc, "APOS");
    v.satzneu = true;
    if (!head) return true;
    // The title is dissolved: its lines lose the number, its end goes with its head.
    const auto headRecord = static_cast<std::uint32_t>(doc.recno());
    writeLine(doc, {{"TEIL", " "}});
    doc.skip();
    walkTitle(
        doc, titles, headRecord,
        [&](bool own) {
            if (own) writeLine(doc, {{"TEIL", " "}});
            v.aktu = lineNumber(doc, "APOS");
        },
        [&] { writeLine(doc, {{"M", mark}, {"TEIL", " "}}); });
    doc.goTo(headRecord);
    return true;
}

bool keyStern(Vormaske& v) {
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    if (!doc.used() || !feldex("M")) return true;
    byLineNumber(doc);
    deleteMarked(doc);
    doc.seek(xb::Value(v.aktu, 0), true);
    if (doc.eof()) doc.goBottom();
    v.satzneu = true;
    return true;
}

bool keyW(Vormaske& v) {
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    if (!doc.used() || doc.eof() || !feldex("M")) return true;
    if (!kindStartsTitle(lineText(doc, "ARTSCH"))) {
        writeLine(doc, {{"M", " "}});
        v.satzneu = true;
        return true;
    }
    const auto headRecord = static_cast<std::uint32_t>(doc.recno());
    const DocumentTitles titles = documentTitles(doc);
    if (!titles.endOf(headRecord)) return refuseOpenTitle();
    const auto teil = askTitleNumber();
    if (!teil) return true;
    v.teildf = *teil;
    walkTitle(
        doc, titles, headRecord,
        [&](bool own) {
            if (own) writeLine(doc, {{"TEIL", *teil}, {"M", " "}});
            else writeLine(doc, {{"M", " "}});
            v.aktu = lineNumber(doc, "APOS");
        },
        [&] { writeLine(doc, {{"M", " "}, {"TEIL", *teil}}); });
    v.satzneu = true;
    return true;
}

bool keyY() {
    dbf::WorkArea& a = dbf::workspace().current();
    if (!a.used() || a.eof()) return true;
    byLineNumber(a);
    if (fieldex("M")) toggle(a, g<FirmSettings>().markzeichen);
    return true;
}

bool mkeyEsc() {
    dbf::WorkArea& a = dbf::workspace().current();
    if (!a.used() || a.eof() || !feldex("M")) return true;
    byLineNumber(a);
    writeLine(a, {{"M", kMarked}});
    return true;
}

bool mkeyL() {
    dbf::WorkArea& a = dbf::workspace().current();
    if (!a.used() || a.eof() || !feldex("M")) return true;
    writeLine(a, {{"M", kMarked}});
    return true;
}

bool mkeyStern() {
    dbf::WorkArea& a = dbf::workspace().current();
    if (!a.used() || !feldex("M")) return true;
    byLineNumber(a);
    const double aktu = lineNumber(a, "APOS");
    deleteMarked(a);
    a.goTop();
    a.seek(xb::Value(aktu, 0), true);
    if (a.eof()) a.goTop();
    return true;
}

bool mkeyM() {
    dbf::WorkArea& a = dbf::workspace().current();
    if (!a.used() || a.eof() || !fieldex("M")) return true;
    toggle(a, g<FirmSettings>().markzeichen);
    return true;
}

}  // namespace veq
