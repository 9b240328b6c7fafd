#pragma once
// The wall time of one call, in milliseconds, as the benchmarks print it; its syncs are
// kept for printStepSyncs.
#include <chrono>

#include "syncs.h"

using Clock = std::chrono::steady_clock;

template <typename F>
double millis(F f) {
    const SyncsSince syncs;
    const auto t0 = Clock::now();
    f();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    lastStepSyncs() = syncs.count();
    return ms;
}
