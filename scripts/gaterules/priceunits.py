"""A gate over the prices of a price unit: an article's and a document line's prices
(BPREIS, NPREIS, LPREIS, EPREIS and their second prices BPREIS2 …) are prices of PE or
PE2 units, read and written by the rule (src/common/priceunit.h) and amounted by the print
walk (positionAmount) and the amounts gate (documentAmounts). Past the gate's files these
are refused, as the compiler reads them:
  - a price times a quantity (MENGE, a group member's MENGE1 …): the factors of one product,
    through parentheses, casts and conditions, by *, *=, an operator*, std::multiplies, or
    a function or lambda the two are handed to that multiplies its parameters;
  - a price divided by its price unit (/, /=, std::divides, such a function or lambda);
  - a price of more units cut to the cent: a price divided by 10, 100, 1000, a unit or a
    count of them (per, divisor), or such a division stored into a price field, within a
    call whose last argument is 2 (xb::Value(bpreis / 100, 2), xb::round(…, 2));
  - prices added up: a price added into a number (+=, -=, total = total + …), or read
    by std::accumulate, std::reduce or std::plus;
  - a braced list of field names naming a quantity and a line's sales or net price but
    not PE2;
  - a function whose body (its lambdas with it) puts a quantity and a line's sales or net
    price into one table one field at a time (fieldPut, putIfField, or a function or lambda
    handed the field's name that puts it) and writes no unit there (PE2, an order line's
    PE) nor calls the rule's writers.
A price is read by a member (l.BPREIS, rec.npreis, a getter of that name), a variable or
parameter of that name, a call naming the field (fieldNumber(doc, "NPREIS"), a.fieldGet(
"PE2").number(): the name folded by parse.text_value, in any case, blanks around it), or a
variable initialised with any of these (it counts as that field wherever it is read). A
value of the rule's functions is none: it has its unit.

A row carries no key of its own but the files allowed."""
import re

from . import parse

KEYS = ()
KINDS = ("BINARY_OPERATOR", "COMPOUND_ASSIGNMENT_OPERATOR", "CALL_EXPR", "INIT_LIST_EXPR", "MACRO_DEFINITION")

PRICES = frozenset(n + s for n in ("BPREIS", "NPREIS", "LPREIS", "EPREIS") for s in ("", "2"))
LINE_PRICES = frozenset(n + s for n in ("BPREIS", "NPREIS") for s in ("", "2"))
UNITS = frozenset(("PE", "PE2"))
QUANTITY = re.compile(r"MENGE\d*\Z")
# The counts of units a price of more of them is divided by to one's: by name.
COUNT_NAMES = frozenset(("PE", "PE2", "PER", "DIVISOR"))
COUNTS = (10, 100, 1000)
# The rule's functions: what they answer is a price with its unit, or an amount.
RULE = frozenset(f"veq::{n}" for n in (
    "priceAmount", "priceFor", "storedPrice", "inUnit", "articlePriceFields", "secondPriceUnit", "articlePrice",
    "netOfOnePiece", "storedArticlePrice", "putArticlePrice", "lineSalePrice", "lineNetPrice", "linePrices",
    "putLinePrices", "linePriceFields", "linePriceValues", "linePricesPer", "copiedLinePrices", "positionAmount",
    "lineAmounts", "documentAmounts"))
# The rule's writers of a line's prices: each writes PE2 where the table has it.
RULE_WRITERS = frozenset(f"veq::{n}" for n in ("putLinePrices", "linePriceFields", "linePriceValues",
                                               "copiedLinePrices"))
FIELD_WRITERS = ("fieldPut", "putIfField")
SUMS = frozenset(("std::accumulate", "std::reduce", "std::transform_reduce", "std::ranges::fold_left",
                  "std::ranges::fold_right"))
FUNCTIONS = ("FUNCTION_DECL", "CXX_METHOD", "CONSTRUCTOR", "DESTRUCTOR", "CONVERSION_FUNCTION",
             "FUNCTION_TEMPLATE", "LAMBDA_EXPR")
