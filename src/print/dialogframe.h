#pragma once
// The standard frame of the printer dialogs: the frame's standard layout with the
// current frame lines from row 2 above the fields; the OK and Abbruch buttons and the
// closing empty text below them.
#include <string>

#include "common/standardframe.h"
#include "data/readgui.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq::print {

inline void frameTop(ui::GetList& gl) {
    standardFrame(gl, g<Workstation>().w_rahmtext1, g<Workstation>().w_rahmtext2, g<Workstation>().w_rahmtext3, 2);
}

// The empty text that closes a printer dialog, on the bottom row `fa` (a printout's
// offset) below the window's rows.
inline void closingText(ui::GetList& gl) {
    g<Workstation>().fa = g<Workstation>().fa1 - 1;
    gl.text(g<Workstation>().wrow + g<Workstation>().fa, 0, "");
}

inline void frameButtons(ui::GetList& gl) {
    standardButtons(gl);
    closingText(gl);
}

// A rule that admits only the letters of `allowed` (one of them, not blank).
inline ui::Rule oneOf(std::string& var, std::string allowed) {
    return [&var, allowed] { return !var.empty() && var != " " && allowed.find(var.substr(0, 1)) != std::string::npos; };
}

// The question after each entry of a printer dialog ("Noch eine Eingabe J/N"): the
// help id `wnr`, the question at row 3 and its J/N field `antwort` at (row, col).
// Answers whether it was confirmed.
inline bool askAgain(std::string& answer, const std::string& question, double row, double col,
                     const std::string& title) {
    ui::GetList q;
    q.text(1, 60, g<DialogState>().wnr);
    q.text(3, 5, xb::padr(question, 23));
    q.get(row, col, ui::anchor(answer, "antwort"), "!").withValid(oneOf(answer, "JN"));
    return ReadGui(q, title);
}

}  // namespace veq::print
