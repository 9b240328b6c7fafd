#pragma once
// The address of the one-off customer or supplier note.
#include <string>

namespace veq {

// Fills the note record (KANFRAGE, work area 78) from the entry `p_persnrdf`: a number
// on file takes that customer (`cfaktart` "K") or supplier; an empty entry or a number
// not on file opens the list, whose pick is taken (`persnrdf`, `text1` with its short
// name; a list left without a pick changes nothing); any other text is the note's
// name, with the address of an earlier person cleared. Answers `cpersnrdf`.
std::string padatsuch(const std::string& p_persnrdf);

}  // namespace veq
