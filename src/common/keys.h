#pragma once
// The signal every subsystem gives for a function that is not available.

namespace veq {

// The signal of a function that is not available: six short tones (300, 400, 500,
// 300, 400, 500 Hz); nothing shown, nothing changed.
bool baustelle();

}  // namespace veq
