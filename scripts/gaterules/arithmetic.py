"""A gate over arithmetic: a term that multiplies the guarded fields (and constants)
together is computed only in the gate's files. An expression is read as clang parses it,
as a sum of terms, each a product of factors:
  - a factor is a field read (a member of that name, l.MENGE or l->menge(); a variable of
    that name; a call handed the field's name as a text, fieldNumber(a, " Menge ") or
    x.num("MENGE"), the text folded as the compiler folds it: split literals, a
    constant, a text joined at run time from literals), a number (a literal, a constant,
    anything the compiler evaluates; a divisor counts as its inverse, so "/ 100" is a
    factor of 0.01), or anything else;
  - a product, a quotient, a sum and a difference are read through parentheses, casts,
    copies, a sign, a macro's expansion (an operator between its parameters too: the one
    token before each use of the parameter), a class's own operators (operator*),
    std::multiplies, std::divides, std::plus and std::minus, a compound assignment
    (x *= l.menge) and a call of a lambda or of a function of the same file whose body
    is one return (its parameters read as the arguments handed; a function template
    and a generic lambda alike); a call of any other function but the gate's (one
    declared in a file named as one its row allows: src/print/documentamounts.h)
    carries a field handed to it alone (runde(l.LOHN, 2) is still the wage);
  - a local variable stands for what it holds within its function: its initialiser and
    each assignment to it (= *= /= += -=), so "auto q = l.menge; ... q / 100" and
    "x *= l.menge; x /= 100" are each one term of the field and 0.01 (a variable given
    several values is either of them); a reference is what it is bound to, a pointer's
    target the address it was given (&l.menge);
  - a conditional (c ? a : b) is a factor that is either branch: the term is each
    product it may be.
The whole expression is read once, from its outermost operator (a call's arguments and
an assignment's right side are read on their own). Not read: a value kept in a member, a
global or a container between statements, a function of another file's body, a macro
never expanded (it computes nothing).

A row:   term:  the fields (by name, in any case, blanks around them allowed) and numbers
                that one term multiplies together: "MENGE 0.01" (a constant factor of
                0.01, or constants whose product is 0.01, with the field)
         sum:   where the term stands: "alone" (anywhere, the default), "added" (added to
                another term: a sum), "less" (a term with another of the opposite sign:
                a difference)"""
import bisect
import os

from gaterules import parse

KEYS = ("term", "sum")
KINDS = ("BINARY_OPERATOR", "COMPOUND_ASSIGNMENT_OPERATOR", "CALL_EXPR")

ADDITIVE = ("+", "-", "+=", "-=")
MULTIPLICATIVE = ("*", "/", "*=", "/=")
OPERATORS = ADDITIVE + MULTIPLICATIVE + ("=", "%", "%=", "<", ">", "<=", ">=", "==", "!=", "&&", "||", "&", "|", "^",
                                        "<<", ">>", "<<=", ">>=", "&=", "|=", "^=", "<=>", "->*", ".*")
# an overloaded operator's function
OVERLOADED = {"operator" + op for op in ADDITIVE + MULTIPLICATIVE + ("=",)}
# std's function objects as the operator they apply
FUNCTORS = {"std::plus": "+", "std::minus": "-", "std::multiplies": "*", "std::divides": "/"}
_DEPTH = 24
# what a complaint says a term's arithmetic is
HOW = {"alone": lambda term: " times ".join(term.split()) + " computed",
       "added": lambda term: " times ".join(term.split()) + " summed",
       "less": lambda term: " times ".join(term.split()) + " taken against another figure"}


def prepare(gate):
    fields, number = [], 1.0
    has_number = False
    for word in gate.get("term", "").split():
        try:
            number *= float(word)
            has_number = True
        except ValueError:
            fields.append(word.upper())
    if not fields:
        raise SystemExit(f"gates.txt: gate {gate['gate']}: its term names no field")
    gate["fields"] = fields
    gate["number"] = number if has_number else None
    gate["sum"] = gate.get("sum") or "alone"
    if gate["sum"] not in ("alone", "added", "less"):
        raise SystemExit(f"gates.txt: gate {gate['gate']}: sum is alone, added or less, not {gate['sum']}")


