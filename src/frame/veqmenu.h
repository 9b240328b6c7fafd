#pragma once
// The program: its start in a fixed order, the event loop, the start page, the start
// password, the hot keys, and the program end.
#include <string>
#include <string_view>

#include "frame/menuframe.h"

namespace veq {

// Starts the program with the firm switch (empty: "KEINE") on `shell` and serves its
// event loop until the program ends. Answers the exit code.
int MAIN(std::string_view kundenfirma, Shell& shell);

// The application-start hook: does nothing.
void appsys();
// The menu item "~Beenden": resolution back, start counter lowered, every table
// committed and closed, the event loop ended.
void ende();
// The orderly abort: the message of `anw` and `zeile`, then the end (throws ProgramEnd).
[[noreturn]] void quitte(std::string_view anw, double zeile);
// One attempt at the start password; sets `passwok`, ends the program on Esc or
// after the third wrong entry.
void pw();
// The start page with the free space and the processing date; Esc ends the program.
void startseite();

// The main window's title.
std::string mainTitle();

// The hot keys: inside dialogs (`inDialog`) and on the main window. Runs the action of
// the key and answers true, false when the key has none there.
bool hotKey(int code, bool inDialog);

// How the program ended.
enum class EndPath { None, Menu, Abort };
EndPath endPath();

}  // namespace veq
