#pragma once
// The wall time of one call, in milliseconds, as the benchmarks print it.
#include <chrono>

using Clock = std::chrono::steady_clock;

template <typename F>
double millis(F f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}
