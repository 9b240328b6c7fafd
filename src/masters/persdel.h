#pragma once
// Deleting customers one after another, each after its confirmation: only the deletion
// mark is set, and only while no job, no receivable and no customer-service link names
// the customer.
namespace veq {

void persdel();

}  // namespace veq
