#pragma once
// After an article line is stored: the article's long and dimension texts offered as
// text lines below it, chosen by the article's text processing code.
namespace veq {

struct Vormaske;

// With ARTIKEL on the line's article and the document on its line: asks "Einlesen
// Lang/Dimensionstext" (the code may be changed for this take-over) and takes the long
// text, the dimension text or both over. Nothing without either text, after "N" or a
// cancel. Answers true; the document is selected again.
bool dteinles(Vormaske& v);

}  // namespace veq
