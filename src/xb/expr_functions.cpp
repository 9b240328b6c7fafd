// The built-in functions of expressions, and calls of the system's registered ones.
//
// Functions whose result is the text of their first argument changed (UPPER, LOWER,
// the trims, LEFT) work in place on the caller's value, so a key expression such as
// upper(left(arttext1,25)) allocates nothing once its buffers have grown.
#include <algorithm>
#include <cmath>
#include <string>

#include "xb/codepage.h"
#include "xb/date.h"
#include "xb/expr_node.h"
#include "xb/number.h"
#include "xb/picture.h"
#include "xb/text.h"

namespace xb::detail {
namespace {

class Call;
using Impl = void (*)(const Call& call, const Resolver& resolver, Value& out);

struct Builtin : BuiltinInfo {
    Impl impl;
};

class Call : public ExprNode {
public:
    Call(std::size_t position, const Builtin& fn, std::vector<NodePtr> args)
        : ExprNode(position), fn_(fn), args_(std::move(args)), scratch_(args_.size()) {}

    void eval(const Resolver& resolver, Value& out) const override { fn_.impl(*this, resolver, out); }
    bool textParts(std::vector<TextPart>& out, bool upper, long count) const override;

    std::size_t argc() const { return args_.size(); }

    // Argument `i` evaluated into the node's scratch value for it.
    const Value& arg(const Resolver& r, std::size_t i) const {
        args_[i]->eval(r, scratch_[i]);
        return scratch_[i];
    }
    // Argument `i` evaluated into `out` (for results built on it).
    void argInto(const Resolver& r, std::size_t i, Value& out) const { args_[i]->eval(r, out); }

    // Whether optional argument `i` was given (and is not NIL). Evaluates it: the
    // ...Of(i) accessors then read the value without evaluating it again.
    bool given(const Resolver& r, std::size_t i) const { return i < args_.size() && !arg(r, i).isNil(); }

    const std::string& text(const Resolver& r, std::size_t i) const { return (void)arg(r, i), textOf(i); }
    const Number& number(const Resolver& r, std::size_t i) const { return (void)arg(r, i), numberOf(i); }
    long whole(const Resolver& r, std::size_t i) const { return (void)arg(r, i), wholeOf(i); }
    long length(const Resolver& r, std::size_t i, std::size_t unit = 1) const {
        return (void)arg(r, i), lengthOf(i, unit);
    }

    const std::string& textOf(std::size_t i) const { return check(scratch_[i], i, Type::Text).text(); }
    const Number& numberOf(std::size_t i) const { return check(scratch_[i], i, Type::Number).num(); }
    // The whole part, held within ±2^31 (NaN counts as 0).
    long wholeOf(std::size_t i) const {
        const double x = intPart(numberOf(i).value);
        if (std::isnan(x)) return 0;
        return static_cast<long>(std::clamp(x, -2147483648.0, 2147483647.0));
    }
    // A length or count of characters (of `unit` characters each): no text grows
    // beyond the old runtime's 65535 characters, so a wrong expression can't claim
    // all memory.
    long lengthOf(std::size_t i, std::size_t unit = 1) const {
        const long n = wholeOf(i);
        if (n > 0 && static_cast<std::size_t>(n) * (unit == 0 ? 1 : unit) > kMaxText) tooLong();
        return n;
    }
    [[noreturn]] void tooLong() const {
        typeError(*this, std::string(fn_.name) + "(): a text of more than 65535 characters");
    }
    static constexpr std::size_t kMaxText = 65535;

    Date date(const Resolver& r, std::size_t i) const { return check(arg(r, i), i, Type::Date).date(); }
    bool logical(const Resolver& r, std::size_t i) const {
        return check(arg(r, i), i, Type::Logical).logical();
    }
    // Argument `i` (a text) evaluated into `out`, ready to be changed in place.
    std::string& textInto(const Resolver& r, std::size_t i, Value& out) const {
        argInto(r, i, out);
        return check(out, i, Type::Text).text();
    }

