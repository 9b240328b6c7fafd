#pragma once
// Writing an article: the key checks of a new or re-keyed article, the date stamps of
// its prices, and the one write of the record buffer.
#include <cstdint>
#include <string>

namespace veq {

struct ArticleValues;

// The key of an article in ARTIKEL's order by supplier code and article number.
std::string articleKey(const std::string& lieferer, const std::string& artsch);
// The record that holds the key (0: none); ARTIKEL stands on it, at its end when none.
std::uint32_t articleRecord(const std::string& lieferer, const std::string& artsch);
// Whether a record other than `ownRecord` (0: none) holds that key; ARTIKEL then stands
// on `ownRecord` again (at its end when none).
bool keyTaken(const std::string& lieferer, const std::string& artsch, std::uint32_t ownRecord);
// "Artikelschlüssel ... existiert bereits".
void reportKeyTaken(const std::string& artsch);

// DATUM takes the processing date when the net price changed, SPREISDAT when the
// special price changed and its date did not.
void stampPriceDates(ArticleValues& m);

// Writes the buffer: an existing article into its record, which the entry holds
// locked; a new one appended. The key of a new article, or of one whose supplier
// changed, is sought once more under the table lock, and a taken key writes nothing.
// Afterwards ARTIKEL stands on the record and holds it locked. False when nothing was
// written (the key taken, or a lock refused).
bool saveArticle(ArticleValues& m);

// The save of a confirmed article dialog, its values taken into the buffer: the picture
// declined when `pictureAsked` and answered "N", the date stamps, the write. False (the
// entry's flag `artstamm` cleared) when nothing was written.
bool saveConfirmedDialog(ArticleValues& m, bool pictureAsked);

}  // namespace veq
