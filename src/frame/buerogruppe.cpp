#include "frame/buerogruppe.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "common/nbox.h"
#include "common/ordnerhier.h"
#include "frame/geteilteordner.h"
#include "os/folderrights.h"
#include "os/officegroup.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "xb/text.h"

namespace veq {

namespace {

// The first shared folder everybody writes and nobody clears of another's files (1777,
// as /tmp) of a group this user is no member of: where the office's group is not told, a
// folder made there keeps its maker's own group (os::giveFolderRights). Empty where none
// is such; a folder this workstation does not reach is none (the start tells it).
std::string ordnerFuerAlle() {
    for (const std::string& geteilt : geteilteOrdner()) {
        const OrdnerHier hier = ordnerHier(geteilt);
        struct stat st {};
        if (!hier.pfad.empty() && ::stat(hier.pfad.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
            os::everybodyWritesSticky(st.st_mode) && !os::memberOfGroup(st.st_gid))
            return geteilt;
    }
    return {};
}

// Why the master data folder `stamm` tells no office's group: none entered, none to be
// looked at there, or one of a group this user is no member of.
std::string warumUnbekannt(const std::string& stamm, const OrdnerHier& hier) {
    if (stamm.empty()) return "kein Stammdatenordner ist eingetragen";
    if (!hier.warum.empty()) return "der Stammdatenordner " + stamm + " ist nicht zu erreichen (" + hier.warum + ")";
    struct stat st {};
    if (::stat(hier.pfad.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return "der Stammdatenordner " + stamm + " ist nicht zu finden oder nicht zu lesen";
    return "der Stammdatenordner " + stamm + " gehört keiner Gruppe dieses Benutzers";
}

}  // namespace

void bueroGruppeAmStart() {
    const std::string stamm = xb::alltrim(g<Folders>().stpfad);
    const OrdnerHier hier = stamm.empty() ? OrdnerHier{} : ordnerHier(stamm);
    if (!hier.pfad.empty() && os::takeOfficeGroupOf(hier.pfad)) return;
    const std::string fuerAlle = ordnerFuerAlle();
    if (fuerAlle.empty()) return;
    const std::string ordner = hier.pfad.empty() ? std::string("STAMM") : hier.pfad;
    nbox(g<Messages>().wz, g<DialogState>().wnr, 5,
         {"Die Gruppe des Büros ist nicht zu erkennen: " + warumUnbekannt(stamm, hier),
          "Im Ordner " + fuerAlle + " darf jeder Benutzer schreiben: ein Ordner, den das Programm dort anlegt,",
          "bekommt die eigene Gruppe seines Anlegers, und die Kollegen schreiben nicht hinein.",
          "Bitte dem Stammdatenordner die Gruppe des Büros und das Set-Group-Bit geben:",
          "chgrp GRUPPE " + ordner + " und chmod g+s " + ordner + " (GRUPPE: die Gruppe des Büros)"});
}

}  // namespace veq
