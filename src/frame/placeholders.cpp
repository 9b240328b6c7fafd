#include "frame/placeholders.h"

#include <cstdint>

#include "common/drives.h"
#include "common/nbox.h"
#include "editor/keys.h"
#include "frame/globals.h"
#include "os/filetools.h"
#include "xb/text.h"

namespace veq {

namespace {
void measure(DriveRequest& r) {
    const std::string letter = xb::upper(xb::left(xb::alltrim(r.lwziel), 1));
    r.dlnr = letter.empty() ? 0 : static_cast<double>(static_cast<unsigned char>(letter[0]) - 64);
    const std::int64_t bytes = letter.empty() ? -1 : os::freeSpace(letter);
    r.frei = bytes < 0 ? 0 : static_cast<double>(bytes);
}
}  // namespace

void dummi(DriveRequest& r) {
    Globals& G = g();
    measure(r);
    if (G.peer) return;
    while (!isdrive(r.lwziel)) {
        G.wnr = "H9110    ";
        G.msg1 = r.textzeile;
        G.msg2 = "und anschließend Taste drücken" + std::string(6, ' ');
        bool ok = true;
        nbox(G.wz, G.wnr, 2, {G.msg1, G.msg2}, &ok);
        measure(r);
        if (!ok) {
            G.esca = true;
            return;
        }
    }
}

void disktest() {}

void schnitt() { baustelle(); }

bool cbitmap(std::string& background) {
    const std::string file = "d:\\veq\\hintergrund.jpg";
    if (os::isFile(file)) background = file;
    return true;
}

}  // namespace veq
