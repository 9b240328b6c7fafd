// Compiling and evaluating expressions; the registry of the system's functions.
#include "xb/expr.h"

#include <mutex>
#include <unordered_map>

#include "xb/expr_node.h"

namespace xb {

namespace {

// With what "unknown name", position 5 and the text a + x, this gives: unknown name at position 5
// of "a + x".
std::string describeError(const std::string& text, std::size_t position, const std::string& what) {
    return what + " at position " + std::to_string(position) + " of \"" + text + "\"";
}

}  // namespace

// The base class is initialised before the members, so the message is built while text still holds
// the expression; only then is it moved into text_.
ExprError::ExprError(std::string text, std::size_t position, const std::string& what)
    : std::runtime_error(describeError(text, position, what)), text_(std::move(text)), position_(position) {}

// --- registry --------------------------------------------------------------------

struct FunctionRegistry::Impl {
    mutable std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;  // by upper-case name
};

FunctionRegistry::FunctionRegistry() : impl_(std::make_shared<Impl>()) {}

FunctionRegistry& FunctionRegistry::global() {
    static FunctionRegistry registry;
    return registry;
}

void FunctionRegistry::add(std::string_view name, int minArgs, int maxArgs, Function fn) {
    std::lock_guard lock(impl_->mutex);
    impl_->entries.insert_or_assign(detail::upperAscii(name), Entry{minArgs, maxArgs, std::move(fn)});
}

const FunctionRegistry::Entry* FunctionRegistry::find(std::string_view name) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->entries.find(detail::upperAscii(name));
    // An unordered_map doesn't move its entries when it grows, so the pointer stays good while
    // other names are added; adding the same name again overwrites the entry it points to.
    return it == impl_->entries.end() ? nullptr : &it->second;
}

// --- expressions -----------------------------------------------------------------

struct Expr::Node {
    detail::NodePtr tree;
    mutable Value result;  // of test()
};

// These are defined here because unique_ptr needs the complete Node to destroy it, and the header
// only declares Node.
Expr::Expr() = default;
Expr::~Expr() = default;
Expr::Expr(Expr&&) noexcept = default;
Expr& Expr::operator=(Expr&&) noexcept = default;

Expr Expr::compile(std::string_view text, Resolver& resolver) {
    Expr e;
    e.text_ = std::string(text);
    e.root_ = std::make_unique<Node>();
    // Names are bound to the resolver's slots here, once; when parse throws, e is dropped and no
    // half-built expression gets out.
    e.root_->tree = detail::parse(e.text_, resolver);
    return e;
}

Value Expr::eval(const Resolver& resolver) const {
    Value v;
    evalInto(resolver, v);
    return v;
}

void Expr::evalInto(const Resolver& resolver, Value& out) const {
    if (!root_) throw EvalError("evaluation of an expression that was not compiled");
    try {
        root_->tree->eval(resolver, out);
    } catch (const EvalError& e) {
        // A message that ends in "at position n" is completed here with the text the position
        // counts in.
        throw EvalError(std::string(e.what()) + " of \"" + text_ + "\"");
    } catch (const TypeError& e) {
        throw EvalError(std::string(e.what()) + " in \"" + text_ + "\"");
    }
}

bool Expr::test(const Resolver& resolver) const {
    evalInto(resolver, root_->result);
    if (!root_->result.isLogical())
        throw EvalError("\"" + text_ + "\" gives a " + detail::typeName(root_->result.type()) + ", not a logical");
    return root_->result.logical();
}

std::optional<std::vector<TextPart>> Expr::textParts() const {
    std::vector<TextPart> parts;
    // The walk starts with no upper-casing and no cut (-1). A failed walk may have added some
    // parts already; they are dropped with the vector.
    if (!root_ || !root_->tree->textParts(parts, false, -1)) return std::nullopt;
    return parts;
}

const std::string& Expr::text() const { return text_; }

}  // namespace xb
