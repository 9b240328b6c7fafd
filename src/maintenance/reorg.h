#pragma once
// The reorganisation run: "~Dienstprogramme" > "~Reorganistaion Dateien" (the full run),
// Ctrl+F7 and the article import (the short run).
namespace veq {

// Closes every work area, asks what to reorganise, runs the steps (going on from an
// interrupted run when the user wants), shows what it did and opens the master set
// again. `isnorm`: the short run.
void reorg(bool isnorm);

}  // namespace veq
