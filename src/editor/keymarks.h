#pragma once
// Marks of document lines: L marks the current line for deletion (and dissolves a title
// whose head it marks), * deletes the marked lines and packs, W takes the mark away (and
// numbers a title again), Y sets the firm's marking character. The order table of the
// material orders has its own variants without title handling.
#include <string_view>

#include "editor/editorstate.h"

namespace veq {

bool keyL(Vormaske& v);
bool keyStern(Vormaske& v);
bool keyW(Vormaske& v);
// Works on whatever table is current.
bool keyY();

// Whether the current table has the field M; otherwise says so, naming `feld`.
bool feldex(std::string_view feld);

bool mkeyEsc();
bool mkeyL();
bool mkeyStern();
bool mkeyM();

}  // namespace veq
