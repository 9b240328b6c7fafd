#pragma once
// The delivery note of a job's document ("L~ieferschein", the editor's delivery-note key).

namespace veq {

// Where the delivery note was started: the menu asks for kind and job; the editor
// prints its own document (`vorselect`) and asks only for the date; a cash sale or an
// immediate invoice has the job and its customer current and asks neither.
enum class LieferFrom { Menu, Editor, Sale };

// Prints the delivery note of job `nummerdf` (0: the job handed over in `numdf`).
void liefer(double nummerdf, LieferFrom from = LieferFrom::Menu);

}  // namespace veq
