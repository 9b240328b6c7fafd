// Lexer and parser of expressions: text to a tree of nodes, names bound to the
// resolver's slots, calls bound to their functions, constant parts computed once.
//
// Precedence, from the loosest: .OR.; .AND.; .NOT. and !; the comparisons
// (= == != <> # < > <= >= $, all of one level, left to right); + and -; * / %;
// ** and ^ (left to right); unary - and +. Parentheses group.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "xb/expr_node.h"
#include "xb/number.h"
#include "xb/text.h"

namespace xb::detail {
namespace {

// Spellings of one operator share a kind: #, != and <> are all Ne, ** and ^ are both Power, ! and
// .NOT. are both Not. The parser therefore never looks at the spelling; only messages do, through
// Token::raw.
enum class Tok {
    End, Number, String, Ident, Arrow, LParen, RParen, Comma,
    Plus, Minus, Star, Slash, Percent, Power,
    Eq, ExactEq, Ne, Lt, Le, Gt, Ge, Dollar,
    Not, And, Or, True, False,
};

// `raw` is a view into the text given to the Lexer, so tokens must not outlive that text. `text`
// stays empty for operators, and `number` means something only when `kind` is Number.
struct Token {
    Tok kind = Tok::End;
    std::size_t pos = 0;   // 1-based character position
    std::string text;      // identifiers upper-cased; string literals without quotes
    std::string_view raw;  // as written
    Number number;
};

// The cast matters: std::isalpha and std::isalnum are undefined for negative values, which a plain
// char may hold for bytes from 0x80 up.
bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    // The list always ends with one End token, even for an empty text. The parser relies on it: it
    // never consumes End, so its index stays within the list.
    std::vector<Token> run() {
        std::vector<Token> tokens;
        for (;;) {
            skipBlanks();
            Token t;
            t.pos = charPos(i_);
            if (i_ >= text_.size()) {
                tokens.push_back(t);
                return tokens;
            }
            const std::size_t start = i_;
            lexOne(t);
            t.raw = text_.substr(start, i_ - start);
            tokens.push_back(std::move(t));
        }
    }

    // `pos` is a 1-based character position, as charPos() gives, not a byte offset.
    [[noreturn]] void fail(std::size_t pos, const std::string& what) const {
        throw ExprError(std::string(text_), pos, what);
    }

    // Counts on from the last position asked for, which lexing asks in order: a long
    // text costs no more than one pass.
    std::size_t charPos(std::size_t byte) const {
        // Going backwards starts the count again from the first byte; asking for the same or a
        // later byte carries on. UTF-8 continuation bytes are not counted: in 'é'+1 the plus sign
        // is byte 4 counting from 0, but three characters precede it, so its position is 4.
        if (byte < countedBytes_) countedBytes_ = countedChars_ = 0;
        for (; countedBytes_ < byte && countedBytes_ < text_.size(); ++countedBytes_)
            if ((static_cast<unsigned char>(text_[countedBytes_]) & 0xC0) != 0x80) ++countedChars_;
        return countedChars_ + 1;
    }

private:
    void skipBlanks() {
        while (i_ < text_.size() && (text_[i_] == ' ' || text_[i_] == '\t' || text_[i_] == '\r' || text_[i_] == '\n'))
            ++i_;
    }

    // Past the end this gives '\0', which is no digit, letter or operator, so the scanning loops
    // stop there without a bounds test of their own.
    char peek(std::size_t ahead = 0) const { return i_ + ahead < text_.size() ? text_[i_ + ahead] : '\0'; }

    void lexOne(Token& t) {
        const char c = peek();
        // Numbers are tried before dot words, so that .5 is a number while .T. goes on to
        // lexDotWord().
        if (isDigit(c) || (c == '.' && isDigit(peek(1)))) return lexNumber(t);
        if (c == '.') return lexDotWord(t);
        if (isIdentStart(c)) {
            const std::size_t start = i_;
            while (i_ < text_.size() && isIdentChar(text_[i_])) ++i_;
            t.kind = Tok::Ident;
            // Upper-casing here makes names and functions case-insensitive for the whole parser.
            // AND or NOT written without points is an ordinary name.
            t.text = upperAscii(text_.substr(start, i_ - start));
            return;
        }
        if (c == '"' || c == '\'' || c == '[') return lexString(t, c == '[' ? ']' : c);
        lexOperator(t, c);
    }

