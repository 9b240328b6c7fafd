#pragma once
// The text protocol of the word index: the commands a caller sends, the codes it
// gets back, and how field values and search texts travel inside a command.
//
// Commands ("\" is one character, n a record number in decimal):
//   "Y\2"                          set mode (accepted, no effect)
//   "&O&<name>.WRT&1"              open the index <name>.WRT
//   "&C&<name>.WRT&&1&I<g>,C,N..." create it anew; one "&I<g>,C,N" per field, g its group
//   "B\1\n\v1\v2..."               while creating: the words of record n
//   "B\1\n"                        while creating: record n, marked deleted, no words
//   "B\1\0"                        end of the build: the new index replaces the old one
//   "S\1\\0\t1\t2..."              search: t1 for group 1, t2 for group 2 ...
//   "F\1" "P\1" "N\1" "L\1"        first, previous, next, last hit
//   "T\1"                          number of hits
//   "D\1\n\v1..."                  remove the words these values give from record n
//   "I\1\n\v1..."                  the words of record n are now these values' words
//   "K\1"                          close the index
// Values and search texts are joined with "\", so inside them a backslash is
// written "%5C" and a percent sign "%25" (escapeValue).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wordindex {

namespace error {
inline constexpr int kOk = 0;
inline constexpr int kNoHit = 1;       // no hit, or no such hit
inline constexpr int kNotOpen = 2;     // no index open, or no build running
inline constexpr int kBadCommand = 3;  // a command this protocol does not know, or malformed
inline constexpr int kTooLong = 4;     // a command longer than kMaxCommand: refused, nothing done
inline constexpr int kFailed = 5;      // the index could not be read or written
inline constexpr int kBusy = 6;        // another workstation kept the index locked for writing
}  // namespace error

// Longest command accepted, in bytes. Longer ones are refused whole.
inline constexpr std::size_t kMaxCommand = 65536;
// Words are kept to this many bytes (whole characters); longer words match on
// their beginning.
inline constexpr std::size_t kMaxWordBytes = 64;

// A field value or search text ready to be joined into a command.
std::string escapeValue(std::string_view value);
// Splits a joined text at its backslashes and undoes escapeValue on each part.
std::vector<std::string> splitValues(std::string_view joined);

// The words of a text: its runs of letters and digits, in lower case, with German
// spelling folded (ä, ö, ü, ß as ae, oe, ue, ss), so that either spelling finds the
// other; a comma or point between two digits belongs to the number ("3x1,5" is one word).
std::vector<std::string> words(std::string_view text);
// The words a value is indexed under: its words, each also in the spellings a user may
// type it in (xb::typedSpellings: "mueller" also as "muller"), and each decimal number
// inside a word on its own ("1,5" of "3x1,5"), so that a search for the number finds it.
std::vector<std::string> indexWords(std::string_view text);
// The word rule the index was built with; an index of another rule is not opened, and its
// user builds it anew (an installation's index thus follows a new rule on its own).
// "3": words are kept in their typed spellings as well.
inline constexpr std::string_view kWordRule = "3";

}  // namespace wordindex
