#pragma once
// The group article picker: a list of all group articles in number order with the texts
// of each group's own article record and its assembly minutes; and the key check that
// tells a group article number from an ordinary article's.
#include <string>

namespace veq {

// The title of the group article entry, whose picker shows it too.
inline const std::string kGroupArticleTitle = "Gruppenartikelerfassung";

// With `artschdf` blank (and the caller's last key not Esc) the list opens on the first
// group article. Chosen: `artschdf` holds its number, true. Left without a choice (also
// OK on an empty list or past the last group): `artschdf` unchanged, `esca` set, false.
// A filled `artschdf` passes at once with true.
bool grartwahl(std::string& artschdf);

// Blank `artschdf`: asks for the beginning of a number and takes the first group
// article not below it (blank when there is none); cancelled: `esca` set. A given key
// answers false only when no group article has it and the article master holds it for
// an ordinary article; the reason is shown as a message.
bool grartzeig(std::string& artschdf);

}  // namespace veq
