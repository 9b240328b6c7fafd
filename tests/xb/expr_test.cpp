/*
 * Compiles expression texts against a small in-memory record, evaluates them and compares the
 * values, their types and the scale of numbers. Compiling binds names to slots through the
 * resolver; evaluating fetches the values by slot, so one compiled expression can run again after
 * the record has changed. Most tests are tables that expectAll() runs through evalText() and
 * same(). The exact, decimals and century settings are global and act at evaluation, so a test
 * that changes one puts it back.
 */
#include "xb/expr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "xb/codepage.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace {

using xb::Value;

// Fields and variables of a small record, by upper-case name ("ALIAS->NAME" for an
// aliased field), with the record context of RECNO() and DELETED().
class RecordResolver : public xb::Resolver {
public:
    RecordResolver() = default;
    // Goes through set(), so a name listed twice keeps one slot and its last value.
    RecordResolver(std::initializer_list<std::pair<const std::string, Value>> fields) {
        for (const auto& [name, value] : fields) set(name, value);
    }

    // A known name keeps its slot and only its value changes, so an expression compiled earlier
    // reads the new value. Names must be given in upper case: the lookup is exact, and the
    // compiler asks for KURZNAME when the text says kurzname.
    void set(const std::string& name, Value v) {
        auto it = slots_.find(name);
        if (it == slots_.end()) {
            // The size before the push is the index that the new value is about to get, so the
            // slot has to be recorded first.
            slots_.emplace(name, static_cast<int>(values_.size()));
            values_.push_back(std::move(v));
        } else {
            values_[static_cast<std::size_t>(it->second)] = std::move(v);
        }
    }

    // With an alias the key is put together as in "VORDAT->PERSNR", so PERSNR alone and the
    // aliased field are separate entries. An empty result makes the compiler refuse the text with
    // an "unknown name" error.
    std::optional<int> bind(std::string_view alias, std::string_view name) override {
        std::string key = alias.empty() ? std::string(name) : std::string(alias) + "->" + std::string(name);
        auto it = slots_.find(key);
        if (it == slots_.end()) return std::nullopt;
        return it->second;
    }
    void fetch(int slot, Value& out) const override {
        // The slot must be one that bind() of this same object returned, since it indexes the
        // values directly.
        const Value& v = values_[static_cast<std::size_t>(slot)];
        // When both sides are text, the characters are copied into the string that out already
        // holds, so its buffer can be used again. In the other cases the whole value is replaced.
        if (v.isText() && out.isText()) out.text().assign(v.text());
        else out = v;
    }
    double recno() const override { return recno_; }
    bool deleted() const override { return deleted_; }

    // Public, so that a test can change the record number and the deleted mark between evaluations
    // without binding anything anew.
    double recno_ = 0;
    bool deleted_ = false;

private:
    // Maps a name to its index in values_. Entries are never removed, so the two containers stay
    // in step and a slot stays valid as long as the resolver lives.
    std::map<std::string, int> slots_;
    std::vector<Value> values_;
};

// Leaves the width at 0, unlike field(). STR() shows the difference: a plain 5 comes out ten wide,
// while a field of width 6 comes out six wide.
Value num(double v, int scale = 0) { return Value(xb::Number{v, scale, 0}); }
// A field value of type N: its width travels with it.
Value field(double v, int width, int scale = 0) { return Value(xb::Number{v, scale, width}); }
Value date(int y, int m, int d) { return Value(xb::Date::fromYmd(y, m, d)); }

// Writes a value for failure messages. The scale is shown because two numbers can print alike and
// still differ in it.
std::string show(const Value& v) {
    switch (v.type()) {
        case xb::Type::Nil: return "NIL";
        case xb::Type::Logical: return v.logical() ? ".T." : ".F.";
        case xb::Type::Number: return xb::plain(v.num()) + " (scale " + std::to_string(v.scale()) + ")";
        case xb::Type::Text: return "\"" + v.text() + "\"";
        case xb::Type::Date: return "date " + xb::dtos(v.date());
        case xb::Type::Array: return "array";
    }
    // The switch has no default, so a compiler can point out a type that was added and not
    // handled. This line is reached only for a value outside the listed types.
    return "?";
}

// Same type and content; numbers also of the same scale.
::testing::AssertionResult same(const Value& got, const Value& want) {
    // The type is compared first, because the content is only read once both sides are known to
    // agree on it. Numbers may differ by less than 1e-9 to absorb binary rounding, but 2.5 with
    // scale 4 is not the same as 2.5 with scale 1. The width of a number is not compared, so the
    // tests check widths through STR().
    bool ok = got.type() == want.type();
    if (ok && got.isNumber())
        ok = std::fabs(got.number() - want.number()) < 1e-9 && got.scale() == want.scale();
    else if (ok)
        ok = got == want;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << show(got) << ", want " << show(want);
}

