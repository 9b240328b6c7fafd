#include "common/newcustomernumber.h"

#include "common/customerprintouts.h"

namespace veq {

bool freeForNewCustomer(NumberOnFile onTable, double number) {
    return onTable == NumberOnFile::Free && printoutOfCustomer(number).empty();
}

}  // namespace veq
