#pragma once
// The notes marker of a dialog: "Memo:" and beside it the marker of the customer (or
// supplier), customer object and job in hand ("K", "O", "A" or "-" each), the notes
// check run as the dialog is built. The check lives with the notes, above the dialogs:
// it is reached through the action registry.
namespace ui {
class GetList;
}

namespace veq {

// Runs the check (with the job's notes when `withJob`) and adds the caption at
// (row, col) and the marker 8 columns to its right, bound to the id "mzeigfeld".
void noteMarker(ui::GetList& gl, double row, double col, bool withJob);

}  // namespace veq
