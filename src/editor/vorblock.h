#pragma once
// Title blocks (key B): a run of lines under a title number with two title text lines,
// between a head line "TITELANFANG" and an end line "TITELENDE".
#include <optional>
#include <string>

namespace veq {

// What the title dialog asked.
struct TitleBlock {
    double first = 0, last = 0;      // first and last enclosed line
    std::string teil = "   ";        // title number
    std::string epos;                // position number of the head and end lines
    std::string text1, text2, etext1, etext2;
    std::string ga = "N";            // record kind N, A or L
};

// Writes the title over the lines `first` .. `last` of the document in area 8, replacing
// the head and end lines at `oldHead`/`oldEnd` (record numbers) when it is reopened.
// Answers the message that refuses it, or none when it was written.
std::optional<std::string> writeTitle(const TitleBlock& t, std::uint32_t oldHead = 0, std::uint32_t oldEnd = 0);

// The end text lines take the title text lines where they are blank.
bool titeltexte(TitleBlock& t);

void vorblock();

}  // namespace veq