BINARY_OPERATORS = frozenset(("*", "/", "%", "+", "-", "<<", ">>", "<", ">", "<=", ">=", "==", "!=", "<=>", "&", "^",
                              "|", "&&", "||", "=", ",", ".*", "->*", "*=", "/=", "%=", "+=", "-=", "<<=", ">>=",
                              "&=", "^=", "|="))
COMPARISONS = frozenset(("<", ">", "<=", ">=", "==", "!=", "<=>", "&&", "||"))
ARITHMETIC = frozenset(("BOOL", "CHAR_U", "UCHAR", "CHAR16", "CHAR32", "USHORT", "UINT", "ULONG", "ULONGLONG",
                        "UINT128", "CHAR_S", "SCHAR", "WCHAR", "SHORT", "INT", "LONG", "LONGLONG", "INT128", "FLOAT",
                        "DOUBLE", "LONGDOUBLE", "FLOAT128"))

WHAT = {
    "product": "a line priced past the price-unit rule (positionAmount: src/print/walk.h)",
    "unit": "a price divided by its unit past the price-unit rule (articlePrice, lineSalePrice: "
            "src/common/priceunit.h)",
    "cent": "a price of more units cut to the cent past the price-unit rule (linePrices: src/common/priceunit.h)",
    "sum": "prices added up past the amounts gate (documentAmounts: src/print/documentamounts.h)",
    "list": "a line's prices copied without their unit PE2 (copiedLinePrices: src/common/priceunit.h)",
    "fields": "a line's prices written field by field without their unit PE2 (putLinePrices, linePriceFields: "
              "src/common/priceunit.h)",
}


class _Unit:
    """What is worked out once for a translation unit: the fields each expression reads,
    the macros and where they were expanded, the functions judged."""

    def __init__(self, tu):
        self.tu = tu
        self.reads = {}
        self.judged = set()
        self.macros = None
        self.sources = {}


_UNIT = [None]


class _Key:
    """A cursor as a key of a dict: clang's hash of it, and its equality."""
    __slots__ = ("cursor", "hash")

    def __init__(self, cursor):
        self.cursor, self.hash = cursor, cursor.hash

    def __hash__(self):
        return self.hash

    def __eq__(self, other):
        return self.hash == other.hash and self.cursor == other.cursor


def _unit(cursor):
    tu = cursor.translation_unit
    if _UNIT[0] is None or _UNIT[0].tu is not tu:
        _UNIT[0] = _Unit(tu)
    return _UNIT[0]


def prepare(gate):
    pass


def _known(name):
    return name in PRICES or name in UNITS or bool(QUANTITY.match(name))


def _valued(ci, t):
    """Whether a type is that of a field's value: a floating number or an xb::Value (a
    field's width, position or presence is none), or a type the parse left open."""
    t = t.get_canonical()
    if t.kind in (ci.TypeKind.LVALUEREFERENCE, ci.TypeKind.RVALUEREFERENCE):
        t = t.get_pointee().get_canonical()
    if t.kind in (ci.TypeKind.FLOAT, ci.TypeKind.DOUBLE, ci.TypeKind.LONGDOUBLE, ci.TypeKind.FLOAT128,
                  ci.TypeKind.DEPENDENT, ci.TypeKind.UNEXPOSED, ci.TypeKind.AUTO):
        return True
    return t.kind == ci.TypeKind.RECORD and t.get_declaration().spelling == "Value"


def _kind(cursor):
    return cursor.kind.name


def _expressions(cursor):
    return [c for c in cursor.get_children() if c.kind.is_expression()]


# ---- the number a constant stands for (clang's evaluation of a constant expression)

def number_value(ci, cursor):
    """The number a literal or a constant stands for, or None."""
    cursor = parse.unwrapped(ci, cursor)
    if cursor is None:
        return None
    kind = _kind(cursor)
    if kind in ("INTEGER_LITERAL", "FLOATING_LITERAL"):
        value = parse.evaluated(ci, cursor)
        return None if value is None else float(value)
    if kind == "DECL_REF_EXPR":
        ref = cursor.referenced
        if ref is not None and ref.kind == ci.CursorKind.VAR_DECL and ref.type.is_const_qualified():
            value = parse.initializer(ci, ref)
            return number_value(ci, value) if value is not None else None
    return None


