#pragma once
// Runs a few tasks at the same time on threads kept for it: the syncs of the files one
// change wrote wait for the disk together, which takes a disk little longer than one of
// them (its queue takes them at once), while one after another each waits its turn.
// Starting a thread for each would cost about what a sync of a small file costs.
#include <cstddef>
#include <functional>

namespace os {

// Runs task(0) … task(n - 1), the calling thread one of them, and returns once every
// one has returned. A task must not throw; each keeps what it has to report.
void together(std::size_t n, const std::function<void(std::size_t)>& task);

}  // namespace os
