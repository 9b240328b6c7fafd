#pragma once
// The check and printout of the form catalogue ("~Ausdruck Formularstammdaten").
namespace veq {

// Marks in every entry whether its form file exists, then asks for a list type (blank or
// "A": all) and prints the entries whose file exists through the form "formlist" over
// PFORMLIST in the list folder.
void formlist();

}  // namespace veq
