#pragma once
// The help documents of the help ids, shown by the PDF viewer of the program list, and
// the hand-over of web and mail addresses to the desktop.
#include <string>
#include <string_view>

namespace veq {

// The first, second and third help PDF that the help table names for the current help
// id `wnr`; "H9999.pdf" when the id has no record or the named file is missing.
bool helpme();
bool helpmectrl();
bool helpmealt();

// Starts the PDF viewer (program list entry "O5") on a file of the help folder.
bool pdfuebergabe(std::string_view p_wnr);

// Hands an address (web page, "mailto:") to the desktop's handler. Waits for it only
// without `lAsync`; `lBackground` (hide the window) has no meaning for the handler.
int DC_SpawnURL(std::string_view cUrl, bool lBackground = false, bool lAsync = true);

// Opens a new message in the desktop's mail program: a "mailto:" address with every
// part percent-encoded. `cAnd`, the separator of the old command line, is not needed.
void SendMailToDefault(std::string_view cTo, std::string_view cCC, std::string_view cSubject,
                       std::string_view cBody, std::string_view cAnd = ",");

// The program of a program list entry: blanks and one pair of enclosing double quotes
// removed.
std::string programPath(std::string_view progpfad);

}  // namespace veq