    // A sign is not part of the number; parseUnary() applies it. There is no exponent form either:
    // 1e5 lexes as the number 1 and the name E5, which the parser then refuses.
    void lexNumber(Token& t) {
        const std::size_t start = i_;
        while (isDigit(peek())) ++i_;
        // The point is taken only when a digit follows. In 1.AND.x the number ends at 1 and the
        // point is left to begin .AND.
        if (peek() == '.' && isDigit(peek(1))) {
            ++i_;
            while (isDigit(peek())) ++i_;
        }
        t.kind = Tok::Number;
        std::string digits(text_[start] == '.' ? "0" : "");
        digits.append(text_.substr(start, i_ - start));
        t.number = val(digits);
        t.number.width = 0;
    }

    // .T. .F. .Y. .N. .AND. .OR. .NOT.
    void lexDotWord(Token& t) {
        const std::size_t start = i_;
        ++i_;
        std::size_t wordStart = i_;
        while (std::isalpha(static_cast<unsigned char>(peek()))) ++i_;
        const std::string word = upperAscii(text_.substr(wordStart, i_ - wordStart));
        // Only letters may stand between the two points, so a blank inside, as in ". T.", is an
        // error, reported at the opening point.
        if (peek() != '.' || word.empty()) fail(charPos(start), "unknown operator beginning with \".\"");
        ++i_;
        if (word == "T" || word == "Y") t.kind = Tok::True;
        else if (word == "F" || word == "N") t.kind = Tok::False;
        else if (word == "AND") t.kind = Tok::And;
        else if (word == "OR") t.kind = Tok::Or;
        else if (word == "NOT") t.kind = Tok::Not;
        else fail(charPos(start), "unknown operator \"." + word + ".\"");
    }

    void lexString(Token& t, char close) {
        const std::size_t start = i_;
        // There is no escape: the first closing character ends the text, and brackets do not nest,
        // so [a[b]c] ends after b. A text holding one kind of quote has to be written with another
        // delimiter.
        const std::size_t end = text_.find(close, i_ + 1);
        if (end == std::string_view::npos) fail(charPos(start), "text without its closing " + std::string(1, close));
        t.kind = Tok::String;
        t.text = std::string(text_.substr(start + 1, end - start - 1));
        i_ = end + 1;
    }

    // The two-character operators are tested first, so "<=" never splits into "<" and "=". Only
    // the pairs listed exist: "=<" becomes Eq followed by Lt, which the parser refuses.
    void lexOperator(Token& t, char c) {
        const char n = peek(1);
        auto one = [&](Tok k) { t.kind = k; i_ += 1; };
        auto two = [&](Tok k) { t.kind = k; i_ += 2; };
        switch (c) {
            case '(': return one(Tok::LParen);
            case ')': return one(Tok::RParen);
            case ',': return one(Tok::Comma);
            case '+': return one(Tok::Plus);
            case '-': return n == '>' ? two(Tok::Arrow) : one(Tok::Minus);
            case '*': return n == '*' ? two(Tok::Power) : one(Tok::Star);
            case '^': return one(Tok::Power);
            case '/': return one(Tok::Slash);
            case '%': return one(Tok::Percent);
            case '$': return one(Tok::Dollar);
            case '#': return one(Tok::Ne);
            case '=': return n == '=' ? two(Tok::ExactEq) : one(Tok::Eq);
            case '!': return n == '=' ? two(Tok::Ne) : one(Tok::Not);
            case '<': return n == '=' ? two(Tok::Le) : n == '>' ? two(Tok::Ne) : one(Tok::Lt);
            case '>': return n == '=' ? two(Tok::Ge) : one(Tok::Gt);
            default: break;
        }
        // Decoding from a copy of the index leaves i_ on the offending character for charPos(),
        // and a character of several bytes is handled as one rather than by its first byte.
        std::size_t p = i_;
        std::string shown;
        append(shown, decode(text_, p));
        fail(charPos(i_), "unexpected character \"" + shown + "\"");
    }

