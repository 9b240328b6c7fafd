#include "frame/frameactions.h"

#include "common/screenline.h"
#include "frame/adrfiko.h"
#include "frame/auswahl.h"
#include "frame/disable.h"
#include "frame/fikoerf.h"
#include "frame/fikosch.h"
#include "frame/hfarbsele.h"
#include "frame/info.h"
#include "frame/maskerf.h"
#include "frame/menuframe.h"
#include "frame/passwerf.h"
#include "frame/pfaderf.h"
#include "frame/programm.h"
#include "common/savedvars.h"
#include "frame/smallactions.h"
#include "frame/umenues.h"
#include "masters/customerfolder.h"

namespace veq {

// The frame's settings dialogs, the program list and its small actions.
void registerFrameActions(ActionTable& table) {
    // The older functions' screen output shows on the status line.
    statusWriter() = [](const std::string& text) { mainWindow().setStatus(text); };
    // The customer entry restores the customers' folder scheme from its settings file.
    folderSchemeReader() = [](const std::string& file) {
        return restoreVariables(file, [](std::string_view name) { return name.starts_with("kfeld"); }).read;
    };
    folderSchemeWriter() = [](const std::string& file) { return saveVariables(file, "kfeld"); };
    registerAction(table, "keyaltf12a", [] { keyaltf12a(); });
    registerAction(table, "dummy", [] { dummy(); });
    registerAction(table, "fikoerf", [] { fikoerf(); });
    registerAction(table, "adrfiko", [] { adrfiko(); });
    registerAction(table, "fikosch", [] { fikosch(); });
    registerAction(table, "hfarbsele", [] { hfarbsele(); });
    registerAction(table, "info", [] { info(); });
    registerAction(table, "maskerf", [] { maskerf(); });
    registerAction(table, "passwerf", [] { passwerf(); });
    registerAction(table, "pfaderf", [] { pfaderf(); });
    registerAction(table, "progedit", [] { progedit(); });
    registerAction(table, "dummyproc", [] { dummyproc(); });
    registerAction(table, "proginfo", [] { proginfo(); });
    registerAction(table, "veqinfo", [] { veqinfo(); });
    registerAction(table, "frei", [] { frei(); });
    registerAction(table, "wreorg", [] { wreorg(); }, {"reorg(.T.)"});
    registerDispatchers(table);
}

}  // namespace veq
