#pragma once
// The firm's constants of the cash-sale receipt, FIKONST4: the letterhead switch, the
// footer lines of sheet 1 and the proposed closing lines.

namespace veq {

// The dialog over copies of the record, which is opened shared and written only on OK,
// so that a cash sale can start while the dialog is open. `esca` is set when it was left
// without confirmation.
void bvfikon();

}  // namespace veq
