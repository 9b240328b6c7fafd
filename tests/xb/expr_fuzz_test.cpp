// Malformed and hostile expression texts, numbers, dates and pictures: every outcome is a
// value or the runtime's own error, never a crash, an endless recursion or undefined
// behaviour. The random inputs are seeded, so a failure repeats; an input that once
// failed is kept below as a named case.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "xb/date.h"
#include "xb/expr.h"
#include "xb/number.h"
#include "xb/picture.h"

namespace {

using xb::Value;

// A record of one text, number, date and logical field, also reachable as A->name.
class SmallRecord : public xb::Resolver {
public:
    std::optional<int> bind(std::string_view alias, std::string_view name) override {
        if (!alias.empty() && alias != "A") return std::nullopt;
        for (std::size_t i = 0; i < kNames.size(); ++i)
            if (name == kNames[i]) return static_cast<int>(i);
        return std::nullopt;
    }
    void fetch(int slot, Value& out) const override {
        switch (slot) {
            case 0: out = Value(std::string("Müller & Söhne  ")); break;
            case 1: out = Value(xb::Number{1234.5, 2, 10}); break;
            case 2: out = Value(xb::Date::fromYmd(2024, 2, 29)); break;
            default: out = Value(true); break;
        }
    }
    double recno() const override { return 7; }

    static constexpr std::array<std::string_view, 4> kNames{"NAME", "PREIS", "DATUM", "OK"};
};

// Compiles and, when that succeeds, evaluates `text`; fails the test on anything
// other than a value, ExprError or EvalError.
void exercise(const std::string& text) {
    SCOPED_TRACE(text);
    SmallRecord record;
    try {
        const xb::Expr e = xb::Expr::compile(text, record);
        try {
            (void)e.eval(record);
        } catch (const xb::EvalError&) {
        }
    } catch (const xb::ExprError&) {
    } catch (const std::exception& e) {
        ADD_FAILURE() << "unexpected " << e.what();
    }
}

const std::vector<std::string> kTokens{
    "NAME", "PREIS", "DATUM", "OK", "A->NAME", "A->PREIS", "B->NAME", "->", "UNBEKANNT",
    "+", "-", "*", "/", "%", "**", "^", "=", "==", "!=", "<>", "#", "<", "<=", ">", ">=", "$",
    ".AND.", ".OR.", ".NOT.", "!", ".T.", ".F.", ".X.", ".", "(", ")", ",", ",,",
    "0", "1", "-1", "2.675", ".5", "99999999999999999999", "1e308", "\"abc\"", "'x'", "[ü]", "\"\"",
    "\"offen", "'offen", "[offen", "UPPER(", "STR(", "SUBSTR(", "IIF(", "DTOS(", "CTOD(", "VAL(",
    "TRANSFORM(", "REPLICATE(", "SPACE(", "PADR(", "PADL(", "STRZERO(", "ROUND(", "LEFT(", "RIGHT(",
    "AT(", "STUFF(", "STRTRAN(", "CHR(", "ASC(", "DATE()", "RECNO()", "DELETED()", "SUBS(", "ALLT(",
    "DESCEND(", "MAX(", "MIN(", "INT(", "ABS(", "LEN(", "EMPTY(", "DOW(", "CDOW(", "CMONTH(",
    " ", "\t", "§", "\xff", "\xc3", "@",
};

// Real keys and filters, the seeds that mutations start from.
const std::vector<std::string> kSeeds{
    "UPPER(NAME)+STR(PREIS,10,2)",
    "DTOS(DATUM)+LEFT(NAME,8)",
    "IIF(OK, PREIS*1.19, 0) >= 100 .AND. !EMPTY(NAME)",
    "A->PREIS - 1 > 0 .OR. \"Mü\" $ NAME",
    "STRZERO(RECNO(),7)+TRANSFORM(PREIS,\"@E 999,999.99\")",
    "SUBSTR(NAME, 2, 3) == 'ül' .AND. YEAR(DATUM) = 2024",
    "REPLICATE('-', LEN(NAME)) + PADR(NAME, 20, '.')",
    "ROUND(PREIS / 3, 2) ** 2 % 7",
};

std::string randomText(std::mt19937& rng) {
    std::uniform_int_distribution<std::size_t> count(1, 24);
    std::uniform_int_distribution<std::size_t> pick(0, kTokens.size() - 1);
    std::string s;
    for (std::size_t n = count(rng); n > 0; --n) s += kTokens[pick(rng)];
    return s;
}

std::string mutated(std::mt19937& rng) {
    std::string s = kSeeds[std::uniform_int_distribution<std::size_t>(0, kSeeds.size() - 1)(rng)];
    for (int n = std::uniform_int_distribution<int>(1, 4)(rng); n > 0; --n) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, s.size())(rng);
        const std::string& token = kTokens[std::uniform_int_distribution<std::size_t>(0, kTokens.size() - 1)(rng)];
        switch (rng() % 4) {
            case 0: s.insert(at, token); break;                         // insert a token
            case 1: if (at < s.size()) s.erase(at, 1 + rng() % 3); break;  // cut a few bytes
            case 2: if (at < s.size()) s[at] = static_cast<char>(rng()); break;  // a stray byte
            default: s = s.substr(0, at); break;                       // truncate
        }
    }
    return s;
}

