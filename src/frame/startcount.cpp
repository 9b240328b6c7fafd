#include "frame/startcount.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "common/workareas.h"
#include "data/areas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "frame/globals.h"
#include "frame/veqmenu.h"
#include "os/filetools.h"
#include "os/path.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr int kSlots = 64;
int slotFd = -1;
int slotNo = -1;

std::string lockFile() { return os::native(xb::alltrim(g().localpfad) + "VEQRUN.LCK"); }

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

bool userTable() { return os::isFile(xb::alltrim(g().localpfad) + "user.dbf"); }

// USER opened shared in area 80; false when it cannot be.
bool openUser() {
    Globals& G = g();
    dbf::workspace().select(area::USER);
    return netopen("USER", "S", 0, G.netdf, G.localpfad);
}

bool question(double counter) {
    Globals& G = g();
    G.titelzeile = "Mehrfachaufruf des Programms    ";
    G.userantwort = "N";
    ui::GetList gl;
    gl.text(10, 5, "Das Programm wurde bereits " + xb::alltrim(xb::str(counter, 10, 0)) + " Mal aufgerufen - ");
    gl.text(12, 5, "Soll es nochmals aufgerufen werden ?     ");
    gl.get(12 + G.hz, 44, ui::anchor(G.userantwort, "userantwort"), "!")
        .withValid([&G] { return G.userantwort == "J" || G.userantwort == "N"; });
    const bool confirmed = ReadGui(gl, G.titelzeile);
    return confirmed && !G.esca && G.userantwort == "J";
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
    Globals& G = g();
    if (!userTable()) return true;
    takeSlot();
    if (!openUser()) return false;
    dbf::WorkArea& user = dbf::workspace().area(area::USER);
    user.goTop();
    G.xdoppel = fieldex("XFACH") && xb::upper(xb::alltrim(user.fieldGet("XFACH").text())) == "J";
    if (user.eof() || !reclock()) {
        zuneu(area::USER);
        return true;
    }
    const int others = otherStarts();
    if (G.xdoppel && others >= 1 && !question(others)) {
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