// The resolver serves twice, for binding the names and for fetching the values. Slots have a
// meaning only in the resolver that handed them out, so both steps need the same one.
Value evalText(const std::string& text, RecordResolver& r) { return xb::Expr::compile(text, r).eval(r); }

// Restores the exact setting that a test changes.
class ExactSetting {
public:
    // The old setting is read in the initializer list, before the body changes it. The destructor
    // restores it even when a failed ASSERT or an exception leaves the scope early.
    explicit ExactSetting(bool on) : before_(xb::exactSetting()) { xb::setExactSetting(on); }
    ~ExactSetting() { xb::setExactSetting(before_); }

private:
    bool before_;
};

struct Case {
    const char* text;
    Value want;
};

void expectAll(const std::vector<Case>& cases, RecordResolver& r) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // An exception counts as a failure of its own case, and the loop goes on with the rest of
        // the table.
        try {
            EXPECT_TRUE(same(evalText(c.text, r), c.want));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(ExprOperators, PrecedenceAndResults) {
    RecordResolver r;
    // The scale of 4 for quotients and powers relies on the decimals setting being 4 when the test
    // starts. A remainder keeps the sign of the left side, so -7%3 is -1. Adding 1.9 to a date
    // moves it by one whole day, as the fraction is dropped.
    expectAll({
        {"1+2*3", num(7)},
        {"(1+2)*3", num(9)},
        {"10-2-3", num(5)},
        {"2*3**2", num(18, 4)},        // ** binds tighter than *, its scale is the decimals setting
        {"2^3**2", num(64, 4)},        // left to right
        {"-2**2", num(4, 4)},          // the sign binds tightest
        {"2**-1", num(0.5, 4)},
        {"10/4", num(2.5, 4)},         // a quotient has the decimals setting's scale
        {"1/0", num(0, 4)},            // as the old runtime's error handler answered
        {"7%3", num(1)},
        {"-7%3", num(-1)},
        {"7.5%2", num(1.5, 1)},
        {"1.5+2.25", num(3.75, 2)},    // a sum has the larger scale
        {"1.5*2.25", num(3.375, 3)},   // a product the sum of scales
        {"-1.50", num(-1.5, 2)},
        {"+3", num(3)},
        {"- -3", num(3)},
        {".5+1", num(1.5, 1)},
        {"'ab '+'cd'", Value("ab cd")},
        {"'ab  '-'cd'", Value("abcd  ")},  // trailing blanks move to the end
        {"\"a\"+[b]+'c'", Value("abc")},
        {"'Grüße'+'!'", Value("Grüße!")},
        {"ctod('30.01.2024')+30", date(2024, 2, 29)},
        {"30+ctod('30.01.2024')", date(2024, 2, 29)},
        {"ctod('01.03.2024')-1", date(2024, 2, 29)},
        {"ctod('01.03.2024')-ctod('01.02.2024')", num(29)},
        {"ctod('01.03.2024')+1.9", date(2024, 3, 2)},
        {"ctod('')+5", Value(xb::Date())},  // the empty date stays empty
        {"1<2 .and. 3>2", Value(true)},
        {".not. 1=2", Value(true)},
        {"!.f.", Value(true)},
        {"! 1 = 1", Value(false)},     // ! is .NOT.: below the comparisons
        {".t. .or. .f. .and. .f.", Value(true)},  // .AND. binds tighter than .OR.
        {"(.t. .or. .f.) .and. .f.", Value(false)},
        {".Y. = .T.", Value(true)},
        {".n. == .f.", Value(true)},
        {".f. < .t.", Value(true)},
        {"2#3 .and. 2<>3 .and. 2!=3", Value(true)},
        {"2<=2 .and. 2>=2 .and. .not. 2<2 .and. .not. 2>2", Value(true)},
        {"0.1+0.2 = 0.3", Value(true)},  // no binary error in comparisons
        {"0.1+0.2 == 0.3", Value(true)},
        {"1.005 > 1", Value(true)},
        {"ctod('') < ctod('01.01.1900')", Value(true)},
        {"ctod('31.12.2023') < ctod('01.01.2024')", Value(true)},
        {"'b' $ 'abc'", Value(true)},
        {"'' $ 'abc'", Value(true)},     // the empty text is in every text
        {"'x' $ 'abc'", Value(false)},
        {"'abc' $ 'b'", Value(false)},
        {"'a' < 'b'", Value(true)},
        {"'Z' < 'a'", Value(true)},
        {"'abc' == 'abc'", Value(true)},
        {"'abc ' == 'abc'", Value(false)},
        {"iif(1>2, 'a', 'b')", Value("b")},
        {"if(.t., 1, 2)", num(1)},
    }, r);
}

TEST(ExprOperators, DecimalsSettingGivesQuotientsTheirScale) {
    RecordResolver r;
    // Compiled once and evaluated under two settings. Both operands are constants, so a result
    // worked out while compiling would freeze the scale at the setting of that moment.
    const xb::Expr e = xb::Expr::compile("10/4", r);
    const int before = xb::decimalsSetting();
    xb::setDecimalsSetting(2);
    EXPECT_TRUE(same(e.eval(r), num(2.5, 2)));
    // EXPECT carries on after a failure, so a wrong result above still gets the setting restored.
    xb::setDecimalsSetting(before);
    EXPECT_TRUE(same(e.eval(r), num(2.5, before)));
}

TEST(ExprOperators, LogicalOperatorsShortCircuit) {
    // VORGANG is a number, and its type is only known once it is fetched. The calls of
    // upper(vorgang) therefore compile and would throw an EvalError if they were reached.
    RecordResolver r{{"VORGANG", field(5, 5)}};
    // The right side would be a type error if it ran.
    expectAll({
        {".f. .and. upper(vorgang) = 'X'", Value(false)},
        {".t. .or. upper(vorgang) = 'X'", Value(true)},
        {"iif(.t., 1, upper(vorgang))", num(1)},
        {"iif(.f., upper(vorgang), 'b')", Value("b")},
    }, r);
}

TEST(ExprComparison, TextEqualityFollowsTheExactSetting) {
    struct TextCase {
        // The other operators follow from "=". With exact off 'abc' begins with 'ab' and counts as
        // equal, so != is false; for the same reason 'abd' > 'ab' is false and >= is true. The
        // order of the sides matters: 'ab' does not begin with the longer 'ab  ', and 'ab' stays
        // less than 'abd' under both settings.
        const char* text;
        bool exactOn;
        bool exactOff;
    } cases[] = {
        {"'abc' = 'ab'", false, true},      // without exact: "begins with"
        {"'ab  ' = 'ab'", true, true},      // with exact: trailing blanks don't count
        {"'ab' = 'ab  '", true, false},
        {"'abc' = ''", false, true},
        {"'abc' == 'ab'", false, false},    // == is always exact
        {"'ab ' == 'ab'", false, false},
        {"'abc' != 'ab'", true, false},
        {"'abc' <> 'ab'", true, false},
        {"'abc' # 'ab'", true, false},
        {"'abd' > 'ab'", true, false},
        {"'abd' >= 'ab'", true, true},
        {"'ab' < 'abd'", true, true},
    };
    RecordResolver r;
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Compiled once, so the setting must act when it runs, not when it compiled.
        const xb::Expr e = xb::Expr::compile(c.text, r);
        {
            // The braces end the life of this guard before the next one starts, so each evaluation
            // runs under exactly one setting.
            ExactSetting exact(true);
            EXPECT_EQ(e.test(r), c.exactOn);
        }
        {
            ExactSetting exact(false);
            EXPECT_EQ(e.test(r), c.exactOff);
        }
    }
}

