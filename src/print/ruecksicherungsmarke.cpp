/*
 * Builds the journal's path afresh from the invoicing folder on each call; the check uses the same
 * path.
 */
#include "print/ruecksicherungsmarke.h"

#include "os/path.h"
#include "os/workfile.h"
#include "state/folders.h"

namespace veq {

std::string ruecksicherungsprotokollPfad() { return os::native(g<Folders>().faktpfad) + "ruecksicherung.txt"; }

bool ruecksicherungUnterbrochen() { return os::lookAt(ruecksicherungsprotokollPfad()).exists(); }

}  // namespace veq
