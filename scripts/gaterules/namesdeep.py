"""The kind names (gaterules/names.py: a guarded name used past its files) over every
cursor the compiler gives, also those below a value's implicit conversion, which the
checker's walk does not show: a guarded function whose std::string is given where a
std::string_view is taken (os::native(sofortnummerndatei()), a.fieldGet(counterBeginField(f))).
A row carries what a row of names carries."""
from gaterules import names, parse

KEYS = names.KEYS
KINDS = None
EVERYWHERE = True
prepare = names.prepare


def look(ctx, cursor, gate):
    parse.look_below(names.look, None, ctx, cursor, gate)
