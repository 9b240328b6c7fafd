#pragma once
// The compiled form of an expression: a tree of nodes, each evaluating into a Value
// that the caller owns. Nodes keep scratch Values of their own, so that evaluating
// the same tree again reuses their text storage instead of allocating; this makes a
// compiled expression usable by one thread at a time.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xb/expr.h"
#include "xb/value.h"

namespace xb::detail {

class ExprNode {
public:
    explicit ExprNode(std::size_t position) : position_(position) {}
    virtual ~ExprNode() = default;
    ExprNode(const ExprNode&) = delete;
    ExprNode& operator=(const ExprNode&) = delete;

    virtual void eval(const Resolver& resolver, Value& out) const = 0;
    // A literal, or a node folded into one at compile time.
    virtual bool isConstant() const { return false; }
    // Appends the parts (see Expr::textParts) this node joins, itself inside UPPER()
    // when `upper` and inside LEFT(…, count) when count >= 0; false when it is not made
    // of names that way.
    virtual bool textParts(std::vector<TextPart>&, bool /*upper*/, long /*count*/) const { return false; }

    // 1-based character position of the node in the expression text.
    std::size_t position() const { return position_; }

    // Levels from this node down to its deepest leaf, which the parser keeps: evaluating
    // and destroying a tree recurse that deep.
    int height() const { return height_; }
    void setHeight(int height) { height_ = height; }

private:
    std::size_t position_;
    int height_ = 1;
};
using NodePtr = std::unique_ptr<ExprNode>;

class Literal : public ExprNode {
public:
    Literal(std::size_t position, Value value) : ExprNode(position), value_(std::move(value)) {}
    void eval(const Resolver& resolver, Value& out) const override;
    bool isConstant() const override { return true; }
    const Value& value() const { return value_; }

private:
    Value value_;
};

// Names of fields, variables and functions in upper case (they are ASCII).
inline std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Copies `v` into `out`, keeping the text storage of `out` where both are texts.
void assign(Value& out, const Value& v);
// Makes `out` an empty text, keeping its storage when it already is one.
std::string& clearText(Value& out);

// A run-time error at a position of the text. Expr adds the text to the message;
// while compiling, a constant part that fails becomes an ExprError at the position.
class PositionedError : public EvalError {
public:
    PositionedError(const std::string& what, std::size_t position);
    const std::string& bare() const { return bare_; }
    std::size_t position() const { return position_; }

private:
    std::string bare_;
    std::size_t position_;
};
[[noreturn]] void evalError(std::size_t position, const std::string& what);
[[noreturn]] inline void typeError(const ExprNode& node, const std::string& what) {
    evalError(node.position(), what);
}
const char* typeName(Type t);

// Operators. The parser builds them; evaluation lives in expr_eval.cpp.
enum class BinaryOp { Add, Sub, Mul, Div, Mod, Pow };
enum class CompareOp { Eq, ExactEq, Ne, Lt, Le, Gt, Ge, Contains };

NodePtr makeName(std::size_t position, int slot);
NodePtr makeNegate(std::size_t position, NodePtr operand);
NodePtr makeUnaryPlus(std::size_t position, NodePtr operand);
NodePtr makeNot(std::size_t position, NodePtr operand);
// A chain of + and - (texts, numbers, dates) evaluated left to right into one value.
struct ChainStep {
    BinaryOp op;  // Add or Sub
    std::size_t position;
    NodePtr operand;
};
NodePtr makeAddChain(NodePtr first, std::vector<ChainStep> steps);
NodePtr makeBinary(std::size_t position, BinaryOp op, NodePtr left, NodePtr right);
NodePtr makeCompare(std::size_t position, CompareOp op, NodePtr left, NodePtr right);
// .AND. / .OR. chains, evaluated with short-circuit.
NodePtr makeLogical(std::size_t position, bool isAnd, std::vector<NodePtr> operands);

// Functions. The built-in library lives in expr_functions.cpp.
struct BuiltinInfo {
    const char* name;
    int minArgs;
    int maxArgs;
    // Whether a call with constant arguments may be computed once while compiling
    // (not so DATE(), RECNO(), DELETED()).
    bool pure;
};
// Finds a built-in by its full name (`upperName` is upper case) or, with
// `byAbbreviation`, as the old runtime accepted, by an abbreviation of at least four
// letters that begins the name of exactly one built-in. nullptr when there is none.
const BuiltinInfo* findBuiltin(std::string_view upperName, bool byAbbreviation);
NodePtr makeBuiltinCall(std::size_t position, const BuiltinInfo& fn, std::vector<NodePtr> args);
NodePtr makeRegistryCall(std::size_t position, std::string name, Function fn, std::vector<NodePtr> args);

// Compiles `text` into a tree; throws ExprError.
NodePtr parse(std::string_view text, Resolver& resolver);

}  // namespace xb::detail
