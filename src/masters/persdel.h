#pragma once
// Deleting customers one after another, each after its confirmation: only the deletion
// mark is set, and only while no job, no receivable, no customer-service link and no job
// the archive keeps without a copy of him names the customer.
namespace veq {

void persdel();

}  // namespace veq