    std::string_view text_;
    std::size_t i_ = 0;
    // Cache of charPos(): countedChars_ is the number of characters that begin in the first
    // countedBytes_ bytes. Both must change together.
    mutable std::size_t countedBytes_ = 0, countedChars_ = 0;
};

// Parsing, evaluating and destroying recurse as deep as the expression nests; nesting
// far beyond any real expression is refused rather than allowed to exhaust the stack.
constexpr int kMaxDepth = 256;

// Answers no names: constant parts are computed over it while compiling.
class NoNames : public Resolver {
public:
    // Folding reaches this resolver only with nodes whose operands are literals, so there is no
    // name for it to supply.
    std::optional<int> bind(std::string_view, std::string_view) override { return std::nullopt; }
    void fetch(int, Value&) const override {}
};

// Recursive descent: each parse method handles one level of precedence, calls the next tighter one
// for its operands, and leaves k_ on the first token it does not use. Errors are thrown as
// ExprError, and the unique_ptrs free whatever was built until then.
class Parser {
public:
    // The whole text is lexed before any parsing, so an unclosed quote at the end is reported
    // ahead of a syntax error nearer the beginning.
    Parser(std::string_view text, Resolver& resolver) : resolver_(resolver), lexer_(text), tokens_(lexer_.run()) {}

    NodePtr run() {
        if (at(Tok::End)) lexer_.fail(1, "empty expression");
        NodePtr n = parseOr();
        // Catches what no operator connects, such as the second number in "1 2" or a stray closing
        // parenthesis.
        if (!at(Tok::End)) fail(cur(), "unexpected " + describe(cur()));
        return n;
    }

private:
    const Token& cur() const { return tokens_[k_]; }
    const Token& next() const { return tokens_[k_ + 1 < tokens_.size() ? k_ + 1 : k_]; }
    bool at(Tok kind) const { return cur().kind == kind; }
    // The reference stays valid through nested parsing, because tokens_ does not change after
    // construction; callers keep it to report positions later. Call this only when the current
    // token is known not to be End.
    const Token& take() { return tokens_[k_++]; }
    [[noreturn]] void fail(const Token& t, const std::string& what) const { lexer_.fail(t.pos, what); }

    static std::string describe(const Token& t) {
        switch (t.kind) {
            case Tok::End: return "end of the expression";
            case Tok::Ident: return std::string("name ").append(t.text);
            case Tok::Number: return std::string("number ").append(t.raw);
            default: return std::string("\"").append(t.raw).append("\"");
        }
    }

    void expect(Tok kind, const char* what) {
        if (!at(kind)) fail(cur(), std::string("expected ") + what + ", found " + describe(cur()));
        ++k_;
    }

    // One level deeper into the text while parsing it.
    class Nesting {
    public:
        Nesting(Parser& p) : p_(p) {
            // Counts the recursion of the parser itself: parentheses, calls, .NOT. and unary signs
            // each hold one level while their inside is parsed. Level 256 is accepted, the next
            // one refused.
            if (++p_.depth_ > kMaxDepth) p_.fail(p_.cur(), "expression nested too deeply");
        }
        ~Nesting() { --p_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& p_;
    };

    // Gives `n` the height one above its highest operand, `operands` being their heights.
    NodePtr above(NodePtr n, int operands) {
        // Needed besides Nesting, because loops build deep trees without recursing. In a*b*c the
        // names have height 1, a*b has 2 and the whole has 3, so a long product of names reaches
        // the limit by its operators alone.
        if (operands + 1 > kMaxDepth) fail(cur(), "expression nested too deeply");
        n->setHeight(operands + 1);
        return n;
    }
    static int heightOf(const std::vector<NodePtr>& nodes) {
        // Starting at 0 gives a call without arguments the height 1, that of a leaf.
        int h = 0;
        for (const NodePtr& n : nodes) h = std::max(h, n->height());
        return h;
    }

