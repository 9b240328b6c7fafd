#pragma once
// This workstation's id. Workstations are known to each other by it wherever one must
// tell its own leavings from another's (a hand-over's work files lie on the drives of
// the workstation that wrote them): a computer name repeats where a disk image was
// cloned, the id does not. It is drawn from the system's random source once, at the
// installation or at the first need of an older workstation, and kept in the
// workstation's own folder (`localpfad`, the folder of its path table) as ARBPLATZ.ID,
// made under the lock of ARBPLATZ.LCK beside it, so that programs meeting it missing or
// damaged at one moment end with one id.
#include <string>

namespace veq {

// The id of this workstation (32 hexadecimal digits), made where its folder holds none
// or a damaged one (a cut file, a link). Throws os::Error when it can be neither read
// nor made, and where anything but a file or a link stands at its name (a folder, a
// fifo: refused, never waited on).
std::string arbeitsplatzKennung();

}  // namespace veq
