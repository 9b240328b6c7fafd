#pragma once
// The selection display (Ctrl+F6): which table alias is open in which work area.
namespace veq {

// Shows work areas 1 to 240, ten to a line, with the alias open in each; changes no
// table and no record pointer. Answers true.
bool keyaltf12a();

}  // namespace veq
