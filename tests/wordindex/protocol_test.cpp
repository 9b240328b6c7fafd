/*
 * Pins down the text rules of the word index protocol: values escaped and joined with backslashes
 * must split back unchanged, and text must break into the same folded lower-case words whichever
 * way it was typed.
 */
#include <gtest/gtest.h>

#include "wordindex/protocol.h"

namespace {

using wordindex::escapeValue;
using wordindex::splitValues;
using wordindex::words;
using Words = std::vector<std::string>;

TEST(Protocol, EscapedValuesSplitBackIntoThemselves) {
    const Words values[] = {
        {""},
        {"", ""},
        {"Rohr\\Bogen", "100%", "%5C wörtlich"},
        {"a\\\\b", "\\", "%"},
    };
    for (const auto& v : values) {
        std::string joined;
        // The backslash stands only between fields, so {"", ""} joins to one backslash and {""} to
        // an empty string, which must still split into one empty field.
        for (std::size_t i = 0; i < v.size(); ++i) joined += (i ? "\\" : "") + escapeValue(v[i]);
        EXPECT_EQ(splitValues(joined), v) << joined;
    }
    // The percent sign is escaped too, or a literal "%5C" in a value would come back as a
    // backslash.
    EXPECT_EQ(escapeValue("a\\b%c"), "a%5Cb%25c");
    EXPECT_EQ(splitValues("12\\\\x"), (Words{"12", "", "x"}));  // an empty field: two backslashes
    EXPECT_EQ(splitValues("%5c%2"), (Words{"\\%2"}));            // a lone "%" stays as it is
}

TEST(Protocol, WordsAreRunsOfLettersAndDigits) {
    // A comma stays inside a word between digits, as in "1,5", but "3, 4" gives two words.
    struct Case {
        const char* text;
        Words words;
    } cases[] = {
        {"", {}},
        {"  -- / ", {}},
        {"Kabel NYM-J 3x1,5", {"kabel", "nym", "j", "3x1,5"}},
        {"GRÖSSE Größe ÄPFEL straße Müller", {"groesse", "groesse", "aepfel", "strasse", "mueller"}},
        {"1,5 mm, 2.5 Stück 3, 4", {"1,5", "mm", "2.5", "stueck", "3", "4"}},
        {"A0815_B", {"a0815", "b"}},
        {"Rohr\\Bogen", {"rohr", "bogen"}},
    };
    for (const auto& c : cases) EXPECT_EQ(words(c.text), c.words) << c.text;
    // The index also keeps each decimal number inside a word.
    EXPECT_EQ(wordindex::indexWords("NYM-J 3x1,5 5x2.5mm 16"),
              (Words{"nym", "j", "3x1,5", "5x2.5mm", "16", "1,5", "2.5"}));
    // A very long word is kept to its beginning, on a whole character.
    std::string longWord(40, 'a');
    // Each "ä" folds to "ae", making 120 bytes in all, so the checks below need kMaxWordBytes
    // between 40 and 120.
    for (int i = 0; i < 40; ++i) longWord += "ä";
    Words w = words(longWord);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].size(), wordindex::kMaxWordBytes);
    EXPECT_EQ(w[0].substr(0, 40), std::string(40, 'a'));
}

}  // namespace
