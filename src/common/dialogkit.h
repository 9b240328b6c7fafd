#pragma once
// The one kit for the frame of a dialog window: the frame over the window with its frame
// lines and help id, the standard buttons OK and Abbruch, the closing text below them,
// the rules of the one-letter and number entries, and the J/N question after an entry.
// Every dialog builds its frame from these pieces.
#include <string>

#include "ui/getlist.h"

namespace veq {

// The frame over the whole window (the workstation's frame size, scale and shift); the
// caller gives it its id and colours.
ui::Item& windowFrame(ui::GetList& gl);

// The three frame lines from row `firstRow`, in the frame font and colours.
void frameLines(ui::GetList& gl, const std::string& t1, const std::string& t2, const std::string& t3,
                double firstRow);
// The current frame lines w_rahmtext1..3 from row 2.
void frameLines(ui::GetList& gl);
// The help id of the window at its place.
void helpIdText(ui::GetList& gl);

// The standard frame: the window frame "oStatic1" in the frame colours, three frame lines
// from row `firstRow` and the help id.
void standardFrame(ui::GetList& gl, const std::string& t1, const std::string& t2, const std::string& t3,
                   double firstRow);
// The standard frame with the current frame lines w_rahmtext1..3 from row 2.
void frameTop(ui::GetList& gl);

// OK (ends confirmed) at column `col` of `row` and Abbruch (ends cancelled) beside it.
void okCancelButtons(ui::GetList& gl, double row, double col = 0);
// OK and Abbruch on the standard button row, at the bottom of the window.
void standardButtons(ui::GetList& gl);
// The empty text that closes a dialog, on the bottom row `fa` below the window's rows.
void closingText(ui::GetList& gl);
// The standard buttons and the closing text.
void frameButtons(ui::GetList& gl);

// The whole entry, trimmed, is one of the letters of `allowed` (a J/N entry is
// oneOf(var, "JN")); a blank entry only when `blankOk`.
ui::Rule oneOf(const std::string& var, std::string allowed, bool blankOk = false);
// The first character of the entry is one of the letters of `allowed`; never blank.
ui::Rule startsWithOneOf(const std::string& var, std::string allowed);
// A number within [lo, hi].
ui::Rule within(const double& var, double lo, double hi);

// Redisplays every field of the running dialog from its variable: a field's rule that
// changed other variables (a picker's choice) calls it. Nothing outside a dialog.
void refreshRunning();

// The J/N question after each entry ("Noch eine Eingabe J/N"): the help id, the question
// at row 3 and its field `answer` (bound as `name`) at (row, col). Answers whether it
// was confirmed.
bool askAgain(std::string& answer, const std::string& question, double row, double col, const std::string& title,
              const std::string& name = "antwort");

}  // namespace veq