class _Clang:
    """What the binding of clang 14 does not wrap: an operator's spelling (the token
    spelt before its right operand, inside a macro's definition too) and the evaluation
    of a constant (parse.evaluated)."""

    def __init__(self, ci):
        self.ci = ci
        self.tu = None
        self.cache = {}
        self.lines = {}

    def unit(self, cursor):
        """Forgets what it learnt of another translation unit."""
        tu = cursor.translation_unit
        if tu is not self.tu:
            self.tu, self.cache = tu, {}

    def _spelt(self, location):
        """The file and offset a location is spelt at: in a macro's definition for what
        its expansion brings (clang lexes a range from where its beginning is spelt)."""
        ci = self.ci
        token = next(iter(self.tu.get_tokens(extent=ci.SourceRange.from_locations(location, location))), None)
        if token is None:
            return None, 0
        return token.location.file, token.location.offset

    def _line_starts(self, file):
        name = file.name
        if name not in self.lines:
            try:
                with open(name, "rb") as f:
                    text = f.read()
            except OSError:
                text = b""
            starts = [0]
            starts += [i + 1 for i, c in enumerate(text) if c == 10]
            self.lines[name] = starts
        return self.lines[name]

    def _token_before(self, file, offset):
        """The spelling of the token just before `offset` of `file` (over its line and the
        two before it), or None."""
        if file is None:
            return None
        starts = self._line_starts(file)
        at = max(0, bisect.bisect_right(starts, offset) - 3)
        ci = self.ci
        begin = ci.SourceLocation.from_offset(self.tu, file, starts[at])
        end = ci.SourceLocation.from_offset(self.tu, file, offset)
        before = [t.spelling for t in self.tu.get_tokens(extent=ci.SourceRange.from_locations(begin, end))
                  if t.extent.end.offset <= offset]
        return before[-1] if before else None

    def _spelt_before(self, operand, spellings):
        """The token of `spellings` spelt just before an operand: where the operand is
        spelt (a macro's definition for what its expansion brings), else before the
        parameter in the macro's definition where the operand is a macro's argument, else
        where the expansion stands (a macro's invocation after the operator); "" where
        none."""
        start = operand.extent.start
        spelt, expansion = self._spelt(start), (start.file, start.offset)
        token = self._token_before(*spelt)
        if token in spellings:
            return token
        token = self._before_parameter(spelt, expansion, spellings)
        if token:
            return token
        token = self._token_before(*expansion)
        return token if token in spellings else ""

    def _macros(self):
        """The translation unit's macros' definitions by name."""
        if "macros" not in self.cache:
            kind = self.ci.CursorKind.MACRO_DEFINITION
            self.cache["macros"] = {c.spelling: c for c in self.tu.cursor.get_children() if c.kind == kind}
        return self.cache["macros"]

    def _before_parameter(self, spelt, expansion, spellings):
        """The token of `spellings` before a macro's parameter in its definition, for an
        operand handed to the macro as that argument (#define MUL(a, b) a * b): the one
        token before every use of the parameter, else ""."""
        (file, offset), (at_file, at) = spelt, expansion
        if file is None or at_file is None or file.name != at_file.name or offset <= at:
            return ""
        ci = self.ci
        begin = ci.SourceLocation.from_offset(self.tu, file, at)
        end = ci.SourceLocation.from_offset(self.tu, file, offset)
        call = list(self.tu.get_tokens(extent=ci.SourceRange.from_locations(begin, end)))
        if len(call) < 2 or call[1].spelling != "(":
            return ""
        index, level = 0, 0
        for token in call[1:]:
            if token.extent.start.offset >= offset:
                break
            if token.spelling in ("(", "[", "{"):
                level += 1
            elif token.spelling in (")", "]", "}"):
                level -= 1
            elif token.spelling == "," and level == 1:
                index += 1
        definition = self._macros().get(call[0].spelling)
        if definition is None:
            return ""
        words = [t.spelling for t in definition.get_tokens()]
        if len(words) < 3 or words[1] != "(" or ")" not in words:
            return ""
        close = words.index(")")
        parameters = [w for w in words[2:close] if w != ","]
        if index >= len(parameters):
            return ""
        body = words[close + 1:]
        before = {body[i - 1] for i, w in enumerate(body) if w == parameters[index] and i > 0}
        return before.pop() if len(before) == 1 and next(iter(before)) in spellings else ""

    def operator(self, cursor):
        """A binary or compound assignment operator's spelling ("+", "*=", "<"), "" where
        it is not spelt before its right operand (a macro's parameter)."""
        key = ("op", cursor.hash)
        if key not in self.cache:
            pair = _operands(cursor)
            self.cache[key] = self._spelt_before(pair[1], OPERATORS) if pair else ""
        return self.cache[key]

    def prefix(self, unary):
        """The operator a unary operator puts before its operand ("-", "+", "*", "&"),
        else None."""
        key = ("prefix", unary.hash)
        if key not in self.cache:
            operand = next(unary.get_children(), None)
            prefix = self._spelt_before(operand, ("-", "+", "*", "&")) if operand is not None else ""
            self.cache[key] = prefix or None
        return self.cache[key]

    def sign(self, unary):
        """The sign a unary operator puts before its operand ("-", "+"), else None."""
        prefix = self.prefix(unary)
        return prefix if prefix in ("-", "+") else None

    def number(self, cursor):
        """The number an expression's value is where the compiler evaluates it, else None."""
        value = parse.evaluated(self.ci, cursor)
        return None if value is None else float(value)