# ---- the operator of a binary expression

def _macros(ci, unit):
    """The macros of the translation unit by name (their tokens after the name) and the
    extents of their expansions in the files (file name, first and last offset, name)."""
    if unit.macros is None:
        definitions, expansions = {}, []
        for c in unit.tu.cursor.get_children():
            if c.kind == ci.CursorKind.MACRO_DEFINITION:
                definitions[c.spelling] = [t.spelling for t in c.get_tokens()][1:]
            elif c.kind == ci.CursorKind.MACRO_INSTANTIATION and c.location.file is not None:
                expansions.append((c.location.file.name, c.extent.start.offset, c.extent.end.offset, c.spelling,
                                   [t.spelling for t in c.get_tokens()]))
        unit.macros = (definitions, expansions)
    return unit.macros


def _expanded(definitions, tokens, depth=0):
    """The operators a macro's tokens may expand to: its own and those of the macros it names."""
    found = set()
    for t in tokens:
        if t in BINARY_OPERATORS:
            found.add(t)
        elif depth < 4 and t in definitions:
            found |= _expanded(definitions, definitions[t], depth + 1)
    return found


def _source(unit, name):
    if name not in unit.sources:
        try:
            with open(name, "rb") as f:
                unit.sources[name] = f.read()
        except OSError:
            unit.sources[name] = b""
    return unit.sources[name]


_COMMENT = re.compile(r"/\*.*?\*/|//[^\n]*", re.S)


def operators(ci, cursor):
    """The operator of a binary or compound assignment expression: what the file spells
    between its two sides, a macro's name there taken as what it expands to; where both
    sides come of one macro's expansion, every operator that macro (and those it names,
    and its arguments) could give it."""
    sides = _expressions(cursor)
    if len(sides) != 2 or cursor.location.file is None:
        return set()
    unit = _unit(cursor)
    definitions, expansions = _macros(ci, unit)
    name = cursor.location.file.name
    between = _source(unit, name)[sides[0].extent.end.offset:sides[1].extent.start.offset]
    op = _COMMENT.sub(" ", between.decode("utf-8", "replace")).strip()
    if op in BINARY_OPERATORS and op != ",":
        return {op}
    if op in definitions:
        return _expanded(definitions, definitions[op])
    where = cursor.location.offset
    found = set()
    for file, start, end, macro, written in expansions:
        if file == name and start <= where <= end:
            found |= _expanded(definitions, definitions.get(macro, [])) | _expanded(definitions, written[1:])
    return found or ({op} if op == "," else set())


# ---- the fields an expression's value reads

def _callee_name(ci, call):
    target = parse.callee(ci, call)
    return parse.qualified_name(target) if target is not None else ""


def _call_object(ci, call):
    """The object a member function is called on (a.fieldGet("PE2") of .number()), or None."""
    first = next(iter(_expressions(call)), None)
    first = parse.unwrapped(ci, first)
    if first is not None and first.kind == ci.CursorKind.MEMBER_REF_EXPR:
        return first
    return None


def reads(ci, cursor, env=None, depth=0):
    """The fields (upper case) the value of an expression is made of: see the module's
    text. `env` gives the fields handed to a function's parameters at one call."""
    if cursor is None or depth > 40:
        return frozenset()
    if env is not None:
        return frozenset(_reads(ci, cursor, env, depth))
    known, key = _unit(cursor).reads, _Key(cursor)
    if key not in known:
        known[key] = frozenset()  # a variable initialised from itself reads nothing more
        known[key] = frozenset(_reads(ci, cursor, None, depth))
    return known[key]


