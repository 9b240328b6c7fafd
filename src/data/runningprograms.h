#pragma once
// The programs that run on an installation. Each start holds a slot of VEQLAUF.LCK in
// the master folder for as long as it runs, its note naming its workstation; the
// operating system lets go of the slot when the program ends in any way, killed too, so
// a slot held always stands for a program that runs. A master restore replaces the
// tables every program writes: what a colleague saved while it ran would be gone, his
// screen saying it was saved. So the restore holds the one slot of RUECKLAUF.LCK beside
// it from before it looks at the programs until its end, and begins only once no other
// program holds a slot of VEQLAUF.LCK; a start that finds the restore's slot held lets
// go of its own and ends, naming the restore's workstation. Each takes its slot before it
// looks at the other's file, so that of a start and a restore at one moment at least one
// sees the other.
#include <optional>
#include <string>
#include <vector>

#include "os/lockslot.h"

namespace veq {

// At the start: this program's slot taken. False (after the message naming its
// workstation) while a master restore runs elsewhere: the start ends.
bool programAtWork();
// At the end: the slot let go.
void programLeaves();

// The workstations of the other programs that run on the installation, each as its note
// names it ("Arbeitsplatz PC2"), in the order of their slots; this program's own left out.
// Nothing where they can't be seen: something that is no file stands at the name of the
// programs' file, or one another user keeps past its folder's rule (told).
std::optional<std::vector<std::string>> otherPrograms();

// The mark of a master restore while it runs.
class RestoreAlone {
public:
    // The mark taken; not held (holder() then names the workstation of the restore that
    // holds it) while another restore runs.
    RestoreAlone();
    RestoreAlone(const RestoreAlone&) = delete;
    RestoreAlone& operator=(const RestoreAlone&) = delete;
    bool held() const { return slot_.held(); }
    const std::string& holder() const { return holder_; }

private:
    os::LockSlot slot_;
    std::string holder_;
};

}  // namespace veq
