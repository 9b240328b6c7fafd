// Evaluation of names, literals and operators.
#include <algorithm>
#include <cmath>
#include <string>

#include "xb/expr_node.h"
#include "xb/number.h"
#include "xb/text.h"

namespace xb::detail {

const char* typeName(Type t) {
    switch (t) {
        case Type::Nil: return "nil";
        case Type::Logical: return "logical";
        case Type::Number: return "number";
        case Type::Text: return "text";
        case Type::Date: return "date";
        case Type::Array: return "array";
    }
    return "?";
}

// what() carries the position, while bare_ keeps the message without it.
PositionedError::PositionedError(const std::string& what, std::size_t position)
    : EvalError(what + " at position " + std::to_string(position)), bare_(what), position_(position) {}

void evalError(std::size_t position, const std::string& what) { throw PositionedError(what, position); }

// Copying text into text reuses the buffer out already has; any other pairing replaces the value.
void assign(Value& out, const Value& v) {
    if (v.isText() && out.isText()) out.text().assign(v.text());
    else out = v;
}

// Empties out but keeps a text's capacity. The reference points into out, so it holds only until
// out is given another value.
std::string& clearText(Value& out) {
    if (!out.isText()) out = Value(std::string());
    std::string& s = out.text();
    s.clear();
    return s;
}

// Hands out a copy, because callers change the result in place: a chain appends to it, and the
// literal must read the same next time.
void Literal::eval(const Resolver&, Value& out) const { assign(out, value_); }

namespace {

class Name : public ExprNode {
public:
    Name(std::size_t position, int slot) : ExprNode(position), slot_(slot) {}
    void eval(const Resolver& resolver, Value& out) const override { resolver.fetch(slot_, out); }
    // A name is always one part; the upper-casing and the cut were gathered from the calls around
    // it on the way down.
    bool textParts(std::vector<TextPart>& out, bool upper, long count) const override {
        out.push_back({slot_, count, upper});
        return true;
    }

private:
    int slot_;
};

// Serves both signs. A plus changes no value but still insists on a number and, like the minus,
// drops the field width.
class Negate : public ExprNode {
public:
    Negate(std::size_t position, NodePtr operand, bool negate)
        : ExprNode(position), operand_(std::move(operand)), negate_(negate) {}
    void eval(const Resolver& resolver, Value& out) const override {
        operand_->eval(resolver, out);
        if (!out.isNumber())
            typeError(*this, std::string("sign before a ") + typeName(out.type()) + ", not a number");
        const Number& n = out.num();
        // n refers into out, so the new Number is complete before out is overwritten. 12.50 with
        // scale 2 and width 8 becomes -12.50 with scale 2 and width 0.
        out = Value(Number{negate_ ? -n.value : n.value, n.scale, 0});
    }

private:
    NodePtr operand_;
    bool negate_;
};

class Not : public ExprNode {
public:
    Not(std::size_t position, NodePtr operand) : ExprNode(position), operand_(std::move(operand)) {}
    void eval(const Resolver& resolver, Value& out) const override {
        operand_->eval(resolver, out);
        if (!out.isLogical()) typeError(*this, std::string(".NOT. of a ") + typeName(out.type()));
        out = Value(!out.logical());
    }

private:
    NodePtr operand_;
};

// Text - text: the left text's trailing blanks move behind the right text.
void subtractText(std::string& left, const std::string& right) {
    // "AB  " - "C " keeps 2 characters, remembers 2 blanks and gives "ABC" with 3 blanks: the
    // length stays the sum of both, 6. The two strings must be different objects, since left is
    // cut before right is read.
    std::size_t keep = left.size();
    while (keep > 0 && left[keep - 1] == ' ') --keep;
    const std::size_t blanks = left.size() - keep;
    left.resize(keep);
    left.append(right);
    left.append(blanks, ' ');
}

// The last day the calendar knows: 31.12.9999.
constexpr double kLastDay = 5373484;

// A date moved by a number of days (its whole part); the empty date stays empty.
Date moveDate(const ChainStep& step, Date d, double days, bool forward) {
    if (d.empty()) return d;
    // Reckoned in double, so a huge number of days can't overflow the 32-bit day number before the
    // range check.
    const double target = static_cast<double>(d.dayNumber()) + (forward ? intPart(days) : -intPart(days));
    // Written as a negated range so that NaN fails too. The lower bound 1 keeps a moved date from
    // turning into 0, the empty date.
    if (!(target >= 1 && target <= kLastDay)) evalError(step.position, "date outside the calendar");
    return Date::fromDayNumber(static_cast<std::int32_t>(target));
}

// A run of + and - worked from left to right, with out as the running result: each step's operand
// goes to rhs_ and is combined into out. For texts this means appending to one growing buffer
// instead of making a new text per operator. The scratch value makes a node usable by one
// evaluation at a time.
class AddChain : public ExprNode {
public:
    // The position is read from first before it is moved, as the base class is initialised ahead
    // of first_.
    AddChain(NodePtr first, std::vector<ChainStep> steps)
        : ExprNode(first->position()), first_(std::move(first)), steps_(std::move(steps)) {}

