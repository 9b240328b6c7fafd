#pragma once
// Pieces shared by the firm settings dialogs: the rules of their entries, the record
// lock of a settings table and the end of their frame.
#include <string>
#include <string_view>

#include "common/standardframe.h"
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

// A rule that admits one of the characters of `allowed` (the first character of the
// entry counts); a blank entry only when `blankOk`.
inline ui::Rule oneOf(const std::string& var, std::string allowed, bool blankOk = false) {
    return [&var, allowed, blankOk] {
        const std::string t = xb::alltrim(var);
        if (t.empty()) return blankOk;
        return xb::len(t) == 1 && allowed.find(t) != std::string::npos;
    };
}

// A rule that admits a number within [lo, hi].
inline ui::Rule within(const double& var, double lo, double hi) {
    return [&var, lo, hi] { return var >= lo && var <= hi; };
}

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

// The buttons and the spacer below them, and the frame over the window.
inline void frameEnd(ui::GetList& gl) {
    standardButtons(gl);
    g<Workstation>().fa = g<Workstation>().fa1 - 1;
    gl.text(g<Workstation>().wrow + g<Workstation>().fa, 0, "");
}

inline void frameStart(ui::GetList& gl) {
    g<StartUp>().ovar = "ostatic1";
    standardFrame(gl, g<Workstation>().w_rahmtext1, g<Workstation>().w_rahmtext2, g<Workstation>().w_rahmtext3, 2);
    g<DialogState>().esca = false;
}

inline double number(dbf::WorkArea& a, std::string_view field) { return a.fieldGet(field).number(); }

}  // namespace veq::fiko
