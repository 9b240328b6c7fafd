// How a typed search text meets a stored one: German spelling folded on both sides, and the
// e of ae, oe, ue of the stored text free to be left out of the typed one.
#include <gtest/gtest.h>

#include <algorithm>

#include "xb/spelling.h"

namespace xb {
namespace {

struct Meeting {
    const char* stored;
    const char* typed;
    bool found;
};

// Spellings users type for one stored name, and texts that must stay apart.
const Meeting kMeetings[] = {
    {"Müller", "muller", true},
    {"Müller", "Muller", true},
    {"MÜLLER", "mueller", true},
    {"Müller", "Müller", true},
    {"Mueller", "muller", true},
    {"Mueller", "Müller", true},
    {"Schäfer", "Schafer", true},
    {"Schaefer", "SCHAFER", true},
    {"Schäfer", "Schaefer", true},
    {"Straße", "Strasse", true},
    {"Strasse", "STRASSE", true},
    {"Strasse", "Straße", true},
    {"Feuerlöscher", "feuerloscher", true},  // the e of "eu" stays, the one of ö goes
    {"KÜHLUNG", "kuhlung", true},
    {"Gerätehaus Jörg", "gerat", true},
    {"Treueeid", "treueid", true},  // the typed e is the stored one after the left-out e
    {"Muller", "Müller", false},  // a typed umlaut is meant
    {"Maurer", "Mauer", false},   // a typed e is never thrown away
    {"Stuhl", "stue", false},
    {"Aroma", "aero", false},
    {"Schafer", "Schäfer", false},
};

TEST(Spelling, ATypedTextMayLeaveOutTheEOfAnUmlautButAddsNoLetter) {
    for (const Meeting& m : kMeetings)
        EXPECT_EQ(holdsTyped(foldSpelling(m.stored), foldSpelling(m.typed)), m.found) << m.stored << " / " << m.typed;
    EXPECT_TRUE(holdsTyped(foldSpelling("Hans Müller GmbH"), foldSpelling("s muller g")));
    EXPECT_TRUE(holdsTyped("mueller", ""));
}

// A word index keeps a stored word under its typed spellings and finds a typed word that
// begins one of them: the same meetings, where they begin the word.
TEST(Spelling, TheTypedSpellingsOfAWordAreWhereATypedWordBeginsIt) {
    for (const Meeting& m : kMeetings) {
        const std::vector<std::string> spellings = typedSpellings(foldSpelling(m.stored));
        const std::string typed = foldSpelling(m.typed);
        const bool begins = std::any_of(spellings.begin(), spellings.end(),
                                        [&](const std::string& s) { return s.compare(0, typed.size(), typed) == 0; });
        EXPECT_EQ(begins, m.found) << m.stored << " / " << m.typed;
    }
    EXPECT_EQ(typedSpellings("mueller"), (std::vector<std::string>{"mueller", "muller"}));
    EXPECT_EQ(typedSpellings("feuerloescher"),
              (std::vector<std::string>{"feuerloescher", "feurloescher", "feuerloscher", "feurloscher"}));
    EXPECT_EQ(typedSpellings("kabel"), (std::vector<std::string>{"kabel"}));
    // Past kMostVariedEs the later e's stay as written.
    std::string many;
    for (std::size_t i = 0; i <= kMostVariedEs; ++i) many += "ue";
    EXPECT_EQ(typedSpellings(many).size(), std::size_t{1} << kMostVariedEs);
}

}  // namespace
}  // namespace xb