def _reads(ci, cursor, env, depth):
    kind = _kind(cursor)
    again = lambda c: reads(ci, c, env, depth + 1)  # noqa: E731
    if kind in parse.WRAPPERS or kind in ("INIT_LIST_EXPR", "UNARY_OPERATOR", "CXX_UNARY_EXPR"):
        if kind == "CXX_UNARY_EXPR":
            return set()
        return set().union(*[again(c) for c in _expressions(cursor)])
    if kind == "MEMBER_REF_EXPR":
        name = cursor.spelling.upper()
        return {name} if _known(name) and _valued(ci, cursor.type) else set()
    if kind == "DECL_REF_EXPR":
        ref = cursor.referenced
        if ref is None:
            return set()
        if env is not None and _Key(ref) in env:
            return set(env[_Key(ref)])
        if ref.kind in (ci.CursorKind.VAR_DECL, ci.CursorKind.PARM_DECL, ci.CursorKind.FIELD_DECL):
            name = ref.spelling.upper()
            if _known(name) and _valued(ci, ref.type):
                return {name}
        if ref.kind == ci.CursorKind.VAR_DECL:
            value = parse.initializer(ci, ref)
            return set(reads(ci, value, None, depth + 1)) if value is not None else set()
        return set()
    if kind == "CALL_EXPR":
        if _callee_name(ci, cursor) in RULE:
            return set()
        found = set()
        valued = _valued(ci, cursor.type)
        obj = _call_object(ci, cursor)
        if obj is not None:
            name = obj.spelling.upper()
            if _known(name) and valued:
                found.add(name)
            for c in _expressions(obj):
                found |= again(c)
        for arg in _expressions(cursor):
            if obj is not None and parse.unwrapped(ci, arg) == obj:
                continue
            text = parse.text_value(ci, arg)
            if text is not None:
                if _known(parse.field_name(text)) and valued:
                    found.add(parse.field_name(text))
            else:
                found |= again(arg)
        return found
    if kind == "BINARY_OPERATOR":
        sides = _expressions(cursor)
        if len(sides) != 2:
            return set()
        left, right = again(sides[0]), again(sides[1])
        if not left and not right:
            return set()
        ops = operators(ci, cursor)
        if not ops or ops <= COMPARISONS | {"=", "%", "&", "|", "^"}:
            return set()
        if ops == {"/"}:
            return set(left)
        if ops == {","}:
            return set(right)
        return set(left) | set(right)
    if kind == "CONDITIONAL_OPERATOR":
        branches = _expressions(cursor)[1:]
        return set().union(*[again(c) for c in branches])
    if kind == "ARRAY_SUBSCRIPT_EXPR":
        parts = _expressions(cursor)
        return set(again(parts[0])) if parts else set()
    return set()


def _prices(names):
    return sorted(names & PRICES)


def _quantities(names):
    return sorted(n for n in names if QUANTITY.match(n))


def _units(names):
    return sorted(names & UNITS)


# ---- the rules over one operation

def _factors(ci, cursor):
    """The factors of a product: its sides, and theirs where a side is a product itself
    (a quotient's dividend among them)."""
    cursor = parse.unwrapped(ci, cursor)
    if cursor is not None and cursor.kind == ci.CursorKind.BINARY_OPERATOR:
        ops = operators(ci, cursor)
        sides = _expressions(cursor)
        if len(sides) == 2 and "*" in ops:
            return _factors(ci, sides[0]) + _factors(ci, sides[1])
        if len(sides) == 2 and ops == {"/"}:
            return _factors(ci, sides[0])
    return [cursor]


def _priced(ci, factors, env=None):
    """The price and the quantity of two different factors, or None."""
    names = [reads(ci, f, env) for f in factors]
    for i, a in enumerate(names):
        for j, b in enumerate(names):
            if i != j and _prices(a) and _quantities(b):
                return _prices(a)[0], _quantities(b)[0]
    return None


def _by_unit(ci, dividend, divisor, env=None):
    """The price and the unit of a division of a price by its price unit, or None."""
    price, unit = _prices(reads(ci, dividend, env)), _units(reads(ci, divisor, env))
    return (price[0], unit[0]) if price and unit else None


