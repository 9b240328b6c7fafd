#pragma once
// The choice among the suppliers that carry one article key.
namespace veq {

// With the article master selected in its key order and standing on the first record
// of the key `artschdf`: when more than one supplier carries the key from there on,
// asks which one is meant ("Welcher Lieferer"), until the code typed carries the key or
// the question is cancelled (`esca`). Leaves the article master on the chosen record in
// order 1, its code in `welief` and its record number in `artrecno`; a cancel puts it
// back on the record it stood on. Always true.
bool gleichli();

}  // namespace veq
