/*
 * Puts the standard frame, buttons, closing text and entry rules into a dialog's item list. The
 * larger pieces are made of the smaller ones, down to single texts and buttons. Sizes, fonts and
 * colours are read from the shared workstation when a piece is added, so they must be set before.
 * The rules hold references to the entries they judge and read them anew at each check.
 */
#include "common/dialogkit.h"

#include "ui/read.h"

#include "data/readgui.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "xb/text.h"

namespace veq {

ui::Item& windowFrame(ui::GetList& gl) {
    const Workstation& w = g<Workstation>();
    return gl.frame(0, 0, w.wcol * w.wx + w.wx1, w.wrow * w.wy + w.wy1);
}

namespace {
const std::string blanks(6, ' ');
}

void frameLines(ui::GetList& gl, const std::string& t1, const std::string& t2, const std::string& t3,
                double firstRow) {
    const Workstation& w = g<Workstation>();
    double row = firstRow;
    for (const std::string* t : {&t1, &t2, &t3})
        gl.text(row++, 5, *t + blanks).withFont(w.textfont1).withColours(w.color1, w.color2);
}

void frameLines(ui::GetList& gl) {
    const Workstation& w = g<Workstation>();
    frameLines(gl, w.w_rahmtext1, w.w_rahmtext2, w.w_rahmtext3, 2);
}

void helpIdText(ui::GetList& gl) {
    const Workstation& w = g<Workstation>();
    gl.text(w.frow, w.fcol, g<DialogState>().wnr + blanks).withFont(w.textfont1);
}

void standardFrame(ui::GetList& gl, const std::string& t1, const std::string& t2, const std::string& t3,
                   double firstRow) {
    const Workstation& w = g<Workstation>();
    windowFrame(gl).withId("oStatic1").withColours(w.color1, w.color2);
    frameLines(gl, t1, t2, t3, firstRow);
    helpIdText(gl);
}

void frameTop(ui::GetList& gl) {
    const Workstation& w = g<Workstation>();
    standardFrame(gl, w.w_rahmtext1, w.w_rahmtext2, w.w_rahmtext3, 2);
}

void okCancelButtons(ui::GetList& gl, double row, double col) {
    const Workstation& w = g<Workstation>();
    gl.button(row, col, "OK", ui::ends(ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    gl.button(row, col + w.button1 + 3, "Abbruch", ui::ends(ui::Cancelled), w.button1, 1).withFont(w.textfont1);
}

void standardButtons(ui::GetList& gl) {
    const Workstation& w = g<Workstation>();
    okCancelButtons(gl, w.wrow - 1 - w.vv);
}

void closingText(ui::GetList& gl) {
    Workstation& w = g<Workstation>();
    // Changes the shared `fa`, which code after this call can see. With wrow 20 and fa1 3 the text
    // stands in row 22.
    w.fa = w.fa1 - 1;
    gl.text(w.wrow + w.fa, 0, "");
}

void frameButtons(ui::GetList& gl) {
    standardButtons(gl);
    closingText(gl);
}

ui::Rule oneOf(const std::string& var, std::string allowed, bool blankOk) {
    // `var` must outlive the rule; `allowed` is copied, so a temporary will do.
    return [&var, allowed, blankOk] {
        const std::string t = xb::alltrim(var);
        if (t.empty()) return blankOk;
        // The length test is needed because find looks for the whole text: the entry "JN" would be
        // found in "JN".
        return xb::len(t) == 1 && allowed.find(t) != std::string::npos;
    };
}

ui::Rule startsWithOneOf(const std::string& var, std::string allowed) {
    // What follows the first character is not looked at: "Jx" passes for "JN", a small "j" does
    // not.
    return [&var, allowed] { return !var.empty() && var != " " && allowed.find(var.substr(0, 1)) != std::string::npos; };
}

ui::Rule within(const double& var, double lo, double hi) {
    return [&var, lo, hi] { return var >= lo && var <= hi; };
}

void refreshRunning() {
    if (ui::Dialog* d = ui::runningDialog()) d->refresh();
}

bool askAgain(std::string& answer, const std::string& question, double row, double col, const std::string& title,
              const std::string& name) {
    ui::GetList q;
    q.text(1, 60, g<DialogState>().wnr);
    q.text(3, 5, xb::padr(question, 23));
    // The rule and the field share the caller's `answer`, so the check sees what was typed. The
    // result tells only that the question was confirmed; whether it was J or N is read from
    // `answer`.
    q.get(row, col, ui::anchor(answer, name), "!").withValid(startsWithOneOf(answer, "JN"));
    return ReadGui(q, title);
}

}  // namespace veq