_CLANG = []


def _clang(ci, cursor):
    if not _CLANG:
        _CLANG.append(_Clang(ci))
    clang = _CLANG[0]
    clang.unit(cursor)
    return clang


def _bare(ci, cursor):
    """The expression under parentheses, casts, conversions and copies (a class's copy
    or move constructor called on a value of its class)."""
    while True:
        cursor = parse.unwrapped(ci, cursor)
        if cursor is None or cursor.kind != ci.CursorKind.CALL_EXPR:
            return cursor
        ref = cursor.referenced
        if ref is None or ref.kind != ci.CursorKind.CONSTRUCTOR:
            return cursor
        args = [c for c in cursor.get_children() if c.kind.is_expression()]
        if len(args) != 1 or _class_of(args[0].type) != _class_of(cursor.type):
            return cursor
        cursor = args[0]


def _class_of(type_):
    """A type's class, without const and references."""
    type_ = type_.get_canonical()
    if type_.kind.name in ("LVALUEREFERENCE", "RVALUEREFERENCE"):
        type_ = type_.get_pointee().get_canonical()
    return type_.get_declaration().get_usr() or type_.spelling


def _names(ci, cursor, name):
    """Whether an expression is only the name `name` (an overloaded operator's callee)."""
    inner = parse.unwrapped(ci, cursor)
    return inner is not None and inner.kind in (ci.CursorKind.DECL_REF_EXPR, ci.CursorKind.MEMBER_REF_EXPR) \
        and inner.spelling == name


def _operands(cursor):
    children = [c for c in cursor.get_children() if c.kind.is_expression()]
    return children if len(children) == 2 else None


