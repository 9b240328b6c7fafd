// The set of collected text numbers: each number once, at the place it was first added,
// however the numbers come (a text's lines one after another, a text again later, more
// numbers than the set was made for, numbers added after a question), and a number
// asked for in any order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/textnumbers.h"
#include "xb/text.h"

namespace veq {
namespace {

std::string number(int i) { return xb::padr("L" + std::to_string(i), 8); }

TEST(TextNumbers, EachNumberOnceAtItsFirstPlace) {
    TextNumbers set;
    set.reserve(4);  // far fewer than come
    std::vector<std::string> first;
    for (int i = 0; i < 3000; ++i) {
        set.insert(number(i));
        set.insert(number(i));                   // its second line
        if (i % 7 == 3) set.insert(number(i / 2));  // a text again after others
        if (i == 1500) { EXPECT_EQ(set.size(), 1501u); }  // asked in between, then added to
        first.push_back(number(i));
    }
    ASSERT_EQ(set.size(), 3000u);
    for (int i = 0; i < 3000; ++i) EXPECT_EQ(set.at(static_cast<std::size_t>(i)), first[static_cast<std::size_t>(i)]);
    // In their order, backwards, and ones never added.
    for (int i = 0; i < 3000; ++i) EXPECT_EQ(set.find(number(i)), static_cast<std::size_t>(i));
    for (int i = 2999; i >= 0; i -= 13) EXPECT_EQ(set.find(number(i)), static_cast<std::size_t>(i));
    EXPECT_EQ(set.find(number(3000)), TextNumbers::npos);
    EXPECT_EQ(set.find("L1"), TextNumbers::npos);  // another width is another number
    EXPECT_THROW(set.insert("L1"), std::invalid_argument);
    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(set.find(number(1)), TextNumbers::npos);
    set.insert("L1");
    EXPECT_EQ(set.find("L1"), 0u);
}

}  // namespace
}  // namespace veq