TEST(ExprComparison, FieldsAgainstTexts) {
    // With exact on, "=" ignores the blanks that fill up BESTNR, while "==" still sees them until
    // alltrim() takes them off.
    ExactSetting exact(true);
    RecordResolver r{{"A", Value("J")}, {"BESTNR", Value("4711           ")}, {"BESTNRDF", Value("4711")}};
    expectAll({
        {"a $\"JD\"", Value(true)},
        {"bestnr = bestnrdf", Value(true)},
        {"bestnr == bestnrdf", Value(false)},
        {"alltrim(bestnr) == bestnrdf", Value(true)},
    }, r);
}

TEST(ExprFunctions, TextFunctions) {
    RecordResolver r;
    // Positions and lengths count characters, not UTF-8 bytes: substr('Müller', 2, 3) is "üll" and
    // len() is 6. The two l stand at 3 and 4, so at() finds the first and rat() the last. A count
    // beyond the text, even 10**30, stops at its end. chr() and asc() go through code page 850,
    // where 129 is ü and 142 is Ä.
    expectAll({
        {"upper('äöü straße')", Value("ÄÖÜ STRAßE")},
        {"lower('ÄÖÜ ABC')", Value("äöü abc")},
        {"left('Müller', 2)", Value("Mü")},
        {"left('Müller', 0)", Value("")},
        {"left('ab', 5)", Value("ab")},
        {"right('Müller', 3)", Value("ler")},
        {"substr('Müller', 2, 3)", Value("üll")},
        {"substr('Müller', 4)", Value("ler")},
        {"substr('Müller', 9)", Value("")},
        {"trim('ab  ')", Value("ab")},
        {"rtrim('  ab  ')", Value("  ab")},
        {"ltrim('  ab  ')", Value("ab  ")},
        {"alltrim('  ab  ')", Value("ab")},
        {"alltrim('    ')", Value("")},
        {"padr('äb', 4)", Value("äb  ")},
        {"padl('äb', 4)", Value("  äb")},
        {"padc('ab', 6, '*')", Value("**ab**")},
        {"padr('abcdef', 3)", Value("abc")},
        {"left('ab', 10**30)", Value("ab")},
        {"len('Müller')", num(6)},
        {"len('')", num(0)},
        {"at('l', 'Müller')", num(3)},
        {"at('x', 'Müller')", num(0)},
        {"rat('l', 'Müller')", num(4)},
        {"space(3)", Value("   ")},
        {"replicate('ab', 3)", Value("ababab")},
        {"strtran('a-b-c', '-', '+')", Value("a+b+c")},
        {"stuff('abcd', 2, 2, 'X')", Value("aXd")},
        {"isdigit('1a')", Value(true)},
        {"isalpha('Ärger')", Value(true)},
        {"chr(65)", Value("A")},
        {"chr(142)", Value("Ä")},       // code page 850
        {"asc('A')", num(65)},
        {"asc('ü')", num(129)},
        {"asc('')", num(0)},
        {"empty('   ')", Value(true)},
        {"empty(' a ')", Value(false)},
        {"empty(0)", Value(true)},
        {"empty(ctod(''))", Value(true)},
        {"empty(.f.)", Value(true)},
    }, r);
}