    void eval(const Resolver& resolver, Value& out) const override {
        first_->eval(resolver, out);
        for (const ChainStep& step : steps_) {
            step.operand->eval(resolver, rhs_);
            combine(step, out, rhs_);
        }
    }

    // Texts joined by "+" only; LEFT() over the joined text is left to the evaluator.
    bool textParts(std::vector<TextPart>& out, bool upper, long count) const override {
        // A cut over the joined text can't be shared out among the parts, because how many
        // characters each one yields is known only after fetching. Upper-casing can, so it is
        // passed on to each part.
        if (count >= 0 || !first_->textParts(out, upper, -1)) return false;
        // A minus moves blanks, so its result isn't a plain joining of parts. An operand that is
        // itself a chain adds its own parts in order.
        for (const ChainStep& step : steps_)
            if (step.op != BinaryOp::Add || !step.operand->textParts(out, upper, -1)) return false;
        return true;
    }

private:
    // The type of the running result and of the operand choose the meaning, so it can change along
    // the chain: date - date + number is first a number of days, then a sum of numbers.
    void combine(const ChainStep& step, Value& out, const Value& rhs) const {
        const bool add = step.op == BinaryOp::Add;
        const Type l = out.type();
        const Type r = rhs.type();
        if (l == Type::Text && r == Type::Text) {
            if (add) out.text().append(rhs.text());
            else subtractText(out.text(), rhs.text());
            return;
        }
        if (l == Type::Number && r == Type::Number) {
            // The qualifier is needed because the local bool add hides the function of that name.
            out = Value(add ? xb::add(out.num(), rhs.num()) : sub(out.num(), rhs.num()));
            return;
        }
        if (l == Type::Date && r == Type::Number) {
            out = Value(moveDate(step, out.date(), rhs.number(), add));
            return;
        }
        // Only the sum works with the number on the left; number - date falls through to the
        // error.
        if (add && l == Type::Number && r == Type::Date) {
            out = Value(moveDate(step, rhs.date(), out.number(), true));
            return;
        }
        if (!add && l == Type::Date && r == Type::Date) {
            // The empty date takes part with day number 0.
            out = Value(Number{static_cast<double>(out.date() - rhs.date()), 0, 0});
            return;
        }
        // Reports the position of the failing step, not that of the chain's start.
        evalError(step.position, std::string(add ? "+" : "-") + " of " + typeName(l) + " and " + typeName(r));
    }

    NodePtr first_;
    std::vector<ChainStep> steps_;
    mutable Value rhs_;
};

// The operators that need two numbers. Both sides are evaluated before either type is checked, so
// an error inside the right side comes before a complaint about the left.
class Binary : public ExprNode {
public:
    Binary(std::size_t position, BinaryOp op, NodePtr left, NodePtr right)
        : ExprNode(position), op_(op), left_(std::move(left)), right_(std::move(right)) {}

