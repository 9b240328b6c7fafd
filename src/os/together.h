#pragma once
// Runs a few tasks at the same time on threads kept for it: the syncs of the files one
// change wrote wait for the disk together, which takes a disk less time than one after
// another (its queue takes them at once; six small files 0.65–0.76 ms against 0.88–1.1 ms
// on the disk measured).
// Starting a thread for each would cost about what a sync of a small file costs.
#include <cstddef>
#include <functional>

namespace os {

// Runs task(0) … task(n - 1), the calling thread one of them, and returns once every
// one has returned. A task must not throw; each keeps what it has to report.
void together(std::size_t n, const std::function<void(std::size_t)>& task);

}  // namespace os
