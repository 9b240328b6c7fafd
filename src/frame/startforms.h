#pragma once
// The installed forms brought up to date at each start, for an office where nobody runs
// the installation tool after an update.

namespace veq {

// With the folder globals read: gives the installed forms what today's printouts fill
// in (upgradeInstalledForms), what the office changed in them kept. A form folder the
// program cannot write, or a form it cannot read, is named in the message window; the
// start goes on, the printouts with the forms as they are. An invoice form the note of
// an invoice without VAT has no place in is named there too.
void formsUpToDateAtStart();

}  // namespace veq
