#include "common/newpersonnumber.h"

#include <memory>

#include "common/numbercarriers.h"

namespace veq {

namespace {

CarriedBeside carriedBeside(NumberKind kind) {
    const auto carriers = std::make_shared<PersonNumberCarriers>(kind);
    return [carriers](double number) { return carriers->carrier(number); };
}

}  // namespace

CarriedBeside freeForNewCustomer() { return carriedBeside(NumberKind::Customer); }

CarriedBeside freeForNewSupplier() { return carriedBeside(NumberKind::Supplier); }

}  // namespace veq