    // Computes a node whose operands are all constant once, now.
    NodePtr fold(NodePtr n, bool foldable) {
        // Folding cascades: in (1+2)*3 the sum becomes the literal 3, so the product has constant
        // operands and becomes 9. A caller must pass false for a node whose result can depend on
        // settings or on the moment it runs.
        if (!foldable) return n;
        static NoNames noNames;
        Value v;
        try {
            // A constant part that fails is refused while compiling, even inside an .AND. or .OR.
            // whose short-circuit would have skipped it when run.
            n->eval(noNames, v);
        } catch (const PositionedError& e) {
            // The bare message is used because ExprError is given the expression text separately.
            lexer_.fail(e.position(), e.bare());
        } catch (const TypeError& e) {
            lexer_.fail(n->position(), e.what());
        }
        // The new literal has height 1 again, so folded operators add nothing to the height of the
        // tree. It keeps the position of the node it replaces, for later messages.
        return std::make_unique<Literal>(n->position(), std::move(v));
    }

    NodePtr parseOr() { return parseLogical(Tok::Or); }
    NodePtr parseAnd() { return parseLogical(Tok::And); }

    // Serves both operators: operands of .OR. come from parseAnd(), those of .AND. from
    // parseNot(), so a .OR. b .AND. c groups as a .OR. (b .AND. c). A run of one operator becomes
    // a single node, one level high however many operands it has, placed at its first operator.
    NodePtr parseLogical(Tok op) {
        NodePtr first = op == Tok::Or ? parseAnd() : parseNot();
        if (!at(op)) return first;
        const std::size_t pos = cur().pos;
        std::vector<NodePtr> operands;
        bool allConstant = first->isConstant();
        operands.push_back(std::move(first));
        while (at(op)) {
            ++k_;
            NodePtr n = op == Tok::Or ? parseAnd() : parseNot();
            allConstant = allConstant && n->isConstant();
            operands.push_back(std::move(n));
        }
        // Taken before the call below, which moves the operands away.
        const int h = heightOf(operands);
        return fold(above(makeLogical(pos, op == Tok::And, std::move(operands)), h), allConstant);
    }

    // Being looser than the comparisons, .NOT. a = b negates the whole comparison. For the same
    // reason a = .NOT. b is refused: the right side of a comparison is parsed by parseAdditive(),
    // which does not accept .NOT. outside parentheses.
    NodePtr parseNot() {
        if (!at(Tok::Not)) return parseComparison();
        const std::size_t pos = take().pos;
        Nesting nesting(*this);
        NodePtr operand = parseNot();
        const bool c = operand->isConstant();
        const int h = operand->height();
        return fold(above(makeNot(pos, std::move(operand)), h), c);
    }

    // Comparisons chain to the left: 1 < 2 = .T. first gives .T. for 1 < 2 and then compares that
    // with .T.
    NodePtr parseComparison() {
        NodePtr left = parseAdditive();
        for (;;) {
            CompareOp op;
            switch (cur().kind) {
                case Tok::Eq: op = CompareOp::Eq; break;
                case Tok::ExactEq: op = CompareOp::ExactEq; break;
                case Tok::Ne: op = CompareOp::Ne; break;
                case Tok::Lt: op = CompareOp::Lt; break;
                case Tok::Le: op = CompareOp::Le; break;
                case Tok::Gt: op = CompareOp::Gt; break;
                case Tok::Ge: op = CompareOp::Ge; break;
                case Tok::Dollar: op = CompareOp::Contains; break;
                default: return left;
            }
            const std::size_t pos = take().pos;
            NodePtr right = parseAdditive();
            const bool c = foldableComparison(op, *left, *right);
            const int h = std::max(left->height(), right->height());
            left = fold(above(makeCompare(pos, op, std::move(left), std::move(right)), h), c);
        }
    }

    // Text comparisons other than == and $ follow the exact setting when they run,
    // so they are not computed while compiling.
    static bool foldableComparison(CompareOp op, const ExprNode& left, const ExprNode& right) {
        // The casts below are valid only because Literal is the node that reports itself constant;
        // another class doing so would break them.
        if (!left.isConstant() || !right.isConstant()) return false;
        if (op == CompareOp::ExactEq || op == CompareOp::Contains) return true;
        // One operand that is not a text is enough to fold. So 1 = 2 is computed now, while "ab" =
        // "a" waits until it runs.
        return !static_cast<const Literal&>(left).value().isText() ||
               !static_cast<const Literal&>(right).value().isText();
    }

