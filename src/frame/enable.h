#pragma once
// The last step of the menu action frame.
namespace veq {

// Releases the locks on the job master and the document, closes the firm constants,
// the document, the measurement table and the print work tables, puts the printer and
// print switches back and enables the menu bar.
void enableMenu();

}  // namespace veq
