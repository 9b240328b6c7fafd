#pragma once
// Deleting suppliers one after another, each after its confirmation: only the deletion
// mark is set, and only while no article, product group or discount group carries the
// supplier's short code.
namespace veq {

void liefdel();

}  // namespace veq
