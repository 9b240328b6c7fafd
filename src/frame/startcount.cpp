/*
 * Counts the running starts of the program through the slots of a lock file and writes that count
 * to USER. On the way in, mehrfachstart takes a slot, counts the slots held by others and may ask
 * whether to go on. On the way out, startzaehlerSenken gives the slot back first and then writes
 * the count that remains. Both work through one slot object of the process, and without user.dbf
 * neither opens the table.
 */
#include "frame/startcount.h"

#include <string>

#include "common/format.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/unopenedfile.h"
#include "dbf/workspace.h"
#include "frame/veqmenu.h"
#include "os/filetools.h"
#include "os/lockslot.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/network.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr int kSlots = 64;

// Taking, counting and releasing have to meet on the same object, so the process keeps a single
// one from the first call on.
os::LockSlot& slot() {
    static os::LockSlot s;
    return s;
}

std::string lockFile() { return os::native(xb::alltrim(g<Folders>().localpfad) + "VEQRUN.LCK"); }

// A lock file this start holds no slot in for its rights (another user's that leaves
// this one out, or goes past its folder's rule) is told: the other starts can't count
// this one, nor it them.
void takeSlot() {
    // A take that fails with refusal code 0 passes without a message, and the start goes on.
    if (slot().take(lockFile(), kSlots) || slot().refusal() == 0) return;
    tellUnopenedFile(g<DialogState>().wnr, lockFile(), slot().refusal(),
                     "Die Aufrufe des Programms an diesem Arbeitsplatz werden nicht gezählt");
}

bool userTable() { return os::isFile(xb::alltrim(g<Folders>().localpfad) + "user.dbf"); }

// USER opened shared in area 80; false when it cannot be.
bool openUser() {
    dbf::workspace().select(area::USER);
    return netopen("USER", "S", 0, g<Network>().netdf, g<Folders>().localpfad);
}

bool question(double counter) {
    g<DialogState>().titelzeile = "Mehrfachaufruf des Programms    ";
    // Preset to "N", so that "OK" without typing anything refuses the further start.
    g<FrameState>().userantwort = "N";
    ui::GetList gl;
    gl.text(10, 5, "Das Programm wurde bereits " + wholeNumberRounded(counter) + " Mal aufgerufen - ");
    gl.text(12, 5, "Soll es nochmals aufgerufen werden ?     ");
    gl.get(12 + g<Workstation>().hz, 44, ui::anchor(g<FrameState>().userantwort, "userantwort"), "!")
        .withValid([] { return g<FrameState>().userantwort == "J" || g<FrameState>().userantwort == "N"; });
    const bool confirmed = ReadGui(gl, g<DialogState>().titelzeile);
    return confirmed && !g<DialogState>().esca && g<FrameState>().userantwort == "J";
}

}  // namespace

int otherStarts() { return slot().othersHeld(lockFile(), kSlots); }

void releaseStartSlot() { slot().release(); }

bool mehrfachstart() {
    if (!userTable()) return true;
    takeSlot();
    if (!openUser()) return false;
    dbf::WorkArea& user = dbf::workspace().area(area::USER);
    user.goTop();
    g<FrameState>().xdoppel = fieldex("XFACH") && xb::upper(xb::alltrim(user.fieldGet("XFACH").text())) == "J";
    // Without a record or its lock the start goes on unasked, and USER keeps the number it had.
    if (user.eof() || !reclock()) {
        zuneu(area::USER);
        return true;
    }
    const int others = otherStarts();
    if (g<FrameState>().xdoppel && others >= 1 && !question(others)) {
        // This start goes; the starts that run stay counted.
        user.fieldPut("USER", xb::Value(others));
        zuneu(area::USER);
        releaseStartSlot();
        quitte("veqmenu", 117);
    }
    // With two other starts running this writes 3; the refused start above writes 2, as it does
    // not count itself.
    user.fieldPut("USER", xb::Value(others + 1));
    zuneu(area::USER);
    return true;
}

void startzaehlerSenken() {
    // Let go before the table is looked at, so the slot is freed even where USER is missing or
    // cannot be opened.
    releaseStartSlot();
    if (!userTable()) return;
    if (!openUser()) return;
    dbf::WorkArea& user = dbf::workspace().area(area::USER);
    user.goTop();
    if (!user.eof() && reclock()) user.fieldPut("USER", xb::Value(otherStarts()));
    zuneu(area::USER);
}

}  // namespace veq
