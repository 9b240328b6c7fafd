#include "frame/placeholders.h"

#include <cstdint>

#include "common/drives.h"
#include "common/keys.h"
#include "common/nbox.h"
#include "os/filetools.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/startup.h"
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
    measure(r);
    if (g<StartUp>().peer) return;
    while (!isdrive(r.lwziel)) {
        g<DialogState>().wnr = "H9110    ";
        g<Messages>().msg1 = r.textzeile;
        g<Messages>().msg2 = "und anschließend Taste drücken" + std::string(6, ' ');
        bool ok = true;
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2, {g<Messages>().msg1, g<Messages>().msg2}, &ok);
        measure(r);
        if (!ok) {
            g<DialogState>().esca = true;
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
