#include "common/newcustomernumber.h"

#include "common/numbercarriers.h"

namespace veq {

bool freeForNewCustomer(NumberOnFile onTable, double number) {
    return onTable == NumberOnFile::Free && customerNumberCarrier(number).empty();
}

}  // namespace veq
