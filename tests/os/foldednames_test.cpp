// A folder's names in the order of their folded forms: what a name and a beginning
// answer, after the folder's reading and after this process's own changes, against the
// plain ordered set of (folded, on disk) pairs that tells what they must answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "os/foldednames.h"
#include "os/listing.h"

namespace {

std::string nulEnded(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += n + '\0';
    return out;
}

std::vector<std::string> strings(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

TEST(FoldedNames, ANameAndABeginningWhateverTheCase) {
    const os::FoldedNames names(nulEnded({"ka12.pdf", "Ka12.Pdf", "KA12.PDF", "ka1.pdf", "KA120.PDF", "ka12-001.PDF",
                                          "KB12.PDF", "Ka12.Pdf", "kundenmemo12-Keller.pdf", "Kundenmemo12.PDF",
                                          "KUNDENMEMO1.PDF"}));
    EXPECT_EQ(names.size(), 10u) << "a name read twice is held once";
    struct Case {
        std::string folded;
        std::string first;  // the smallest name of that fold; empty for none
    };
    for (const Case& c : std::vector<Case>{{"ka12.pdf", "KA12.PDF"},
                                           {"ka1.pdf", "ka1.pdf"},
                                           {"ka1", ""},  // a beginning of names, no name
                                           {"ka12.pdf.", ""},
                                           {"kundenmemo12.pdf", "Kundenmemo12.PDF"},
                                           {"kundenmemo1.pdf", "KUNDENMEMO1.PDF"},
                                           {"kundenmemo1", ""},
                                           {"", ""}})
        EXPECT_EQ(std::string(names.firstFoldedAs(c.folded)), c.first) << c.folded;
    // In the order of the folded forms and, of one fold, of the names.
    EXPECT_EQ(strings(names.beginningWith("ka12")),
              (std::vector<std::string>{"ka12-001.PDF", "KA12.PDF", "Ka12.Pdf", "ka12.pdf", "KA120.PDF"}));
    EXPECT_EQ(strings(names.beginningWith("ka12.")), (std::vector<std::string>{"KA12.PDF", "Ka12.Pdf", "ka12.pdf"}));
    EXPECT_EQ(strings(names.beginningWith("kundenmemo1")),
              (std::vector<std::string>{"KUNDENMEMO1.PDF", "kundenmemo12-Keller.pdf", "Kundenmemo12.PDF"}));
    EXPECT_EQ(strings(names.beginningWith("kundenmemo12-")), (std::vector<std::string>{"kundenmemo12-Keller.pdf"}));
    EXPECT_EQ(strings(names.beginningWith("kc")), std::vector<std::string>{});
    EXPECT_EQ(names.beginningWith("").size(), names.size());
}

TEST(FoldedNames, OwnChangesTakeTheirPlaceAmongTheNamesRead) {
    os::FoldedNames names(nulEnded({"KA12.PDF", "ka12-001.PDF", "KB1.PDF"}));
    names.add("kA12-002.PDF");
    names.add("KA12.PDF");  // made again where it stands: held once
    names.add("Ka12.pdf");
    EXPECT_EQ(strings(names.beginningWith("ka12")),
              (std::vector<std::string>{"ka12-001.PDF", "kA12-002.PDF", "KA12.PDF", "Ka12.pdf"}));
    names.remove("KA12.PDF");
    names.remove("KA12.PDF");
    names.remove("ka12.pdf");  // a name of that fold, but not held
    EXPECT_EQ(std::string(names.firstFoldedAs("ka12.pdf")), "Ka12.pdf");
    names.remove("Ka12.pdf");
    EXPECT_EQ(std::string(names.firstFoldedAs("ka12.pdf")), "");
    names.add("KA12.PDF");
    EXPECT_EQ(std::string(names.firstFoldedAs("ka12.pdf")), "KA12.PDF");
    EXPECT_EQ(names.size(), 4u);
    os::FoldedNames none;
    none.add("Neu.PDF");
    EXPECT_EQ(std::string(none.firstFoldedAs("neu.pdf")), "Neu.PDF");
}

// The Latin letters of UTF-8 fold as ASCII's do; ×, ß and a byte that begins no letter
// stay as they are.
TEST(FoldedNames, LatinLettersOfUtf8FoldAsTheirPlainOnes) {
    EXPECT_EQ(os::foldCase("ÜBERSICHT-MÜLLER-ÀÞ.PDF"), "übersicht-müller-àþ.pdf");
    EXPECT_EQ(os::foldCase("MAß×2"), "maß×2");
    EXPECT_EQ(os::foldCase("ENDE\xC3"), "ende\xC3");
    const os::FoldedNames names(nulEnded({"Übersicht-Müller.PDF", "übersicht-MÜLLER.pdf", "Ubersicht.PDF",
                                          "ÄRGER×.pdf", "ärger×.pdf", "ÄRGER÷.pdf", "ENDE\xC3"}));
    EXPECT_EQ(std::string(names.firstFoldedAs("übersicht-müller.pdf")), "Übersicht-Müller.PDF");
    EXPECT_EQ(strings(names.beginningWith("über")),
              (std::vector<std::string>{"Übersicht-Müller.PDF", "übersicht-MÜLLER.pdf"}));
    EXPECT_EQ(strings(names.beginningWith("ärger×")), (std::vector<std::string>{"ÄRGER×.pdf", "ärger×.pdf"}));
    EXPECT_EQ(std::string(names.firstFoldedAs("ende\xC3")), "ENDE\xC3");
}

// Names drawn from letters of both cases, umlauts, digits, dashes and dots, up to twice
// the eight bytes an order first compares, read in any order and then changed: every
// name and every beginning answers as the ordered set of pairs does.
TEST(FoldedNames, EveryAnswerIsTheOrderedSetsOfPairs) {
    const std::vector<std::string> letters = {"a", "A", "b", "B", "Ä", "ä", "ß", "1", "2", "-", ".", "~"};
    std::mt19937 random(147);
    const auto draw = [&] {
        std::string name;
        const std::size_t size = 1 + random() % 16;
        while (name.size() < size) name += letters[random() % letters.size()];
        return name;
    };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::set<std::pair<std::string, std::string>> expected;
        std::vector<std::string> read;
        for (int i = 0; i < 400; ++i) {
            read.push_back(draw());
            expected.emplace(os::foldCase(read.back()), read.back());
        }
        os::FoldedNames names(nulEnded(read));
        for (int i = 0; i < 200; ++i) {
            const std::string name = random() % 2 ? draw() : read[random() % read.size()];
            if (random() % 3 == 0) {
                names.remove(name);
                expected.erase({os::foldCase(name), name});
            } else {
                names.add(name);
                expected.emplace(os::foldCase(name), name);
            }
        }
        ASSERT_EQ(names.size(), expected.size());
        for (int i = 0; i < 300; ++i) {
            const std::string asked = os::foldCase(random() % 2 ? draw() : read[random() % read.size()]);
            const std::string beginning = asked.substr(0, random() % (asked.size() + 1));
            const auto hit = expected.lower_bound({asked, {}});
            EXPECT_EQ(std::string(names.firstFoldedAs(asked)),
                      hit != expected.end() && hit->first == asked ? hit->second : "")
                << asked;
            std::vector<std::string> begun;
            for (auto it = expected.lower_bound({beginning, {}});
                 it != expected.end() && it->first.compare(0, beginning.size(), beginning) == 0; ++it)
                begun.push_back(it->second);
            EXPECT_EQ(strings(names.beginningWith(beginning)), begun) << beginning;
        }
    }
}

}  // namespace
