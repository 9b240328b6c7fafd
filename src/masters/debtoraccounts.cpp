#include "masters/debtoraccounts.h"

#include "masters/masterkit.h"
#include "masters/sharedtable.h"

#include "common/dialogkit.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr std::size_t kNameWidth = 40;
const std::string kCollective = " - Diverse";

// The debtor accounts in work area 139, opened there when missing; nullptr without the
// file, or when it cannot be opened.
dbf::WorkArea* debtorAccounts(const char* abort) {
    return sharedTable(area::DEBKR, "DEBKR", g<Folders>().faktpfad, {"DEBKR", "DEBKRN"}, abort);
}

// The customer record being edited, when its table keeps debtor accounts.
dbf::WorkArea* customerWithAccount() {
    dbf::WorkArea& pers = dbf::workspace().area(area::PERSDAT);
    return pers.used() && pers.hasField("DEBKTO") ? &pers : nullptr;
}

bool accountFound(dbf::WorkArea& accounts, const std::string& konto) {
    accounts.setOrder(1);
    return accounts.seek(xb::Value(konto)) && xb::rtrim(accounts.fieldGet("KONTO").text()) == xb::rtrim(konto);
}

bool accountNamed(std::string& ktobezdf) {
    DialogState& ds = g<DialogState>();
    Messages& m = g<Messages>();
    m.msg1 = "Debitorenkonto noch nicht vorhanden und wird angelegt    ";
    ui::GetList list;
    list.text(1, 60, ds.wnr + "\u00A0\u00A0");
    list.text(2.5, 60, m.msg1);
    list.text(4, 60, "Kontenbezeichnung    \u00A0\u00A0");
    list.get(5.5 + g<Workstation>().hz, 60, ui::anchor(ktobezdf, "ktobezdf"), "!" + std::string(kNameWidth - 1, 'X'));
    return ReadGui(list, ds.titelzeile) && !ds.esca;
}

}  // namespace

std::string debtorGroup(const std::string& kurzname) {
    const std::string typed = xb::upper(kurzname);
    const std::string trimmed = xb::alltrim(kurzname);
    if (typed.rfind("SCH", 0) == 0) return trimmed.substr(0, 3);
    if (typed.rfind("ST", 0) == 0) return trimmed.substr(0, 2);
    return trimmed.substr(0, 1);
}

bool debkrsuche(std::string& ktobezdf) {
    if (g<FirmSettings>().debkrex != "J") return true;
    dbf::WorkArea* pers = customerWithAccount();
    if (!pers) return true;
    dbf::WorkArea* accounts = debtorAccounts("A");
    if (!accounts) return true;
    const std::string persnr = pers->fieldGet("PERSNR").text();
    if (accountFound(*accounts, persnr) && !xb::blank(accounts->fieldGet("KONTO").text())) {
        ktobezdf = accounts->fieldGet("KTOBEZ").text();
        return true;
    }
    accounts->setOrder(2);
    const bool collective =
        accounts->seek(xb::Value(debtorGroup(pers->fieldGet("KURZNAME").text()) + kCollective));
    if (collective && xb::blank(pers->fieldGet("DEBKTO").text())) {
        ktobezdf = accounts->fieldGet("KTOBEZ").text();
        pers->fieldPut("DEBKTO", accounts->fieldGet("KONTO"));
    }
    accounts->setOrder(1);
    return true;
}

bool debkonto1(std::string& ktobezdf) {
    dbf::WorkArea* pers = customerWithAccount();
    dbf::WorkArea* accounts = pers ? debtorAccounts("H") : nullptr;
    if (accounts) {
        const std::string konto = pers->fieldGet("DEBKTO").text();
        if (!xb::blank(konto) && !accountFound(*accounts, konto)) {
            ktobezdf = xb::padr(pers->fieldGet("KURZNAME").text(), kNameWidth);
            if (accountNamed(ktobezdf)) {
                dbf::workspace().select(area::DEBKR);
                if (fillock()) {
                    if (!accountFound(*accounts, konto) && accounts->appendBlank()) {
                        accounts->fieldPut("KONTO", xb::Value(konto));
                        accounts->fieldPut("KTOBEZ", xb::Value(ktobezdf));
                    }
                    accounts->unlock();
                }
            }
        }
    }
    dbf::workspace().select(area::PERSDAT);
    return true;
}

}  // namespace veq
