#pragma once
// The drive prompt and the placeholder routines of the frame.
#include <string>

namespace veq {

// What the drive prompt reads and sets: the caller fills the drive and the request.
struct DriveRequest {
    std::string lwziel;     // target drive letter
    std::string textzeile;  // first line of the request ("Diskette in Laufwerk A einlegen")
    double dlnr = 0;        // drive number: "A" 1, "B" 2 …
    double frei = 0;        // free bytes of the drive
};

// Asks for the drive until it answers or the user presses Esc (then `esca` is true);
// with `peer` set the drive is not tested.
void dummi(DriveRequest& r);
// Does nothing.
void disktest();
// The signal of a function not available yet.
void schnitt();
// The background picture of a dialog when its file exists; answers true.
bool cbitmap(std::string& background);

}  // namespace veq