    // The whole chain folds or none of it: x + 1 + 2 keeps all three operands and is not shortened
    // to x + 3. As one node it adds a single level, so long concatenations stay clear of the depth
    // limit.
    NodePtr parseAdditive() {
        NodePtr first = parseMultiplicative();
        if (!at(Tok::Plus) && !at(Tok::Minus)) return first;
        bool allConstant = first->isConstant();
        int h = first->height();
        std::vector<ChainStep> steps;
        while (at(Tok::Plus) || at(Tok::Minus)) {
            const Token& t = take();
            NodePtr n = parseMultiplicative();
            allConstant = allConstant && n->isConstant();
            h = std::max(h, n->height());
            steps.push_back(ChainStep{t.kind == Tok::Plus ? BinaryOp::Add : BinaryOp::Sub, t.pos, std::move(n)});
        }
        return fold(above(makeAddChain(std::move(first), std::move(steps)), h), allConstant);
    }

    // Groups to the left: 7 % 4 * 2 is (7 % 4) * 2, which is 6. An unfolded quotient also keeps
    // what surrounds it unfolded: in 8 / 2 * 3 the left operand of the product is no literal.
    NodePtr parseMultiplicative() {
        NodePtr left = parsePower();
        for (;;) {
            BinaryOp op;
            switch (cur().kind) {
                case Tok::Star: op = BinaryOp::Mul; break;
                case Tok::Slash: op = BinaryOp::Div; break;
                case Tok::Percent: op = BinaryOp::Mod; break;
                default: return left;
            }
            const std::size_t pos = take().pos;
            NodePtr right = parsePower();
            // A quotient takes its scale from the decimals setting when it runs.
            const bool c = left->isConstant() && right->isConstant() && op != BinaryOp::Div;
            const int h = std::max(left->height(), right->height());
            left = fold(above(makeBinary(pos, op, std::move(left), std::move(right)), h), c);
        }
    }

    // Groups to the left, so 2 ** 3 ** 2 is 8 ** 2, which is 64 and not 512. Operands come from
    // parseUnary(), so a sign binds tighter than the power: -2 ** 2 is (-2) ** 2, and 2 ** -1
    // needs no parentheses.
    NodePtr parsePower() {
        NodePtr left = parseUnary();
        while (at(Tok::Power)) {
            const std::size_t pos = take().pos;
            NodePtr right = parseUnary();
            // Its scale, like a quotient's, comes from the decimals setting when it runs.
            const int h = std::max(left->height(), right->height());
            left = above(makeBinary(pos, BinaryOp::Pow, std::move(left), std::move(right)), h);
        }
        return left;
    }

    NodePtr parseUnary() {
        if (at(Tok::Minus) || at(Tok::Plus)) {
            const Token& t = take();
            const bool negate = t.kind == Tok::Minus;
            // Signs may be repeated, as in - -5, and each one recurses, so each counts as a level.
            Nesting nesting(*this);
            NodePtr operand = parseUnary();
            const bool c = operand->isConstant();
            const int h = operand->height();
            return fold(above(negate ? makeNegate(t.pos, std::move(operand)) : makeUnaryPlus(t.pos, std::move(operand)), h),
                        c);
        }
        return parsePrimary();
    }

    NodePtr parsePrimary() {
        const Token& t = cur();
        switch (t.kind) {
            case Tok::Number: ++k_; return std::make_unique<Literal>(t.pos, Value(t.number));
            case Tok::String: ++k_; return std::make_unique<Literal>(t.pos, Value(t.text));
            case Tok::True: ++k_; return std::make_unique<Literal>(t.pos, Value(true));
            case Tok::False: ++k_; return std::make_unique<Literal>(t.pos, Value(false));
            case Tok::LParen: {
                ++k_;
                Nesting nesting(*this);
                NodePtr inner = parseOr();
                expect(Tok::RParen, "\")\"");
                // Parentheses leave no node behind; they only steer the grouping, and the result
                // keeps the position of the inner expression.
                return inner;
            }
            case Tok::Ident:
                // A name is a call only when "(" comes next, blanks allowed between. A field may
                // therefore share its name with a function and still be read without parentheses.
                if (next().kind == Tok::LParen) return parseCall();
                return parseName();
            default: fail(t, "expected a value, found " + describe(t));
        }
    }

