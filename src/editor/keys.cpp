/*
 * Adds and edits document lines through dialogs reached by name. The commands select the work area
 * held in v.vorselect, take number, part and kind (APOS, TEIL, GA) from the current record into
 * the Vormaske, and then call the dialog through callOrSignal. Those values have to be read first,
 * because a dialog may move the record or leave another area selected. Free and dimension texts go
 * through textCommand, which also packs the table and places the cursor again. The page break
 * alone is written here directly, after numbersAccepted has cleared its number.
 */
#include "editor/keys.h"

#include <optional>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/keys.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/calls.h"
#include "editor/keyactions.h"
#include "editor/linefields.h"
#include "editor/requests.h"
#include "editor/vorblock.h"
#include "editor/vorgrupp.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/wertmaske.h"
#include "ui/keys.h"
#include "ui/dialog.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

void clearF10() { clearKeyAction(ui::key::fn(10)); }

// A new text at the cursor: the text line the cursor stands on is edited where it
// stands, any other line gets the text after it.
double textStart(dbf::WorkArea& doc, std::string_view keyword) {
    if (doc.recCount() == 0) return 102;
    if (xb::eq(xb::rtrim(lineText(doc, "ARTSCH")), keyword)) return lineNumber(doc, "APOS");
    return lineNumber(doc, "APOS") + 2;
}

// The number of the first line appended after record `before`; none when none was.
std::optional<double> firstAppended(dbf::WorkArea& doc, std::uint32_t before) {
    std::optional<double> first;
    const std::uint32_t count = doc.recCount();
    // Appended records have the highest record numbers, so only those above `before` are read. The
    // lowest APOS wins, not the first record: with `before` 40 and records 41 to 43 numbered 118,
    // 114 and 116 the answer is 114. The scan moves the current record.
    for (std::uint32_t r = before + 1; r <= count; ++r) {
        doc.goTo(r);
        if (doc.eof() || doc.deleted()) continue;
        const double apos = lineNumber(doc, "APOS");
        if (!first || apos < *first) first = apos;
    }
    return first;
}

// The text editor; the pack afterwards removes the lines it replaced. The cursor goes
// to the first line of the text, which the pack cannot have given to another line.
bool textCommand(Vormaske& v, std::string_view kind, std::string_view keyword) {
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    if (!doc.used()) return true;
    v.teildf = lineText(doc, "TEIL");
    v.aposdf = textStart(doc, keyword);
    v.textkenn = std::string(kind);
    const std::uint32_t before = doc.recCount();
    const double cursor = doc.eof() ? 0 : lineNumber(doc, "APOS");
    if (!callOrSignal("vortext2")) return true;
    dbf::WorkArea& after = dbf::workspace().select(v.vorselect);
    // The scan has to come before the pack, which renumbers the records and would make `before`
    // meaningless. When the dialog appended nothing, the line the cursor was on is the target.
    const double target = firstAppended(after, before).value_or(cursor);
    after.pack();
    byLineNumber(after);
    // The seek is soft: if the target number has gone, it stops at the next higher one, and past
    // the last line the cursor goes to the bottom.
    after.seek(xb::Value(target, 0), true);
    if (after.eof()) after.goBottom();
    v.satzneu = true;
    return true;
}

// The frame of the surcharge, discount and instalment dialogs.
bool surchargeCommand(std::string_view dialog) {
    // The keys are saved before F10 is cleared and come back when `kept` leaves scope, so the
    // declaration must stay ahead of clearF10 and live until the dialog returns.
    const HotKeysKept kept;
    clearF10();
    callOrSignal(dialog);
    return true;
}

}  // namespace

bool callOrSignal(std::string_view name) {
    if (callAction(name)) return true;
    baustelle();
    return false;
}

std::string kindForNewLines(const dbf::WorkArea& doc) {
    const std::string ga = lineText(doc, "GA");
    return xb::alltrim(ga).empty() ? "N" : ga;
}

