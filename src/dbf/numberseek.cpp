/*
 * Holds the process-wide order rule in an atomic, readable from threads without a lock.
 */
#include "dbf/numberseek.h"

#include <atomic>

namespace dbf {

namespace {

std::atomic<NumberOrderRule> rule{nullptr};

}  // namespace

void setNumberOrderRule(NumberOrderRule r) { rule.store(r); }

NumberOrderRule numberOrderRule() { return rule.load(); }

}  // namespace dbf