    template <typename V>
    V& check(V& v, std::size_t i, Type want) const {
        if (v.type() != want) wrongArg(i, v, typeName(want));
        return v;
    }
    [[noreturn]] void wrongArg(std::size_t i, const Value& v, const char* want) const {
        typeError(*this, std::string(fn_.name) + "(): argument " + std::to_string(i + 1) + " is " +
                             typeName(v.type()) + ", not " + want);
    }

private:
    const Builtin& fn_;
    std::vector<NodePtr> args_;
    mutable std::vector<Value> scratch_;
};

void setText(Value& out, std::string_view s) { clearText(out).assign(s); }
void setNumber(Value& out, double v, int scale = 0, int width = 0) { out = Value(Number{v, scale, width}); }

// Byte length of the first `count` characters of `s`.
std::size_t bytesOf(const std::string& s, long count) {
    std::size_t pos = 0;
    for (long i = 0; i < count && pos < s.size(); ++i) decode(s, pos);
    return pos;
}

char32_t fillChar(const Call& c, const Resolver& r, std::size_t i) {
    if (!c.given(r, i)) return U' ';
    const std::string& f = c.textOf(i);
    if (f.empty()) return U' ';
    std::size_t pos = 0;
    return decode(f, pos);
}

// --- texts ---------------------------------------------------------------------

void fnUpper(const Call& c, const Resolver& r, Value& out) { upperInPlace(c.textInto(r, 0, out)); }
void fnLower(const Call& c, const Resolver& r, Value& out) { lowerInPlace(c.textInto(r, 0, out)); }

void trimRight(std::string& s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    s.resize(n);
}
void trimLeft(std::string& s) { s.erase(0, std::min(s.find_first_not_of(' '), s.size())); }

void fnRtrim(const Call& c, const Resolver& r, Value& out) { trimRight(c.textInto(r, 0, out)); }
void fnLtrim(const Call& c, const Resolver& r, Value& out) { trimLeft(c.textInto(r, 0, out)); }
void fnAlltrim(const Call& c, const Resolver& r, Value& out) {
    std::string& s = c.textInto(r, 0, out);
    trimRight(s);
    trimLeft(s);
}

void fnLeft(const Call& c, const Resolver& r, Value& out) {
    const long count = c.whole(r, 1);
    std::string& s = c.textInto(r, 0, out);
    s.resize(count <= 0 ? 0 : bytesOf(s, count));
}
void fnRight(const Call& c, const Resolver& r, Value& out) {
    setText(out, right(c.text(r, 0), c.whole(r, 1)));
}
void fnSubstr(const Call& c, const Resolver& r, Value& out) {
    const std::string& s = c.text(r, 0);
    const long start = c.whole(r, 1);
    setText(out, c.given(r, 2) ? substr(s, start, c.wholeOf(2)) : substr(s, start));
}

template <std::string (*Pad)(std::string_view, long, char32_t)>
void fnPad(const Call& c, const Resolver& r, Value& out) {
    setText(out, Pad(c.text(r, 0), c.length(r, 1), fillChar(c, r, 2)));
}

void fnLen(const Call& c, const Resolver& r, Value& out) {
    const Value& v = c.arg(r, 0);
    if (v.isText()) setNumber(out, static_cast<double>(len(v.text())));
    else if (v.isArray()) setNumber(out, static_cast<double>(v.array().size()));
    else c.wrongArg(0, v, "text");
}
void fnAt(const Call& c, const Resolver& r, Value& out) {
    setNumber(out, static_cast<double>(at(c.text(r, 0), c.text(r, 1))));
}
void fnRat(const Call& c, const Resolver& r, Value& out) {
    setNumber(out, static_cast<double>(rat(c.text(r, 0), c.text(r, 1))));
}
void fnSpace(const Call& c, const Resolver& r, Value& out) { setText(out, space(c.length(r, 0))); }
void fnReplicate(const Call& c, const Resolver& r, Value& out) {
    const std::string& s = c.text(r, 0);
    setText(out, replicate(s, c.length(r, 1, len(s))));
}
void fnStrtran(const Call& c, const Resolver& r, Value& out) {
    const std::string replacement = c.given(r, 2) ? c.textOf(2) : std::string();
    const std::string& s = c.text(r, 0);
    const std::string& search = c.text(r, 1);
    if (!search.empty() && replacement.size() > search.size()) {
        std::size_t count = 0;
        for (std::size_t p = s.find(search); p != std::string::npos; p = s.find(search, p + search.size())) ++count;
        if (s.size() + count * (replacement.size() - search.size()) > 4 * Call::kMaxText)
            c.tooLong();
    }
    setText(out, strtran(s, search, replacement));
}
void fnStuff(const Call& c, const Resolver& r, Value& out) {
    setText(out, stuff(c.text(r, 0), c.whole(r, 1), c.whole(r, 2), c.text(r, 3)));
}
void fnIsdigit(const Call& c, const Resolver& r, Value& out) { out = Value(isdigit(c.text(r, 0))); }
void fnIsalpha(const Call& c, const Resolver& r, Value& out) { out = Value(isalpha(c.text(r, 0))); }

// Characters and their codes are those of code page 850, in which the tables store
// text: CHR(n) is the character that byte n stands for there, ASC its inverse.
void fnChr(const Call& c, const Resolver& r, Value& out) {
    const long code = c.whole(r, 0) & 0xFF;
    if (code < 0x80) setText(out, std::string(1, static_cast<char>(code)));
    else setText(out, toUtf8(std::string(1, static_cast<char>(code)), CodePage::CP850));
}
void fnAsc(const Call& c, const Resolver& r, Value& out) {
    const std::string& s = c.text(r, 0);
    if (s.empty()) return setNumber(out, 0);
    std::size_t pos = 0;
    decode(s, pos);
    const std::string b = fromUtf8(std::string_view(s).substr(0, pos), CodePage::CP850);
    setNumber(out, b.empty() ? 0 : static_cast<unsigned char>(b[0]));
}

// --- numbers -------------------------------------------------------------------

// Decimals of STR() and STRZERO(): beyond 20 no double has digits to show.
int decimalsOf(const Call& c, std::size_t i) { return static_cast<int>(std::clamp(c.wholeOf(i), 0L, 20L)); }

// STR(n): the number's own width and scale (a field's width, ten integer places
// for a computed value); STR(n, len): no decimals; STR(n, len, dec); STR(n,, dec):
// the default width for `dec` decimals.
void fnStr(const Call& c, const Resolver& r, Value& out) {
    const Number& n = c.number(r, 0);
    const bool hasDecimals = c.given(r, 2);
    if (!c.given(r, 1)) {
        if (!hasDecimals) return setText(out, str(n));
        return setText(out, str(Number{n.value, decimalsOf(c, 2), n.width}));
    }
    const int width = static_cast<int>(c.lengthOf(1));
    if (!hasDecimals) return setText(out, str(n, width));
    setText(out, str(n.value, width, decimalsOf(c, 2)));
}
// STRZERO: as STR, the leading blanks (and the sign) turned into zeros.
void fnStrzero(const Call& c, const Resolver& r, Value& out) {
    const Number& n = c.number(r, 0);
    const bool hasDecimals = c.given(r, 2);
    if (!c.given(r, 1)) return setText(out, strzero(n.value, static_cast<int>(str(n).size()), n.scale));
    setText(out, strzero(n.value, static_cast<int>(c.lengthOf(1)), hasDecimals ? decimalsOf(c, 2) : 0));
}
void fnVal(const Call& c, const Resolver& r, Value& out) { out = Value(val(c.text(r, 0))); }
void fnRound(const Call& c, const Resolver& r, Value& out) {
    const double x = c.number(r, 0).value;
    out = Value(roundNumber(x, static_cast<int>(std::clamp(c.whole(r, 1), -20L, 20L))));
}
void fnInt(const Call& c, const Resolver& r, Value& out) { setNumber(out, intPart(c.number(r, 0).value)); }
void fnAbs(const Call& c, const Resolver& r, Value& out) {
    const Number& n = c.number(r, 0);
    setNumber(out, std::fabs(n.value), n.scale);
}

template <bool Max>
void fnMaxMin(const Call& c, const Resolver& r, Value& out) {
    const Value& a = c.arg(r, 0);
    const Value& b = c.arg(r, 1);
    if (a.isNumber() && b.isNumber()) {
        const bool first = Max ? a.number() >= b.number() : a.number() <= b.number();
        out = first ? a : b;
    } else if (a.isDate() && b.isDate()) {
        const bool first = Max ? a.date() >= b.date() : a.date() <= b.date();
        out = first ? a : b;
    } else {
        c.wrongArg(a.isNumber() || a.isDate() ? 1 : 0, a.isNumber() || a.isDate() ? b : a, "number or date");
    }
}

// --- dates ---------------------------------------------------------------------

void fnDtos(const Call& c, const Resolver& r, Value& out) { setText(out, dtos(c.date(r, 0))); }
// DTOC follows the runtime's century setting.
void fnDtoc(const Call& c, const Resolver& r, Value& out) { setText(out, dtoc(c.date(r, 0))); }
// With the century whatever the setting: the form of every date on a document.
void fnDtoc4(const Call& c, const Resolver& r, Value& out) { setText(out, dtoc(c.date(r, 0), true)); }
void fnCtod(const Call& c, const Resolver& r, Value& out) { out = Value(ctod(c.text(r, 0))); }
// STR() of YEAR() is five wide, of MONTH() and DAY() three, as in the old runtime.
void fnYear(const Call& c, const Resolver& r, Value& out) { setNumber(out, c.date(r, 0).year(), 0, 5); }
void fnMonth(const Call& c, const Resolver& r, Value& out) { setNumber(out, c.date(r, 0).month(), 0, 3); }
void fnDay(const Call& c, const Resolver& r, Value& out) { setNumber(out, c.date(r, 0).day(), 0, 3); }
void fnDow(const Call& c, const Resolver& r, Value& out) { setNumber(out, c.date(r, 0).dow(), 0, 3); }
void fnCdow(const Call& c, const Resolver& r, Value& out) { setText(out, cdow(c.date(r, 0))); }
void fnCmonth(const Call& c, const Resolver& r, Value& out) { setText(out, cmonth(c.date(r, 0))); }
void fnDate(const Call&, const Resolver&, Value& out) { out = Value(Date::today()); }

// --- logic and record ----------------------------------------------------------

// IIF(cond, a, b) evaluates only the branch it answers.
void fnIif(const Call& c, const Resolver& r, Value& out) { c.argInto(r, c.logical(r, 0) ? 1 : 2, out); }
void fnEmpty(const Call& c, const Resolver& r, Value& out) { out = Value(empty(c.arg(r, 0))); }
void fnDeleted(const Call&, const Resolver& r, Value& out) { out = Value(r.deleted()); }
// STR() of RECNO() is seven wide.
void fnRecno(const Call&, const Resolver& r, Value& out) { setNumber(out, r.recno(), 0, 7); }

// DESCEND(x) turns a key into one that sorts the other way round, as the old
// runtime's did:
// - a text: every byte b of its code page 850 form becomes (256 - b) mod 256, and
//   the result is kept as the characters those bytes stand for in code page 850,
//   so that the index, which stores code page 850, holds exactly the complemented
//   bytes;
// - a number: negated;
// - a date: the number 5231808 - its day number (the empty date gives 5231808 and
//   so comes after every real date);
// - a logical: negated.
void fnDescend(const Call& c, const Resolver& r, Value& out) {
    c.argInto(r, 0, out);
    switch (out.type()) {
        case Type::Text: {
            std::string bytes = fromUtf8(out.text(), CodePage::CP850);
            for (char& b : bytes) b = static_cast<char>((256 - static_cast<unsigned char>(b)) & 0xFF);
            toUtf8Into(bytes, CodePage::CP850, out.text());
            return;
        }
        case Type::Number: {
            const Number& n = out.num();
            return setNumber(out, -n.value, n.scale, n.width);
        }
        case Type::Date: return setNumber(out, 5231808.0 - out.date().dayNumber());
        case Type::Logical: out = Value(!out.logical()); return;
        default: c.wrongArg(0, out, "text, number, date or logical");
    }
}

void fnTransform(const Call& c, const Resolver& r, Value& out) {
    const Value& v = c.arg(r, 0);
    setText(out, transform(v, c.text(r, 1)));
}

const Builtin kBuiltins[] = {
    {{"ABS", 1, 1, true}, fnAbs},
    {{"ALLTRIM", 1, 1, true}, fnAlltrim},
    {{"ASC", 1, 1, true}, fnAsc},
    {{"AT", 2, 2, true}, fnAt},
    {{"CDOW", 1, 1, true}, fnCdow},
    {{"CHR", 1, 1, true}, fnChr},
    {{"CMONTH", 1, 1, true}, fnCmonth},
    {{"CTOD", 1, 1, true}, fnCtod},
    {{"DATE", 0, 0, false}, fnDate},
    {{"DAY", 1, 1, true}, fnDay},
    {{"DELETED", 0, 0, false}, fnDeleted},
    {{"DESCEND", 1, 1, true}, fnDescend},
    {{"DOW", 1, 1, true}, fnDow},
    {{"DTOC", 1, 1, false}, fnDtoc},
    {{"DTOC4", 1, 1, true}, fnDtoc4},
    {{"DTOS", 1, 1, true}, fnDtos},
    {{"EMPTY", 1, 1, true}, fnEmpty},
    {{"IF", 3, 3, true}, fnIif},
    {{"IIF", 3, 3, true}, fnIif},
    {{"INT", 1, 1, true}, fnInt},
    {{"ISALPHA", 1, 1, true}, fnIsalpha},
    {{"ISDIGIT", 1, 1, true}, fnIsdigit},
    {{"LEFT", 2, 2, true}, fnLeft},
    {{"LEN", 1, 1, true}, fnLen},
    {{"LOWER", 1, 1, true}, fnLower},
    {{"LTRIM", 1, 1, true}, fnLtrim},
    {{"MAX", 2, 2, true}, fnMaxMin<true>},
    {{"MIN", 2, 2, true}, fnMaxMin<false>},
    {{"MONTH", 1, 1, true}, fnMonth},
    {{"PADC", 2, 3, true}, fnPad<padc>},
    {{"PADL", 2, 3, true}, fnPad<padl>},
    {{"PADR", 2, 3, true}, fnPad<padr>},
    {{"RAT", 2, 2, true}, fnRat},
    {{"RECNO", 0, 0, false}, fnRecno},
    {{"REPLICATE", 2, 2, true}, fnReplicate},
    {{"RIGHT", 2, 2, true}, fnRight},
    {{"ROUND", 2, 2, true}, fnRound},
    {{"RTRIM", 1, 1, true}, fnRtrim},
    {{"SPACE", 1, 1, true}, fnSpace},
    {{"STR", 1, 3, true}, fnStr},
    {{"STRTRAN", 2, 3, true}, fnStrtran},
    {{"STRZERO", 1, 3, true}, fnStrzero},
    {{"STUFF", 4, 4, true}, fnStuff},
    {{"SUBSTR", 2, 3, true}, fnSubstr},
    {{"TRANSFORM", 2, 2, false}, fnTransform},
    {{"TRIM", 1, 1, true}, fnRtrim},
    {{"UPPER", 1, 1, true}, fnUpper},
    {{"VAL", 1, 1, true}, fnVal},
    {{"YEAR", 1, 1, true}, fnYear},
};

// UPPER() keeps the number of characters, so UPPER(LEFT(x, n)) and LEFT(UPPER(x), n)
// are one part; LEFT() counts only as a whole number written out in the expression.
bool Call::textParts(std::vector<TextPart>& out, bool upper, long count) const {
    if (fn_.impl == fnUpper) return args_[0]->textParts(out, true, count);
    if (fn_.impl != fnLeft) return false;
    const auto* n = dynamic_cast<const Literal*>(args_[1].get());
    if (!n || !n->value().isNumber()) return false;
    const double x = n->value().number();
    if (!(x >= 0 && x <= double(kMaxText)) || x != std::floor(x)) return false;
    const long keep = static_cast<long>(x);
    return args_[0]->textParts(out, upper, count < 0 ? keep : std::min(count, keep));
}

// A call of a function the system registered: its arguments are evaluated into the
// node's scratch values and handed over as a span.
class RegistryCall : public ExprNode {
public:
    RegistryCall(std::size_t position, std::string name, Function fn, std::vector<NodePtr> args)
        : ExprNode(position), name_(std::move(name)), fn_(std::move(fn)), args_(std::move(args)),
          values_(args_.size()) {}