class _Reader:
    """Reads one expression as its terms: (sign, factors), each factor ("field", NAME),
    ("number", value), ("either", (factors, factors)) for a conditional's branches or
    ("other", None)."""

    def __init__(self, ci, clang, gate):
        self.ci = ci
        self.clang = clang
        self.names = set(gate["fields"])
        self.gate_files = [os.path.splitext(a)[0] for a in gate["allowed"] if not a.endswith("/")]

    # -- what a leaf reads

    def _named(self, spelling):
        name = parse.field_name(spelling or "")
        return name if name in self.names else None

    def field(self, cursor):
        """The guarded field a leaf reads, or None."""
        ci = self.ci
        kind = cursor.kind
        if kind in (ci.CursorKind.MEMBER_REF_EXPR, ci.CursorKind.DECL_REF_EXPR):
            return self._named(cursor.spelling)
        if kind == ci.CursorKind.CALL_EXPR:
            named = self._named(cursor.spelling)
            if named:
                return named
            for child in cursor.get_children():
                inner = _bare(ci, child)
                if inner is None:
                    continue
                if inner.kind == ci.CursorKind.MEMBER_REF_EXPR:
                    base = next((c for c in inner.get_children() if c.kind.is_expression()), None)
                    base = _bare(ci, base)
                    if base is not None and base.kind == ci.CursorKind.CALL_EXPR:
                        named = self.field(base)
                        if named:
                            return named
                    continue
                if inner.kind.is_expression() or inner.kind == ci.CursorKind.STRING_LITERAL:
                    named = self._named(parse.text_value(ci, inner))
                    if named:
                        return named
        return None

    # -- terms and factors

    def terms(self, cursor, env, seen, depth=0):
        ci = self.ci
        cursor = _bare(ci, cursor)
        if cursor is None or depth > _DEPTH:
            return [(1, [("other", None)])]
        kind = cursor.kind
        binary = self.binary(cursor)
        if binary and binary[0] in ADDITIVE:
            op, left, right = binary
            left = self.terms(left, env, seen | {cursor.hash}, depth + 1)
            right = self.terms(right, env, seen, depth + 1)
            return left + (right if op.startswith("+") else _negated(right))
        if kind == ci.CursorKind.UNARY_OPERATOR and self.clang.sign(cursor):
            inner = self.terms(next(cursor.get_children()), env, seen, depth + 1)
            return _negated(inner) if self.clang.sign(cursor) == "-" else inner
        expanded = self._expanded(cursor, env, seen, depth)
        if expanded is not None:
            return expanded
        return [(1, self.factors(cursor, env, seen, depth))]

    def factors(self, cursor, env, seen, depth=0):
        ci = self.ci
        cursor = _bare(ci, cursor)
        if cursor is None or depth > _DEPTH:
            return [("other", None)]
        number = self.clang.number(cursor)
        if number is not None:
            return [("number", abs(number))]
        kind = cursor.kind
        binary = self.binary(cursor)
        if binary and binary[0] in MULTIPLICATIVE:
            op, left, right = binary
            left = self.factors(left, env, seen | {cursor.hash}, depth + 1)
            right = self.factors(right, env, seen, depth + 1)
            return left + (right if op.startswith("*") else _inverted(right))
        if binary and binary[0] in ADDITIVE:
            expanded = self.terms(cursor, env, seen, depth)
        elif kind == ci.CursorKind.UNARY_OPERATOR and self.clang.sign(cursor):
            return self.factors(next(cursor.get_children()), env, seen, depth + 1)
        elif kind == ci.CursorKind.CONDITIONAL_OPERATOR:
            branches = [c for c in cursor.get_children() if c.kind.is_expression()][1:]
            return [("either", tuple(self.factors(branch, env, seen, depth + 1) for branch in branches))]
        else:
            expanded = self._expanded(cursor, env, seen, depth)
        if expanded is not None and len(expanded) == 1:
            return expanded[0][1]
        field = self.field(cursor)
        if field:
            return [("field", field)]
        if kind == ci.CursorKind.CALL_EXPR and not self._gates(cursor):
            # a function of a field itself (rounded, converted) still carries it
            carried = [fs[0] for fs in (self.factors(arg, env, seen, depth + 1) for arg in self._arguments(cursor))
                       if len(fs) == 1 and fs[0][0] == "field"]
            return [("other", None)] + carried
        return [("other", None)]

    def binary(self, cursor):
        """An operator's spelling and its two operands: a built-in operator's, an
        overloaded one's (a call of operator*), std::plus's and its kin's; else None."""
        ci = self.ci
        if cursor.kind in (ci.CursorKind.BINARY_OPERATOR, ci.CursorKind.COMPOUND_ASSIGNMENT_OPERATOR):
            pair = _operands(cursor)
            return (self.clang.operator(cursor), pair[0], pair[1]) if pair else None
        if cursor.kind != ci.CursorKind.CALL_EXPR:
            return None
        functor = self._functor(cursor)
        if functor:
            args = self._arguments(cursor)
            return (functor, args[0], args[1]) if len(args) == 2 else None
        if cursor.spelling in OVERLOADED:
            operands = [c for c in cursor.get_children()
                        if c.kind.is_expression() and not _names(ci, c, cursor.spelling)]
            return (cursor.spelling[len("operator"):], operands[0], operands[1]) if len(operands) == 2 else None
        return None

    def _gates(self, call):
        """Whether a call reaches a function of the gate: one declared in a file of the
        same name as a file the gate allows (src/print/documentamounts.h)."""
        ref = parse.callee(self.ci, call)
        if ref is None or ref.location.file is None:
            return False
        stem = os.path.splitext(ref.location.file.name.replace(os.sep, "/"))[0]
        return any(stem.endswith("/" + own) for own in self.gate_files)

    def _expanded(self, cursor, env, seen, depth):
        """The terms a name or a call stands for: a parameter bound to an argument, a
        local variable, a lambda or a function of the same file returning one
        expression; None for any other."""
        ci = self.ci
        if cursor.kind == ci.CursorKind.DECL_REF_EXPR:
            return self._variable_terms(cursor, env, seen, depth)
        if cursor.kind == ci.CursorKind.UNARY_OPERATOR and self.clang.prefix(cursor) == "*":
            pointed = self._pointed(next(cursor.get_children()))
            return self.terms(pointed, env, seen, depth + 1) if pointed is not None else None
        if cursor.kind == ci.CursorKind.CALL_EXPR and cursor.hash not in seen:
            inlined = self._inlined(cursor, env)
            if inlined is not None:
                body, inner_env = inlined
                return self.terms(body, inner_env, seen | {cursor.hash}, depth + 1)
        return None

    def _pointed(self, pointer):
        """What a pointer points to where the parse shows it: an address taken (&l.menge),
        or a local pointer initialised with one; else None."""
        ci = self.ci
        pointer = _bare(ci, pointer)
        if pointer is not None and pointer.kind == ci.CursorKind.DECL_REF_EXPR:
            pointer = _bare(ci, parse.initializer(ci, pointer.referenced))
        if pointer is not None and pointer.kind == ci.CursorKind.UNARY_OPERATOR and self.clang.prefix(pointer) == "&":
            return next(pointer.get_children(), None)
        return None

    # -- calls

    def _arguments(self, call):
        """A call's arguments (an operator() call's object, its operator and the callee
        left out)."""
        ci = self.ci
        children = [c for c in call.get_children() if c.kind.is_expression()]
        ref = call.referenced
        if ref is not None and ref.kind == ci.CursorKind.CXX_METHOD and call.spelling == "operator()":
            count = len(list(ref.get_arguments()))
            return children[-count:] if count else []
        return children[1:]

    def _functor(self, call):
        """The operator a call of std::plus, std::minus, std::multiplies or std::divides
        applies, else None."""
        ref = call.referenced
        if ref is None or call.spelling != "operator()":
            return None
        owner = parse.qualified_name(ref.semantic_parent)
        return FUNCTORS.get(owner.replace("std::__1::", "std::"))

    def _inlined(self, call, env):
        """The expression a call of a lambda, or of a function defined in the call's own
        file, returns where its body is that one return, with its parameters bound to
        the arguments; else None."""
        ci = self.ci
        ref = parse.callee(ci, call)
        if ref is None or ref.kind not in (ci.CursorKind.FUNCTION_DECL, ci.CursorKind.CXX_METHOD):
            return None
        definition = ref.get_definition()
        if definition is None or definition.location.file is None or call.location.file is None:
            return None
        if definition.location.file.name != call.location.file.name:
            return None
        body = next((c for c in definition.get_children() if c.kind == ci.CursorKind.COMPOUND_STMT), None)
        statements = list(body.get_children()) if body is not None else []
        if len(statements) != 1 or statements[0].kind != ci.CursorKind.RETURN_STMT:
            return None
        value = next(statements[0].get_children(), None)
        if value is None:
            return None
        params = [p for p in definition.get_children() if p.kind == ci.CursorKind.PARM_DECL]
        args = self._arguments(call)
        if len(args) != len(params):
            return None
        inner = {p.hash: (a, env) for p, a in zip(params, args)}
        return value, inner

    # -- variables

    def _variable_terms(self, ref_expr, env, seen, depth):
        """What a parameter bound to an argument, or a local variable, stands for: the
        argument's terms, or the terms of the variable's values and changes within its
        function; None for any other name."""
        ci = self.ci
        declaration = ref_expr.referenced
        if declaration is None:
            return None
        if declaration.kind == ci.CursorKind.PARM_DECL and declaration.hash in env:
            argument, outer = env[declaration.hash]
            return self.terms(argument, outer, seen, depth + 1)
        if declaration.kind != ci.CursorKind.VAR_DECL or declaration.hash in seen:
            return None
        function = declaration.semantic_parent
        if function is None or function.kind not in _functions(ci):
            return None
        changes = self._changes(function).get(declaration.hash, [])
        values = [parse.initializer(ci, declaration)] + [v for op, v, node in changes if op == "=" and node not in seen]
        values = [v for v in values if v is not None]
        mine = seen | {declaration.hash}
        scaled = [(op, v) for op, v, node in changes if op in ("*=", "/=") and node not in seen]
        added = [(op, v) for op, v, node in changes if op in ("+=", "-=") and node not in seen]
        if not values and not scaled and not added:
            return None
        if len(values) > 1:
            # a variable given several values is either of them
            terms = [(1, [("either", tuple(self.factors(v, env, mine, depth + 1) for v in values))])]
        else:
            terms = [t for v in values for t in self.terms(v, env, mine, depth + 1)]
        for op, v in added:
            more = self.terms(v, env, mine, depth + 1)
            terms += more if op == "+=" else _negated(more)
        if scaled:
            factors = [f for _, fs in terms for f in fs] if terms else []
            if len(terms) > 1:
                factors = [("other", None)]
            for op, v in scaled:
                more = self.factors(v, env, mine, depth + 1)
                factors += more if op == "*=" else _inverted(more)
            own = self.field(ref_expr)
            return [(1, factors + ([("field", own)] if own else []))]
        own = self.field(ref_expr)
        if own:
            terms = [(s, fs + [("field", own)]) for s, fs in terms] or [(1, [("field", own)])]
        return terms or None

    def _changes(self, function):
        """Each assignment to a local variable within `function`: (operator, value, the
        assignment's hash) by the variable's hash."""
        key = ("changes", function.hash)
        cache = self.clang.cache
        if key in cache:
            return cache[key]
        ci = self.ci
        found = {}
        stack = list(function.get_children())
        while stack:
            cursor = stack.pop()
            stack.extend(cursor.get_children())
            if cursor.kind not in (ci.CursorKind.BINARY_OPERATOR, ci.CursorKind.COMPOUND_ASSIGNMENT_OPERATOR,
                                   ci.CursorKind.CALL_EXPR):
                continue
            binary = self.binary(cursor)
            if not binary or binary[0] not in ("=", "*=", "/=", "+=", "-="):
                continue
            op, target, value = binary
            target = _bare(ci, target)
            if target is not None and target.kind == ci.CursorKind.DECL_REF_EXPR and target.referenced is not None:
                found.setdefault(target.referenced.hash, []).append((op, value, cursor.hash))
        cache[key] = found
        return found


