/*
 * Finds groups by their blank-padded key and appends new ones under a table lock, with small scope
 * guards for the dialogs around that. appendGroup ties the parts together: it keeps the selected
 * area, sets the abort letter, locks, searches again with seekGroup and only then appends. The
 * order lock, search, append has to stay, because a search made before the lock could be out of
 * date by the time the record is added.
 */
#include "masters/groupwrite.h"

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

// keyField has to be given in upper case, as only the table's own field names are upper-cased for
// the comparison.
bool seekGroup(dbf::WorkArea& groups, const char* keyField, const std::string& code) {
    long width = 0;
    for (const auto& f : groups.structure())
        if (xb::upper(f.name) == keyField) width = f.len;
    const std::string wanted = xb::padr(code, width);
    // The seek finds the first key that begins with the code; only the whole code counts.
    if (!groups.seek(xb::Value(wanted))) return false;
    if (groups.fieldGet(keyField).text() == wanted) return true;
    // The seek stopped on a longer code with the same beginning; left there, a caller reading
    // fields would get that neighbour's record.
    groups.goTo(groups.recCount() + 1);
    return false;
}

Appended appendGroup(int area, const char* keyField, const std::string& code,
                     const std::function<void(dbf::WorkArea&)>& fill, const std::string& what) {
    // The guards end in reverse order: the lock goes first, then the abort letter is put back,
    // then the selected area.
    const KeepSelected keep;
    const RefusalGivesUp givesUp;
    dbf::WorkArea& groups = dbf::workspace().select(area);
    if (!fillock()) return Appended::Refused;
    struct Unlock {
        dbf::WorkArea& a;
        ~Unlock() { a.unlock(); }
    } unlock{groups};
    if (seekGroup(groups, keyField, code)) {
        // Unlocked ahead of the message, so that the table isn't held while the box is on screen.
        groups.unlock();
        DialogState& ds = g<DialogState>();
        nbox(g<Messages>().wz, ds.wnr, 1, {what + " " + xb::rtrim(code) + " ist bereits vorhanden"});
        return Appended::Taken;
    }
    if (!addrec()) return Appended::Refused;
    groups.fieldPut(keyField, xb::Value(code));
    fill(groups);
    groups.commit();  // the new record written here, where a failure reaches the caller
    return Appended::Yes;
}

bool jnQuestion(std::string& answer, const std::string& question, double col, double helpCol,
                const std::string& title, const char* name) {
    ui::GetList q;
    q.text(1, helpCol, g<DialogState>().wnr);
    q.text(3, 5, question);
    q.get(3 + g<Workstation>().hz, col, ui::anchor(answer, name), "!").withValid(oneOf(answer, "JN"));
    return ReadGui(q, title);
}

RefusalGivesUp::RefusalGivesUp() : saved_(g<Network>().abbart) { g<Network>().abbart = "H"; }
RefusalGivesUp::~RefusalGivesUp() { g<Network>().abbart = saved_; }

KeptWindow::~KeptWindow() {
    if (auto& kept = g<DialogState>().odialog) {
        kept->destroy();
        kept.reset();
    }
}

bool openGroupTables() {
    const Folders& dirs = g<Folders>();
    const int netdf = g<Network>().netdf;
    dbf::workspace().select(area::KG);
    if (!netopen("KG", "S", 1, netdf, dirs.pfad, {"kg"})) return false;
    dbf::workspace().select(area::RG);
    return netopen("RG", "S", 1, netdf, dirs.pfad, {"RG"});
}

}  // namespace veq