    void eval(const Resolver& resolver, Value& out) const override {
        left_->eval(resolver, out);
        right_->eval(resolver, rhs_);
        if (!out.isNumber() || !rhs_.isNumber())
            typeError(*this, std::string(symbol()) + " of " + typeName(out.type()) + " and " + typeName(rhs_.type()));
        // a and b refer into out and rhs_; each case below finishes its result before assigning it
        // to out.
        const Number& a = out.num();
        const Number& b = rhs_.num();
        switch (op_) {
            case BinaryOp::Mul: out = Value(mul(a, b)); return;
            case BinaryOp::Div: out = Value(div(a, b)); return;
            case BinaryOp::Mod: {
                // As a quotient, a remainder by zero gives 0.
                const double r = b.value == 0.0 ? 0.0 : std::fmod(a.value, b.value);
                // The remainder keeps the finer scale: 7.25 % 2 gives 1.25 with scale 2. fmod
                // gives it the sign of the left number, so -7 % 3 is -1.
                out = Value(Number{r, std::max(a.scale, b.scale), 0});
                return;
            }
            // The scale is the decimals setting at the time of evaluation, not of compiling.
            case BinaryOp::Pow: out = Value(Number{std::pow(a.value, b.value), decimalsSetting(), 0}); return;
            case BinaryOp::Add:
            case BinaryOp::Sub: break;  // built as chains
        }
    }

private:
    const char* symbol() const {
        switch (op_) {
            case BinaryOp::Mul: return "*";
            case BinaryOp::Div: return "/";
            case BinaryOp::Mod: return "%";
            case BinaryOp::Pow: return "**";
            default: return "?";
        }
    }