TEST(ExprFunctions, NumberFunctions) {
    RecordResolver r;
    // str(1.5) is twelve wide: ten integer places, the point and one decimal. A number that does
    // not fit becomes asterisks, and in strzero(-5, 4) the sign takes one of the four places.
    // Rounding works on the decimal value, half away from zero: 2.675 gives 2.68 although its
    // binary form lies slightly below the half. int() cuts towards zero, so -2.7 becomes -2.
    expectAll({
        {"str(5)", Value("         5")},
        {"str(-5)", Value("        -5")},
        {"str(1.5)", Value("         1.5")},   // ten integer places, then the decimals
        {"str(3.14159, 6, 2)", Value("  3.14")},
        {"str(123.45, 4)", Value(" 123")},      // a length without decimals shows none
        {"str(123.45, 2)", Value("**")},
        {"str(7,,2)", Value("         7.00")},  // a left-out length: the default for the decimals
        {"strzero(5, 4)", Value("0005")},
        {"strzero(-5, 4)", Value("-005")},
        {"strzero(5)", Value("0000000005")},
        {"val('12.50')", num(12.5, 2)},
        {"val('  42abc')", num(42)},
        {"val('abc')", num(0)},
        {"round(2.675, 2)", num(2.68, 2)},
        {"round(-1.005, 2)", num(-1.01, 2)},
        {"round(1234.5, -1)", num(1230)},
        {"int(-2.7)", num(-2)},
        {"int(2.7)", num(2)},
        {"abs(-1.50)", num(1.5, 2)},
        {"max(1, 2)", num(2)},
        {"min(1, 2)", num(1)},
        {"max(ctod('01.01.2024'), ctod('02.01.2024'))", date(2024, 1, 2)},
        {"transform(1234.5, '@E 9,999.99')", Value("1.234,50")},
    }, r);
}