    NodePtr parseName() {
        const Token& first = take();
        std::string alias;
        std::string name = first.text;
        if (at(Tok::Arrow)) {
            ++k_;
            if (!at(Tok::Ident)) fail(cur(), "expected a field name after \"->\"");
            // An empty alias means that none was written. Only one arrow is taken, so a second
            // one, as in a->b->c, is left over and refused.
            alias = std::move(name);
            name = take().text;
        }
        // Binding happens here, once for each occurrence of a name; the node keeps only the slot
        // number. The tree must therefore be evaluated with a resolver that gives the slots the
        // same meaning.
        const std::optional<int> slot = resolver_.bind(alias, name);
        if (!slot) fail(first, "unknown name " + (alias.empty() ? name : alias + "->" + name));
        return makeName(first.pos, *slot);
    }

    NodePtr parseCall() {
        const Token& nameTok = take();
        ++k_;  // "("
        Nesting nesting(*this);
        std::vector<NodePtr> args;
        bool allConstant = true;
        // f() has no arguments, but every comma adds a place: f(a,) has two and f(,) also has two,
        // the empty ones holding an empty Value. These are literals, so they do not prevent
        // folding.
        if (!at(Tok::RParen)) {
            for (;;) {
                // A left-out argument (str(n,,2)) counts as not given.
                NodePtr a = at(Tok::Comma) || at(Tok::RParen) ? std::make_unique<Literal>(cur().pos, Value())
                                                              : parseOr();
                allConstant = allConstant && a->isConstant();
                args.push_back(std::move(a));
                if (!at(Tok::Comma)) break;
                ++k_;
            }
        }
        expect(Tok::RParen, "\",\" or \")\"");
        const int count = static_cast<int>(args.size());
        // Counts places, left-out ones included: str(n,,2) is checked as three arguments.
        auto checkCount = [&](int minArgs, int maxArgs) {
            if (count >= minArgs && count <= maxArgs) return;
            std::string want = minArgs == maxArgs ? std::to_string(minArgs)
                                                  : std::to_string(minArgs) + " to " + std::to_string(maxArgs);
            fail(nameTok, nameTok.text + "() takes " + want + (maxArgs == 1 ? " argument" : " arguments") +
                              ", not " + std::to_string(count));
        };

        // A built-in by its full name, then the system's functions, then a built-in
        // by an abbreviation.
        const BuiltinInfo* builtin = findBuiltin(nameTok.text, false);
        if (!builtin) {
            // A registered function hides an abbreviation of a built-in, but never a built-in's
            // full name, which was looked up first.
            if (const FunctionRegistry::Entry* e = FunctionRegistry::global().find(nameTok.text)) {
                checkCount(e->minArgs, e->maxArgs);
                const int h = heightOf(args);
                // Registry calls are not folded, even with constant arguments: the entry is used
                // without any sign of whether its result may be computed once.
                return above(makeRegistryCall(nameTok.pos, nameTok.text, e->fn, std::move(args)), h);
            }
            builtin = findBuiltin(nameTok.text, true);
        }
        if (!builtin) fail(nameTok, "unknown function " + nameTok.text + "()");
        checkCount(builtin->minArgs, builtin->maxArgs);
        // allConstant is true for a call without arguments, so `pure` alone keeps DATE() from
        // being fixed at the moment of compiling.
        const bool foldable = allConstant && builtin->pure;
        const int h = heightOf(args);
        return fold(above(makeBuiltinCall(nameTok.pos, *builtin, std::move(args)), h), foldable);
    }

    Resolver& resolver_;
    Lexer lexer_;
    // Must stay declared after lexer_: members are initialized in this order, and the constructor
    // fills tokens_ by running lexer_.
    std::vector<Token> tokens_;
    std::size_t k_ = 0;
    int depth_ = 0;
};

}  // namespace

// The parser and its tokens last only for this call, so `text` has to stay alive until it returns.
NodePtr parse(std::string_view text, Resolver& resolver) { return Parser(text, resolver).run(); }

}  // namespace xb::detail
