#pragma once
// How a search text typed by a user meets a stored text, for every search that folds German
// spelling (the address scan and the article word index).
//
// Both sides are folded first (foldSpelling): lower case, with ä, ö, ü and ß written ae, oe,
// ue and ss, so "Müller", "MUELLER" and "mueller" are one word, as are "Straße" and "Strasse".
// Then the e of each ae, oe and ue of the stored text may be missing from the typed one:
// "muller" finds "Müller" and "Mueller", "Schafer" finds "Schäfer" and "Schaefer".
//
// Why only the stored e may be missing, and not "ue" and "u" both folded to "u" on both
// sides: every letter a user types must stand in the stored text, so a typed e is never
// thrown away. Folding both sides would let "Mauer" find "Maurer", "stue" (the beginning of
// "Stück") find "Stuhl" and "Aero" find "Aroma". The price is small: a stored "Muller",
// written without umlaut and without e, is found only by a text typed without them, since a
// typed umlaut is taken as meant. The e that may be missing is any e after a, o or u, since
// a stored "ue" may be an umlaut written out; so "dull" also finds "Duell", a hit that
// still holds every letter typed.
#include <string>
#include <string_view>
#include <vector>

namespace xb {

// A text in lower case with its German spelling folded: "Müller" and "MUELLER" are both
// "mueller", "Straße" is "strasse".
std::string foldSpelling(std::string_view s);
// Whether a folded typed text stands anywhere in a folded stored text, each e of an ae, oe
// or ue of the stored text taken as written or as left out.
bool holdsTyped(std::string_view storedFolded, std::string_view typedFolded);
// The spellings a user may type a folded stored word in: the word itself first, then the
// word with each choice of its e's after a, o or u left out ("mueller": "mueller",
// "muller"). A word index keeps the word under each, so that a typed word, folded, begins
// one of them exactly where holdsTyped would find it at the word's start. Only the first
// kMostVariedEs such e's are varied, which no German word exceeds.
std::vector<std::string> typedSpellings(std::string_view storedFolded);
inline constexpr std::size_t kMostVariedEs = 6;

}  // namespace xb