TEST(ExprFunctions, DateFunctions) {
    RecordResolver r{{"DATUM", date(2023, 12, 24)}, {"LEER", Value(xb::Date())}};
    // YEAR(), MONTH() and DAY() return numbers that carry a width of their own. same() does not
    // compare widths, which is why the STR() cases stand beside the plain ones.
    expectAll({
        {"dtos(datum)", Value("20231224")},
        {"dtos(leer)", Value("        ")},
        {"year(datum)", num(2023)},
        {"month(datum)", num(12)},
        {"day(datum)", num(24)},
        {"year(leer)", num(0)},
        {"str(year(datum))", Value(" 2023")},  // STR() of YEAR() is five wide
        {"str(month(datum))", Value(" 12")},
        {"str(day(datum))", Value(" 24")},
        {"dow(datum)", num(1)},                // a Sunday
        {"cdow(datum)", Value("Sonntag")},
        {"cmonth(datum)", Value("Dezember")},
        {"ctod('24.12.23') = datum", Value(true)},
        {"ctod('1.2.49')", date(2049, 2, 1)},
        {"ctod('1.2.50')", date(1950, 2, 1)},
        {"date() = date()", Value(true)},
    }, r);
    const Value today = evalText("date()", r);
    EXPECT_TRUE(same(today, Value(xb::Date::today())));
}

TEST(ExprFunctions, DtocFollowsTheCenturySetting) {
    RecordResolver r{{"DATUM", date(2023, 12, 24)}};
    // One compiled expression runs under both settings, so dtoc() has to read the century setting
    // at evaluation.
    const xb::Expr e = xb::Expr::compile("dtoc(datum)", r);
    const bool before = xb::centurySetting();
    xb::setCenturySetting(false);
    EXPECT_TRUE(same(e.eval(r), Value("24.12.23")));
    xb::setCenturySetting(true);
    EXPECT_TRUE(same(e.eval(r), Value("24.12.2023")));
    xb::setCenturySetting(before);
}

TEST(ExprFunctions, RecordContext) {
    RecordResolver r;
    // Set before the expressions run; recno() and deleted() take their answers from the resolver
    // and not from a field.
    r.recno_ = 42;
    r.deleted_ = true;
    expectAll({
        {"recno()", num(42)},
        {"str(recno())", Value("     42")},  // seven wide
        {"deleted()", Value(true)},
        {".not. dele()", Value(false)},
    }, r);
}

TEST(ExprFunctions, AbbreviationsOfFourOrMoreLetters) {
    RecordResolver r;
    // A function name may be cut to its first four letters or more, so DELE stands for DELETED and
    // REPL for REPLICATE. Three letters are refused, as the case with UPP among the compile errors
    // shows.
    expectAll({
        {"dele()", Value(false)},
        {"subs('abcd', 2, 2)", Value("bc")},
        {"allt('  a  ')", Value("a")},
        {"strz(5, 3)", Value("005")},
        {"desc(1)", num(-1)},
        {"uppe('a')", Value("A")},
        {"repl('-', 3)", Value("---")},
        {"UpPeR('a')", Value("A")},  // names without regard to case
    }, r);
}

TEST(ExprFunctions, DescendReversesTheOrder) {
    RecordResolver r{{"DATUM", date(2024, 1, 1)}};
    // Texts: each code page 850 byte complemented, so the stored key sorts backwards.
    const Value d = evalText("descend('AB')", r);
    // The lines below call text(), which only makes sense for a text value, so a wrong type ends
    // the test here.
    ASSERT_TRUE(d.isText());
    // Each byte becomes 256 minus its value: A is 65 and gives 191, or 0xBF; B is 66 and gives
    // 190, or 0xBE. The result is held as UTF-8 like other text, so it has to be converted to code
    // page 850 before the key bytes can be seen.
    EXPECT_EQ(xb::fromUtf8(d.text(), xb::CodePage::CP850), "\xBF\xBE");
    const std::string lo = xb::fromUtf8(evalText("descend('Müller')", r).text(), xb::CodePage::CP850);
    const std::string hi = xb::fromUtf8(evalText("descend('Maier')", r).text(), xb::CodePage::CP850);
    // Both names start with M, so the second byte decides: a is 97 and gives 159, ü is 129 and
    // gives 127. Comparing the UTF-8 forms instead would not show the order of the key bytes.
    EXPECT_GT(hi, lo);  // "Maier" sorts before "Müller", so its descend key after
    expectAll({
        {"descend(5.25)", num(-5.25, 2)},
        {"descend(.t.)", Value(false)},
        {"descend(datum) > descend(datum + 1)", Value(true)},
        {"descend(ctod('')) > descend(datum)", Value(true)},  // empty dates last
    }, r);
}

