#pragma once
// A memo text as the fixed-width lines of a document: hard line ends at CR LF, word wrap
// inside a paragraph, tab stops, every line padded to the width.
#include <string>
#include <string_view>
#include <vector>

namespace veq {

// The lines of `text` at `width` characters: CR LF (or a CR alone) ends a line; a line
// that is too long breaks after the last word that fits, the blank at the break is
// dropped, and a word longer than the width is cut at the width; a tab moves to the next
// multiple of `tabWidth`. A line feed without its carriage return (what joining lines into
// a running text leaves) is no character of the text. Every line is `width` characters,
// blank-padded. An empty text has no lines; a text ending in CR LF has no empty last line.
std::vector<std::string> memoLines(std::string_view text, int width, int tabWidth);

}  // namespace veq
