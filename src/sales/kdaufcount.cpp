/*
 * Advances an alphanumeric order number held in a settings record and hands the stored result to
 * the service order. The counting works on text alone; the drawing around it opens the table if
 * needed, locks the record, reads it afresh, writes and commits. That order keeps two workstations
 * from drawing the same number. `kdaufnr` is assigned only after the commit, so each earlier
 * return leaves it as it was.
 */
#include "sales/kdaufcount.h"

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/serviceorder.h"
#include "xb/text.h"

namespace veq {

namespace {

// Compared directly, since std::isdigit must not be given a negative char such as an umlaut byte
// can be.
bool ziffer(char c) { return c >= '0' && c <= '9'; }

void meldeZaehler(const std::string& zeile1, const std::string& zeile2) {
    g<DialogState>().wnr = "H2945";
    nbox(g<Messages>().wz, "H2945", 2, {zeile1, zeile2});
}

}  // namespace

// Characters after the last run of digits stay in place: 12A becomes 13A.
std::optional<std::string> naechsteKdNummer(std::string_view nummer, std::size_t breite) {
    std::string n = xb::alltrim(nummer);
    std::size_t ende = n.size();
    while (ende > 0 && !ziffer(n[ende - 1])) --ende;
    if (ende == 0) {
        n += "1";
    } else {
        // Carries from the right: A0199 turns both nines to 0 and the 1 to 2, giving A0200.
        std::size_t stelle = ende;
        for (;;) {
            char& c = n[stelle - 1];
            if (c != '9') {
                ++c;
                break;
            }
            c = '0';
            --stelle;
            // The carry stops at the start of the text or at a character that is no digit, so
            // KD-99 becomes KD-100 and the prefix stays whole.
            if (stelle == 0 || !ziffer(n[stelle - 1])) {
                n.insert(stelle, "1");  // 99 → 100: the run grows by one digit
                break;
            }
        }
    }
    // Tested after counting, because only a run of nines or an appended 1 lengthens the number:
    // 999 in three places gives none, in four places 1000.
    if (xb::len(n) > breite) return std::nullopt;
    return n;
}

bool kdaufcount() {
    ServiceOrder& so = g<ServiceOrder>();
    if (xb::alltrim(so.kn) != "J") return true;
    const Folders& f = g<Folders>();
    OpenedTables opened;
    dbf::WorkArea& a = dbf::workspace().select(area::KDFIKO2);
    if (!a.used()) {
        // A service program without its settings table: told here, not an end of the program.
        if (!os::isFile(f.stpfad + "kdfiko2.dbf")) {
            meldeZaehler("Die Kundendienst-Einstellungen (kdfiko2) sind nicht vorhanden",
                         "Es wurde keine Auftragsnummer vergeben");
            return true;
        }
        // Only a table opened here is registered for closing; one that was already open stays open
        // for its user.
        opened.add(area::KDFIKO2);
        if (!netopen("kdfiko2", "S", 0, static_cast<int>(g<Network>().netdf), f.stpfad) || !a.used()) return true;
    }
    if (!a.hasField("KDAUFTRAG") || a.recCount() == 0) {
        meldeZaehler("Die Kundendienst-Einstellungen (kdfiko2) haben keinen Auftragszähler",
                     "Es wurde keine Auftragsnummer vergeben");
        return true;
    }
    a.goTop();
    const LockGivesUp givesUp;
    // Declared after `opened`, so it is destroyed first: the lock ends before the table is closed.
    const RecordLock lock;
    if (!lock.held()) {
        g<DialogState>().esca = true;
        return true;
    }
    // The number as stored now: another workstation may have drawn one since it was read.
    a.goTo(static_cast<std::uint32_t>(a.recno()));
    const std::string gespeichert = fieldText(a, "KDAUFTRAG");
    // The width is that of the text as read, with its blanks, while the counting itself trims
    // them.
    const std::optional<std::string> neu = naechsteKdNummer(gespeichert, xb::len(gespeichert));
    if (!neu) {
        meldeZaehler("Die Kundendienst-Auftragsnummer " + xb::alltrim(gespeichert) + " kann nicht weitergezählt werden",
                     "Die nächste Nummer hätte mehr als " + std::to_string(xb::len(gespeichert)) + " Stellen");
        return true;
    }
    a.fieldPut("KDAUFTRAG", xb::Value(*neu));
    // Written out while the lock is still held, so the next workstation to lock the record reads
    // the new number.
    a.commit();
    so.kdaufnr = fieldText(a, "KDAUFTRAG");
    return true;
}

}  // namespace veq