def _count(ci, divisor):
    """Whether a divisor is a count of units: 10, 100, 1000, a unit, per or divisor."""
    value = number_value(ci, divisor)
    if value is not None:
        return value in COUNTS
    bare = parse.unwrapped(ci, divisor)
    if bare is not None and bare.kind in (ci.CursorKind.DECL_REF_EXPR, ci.CursorKind.MEMBER_REF_EXPR):
        if bare.spelling.upper() in COUNT_NAMES:
            return True
    return bool(_units(reads(ci, divisor)))


def _last_argument_two(ci, call):
    args = list(call.get_arguments())
    return bool(args) and number_value(ci, args[-1]) == 2


def _stored_in_price(ci, node):
    """Whether an expression that holds a value puts it into a price field: a call or a
    braced pair naming the field, or a variable or member of its name."""
    kind = _kind(node)
    if kind in ("CALL_EXPR", "INIT_LIST_EXPR"):
        return any(parse.field_name(parse.text_value(ci, a)) in PRICES for a in _expressions(node))
    if kind == "VAR_DECL":
        return node.spelling.upper() in PRICES
    if kind == "BINARY_OPERATOR" and operators(ci, node) == {"="}:
        target = parse.unwrapped(ci, _expressions(node)[0])
        return target is not None and target.spelling.upper() in PRICES
    return False


def _cut_to_the_cent(ci, ctx, division, dividend):
    """Whether a division by a count lies in a call rounding to two places, and is of a
    price or goes, as a factor, into a price field. A dividend of more than one factor but
    constants (a price times a rate over 100) is a share, no price of more units."""
    factors = [f for f in _factors(ci, dividend) if number_value(ci, f) is None]
    if len(factors) > 1:
        return False
    rounded = stored = False
    flowing = True
    child = division
    for node in ctx.ancestors():
        kind = _kind(node)
        if node.kind.is_statement() or node.kind.is_declaration() and kind != "VAR_DECL":
            break
        if kind == "CALL_EXPR" and _last_argument_two(ci, node):
            rounded = True
        if flowing and _stored_in_price(ci, node):
            stored = True
        if kind == "VAR_DECL":
            break
        if flowing:
            if kind == "BINARY_OPERATOR":
                sides = _expressions(node)
                ops = operators(ci, node)
                if not ops & {"*", "/", "="} or ops == {"/"} and sides and sides[-1] == child:
                    flowing = False
            elif kind == "CONDITIONAL_OPERATOR":
                flowing = _expressions(node)[0] != child
            elif kind not in parse.WRAPPERS and kind not in ("CALL_EXPR", "INIT_LIST_EXPR", "UNARY_OPERATOR"):
                flowing = False
        child = node
    return rounded and (stored or bool(_prices(reads(ci, dividend))))


def _note(ctx, cursor, gate, what, detail):
    ctx.note(cursor, f"{WHAT[what]}: {detail} [{gate['gate']}]: {gate['why']}")


def _arithmetic(ci, cursor):
    t = cursor.type.get_canonical()
    if t.kind == ci.TypeKind.LVALUEREFERENCE:
        t = t.get_pointee().get_canonical()
    return t.kind.name in ARITHMETIC


def _same(ci, a, b):
    a, b = parse.unwrapped(ci, a), parse.unwrapped(ci, b)
    if a is None or b is None or a.referenced is None or b.referenced is None:
        return False
    return a.referenced == b.referenced and a.spelling == b.spelling


