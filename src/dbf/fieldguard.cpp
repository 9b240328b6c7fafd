/*
 * Keeps the process's one guard rule in an atomic pointer, so threads may set and read it
 * concurrently.
 */
#include "dbf/fieldguard.h"

#include <atomic>

namespace dbf {

namespace {

std::atomic<GuardedFieldRule> fieldRule{nullptr};

}  // namespace

void setGuardedFieldRule(GuardedFieldRule r) { fieldRule.store(r); }

GuardedFieldRule guardedFieldRule() { return fieldRule.load(); }

FieldWritePass gate::Engine::pass() { return FieldWritePass(); }

}  // namespace dbf
