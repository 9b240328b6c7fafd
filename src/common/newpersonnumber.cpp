/*
 * Wraps a carrier lookup for one kind of number and combines its answer with the table's into
 * free, taken or undecided.
 */
#include "common/newpersonnumber.h"

#include <memory>

#include "common/numbercarriers.h"

namespace veq {

namespace {

CarriedBeside carriedBeside(NumberKind kind) {
    // Shared, so copies of the check use the same carriers object and what it has opened.
    const auto carriers = std::make_shared<PersonNumberCarriers>(kind);
    return [carriers](double number) { return carriers->carrier(number); };
}

}  // namespace

CarriedBeside freeForNewCustomer() { return carriedBeside(NumberKind::Customer); }

CarriedBeside freeForNewSupplier() { return carriedBeside(NumberKind::Supplier); }

std::optional<bool> isFreeForNew(const CarriedBeside& beside, NumberOnFile onTable, double number) {
    if (onTable != NumberOnFile::Free) return false;
    // A held carrier has given no answer yet, so after the wait the number is asked again.
    for (;;) {
        const CarriedBy by = beside ? beside(number) : CarriedBy{};
        if (by.held.empty()) return by.carrier.empty();
        if (!heldCarrierWaitedFor(by.held)) return std::nullopt;
    }
}

}  // namespace veq
