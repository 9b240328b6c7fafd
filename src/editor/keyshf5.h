#pragma once
// The editor's delivery-note key (Shift+F5 and its button): the delivery note of the
// document being edited.

namespace veq {

// Prints the delivery note of the editor's document through "liefer" and puts back the
// editor's work area, line and job number.
void keyshf5();

}  // namespace veq
