#pragma once
// Pieces shared by the firm settings dialogs: the record lock of a settings table, the
// start of their frame and the number of a field.
#include <string>
#include <string_view>

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/network.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq::fiko {

// Locks the current record of `areaNo` with the retries and the question of reclock;
// a refusal answers false and never ends the program.
inline bool lockRecordOf(int areaNo) {
    dbf::WorkArea& a = dbf::workspace().select(areaNo);
    if (!a.used() || a.eof()) return false;
    const std::string keep = g<Network>().abbart;
    g<Network>().abbart = "H";
    const bool ok = reclock();
    g<Network>().abbart = keep;
    return ok;
}

// The frame over the window, a fresh answer.
inline void frameStart(ui::GetList& gl) {
    g<StartUp>().ovar = "ostatic1";
    frameTop(gl);
    g<DialogState>().esca = false;
}


}  // namespace veq::fiko
