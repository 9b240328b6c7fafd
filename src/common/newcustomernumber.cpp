/*
 * Joins the table's answer with a search of the other carriers, which runs only when the table
 * says Free.
 */
#include "common/newcustomernumber.h"

#include <memory>

#include "common/numbercarriers.h"

namespace veq {

FreeForNewRecord freeForNewCustomer() {
    const auto carriers = std::make_shared<CustomerNumberCarriers>();
    return [carriers](NumberOnFile onTable, double number) {
        return onTable == NumberOnFile::Free && carriers->carrier(number).empty();
    };
}

}  // namespace veq