// The key, filter and relation expressions of the system over small records.
TEST(ExprKeys, KeysOfTheSystem) {
    // Texts are filled up with blanks to a fixed field width, as the keys need it: a shorter value
    // would shift the parts behind it and spoil the order.
    RecordResolver r{
        {"KURZNAME", Value("Müller         ")},
        {"PROJEKT", Value("Neubau Lindenstr.             ")},
        {"DATUM", date(2024, 3, 15)},
        {"UPDATE", Value(xb::Date())},
        {"PERSNR", Value("00042")},
        {"VORGANG", field(12345, 5)},
        {"PLZ", Value("50667")},
        {"ORT", Value("Köln                          ")},
        {"LKZ", Value("gh")},
        {"BESTNR", Value("b-4711         ")},
        {"APOS", field(200, 6)},
        {"FA", Value("Schäfer        ")},
        {"RDAT", date(2023, 1, 5)},
        {"ARTTEXT1", Value("Kabel NYM-J 3x1,5 mm² grau, Ring 100 m")},
        {"ARTSCH", Value("nym3x15        ")},
        {"LIEFERER", Value("EI")},
    };
    // Subtracting from 2099, 12 and 31 puts the newest date first. For 15.03.2024 the parts are
    // 75, 9 and 16, each ten wide, because the difference no longer carries the narrow width of
    // YEAR(), MONTH() or DAY(). In the same way 99999-12345 gives 87654, so higher numbers in
    // VORGANG sort first.
    expectAll({
        {"upper(kurzname)+ str(2099-year(datum))+str(12-month(datum))+str(31-day(datum))",
         Value("MÜLLER                 75         9        16")},
        // An empty date gives 2099, 12 and 31 and so comes after every real date.
        {"upper(kurzname)+ str(2099-year(update))+str(12-month(update))+str(31-day(update))",
         Value("MÜLLER               2099        12        31")},
        {"upper(projekt)+ str(2099-year(datum))+str(12-month(datum))+str(31-day(datum))",
         Value("NEUBAU LINDENSTR.                     75         9        16")},
        {"persnr+alltrim(str(99999-vorgang))", Value("0004287654")},
        {"val(persnr)", num(42)},
        {"plz+upper(ort)", Value("50667KÖLN                          ")},
        {"upper(lkz)+upper(bestnr)+str(apos)", Value("GHB-4711            200")},  // 23 characters
        {"lkz+bestnr+str(apos)", Value("ghb-4711            200")},
        {"upper(fa)+dtos(rdat)", Value("SCHÄFER        20230105")},
        {"persnr+dtos(rdat)", Value("0004220230105")},
        {"upper(left(arttext1,25))", Value("KABEL NYM-J 3X1,5 MM² GRA")},
        {"upper(artsch)+lieferer", Value("NYM3X15        EI")},
        {"upper(lieferer + artsch)", Value("EINYM3X15        ")},
    }, r);
}

// Tables that keep the job number as text: partial payments (left-aligned) and fitter
// hours (right-aligned).
TEST(ExprKeys, KeysOverJobNumbersAsText) {
    // The number is right-aligned in five characters. A blank sorts before the digits, so "  815"
    // comes before " 1200" as it does by value, and val() skips the leading blanks.
    RecordResolver r{{"VORGANG", Value("  815")}, {"MONTNAME", Value("MEI  ")}, {"DATUM", date(2024, 6, 3)},
                     {"NR", field(17, 6)}};
    expectAll({
        {"val(vorgang)", num(815)},
        {"dtos(datum)+montname", Value("20240603MEI  ")},
        {"vorgang+montname+dtos(datum)", Value("  815MEI  20240603")},
        {"vorgang + dtos(datum)", Value("  81520240603")},
        {"nr", field(17, 6)},
    }, r);
}

TEST(ExprKeys, KeyWidthsAreFixed) {
    RecordResolver r{{"LKZ", Value("gh")}, {"BESTNR", Value("b-4711         ")}, {"APOS", field(200, 6)}};
    // 2 + 15 + 6 characters. The last six come from the field's own width; a number without one
    // would be made ten wide by str() and lengthen the key to 27.
    EXPECT_EQ(xb::len(evalText("upper(lkz)+upper(bestnr)+str(apos)", r).text()), 23u);
    EXPECT_EQ(xb::len(evalText("upper(bestnr)+str(apos)", r).text()), 21u);
}

