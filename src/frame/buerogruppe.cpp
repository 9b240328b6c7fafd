#include "frame/buerogruppe.h"

#include "os/officegroup.h"
#include "os/path.h"
#include "state/folders.h"
#include "xb/text.h"

namespace veq {

void bueroGruppeAmStart() {
    const std::string stamm = xb::alltrim(g<Folders>().stpfad);
    if (!stamm.empty()) os::takeOfficeGroupOf(os::native(stamm));
}

}  // namespace veq