    void eval(const Resolver& resolver, Value& out) const override {
        for (std::size_t i = 0; i < args_.size(); ++i) args_[i]->eval(resolver, values_[i]);
        try {
            out = fn_(FunctionCall{std::span<const Value>(values_), resolver});
        } catch (const TypeError& e) {
            typeError(*this, name_ + "(): " + e.what());
        }
    }

private:
    std::string name_;
    Function fn_;
    std::vector<NodePtr> args_;
    mutable std::vector<Value> values_;
};

}  // namespace

const BuiltinInfo* findBuiltin(std::string_view upperName, bool byAbbreviation) {
    if (!byAbbreviation) {
        for (const Builtin& b : kBuiltins)
            if (upperName == b.name) return &b;
        return nullptr;
    }
    if (upperName.size() < 4) return nullptr;
    const Builtin* found = nullptr;
    for (const Builtin& b : kBuiltins) {
        if (std::string_view(b.name).starts_with(upperName)) {
            if (found) return nullptr;  // fits several
            found = &b;
        }
    }
    return found;
}

NodePtr makeBuiltinCall(std::size_t position, const BuiltinInfo& fn, std::vector<NodePtr> args) {
    return std::make_unique<Call>(position, static_cast<const Builtin&>(fn), std::move(args));
}

NodePtr makeRegistryCall(std::size_t position, std::string name, Function fn, std::vector<NodePtr> args) {
    return std::make_unique<RegistryCall>(position, std::move(name), std::move(fn), std::move(args));
}

}  // namespace xb::detail