TEST(ExprKeys, FiltersOfTheSystem) {
    RecordResolver r{{"VORGANG", field(12345, 5)}, {"VORDF1", num(12000)}, {"VORDF2", num(13000)},
                     {"OPSUMME", field(12.5, 10, 2)}, {"A", Value("D")},
                     {"VORDAT->PERSNR", Value("00042")}, {"PERSNR", Value("00042")}};
    struct FilterCase {
        const char* text;
        // The deleted mark that the record has during this case; it is set before the expression
        // is tested.
        bool deleted;
        bool want;
    } cases[] = {
        {".not. dele()", false, true},
        {".not. dele()", true, false},
        {".not. deleted()", true, false},
        {"vorgang<=vordf2 .and. vorgang>=vordf1", false, true},
        {"opsumme>0", false, true},
        {"a $\"JD\"", false, true},
        {"vordat->persnr = persnr", false, true},
        {"VorDat->PersNr == '00042'", false, true},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.text);
        r.deleted_ = c.deleted;
        // test() gives a plain bool and demands a logical result; a filter of another type throws
        // an EvalError.
        EXPECT_EQ(xb::Expr::compile(c.text, r).test(r), c.want);
    }
}

TEST(ExprKeys, EvaluationReusesTheResultsStorage) {
    RecordResolver r{{"A", Value("Müller Elektro GmbH & Co KG")}, {"B", Value("50667")},
                     {"C", Value("Köln-Lindenthal               ")}};
    const xb::Expr e = xb::Expr::compile("UPPER(a)+b+c", r);
    Value out;
    e.evalInto(r, out);
    EXPECT_EQ(out.text(), "MÜLLER ELEKTRO GMBH & CO KG50667Köln-Lindenthal               ");
    // The result is over 60 bytes long, too long for the buffer that common string implementations
    // keep inside the object. An equal address therefore means that the heap block was used again.
    const char* storage = out.text().data();
    // The new value needs 27 bytes where the old one needed 28, since ü takes two. The second
    // result is thus no longer than the first and fits the existing block.
    r.set("A", Value("Schmidt Haustechnik GmbH   "));
    e.evalInto(r, out);
    EXPECT_EQ(out.text(), "SCHMIDT HAUSTECHNIK GMBH   50667Köln-Lindenthal               ");
    EXPECT_EQ(out.text().data(), storage);
}

TEST(ExprErrors, CompileErrorsNameTextAndPosition) {
    struct ErrorCase {
        const char* text;
        // Counted in characters from 1. An error at the end of the text lies one past the last
        // character, so "1 +" reports 4. A quote or bracket that is never closed is reported where
        // it opens, and a wrong number of arguments at the function's name.
        std::size_t position;
        // Only a part of the message is fixed here, so the rest of its wording may change without
        // breaking the case.
        const char* fragment;
    } cases[] = {
        {"", 1, "empty"},
        {"   ", 1, "empty"},
        {"upper(", 7, "expected"},
        {"foo(1)", 1, "unknown function FOO"},
        {"kurzname + nosuch", 12, "unknown name NOSUCH"},
        {"nosuch->kurzname", 1, "unknown name NOSUCH->KURZNAME"},
        {"vordat->", 9, "field name"},
        {"1 +", 4, "end of the expression"},
        {"'abc", 1, "closing"},
        {"[abc", 1, "closing"},
        {"str()", 1, "STR() takes 1 to 3 arguments, not 0"},
        {"left('a')", 1, "LEFT() takes 2 arguments, not 1"},
        {"dele(1)", 1, "DELE() takes 0 arguments"},
        {"1 2", 3, "unexpected number"},
        {"(1))", 4, "unexpected \")\""},
        {".x. = 1", 1, "unknown operator"},
        {"'ä' + ?", 7, "unexpected character"},  // positions count characters
        {"(1 + 2", 7, "\")\""},
        {"1 + * 2", 5, "expected a value"},
        {"upper(5)", 1, "argument 1 is number, not text"},  // constant: found at once
        {"'a' + 1", 5, "+ of text and number"},
        {"upp('a')", 1, "unknown function UPP"},  // abbreviations need four letters
    };
    RecordResolver r{{"KURZNAME", Value("x")}, {"VORDAT->PERSNR", Value("1")}};
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            xb::Expr::compile(c.text, r);
            // Reached only when compile() did not throw, which makes a text that is accepted by
            // mistake count as a failure.
            ADD_FAILURE() << "compiled";
        } catch (const xb::ExprError& e) {
            EXPECT_EQ(e.exprText(), c.text);
            EXPECT_EQ(e.position(), c.position) << e.what();
            const std::string what = e.what();
            EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
            // The message must also quote the whole expression, so that it can be understood
            // without the code that compiled it.
            EXPECT_NE(what.find(std::string("\"") + c.text + "\""), std::string::npos) << what;
        }
    }
}

