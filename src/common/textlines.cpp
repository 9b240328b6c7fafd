#include "common/textlines.h"

#include <algorithm>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/session.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

bool isOld(const TextBlockWrite& w, std::uint32_t rec) {
    return std::find(w.oldRecords.begin(), w.oldRecords.end(), rec) != w.oldRecords.end();
}

// The lowest line number at or above the start among the lines that stay; 0 when none.
// In line-number order the search starts at the start number; a table without an index
// is walked whole.
double nextLineNumber(dbf::WorkArea& a, const TextBlockWrite& w) {
    const bool ordered = a.orderCount() > 0;
    if (ordered)
        a.seek(xb::Value(w.startApos, 0), true);
    else
        a.goTop();
    double next = 0;
    for (; !a.eof(); a.skip()) {
        const double n = fieldNumber(a, "APOS");
        if (a.deleted() || isOld(w, static_cast<std::uint32_t>(a.recno())) || n < w.startApos) continue;
        if (next == 0 || n < next) next = n;
        if (ordered) break;
    }
    return next;
}

// Whether the numbers may be handed out: within six digits, and past the next line
// only when the user says so (existing lines keep their numbers).
bool numbersAccepted(dbf::WorkArea& a, const TextBlockWrite& w, double step) {
    const double last = w.startApos + step * (static_cast<double>(w.rows.size()) - 1);
    if (w.startApos < 1 || last > kMaxLineNumber) {
        nbox(1, g<DialogState>().wnr, 2,
             {"Die Zeilennummern der Textzeilen liegen nicht zwischen 1 und 999999.",
              "Die Textzeilen bleiben unverändert."});
        return false;
    }
    const double next = nextLineNumber(a, w);
    if (next == 0 || last < next) return true;
    std::string antwort = "N";
    ui::GetList q;
    q.text(1, 60, g<DialogState>().wnr);
    q.text(3, 5, "Die Textzeilen reichen bis Zeile " + std::to_string(static_cast<long>(last)) + ",");
    q.text(4.5, 5, "die folgende Zeile hat die Nummer " + std::to_string(static_cast<long>(next)) + ".");
    q.text(6, 5, "Trotzdem schreiben J/N");
    q.get(6, 33, ui::anchor(antwort, "antwort"), "!").withValid(oneOf(antwort, "JN"));
    frameButtons(q);
    return ReadGui(q, "Textzeilen") && !g<DialogState>().esca && antwort == "J";
}

void fill(dbf::WorkArea& a, const TextBlockWrite& w, const NewLines& n, const TextRow& r, double apos) {
    a.fieldPut("APOS", xb::Value(apos, 0));
    // The order lines sort by the number as text within their order.
    if (a.hasField("APOSSTR")) a.fieldPut("APOSSTR", xb::Value(xb::str(apos, 6, 0)));
    a.fieldPut("ARTSCH", xb::Value(std::string(w.keyword)));
    a.fieldPut("ARTTEXT1", xb::Value(r.text1));
    a.fieldPut("ARTTEXT2", xb::Value(r.text2));
    if (n.teil && a.hasField("TEIL")) a.fieldPut("TEIL", xb::Value(*n.teil));
    if (a.hasField("BESTNR")) {
        // An order's text line: the order it belongs to; the order lines have GA too.
        a.fieldPut("BESTNR", xb::Value(w.bestnr));
        if (a.hasField("BESTDAT")) a.fieldPut("BESTDAT", xb::Value(g<Session>().arbdatum));
    } else if (a.hasField("GA")) {
        a.fieldPut("GA", xb::Value(n.ga));
    }
}

// Deletes the records; on a shared table each under its own lock.
void deleteRecords(dbf::WorkArea& a, const std::vector<std::uint32_t>& recs) {
    for (std::uint32_t rec : recs) {
        a.goTo(rec);
        if (a.eof() || !a.lockRecord()) continue;
        a.deleteRecord();
        a.unlock();
    }
}

}  // namespace

bool writeTextBlock(dbf::WorkArea& a, const TextBlockWrite& w, const NewLines& n) {
    bool done = w.rows.empty() || numbersAccepted(a, w, n.step);
    if (done) {
        {
            // The new lines and the removal of the old ones as one change: another
            // workstation sees the old block or the new one, and the disk is waited for once.
            const dbf::TableChange change(a);
            std::vector<std::uint32_t> written;
            double apos = w.startApos;
            for (const TextRow& r : w.rows) {
                if (!addrec()) {
                    done = false;
                    break;
                }
                written.push_back(a.recno());
                fill(a, w, n, r, apos);
                a.unlock();
                apos += n.step;
            }
            deleteRecords(a, done ? w.oldRecords : written);
        }
        if (!done)
            nbox(1, g<DialogState>().wnr, 2,
                 {"Eine Textzeile konnte nicht angefügt werden.", "Die bisherigen Textzeilen bleiben unverändert."});
    }
    if (w.returnRecord != 0) a.goTo(w.returnRecord);
    return done;
}

}  // namespace veq
