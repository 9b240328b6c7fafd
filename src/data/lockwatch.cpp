#include "data/lockwatch.h"

#include <algorithm>
#include <thread>

namespace veq {

namespace {
// Fine enough that a waiter is at the lock about when it is given back; a refused try
// costs a system call, so twenty workstations watching cost nothing to speak of.
constexpr auto kWatchInterval = std::chrono::microseconds(1000);
}  // namespace

bool watchedPause(const std::function<bool()>& attempt, std::chrono::microseconds pause) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + pause;
    for (auto left = end - Clock::now(); left > kWatchInterval; left = end - Clock::now()) {
        std::this_thread::sleep_for(kWatchInterval);
        if (attempt()) return true;
    }
    std::this_thread::sleep_until(end);
    return false;
}

}  // namespace veq