TEST(ExprErrors, TypeMismatchAtRunTime) {
    RecordResolver r{{"KURZNAME", Value("Müller")}, {"VORGANG", field(5, 5)}, {"DATUM", date(2024, 1, 1)}};
    // The fields hide their types until they are fetched, so these texts must compile and fail
    // only when evaluated. The length limits are passed with room to spare: VORGANG is 5, so
    // space() is asked for 100,000 characters, and strtran() would turn 60,000 letters into
    // 720,000.
    const char* cases[] = {
        "kurzname + vorgang", "upper(vorgang)", "vorgang + dtos(datum)", ".not. kurzname",
        "kurzname .and. .t.", "datum * 2",  "kurzname < vorgang", "-kurzname",
        "datum + datum", "vorgang $ kurzname", "iif(vorgang, 1, 2)", "year(kurzname)",
        // No text beyond the old runtime's 65535 characters, no date beyond the calendar.
        "space(vorgang * 20000)", "replicate(kurzname, 20000)", "padr(kurzname, 70000)",
        "str(vorgang, 100000)", "strtran(replicate('a', 60000), 'a', kurzname + kurzname)", "ctod('31.12.9999') + vorgang", "datum - 10**8",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Stands outside EXPECT_THROW on purpose: an error while compiling must not pass for the
        // expected error at run time.
        const xb::Expr e = xb::Expr::compile(text, r);
        EXPECT_THROW(e.eval(r), xb::EvalError);
    }
    // A filter must give a logical.
    EXPECT_THROW(xb::Expr::compile("kurzname", r).test(r), xb::EvalError);
    try {
        xb::Expr::compile("upper(vorgang)", r).eval(r);
    } catch (const xb::EvalError& e) {
        EXPECT_NE(std::string(e.what()).find("upper(vorgang)"), std::string::npos) << e.what();
    }
    // A default-constructed expression holds nothing to run. It reports that through valid() and
    // throws on evaluation, so a caller never gets an empty value for it.
    EXPECT_THROW(xb::Expr().eval(r), xb::EvalError);
    EXPECT_FALSE(xb::Expr().valid());
}

TEST(ExprRegistry, SystemFunctionsAreCalledByName) {
    // The registry is shared by the whole process and the test does not take its entries out
    // again. The ExprTest prefix keeps them apart from the names that other expressions use.
    auto& registry = xb::FunctionRegistry::global();
    registry.add("ExprTestPlus", 1, 2, [](const xb::FunctionCall& call) {
        // The limits of 1 and 2 arguments are checked at compile time, so the first argument is
        // there without a test, while the second has to be looked for. number() on a text throws,
        // which the caller of eval() sees as an EvalError.
        double sum = call.args[0].number();
        if (call.args.size() > 1) sum += call.args[1].number();
        return Value(xb::Number{sum, 0, 0});
    });
    // A function without arguments can still depend on the record: the call carries the resolver
    // of the running evaluation, so record number 3 gives 30.
    registry.add("ExprTestRecno", 0, 0, [](const xb::FunctionCall& call) {
        return Value(xb::Number{call.resolver.recno() * 10, 0, 0});
    });
    RecordResolver r;
    r.recno_ = 3;
    expectAll({
        {"exprtestplus(41)", num(41)},
        {"EXPRTESTPLUS(40, 2) + 1", num(43)},
        {"exprtestrecno()", num(30)},
    }, r);
    EXPECT_THROW(xb::Expr::compile("exprtestplus()", r), xb::ExprError);
    EXPECT_THROW(xb::Expr::compile("exprtestplus(1, 2, 3)", r), xb::ExprError);
    // A type error inside becomes an evaluation error.
    EXPECT_THROW(xb::Expr::compile("exprtestplus('a')", r).eval(r), xb::EvalError);

    // A later registration replaces the earlier one for expressions compiled after it.
    const xb::Expr before = xb::Expr::compile("exprtestplus(1)", r);
    // Registered in lower case and still replaces ExprTestPlus, as names are matched without
    // regard to case.
    registry.add("exprtestplus", 1, 1, [](const xb::FunctionCall&) { return Value("neu"); });
    // The older expression keeps the function it was compiled with, so it still gives 1, while a
    // fresh compile gets the new one.
    EXPECT_TRUE(same(before.eval(r), num(1)));
    EXPECT_TRUE(same(evalText("exprtestplus(1)", r), Value("neu")));
    ASSERT_NE(registry.find("EXPRTESTPLUS"), nullptr);
    EXPECT_EQ(registry.find("upper"), nullptr);  // built-ins are not in the registry
}

}  // namespace
