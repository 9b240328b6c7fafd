#pragma once
// A job's document of one kind made empty: new, or in place of the old one.
namespace veq {

// "Neu-/Wiederanlage eines Auftrags": the job and the minutes rule, the question before
// an existing document is replaced, the empty document built and opened in the editor.
// `esca` tells whether it was cancelled or refused.
void vorneu();

}  // namespace veq
