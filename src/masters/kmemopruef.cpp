// The note markers of the screens.
#include "dbf/workspace.h"
#include "common/format.h"
#include "common/notefolders.h"
#include "masters/memozeig.h"
#include "masters/notes.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/pickers.h"
#include "state/session.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Whether the table of `area` (opened when needed) holds a note with text under one of
// the keys; false where it cannot look.
bool noteWithText(int area, const std::string& table, const std::string& folder, const std::string& keyField,
                  std::initializer_list<std::string> keys) {
    if (!tableThere(table, folder)) return false;
    DialogState& ds = g<DialogState>();
    const bool esca = ds.esca;
    dbf::WorkArea& notes = dbf::workspace().select(area);
    if (!notes.used() && !openNotes(area, table, folder)) {
        ds.esca = esca;
        return false;
    }
    ds.esca = esca;
    for (const std::string& key : keys)
        if (!xb::alltrim(key).empty() && seekNote(notes, keyField, key) && !emptyNote(notes.fieldGet("PAPER").text()))
            return true;
    return false;
}

}  // namespace

bool kmemopruef(bool aufnrex) {
    const CallerPlace place;
    const Session& s = g<Session>();
    const Folders& f = g<Folders>();
    FrameState& fs = g<FrameState>();
    const bool customer = s.faktart == "K";
    // The owner's key as the master holds it, left- or right-aligned in its five places.
    const std::string owner = wholeNumberRounded(s.persnrdf);
    const std::string right = xb::str(s.persnrdf, 5, 0);
    bool kmemoex = false, obmemoex = false, aufmemoex = false;
    if (customer) {
        const std::string folder = customerNotesFolder("KDMEMO").value_or(f.stpfad);
        kmemoex = noteWithText(area::KDMEMO, "kdmemo", folder, "PERSNR", {owner, right});
        if (fs.obnrex) {
            const std::string obnrdf = g<PickerState>().obnrdf;
            obmemoex = noteWithText(area::OBMEMO, "obmemo", f.kdpfad, "OBNR", {owner + obnrdf});
        }
        if (aufnrex && s.nummerdf > 0) {
            const double n = s.nummerdf;
            aufmemoex = noteWithText(area::AUFMEMO, "aufmemo", f.stpfad, "AUFNR",
                                     {jobKey(xb::str(n, 5, 0)), xb::strzero(n, 5, 0), xb::alltrim(xb::str(n, 5, 0))});
        }
    } else {
        kmemoex = noteWithText(area::LIMEMO, "limemo", f.stpfad, "PERSNR", {owner, right});
    }
    // `memopzeig`: the marker from the flags.
    fs.mzeigfeld = std::string(kmemoex ? "K" : "-") + (fs.obnrex ? (obmemoex ? "O" : "-") : "") +
                   (aufmemoex ? "A" : "-") + std::string(6, ' ');
    return true;
}

}  // namespace veq
