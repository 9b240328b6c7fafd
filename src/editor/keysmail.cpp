/*
 * Collects recipient, copy and subject for a mail from the job's record and the address record,
 * then passes them to one of two mail functions chosen by cprogkenne. The job number comes from
 * the alias of the table that is current on entry, so that table decides which job is meant.
 */
#include "editor/keysmail.h"

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "editor/keysoffice.h"
#include "print/pkorval.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

std::string mailAddress(std::string_view stored) {
    // Only the character goes: what follows it is still the address.
    return xb::alltrim(xb::strtran(stored, xb::kHardBlank, ""));
}

bool mail() {
    dbf::Workspace& ws = dbf::workspace();
    const std::string vornr = ws.current().used() ? ws.current().alias() : std::string();
    // Alias and job number must be read before VORDAT is selected, because jobFromAlias looks at
    // the current area.
    const double job = jobFromAlias();
    dbf::WorkArea& vordat = ws.select(area::VORDAT);
    bool found = false;
    if (vordat.used()) {
        vordat.setOrder(1);
        found = recordOfNumber(vordat, kJobNumber, job);
    }
    // When the job is not found its fields read as empty, which makes the person number 0.
    auto jobField = [&](const char* name) { return found ? fieldText(vordat, name) : std::string(); };
    const std::string pmail = jobField("PMAIL");
    // PMAIL is passed over for BMAIL when its first 20 characters are blank.
    std::string copy = mailAddress(xb::alltrim(xb::left(pmail, 20)).empty() ? jobField("BMAIL") : pmail);
    const std::string projekt = jobField("PROJEKT");
    const double persnr = xb::val(jobField("PERSNR")).value;

    dbf::WorkArea& address = ws.select(addressArea());
    std::string to;
    if (address.used() && recordOfNumber(address, addressKind(), persnr)) to = mailAddress(fieldText(address, "ADR4"));
    // Without a customer or supplier address the copy address becomes the recipient and the copy
    // stays empty.
    if (to.empty()) std::swap(to, copy);
    if (to.empty()) {
        g<Messages>().msg1 = "Keine Email-Adresse erfasst";
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {g<Messages>().msg1});
        ws.select(static_cast<int>(g<DocumentContext>().vorselect));
        return true;
    }
    const std::string subject = "Auftrag " + vornr + " " + projekt;
    if (g<PrintOptions>().cprogkenne == "X")
        DC_SendMailToDefault(to, copy, subject, "");
    else
        SMail(to, copy, subject, "", "");
    return true;
}

}  // namespace veq
