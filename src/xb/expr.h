#pragma once
// Expressions of the old runtime (index keys, filters, relations, macro texts),
// compiled once and evaluated many times over a resolver of names.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "xb/value.h"

namespace xb {

// Supplies the names an expression uses: fields of a work area, alias->field, variables.
// Names are bound once, at compile time, to slot numbers the resolver chooses; evaluation
// then fetches by slot. fetch() may reuse the storage of `out` (a text keeps its capacity).
class Resolver {
public:
    virtual ~Resolver() = default;
    // `alias` is empty for a plain name; both come upper-cased (names are matched
    // without regard to case). Answers nullopt for an unknown name.
    virtual std::optional<int> bind(std::string_view alias, std::string_view name) = 0;
    // A numeric field's value carries the field's width (Number::width), which STR()
    // without a length takes.
    virtual void fetch(int slot, Value& out) const = 0;
    // The record context of RECNO() and DELETED(); 0 and false without a table.
    virtual double recno() const { return 0; }
    virtual bool deleted() const { return false; }
};

// A syntax error, an unknown name or function, or a wrong argument count, found while
// compiling; names the expression text and the 1-based character position.
class ExprError : public std::runtime_error {
public:
    ExprError(std::string text, std::size_t position, const std::string& what);
    const std::string& exprText() const { return text_; }
    std::size_t position() const { return position_; }
private:
    std::string text_;
    std::size_t position_;
};

// A value of the wrong type met while evaluating ("A" + 1, UPPER(5)).
class EvalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Named functions an expression may call. The built-in ones (UPPER, STR, DTOS, IIF …)
// are always there and are not in the registry; the system adds its own through the
// global registry, at start-up. A call is bound when the expression is compiled:
// first to a built-in of that name, then to a registered function, then to the
// built-in that an abbreviation of four or more letters names (DELE, SUBS, ALLT).
struct FunctionCall {
    std::span<const Value> args;
    const Resolver& resolver;
};
using Function = std::function<Value(const FunctionCall&)>;

class FunctionRegistry {
public:
    static FunctionRegistry& global();
    // Names are matched without regard to case; a later registration replaces an earlier one.
    void add(std::string_view name, int minArgs, int maxArgs, Function fn);
    struct Entry {
        int minArgs;
        int maxArgs;
        Function fn;
    };
    const Entry* find(std::string_view name) const;
private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
    FunctionRegistry();
};

// One part of a text that an expression joins from names alone: the first `count`
// characters (all for a negative count) of the text the name `slot` fetches, upper-cased
// (xb::upper) or as it is.
struct TextPart {
    int slot;
    long count;
    bool upper;
};

// A compiled expression keeps scratch values between evaluations, so that evaluating
// it again allocates nothing beyond growing the result text: one thread at a time.
class Expr {
public:
    Expr();
    ~Expr();
    Expr(Expr&&) noexcept;
    Expr& operator=(Expr&&) noexcept;
    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;

    // Throws ExprError.
    static Expr compile(std::string_view text, Resolver& resolver);

    // Evaluates over the resolver the expression was compiled with (or one that binds the
    // same slots). Throws EvalError on a type mismatch.
    Value eval(const Resolver& resolver) const;
    // Evaluates into `out`, reusing its storage: the fast path for keys.
    void evalInto(const Resolver& resolver, Value& out) const;
    // For filters and conditions: throws EvalError when the result is not logical.
    bool test(const Resolver& resolver) const;

    // For an expression of names joined by "+", with UPPER() and LEFT(…, n) around them
    // (n a whole number written out): the parts it joins, in order, which give the
    // expression's value whenever every name fetches a text. nullopt for any other
    // expression.
    std::optional<std::vector<TextPart>> textParts() const;

    const std::string& text() const;
    bool valid() const { return root_ != nullptr; }

private:
    struct Node;
    std::string text_;
    std::unique_ptr<Node> root_;
};

}  // namespace xb
