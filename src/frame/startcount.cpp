#include "frame/startcount.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "frame/veqmenu.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/network.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr int kSlots = 64;
int slotFd = -1;
int slotNo = -1;

std::string lockFile() { return os::native(xb::alltrim(g<Folders>().localpfad) + "VEQRUN.LCK"); }

bool setLock(int fd, int slot, short type, int cmd, struct flock* out = nullptr) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = slot;
    fl.l_len = 1;
    const bool ok = ::fcntl(fd, cmd, &fl) == 0;
    if (out) *out = fl;
    return ok;
}

void takeSlot() {
    if (slotFd >= 0) return;
    const int fd = ::open(lockFile().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    for (int s = 0; s < kSlots; ++s) {
        if (setLock(fd, s, F_WRLCK, F_OFD_SETLK)) {
            slotFd = fd;
            slotNo = s;
            return;
        }
    }
    ::close(fd);
}

bool userTable() { return os::isFile(xb::alltrim(g<Folders>().localpfad) + "user.dbf"); }

// USER opened shared in area 80; false when it cannot be.
bool openUser() {
    dbf::workspace().select(area::USER);
    return netopen("USER", "S", 0, g<Network>().netdf, g<Folders>().localpfad);
}

bool question(double counter) {
    g<DialogState>().titelzeile = "Mehrfachaufruf des Programms    ";
    g<FrameState>().userantwort = "N";
    ui::GetList gl;
    gl.text(10, 5, "Das Programm wurde bereits " + xb::alltrim(xb::str(counter, 10, 0)) + " Mal aufgerufen - ");
    gl.text(12, 5, "Soll es nochmals aufgerufen werden ?     ");
    gl.get(12 + g<Workstation>().hz, 44, ui::anchor(g<FrameState>().userantwort, "userantwort"), "!")
        .withValid([] { return g<FrameState>().userantwort == "J" || g<FrameState>().userantwort == "N"; });
    const bool confirmed = ReadGui(gl, g<DialogState>().titelzeile);
    return confirmed && !g<DialogState>().esca && g<FrameState>().userantwort == "J";
}

}  // namespace

int otherStarts() {
    const int fd = ::open(lockFile().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    int n = 0;
    for (int s = 0; s < kSlots; ++s) {
        if (s == slotNo) continue;
        struct flock fl {};
        if (setLock(fd, s, F_WRLCK, F_OFD_GETLK, &fl) && fl.l_type != F_UNLCK) ++n;
    }
    ::close(fd);
    return n;
}

void releaseStartSlot() {
    if (slotFd >= 0) ::close(slotFd);
    slotFd = -1;
    slotNo = -1;
}

bool mehrfachstart() {
    if (!userTable()) return true;
    takeSlot();
    if (!openUser()) return false;
    dbf::WorkArea& user = dbf::workspace().area(area::USER);
    user.goTop();
    g<FrameState>().xdoppel = fieldex("XFACH") && xb::upper(xb::alltrim(user.fieldGet("XFACH").text())) == "J";
    if (user.eof() || !reclock()) {
        zuneu(area::USER);
        return true;
    }
    const int others = otherStarts();
    if (g<FrameState>().xdoppel && others >= 1 && !question(others)) {
        // This start goes; the starts that run stay counted.
        user.fieldPut("USER", xb::Value(others));
        zuneu(area::USER);
        releaseStartSlot();
        quitte("veqmenu", 117);
    }
    user.fieldPut("USER", xb::Value(others + 1));
    zuneu(area::USER);
    return true;
}

void startzaehlerSenken() {
    releaseStartSlot();
    if (!userTable()) return;
    if (!openUser()) return;
    dbf::WorkArea& user = dbf::workspace().area(area::USER);
    user.goTop();
    if (!user.eof() && reclock()) user.fieldPut("USER", xb::Value(otherStarts()));
    zuneu(area::USER);
}

}  // namespace veq
