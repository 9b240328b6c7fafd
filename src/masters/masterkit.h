#pragma once
// What the master-data functions share in small: how one pass of an entry or deletion
// loop, or a list's walk over its table, ends.

namespace veq {

// One pass of an entry or deletion loop: on to the next, or the loop ends.
enum class Step { Next, End };

// A list's walk over its table: done, or cancelled by the user.
enum class Walk { Done, Cancelled };

}  // namespace veq
