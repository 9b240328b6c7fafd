#include "masters/floskerf.h"

#include <optional>

#include "common/dialogkit.h"
#include "common/edittext.h"
#include "common/memolines.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/flowahl.h"
#include "masters/blocktable.h"
#include "masters/masterkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/network.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr int kKeyWidth = 15, kDescriptionWidth = 40, kEditorRows = 16;
constexpr int kHardBlankKey = 0xA0;  // CHR(255) of code page 850

std::string entryTitle() { return xb::padr("Erfassung " + blockWord() + "bausteine", 30); }

bool blockEntryKey(std::string& artschdf, std::string& arttext1df) {
    DialogState& d = g<DialogState>();
    d.wnr = "H0800";
    d.titelzeile = entryTitle();
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, xb::padr(blockWord() + "baustein-Kürzel", 25));
    gl.get(10 + g<Workstation>().hz, 30, ui::anchor(artschdf, "artschdf"), std::string(kKeyWidth, '!'))
        .withValid([&artschdf, &arttext1df] {
            flosuch(artschdf, arttext1df);
            refreshRunning();
            return true;
        });
    frameButtons(gl);
    return ReadGui(gl, d.titelzeile) && !d.esca;
}

// The block's record takes the editor's text and description; a blank description is
// taken from the text.
void store(dbf::WorkArea& blocks, const TextEdit& m) {
    const std::string description = xb::alltrim(m.arttext1df).empty()
                                        ? blockDescription(m.cmemo, kDescriptionWidth)
                                        : xb::padr(m.arttext1df, kDescriptionWidth);
    blocks.fieldPut("ARTTEXT1", xb::Value(description));
    blocks.fieldPut("BAUSTEIN", xb::Value(m.cmemo));
}

Step textBlockEntryPass() {
    std::string artschdf(kKeyWidth, ' '), arttext1df(kDescriptionWidth, ' ');
    if (!blockEntryKey(artschdf, arttext1df)) return Step::End;
    const std::string key = xb::upper(xb::alltrim(artschdf));
    if (key.empty()) {
        tell("H0805", {"Kein " + blockWord() + "bausteinkürzel eingegeben - es wurde nichts gespeichert"});
        return Step::Next;
    }
    dbf::WorkArea& blocks = dbf::workspace().select(area::FLOSKEL);
    const bool exists = seekBlock(key);
    // An existing block stays locked while it is edited, so no second workstation edits it.
    std::optional<RecordLock> lock;
    if (exists) {
        lock.emplace(RecordLock::CurrentRecord);
        if (!lock->held()) return Step::End;
    }
    TextEdit m;
    m.cmemo = exists ? fieldText(blocks, "BAUSTEIN") : std::string();
    m.weite = g<Network>().artlaenge;
    m.artschdf = xb::padr(key, kKeyWidth);
    m.arttext1df = exists ? xb::padr(fieldText(blocks, "ARTTEXT1"), kDescriptionWidth) : arttext1df;
    if (xb::alltrim(m.arttext1df).empty()) m.arttext1df = blockDescription(m.cmemo, kDescriptionWidth);
    m.vorflosk = false;
    {
        const AltL hardBlank;
        EditText(m, true, "F", kEditorRows);
    }
    if (!m.lOk) return Step::Next;
    dbf::workspace().select(area::FLOSKEL);
    if (exists) {
        store(blocks, m);
        return Step::Next;
    }
    // A key new when the editor opened may have been taken elsewhere meanwhile.
    if (seekBlock(key)) {
        tell("H0806", {blockWord() + "baustein " + key + " wurde inzwischen an einem anderen Arbeitsplatz angelegt",
                          "Der eingegebene Text wurde nicht gespeichert"});
        return Step::Next;
    }
    const RecordLock added(RecordLock::NewRecord);
    if (!added.held()) return Step::End;
    blocks.fieldPut("ARTSCH", xb::Value(xb::padr(key, kKeyWidth)));
    store(blocks, m);
    return Step::Next;
}

}  // namespace

bool seekBlock(const std::string& key) {
    dbf::WorkArea& blocks = dbf::workspace().select(area::FLOSKEL);
    return !key.empty() && blocks.seek(xb::Value(xb::padr(key, kKeyWidth))) &&
           xb::upper(xb::alltrim(fieldText(blocks, "ARTSCH"))) == key;
}

bool flosuch(std::string& artschdf, std::string& arttext1df) {
    const KeepSelected keep;
    dbf::WorkArea& blocks = dbf::workspace().select(area::FLOSKEL);
    const std::string key = xb::upper(xb::alltrim(artschdf));
    if (seekBlock(key)) {
        arttext1df = xb::padr(fieldText(blocks, "ARTTEXT1"), kDescriptionWidth);
        return true;
    }
    if (key.empty() || key == "A") {
        blocks.seek(xb::Value(key), true);
        if (blocks.eof()) blocks.goTop();
        if (flowahl()) {
            artschdf = xb::padr(fieldText(blocks, "ARTSCH"), kKeyWidth);
            arttext1df = xb::padr(fieldText(blocks, "ARTTEXT1"), kDescriptionWidth);
        }
        g<DialogState>().esca = false;  // a picker left without a choice picks nothing
        return true;
    }
    arttext1df = std::string(kDescriptionWidth, ' ');
    return true;
}

std::string blockDescription(const std::string& text, int width) {
    const std::vector<std::string> lines = memoLines(text, width, 4);
    for (std::size_t i = 0; i < lines.size() && i < 5; ++i)
        if (!xb::alltrim(lines[i]).empty()) return xb::padr(xb::left(lines[i], kDescriptionWidth), kDescriptionWidth);
    return std::string(kDescriptionWidth, ' ');
}

bool altl() {
    if (ui::Dialog* d = ui::runningDialog()) d->key(kHardBlankKey);
    else ui::keyboard(kHardBlankKey);
    return true;
}

AltL::AltL() : previous_(ui::keyHook()) {
    ui::setKeyHook([previous = previous_](int code) {
        if (code == ui::key::alt(ui::key::vk('L'))) return altl();
        return previous ? previous(code) : false;
    });
}

AltL::~AltL() { ui::setKeyHook(previous_); }

void floskerf() {
    const LockGivesUp givingUp;  // a lock held elsewhere gives up the text, never the program
    DialogState& d = g<DialogState>();
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Erfassung und Korrektur der " + blockWord() + "bausteine ";
    w.w_rahmtext2.clear();
    const BlockTable table;
    if (!table.area()) return;
    std::string antwort = "J";
    while (antwort == "J") {
        if (textBlockEntryPass() == Step::End) {
            d.esca = true;
            return;
        }
        d.titelzeile = entryTitle();
        d.wnr = "H0804";
        if (!askAgain(antwort, "Noch eine Erfassung J/N", 3 + w.hz, 29, d.titelzeile) || d.esca) {
            d.esca = true;
            return;
        }
    }
}

}  // namespace veq
