#pragma once
// The wait between two counted tries of a lock another workstation holds.
#include <chrono>
#include <functional>

namespace veq {

// Spends `pause` watching for the lock: `attempt` is tried again about every millisecond
// until it succeeds (true) or the pause has passed (false, no try made at its end). A
// lock given back during the pause is so taken within a millisecond, ahead of a
// newcomer, instead of after the pause; a lock that stays costs the pause as before.
bool watchedPause(const std::function<bool()>& attempt, std::chrono::microseconds pause);

}  // namespace veq
