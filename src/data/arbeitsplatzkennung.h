#pragma once
// This workstation's id. Workstations are known to each other by it wherever one must
// tell its own leavings from another's (a hand-over's work files lie on the drives of
// the workstation that wrote them): a computer name repeats where a disk image was
// cloned, the id does not. It is drawn from the system's random source once, at the
// installation or at the first need of an older workstation, and kept in the
// workstation's own folder (`localpfad`, the folder of its path table) as ARBPLATZ.ID.
#include <string>

namespace veq {

// The id of this workstation (32 hexadecimal digits), made where its folder holds none
// or a damaged one. Throws os::Error when it can be neither read nor made.
std::string arbeitsplatzKennung();

}  // namespace veq
