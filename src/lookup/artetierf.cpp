/*
 * Switches the mark of one article in the selected label list, or appends the article, and reports
 * the outcome in a message.
 */
#include "lookup/artetierf.h"

#include "common/nbox.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

bool artetierf(const std::string& artetis) {
    dbf::WorkArea& list = dbf::workspace().current();
    if (!list.used()) return true;
    // Padded to 15 places, so that "AB" is sought with its 13 blanks and does not match "ABC".
    const std::string key = xb::padr(artetis, 15);
    const bool found = list.seek(xb::Value(key));
    // Keys typed ahead while the list changes are dropped.
    ui::clearTypeAhead();
    std::string msg1;
    if (found) {
        // The lock covers the record just found, so nothing may move the list between the seek and
        // the writes.
        if (!reclock()) return true;
        g<DialogState>().wnr = "H1018";
        const bool active = list.fieldGet("STATUS").text() == "J";
        list.fieldPut("STATUS", xb::Value(std::string(active ? "N" : "J")));
        msg1 = "Artikel " + key + (active ? " in Liste deaktiviert" : " in Liste wieder aktiviert");
    } else {
        // The new record is the current one afterwards, and the writes below go into it.
        if (!addrec()) return true;
        list.fieldPut("ARTSCH", xb::Value(key));
        list.fieldPut("STATUS", xb::Value(std::string("J")));
        msg1 = "Artikel " + key + " in Liste aufgenommen";
    }
    // The change is written at once and its lock given back.
    list.unlock();
    nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {msg1});
    return true;
}

}  // namespace veq