def _functions(ci):
    """The kinds of cursor a local variable's function is."""
    return (ci.CursorKind.FUNCTION_DECL, ci.CursorKind.CXX_METHOD, ci.CursorKind.CONSTRUCTOR,
            ci.CursorKind.DESTRUCTOR, ci.CursorKind.FUNCTION_TEMPLATE, ci.CursorKind.CONVERSION_FUNCTION,
            ci.CursorKind.LAMBDA_EXPR)


def _negated(terms):
    return [(-sign, factors) for sign, factors in terms]


def _inverted(factors):
    out = []
    for kind, value in factors:
        if kind == "number" and value:
            out.append(("number", 1 / value))
        elif kind == "either":
            out.append((kind, tuple(_inverted(branch) for branch in value)))
        else:
            out.append((kind, value))
    return out


def _alternatives(factors):
    """A term's factors as the products it may be: one for each branch of each
    conditional among them (a few dozen at most)."""
    out = [[]]
    for kind, value in factors:
        if kind == "either":
            out = [o + a for o in out for branch in value for a in _alternatives(branch)][:64]
        else:
            out = [o + [(kind, value)] for o in out]
    return out


def _close(a, b):
    """Whether two numbers are one, but for the rounding of their computation."""
    return abs(a - b) <= 1e-9 * max(abs(a), abs(b))


