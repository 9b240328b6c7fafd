// The deletion of debtor accounts: the account named by number or picked, a J/N
// confirmation that starts at "N" in every pass, a second question when customers
// still carry the account, and the question for another deletion.
#include "finance/debtoraccounts.h"

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "finance/debkr.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

const std::string kDeleteAccountsTitle = "Debitorenkontenlöschung   ";

bool deletionDialog(DebtorAccountFields& f, std::string& antwort2) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Debitorenkonto");
    gl.get(10 + w.hz, 50, ui::anchor(f.kontodf, "kontodf"), "!!!!!").withValid([&f] {
        debsuche2(f);
        refreshRunning();
        return true;
    });
    // The description beside the number, redisplayed with the fields after each lookup.
    gl.get(10 + w.hz, 60, ui::anchor(f.ktobezdf, "ktobezdf")).withReadOnly().withFont(w.textfont1);
    gl.text(11.5, 5, "Soll das Konto gelöscht werden J/N");
    gl.get(11.5 + w.hz, 50, ui::anchor(antwort2, "antwort2"), "!").withValid(oneOf(antwort2, "JN"));
    frameButtons(gl);
    return ReadGui(gl, ds.titelzeile) && !ds.esca;
}

// Customers who still carry the account are told and asked once more, "N" proposed.
bool stillWanted(const std::string& konto) {
    const long carriers = customersWithAccount(konto);
    if (carriers == 0) return true;
    DialogState& ds = g<DialogState>();
    nbox(g<Messages>().wz, ds.wnr, 1,
         {"Das Konto " + xb::rtrim(konto) + " ist noch " + std::to_string(carriers) +
          " Kunden zugeordnet"});
    std::string answer = "N";
    return askAgain(answer, "Trotzdem löschen J/N", 3, 30, ds.titelzeile) && !ds.esca && answer == "J";
}

void deleteAccount(const std::string& konto) {
    dbf::WorkArea& a = dbf::workspace().select(area::DEBKR);
    if (!seekAccount(konto) || !reclock()) return;
    a.deleteRecord();
    a.unlock();
}

}  // namespace

long customersWithAccount(const std::string& konto) {
    const KeepSelected keep;
    dbf::WorkArea& pers = dbf::workspace().area(area::PERSDAT);
    if (!pers.used() || !pers.hasField("DEBKTO")) return 0;
    const std::uint32_t at = static_cast<std::uint32_t>(pers.recno());
    const std::string wanted = xb::padr(konto, 5);
    long n = 0;
    for (pers.goTop(); !pers.eof(); pers.skip(1))
        if (pers.fieldGet("DEBKTO").text() == wanted) ++n;
    pers.goTo(at);
    return n;
}

void debdel() {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    w.w_rahmtext1 = "Löschung von Debitorenkonten";
    w.w_rahmtext2 = "  ";
    const KeepSelected keep;
    if (!openDebkr()) return;
    std::string antwort = "J";
    while (antwort == "J") {
        ds.esca = false;
        ds.wnr = "H0780";
        ds.titelzeile = kDeleteAccountsTitle;
        DebtorAccountFields f;
        f.ktobezdf = "---" + std::string(40, ' ');
        std::string antwort2 = "N";  // a deletion is confirmed anew in every pass
        if (!deletionDialog(f, antwort2)) {
            ds.esca = true;
            return;
        }
        const std::string konto = xb::padr(f.kontodf, 5);
        if (antwort2 == "J" && !xb::alltrim(konto).empty() && stillWanted(konto)) deleteAccount(konto);
        ds.esca = false;
        ds.wnr = "H0780";
        if (!askAgain(antwort, "Noch eine Löschung J/N", 3, 30, ds.titelzeile) || ds.esca) {
            ds.esca = true;
            return;
        }
    }
    dbf::workspace().area(area::DEBKR).close();
}

}  // namespace veq
