#pragma once
// The editing title of the document kind in the second frame text.
namespace veq {

// `rahmtext2` := "Bearbeitung Vorgang", "... Angebot", "... Rechnung", "... Gutschrift"
// or "... Leistungsverzeichnis", followed by blanks, for the kind `vor`; another kind
// leaves it as it is.
void vortit2();

}  // namespace veq