def _operation(ci, ctx, cursor, gate):
    """A binary or compound assignment operator."""
    sides = _expressions(cursor)
    if len(sides) != 2 or not (reads(ci, sides[0]) or reads(ci, sides[1]) or _count(ci, sides[1])):
        return
    ops = operators(ci, cursor)
    compound = cursor.kind == ci.CursorKind.COMPOUND_ASSIGNMENT_OPERATOR
    if "*" in ops or "*=" in ops:
        priced = _priced(ci, _factors(ci, sides[0]) + _factors(ci, sides[1]) if not compound else sides)
        if priced:
            _note(ctx, cursor, gate, "product", f"{priced[0]} times {priced[1]}")
    if "/" in ops or "/=" in ops:
        divided = _by_unit(ci, sides[0], sides[1])
        if divided:
            _note(ctx, cursor, gate, "unit", f"{divided[0]} divided by {divided[1]}")
        elif "/" in ops and _count(ci, sides[1]) and _cut_to_the_cent(ci, ctx, cursor, sides[0]):
            _note(ctx, cursor, gate, "cent", "a division by a count of units rounded to two places")
    if ops & {"+=", "-="} and _arithmetic(ci, sides[0]) and _prices(reads(ci, sides[1])):
        _note(ctx, cursor, gate, "sum", f"{_prices(reads(ci, sides[1]))[0]} added into a total")
    if ops == {"="} and _arithmetic(ci, sides[0]):
        value = parse.unwrapped(ci, sides[1])
        if value is not None and value.kind == ci.CursorKind.BINARY_OPERATOR and operators(ci, value) & {"+", "-"}:
            terms = _terms(ci, value)
            if any(_same(ci, t, sides[0]) for t in terms) and any(_prices(reads(ci, t)) for t in terms):
                _note(ctx, cursor, gate, "sum", "a price added into a total")


def _terms(ci, cursor):
    cursor = parse.unwrapped(ci, cursor)
    if cursor is not None and cursor.kind == ci.CursorKind.BINARY_OPERATOR and operators(ci, cursor) & {"+", "-"}:
        sides = _expressions(cursor)
        if len(sides) == 2:
            return _terms(ci, sides[0]) + _terms(ci, sides[1])
    return [cursor]


# ---- calls: an operator's function, a function that multiplies what it is handed

def _function_of(ci, call):
    """The parameters and body of the function or lambda a call runs, where the unit has them."""
    obj = next(iter(_expressions(call)), None)
    target = parse.unwrapped(ci, obj)
    seen = 0
    while target is not None and seen < 8:
        if target.kind == ci.CursorKind.LAMBDA_EXPR:
            break
        if target.kind == ci.CursorKind.DECL_REF_EXPR and target.referenced is not None \
                and target.referenced.kind == ci.CursorKind.VAR_DECL:
            target = parse.unwrapped(ci, parse.initializer(ci, target.referenced))
            seen += 1
            continue
        target = None
    if target is None:
        ref = parse.callee(ci, call)
        target = ref.get_definition() if ref is not None else None
    if target is None or target.location.file is None or target.location.file.name.startswith("/usr/"):
        return None, None
    params = [c for c in target.get_children() if c.kind == ci.CursorKind.PARM_DECL]
    body = next((c for c in target.get_children() if c.kind == ci.CursorKind.COMPOUND_STMT), None)
    return params, body


def _handed(ci, ctx, call, gate):
    """A call handing a price to a function or lambda that multiplies it by a quantity
    (or divides it by a unit): a parameter or what the function reads itself."""
    args = list(call.get_arguments())
    names = [reads(ci, a) for a in args]
    if not any(_prices(n) for n in names) or _callee_name(ci, call) in RULE:
        return
    params, body = _function_of(ci, call)
    if not params or body is None:
        return
    env = {_Key(p): n for p, n in zip(params[::-1], names[::-1])}
    stack = [body]
    while stack:
        node = stack.pop()
        if node.kind in (ci.CursorKind.BINARY_OPERATOR, ci.CursorKind.COMPOUND_ASSIGNMENT_OPERATOR):
            sides = _expressions(node)
            ops = operators(ci, node)
            if len(sides) == 2 and ops & {"*", "*="}:
                priced = _priced(ci, sides, env)
                if priced:
                    _note(ctx, call, gate, "product", f"{priced[0]} times {priced[1]} by {call.spelling}")
                    return
            if len(sides) == 2 and ops & {"/", "/="}:
                divided = _by_unit(ci, sides[0], sides[1], env)
                if divided:
                    _note(ctx, call, gate, "unit", f"{divided[0]} divided by {divided[1]} by {call.spelling}")
                    return
        stack.extend(node.get_children())


