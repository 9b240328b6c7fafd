#pragma once
// Document numbers and the folders of the document kinds, and the small information
// messages of the main window.
#include <string>
#include <string_view>

namespace veq {

// The next document number: blanks around it and characters after its last digit
// dropped, the trailing run of digits raised by one at its width (wider only when the
// number needs it), the prefix kept. A number without digits gives "1".
std::string rnwandel(std::string_view rechnummer);

// The number a document of job `job` is proposed with: the one the job keeps for it,
// else `prefix` and the job number ("LV-10000"), so that no document goes out without.
std::string jobDocumentNumber(std::string_view kept, std::string_view prefix, double job);

// Sets `uverz` to the folder of the document kind "V", "A", "R", "L" or "G"; any other
// kind gives the program folder and clears the caller's `kop` (when given).
bool uvsuch(std::string_view uv, bool* kop = nullptr);

// "Hauptspeicher: <MB> MB" in the message window.
bool memzeige();
// The program version and its date in the message window.
bool verzeige();
// Whether the drive `lwziel` of a dialog may be used: true after Esc (which sets
// `esca`), false with two messages when the drive is missing.
bool lwtest(std::string_view lwziel);
// Once waited for a key; answers at once.
bool fortkey(int wartezeit = 0);

// Free main memory in megabytes (what the system could give this program now).
double freeMemoryMB();

}  // namespace veq