std::string repeated(const std::string& open, std::size_t n, const std::string& core, const std::string& close) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += open;
    s += core;
    for (std::size_t i = 0; i < n; ++i) s += close;
    return s;
}

TEST(ExprFuzz, RandomAndMutatedTextsCompileOrFailCleanly) {
    std::mt19937 rng(20241218);
    for (int i = 0; i < 3000; ++i) exercise(randomText(rng));
    for (int i = 0; i < 3000; ++i) exercise(mutated(rng));
}

TEST(ExprFuzz, DeepNestingIsRefusedNotOverflowed) {
    // Each form once shallow (must compile) and once thousands of levels deep (must be
    // refused with an ExprError, not exhaust the stack while parsing, evaluating or
    // destroying the tree).
    struct Case {
        const char* name;
        std::string open, core, close;
    };
    const std::vector<Case> cases{
        {"parentheses", "(", "PREIS", ")"},
        {"function calls", "UPPER(", "NAME", ")"},
        {"unary minus", "-", "PREIS", ""},
        {"negation", "!", "OK", ""},
        {"dot negation", ".NOT.", "OK", ""},
        {"power chain", "", "PREIS", "^PREIS"},
        {"product chain", "", "PREIS", "*PREIS"},
        {"comparison chain", "", "OK", "=OK"},
        {"minus in parentheses", "-(", "PREIS", ")"},
        {"nested iif", "IIF(OK,", "1", ",2)"},
    };
    SmallRecord record;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NO_THROW((void)xb::Expr::compile(repeated(c.open, 20, c.core, c.close), record));
        for (std::size_t depth : {300u, 5000u}) {
            EXPECT_THROW((void)xb::Expr::compile(repeated(c.open, depth, c.core, c.close), record), xb::ExprError);
        }
        exercise(repeated(c.open, 3000, c.core, ""));  // unbalanced as well
    }
}

TEST(ExprFuzz, KeptInputs) {
    // Inputs that once broke the runtime.
    const std::vector<std::pair<const char*, std::string>> kept{
        {"unterminated text at the end", "NAME + \"abc"},
        {"arrow without a field", "A->"},
        {"lone dot", "."},
        {"wrong arity", "SUBSTR(NAME)"},
        {"empty arguments", "STR(,,)"},
        {"huge replicate", "REPLICATE('x', 1e18)"},
        {"huge space", "SPACE(99999999999999999999)"},
        {"huge padding", "PADR(NAME, 1e308)"},
        {"stray lead byte", "\xc3"},
        {"deep parentheses", repeated("(", 20000, "1", ")")},
    };
    for (const auto& [name, text] : kept) {
        SCOPED_TRACE(name);
        exercise(text);
    }
}

TEST(RuntimeFuzz, ValCtodAndTransformTakeAnyText) {
    const std::vector<std::string> parts{
        "0", "1", "9", "-", "+", ".", ",", "e", "E", " ", "1e308", "999999999999999999999", "nan", "inf",
        "ü", "\xff", "31", "12", "1950", "49", "50", "2024", "00", "29.02.", "/", "x",
    };
    const std::vector<std::string> pictures{
        "", "@E 999,999.99", "@!", "99.99", "@R 999-999", "@Z 9999", "@X", "@C", "@B", "@(",
        "@E", "@", "9", ".", ",", "#", "!", "X", "A", "N", "L", "Y", "*", "$", " ", "ü", "\xff", "@S3",
        "@S", "@S99999999999", "@K", "@E 9.999.999,99", "@R",
    };
    std::mt19937 rng(1950);
    auto pick = [&rng](const std::vector<std::string>& v) {
        return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)];
    };
    for (int i = 0; i < 4000; ++i) {
        std::string text, picture;
        for (int n = static_cast<int>(rng() % 8); n >= 0; --n) text += pick(parts);
        for (int n = static_cast<int>(rng() % 4); n >= 0; --n) picture += pick(pictures) + pick(parts);
        SCOPED_TRACE(text + " | " + picture);
        const xb::Number number = xb::val(text);
        const xb::Date date = xb::ctod(text);
        for (const Value& v : {Value(number), Value(date), Value(text), Value(i % 2 == 0)}) {
            try {
                (void)xb::transform(v, picture);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "transform threw " << e.what();
            }
        }
        (void)xb::dtoc(date);
        (void)xb::str(number);
    }
}

TEST(RuntimeFuzz, KeptPictures) {
    // A scroll width past the range of int once overflowed while the picture was read.
    for (const char* picture : {"@S99999999999", "@S99999999999999999999 XXX"}) {
        SCOPED_TRACE(picture);
        EXPECT_NO_THROW((void)xb::transform(Value(std::string("Müller")), picture));
    }
}

}  // namespace
