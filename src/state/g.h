#pragma once
// The program-wide state, split by concern: each concern is a struct in its own header
// in this folder, reached as g<Concern>(), so that a file depends only on the concerns
// it uses. The one instance of each lives in globals.cpp, which lists every concern.
namespace veq {

template <class Concern>
Concern& g();

// Puts every concern back to its start values; tests start from a fresh state.
void resetGlobals();

}  // namespace veq
