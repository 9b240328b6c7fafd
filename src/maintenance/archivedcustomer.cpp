#include "maintenance/archivedcustomer.h"

#include "common/workareas.h"
#include "dbf/workspace.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

bool sameCustomer(const dbf::WorkArea& one, const dbf::WorkArea& other) {
    if (xb::val(fieldText(one, "PERSNR")).value != xb::val(fieldText(other, "PERSNR")).value) return false;
    for (const char* field : {"KURZNAME", "NAME"})
        if (xb::upper(xb::alltrim(fieldText(one, field))) != xb::upper(xb::alltrim(fieldText(other, field)))) return false;
    return true;
}

std::string customerNamed(const dbf::WorkArea& a) {
    return "Kunde " + xb::alltrim(fieldText(a, "PERSNR")) + " " + xb::alltrim(fieldText(a, "KURZNAME"));
}

}  // namespace veq