bool numbersAccepted(dbf::WorkArea& doc, double first, double last, const std::string& title,
                     std::string_view replaced) {
    const auto here = static_cast<std::uint32_t>(doc.recno());
    double taken = 0;
    // The loop stops at the first number above `last`, which is right only while the table is
    // ordered by APOS.
    byLineNumber(doc);
    for (doc.seek(xb::Value(first, 0), true); !doc.eof() && lineNumber(doc, "APOS") <= last; doc.skip()) {
        const std::string artsch = lineText(doc, "ARTSCH");
        if (!replaced.empty() && xb::left(artsch, static_cast<long>(xb::len(replaced))) == replaced) continue;
        taken = lineNumber(doc, "APOS");
        break;
    }
    doc.goTo(here);
    if (taken == 0) return true;
    DialogState& ds = g<DialogState>();
    std::string antwort = "N";
    ui::GetList q;
    q.text(1, 60, ds.wnr);
    q.text(3, 5, "Die neuen Zeilen erhalten die Nummern " + wholeNumberRounded(first) + " bis " +
                     wholeNumberRounded(last) + ",");
    q.text(4.5, 5, "die Zeile " + wholeNumberRounded(taken) + " ist schon vorhanden.");
    q.text(6, 5, "Trotzdem schreiben J/N");
    q.get(6, 33, ui::anchor(antwort, "antwort"), "!").withValid(oneOf(antwort, "JN"));
    frameButtons(q);
    // The answer starts as N, so only a typed J that is confirmed lets the lines be written. The
    // shared esca flag is then cleared, so that cancelling this question does not count as
    // cancelling something later.
    const bool yes = ReadGui(q, title) && !ds.esca && antwort == "J";
    ds.esca = false;
    return yes;
}

bool keyB(Vormaske& v) {
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    byLineNumber(doc);
    v.gadf = kindForNewLines(doc);
    const HotKeysKept kept;
    vorblock();
    dbf::workspace().select(v.vorselect);
    return true;
}

bool keyD(Vormaske& v) {
    byLineNumber(dbf::workspace().select(v.vorselect));
    return textCommand(v, "D", "DIMTEXT");
}

bool keyT(Vormaske& v) {
    const HotKeysKept kept;
    clearF10();
    return textCommand(v, "T", "TEXTZEILE");
}

bool keyU(Vormaske& v) {
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    if (!doc.used()) return true;
    // Past the last record the number counts as 0, so the page break gets 2. All values are taken
    // before appendBlank, which makes the new empty record the current one.
    const double apos = doc.eof() ? 0 : lineNumber(doc, "APOS");
    v.aposdf = apos + 2;
    v.teildf = lineText(doc, "TEIL");
    v.gadf = kindForNewLines(doc);
    if (!numbersAccepted(doc, v.aposdf, v.aposdf, "Seitenumbruch")) return true;
    doc.appendBlank();
    doc.fieldPut("GA", xb::Value(v.gadf));
    doc.fieldPut("APOS", xb::Value(v.aposdf, 0));
    doc.fieldPut("ARTSCH", xb::Value("SEITENUMBRUCH"));
    doc.fieldPut("TEIL", xb::Value(v.teildf));
    doc.commit();
    v.satzneu = true;
    return true;
}

bool keyF() {
    // The block is chosen first; whatever that did, the block is then taken in.
    callOrSignal("vorflosk");
    callOrSignal("vorflos2");
    return true;
}

bool keyG(Vormaske& v) {
    const HotKeysKept kept;
    clearF10();
    // The lines entered next become the members of the head just written.
    if (VORGRUPP(v, false)) {
        g<Wertmaske>().ga1df = "J";
        v.gruppga = "J";
    }
    dbf::workspace().select(v.vorselect);
    return true;
}

bool keyJ() { return true; }

bool keyM(Vormaske& v) {
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    byLineNumber(doc);
    v.aposdf = lineNumber(doc, "APOS");
    callOrSignal("MONTLESE");
    dbf::workspace().select(v.vorselect);
    return true;
}

bool keyO() { return surchargeCommand("nachlass"); }
bool keyP() { return surchargeCommand("projekt"); }
bool keyR() { return surchargeCommand("anzahl"); }

bool keyZ(Vormaske& v) {
    v.neupos1 = lineNumber(dbf::workspace().select(v.vorselect), "APOS") + 2;
    return surchargeCommand("zulage");
}

int keyESC() { return ui::Cancelled; }

}  // namespace veq