def _call(ci, ctx, cursor, gate):
    name = _callee_name(ci, cursor)
    args = list(cursor.get_arguments())
    spelling = cursor.spelling
    if name.startswith("std::multiplies") or spelling == "operator*" and len(args) == 2:
        priced = _priced(ci, args[-2:])
        if priced:
            _note(ctx, cursor, gate, "product", f"{priced[0]} times {priced[1]}")
        return
    if name.startswith("std::divides") or spelling == "operator/" and len(args) == 2:
        divided = _by_unit(ci, args[-2], args[-1]) if len(args) >= 2 else None
        if divided:
            _note(ctx, cursor, gate, "unit", f"{divided[0]} divided by {divided[1]}")
        return
    if name.startswith("std::plus"):
        if any(_prices(reads(ci, a)) for a in args):
            _note(ctx, cursor, gate, "sum", "a price added into a total")
        return
    if name in SUMS:
        if _reads_a_price_within(ci, cursor):
            _note(ctx, cursor, gate, "sum", f"prices summed by {name}")
        return
    if spelling in FIELD_WRITERS or any(_known(parse.field_name(parse.text_value(ci, a)) or "") for a in args):
        _judge_function(ci, ctx, gate)
    _handed(ci, ctx, cursor, gate)


def _reads_a_price_within(ci, cursor):
    stack = [cursor]
    while stack:
        node = stack.pop()
        if node.kind.is_expression() and node.kind != ci.CursorKind.LAMBDA_EXPR and _prices(reads(ci, node)):
            return True
        stack.extend(node.get_children())
    return False


# ---- a list of field names, a line written field by field

def _list(ci, ctx, cursor, gate):
    items = _expressions(cursor)
    texts = [parse.text_value(ci, c) for c in items]
    if not items or None in texts:
        return
    names = {parse.field_name(t) for t in texts}
    prices = names & LINE_PRICES
    if "MENGE" in names and prices and "PE2" not in names:
        _note(ctx, cursor, gate, "list", ", ".join(sorted(prices | {"MENGE"})))


def _area(ci, expression, env):
    """The variable or parameter of the table a field is put into (through references to
    it, and what a wrapper was handed), or None where the parse names none."""
    bare = parse.unwrapped(ci, expression)
    seen = 0
    while bare is not None and bare.kind == ci.CursorKind.DECL_REF_EXPR and seen < 8:
        ref = bare.referenced
        if ref is None:
            return None
        if env and _Key(ref) in env:
            return env[_Key(ref)][1]
        value = parse.initializer(ci, ref) if ref.type.kind == ci.TypeKind.LVALUEREFERENCE else None
        if value is None or parse.unwrapped(ci, value).kind != ci.CursorKind.DECL_REF_EXPR:
            return _Key(ref)
        bare, seen = parse.unwrapped(ci, value), seen + 1
    return None


def _put(ci, call, env):
    """The table and the field a fieldPut or putIfField writes: the first argument that is
    a text, a parameter handed one, or a variable of the field's name."""
    args = list(call.get_arguments())
    obj = _call_object(ci, call)
    area = _area(ci, next(iter(_expressions(obj)), None), env) if obj is not None else \
        _area(ci, args[0], env) if args else None
    for arg in args:
        text = parse.text_value(ci, arg)
        if text is not None:
            return area, parse.field_name(text)
    for arg in args:
        bare = parse.unwrapped(ci, arg)
        while bare is not None and bare.kind == ci.CursorKind.CALL_EXPR and bare.spelling in (
                "basic_string", "basic_string_view"):
            given = [a for a in _expressions(bare) if a.location.file is not None]
            bare = parse.unwrapped(ci, given[0]) if len(given) == 1 else None
        if bare is not None and bare.kind == ci.CursorKind.DECL_REF_EXPR:
            ref = bare.referenced
            if env and ref is not None and _Key(ref) in env and env[_Key(ref)][0]:
                return area, env[_Key(ref)][0]
            if _known(bare.spelling.upper()):
                return area, bare.spelling.upper()
    return area, None


