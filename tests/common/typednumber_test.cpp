// A number typed into a field bound to a text: read as a number field's entry is read,
// and refused with the entry's message where it can't be taken as meant.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/typednumber.h"
#include "state/dialogstate.h"
#include "ui/dialog.h"
#include "ui/headless/script.h"

namespace {

using namespace veq;

class TypedNumber : public ::testing::Test {
protected:
    // The globals are reset before and after each test, since the help id compared below lives in
    // them.
    void SetUp() override { resetGlobals(); }
    void TearDown() override { resetGlobals(); }
};

TEST_F(TypedNumber, TheNumberMeantOrTheMessageWhy) {
    // An empty read means refused, which keeps it apart from the 0 that an empty entry gives. The
    // places are those before the comma, those after it, and whether a minus is allowed.
    struct Case {
        const char* typed;
        ui::entry::NumberPlaces places;
        std::optional<double> read;
        const char* why;  // the message's first line, where refused
    };
    // Points are taken as thousands separators, so "1.500" is 1500. An entry that doesn't fit is
    // refused, not rounded or cut: "1.234,56" doesn't become 1234 or 1235.
    const Case cases[] = {
        {"1.500", {7, 0, false}, 1500, ""},
        {"1.234.567", {7, 0, false}, 1234567, ""},
        {"   7", {7, 0, false}, 7, ""},
        {"", {2, 0, false}, 0, ""},
        {"05", {2, 0, false}, 5, ""},
        {"1.234,56", {7, 0, false}, std::nullopt,
         "\"1.234,56\" hat mehr Nachkommastellen, als das Feld hält: es nimmt nur ganze Zahlen"},
        {"12-4", {7, 0, false}, std::nullopt, "In \"12-4\" steht das Vorzeichen nicht vorn"},
        {"-5", {2, 0, false}, std::nullopt,
         "\"-5\" hat ein Minus, das hier nichts bedeutet: das Feld nimmt nur Zahlen ab 0"},
        {"123", {2, 0, false}, std::nullopt,
         "\"123\" hat mehr Stellen vor dem Komma, als das Feld hält: höchstens 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ui::headless::Script user;
        const std::string why = c.why;
        // The message is queued just for the refused entries; the accepted ones must leave the
        // script's record empty.
        if (!why.empty()) user.message(ui::kRefusedEntry);
        const std::string helpBefore = g<DialogState>().wnr;
        EXPECT_EQ(typedNumber(c.typed, c.places), c.read);
        user.verify();
        EXPECT_EQ(g<DialogState>().wnr, helpBefore) << "the dialog's help id stays";
        if (why.empty()) {
            EXPECT_TRUE(user.record().empty());
            continue;
        }
        const auto& lines = user.record().at(0).lines;
        // The reason stands in the second line and the rule for comma and points in the third.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[1], why);
        EXPECT_EQ(lines[2], "Dezimalzeichen ist das Komma; Punkte vor dem Komma trennen die Tausender (1.234,56)");
    }
}

}  // namespace