def _holds(gate, factors):
    """Whether a term's factors multiply the gate's fields (and its number) together, in
    one of the products it may be."""
    return any(_holds_one(gate, product) for product in _alternatives(factors))


def _holds_one(gate, factors):
    fields = [value for kind, value in factors if kind == "field"]
    if any(fields.count(name) < gate["fields"].count(name) for name in set(gate["fields"])):
        return False
    if gate["number"] is None:
        return True
    numbers = [value for kind, value in factors if kind == "number"]
    product = 1.0
    for value in numbers:
        product *= value
    return bool(numbers) and (_close(product, gate["number"]) or any(_close(v, gate["number"]) for v in numbers))


def _outermost(ctx, reader):
    """Whether the cursor looked at is an arithmetic expression's outermost: its nearest
    enclosing expression (past parentheses and casts) is no arithmetic operator."""
    ci = ctx.ci
    for parent in ctx.ancestors():
        if parent.kind in (ci.CursorKind.PAREN_EXPR, ci.CursorKind.UNEXPOSED_EXPR, ci.CursorKind.CSTYLE_CAST_EXPR,
                           ci.CursorKind.CXX_FUNCTIONAL_CAST_EXPR, ci.CursorKind.CXX_STATIC_CAST_EXPR):
            continue
        if parent.kind == ci.CursorKind.UNARY_OPERATOR:
            return reader.clang.sign(parent) is None
        binary = reader.binary(parent)
        return not binary or binary[0] not in ADDITIVE + MULTIPLICATIVE
    return True


def look(ctx, cursor, gate):
    ci = ctx.ci
    reader = _Reader(ci, _clang(ci, cursor), gate)
    binary = reader.binary(cursor)
    if not binary or binary[0] not in ADDITIVE + MULTIPLICATIVE:
        if cursor.kind != ci.CursorKind.CALL_EXPR or reader._inlined(cursor, {}) is None:
            return
    if not _outermost(ctx, reader):
        return
    terms = reader.terms(cursor, {}, frozenset())
    for sign, factors in terms:
        if not _holds(gate, factors):
            continue
        if gate["sum"] == "added" and len(terms) < 2:
            continue
        if gate["sum"] == "less" and not any(s != sign for s, _ in terms):
            continue
        ctx.note(cursor, f"{HOW[gate['sum']](gate['term'])} past the gate's files [{gate['gate']}]: {gate['why']}")
        return