def _puts(ci, call):
    """The fields a call writes one at a time, each with its table: a fieldPut or
    putIfField, or a function or lambda handed the field's name that puts it."""
    if call.spelling in FIELD_WRITERS:
        return [_put(ci, call, None)]
    args = list(call.get_arguments())
    texts = [parse.text_value(ci, a) for a in args]
    if not any(t is not None and _known(parse.field_name(t)) for t in texts):
        return []
    params, body = _function_of(ci, call)
    if not params or body is None:
        return []
    env = {_Key(p): (parse.field_name(t) if t is not None else None, _area(ci, a, None))
           for p, a, t in zip(params[::-1], args[::-1], texts[::-1])}
    found, stack = [], [body]
    while stack:
        node = stack.pop()
        if node.kind == ci.CursorKind.CALL_EXPR and node.spelling in FIELD_WRITERS:
            found.append(_put(ci, node, env))
        stack.extend(node.get_children())
    return found


def _judge_function(ci, ctx, gate):
    """The outermost function (or lambda outside any) around the current cursor: whether
    it writes a line's quantity and price into one table field by field without their
    unit (a put into a table the parse does not name counts for every table)."""
    outer = None
    for node in ctx.ancestors():
        if node.kind.name in FUNCTIONS:
            outer = node
    if outer is None:
        return
    unit = _unit(outer)
    if _Key(outer) in unit.judged:
        return
    unit.judged.add(_Key(outer))
    tables, writers = {}, False
    stack = [outer]
    while stack:
        node = stack.pop()
        if node.kind == ci.CursorKind.CALL_EXPR:
            if _callee_name(ci, node) in RULE_WRITERS:
                writers = True
            for area, field in _puts(ci, node):
                if field:
                    tables.setdefault(area, set()).add(field)
        stack.extend(node.get_children())
    unknown = tables.get(None, set())
    for fields in [f | unknown for f in tables.values()]:
        if "MENGE" in fields and fields & LINE_PRICES and not fields & UNITS and not writers:
            _note(ctx, outer, gate, "fields", ", ".join(sorted(fields & (LINE_PRICES | {"MENGE"}))))
            return


# ---- a macro that is defined to price a line

_FACTOR_BREAKS = frozenset(("+", "-", "/", ";", ",", "{", "}", "?", ":", "=", "<", ">", "<=", ">=", "==", "!=",
                            "&&", "||", "!", "&", "|", "+=", "-=", "*=", "/="))


def _macro(ci, ctx, cursor, gate):
    """A macro whose own tokens multiply a price by a quantity, whether or not expanded."""
    tokens = [t.spelling for t in cursor.get_tokens()][1:]
    last = None  # (kind of the name: price or quantity, a "*" passed since)
    for t in tokens:
        word = t.upper()
        kind = "price" if word in PRICES else "quantity" if QUANTITY.match(word) else None
        if kind:
            if last and last[0] != kind and last[1]:
                _note(ctx, cursor, gate, "product", f"in the macro {cursor.spelling}")
                return
            last = (kind, False)
        elif t == "*" and last:
            last = (last[0], True)
        elif t in _FACTOR_BREAKS:
            last = None


def look(ctx, cursor, gate):
    ci = ctx.ci
    kind = cursor.kind
    if kind in (ci.CursorKind.BINARY_OPERATOR, ci.CursorKind.COMPOUND_ASSIGNMENT_OPERATOR):
        _operation(ci, ctx, cursor, gate)
    elif kind == ci.CursorKind.CALL_EXPR:
        _call(ci, ctx, cursor, gate)
    elif kind == ci.CursorKind.INIT_LIST_EXPR:
        _list(ci, ctx, cursor, gate)
    elif kind == ci.CursorKind.MACRO_DEFINITION:
        _macro(ci, ctx, cursor, gate)
