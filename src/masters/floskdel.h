#pragma once
// Deleting text blocks (FLOSKEL) or letter blocks (BAUST) one at a time: a key typed or
// picked, the block shown with its description, and on "J" the block marked deleted.
namespace veq {

// The menu action, on the table `baudatei` names, with the word `w_text` in its texts.
void floskdel();

}  // namespace veq
