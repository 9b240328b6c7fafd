#pragma once
// The full-text article search: one or two terms and an optional supplier code, looked
// up in the article word index; the articles found fill ARTTEMP.
namespace veq {

// Asks the terms ("Eingabe des/der Suchbegriffe") until term 1 is given; the supplier
// field is checked by the supplier lookup. A cancelled dialog sets `esca`, runs no
// search and answers false; otherwise ARTTEMP holds the hits (possibly none) and the
// answer is true.
bool xfsuche();
// The check of the term fields: changes nothing. True.
bool umlautkorrekt(int variante);

}  // namespace veq