    BinaryOp op_;
    NodePtr left_;
    NodePtr right_;
    mutable Value rhs_;
};

// Numbers are equal when they differ by no more than binary error: 0.1 + 0.2 = 0.3.
int compareNumbers(double a, double b) {
    // The tolerance grows with the larger number but never falls below 1e-12: around 1000000 it is
    // 0.000001, and two numbers below 1 are compared with 1e-12 itself.
    const double tolerance = 1e-12 * std::max({1.0, std::fabs(a), std::fabs(b)});
    if (std::fabs(a - b) <= tolerance) return 0;
    return a < b ? -1 : 1;
}

// Gives -1, 0 or 1 using only <, which also puts false before true for logicals.
template <typename T>
int order(T a, T b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

class Compare : public ExprNode {
public:
    Compare(std::size_t position, CompareOp op, NodePtr left, NodePtr right)
        : ExprNode(position), op_(op), left_(std::move(left)), right_(std::move(right)) {}

    // Both sides go to scratch values of the node, so that a text fetched for the
    // comparison keeps its storage from one evaluation to the next.
    void eval(const Resolver& resolver, Value& out) const override {
        left_->eval(resolver, lhs_);
        right_->eval(resolver, rhs_);
        out = Value(result(lhs_, rhs_));
    }

private:
    // The checks build on each other: texts leave first, then Contains is refused for everything
    // else, then NIL is settled, so the switch sees two values of one type that are neither text
    // nor NIL.
    bool result(const Value& a, const Value& b) const {
        const Type ta = a.type();
        const Type tb = b.type();
        if (ta == Type::Text && tb == Type::Text) return compareTexts(a.text(), b.text());
        if (op_ == CompareOp::Contains) mismatch(ta, tb);
        if (ta == Type::Nil || tb == Type::Nil) {
            // NIL equals only NIL.
            if (op_ == CompareOp::Eq || op_ == CompareOp::ExactEq) return ta == tb;
            if (op_ == CompareOp::Ne) return ta != tb;
            // NIL has no order, so even NIL <= NIL ends here.
            mismatch(ta, tb);
        }
        // Nothing is converted for a comparison: a number against a text is an error, not false.
        if (ta != tb) mismatch(ta, tb);
        switch (ta) {
            case Type::Number: return fromOrder(compareNumbers(a.number(), b.number()));
            case Type::Date: return fromOrder(order(a.date().dayNumber(), b.date().dayNumber()));
            case Type::Logical: return fromOrder(order(a.logical(), b.logical()));
            // Two arrays end up here; they can't be compared, not even for equality.
            default: mismatch(ta, tb);
        }
    }

    // The exact setting is read at each evaluation, so changing it affects expressions already
    // compiled. ExactEq and Contains don't consult it.
    bool compareTexts(const std::string& a, const std::string& b) const {
        switch (op_) {
            case CompareOp::ExactEq: return a == b;
            // The sides are swapped: the right text is the one searched, the left the one looked
            // for.
            case CompareOp::Contains: return contains(b, a);
            case CompareOp::Eq: return eq(a, b, exactSetting());
            // The plain negation of Eq, so that the two can't both hold under either setting.
            case CompareOp::Ne: return !eq(a, b, exactSetting());
            default: return fromOrder(compare(a, b, exactSetting()));
        }
    }

    // Turns the sign of a three-way result into the operator's answer: -1 satisfies Lt, Le and Ne.
    bool fromOrder(int c) const {
        switch (op_) {
            case CompareOp::Eq:
            case CompareOp::ExactEq: return c == 0;
            case CompareOp::Ne: return c != 0;
            case CompareOp::Lt: return c < 0;
            case CompareOp::Le: return c <= 0;
            case CompareOp::Gt: return c > 0;
            case CompareOp::Ge: return c >= 0;
            case CompareOp::Contains: break;
        }
        return false;
    }

    // Must not return: result() has no value to give after calling it.
    [[noreturn]] void mismatch(Type a, Type b) const {
        typeError(*this, std::string("comparison of ") + typeName(a) + " and " + typeName(b));
    }

    CompareOp op_;
    NodePtr left_;
    NodePtr right_;
    mutable Value lhs_;
    mutable Value rhs_;
};

// Holds a whole run of operands under one operator, and evaluates them in order only until the
// answer is certain.
class Logical : public ExprNode {
public:
    Logical(std::size_t position, bool isAnd, std::vector<NodePtr> operands)
        : ExprNode(position), isAnd_(isAnd), operands_(std::move(operands)) {}

    void eval(const Resolver& resolver, Value& out) const override {
        for (const NodePtr& n : operands_) {
            n->eval(resolver, out);
            // Only operands that are reached are checked: .F. .AND. 5 gives false without an
            // error, while .T. .AND. 5 reports the position of the 5.
            if (!out.isLogical())
                evalError(n->position(), std::string(isAnd_ ? ".AND." : ".OR.") + " of a " + typeName(out.type()));
            // A false decides .AND. and a true decides .OR.; out already holds that value. If no
            // operand decides, the last one's value is the answer, so the list must not be empty.
            if (out.logical() != isAnd_) return;  // decided
        }
    }

private:
    bool isAnd_;
    std::vector<NodePtr> operands_;
};

}  // namespace

// The node classes are private to this file; code elsewhere builds them through these functions
// and sees only ExprNode.
NodePtr makeName(std::size_t position, int slot) { return std::make_unique<Name>(position, slot); }
NodePtr makeNegate(std::size_t position, NodePtr operand) {
    return std::make_unique<Negate>(position, std::move(operand), true);
}
NodePtr makeUnaryPlus(std::size_t position, NodePtr operand) {
    return std::make_unique<Negate>(position, std::move(operand), false);
}
NodePtr makeNot(std::size_t position, NodePtr operand) { return std::make_unique<Not>(position, std::move(operand)); }
NodePtr makeAddChain(NodePtr first, std::vector<ChainStep> steps) {
    return std::make_unique<AddChain>(std::move(first), std::move(steps));
}
// Takes Mul, Div, Mod and Pow; sums and differences belong in makeAddChain.
NodePtr makeBinary(std::size_t position, BinaryOp op, NodePtr left, NodePtr right) {
    return std::make_unique<Binary>(position, op, std::move(left), std::move(right));
}
NodePtr makeCompare(std::size_t position, CompareOp op, NodePtr left, NodePtr right) {
    return std::make_unique<Compare>(position, op, std::move(left), std::move(right));
}
NodePtr makeLogical(std::size_t position, bool isAnd, std::vector<NodePtr> operands) {
    return std::make_unique<Logical>(position, isAnd, std::move(operands));
}

}  // namespace xb::detail
