#pragma once
// The message the user gets when the table engine finds an index that disagrees with
// its table and rebuilds it.

namespace veq {

// Routes the engine's repair reports of the program's workspace to the message window.
void tellIndexRepairs();

}  // namespace veq
